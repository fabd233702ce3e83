// Saved-doubt records: the copy of the question with its key order, the three keys of the exam,
// the compact text, and appending to the preference list.

#include "preferencestore.h"
#include "saveddoubts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorval;

// Checks the saveddoubts functions against fixed inputs. record and text turn a question into the
// compact text that is stored, and append writes that text into a PreferenceStore under one key.
// badgeText, titleText and openingOf read a stored record back for the card and for opening the
// exam. Each _data slot feeds rows to its same-named test through QFETCH, so every row runs as its
// own case. Each store here is made in a fresh QTemporaryDir.
class TestSavedDoubts : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void recordText_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("text");
    // The three exam keys follow the question's own keys in the order examTitle, filePath, qIndex.
    // id stays first although correctAnswer sorts before it, so the record keeps insertion order
    // rather than sorting keys, and text writes no spaces.
    QTest::newRow("record keeps its order, three keys after it")
        << R"({"id": 17, "questionText": "Q?", "optA": "a", "correctAnswer": "A", "section": "Constitution"})"
        << R"({"id":17,"questionText":"Q?","optA":"a","correctAnswer":"A","section":"Constitution","examTitle":"Clerk 2023","filePath":"free/clerk.json","qIndex":4})";
    // Keys the question already has are overwritten in place: qIndex 0 becomes 4 and examTitle old
    // becomes Clerk 2023 at their first positions. Only the absent filePath is added at the end,
    // and a null id stays null.
    QTest::newRow("keys already present keep their place")
        << R"({"qIndex": 0, "id": null, "examTitle": "old", "section": "General"})"
        << R"({"qIndex":4,"id":null,"examTitle":"Clerk 2023","section":"General","filePath":"free/clerk.json"})";
    // text writes non-ASCII characters unescaped, and the comparison goes through toStdString and
    // fromStdString, which both use UTF-8.
    QTest::newRow("Gujarati stays as it is")
        << R"({"question": "ભારતનું બંધારણ", "section": "General"})"
        << R"({"question":"ભારતનું બંધારણ","section":"General","examTitle":"Clerk 2023","filePath":"free/clerk.json","qIndex":4})";
  }
  void recordText() {
    QFETCH(QString, question);
    QFETCH(QString, text);
    // Every row uses the same exam title, path and index 4, so only the question differs between
    // rows.
    const Json record = saveddoubts::record(Json::parse(question.toStdString()), "Clerk 2023", "free/clerk.json", 4);
    QCOMPARE(QString::fromStdString(saveddoubts::text(record)), text);
  }

  void appendsToTheList() {
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("preferences.json")));
    const QString key = QString::fromLatin1(saveddoubts::PreferenceKey);
    // Pinning PreferenceKey to its literal value makes any change to the constant fail here.
    QCOMPARE(key, QStringLiteral("bookmarked_questions"));
    QVERIFY(!store.contains(key));
    const Json question = Json::parse(R"({"id": 5, "section": "General"})");
    // append reports true when the store accepted the write, and the first call creates the list
    // with one entry.
    QVERIFY(saveddoubts::append(store, question, "Paper", "free/p.json", 4));
    QCOMPARE(store.getStringList(key).size(), 1);
    // Two quick saves of the same question store two records, oldest first.
    QVERIFY(saveddoubts::append(store, question, "Paper", "free/p.json", 4));
    // A different question at index 8 must land last, which shows append adds at the end rather
    // than the front.
    QVERIFY(saveddoubts::append(store, Json::parse(R"({"id": 9})"), "Paper", "free/p.json", 8));
    const QStringList list = store.getStringList(key);
    QCOMPARE(list.size(), 3);
    // Equal text for both saves shows append keeps duplicates instead of merging them.
    QCOMPARE(list[0], list[1]);
    QCOMPARE(list[2], QStringLiteral(R"({"id":9,"examTitle":"Paper","filePath":"free/p.json","qIndex":8})"));
    // Read back from the file.
    PreferenceStore reopened(store.filePath());
    // A second store opened on the same file must see the identical list, so append reached the
    // file and not only memory.
    QCOMPARE(reopened.getStringList(key), list);
  }

  // Each row gives a stored record with the badge, title, whether it opens, and the start index
  // expected from it.
  void cardAndOpening_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("index");
    QTest::newRow("written by the star") << R"({"id":17,"examTitle":"Clerk 2023","filePath":"free/c.json","qIndex":16})"
                                         << "Q17"
                                         << "Clerk 2023" << true << 16;
    // Without an id the badge falls back to the question number, qIndex plus one, so index 4 shows
    // Q5.
    QTest::newRow("no id at index 4") << R"({"examTitle":"P","filePath":"f","qIndex":4})"
                                      << "Q5"
                                      << "P" << true << 4;
    // A null id counts as no id, and a missing examTitle shows as Unknown Exam. Neither stops the
    // record opening.
    QTest::newRow("null id") << R"({"id":null,"filePath":"f","qIndex":0})"
                             << "Q1"
                             << "Unknown Exam" << true << 0;
    // A text id is shown after Q exactly as stored.
    QTest::newRow("id as text") << R"({"id":"61a","filePath":"f","qIndex":2})"
                                << "Q61a"
                                << "Unknown Exam" << true << 2;
    // A missing qIndex is read as 0, as are the text and negative ones in the next two rows,
    // giving Q1 and an opening at the first question.
    QTest::newRow("no qIndex") << R"({"filePath":"f"})"
                               << "Q1"
                               << "Unknown Exam" << true << 0;
    QTest::newRow("qIndex as text") << R"({"filePath":"f","qIndex":"4"})"
                                    << "Q1"
                                    << "Unknown Exam" << true << 0;
    QTest::newRow("negative qIndex") << R"({"filePath":"f","qIndex":-3})"
                                     << "Q1"
                                     << "Unknown Exam" << true << 0;
    // The largest unsigned 64-bit value is clamped to int's maximum 2147483647 for the opening.
    // The badge adds one without wrapping and shows 2147483648, so the index stays past the end of
    // any paper instead of becoming small.
    QTest::newRow("huge qIndex stays past the end") << R"({"filePath":"f","qIndex":18446744073709551615})"
                                                    << "Q2147483648"
                                                    << "Unknown Exam" << true << 2147483647;
    // Without filePath the record cannot be opened, yet badge and title still come out, and index
    // 1 gives Q2.
    QTest::newRow("no file path") << R"({"examTitle":"P","qIndex":1})"
                                  << "Q2"
                                  << "P" << false << 0;
    QTest::newRow("null file path") << R"({"examTitle":"P","filePath":null})"
                                    << "Q1"
                                    << "P" << false << 0;
  }
  void cardAndOpening() {
    QFETCH(QString, record);
    QFETCH(QString, badge);
    QFETCH(QString, title);
    QFETCH(bool, opens);
    QFETCH(int, index);
    const Json value = Json::parse(record.toStdString());
    QCOMPARE(QString::fromStdString(saveddoubts::badgeText(value)), badge);
    QCOMPARE(QString::fromStdString(saveddoubts::titleText(value)), title);
    const auto opening = saveddoubts::openingOf(value);
    QCOMPARE(opening.has_value(), opens);
    // Exam name and index are checked only when an opening exists, so the index column is unused
    // for rows that do not open.
    if (opening) {
      // The opening carries the same exam name the card shows, including the Unknown Exam
      // fallback.
      QCOMPARE(QString::fromStdString(opening->examName), title);
      QCOMPARE(opening->initialIndex, index);
    }
  }

  void failedWriteReportsFalse() {
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("preferences.json")));
    // With writes forced to fail, append must report false instead of claiming the record was
    // saved.
    store.setFailWritesForTesting(true);
    QVERIFY(!saveddoubts::append(store, Json::object(), "Paper", "free/p.json", 0));
  }
};

QTEST_GUILESS_MAIN(TestSavedDoubts)
#include "tst_saveddoubts.moc"
