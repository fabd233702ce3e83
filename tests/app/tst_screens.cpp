// Qt Quick Test run of the shell's screens and shared pieces (tests/app/qml/tst_*.qml), with a
// backend client that has no session and a stand-in for the browser; the account screens sign in
// to a local backend of their own (accountSupport).

#include "accountsupport.h"
#include "applifecycle.h"
#include "backendclient.h"
#include "cataloguesupport.h"
#include "examfixtures.h"
#include "mainscreenstate.h"
#include "preferencestore.h"
#include "standinbrowser.h"
#include "startup.h"
#include "themenotifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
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
  // The value of a theme colour role in the light or the dark table, as the notifier shows it once
  // a change has ended.
  Q_INVOKABLE QColor themeColor(const QString &role, bool dark) const {
    using quorval::ThemeColors;
    static const QHash<QString, QColor ThemeColors::*> roles{
        {QStringLiteral("pageBackground"), &ThemeColors::pageBackground},
        {QStringLiteral("productTitle"), &ThemeColors::productTitle},
        {QStringLiteral("themeToggleIcon"), &ThemeColors::themeToggleIcon},
        {QStringLiteral("noticeBoardBackground"), &ThemeColors::noticeBoardBackground},
        {QStringLiteral("noticeBubble"), &ThemeColors::noticeBubble},
        {QStringLiteral("card"), &ThemeColors::card},
        {QStringLiteral("plainBar"), &ThemeColors::plainBar},
        {QStringLiteral("divider"), &ThemeColors::divider},
        {QStringLiteral("railSelection"), &ThemeColors::railSelection},
        {QStringLiteral("railSelectedContent"), &ThemeColors::railSelectedContent},
    };
    const auto member = roles.value(role);
    return member ? (dark ? ThemeColors::dark() : ThemeColors::light()).*member : QColor();
  }
  Q_INVOKABLE void setDarkTheme(bool dark, bool animated) {
    const auto mode = dark ? quorval::ThemeNotifier::Dark : quorval::ThemeNotifier::Light;
    if (animated)
      quorval::ThemeNotifier::global().setMode(mode);
    else
      quorval::ThemeNotifier::global().setModeImmediately(mode);
  }
  Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
  // Exam screens over papers held in memory: the demo paper or a small one with pictures.
  Q_INVOKABLE quorval::CbtSimulatorScreenState *demoAttempt(QObject *owner, int initialIndex = -1) {
    return quorval::fixtures::attempt(owner, quorval::fixtures::demoPaper(), QStringLiteral("Office Assistant Mock"),
                                      initialIndex);
  }
  Q_INVOKABLE quorval::CbtSimulatorScreenState *pictureAttempt(QObject *owner) {
    return quorval::fixtures::attempt(owner, quorval::fixtures::picturePaper(), QStringLiteral("Picture Paper"));
  }
  // Review of the demo paper: question 1 right (D), question 2 wrong (C, the right one is A),
  // question 3 unanswered.
  Q_INVOKABLE quorval::CbtSimulatorScreenState *demoReview(QObject *owner) {
    return quorval::fixtures::review(owner, quorval::fixtures::demoPaper(), QStringLiteral("Office Assistant Mock"),
                                     {{0, QStringLiteral("D")}, {1, QStringLiteral("C")}});
  }
  Q_INVOKABLE QUrl pageUrl(const QString &type) const { return quorval::MainScreenState::pageUrl(type); }
  // The application loses (false) or regains (true) the focus.
  Q_INVOKABLE void setFocused(bool focused) {
    quorval::AppLifecycle::global().apply(focused ? Qt::ApplicationActive : Qt::ApplicationInactive, focused);
  }
  Q_INVOKABLE QStringList savedDoubts() const {
    return quorval::PreferenceStore::global().getStringList(QStringLiteral("bookmarked_questions"));
  }
  Q_INVOKABLE void clearSavedDoubts() {
    quorval::PreferenceStore::global().remove(QStringLiteral("bookmarked_questions"));
  }
  // Any list of the preference store, as stored.
  Q_INVOKABLE QStringList storedList(const QString &key) const {
    return quorval::PreferenceStore::global().getStringList(key);
  }
  Q_INVOKABLE void setStoredList(const QString &key, const QStringList &list) {
    quorval::PreferenceStore::global().setStringList(key, list);
  }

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
    preferences = std::make_unique<quorval::PreferenceStore>(data.filePath(QStringLiteral("preferences.json")));
    quorval::PreferenceStore::setGlobal(preferences.get());
    // A backend that holds no session; nothing here reaches the network.
    client = std::make_unique<quorval::BackendClient>(
        quorval::BackendSettings{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("anon")}, nullptr);
    quorval::BackendClient::setGlobal(client.get());
    client->initialize([]() {});
    support.browser = std::make_unique<quorval::StandInBrowser>();
    support.browser->install();
    support.browser->setVisits(false); // the sign-in page is never answered here
    catalogue = std::make_unique<quorval::CatalogueSupport>([this]() { support.browser->install(); });
  }

  void qmlEngineAvailable(QQmlEngine *engine) {
    quorval::prepareEngine(*engine);
    engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), &support);
    engine->rootContext()->setContextProperty(QStringLiteral("catalogueSupport"), catalogue.get());
    engine->rootContext()->setContextProperty(QStringLiteral("accountSupport"), &accounts);
  }

  void cleanupTestCase() {
    accounts.restore();
    catalogue.reset();
    support.browser.reset();
    quorval::BackendClient::setGlobal(nullptr);
    client.reset();
    quorval::PreferenceStore::setGlobal(nullptr);
    preferences.reset();
  }

private:
  QTemporaryDir data;
  std::unique_ptr<quorval::PreferenceStore> preferences;
  std::unique_ptr<quorval::BackendClient> client;
  TestSupport support;
  std::unique_ptr<quorval::CatalogueSupport> catalogue;
  AccountSupport accounts{[this]() { support.browser->install(); }};
};

QUICK_TEST_MAIN_WITH_SETUP(tst_screens, Setup)
#include "tst_screens.moc"
