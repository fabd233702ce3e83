// History records: the stored text to the byte, the writer's order in the list, and what the
// history page reads back from records old and new.

#include "historyrecords.h"
#include "preferencestore.h"
#include "responses.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorval;

namespace {

// Wraps Json::parse so the test data below can be written as raw string literals.
Json parse(const char *text) {
  return Json::parse(text);
}

// Two questions: B chosen on the first (right), the second shown but left unanswered.
QuestionList twoQuestions() {
  // Right answers are B and C. With twoResponses() the first question is right and the second is
  // unattempted. That gives correct 1, wrong 0, notAtt 1, total 2 and score 1 - 0.25 × 0 = 1.0.
  return {parse(R"({"id":1,"correctAnswer":"B","section":"General"})"),
          parse(R"({"id":2,"correctAnswer":"C","section":"General"})")};
}

// Keys are zero-based question indexes. The second entry has a null "ans", and that null is what
// makes it unattempted. recordText, solution_data and solutionKeepsTheStoredEntries all compare
// against this exact map.
ResponseMap twoResponses() {
  ResponseMap responses;
  responses[0] = parse(R"({"ans":"B","status":"ans"})");
  responses[1] = parse(R"({"ans":null,"status":"not-ans"})");
  return responses;
}

} // namespace

class TestHistoryRecords : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The whole record is compared to the byte, so the writer's key order and its number forms are
  // pinned. The order is examName, date, score, correct, wrong, notAtt, total, timeTaken,
  // filePath, userResponses. The score stays a real even when whole (1.0), and timeTaken is the 65
  // passed in.
  void recordText() {
    const Json record =
        history::record("Clerk 2023", twoQuestions(), twoResponses(), 65, "free/clerk.json", "9-3-2025");
    // The response map is a JSON text inside the record, hence the escaped quotes.
    QCOMPARE(QString::fromStdString(history::text(record)),
             QStringLiteral("{\"examName\":\"Clerk 2023\",\"date\":\"9-3-2025\",\"score\":1.0,\"correct\":1,"
                            "\"wrong\":0,\"notAtt\":1,\"total\":2,\"timeTaken\":65,\"filePath\":\"free/clerk.json\","
                            "\"userResponses\":\"{\\\"0\\\":{\\\"ans\\\":\\\"B\\\",\\\"status\\\":\\\"ans\\\"},"
                            "\\\"1\\\":{\\\"ans\\\":null,\\\"status\\\":\\\"not-ans\\\"}}\"}"));
  }

  // Each right answer adds 1 and each wrong one takes off 0.25. "AA" gives 2.0, "AB" gives 1 -
  // 0.25 = 0.75, "B-" gives -0.25 and "--" gives 0.0. Whole numbers still carry ".0".
  void scoreIsAPlainReal_data() {
    QTest::addColumn<QString>("answers"); // letter per question, '-' for none; every right answer is A
    QTest::addColumn<QString>("score");
    QTest::newRow("whole") << "AA"
                           << "2.0";
    QTest::newRow("quarter") << "AB"
                             << "0.75";
    QTest::newRow("negative") << "B-"
                              << "-0.25";
    QTest::newRow("nothing answered") << "--"
                                      << "0.0";
  }
  // Every entry starts from freshEntry() and only "ans" is set, never "status", so the marking
  // here rests on the answer alone. The trailing comma in the search makes the number end exactly
  // there, so "2.0" cannot match the start of a longer number.
  void scoreIsAPlainReal() {
    QFETCH(QString, answers);
    QFETCH(QString, score);
    QuestionList questions;
    ResponseMap responses;
    for (int i = 0; i < answers.size(); ++i) {
      questions.push_back(parse(R"({"correctAnswer":"A"})"));
      responses[i] = freshEntry();
      if (answers[i] != QLatin1Char('-'))
        responses[i]["ans"] = answers.mid(i, 1).toStdString();
    }
    const std::string text = history::text(history::record("P", questions, responses, 0, "p", "1-1-2025"));
    QVERIFY2(text.find("\"score\":" + score.toStdString() + ",") != std::string::npos, text.c_str());
  }

  // Day and month are written without leading zeros, but two-digit values stay whole. 5 January
  // 2025 gives "5-1-2025" and 31 December 2026 gives "31-12-2026".
  void dateWithoutLeadingZeros_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("9 March 2025") << QDate(2025, 3, 9) << "9-3-2025";
    QTest::newRow("5 January 2025") << QDate(2025, 1, 5) << "5-1-2025";
    QTest::newRow("31 December 2026") << QDate(2026, 12, 31) << "31-12-2026";
  }
  void dateWithoutLeadingZeros() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    // dateText takes a QDate and gives day-month-year joined by '-'.
    QCOMPARE(QString::fromStdString(history::dateText(date)), text);
  }

  // The key text is pinned because records already stored on devices sit under it. Each prepend
  // puts the new record at index 0. The list is read back through a second store on the same file,
  // which proves it reached the file.
  void newestFirstInTheStore() {
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("preferences.json")));
    const QString key = QString::fromLatin1(history::PreferenceKey);
    QCOMPARE(key, QStringLiteral("exam_history_v2"));
    QVERIFY(history::prepend(store, history::record("First", {}, {}, 1, "a", "1-1-2025")));
    QCOMPARE(store.getStringList(key).size(), 1);
    QVERIFY(history::prepend(store, history::record("Second", {}, {}, 2, "b", "1-1-2025")));
    const QStringList list = PreferenceStore(store.filePath()).getStringList(key);
    QCOMPARE(list.size(), 2);
    QVERIFY(list[0].startsWith(QStringLiteral(R"({"examName":"Second")")));
    QVERIFY(list[1].startsWith(QStringLiteral(R"({"examName":"First")")));

    // From here on, writes fail. prepend must then return false, and the file must still hold
    // exactly the two-record list read above.
    store.setFailWritesForTesting(true);
    QVERIFY(!history::prepend(store, history::record("Third", {}, {}, 3, "c", "1-1-2025")));
    QCOMPARE(PreferenceStore(store.filePath()).getStringList(key), list);
  }

  // The badge shows one decimal, with ties rounded away from zero: 44.75 gives 44.8 and -0.25
  // gives -0.3. The title is examName in upper case, with Gujarati left as is, and "UNKNOWN EXAM"
  // when missing. A missing or null date or count shows "-". A score given as text, even with
  // spaces, is read as a number. A score that is not a number, is out of range or is a list shows
  // 0.0.
  void cardTexts_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("details");
    QTest::newRow("written by the writer")
        << R"({"examName":"Clerk ભરતી 2023","date":"5-1-2025","score":55.0,"correct":60,"wrong":20})"
        << "55.0"
        << "CLERK ભરતી 2023"
        << "Date: 5-1-2025 | R: 60 W: 20";
    QTest::newRow("a tie rounds away from zero") << R"({"score":44.75})"
                                                 << "44.8"
                                                 << "UNKNOWN EXAM"
                                                 << "Date: - | R: - W: -";
    QTest::newRow("negative") << R"({"score":-0.25})"
                              << "-0.3"
                              << "UNKNOWN EXAM"
                              << "Date: - | R: - W: -";
    QTest::newRow("no score") << R"({"examName":"x"})"
                              << "0.0"
                              << "X"
                              << "Date: - | R: - W: -";
    QTest::newRow("score as text") << R"({"score":" 12.5 "})"
                                   << "12.5"
                                   << "UNKNOWN EXAM"
                                   << "Date: - | R: - W: -";
    QTest::newRow("score not a number") << R"({"score":"abc"})"
                                        << "0.0"
                                        << "UNKNOWN EXAM"
                                        << "Date: - | R: - W: -";
    QTest::newRow("score out of range") << R"({"score":"1e999"})"
                                        << "0.0"
                                        << "UNKNOWN EXAM"
                                        << "Date: - | R: - W: -";
    QTest::newRow("score a list") << R"({"score":[1]})"
                                  << "0.0"
                                  << "UNKNOWN EXAM"
                                  << "Date: - | R: - W: -";
    QTest::newRow("integer score and counts") << R"({"score":3,"date":null,"correct":3,"wrong":"0"})"
                                              << "3.0"
                                              << "UNKNOWN EXAM"
                                              << "Date: - | R: 3 W: 0";
  }
  // All three card texts are read from the same parsed record, so one row checks badge, title and
  // details together.
  void cardTexts() {
    QFETCH(QString, record);
    QFETCH(QString, badge);
    QFETCH(QString, title);
    QFETCH(QString, details);
    const Json value = Json::parse(record.toStdString());
    QCOMPARE(QString::fromStdString(history::badgeText(value)), badge);
    QCOMPARE(QString::fromStdString(history::titleText(value)), title);
    QCOMPARE(QString::fromStdString(history::detailText(value)), details);
  }

  // quoted is the response map's text JSON-encoded as a string, the form the writer stores under
  // userResponses. A solution opens only with a file path that is a string and responses keyed by
  // numbers. The responses may be given as that text or as an object. "{}" opens with no entries,
  // while word keys or unparsable text open nothing.
  void solution_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("entries");
    const QString responses = QString::fromStdString(responsesToText(twoResponses()));
    const QString quoted = QString::fromStdString(Json(responses.toStdString()).dump());
    QTest::newRow("written by the writer")
        << QStringLiteral(R"({"examName":"P","filePath":"free/p.json","userResponses":%1})").arg(quoted) << true << 2;
    QTest::newRow("no file path") << QStringLiteral(R"({"examName":"P","userResponses":%1})").arg(quoted) << false << 0;
    QTest::newRow("null file path")
        << QStringLiteral(R"({"examName":"P","filePath":null,"userResponses":%1})").arg(quoted) << false << 0;
    QTest::newRow("no responses") << R"({"examName":"P","filePath":"free/p.json"})" << false << 0;
    QTest::newRow("null responses") << R"({"filePath":"free/p.json","userResponses":null})" << false << 0;
    QTest::newRow("responses not JSON") << R"({"filePath":"free/p.json","userResponses":"not json"})" << false << 0;
    QTest::newRow("responses keyed by words")
        << "{\"filePath\":\"free/p.json\",\"userResponses\":\"{\\\"first\\\":{\\\"ans\\\":\\\"A\\\"}}\"}" << false << 0;
    QTest::newRow("responses as an object")
        << R"({"filePath":"p","userResponses":{"0":{"ans":"A","status":"ans"}}})" << true << 1;
    QTest::newRow("empty responses") << R"({"filePath":"p","userResponses":"{}"})" << true << 0;
  }
  // solutionOf returns an optional. The entry count is checked only when a solution opens.
  void solution() {
    QFETCH(QString, record);
    QFETCH(bool, opens);
    QFETCH(int, entries);
    const auto solution = history::solutionOf(Json::parse(record.toStdString()));
    QCOMPARE(solution.has_value(), opens);
    if (solution)
      QCOMPARE(int(solution->responses.size()), entries);
  }

  // This is a round trip through the stored text. The escaped response text inside userResponses
  // must decode to a map equal to twoResponses(), and name and path must come back unchanged.
  void solutionKeepsTheStoredEntries() {
    const Json record =
        history::record("Clerk 2023", twoQuestions(), twoResponses(), 65, "free/clerk.json", "9-3-2025");
    const auto solution = history::solutionOf(Json::parse(history::text(record)));
    QVERIFY(solution);
    QCOMPARE(solution->examName, std::string("Clerk 2023"));
    QCOMPARE(solution->filePath, std::string("free/clerk.json"));
    QCOMPARE(solution->responses, twoResponses());
  }
};

// Runs every private slot under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestHistoryRecords)
#include "tst_historyrecords.moc"
