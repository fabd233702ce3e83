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
  static void removeNow(CredentialStore &store, const QString &key) {
    bool done = false;
    store.remove(key, [&](bool) { done = true; });
    QVERIFY(QTest::qWaitFor([&] { return done; }, CredentialStore::TimeoutMs + 2000));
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
    removeNow(store, key);
    QVERIFY(!readNow(store, key).has_value());
    if (!expectMemory) {
      CredentialStore later(service);
      QVERIFY(!readNow(later, key).has_value());
    }
  }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
