/*
 * Tests SingleInstance over a uniquely named channel. The first instance to listen owns the name
 * and a second cannot. A link sent with sendToRunning reaches the owner as one linkReceived
 * signal, its text unchanged, escapes included.
 */
#include "singleinstance.h"

#include <QSignalSpy>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <future>
#include <thread>

using quorval::SingleInstance;

class TestSingleInstance : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void linkReachesTheRunningInstance() {
    const QString name = QStringLiteral("quorval-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    QVERIFY(first.listen());
    SingleInstance second(name);
    QVERIFY(!second.listen()); // already taken

    QSignalSpy links(&first, &SingleInstance::linkReceived);
    const QString link = QStringLiteral("quorval://login-callback?code=abc%2Fdef");
    // Sending runs on another thread because the first instance only accepts while qWaitFor keeps
    // the main event loop turning.
    auto sent = std::async(std::launch::async, [&] { return SingleInstance::sendToRunning(link, name); });
    QVERIFY(QTest::qWaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    QVERIFY(sent.get());
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.first().first().toString(), link);
  }

  void nobodyListening() {
    const QString name = QStringLiteral("quorval-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // With no instance listening on the name, sending must report failure.
    QVERIFY(!SingleInstance::sendToRunning(QStringLiteral("quorval://x"), name, 300));
  }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
