#include "credentialstore.h"

#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

using quorval::CredentialStore;

// Runs against the real Secret Service (the test script starts an unlocked gnome-keyring), or,
// with QUORVAL_EXPECT_NO_KEYRING=1 and no D-Bus, checks the memory-only path.
class TestCredentialStore : public QObject {
  Q_OBJECT

  static std::optional<QString> readNow(CredentialStore &store, const QString &key) {
    std::optional<QString> out;
    bool done = false;
    store.read(key, [&](std::optional<QString> v) {
      out = v;
      done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, CredentialStore::TimeoutMs + 2000))
      qFatal("credential read never answered");
    return out;
  }
  static void writeNow(CredentialStore &store, const QString &key, const QString &value) {
    bool done = false;
    store.write(key, value, [&](bool) { done = true; });
    QVERIFY(QTest::qWaitFor([&] { return done; }, CredentialStore::TimeoutMs + 2000));
  }
  static bool removeNow(CredentialStore &store, const QString &key) {
    std::optional<bool> removed;
    store.remove(key, [&](bool ok) { removed = ok; });
    if (!QTest::qWaitFor([&] { return removed.has_value(); }, CredentialStore::TimeoutMs + 2000))
      qFatal("credential removal never answered");
    return *removed;
  }
  static bool expectNoKeyring() { return qEnvironmentVariableIntValue("QUORVAL_EXPECT_NO_KEYRING") == 1; }
  static QString freshService() {
    return QStringLiteral("QuorvalTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  }

private Q_SLOTS:
  void roundTrip() {
    const bool expectMemory = qEnvironmentVariableIntValue("QUORVAL_EXPECT_NO_KEYRING") == 1;
    const QString service = QStringLiteral("QuorvalTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    CredentialStore store(service);
    QSignalSpy notices(&store, &CredentialStore::memoryOnlyNotice);
    const QString key = QStringLiteral("sb-127-auth-token");

    QVERIFY(!readNow(store, key).has_value());
    writeNow(store, key, QStringLiteral("{\"access_token\":\"secret\"}"));
    QCOMPARE(readNow(store, key).value_or(QString()), QStringLiteral("{\"access_token\":\"secret\"}"));
    QCOMPARE(store.isMemoryOnly(), expectMemory);
    QCOMPARE(notices.count(), expectMemory ? 1 : 0);

    if (!expectMemory) {
      // A second store (a later run) sees what the first kept.
      CredentialStore later(service);
      QCOMPARE(readNow(later, key).value_or(QString()), QStringLiteral("{\"access_token\":\"secret\"}"));
    }
    // Without a keyring the removal says that it could not reach one.
    QCOMPARE(removeNow(store, key), !expectMemory);
    QVERIFY(!readNow(store, key).has_value());
    if (!expectMemory) {
      CredentialStore later(service);
      QVERIFY(!readNow(later, key).has_value());
    }
  }

  // After one time-out sends the store to memory, a removal still reaches the keyring, so a
  // sign-out holds at the next start.
  void removalReachesTheKeyringAfterAFallBack() {
    if (expectNoKeyring())
      QSKIP("needs a keyring");
    const QString service = freshService();
    const QString key = QStringLiteral("sb-127-auth-token");
    {
      CredentialStore earlier(service);
      writeNow(earlier, key, QStringLiteral("kept by an earlier run"));
    }
    CredentialStore store(service);
    QSignalSpy notices(&store, &CredentialStore::memoryOnlyNotice);
    store.setTimeout(0);
    writeNow(store, key, QStringLiteral("written while the keyring is slow"));
    if (!store.isMemoryOnly())
      QSKIP("the keyring answered within no time at all");
    QCOMPARE(notices.count(), 1);
    store.setTimeout(CredentialStore::TimeoutMs);
    QVERIFY(removeNow(store, key));
    CredentialStore later(service);
    QVERIFY(!readNow(later, key).has_value());
  }

  // A store held in memory by its owner never touches the keyring, not even to remove.
  void forcedMemoryOnlyLeavesTheKeyringAlone() {
    if (expectNoKeyring())
      QSKIP("needs a keyring");
    const QString service = freshService();
    const QString key = QStringLiteral("sb-127-auth-token");
    CredentialStore keyring(service);
    writeNow(keyring, key, QStringLiteral("in the keyring"));
    CredentialStore memory(service);
    memory.setMemoryOnly(true);
    QVERIFY(!readNow(memory, key).has_value());
    QVERIFY(removeNow(memory, key));
    QCOMPARE(readNow(keyring, key).value_or(QString()), QStringLiteral("in the keyring"));
    QVERIFY(removeNow(keyring, key));
  }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
