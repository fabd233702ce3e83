// quorval-paper, run as authors run it: its printed lines and exit statuses.

#include "hostilepapers.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// status stays -1 when the tool did not finish in time; -2 is a crash, set in run().
struct Run {
  int status = -1;
  QByteArray out;
  QByteArray err;
};

Run run(const QStringList &arguments) {
  QProcess process;
  process.start(QStringLiteral(QUORVAL_PAPER_TOOL), arguments);
  // After 60 s without an exit the default Run comes back, status -1 with no output, so every
  // status check fails; the QProcess destructor then ends the tool.
  if (!process.waitForFinished(60000))
    return {};
  // A crash (a signal) reads as status -2, never as one of the tool's own statuses.
  const int status = process.exitStatus() == QProcess::CrashExit ? -2 : process.exitCode();
  return {status, process.readAllStandardOutput(), process.readAllStandardError()};
}

QString fixture(const char *name) {
  // QUORVAL_FIXTURES is a folder path given at build time; the name is appended after a slash.
  return QStringLiteral(QUORVAL_FIXTURES "/") + QLatin1String(name);
}

} // namespace

// Each test writes its papers into the one temporary folder; reused names overwrite earlier files.
class TestQuorvalPaper : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  QString write(const QString &name, const QByteArray &bytes) {
    QFile file(dir.filePath(name));
    // An empty path goes to the tool when the file cannot be opened; the write itself is not
    // checked.
    if (!file.open(QIODevice::WriteOnly))
      return {};
    file.write(bytes);
    return file.fileName();
  }

private Q_SLOTS:
  void name_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("line");
    // The file name is number, date and title joined by underscores. The expected line pads the
    // number to two digits ("3" → "03"), keeps the date, and makes the title upper case with
    // spaces for underscores.
    QTest::newRow("full form") << "3_12-05-2023_office_assistant.json"
                               << QByteArray(
                                      "{\"srNo\":\"03\",\"title\":\"OFFICE ASSISTANT\",\"date\":\"12-05-2023\"}");
    QTest::newRow("gujarati stays utf-8")
        << "5_01-02-2024_તલાટી_mock.json"
        << QByteArray("{\"srNo\":\"05\",\"title\":\"તલાટી MOCK\",\"date\":\"01-02-2024\"}");
  }
  void name() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, line);
    const Run result = run({"name", fileName});
    QCOMPARE(result.status, 0);
    // Exactly one JSON line on standard output.
    QCOMPARE(result.out, line + "\n");
  }

  void inspect() {
    // Three records: a numeric id, a text id with its own Gujarati section, and a fractional id.
    // The expected sections appear in the order the questions first use them.
    const QString paper = write("small.json", "[{\"id\":61},{\"id\":\"x\",\"section\":\"ગુજરાતી\"},{\"id\":90.0}]");
    const Run result = run({"inspect", paper});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("{\"questions\":3,\"sections\":[\"Constitution\",\"ગુજરાતી\",\"Maths & Reasoning\"],"
                                    "\"items\":[{\"index\":0,\"number\":\"61\",\"section\":\"Constitution\"},"
                                    "{\"index\":1,\"number\":\"x\",\"section\":\"ગુજરાતી\"},"
                                    "{\"index\":2,\"number\":\"90.0\",\"section\":\"Maths & Reasoning\"}]}"
                                    "\n"));
  }

  void inspectFailures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("line");
    // Both shapes are read: an object with a "questions" list, and a bare list of records.
    QTest::newRow("empty paper") << QByteArray("{\"questions\":[]}")
                                 << QByteArray("{\"error\":\"Error: Exception: The paper has no questions.\"}");
    QTest::newRow("record not an object")
        << QByteArray("[{}, 1]")
        << QByteArray("{\"error\":\"Error: Exception: Question at index 1 is not a JSON object.\"}");
  }
  void inspectFailures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, line);
    const Run result = run({"inspect", write("failing.json", bytes)});
    // 1 is a paper the exam rejects; wrong use of the tool is 2, checked in wrongUse.
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, line + "\n");
  }

  // 60 right, 20 wrong, 10 left out over the five standard sections, in 1h 2m 5s.
  void score() {
    // 90 questions without ids, all with answer "A". The expected sections match them by position:
    // 0–59, 60–69, 70–79, 80–84 and 85–89.
    nlohmann::ordered_json paper = nlohmann::ordered_json::array();
    nlohmann::ordered_json responses = nlohmann::ordered_json::object();
    for (int i = 0; i < 90; ++i) {
      paper.push_back({{"questionText", "Q"}, {"correctAnswer", "A"}});
      // 15 + 2 + 3 = 20 wrong. With 80–89 unanswered, that leaves 60 right, and each section's
      // right/wrong in the expected output follows from these ranges.
      const bool wrong = (i >= 45 && i < 60) || (i >= 68 && i < 70) || (i >= 77 && i < 80);
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      entry["ans"] = i >= 80 ? nlohmann::ordered_json() : nlohmann::ordered_json(wrong ? "C" : "A");
      // Every seventh answered question is marked for review and still counts as attempted: 80/90.
      entry["status"] = i >= 80 ? "not-ans" : (i % 7 ? "ans" : "ans-review");
      responses[std::to_string(i)] = entry;
    }
    // 3725 s = 1 h 2 min 5 s.
    const Run result = run({"score", write("paper90.json", QByteArray::fromStdString(paper.dump())),
                            write("responses.json", QByteArray::fromStdString(responses.dump())), "3725"});
    QCOMPARE(result.status, 0);
    // Each wrong answer costs a quarter mark: 60 − 20 × 0.25 = 55.00, and Maths 45 − 15 × 0.25 =
    // 41.25. Accuracy is right over attempted, 60/80 = 75.0%. minutesLeft 118 fits the 10800 −
    // 3725 = 7075 s left before the 10801 s rejected in wrongUse.
    QCOMPARE(
        result.out,
        QByteArray(
            "{\"finalScore\":\"55.00\",\"accuracy\":\"75.0%\",\"attempted\":\"80/"
            "90\",\"notAttempted\":\"10\",\"correct\":\"60\",\"wrong\":\"20\","
            "\"timeTaken\":\"1h 2m 5s\",\"strategy\":{\"band\":\"average\",\"minutesLeft\":118,"
            "\"message\":\"Average / Medium. Part B માટે 118 મિનિટ બચી છે. સ્પીડ થોડી વધારવી "
            "પડશે.\",\"color\":\"0xFFEF6C00\"},"
            "\"sections\":[{\"name\":\"Maths & "
            "Reasoning\",\"attTot\":\"60/"
            "60\",\"right\":\"45\",\"wrong\":\"15\",\"accuracy\":\"75.0%\",\"band\":\"orange\",\"score\":\"41.25\"},"
            "{\"name\":\"Constitution\",\"attTot\":\"10/"
            "10\",\"right\":\"8\",\"wrong\":\"2\",\"accuracy\":\"80.0%\",\"band\":\"green\",\"score\":\"7.50\"},"
            "{\"name\":\"Current "
            "Affairs\",\"attTot\":\"10/"
            "10\",\"right\":\"7\",\"wrong\":\"3\",\"accuracy\":\"70.0%\",\"band\":\"orange\",\"score\":\"6.25\"},"
            "{\"name\":\"Gujarati "
            "Comprehension\",\"attTot\":\"0/"
            "5\",\"right\":\"0\",\"wrong\":\"0\",\"accuracy\":\"0.0%\",\"band\":\"red\",\"score\":\"0.00\"},"
            "{\"name\":\"English "
            "Comprehension\",\"attTot\":\"0/"
            "5\",\"right\":\"0\",\"wrong\":\"0\",\"accuracy\":\"0.0%\",\"band\":\"red\",\"score\":\"0.00\"}],"
            "\"shareScore\":\"55.0\"}"
            "\n"));
  }

  // What would be stored: the history record of an attempt and the saved-doubt record of a question.
  void records() {
    // The first record has an id and no section; the second has a section and no id.
    const QString paper = write("two.json", R"([{"id":1,"questionText":"Q1","correctAnswer":"B"},)"
                                            R"({"questionText":"Q2","correctAnswer":"C","section":"ગુજરાતી"}])");
    const QString responses =
        write("responses.json", R"({"0":{"ans":"B","status":"ans"},"1":{"ans":null,"status":"not-ans"}})");
    // The date goes in as "09-03-2025" and is expected without leading zeros, "9-3-2025".
    const Run history = run({"history-record", paper, responses, "--name", "Clerk 2023", "--path", "free/clerk.json",
                             "--seconds", "65", "--date", "09-03-2025"});
    QCOMPARE(history.status, 0);
    // score 1.0 is 1 right and 0 wrong; timeTaken keeps the raw seconds. userResponses is the
    // responses file serialized to a JSON string inside the record.
    QCOMPARE(history.out,
             QByteArray(R"({"examName":"Clerk 2023","date":"9-3-2025","score":1.0,"correct":1,"wrong":0,"notAtt":1,)"
                        R"("total":2,"timeTaken":65,"filePath":"free/clerk.json",)"
                        "\"userResponses\":\"{\\\"0\\\":{\\\"ans\\\":\\\"B\\\",\\\"status\\\":\\\"ans\\\"},"
                        "\\\"1\\\":{\\\"ans\\\":null,\\\"status\\\":\\\"not-ans\\\"}}\"}"
                        "\n"));
    // Without --date: today's date.
    const Run today = run({"history-record", paper, responses, "--seconds", "0", "--path", "p", "--name", "n"});
    QCOMPARE(today.status, 0);
    const QDate now = QDate::currentDate();
    // Today is formatted the same way: day, month and year without leading zeros.
    QVERIFY(today.out.contains(
        QStringLiteral("\"date\":\"%1-%2-%3\"").arg(now.day()).arg(now.month()).arg(now.year()).toUtf8()));

    // The loader gave the second question its section; the record keeps the paper's key order.
    const Run doubt = run({"doubt-record", paper, "1", "--name", "Clerk 2023", "--path", "free/clerk.json"});
    QCOMPARE(doubt.status, 0);
    // The section written in the paper is kept in its place; examTitle, filePath and qIndex
    // follow.
    QCOMPARE(doubt.out, QByteArray(R"({"questionText":"Q2","correctAnswer":"C","section":"ગુજરાતી",)"
                                   R"("examTitle":"Clerk 2023","filePath":"free/clerk.json","qIndex":1})"
                                   "\n"));
    const Run first = run({"doubt-record", paper, "0", "--name", "C", "--path", "p"});
    // A question without a section gets "Maths & Reasoning", appended after the paper's own keys.
    QCOMPARE(first.out, QByteArray(R"({"id":1,"questionText":"Q1","correctAnswer":"B","section":"Maths & Reasoning",)"
                                   R"("examTitle":"C","filePath":"p","qIndex":0})"
                                   "\n"));

    // A paper the exam cannot load: the loader's message and status 1.
    const QString broken = write("broken.json", "{\"questions\": [1, 2]}");
    for (const QStringList &arguments :
         {QStringList{"history-record", broken, responses, "--name", "n", "--path", "p", "--seconds", "1"},
          QStringList{"doubt-record", broken, "0", "--name", "n", "--path", "p"}}) {
      const Run failed = run(arguments);
      QCOMPARE(failed.status, 1);
      // Only the prefix is checked; the full message is on failed.out if the check fails.
      QVERIFY2(failed.out.startsWith("{\"error\":\"Error: "), failed.out.constData());
    }
  }

  void wrongUse_data() {
    QTest::addColumn<QStringList>("arguments");
    // A fixture that loads, so each row fails only on its arguments.
    const QString paper = fixture("authoring.json");
    QTest::newRow("history-record without --name")
        << QStringList{"history-record", paper, paper, "--path", "p", "--seconds", "1"};
    QTest::newRow("history-record with an option twice")
        << QStringList{"history-record", paper, paper, "--name", "a", "--name", "b", "--path", "p", "--seconds", "1"};
    QTest::newRow("history-record with an unknown option")
        << QStringList{"history-record", paper, paper, "--name", "a", "--path", "p", "--seconds", "1", "--x", "y"};
    // 31 February is no calendar day, so the date is rejected.
    QTest::newRow("history-record with a date that is no day") << QStringList{
        "history-record", paper, paper, "--name", "a", "--path", "p", "--seconds", "1", "--date", "31-2-2025"};
    QTest::newRow("history-record with seconds over the limit")
        << QStringList{"history-record", paper, paper, "--name", "a", "--path", "p", "--seconds", "10801"};
    QTest::newRow("doubt-record with an index past the paper")
        << QStringList{"doubt-record", paper, "999", "--name", "a", "--path", "p"};
    QTest::newRow("doubt-record with a negative index")
        << QStringList{"doubt-record", paper, "-1", "--name", "a", "--path", "p"};
    QTest::newRow("doubt-record with an index that is no number")
        << QStringList{"doubt-record", paper, "two", "--name", "a", "--path", "p"};
    QTest::newRow("doubt-record without --path") << QStringList{"doubt-record", paper, "0", "--name", "a"};
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"check", "x.json"};
    // A file that cannot be read counts as wrong use (2), not as a rejected paper (1).
    QTest::newRow("missing file") << QStringList{"inspect", "/nonexistent/paper.json"};
    QTest::newRow("seconds not a number")
        << QStringList{"score", fixture("authoring.json"), fixture("authoring.json"), "1h"};
    QTest::newRow("seconds over the limit")
        << QStringList{"score", fixture("authoring.json"), fixture("authoring.json"), "10801"};
    // The paper itself is passed as responses, which is a list of questions rather than a map of
    // answers.
    QTest::newRow("responses not a response map")
        << QStringList{"score", fixture("authoring.json"), fixture("authoring.json"), "60"};
  }
  void wrongUse() {
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    // Every wrong use ends with 2, writes its message only to standard error, and leaves standard
    // output empty.
    QCOMPARE(result.status, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY(!result.err.isEmpty());
  }

  void lint() {
    const Run result = run({"lint", fixture("authoring.json")});
    QCOMPARE(result.status, 0);
    // trimmed() drops the final newline so split gives no empty last entry.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    // Questions are named by their id, so index 1 and index 2 both read "question 2". The last
    // line counts the warnings, and status stays 0 with warnings.
    const QList<QByteArray> expected{
        "question 2 (index 1): \"correctAnswer\" \"b\" is not one of \"A\" to \"D\"; every answer to it counts as "
        "wrong",
        "question 2 (index 1): \"optA\" without \"optC\", \"optD\"",
        "question 2 (index 1): image over plain http: http://images.test/q2.png",
        "question 2 (index 2): \"correctAnswer\" 3 is not a text; every answer to it counts as wrong",
        "question 2 (index 2): \"id\" 2 repeats the id of index 1",
        "question 2 (index 2): 5 options; only the first four (A to D) are shown",
        "question 61.0 (index 3): no \"correctAnswer\"; every answer to it counts as wrong",
        "question 61.0 (index 3): \"id\" 61.0 is not an integer; its section falls back to question number 4",
        "question 61.0 (index 3): image over plain http: http://images.test/q4.png",
        "question 5 (index 4): image over plain http: http://images.test/a.png",
        "question 5 (index 4): empty question body",
        "11 warnings",
    };
    QCOMPARE(lines, expected);
  }

  // The exam's hostile papers: the tool ends with status 1 and the exam's message, or reads the
  // paper; lint agrees.
  void hostilePapers_data() { hostile::addRows(); }
  void hostilePapers() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, questions);
    const QString paper = write("hostile.json", bytes);
    const Run inspected = run({"inspect", paper});
    const Run linted = run({"lint", paper});
    // A paper that loads: inspect's question count must match and lint must not fail.
    if (message.isEmpty()) {
      QCOMPARE(inspected.status, 0);
      QCOMPARE(nlohmann::json::parse(inspected.out.toStdString())["questions"].get<int>(), questions);
      QCOMPARE(linted.status, 0);
      return;
    }
    nlohmann::ordered_json error = nlohmann::ordered_json::object();
    // Built with ordered_json so escaping matches the tool's own JSON exactly.
    error["error"] = ("Error: " + message).toStdString();
    QCOMPARE(inspected.status, 1);
    QCOMPARE(inspected.out, QByteArray::fromStdString(error.dump()) + "\n");
    QCOMPARE(linted.status, 1);
    // On failure the last 300 bytes of lint's output are shown.
    QVERIFY2(linted.out.contains("error: the exam cannot load this paper: Error: " + message.toUtf8() + "\n"),
             linted.out.right(300).constData());
  }

  // One warning at a time, on papers that are otherwise clean.
  void lintWarnings_data() {
    QTest::addColumn<QByteArray>("records"); // the records, comma-separated
    QTest::addColumn<QByteArrayList>("warnings");
    // A text, two listed options and a valid answer, so each row warns only about what it adds.
    const QByteArray rest = "\"questionText\":\"Q\",\"options\":[\"a\",\"b\"],\"correctAnswer\":\"A\"";
    QTest::newRow("id not an integer, own section")
        << "{\"id\":\"x\",\"section\":\"S\"," + rest + "}" << QByteArrayList{};
    QTest::newRow("id not an integer, no section")
        << "{\"id\":\"x\"," + rest + "}"
        << QByteArrayList{"question x (index 0): \"id\" \"x\" is not an integer; its section falls back to question "
                          "number 1"};
    // An empty section counts as no section.
    QTest::newRow("id not an integer, empty section")
        << "{\"id\":1.5,\"section\":\"\"," + rest + "}"
        << QByteArrayList{"question 1.5 (index 0): \"id\" 1.5 is not an integer; its section falls back to question "
                          "number 1"};
    QTest::newRow("nothing to answer")
        << QByteArray("{\"id\":1,\"questionText\":\"Q\",\"correctAnswer\":\"A\"}")
        << QByteArrayList{"question 1 (index 0): neither \"optA\" nor \"options\"; nothing can be answered"};
    QTest::newRow("options not a list")
        << QByteArray("{\"id\":1,\"questionText\":\"Q\",\"options\":\"a,b\",\"correctAnswer\":\"A\"}")
        << QByteArrayList{"question 1 (index 0): \"options\" \"a,b\" is not a list; nothing can be answered"};
    // Ids are compared as written: "7a" at index 2 repeats index 0, and "7b" is distinct.
    QTest::newRow("repeated ids that are not integers")
        << "{\"id\":\"7a\",\"section\":\"S\"," + rest + "},{\"id\":\"7b\",\"section\":\"S\"," + rest +
               "},{\"id\":\"7a\",\"section\":\"S\"," + rest + "}"
        << QByteArrayList{"question 7a (index 2): \"id\" \"7a\" repeats the id of index 0"};
    // Only index 1 is warned; index 2 equals index 0 exactly.
    QTest::newRow("sections differing by blanks")
        << "{\"id\":1,\"section\":\"Maths\"," + rest + "},{\"id\":2,\"section\":\"Maths \"," + rest +
               "},{\"id\":3,\"section\":\"Maths\"," + rest + "}"
        << QByteArrayList{"question 2 (index 1): section \"Maths \" differs from section \"Maths\" only by "
                          "surrounding blanks; they become two tabs"};
    // A question with id 1 and no section gets "Maths & Reasoning", which the written " Maths &
    // Reasoning" differs from only by a blank.
    QTest::newRow("default section against a written one")
        << "{\"id\":1," + rest + "},{\"id\":2,\"section\":\" Maths & Reasoning\"," + rest + "}"
        << QByteArrayList{"question 2 (index 1): section \" Maths & Reasoning\" differs from section \"Maths & "
                          "Reasoning\" only by surrounding blanks; they become two tabs"};
    // A non-text "questionText" also yields an empty body, although "question" holds "Q".
    QTest::newRow("question text not a text")
        << QByteArray("{\"id\":1,\"questionText\":[\"Q\"],\"question\":\"Q\",\"options\":[\"a\"],"
                      "\"correctAnswer\":\"A\"}")
        << QByteArrayList{"question 1 (index 0): \"questionText\" [\"Q\"] is not a text",
                          "question 1 (index 0): empty question body"};
    QTest::newRow("question not a text")
        << QByteArray("{\"id\":1,\"questionText\":null,\"question\":5,\"options\":[\"a\"],\"correctAnswer\":\"A\"}")
        << QByteArrayList{"question 1 (index 0): \"question\" 5 is not a text"};
    // A null option draws no warning; only the object does.
    QTest::newRow("option not a text")
        << QByteArray("{\"id\":1,\"questionText\":\"Q\",\"optA\":\"a\",\"optB\":{\"t\":1},\"optC\":null,"
                      "\"optD\":\"d\",\"correctAnswer\":\"A\"}")
        << QByteArrayList{"question 1 (index 0): \"optB\" {\"t\":1} is not a text"};
    // Likewise null at [1] passes and true at [2] is warned.
    QTest::newRow("listed option not a text")
        << QByteArray("{\"id\":1,\"questionText\":\"Q\",\"options\":[\"a\",null,true],\"correctAnswer\":\"A\"}")
        << QByteArrayList{"question 1 (index 0): \"options\"[2] true is not a text"};
  }
  void lintWarnings() {
    QFETCH(QByteArray, records);
    QFETCH(QByteArrayList, warnings);
    // The rows' records are comma-joined, so wrapping them in brackets makes a paper that is a
    // bare list.
    const Run result = run({"lint", write("lint.json", "[" + records + "]")});
    QCOMPARE(result.status, 0);
    QByteArrayList expected = warnings;
    // The summary line follows the count: "no warnings", "1 warning", or "N warnings".
    expected << (warnings.isEmpty()     ? QByteArray("no warnings")
                 : warnings.size() == 1 ? QByteArray("1 warning")
                                        : QByteArray::number(warnings.size()) + " warnings");
    QCOMPARE(result.out.trimmed().split('\n'), expected);
  }

  void lintFailingPaper() {
    const Run result = run(
        {"lint",
         write("broken.json",
               "{\"questions\":[{\"id\":1,\"correctAnswer\":\"A\",\"questionText\":\"Q\",\"options\":[]},\"x\"]}")});
    QCOMPARE(result.status, 1);
    // The bad record is warned first, numbered by position; then come the exam's error and the
    // count, and the status is 1.
    QCOMPARE(result.out, QByteArray("question 2 (index 1): not a JSON object; the exam cannot load this paper\n"
                                    "error: the exam cannot load this paper: Error: Exception: Question at index 1 is "
                                    "not a JSON object.\n"
                                    "1 warning\n"));
  }
};

// No GUI is needed: every check runs the tool through QProcess.
QTEST_GUILESS_MAIN(TestQuorvalPaper)
#include "tst_quorvalpaper.moc"
