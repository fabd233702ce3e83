// Saved-doubt records: the copy of the question with its key order, the three keys of the exam,
// the compact text, and appending to the preference list.

#include "preferencestore.h"
#include "saveddoubts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorval;

class TestSavedDoubts : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void recordText_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("text");
    QTest::newRow("record keeps its order, three keys after it")
        << R"({"id": 17, "questionText": "Q?", "optA": "a", "correctAnswer": "A", "section": "Constitution"})"
        << R"({"id":17,"questionText":"Q?","optA":"a","correctAnswer":"A","section":"Constitution","examTitle":"Clerk 2023","filePath":"free/clerk.json","qIndex":4})";
    QTest::newRow("keys already present keep their place")
        << R"({"qIndex": 0, "id": null, "examTitle": "old", "section": "General"})"
        << R"({"qIndex":4,"id":null,"examTitle":"Clerk 2023","section":"General","filePath":"free/clerk.json"})";
    QTest::newRow("Gujarati stays as it is")
        << R"({"question": "ભારતનું બંધારણ", "section": "General"})"
        << R"({"question":"ભારતનું બંધારણ","section":"General","examTitle":"Clerk 2023","filePath":"free/clerk.json","qIndex":4})";
  }
  void recordText() {
    QFETCH(QString, question);
    QFETCH(QString, text);
    const Json record = saveddoubts::record(Json::parse(question.toStdString()), "Clerk 2023", "free/clerk.json", 4);
    QCOMPARE(QString::fromStdString(saveddoubts::text(record)), text);
  }

  void appendsToTheList() {
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("preferences.json")));
    const QString key = QString::fromLatin1(saveddoubts::PreferenceKey);
    QCOMPARE(key, QStringLiteral("bookmarked_questions"));
    QVERIFY(!store.contains(key));
    const Json question = Json::parse(R"({"id": 5, "section": "General"})");
    QVERIFY(saveddoubts::append(store, question, "Paper", "free/p.json", 4));
    QCOMPARE(store.getStringList(key).size(), 1);
    // Two quick saves of the same question store two records, oldest first.
    QVERIFY(saveddoubts::append(store, question, "Paper", "free/p.json", 4));
    QVERIFY(saveddoubts::append(store, Json::parse(R"({"id": 9})"), "Paper", "free/p.json", 8));
    const QStringList list = store.getStringList(key);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0], list[1]);
    QCOMPARE(list[2], QStringLiteral(R"({"id":9,"examTitle":"Paper","filePath":"free/p.json","qIndex":8})"));
    // Read back from the file.
    PreferenceStore reopened(store.filePath());
    QCOMPARE(reopened.getStringList(key), list);
  }

  void failedWriteReportsFalse() {
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("preferences.json")));
    store.setFailWritesForTesting(true);
    QVERIFY(!saveddoubts::append(store, Json::object(), "Paper", "free/p.json", 0));
  }
};

QTEST_GUILESS_MAIN(TestSavedDoubts)
#include "tst_saveddoubts.moc"
