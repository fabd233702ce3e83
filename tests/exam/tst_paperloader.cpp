// The paper file steps from bytes, and the response map's "userResponses" text.

#include "paperloader.h"
#include "responses.h"

#include <QTest>

using namespace quorval;

class TestPaperLoader : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The same records, given as a bare array and as the "questions" of an object, must load to
  // equal questions, sections and image addresses. The wrapper's other keys, such as "title",
  // leave no trace in the result.
  void bareArrayAndObjectLoadAlike() {
    const std::string records =
        "[{\"id\":61,\"questionText\":\"<img src=\\\"a.png\\\">\"},{\"id\":\"x\",\"section\":\"S\"}]";
    const auto bare = paper::prepare(records);
    const auto wrapped = paper::prepare("{\"title\":\"T\",\"questions\":" + records + "}");
    QVERIFY(bare.ok());
    QVERIFY(wrapped.ok());
    QVERIFY(*bare.questions == *wrapped.questions);
    QCOMPARE(bare.sections, wrapped.sections);
    // Record 0 has no section, so its id 61 picks "Constitution". Record 1 keeps its own "S". The
    // tabs list them in that order.
    QCOMPARE(bare.sections, (std::vector<std::string>{"Constitution", "S"}));
    // The address comes from the img tag inside the first record's question text.
    QCOMPARE(bare.imageUrls, std::vector<std::string>{"a.png"});
    // Records keep their own key order; "section" is appended where it was missing.
    QCOMPARE(bare.questions->at(0).dump(),
             std::string("{\"id\":61,\"questionText\":\"<img src=\\\"a.png\\\">\",\"section\":\"Constitution\"}"));
  }

  // Every way a paper file can fail, with the text shown after "Error: " and whether a question
  // list was taken before the failure.
  void failures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("questionsTaken"); // -1: no list
    // The UTF-8 offsets count from 0. '[' is at 0 and the quote at 1, so the bad lead byte C3 sits
    // at 2. Every UTF-8 row below fails at that same byte.
    QTest::newRow("not utf-8") << QByteArray("[\"\xC3\x28\"]")
                               << "Exception: The paper is not UTF-8 text (invalid byte at offset 2)." << -1;
    QTest::newRow("overlong utf-8") << QByteArray("[\"\xC0\xAF\"]")
                                    << "Exception: The paper is not UTF-8 text (invalid byte at offset 2)." << -1;
    QTest::newRow("surrogate utf-8") << QByteArray("[\"\xED\xA0\x80\"]")
                                     << "Exception: The paper is not UTF-8 text (invalid byte at offset 2)." << -1;
    // The three-byte sequence is cut off by the end of the file, so it fails at its lead byte,
    // like the malformed ones.
    QTest::newRow("truncated utf-8") << QByteArray("[\"\xE0\xAA")
                                     << "Exception: The paper is not UTF-8 text (invalid byte at offset 2)." << -1;
    // Overlong forms, values above U+10FFFF and bytes that never start a character.
    const QString notUtf8At2 = "Exception: The paper is not UTF-8 text (invalid byte at offset 2).";
    QTest::newRow("overlong three bytes E0 80 AF") << QByteArray("[\"\xE0\x80\xAF\"]") << notUtf8At2 << -1;
    QTest::newRow("overlong four bytes F0 80 80 AF") << QByteArray("[\"\xF0\x80\x80\xAF\"]") << notUtf8At2 << -1;
    QTest::newRow("above U+10FFFF F4 90 80 80") << QByteArray("[\"\xF4\x90\x80\x80\"]") << notUtf8At2 << -1;
    QTest::newRow("lone continuation 80") << QByteArray("[\"\x80\"]") << notUtf8At2 << -1;
    QTest::newRow("two continuations 80 80") << QByteArray("[\"\x80\x80\"]") << notUtf8At2 << -1;
    QTest::newRow("F5 lead") << QByteArray("[\"\xF5\x80\x80\x80\"]") << notUtf8At2 << -1;
    // The JSON position counts from 1: the stray ']' after the comma is the eleventh byte. The
    // empty file below fails at byte 1.
    QTest::newRow("not json") << QByteArray("[{\"id\":1},]") << "Exception: The paper is not valid JSON (at byte 11)."
                              << -1;
    QTest::newRow("empty file") << QByteArray("") << "Exception: The paper is not valid JSON (at byte 1)." << -1;
    // Valid JSON that is neither an array nor an object is refused.
    QTest::newRow("top-level text")
        << QByteArray("\"paper\"")
        << "Exception: A paper must be a JSON array of questions or an object with \"questions\"." << -1;
    // An object under "questions" is refused even when its keys look like indices.
    QTest::newRow("questions not a list") << QByteArray("{\"questions\":{\"0\":{}}}")
                                          << "Exception: \"questions\" must be a JSON array of questions." << -1;
    // Here the list of two records was already taken when record 1 failed, so questionsTaken is 2.
    // Sections and image addresses still stay empty.
    QTest::newRow("record not an object")
        << QByteArray("[{\"id\":1},[1,2]]") << "Exception: Question at index 1 is not a JSON object." << 2;
  }
  void failures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, questionsTaken);
    // Every row must fail with the given message and never fill sections or image addresses,
    // whether or not a question list was kept.
    const auto prepared = paper::prepare(bytes.toStdString());
    QVERIFY(!prepared.ok());
    QCOMPARE(QString::fromStdString(prepared.failure->message), message);
    QCOMPARE(prepared.questions ? int(prepared.questions->size()) : -1, questionsTaken);
    QVERIFY(prepared.sections.empty());
    QVERIFY(prepared.imageUrls.empty());
  }

  // Each of these loads without error yet holds no questions: an empty array, an object without
  // "questions", and "questions" set to null.
  void emptyPapers_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty array") << QByteArray("[]");
    QTest::newRow("no questions key") << QByteArray("{\"title\":\"x\"}");
    QTest::newRow("questions null") << QByteArray("{\"questions\":null}");
  }
  void emptyPapers() {
    QFETCH(QByteArray, bytes);
    const auto prepared = paper::prepare(bytes.toStdString());
    QVERIFY(prepared.ok());
    QVERIFY(prepared.questions->empty());
    // With no records, the tab list still holds "General".
    QCOMPARE(prepared.sections, std::vector<std::string>{"General"});
    paper::Failure failure;
    // Loading succeeds. Starting at index 0 of an empty paper is what fails, with its own message.
    QVERIFY(!paper::checkStartIndex(*prepared.questions, 0, &failure));
    QCOMPARE(failure.message, std::string("Exception: The paper has no questions."));
  }

  // Valid start indices run from 0 to size-1. With three questions, 2 passes, 3 is one past the
  // end and -1 is below the start.
  void startIndex() {
    const QuestionList three(3, Json::object());
    paper::Failure failure;
    QVERIFY(paper::checkStartIndex(three, 2, &failure));
    QVERIFY(!paper::checkStartIndex(three, 3, &failure));
    QCOMPARE(failure.message, std::string("Exception: Question index 3 is outside the paper (3 questions)."));
    QVERIFY(!paper::checkStartIndex(three, -1, &failure));
  }

  void tooLarge() {
    // The input is MaxBytes+1 blanks, one over the limit. Blanks alone are not valid JSON, so
    // getting TooLarge back shows the size is checked before parsing.
    const std::string bytes(static_cast<std::size_t>(paper::MaxBytes) + 1, ' ');
    const auto prepared = paper::prepare(bytes);
    QVERIFY(!prepared.ok());
    QCOMPARE(prepared.failure->message, std::string(paper::TooLarge));
  }

  // A fresh map for three questions writes keys "0" to "2". Each has a null answer and status
  // "unvisited", with "ans" written before "status".
  void freshResponsesAreUnvisited() {
    const ResponseMap responses = freshResponses(3);
    QCOMPARE(responsesToText(responses),
             std::string("{\"0\":{\"ans\":null,\"status\":\"unvisited\"},\"1\":{\"ans\":null,\"status\":\"unvisited\"},"
                         "\"2\":{\"ans\":null,\"status\":\"unvisited\"}}"));
  }

  void rebuildFromHistory() {
    std::string text = "{";
    // This builds ninety entries. Odd indices are answered "B" and marked "ans-review"; even ones
    // have a null answer and "not-ans".
    for (int i = 0; i < 90; ++i)
      text += (i ? ",\"" : "\"") + std::to_string(i) +
              (i % 2 ? "\":{\"ans\":\"B\",\"status\":\"ans-review\"}" : "\":{\"ans\":null,\"status\":\"not-ans\"}");
    text += "}";
    const auto rebuilt = responsesFromText(text);
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->size(), std::size_t(90));
    // Keys are integers kept in numeric order, so 89 is last; text order would put "9" after "89".
    QCOMPARE(rebuilt->begin()->first, 0);
    QCOMPARE(rebuilt->rbegin()->first, 89);
    // 7 is odd, so it holds "B". 8 is even, so its answer reads as absent.
    QCOMPARE(answerAt(*rebuilt, 7), std::optional<std::string>("B"));
    QCOMPARE(statusAt(*rebuilt, 7), std::string("ans-review"));
    QCOMPARE(answerAt(*rebuilt, 8), std::nullopt);
    QCOMPARE(statusAt(*rebuilt, 8), std::string("not-ans"));
    QCOMPARE(responsesToText(*rebuilt), text); // the writer's own text comes back unchanged
    // Any layout reads the same, and entries keep their keys as stored.
    const auto spaced = responsesFromText("{ \"1\" : { \"status\" : \"ans\" , \"ans\" : \"C\" } }");
    QVERIFY(spaced);
    QCOMPARE(spaced->at(1).dump(), std::string("{\"status\":\"ans\",\"ans\":\"C\"}"));
    // An index with no entry reads as no answer with status "unvisited".
    QCOMPARE(answerAt(*spaced, 0), std::nullopt);
    QCOMPARE(statusAt(*spaced, 0), std::string("unvisited"));
  }

  // Each row must make responsesFromText return nothing and write a non-empty reason.
  void rebuildRejects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("not json") << QByteArray("{\"0\":");
    QTest::newRow("array") << QByteArray("[{\"ans\":null,\"status\":\"ans\"}]");
    QTest::newRow("name not a number") << QByteArray("{\"q1\":{\"ans\":null,\"status\":\"ans\"}}");
    QTest::newRow("negative index") << QByteArray("{\"-1\":{\"ans\":null,\"status\":\"ans\"}}");
    QTest::newRow("entry not an object") << QByteArray("{\"0\":\"A\"}");
    // 100 000 nested arrays under one entry must be refused with an error, not accepted.
    QTest::newRow("nested 100 000 levels")
        << "{\"0\":" + QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000) + "}";
    // 1e999 does not fit a double, so the whole text is refused.
    QTest::newRow("number beyond a double") << QByteArray("{\"0\":{\"ans\":null,\"status\":\"ans\",\"t\":1e999}}");
    // The length 10 keeps the NUL and the text after it. Without it, the QByteArray would end at
    // the NUL and the trailing text would never reach the reader.
    QTest::newRow("NUL after the object") << QByteArray("{}\0{\"0\":5}", 10);
  }
  void rebuildRejects() {
    QFETCH(QByteArray, text);
    std::string error;
    QVERIFY(!responsesFromText(text.toStdString(), &error));
    QVERIFY(!error.empty());
  }
};

// Runs the tests with a console application object and no GUI.
QTEST_GUILESS_MAIN(TestPaperLoader)
#include "tst_paperloader.moc"
