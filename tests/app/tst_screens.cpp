// Qt Quick Test run of the shell's screens and shared pieces (tests/app/qml/tst_*.qml), with a
// backend client that has no session and a stand-in for the browser.

#include "backendclient.h"
#include "standinbrowser.h"
#include "startup.h"
#include "themenotifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

// What the QML tests may ask of the test program, as the context property testSupport.
class TestSupport : public QObject {
  Q_OBJECT
  Q_PROPERTY(int openCount READ openCount)

public:
  std::unique_ptr<quorval::StandInBrowser> browser; // made once the application exists

  [[nodiscard]] int openCount() const { return browser->openCount(); }
  Q_INVOKABLE QString lastOpened() const { return browser->lastOpened().toString(); }
  // false: the system reports that the browser could not be opened.
  Q_INVOKABLE void setBrowserOpens(bool opens) { browser->setOpens(opens); }
  Q_INVOKABLE void setDarkTheme(bool dark, bool animated) {
    const auto mode = dark ? quorval::ThemeNotifier::Dark : quorval::ThemeNotifier::Light;
    if (animated)
      quorval::ThemeNotifier::global().setMode(mode);
    else
      quorval::ThemeNotifier::global().setModeImmediately(mode);
  }
  Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
  // A quorval:// link as the running instance receives it from the browser.
  Q_INVOKABLE void deliverLink(const QString &link) {
    quorval::BackendClient::global()->handleCallbackLink(QUrl(link));
  }
};

class Setup : public QObject {
  Q_OBJECT

public Q_SLOTS:
  void applicationAvailable() {
    quorval::prepareUi();
    // A backend that holds no session; nothing here reaches the network.
    client = std::make_unique<quorval::BackendClient>(
        quorval::BackendSettings{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("anon")}, nullptr);
    quorval::BackendClient::setGlobal(client.get());
    client->initialize([]() {});
    support.browser = std::make_unique<quorval::StandInBrowser>();
    support.browser->install();
    support.browser->setVisits(false); // the sign-in page is never answered here
  }

  void qmlEngineAvailable(QQmlEngine *engine) {
    quorval::prepareEngine(*engine);
    engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), &support);
  }

  void cleanupTestCase() {
    support.browser.reset();
    quorval::BackendClient::setGlobal(nullptr);
    client.reset();
  }

private:
  std::unique_ptr<quorval::BackendClient> client;
  TestSupport support;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_screens, Setup)
#include "tst_screens.moc"
