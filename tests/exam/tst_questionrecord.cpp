// Reading question records: text form, numbers, sections, options, image addresses.

#include "paperloader.h"
#include "questionrecord.h"
#include "responses.h"

#include <QRandomGenerator>
#include <QTest>

#include <regex>

using namespace quorval;

namespace {

// Parses a JSON literal written in the test source.
Json parse(const char *text) {
  return Json::parse(text);
}
// Lets results given as std::string be compared with QByteArray literals.
QByteArray q(const std::string &text) {
  return QByteArray::fromStdString(text);
}

} // namespace

class TestQuestionRecord : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void textForm_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("text") << QByteArray("\"61\"") << QByteArray("61");
    // UTF-8 text passes through byte for byte.
    QTest::newRow("gujarati text") << QByteArray("\"ગણિત\"") << QByteArray("ગણિત");
    QTest::newRow("integer") << QByteArray("61") << QByteArray("61");
    QTest::newRow("negative integer") << QByteArray("-3") << QByteArray("-3");
    // The largest unsigned 64-bit value is kept exactly, not turned into a real.
    QTest::newRow("large unsigned") << QByteArray("18446744073709551615") << QByteArray("18446744073709551615");
    // Reals always show a fraction part. 61.0 keeps ".0", and 1e5 prints as 100000.0, not in
    // exponent form.
    QTest::newRow("real keeps .0") << QByteArray("61.0") << QByteArray("61.0");
    QTest::newRow("real fraction") << QByteArray("44.75") << QByteArray("44.75");
    QTest::newRow("real shortest") << QByteArray("0.1") << QByteArray("0.1");
    QTest::newRow("real large stays fixed") << QByteArray("1e5") << QByteArray("100000.0");
    QTest::newRow("true") << QByteArray("true") << QByteArray("true");
    QTest::newRow("false") << QByteArray("false") << QByteArray("false");
    // Arrays come back as compact JSON, with the blank after the comma removed.
    QTest::newRow("array") << QByteArray("[1, \"a\"]") << QByteArray("[1,\"a\"]");
  }
  void textForm() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(quorval::textForm(Json::parse(json.toStdString()))), expected);
  }

  // The question number picks the default section; anything that is not a plain decimal integer
  // falls back to the question index + 1 (index 4 here, so 5).
  void questionNumber_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QByteArray>("displayed");
    QTest::newRow("integer") << QByteArray("{\"id\":61}") << qint64(61) << QByteArray("61");
    QTest::newRow("text") << QByteArray("{\"id\":\"61\"}") << qint64(61) << QByteArray("61");
    // Outer blanks and a plus sign still give 61, while the displayed number keeps the text as
    // written.
    QTest::newRow("blanks and sign") << QByteArray("{\"id\":\" +61 \"}") << qint64(61) << QByteArray(" +61 ");
    QTest::newRow("negative") << QByteArray("{\"id\":\"-7\"}") << qint64(-7) << QByteArray("-7");
    // A real is not a decimal integer even when whole. So 61.0 falls back to 4+1 = 5 but still
    // displays as "61.0".
    QTest::newRow("real") << QByteArray("{\"id\":61.0}") << qint64(5) << QByteArray("61.0");
    QTest::newRow("real text") << QByteArray("{\"id\":\"61.5\"}") << qint64(5) << QByteArray("61.5");
    QTest::newRow("words") << QByteArray("{\"id\":\"Q61\"}") << qint64(5) << QByteArray("Q61");
    QTest::newRow("hex") << QByteArray("{\"id\":\"0x3d\"}") << qint64(5) << QByteArray("0x3d");
    QTest::newRow("sign only") << QByteArray("{\"id\":\"-\"}") << qint64(5) << QByteArray("-");
    QTest::newRow("inner blank") << QByteArray("{\"id\":\"6 1\"}") << qint64(5) << QByteArray("6 1");
    // An empty id displays as empty. Null, absent or a record that is not an object display the
    // fallback "5" instead.
    QTest::newRow("empty") << QByteArray("{\"id\":\"\"}") << qint64(5) << QByteArray("");
    // Twenty nines overflow a 64-bit integer and fall back to 5.
    QTest::newRow("too large") << QByteArray("{\"id\":\"99999999999999999999\"}") << qint64(5)
                               << QByteArray("99999999999999999999");
    // true is not a number; it displays through its text form.
    QTest::newRow("bool") << QByteArray("{\"id\":true}") << qint64(5) << QByteArray("true");
    QTest::newRow("null") << QByteArray("{\"id\":null}") << qint64(5) << QByteArray("5");
    QTest::newRow("absent") << QByteArray("{}") << qint64(5) << QByteArray("5");
    QTest::newRow("not an object") << QByteArray("\"x\"") << qint64(5) << QByteArray("5");
  }
  void questionNumber() {
    QFETCH(QByteArray, record);
    QFETCH(qint64, number);
    QFETCH(QByteArray, displayed);
    const Json value = Json::parse(record.toStdString());
    // Every row uses index 4, so each fallback number is 5.
    QCOMPARE(quorval::questionNumber(value, 4), number);
    QCOMPARE(q(quorval::displayedNumber(value, 4)), displayed);
  }

  void defaultSection_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("section");
    // The ranges are 1–60 Maths & Reasoning, 61–70 Constitution, 71–80 Current Affairs, 81–85
    // Gujarati Comprehension and 86–90 English Comprehension. 0, negatives and anything above 90
    // give General. Each boundary is tested from both sides.
    const QList<QPair<qint64, QString>> rows{
        {-1, "General"},
        {0, "General"},
        {1, "Maths & Reasoning"},
        {60, "Maths & Reasoning"},
        {61, "Constitution"},
        {70, "Constitution"},
        {71, "Current Affairs"},
        {80, "Current Affairs"},
        {81, "Gujarati Comprehension"},
        {85, "Gujarati Comprehension"},
        {86, "English Comprehension"},
        {90, "English Comprehension"},
        {91, "General"},
        {std::numeric_limits<qint64>::max(), "General"},
    };
    // Names each row by its number.
    for (const auto &[number, section] : rows)
      QTest::addRow("%lld", number) << number << section;
  }
  void defaultSection() {
    QFETCH(qint64, number);
    QFETCH(QString, section);
    // defaultSection gives a C string that is read as UTF-8.
    QCOMPARE(QString::fromUtf8(quorval::defaultSection(number)), section);
  }

  void readers() {
    // Null values fall through to the alternate key: "questionText" null yields "question", and
    // "passageText" null yields "passagetext". An empty "questionImage" reads as empty, and a
    // record with no section reads as "General".
    const Json record =
        parse("{\"questionText\":null,\"question\":\"<p>Q</p>\",\"passageText\":null,\"passagetext\":\"P\","
              "\"passageImage\":\"https://i/p.png\",\"questionImage\":\"\",\"correctAnswer\":\"B\"}");
    QCOMPARE(q(questionBody(record)), QByteArray("<p>Q</p>"));
    QCOMPARE(q(passage(record)), QByteArray("P"));
    QCOMPARE(q(passageImage(record)), QByteArray("https://i/p.png"));
    QCOMPARE(q(questionImage(record)), QByteArray());
    QCOMPARE(q(rightLetter(record)), QByteArray("B"));
    QCOMPARE(q(sectionOf(record)), QByteArray("General"));

    // When both keys hold text, the first of each pair wins.
    const Json first = parse("{\"questionText\":\"A\",\"question\":\"B\",\"passageText\":\"X\",\"passagetext\":\"Y\"}");
    QCOMPARE(q(questionBody(first)), QByteArray("A"));
    QCOMPARE(q(passage(first)), QByteArray("X"));
    // A right answer that is not a text: no option is right.
    QCOMPARE(q(rightLetter(parse("{\"correctAnswer\":1}"))), QByteArray());
    QCOMPARE(q(rightLetter(parse("{\"correctAnswer\":[\"A\"]}"))), QByteArray());
    // Odd values never throw.
    QCOMPARE(q(questionBody(parse("{\"questionText\":{\"a\":1}}"))), QByteArray());
    // A record that is not an object reads as empty too.
    QCOMPARE(q(questionBody(parse("[]"))), QByteArray());
  }

  void options_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("expected"); // "letter:text"
    // The optA to optD keys take precedence, and the "options" array is ignored while they are
    // used.
    QTest::newRow("four keys")
        << QByteArray("{\"optA\":\"a\",\"optB\":\"b\",\"optC\":\"c\",\"optD\":\"d\",\"options\":[\"x\"]}")
        << QStringList{"A:a", "B:b", "C:c", "D:d"};
    // A present but null optA still selects the key form. The array is ignored and only B shows.
    QTest::newRow("optA null keeps the key form")
        << QByteArray("{\"optA\":null,\"optB\":\"b\",\"options\":[\"x\",\"y\"]}") << QStringList{"B:b"};
    QTest::newRow("optA without optC and optD")
        << QByteArray("{\"optA\":\"a\",\"optB\":\"b\"}") << QStringList{"A:a", "B:b"};
    // A missing optB leaves a gap instead of shifting C and D up. The number 4 shows through its
    // text form.
    QTest::newRow("gap keeps letters") << QByteArray("{\"optA\":\"a\",\"optC\":\"c\",\"optD\":4}")
                                       << QStringList{"A:a", "C:c", "D:4"};
    QTest::newRow("array") << QByteArray("{\"options\":[\"1\",\"2\",\"3\",\"4\"]}")
                           << QStringList{"A:1", "B:2", "C:3", "D:4"};
    // The array gives at most four options, A to D.
    QTest::newRow("more than four") << QByteArray("{\"options\":[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"]}")
                                    << QStringList{"A:1", "B:2", "C:3", "D:4"};
    // Letters follow array positions, so the null second element removes B but leaves C on "3".
    QTest::newRow("null element keeps letters")
        << QByteArray("{\"options\":[\"1\",null,\"3\"]}") << QStringList{"A:1", "C:3"};
    // A non-array "options" and a record with no option source both give no options.
    QTest::newRow("options not an array") << QByteArray("{\"options\":\"abc\"}") << QStringList{};
    QTest::newRow("none") << QByteArray("{\"questionText\":\"Q\"}") << QStringList{};
  }
  void options() {
    QFETCH(QByteArray, record);
    QFETCH(QStringList, expected);
    QStringList actual;
    for (const Option &option : quorval::options(Json::parse(record.toStdString())))
      actual << QString(QLatin1Char(option.letter)) + ":" + QString::fromStdString(option.text);
    QCOMPARE(actual, expected);
  }

  // The write-back gives every record a non-empty text "section"; the tabs follow first sight.
  void sections_data() {
    QTest::addColumn<QByteArray>("paper");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("tabs");
    // Traced: 61 and "61" give Constitution. 61.0 is not an integer, so index 2 gives 3, Maths &
    // Reasoning. "x" at index 3 gives 4, the same. 0 and 91 give General. The tabs hold each name
    // once, in first-seen order.
    QTest::newRow("id picks the default")
        << QByteArray("[{\"id\":61},{\"id\":\"61\"},{\"id\":61.0},{\"id\":\"x\"},{\"id\":0},{\"id\":91}]")
        << QStringList{"Constitution", "Constitution", "Maths & Reasoning", "Maths & Reasoning", "General", "General"}
        << QStringList{"Constitution", "Maths & Reasoning", "General"};
    QTest::newRow("own section wins") << QByteArray("[{\"id\":61,\"section\":\"Polity\"},{\"section\":\"Polity\"}]")
                                      << QStringList{"Polity", "Polity"} << QStringList{"Polity"};
    // Only an empty or null section is replaced by the default from id 86. A section of blanks is
    // kept and forms its own tab.
    QTest::newRow("empty replaced, blanks kept")
        << QByteArray("[{\"id\":86,\"section\":\"\"},{\"id\":86,\"section\":\"  \"},{\"id\":86,\"section\":null}]")
        << QStringList{"English Comprehension", "  ", "English Comprehension"}
        << QStringList{"English Comprehension", "  "};
    // Sections that are not text are stored as their text form.
    QTest::newRow("non-text section becomes text")
        << QByteArray("[{\"section\":5},{\"section\":true}]") << QStringList{"5", "true"} << QStringList{"5", "true"};
    QTest::newRow("first-seen order") << QByteArray("[{\"section\":\"B\"},{\"section\":\"A\"},{\"section\":\"B\"}]")
                                      << QStringList{"B", "A", "B"} << QStringList{"B", "A"};
    // Names compare exactly, so case and a trailing blank make three tabs.
    QTest::newRow("case and blanks count")
        << QByteArray("[{\"section\":\"GK\"},{\"section\":\"gk\"},{\"section\":\"GK \"}]")
        << QStringList{"GK", "gk", "GK "} << QStringList{"GK", "gk", "GK "};
  }
  void sections() {
    QFETCH(QByteArray, paper);
    QFETCH(QStringList, written);
    QFETCH(QStringList, tabs);
    QuestionList questions = Json::parse(paper.toStdString()).get<QuestionList>();
    // A null failure pointer is accepted.
    QVERIFY(paper::writeBackSections(questions, nullptr));
    QStringList actual;
    for (const Json &record : questions) {
      // After write-back, each record must hold "section" as text.
      QVERIFY(record.at("section").is_string());
      actual << QString::fromStdString(record.at("section").get<std::string>());
    }
    QCOMPARE(actual, written);
    QStringList actualTabs;
    for (const auto &name : paper::extractSections(questions))
      actualTabs << QString::fromStdString(name);
    QCOMPARE(actualTabs, tabs);
  }

  void standardPaperSections() {
    // Ninety empty records, so with no id each number is index+1, from 1 to 90. That covers the
    // five named ranges once each, in order, and never General.
    QuestionList questions(90, Json::object());
    QVERIFY(paper::writeBackSections(questions, nullptr));
    const std::vector<std::string> expected{"Maths & Reasoning", "Constitution", "Current Affairs",
                                            "Gujarati Comprehension", "English Comprehension"};
    QCOMPARE(paper::extractSections(questions), expected);
  }

  void sectionsWithoutNames() {
    // Before any write-back: missing sections read as "General", empty ones add nothing.
    QCOMPARE(paper::extractSections({}), std::vector<std::string>{"General"});
    QCOMPARE(paper::extractSections({parse("{\"section\":\"\"}")}), std::vector<std::string>{"General"});
    // A record without a section reads as "General", listed before "X" because it is seen first.
    QCOMPARE(paper::extractSections({parse("{}"), parse("{\"section\":\"X\"}")}),
             (std::vector<std::string>{"General", "X"}));
  }

  // Write-back stops at the first non-object. Record 0 is already written, the string at index 1
  // fails with its index in the message, and record 2 is left without a section.
  void writeBackStopsAtNonObject() {
    QuestionList questions = parse("[{\"id\":61},\"oops\",{\"id\":62}]").get<QuestionList>();
    paper::Failure failure;
    QVERIFY(!paper::writeBackSections(questions, &failure));
    QVERIFY(QByteArray::fromStdString(failure.message).contains("index 1"));
    QVERIFY(questions[0].at("section") == Json("Constitution"));
    QVERIFY(!questions[2].contains("section"));
  }

  // Each row lists the src values collectImageUrls finds in the text's img tags, in the order
  // found.
  void imageUrls_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("plain") << QByteArray("<img src=\"a.png\">") << QStringList{"a.png"};
    QTest::newRow("attributes before") << QByteArray("x<img class=\"c\" src=\"https://h/a.png\" alt=\"\">y")
                                       << QStringList{"https://h/a.png"};
    // At least one character must separate "<img" from "src".
    QTest::newRow("needs a character before src") << QByteArray("<imgsrc=\"a.png\">") << QStringList{};
    // "data-src" also ends in src=, and the later match in the tag is the one taken.
    QTest::newRow("last src in the tag wins") << QByteArray("<img src=\"a\" data-src=\"b\">") << QStringList{"b"};
    // An empty value cannot match, so the earlier src is taken instead.
    QTest::newRow("empty value is skipped for an earlier one")
        << QByteArray("<img src=\"a\" data-src=\"\">") << QStringList{"a"};
    // Only double-quoted, lower-case tags are found, unlike in the question view's image split.
    QTest::newRow("single quotes do not match") << QByteArray("<img src='a.png'>") << QStringList{};
    QTest::newRow("upper case does not match") << QByteArray("<IMG SRC=\"a.png\">") << QStringList{};
    QTest::newRow("several") << QByteArray("<img src=\"1\"><p><img  src=\"2\"/></p>") << QStringList{"1", "2"};
    // The first tag is never closed, so its match runs on to the second tag's src, and only "2" is
    // found.
    QTest::newRow("unclosed tag") << QByteArray("<img src=\"1\" <img src=\"2\"") << QStringList{"2"};
    // A value may not contain '>', so this tag gives nothing.
    QTest::newRow("value stops at >") << QByteArray("<img src=\"a>b\">") << QStringList{};
  }
  void imageUrls() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, urls);
    std::vector<std::string> found;
    paper::collectImageUrls(text.toStdString(), found);
    QStringList actual;
    for (const auto &url : found)
      actual << QString::fromStdString(url);
    QCOMPARE(actual, urls);
  }

  // The hand-written matcher finds exactly what the regular expression finds.
  void imageUrlsMatchRegularExpression() {
    // This is the reference pattern: an img tag, at least one non-'>' character, then a
    // double-quoted src value with no quote or '>'.
    const std::regex pattern("<img[^>]+src=\"([^\">]+)\"");
    // 'x' appears twice to give plain letters double weight.
    const char alphabet[] = {'<', 'i', 'm', 'g', ' ', 's', 'r', 'c', '=', '"', '>', 'x', 'x'};
    // A fixed seed makes every run try the same 4000 texts.
    QRandomGenerator random(20240101);
    for (int round = 0; round < 4000; ++round) {
      std::string text;
      const int length = random.bounded(60);
      for (int i = 0; i < length; ++i) {
        // One pick in six inserts a whole "<img" or "src=\"" so that matches actually occur in
        // random text.
        if (random.bounded(6) == 0)
          text += random.bounded(2) ? "<img" : "src=\"";
        else
          text += alphabet[random.bounded(int(sizeof alphabet))];
      }
      std::vector<std::string> expected;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        expected.push_back((*it)[1].str());
      std::vector<std::string> actual;
      paper::collectImageUrls(text, actual);
      // On a difference, the failing text is printed so it can be replayed.
      if (actual != expected)
        QFAIL(qPrintable(QString::fromStdString("mismatch for: " + text)));
    }
  }

  // imageUrls walks every string anywhere in the JSON, through objects and arrays at any depth,
  // not only question fields. "<b>x</b>" gives nothing.
  void imageUrlsAtAnyDepth() {
    const Json paper =
        parse("{\"note\":\"<img src=\\\"top\\\">\",\"questions\":[{\"questionText\":\"<img src=\\\"q1\\\">\","
              "\"options\":[\"<img src=\\\"o1\\\">\",\"<b>x</b>\"],\"deep\":{\"a\":[\"<img x src=\\\"d\\\">\"]}}]}");
    // The order follows the document: the top-level note, then question text, option, and nested
    // value.
    QCOMPARE(paper::imageUrls(paper), (std::vector<std::string>{"top", "q1", "o1", "d"}));
  }
};

// Runs the tests with a console application object and no GUI.
QTEST_GUILESS_MAIN(TestQuestionRecord)
#include "tst_questionrecord.moc"
