// Marking, analysis, the time verdict and the number formats of the result texts.

#include "responses.h"
#include "resultanalysis.h"

#include <QTest>

#include <cmath>

using namespace quorval;

namespace {

// Questions with the given sections (all right answers "A"); answers per question: a letter,
// or "-" for none.
struct Attempt {
  // One question per section name, each with right answer "A".
  QuestionList questions;
  // One entry per question index, from 0 to the number of sections minus one.
  ResponseMap responses;
};

// Sets "ans" and status "ans" only for a letter; '-' leaves the freshEntry() untouched. answers is
// indexed per section, so it must be at least as long as sections.
Attempt attempt(const QStringList &sections, const QString &answers) {
  Attempt a;
  for (int i = 0; i < sections.size(); ++i) {
    Json record = Json::object();
    record["correctAnswer"] = "A";
    record["section"] = sections[i].toStdString();
    a.questions.push_back(record);
    Json entry = freshEntry();
    if (answers[i] != QLatin1Char('-')) {
      entry["ans"] = QString(answers[i]).toStdString();
      entry["status"] = "ans";
    }
    a.responses[i] = entry;
  }
  return a;
}

} // namespace

class TestResultAnalysis : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Whole-paper totals on a 90-question paper: answers given as runs of right (A), wrong (B)
  // and none (-).
  void totals_data() {
    // Right adds 1 and wrong subtracts 0.25. For 60 right and 20 wrong the score is 60 - 5 =
    // 55.00, accuracy is 60/80 = 75.0% and attempted is 80/90. For 1 of 16 the score is 1 - 3.75 =
    // -2.75 and accuracy is 6.25%, shown as 6.3. With nothing attempted, accuracy is 0.0% rather
    // than a division by zero. The share column is plainReal: 55 gives "55.0" and -2.75 gives
    // "-2.75".
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("accuracy");
    QTest::addColumn<QString>("attempted");
    QTest::addColumn<QString>("share");
    QTest::newRow("nothing answered") << 0 << 0 << "0.00"
                                      << "0.0%"
                                      << "0/90"
                                      << "0.0";
    QTest::newRow("all wrong") << 0 << 90 << "-22.50"
                               << "0.0%"
                               << "90/90"
                               << "-22.5";
    QTest::newRow("60 right 20 wrong") << 60 << 20 << "55.00"
                                       << "75.0%"
                                       << "80/90"
                                       << "55.0";
    QTest::newRow("1 of 16") << 1 << 15 << "-2.75"
                             << "6.3%"
                             << "16/90"
                             << "-2.75";
    QTest::newRow("all right") << 90 << 0 << "90.00"
                               << "100.0%"
                               << "90/90"
                               << "90.0";
    QTest::newRow("negative quarter") << 0 << 1 << "-0.25"
                                      << "0.0%"
                                      << "1/90"
                                      << "-0.25";
    QTest::newRow("2 of 3") << 2 << 1 << "1.75"
                            << "66.7%"
                            << "3/90"
                            << "1.75";
  }
  // Answers are built as runs of A, B and '-', 90 in all, and every question is in the one section
  // "S".
  void totals() {
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, score);
    QFETCH(QString, accuracy);
    QFETCH(QString, attempted);
    QFETCH(QString, share);
    const QString answers = QString(right, 'A') + QString(wrong, 'B') + QString(90 - right - wrong, '-');
    const Attempt a = attempt(QStringList(90, "S"), answers);
    const ResultAnalysis result = analyzeAttempt(a.questions, a.responses);
    QCOMPARE(result.correct, right);
    QCOMPARE(result.wrong, wrong);
    QCOMPARE(result.notAtt, 90 - right - wrong);
    QCOMPARE(result.attempted, right + wrong);
    QCOMPARE(result.total, 90);
    QCOMPARE(QString::fromStdString(scoreText(result.score)), score);
    QCOMPARE(QString::fromStdString(percentText(result.accuracy)), accuracy);
    QCOMPARE(QString::number(result.attempted) + "/" + QString::number(result.total), attempted);
    QCOMPARE(QString::fromStdString(quorval::plainReal(result.score)), share);
  }

  // What counts as an answer, and what is right.
  void marking_data() {
    // A match is exact and case-sensitive, whatever the status. A question with no text right
    // answer counts any answer as wrong, even "", or a "1" against the number 1. A null or missing
    // "ans", or a missing entry, counts as not attempted.
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("entry"); // "" for a missing entry
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("notAtt");
    QTest::newRow("right") << QByteArray("{\"correctAnswer\":\"C\"}")
                           << QByteArray("{\"ans\":\"C\",\"status\":\"ans\"}") << 1 << 0 << 0;
    QTest::newRow("ans-review counts") << QByteArray("{\"correctAnswer\":\"C\"}")
                                       << QByteArray("{\"ans\":\"C\",\"status\":\"ans-review\"}") << 1 << 0 << 0;
    QTest::newRow("review without answer")
        << QByteArray("{\"correctAnswer\":\"C\"}") << QByteArray("{\"ans\":null,\"status\":\"review\"}") << 0 << 0 << 1;
    QTest::newRow("status plays no part") << QByteArray("{\"correctAnswer\":\"C\"}")
                                          << QByteArray("{\"ans\":\"C\",\"status\":\"unvisited\"}") << 1 << 0 << 0;
    QTest::newRow("case counts") << QByteArray("{\"correctAnswer\":\"C\"}")
                                 << QByteArray("{\"ans\":\"c\",\"status\":\"ans\"}") << 0 << 1 << 0;
    QTest::newRow("no right answer") << QByteArray("{}") << QByteArray("{\"ans\":\"A\",\"status\":\"ans\"}") << 0 << 1
                                     << 0;
    QTest::newRow("null right answer") << QByteArray("{\"correctAnswer\":null}")
                                       << QByteArray("{\"ans\":\"A\",\"status\":\"ans\"}") << 0 << 1 << 0;
    QTest::newRow("empty answer to no right answer")
        << QByteArray("{}") << QByteArray("{\"ans\":\"\",\"status\":\"ans\"}") << 0 << 1 << 0;
    QTest::newRow("right answer not a text")
        << QByteArray("{\"correctAnswer\":1}") << QByteArray("{\"ans\":\"1\",\"status\":\"ans\"}") << 0 << 1 << 0;
    QTest::newRow("missing entry") << QByteArray("{\"correctAnswer\":\"A\"}") << QByteArray() << 0 << 0 << 1;
    QTest::newRow("entry without ans") << QByteArray("{\"correctAnswer\":\"A\"}") << QByteArray("{\"status\":\"ans\"}")
                                       << 0 << 0 << 1;
  }
  // The score must equal correct - 0.25 × wrong exactly. A question without "section" falls into
  // one section named "General".
  void marking() {
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, entry);
    QFETCH(int, correct);
    QFETCH(int, wrong);
    QFETCH(int, notAtt);
    ResponseMap responses;
    if (!entry.isEmpty())
      responses[0] = Json::parse(entry.toStdString());
    const ResultAnalysis result = analyzeAttempt({Json::parse(question.toStdString())}, responses);
    QCOMPARE(result.correct, correct);
    QCOMPARE(result.wrong, wrong);
    QCOMPARE(result.notAtt, notAtt);
    QCOMPARE(result.score, correct - 0.25 * wrong);
    QCOMPARE(result.sections.size(), std::size_t(1));
    QCOMPARE(result.sections[0].name, std::string("General"));
  }

  // Tracing the answers: q0 in B is right and q1 in A is wrong. q2 in B is unanswered and q3 in C
  // is right. q4 in A is right and q5, now in section 7, is wrong. That gives 3 right, 2 wrong and
  // 1 unattempted. Entry 6 has no question and is not counted, so the total stays 6. Section A
  // scores 1 - 0.25 = 0.75 and section 7 scores -0.25. The section totals add up to the paper
  // total.
  void sections() {
    // Sections in order of first question, even when not contiguous; entries past the paper
    // are ignored.
    Attempt a = attempt({"B", "A", "B", "C", "A", "C"}, "AB-AAB");
    a.responses[6] = Json::parse("{\"ans\":\"A\",\"status\":\"ans\"}");
    a.questions[5]["section"] = 7; // a section that is not a text reads as its text form
    const ResultAnalysis result = analyzeAttempt(a.questions, a.responses);
    QCOMPARE(result.total, 6);
    QCOMPARE(result.correct, 3);
    QCOMPARE(result.wrong, 2);
    QCOMPARE(result.notAtt, 1);
    QCOMPARE(result.sections.size(), std::size_t(4));
    const auto &b = result.sections[0];
    QCOMPARE(b.name, std::string("B"));
    QCOMPARE(b.total, 2);
    QCOMPARE(b.correct, 1);
    QCOMPARE(b.notAtt, 1);
    QCOMPARE(result.sections[1].name, std::string("A"));
    QCOMPARE(result.sections[1].wrong, 1);
    QCOMPARE(result.sections[1].correct, 1);
    QCOMPARE(result.sections[2].name, std::string("C"));
    QCOMPARE(result.sections[2].correct, 1);
    QCOMPARE(result.sections[3].name, std::string("7"));
    QCOMPARE(result.sections[3].wrong, 1);
    QCOMPARE(result.sections[1].score(), 0.75);
    QCOMPARE(result.sections[3].score(), -0.25);
    int sum = 0;
    for (const auto &section : result.sections)
      sum += section.total;
    QCOMPARE(sum, result.total);
  }

  // Green needs an unrounded accuracy of at least 80%. 671/840 is 79.88%, shown as 79.9%.
  // 7999/10000 is 79.99%, shown as 80.0% yet still orange. Any accuracy above 0 and below 80 is
  // orange, and 0% is red, including when nothing is attempted. Scores: 671 - 169 × 0.25 = 628.75
  // and 7999 - 2001 × 0.25 = 7498.75.
  void sectionBands_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("accuracy");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("score");
    QTest::newRow("exactly 80") << "AAAAB"
                                << "80.0%"
                                << "green"
                                << "3.75";
    QTest::newRow("all right") << "AAAAA"
                               << "100.0%"
                               << "green"
                               << "5.00";
    QTest::newRow("just under 80 rounds to 79.9") << QString(671, 'A') + QString(169, 'B') << "79.9%"
                                                  << "orange"
                                                  << "628.75";
    QTest::newRow("79.99 shows 80.0 but stays orange") << QString(7999, 'A') + QString(2001, 'B') << "80.0%"
                                                       << "orange"
                                                       << "7498.75";
    QTest::newRow("low but above zero") << "ABBBB"
                                        << "20.0%"
                                        << "orange"
                                        << "0.00";
    QTest::newRow("attempts without a right one") << "BB---"
                                                  << "0.0%"
                                                  << "red"
                                                  << "-0.50";
    // Accuracy counts attempted questions only, never the skipped ones.
    QTest::newRow("3 right 2 skipped") << "AAA--"
                                       << "100.0%"
                                       << "green"
                                       << "3.00";
    QTest::newRow("1 right 1 wrong 3 skipped") << "AB---"
                                               << "50.0%"
                                               << "orange"
                                               << "0.75";
    QTest::newRow("nothing attempted") << "-----"
                                       << "0.0%"
                                       << "red"
                                       << "0.00";
  }
  // All answers go into one section "S". The band colour must match the band's name.
  void sectionBands() {
    QFETCH(QString, answers);
    QFETCH(QString, accuracy);
    QFETCH(QString, band);
    QFETCH(QString, score);
    const Attempt a = attempt(QStringList(answers.size(), "S"), answers);
    const SectionAnalysis section = analyzeAttempt(a.questions, a.responses).sections.at(0);
    QCOMPARE(QString::fromStdString(percentText(section.accuracy())), accuracy);
    QCOMPARE(QString::fromLatin1(bandName(section.band())), band);
    QCOMPARE(QString::fromStdString(scoreText(section.score())), score);
    const std::uint32_t colour = bandColor(section.band());
    QCOMPARE(colour, band == "green" ? colors::Green : band == "orange" ? colors::Orange : colors::Red);
  }

  // Under an hour the text is "Xm Ys". From 3600 s on, hours lead: 3725 s is 1 h, 2 min and 5 s.
  void timeTaken_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0m 0s";
    QTest::newRow("45") << 45 << "0m 45s";
    QTest::newRow("59") << 59 << "0m 59s";
    QTest::newRow("3599") << 3599 << "59m 59s";
    QTest::newRow("3600") << 3600 << "1h 0m 0s";
    QTest::newRow("3725") << 3725 << "1h 2m 5s";
    QTest::newRow("10800") << 10800 << "3h 0m 0s";
  }
  void timeTaken() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(formatTimeTaken(seconds)), text);
  }

  // The minutes left are 180 minus the whole minutes used. 3659 s is 60 minutes, leaving 120,
  // which is excellent. 3660 s is 61 minutes, leaving 119, which is average. 4860 s is 81 minutes,
  // leaving 99, which is danger. So each pair of rows sits on either side of an edge.
  void strategy_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("minutesLeft");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("message");
    const QString excellent = "Excellent! તમારી સ્પીડ બહુ સારી છે. Part B માટે %1 મિનિટ બચી છે.";
    const QString average = "Average / Medium. Part B માટે %1 મિનિટ બચી છે. સ્પીડ થોડી વધારવી પડશે.";
    const QString danger = "Danger! તમારે Part A માં બહુ સમય લીધો. Part B માટે માત્ર %1 મિનિટ બચી છે.";
    QTest::newRow("0") << 0 << 180 << "excellent"
                       << "0xFF4CAF50" << excellent.arg(180);
    QTest::newRow("3659") << 3659 << 120 << "excellent"
                          << "0xFF4CAF50" << excellent.arg(120);
    QTest::newRow("3660") << 3660 << 119 << "average"
                          << "0xFFEF6C00" << average.arg(119);
    QTest::newRow("4859") << 4859 << 100 << "average"
                          << "0xFFEF6C00" << average.arg(100);
    QTest::newRow("4860") << 4860 << 99 << "danger"
                          << "0xFFF44336" << danger.arg(99);
    QTest::newRow("10800") << 10800 << 0 << "danger"
                           << "0xFFF44336" << danger.arg(0);
  }
  // colorText writes the colour as "0x" followed by eight upper-case hex digits.
  void strategy() {
    QFETCH(int, seconds);
    QFETCH(int, minutesLeft);
    QFETCH(QString, band);
    QFETCH(QString, color);
    QFETCH(QString, message);
    const TimeStrategy verdict = timeStrategy(seconds);
    QCOMPARE(verdict.minutesLeft, minutesLeft);
    QCOMPARE(QString::fromLatin1(bandName(verdict.band)), band);
    QCOMPARE(QString::fromStdString(colorText(verdict.color)), color);
    QCOMPARE(QString::fromStdString(verdict.message), message);
  }

  // Rounding follows the double's exact binary value, with true ties going away from zero. 6.25 is
  // exact, so it gives 6.3. 0.15, 2.675 and 9.995 are stored a little low, so they round down.
  // 0.45 is stored a little high, so it rounds up. Negative zero and tiny negatives print with no
  // sign. 1e21 prints in full, with no exponent.
  void fixedDecimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("6.25 tie up") << 6.25 << 1 << "6.3";
    QTest::newRow("-0.25 tie away") << -0.25 << 1 << "-0.3";
    QTest::newRow("45.75 tie up") << 45.75 << 1 << "45.8";
    QTest::newRow("0.125 tie at two") << 0.125 << 2 << "0.13";
    QTest::newRow("-0.125 tie at two") << -0.125 << 2 << "-0.13";
    QTest::newRow("2.5 to none") << 2.5 << 0 << "3";
    QTest::newRow("0.15 is below the tie") << 0.15 << 1 << "0.1";
    QTest::newRow("0.35 is below the tie") << 0.35 << 1 << "0.3";
    QTest::newRow("0.45 is above the tie") << 0.45 << 1 << "0.5";
    QTest::newRow("2.675 is below the tie") << 2.675 << 2 << "2.67";
    QTest::newRow("1.005 is below the tie") << 1.005 << 2 << "1.00";
    QTest::newRow("zero") << 0.0 << 2 << "0.00";
    QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
    QTest::newRow("tiny negative rounds to zero") << -0.001 << 2 << "0.00";
    QTest::newRow("carry") << 9.995 << 2 << "9.99";
    QTest::newRow("carry on a tie") << 99.95 << 1 << "100.0";
    QTest::newRow("exact carry") << 9.75 << 1 << "9.8";
    QTest::newRow("all nines") << 999.96 << 1 << "1000.0";
    QTest::newRow("score") << -22.5 << 2 << "-22.50";
    QTest::newRow("accuracy 1/16") << 6.25 << 1 << "6.3";
    QTest::newRow("accuracy 2/3") << 200.0 / 3 << 1 << "66.7";
    QTest::newRow("large") << 1e21 << 1 << "1000000000000000000000.0";
    QTest::newRow("smallest") << 5e-324 << 2 << "0.00";
  }
  // The value is rounded to the given number of decimals and always printed with exactly that
  // many.
  void fixedDecimals() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(quorval::fixedDecimals(value, decimals)), text);
  }

  // The shortest text that reads back as the same double, always with a decimal point: 1e5 gives
  // "100000.0" and 1/3 needs 16 digits.
  void plainReal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("45") << 45.0 << "45.0";
    QTest::newRow("44.75") << 44.75 << "44.75";
    QTest::newRow("-1.5") << -1.5 << "-1.5";
    QTest::newRow("0") << 0.0 << "0.0";
    QTest::newRow("-22.5") << -22.5 << "-22.5";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("1/3") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("1e5") << 1e5 << "100000.0";
  }
  void plainReal() {
    QFETCH(double, value);
    QFETCH(QString, text);
    // The text must parse back to exactly the original value, as well as match the expected form.
    const std::string actual = quorval::plainReal(value);
    QCOMPARE(QString::fromStdString(actual), text);
    QCOMPARE(std::stod(actual), value);
  }

  // Both sections are unanswered, so each shows 0/1, 0.0% and band red. Zero seconds taken leaves
  // all 180 minutes.
  void resultTextsOfAnEmptyAttempt() {
    const Attempt a = attempt({"X", "Y"}, "--");
    const Json texts = resultTexts(analyzeAttempt(a.questions, a.responses), 0);
    std::vector<std::string> keys;
    for (const auto &[key, value] : texts.items())
      keys.push_back(key);
    // The keys must come out in exactly this order, not just all be present.
    QCOMPARE(keys, (std::vector<std::string>{"finalScore", "accuracy", "attempted", "notAttempted", "correct", "wrong",
                                             "timeTaken", "strategy", "sections", "shareScore"}));
    QCOMPARE(texts.dump(-1, ' ', false).find("\\u"), std::string::npos); // Gujarati stays UTF-8
    QVERIFY(texts["sections"] == Json::parse("[{\"name\":\"X\",\"attTot\":\"0/1\",\"right\":\"0\",\"wrong\":\"0\","
                                             "\"accuracy\":\"0.0%\",\"band\":\"red\",\"score\":\"0.00\"},"
                                             "{\"name\":\"Y\",\"attTot\":\"0/1\",\"right\":\"0\",\"wrong\":\"0\","
                                             "\"accuracy\":\"0.0%\",\"band\":\"red\",\"score\":\"0.00\"}]"));
    QVERIFY(texts["strategy"]["minutesLeft"] == Json(180));
    QVERIFY(texts["timeTaken"] == Json("0m 0s"));
  }
};

// Runs every private slot under a QCoreApplication.
QTEST_GUILESS_MAIN(TestResultAnalysis)
#include "tst_resultanalysis.moc"
