/*
 * Tests PreferenceStore against files in temporary directories. Values written by one store must
 * read back from a fresh store on the same path. A failed write must leave the file on disk
 * unchanged while the running store keeps the new value. Stale temporary files beside the file are
 * cleared when a store opens, and an unreadable file is moved aside so the store starts empty.
 * Each test reopens the path after writing, since only a new instance shows what reached the disk.
 */
#include "preferencestore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using quorval::PreferenceStore;

class TestPreferenceStore : public QObject {
  Q_OBJECT

  static QByteArray readAll(const QString &path) {
    QFile f(path);
    // A missing or unreadable file yields an empty array, so comparisons against it still run.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

private Q_SLOTS:
  void valuesSurviveReopening() {
    QTemporaryDir dir;
    // The sub directory does not exist yet, so the first write must create it.
    const QString path = dir.filePath("sub/preferences.json");
    {
      PreferenceStore store(path);
      // An absent key reads as the given default, or as false when none is given.
      QVERIFY(!store.getBool("isDarkTheme"));
      QVERIFY(store.getBool("missing", true));
      QVERIFY(store.setBool("isDarkTheme", true));
      QVERIFY(store.setString("name", QStringLiteral("રમેશ ⭐")));
      QVERIFY(store.setStringList("exam_history_v2", {"{\"score\":45.0}", "{\"score\":-1.5}"}));
      // An empty list is still stored under its key, which contains checks below.
      QVERIFY(store.setStringList("empty", {}));
    }
    PreferenceStore again(path);
    QCOMPARE(again.getBool("isDarkTheme"), true);
    QCOMPARE(again.getString("name"), QStringLiteral("રમેશ ⭐"));
    QCOMPARE(again.getStringList("exam_history_v2"), QStringList({"{\"score\":45.0}", "{\"score\":-1.5}"}));
    QVERIFY(again.contains("empty"));
    QVERIFY(again.getStringList("empty").isEmpty());
    // A value of another type reads as missing, not as garbage.
    QCOMPARE(again.getBool("name", true), true);
    QVERIFY(again.getStringList("isDarkTheme").isEmpty());
    QVERIFY(again.remove("name"));
    // A temporary store checks that the removal reached the file.
    QVERIFY(!PreferenceStore(path).contains("name"));
  }

  // Texts come back character for character, a leading U+FEFF (which looks like a byte-order
  // mark) included; so do keys that start with one.
  void leadingFeffSurvives() {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    const QString marked = QChar(0xFEFF) + QStringLiteral("{\"examName\":\"x\"}");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // These bytes are U+FEFF in UTF-8, written raw so the key on disk begins with it.
      f.write("{\"\xEF\xBB\xBFkey\":\"x\"}");
    }
    PreferenceStore store(path);
    QCOMPARE(store.getString(QChar(0xFEFF) + QStringLiteral("key")), QStringLiteral("x"));
    // The key without the mark must not match.
    QVERIFY(!store.contains(QStringLiteral("key")));
    QVERIFY(store.setString("name", marked));
    QVERIFY(store.setStringList("exam_history_v2", {marked, QStringLiteral("{}")}));
    PreferenceStore again(path);
    QCOMPARE(again.getString("name"), marked);
    QCOMPARE(again.getStringList("exam_history_v2"), QStringList({marked, QStringLiteral("{}")}));
  }

  void interruptedWriteKeepsThePreviousFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    PreferenceStore store(path);
    QVERIFY(store.setStringList("exam_history_v2", {"first"}));
    const QByteArray before = readAll(path);

    // Forces the following writes to fail, so the file on disk must stay as it was.
    store.setFailWritesForTesting(true);
    QVERIFY(!store.setStringList("exam_history_v2", {"first", "second"}));
    QCOMPARE(readAll(path), before);
    // Only the preference file remains, so the failed write left no partial file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"preferences.json"});
    // The running store keeps the new value; the next successful write stores it.
    QCOMPARE(store.getStringList("exam_history_v2"), QStringList({"first", "second"}));
    store.setFailWritesForTesting(false);
    // A later successful write, even of another key, stores the whole current contents, including
    // the list kept in memory.
    QVERIFY(store.setBool("isDarkTheme", false));
    QCOMPARE(PreferenceStore(path).getStringList("exam_history_v2"), QStringList({"first", "second"}));
  }

  void abandonedWritesAreRemoved() {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    QVERIFY(PreferenceStore(path).setBool("isDarkTheme", true));
    // Twice the threshold puts the old files well past it.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * PreferenceStore::AbandonedWriteSeconds);
    // Only a file named after the preference file with a six-character suffix and older than the
    // threshold is treated as abandoned; recent, shorter-suffixed, corrupt-named and other files
    // stay.
    const struct {
      const char *name;
      bool old;
      bool removed;
    } files[] = {
        {"preferences.json.AbC123", true, true},            // a write cut off long ago
        {"preferences.json.XyZ789", false, false},          // perhaps a write in progress
        {"preferences.json.corrupt-20261216", true, false}, // a file kept aside
        {"preferences.json.AbC12", true, false},
        {"other.json.AbC123", true, false},
    };
    for (const auto &f : files) {
      QFile file(dir.filePath(QLatin1String(f.name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{\"half");
      file.flush(); // before the time is set, or closing sets it again
      if (f.old)
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Opening the store does the cleanup and still reads the real file.
    PreferenceStore store(path);
    QVERIFY(store.getBool("isDarkTheme"));
    for (const auto &f : files)
      QVERIFY2(QFile::exists(dir.filePath(QLatin1String(f.name))) != f.removed, f.name);
  }

  // Each row is a file the store must refuse as its data.
  void corruptFileIsKeptAside_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("{\"exam_history_v2\":[\"{\\\"a\\\":1}\"");
    QTest::newRow("not an object") << QByteArray("[1,2,3]");
    QTest::newRow("bad utf-8") << QByteArray("{\"name\":\"\xff\xfe\"}");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("nested 100 000 levels")
        << "{\"exam_history_v2\":" + QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000) + "}";
    // -1e400 lies beyond the range of a double.
    QTest::newRow("number beyond a double") << QByteArray("{\"exam_history_v2\":[],\"n\":-1e400}");
    // The length 30 counts the 22 characters of the object, the NUL and the 7 of garbage; without
    // it the array would stop at the NUL.
    QTest::newRow("NUL after the object") << QByteArray("{\"exam_history_v2\":[]}\0garbage", 30);
  }
  void corruptFileIsKeptAside() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    PreferenceStore store(path);
    QVERIFY(!store.contains("exam_history_v2"));
    // Exactly one file with the corrupt- prefix must exist, holding the original bytes unchanged.
    const QStringList aside = QDir(dir.path()).entryList({"preferences.json.corrupt-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(dir.filePath(aside.first())), content);
    // The store starts empty and writes a fresh file beside the kept one.
    QVERIFY(store.setBool("isDarkTheme", true));
    QVERIFY(PreferenceStore(path).getBool("isDarkTheme"));
    // The kept copy must survive the fresh write beside it.
    QCOMPARE(readAll(dir.filePath(aside.first())), content);
  }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preferencestore.moc"
