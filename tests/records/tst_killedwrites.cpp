// The preference file under SIGKILL: a writer storing attempts and saved doubts as the application
// does is killed at random moments, again and again. After every kill the file reads back as the
// lists after some whole number of writes, at least as many as the writer had confirmed: never
// half a write, never lost, never set aside as corrupt.

#include "historyrecords.h"
#include "preferencestore.h"
#include "recordwrites.h"
#include "saveddoubts.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace quorval;

class TestKilledWrites : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void everyKillLeavesWholeWrites() {
    const int kills =
        qEnvironmentVariableIntValue("QUORVAL_KILLS") > 0 ? qEnvironmentVariableIntValue("QUORVAL_KILLS") : 150;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preferences.json"));
    const QString historyKey = QString::fromLatin1(history::PreferenceKey);
    const QString doubtKey = QString::fromLatin1(saveddoubts::PreferenceKey);

    // A long history to start with, so that each write takes a while.
    int written = 0;
    {
      PreferenceStore store(file);
      written = 600;
      store.setStringList(historyKey, killedwrites::historyAfter(written));
      store.setStringList(doubtKey, killedwrites::doubtsAfter(written));
    }
    QCOMPARE(PreferenceStore(file).getStringList(historyKey), killedwrites::historyAfter(written));

    QRandomGenerator random(20261216);
    int confirmed = written - 1;
    int midWrite = 0;
    for (int kill = 0; kill < kills; ++kill) {
      QProcess writer;
      writer.start(QStringLiteral(QUORVAL_RECORD_WRITER), {file, QString::number(written), QStringLiteral("100000")});
      QVERIFY(writer.waitForStarted());
      QVERIFY(writer.waitForReadyRead(10000)); // "ready"
      // Somewhere in the next few writes.
      QTest::qWait(int(random.bounded(1, 60)));
      ::kill(pid_t(writer.processId()), SIGKILL);
      QVERIFY(writer.waitForFinished(10000));
      for (const QByteArray &line : writer.readAllStandardOutput().split('\n'))
        if (!line.isEmpty() && line != "ready")
          confirmed = std::max(confirmed, line.toInt());

      // The file reads back whole: the lists after some number n of writes, n past every
      // confirmed write, and nothing set aside.
      PreferenceStore store(file);
      const QStringList history = store.getStringList(historyKey);
      const QStringList doubts = store.getStringList(doubtKey);
      const int n = int(history.size() + doubts.size());
      QVERIFY2(n > confirmed,
               qPrintable(QStringLiteral("kill %1: %2 writes stored, %3 confirmed").arg(kill).arg(n).arg(confirmed)));
      QVERIFY2(history == killedwrites::historyAfter(n), qPrintable(QStringLiteral("kill %1: history").arg(kill)));
      QVERIFY2(doubts == killedwrites::doubtsAfter(n), qPrintable(QStringLiteral("kill %1: doubts").arg(kill)));
      midWrite += n > written ? 0 : 1;
      written = n;
      const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("preferences.json.corrupt-*")});
      QVERIFY2(aside.isEmpty(), qPrintable(aside.join(u',')));
    }
    // Temporary files of writes that were cut off do not pile up: once they are old, the next
    // start removes them.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * PreferenceStore::AbandonedWriteSeconds);
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("preferences.json.*")}, QDir::Files)) {
      QFile leftover(dir.filePath(name));
      QVERIFY(leftover.open(QIODevice::ReadWrite));
      QVERIFY(leftover.setFileTime(old, QFileDevice::FileModificationTime));
    }
    PreferenceStore reopened(file);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("preferences.json")});
    qInfo("%d kills, %d of them before the writer's first write was stored; %d writes stored", kills, midWrite,
          written);
  }
};

QTEST_GUILESS_MAIN(TestKilledWrites)
#include "tst_killedwrites.moc"
