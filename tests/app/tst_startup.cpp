// Start-up as the program runs it (showApplication), frame by frame, against the local backend;
// and the sign-in round trip with a stand-in browser and a second quorval process that hands
// the link over the local socket.

#include "appharness.h"
#include "backendclient.h"
#include "credentialstore.h"
#include "desktopintegration.h"
#include "localbackend.h"
#include "mainscreenstate.h"
#include "preferencestore.h"
#include "roundimage.h"
#include "singleinstance.h"
#include "standinbrowser.h"
#include "startup.h"
#include "themenotifier.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

#include <csignal>
#include <sys/types.h>

// Runs the application's start-up path and sign-in hand-over inside a Qt Test suite, against a
// local backend and, where installed, a private D-Bus session with gnome-keyring. initTestCase
// redirects HOME and the data directory, starts the keyring and backend, and prepares the UI once
// for the whole process. Each test builds its own CredentialStore and a numbered PreferenceStore,
// then calls start(), which fills a RunningApp with one colour, page and theme entry per swapped
// frame. Tests then check those frames, the page stack, or the exit of a second quorval process.
// The static QML plugin import lets the Quorval module resolve without a plugin search.
Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

using namespace quorval;

namespace {

// One start of the application inside this process, with what each frame showed.
struct RunningApp {
  // Owned here and installed as the global client by start(); the destructor clears the global
  // only while it still points at this client.
  std::unique_ptr<BackendClient> client;
  // Reset first in the destructor so QML objects holding the client are gone before the global is
  // cleared.
  std::unique_ptr<QQmlApplicationEngine> engine;
  // A QPointer, so stack() sees null instead of a dangling window once the engine destroys it.
  QPointer<QQuickWindow> window;
  // These three lists grow together on every frameSwapped, so one index describes one frame.
  QList<QColor> frameColors;
  QStringList framePages;
  QList<bool> frameDark;

  // Looked up by objectName on every call rather than cached, so it follows whatever window the
  // engine currently shows.
  [[nodiscard]] QObject *stack() const {
    return window ? findItem(window->contentItem(), QStringLiteral("pageStack")) : nullptr;
  }
  // Gives an empty string when there is no stack or the stack has no current item yet.
  [[nodiscard]] QString currentPage() const {
    QObject *s = stack();
    auto *item = s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
    return item ? item->objectName() : QString();
  }
  // Returns -1 when no stack is found, which a test can tell apart from an empty stack of depth 0.
  [[nodiscard]] int depth() const { return stack() ? stack()->property("depth").toInt() : -1; }

  ~RunningApp() {
    engine.reset();
    if (BackendClient::global() == client.get())
      BackendClient::setGlobal(nullptr);
  }
};

} // namespace

class StartupTest : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  // Started once in initTestCase and shared by every test; it holds exactly one account.
  local::LocalBackend backend;
  // Counts the preference files handed out, so each call names a new file: preferences-1.json,
  // preferences-2.json, and so on.
  int preferenceFiles = 0;
  // A session bus of this test's own with a Secret Service on it, which a test can freeze.
  QProcess bus;
  // Stopped with SIGSTOP by the silent-keyring test, and resumed with SIGCONT there and in
  // cleanupTestCase.
  QProcess keyring;
  // Left empty when the keyring is ready; otherwise it holds the reason, and the keyring test
  // skips with it.
  QString keyringProblem;

  // Starts a private dbus-daemon, points this process at it, then starts gnome-keyring with only
  // the secrets component and waits until it owns the Secret Service name. Every early return
  // records why in keyringProblem.
  void startKeyring() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString gnomeKeyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty() || gnomeKeyring.isEmpty()) {
      keyringProblem = QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed");
      return;
    }
    // --print-address=1 makes the daemon write its bus address on stdout, which is read as the
    // first line below.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted() || !bus.waitForReadyRead(10000)) {
      keyringProblem = QStringLiteral("no private session bus");
      return;
    }
    const QByteArray address = bus.readLine().trimmed();
    // Set in this process's environment so every later D-Bus connection made here uses the private
    // bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    const QString runtime = home.filePath(QStringLiteral("keyring-run"));
    QDir().mkpath(runtime);
    // Owner-only permissions, as the XDG base directory spec requires of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("keyring-data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    keyring.setProcessEnvironment(environment);
    // --unlock makes the daemon read the keyring password from stdin, which is written and then
    // closed just below.
    keyring.start(gnomeKeyring,
                  {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!keyring.waitForStarted()) {
      keyringProblem = QStringLiteral("gnome-keyring-daemon did not start");
      return;
    }
    keyring.write("quorval-tests");
    // Closing stdin ends the password input.
    keyring.closeWriteChannel();
    // Ready once it owns the Secret Service name on the bus.
    for (int i = 0; i < 100; ++i) {
      QProcess ask;
      ask.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--bus=") + QString::fromUtf8(address), QStringLiteral("--print-reply"),
                 QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                 QStringLiteral("string:org.freedesktop.secrets")});
      // dbus-send --print-reply prints "boolean true" when the name has an owner.
      if (ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true"))
        return;
      QTest::qWait(100);
    }
    keyringProblem = QStringLiteral("gnome-keyring-daemon did not take the Secret Service name");
  }

  // Built from the running backend each time it is called.
  [[nodiscard]] BackendSettings settings() const { return BackendSettings{backend.url(), backend.anonKey()}; }

  // Each test gets its own empty file, so a preference one test writes never reaches another.
  std::unique_ptr<PreferenceStore> freshPreferences() {
    return std::make_unique<PreferenceStore>(
        home.filePath(QStringLiteral("preferences-%1.json").arg(++preferenceFiles)));
  }

  // Runs start-up as main does, after the backend client exists, and waits for the first frame.
  void start(RunningApp &app, CredentialStore &credentials, PreferenceStore &preferences) {
    // The client only borrows credentials; the caller must keep the store alive as long as the
    // RunningApp.
    app.client = std::make_unique<BackendClient>(settings(), &credentials);
    BackendClient::setGlobal(app.client.get());
    app.engine = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*app.engine);
    // Connected before showApplication runs, so the window's very first frame is recorded; app is
    // captured by reference and must outlive the engine.
    connect(app.engine.get(), &QQmlApplicationEngine::objectCreated, this, [&app](QObject *object, const QUrl &) {
      auto *window = qobject_cast<QQuickWindow *>(object);
      if (!window)
        return;
      app.window = window;
      // Every frame as it reaches the screen: colour, page and theme.
      connect(window, &QQuickWindow::frameSwapped, window, [&app]() {
        app.frameColors.append(app.window->color());
        app.framePages.append(app.currentPage());
        // The theme is read at the moment each frame is swapped, not when the test later checks.
        app.frameDark.append(ThemeNotifier::global().isDark());
      });
    });
    bool shown = false;
    // shown becomes true only when showApplication reports a non-null root object.
    showApplication(*app.engine, *app.client, preferences, [&shown](QObject *root) { shown = root != nullptr; });
    QTRY_VERIFY(shown);
    // After this wait at least one frame exists, so tests can call first() on the lists safely.
    QTRY_VERIFY_WITH_TIMEOUT(!app.framePages.isEmpty(), 10000);
  }

  // A second `quorval` process of this user, talking to the instance of this test.
  [[nodiscard]] QProcessEnvironment secondProcessEnvironment(const QString &instanceName) const {
    // The second process gets its own data directory ("second"), the offscreen platform, and the
    // test's instance name, so it talks to this test's SingleInstance instead of starting its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVAL_INSTANCE"), instanceName);
    environment.insert(QStringLiteral("QUORVAL_NO_REGISTER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVAL_DATA_DIR"), home.filePath(QStringLiteral("second")));
    return environment;
  }

  // Signs the test account in with its own client; the session lands in credentials.
  void signInBeforehand(CredentialStore &credentials) {
    // A separate client that goes out of scope at the end; only the session it stored in
    // credentials remains.
    BackendClient client(settings(), &credentials);
    bool ready = false;
    client.initialize([&ready]() { ready = true; });
    QTRY_VERIFY(ready);
    // signIn returns the failure text, which becomes the message if no session resulted.
    const QString failure = StandInBrowser::signIn(client, {}, 15000);
    QVERIFY2(client.hasSession(), qPrintable(failure));
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    // Points HOME at the temporary directory, so per-user files stay inside it.
    qputenv("HOME", home.path().toUtf8());
    qputenv("QUORVAL_DATA_DIR", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("QUORVAL_NO_REGISTER", "1");
    // Software rendering, so frames are produced without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    startKeyring(); // before anything in this process talks to a session bus
    prepareUi();
    QString error;
    QVERIFY2(backend.start(QStringLiteral(QUORVAL_TEST_CONTENT), home.filePath(QStringLiteral("backend")), 0, &error),
             qPrintable(error));
    // The backend content must hold exactly this one account.
    QCOMPARE(backend.accounts(), QStringList{QStringLiteral("asha.patel@example.com")});
  }

  // Every test starts from the light theme, whatever the previous test left behind.
  void init() { ThemeNotifier::global().setModeImmediately(ThemeNotifier::Light); }

  void firstRunIsLightAndAsksToSignIn() {
    CredentialStore credentials;
    credentials.setMemoryOnly(true);
    const auto preferences = freshPreferences();
    RunningApp app;
    start(app, credentials, *preferences);
    QCOMPARE(app.window->title(), QStringLiteral("Quorval Pyq"));
    // The very first frame already uses the light window colour, with no other colour drawn before
    // it.
    QCOMPARE(app.frameColors.first(), QColor(0xFFF8FAFCu));
    QCOMPARE(app.framePages.first(), QStringLiteral("AuthScreen"));
    QCOMPARE(app.frameDark.first(), false);
    QVERIFY(!preferences->contains(QStringLiteral("isDarkTheme"))); // start-up writes nothing
  }

  void darkPreferenceGivesADarkFirstFrame() {
    CredentialStore credentials;
    credentials.setMemoryOnly(true);
    const auto preferences = freshPreferences();
    QVERIFY(preferences->setBool(QStringLiteral("isDarkTheme"), true));
    RunningApp app;
    start(app, credentials, *preferences);
    // Waits so that later frames are recorded too; the loop then checks that every frame, not just
    // the first, was dark.
    QTest::qWait(300);
    QCOMPARE(app.frameColors.first(), QColor(0xFF0F172Au));
    for (qsizetype i = 0; i < app.frameColors.size(); ++i) {
      QCOMPARE(app.frameColors.at(i), QColor(0xFF0F172Au));
      QVERIFY(app.frameDark.at(i));
    }
  }

  // One row starts from a session that is still valid, the other from one whose access token has
  // already expired.
  void storedSessionOpensTheShellFirst_data() {
    QTest::addColumn<bool>("expired");
    QTest::newRow("valid session") << false;
    QTest::newRow("expired access token") << true;
  }
  void storedSessionOpensTheShellFirst() {
    QFETCH(bool, expired);
    CredentialStore credentials;
    credentials.setMemoryOnly(true);
    // A token that lives 5 s counts as expired at once (the client renews 10 s early).
    backend.setAccessTokenLifetime(expired ? 5 : 3600);
    signInBeforehand(credentials);
    // Restored right after sign-in, so the refreshed token and later tests get the normal
    // lifetime.
    backend.setAccessTokenLifetime(3600);
    const auto preferences = freshPreferences();
    RunningApp app;
    start(app, credentials, *preferences);
    // The shell is the first page drawn; the sign-in screen never appears, even briefly.
    QCOMPARE(app.framePages.first(), QStringLiteral("MainScreen"));
    // Depth 1 means the shell is the only page on the stack, with nothing left beneath it.
    QCOMPARE(app.depth(), 1);
    if (expired) {
      // The expired token is refreshed in the background, after the first frame.
      QTRY_VERIFY_WITH_TIMEOUT(
          app.client->session() && !app.client->session()->isExpired(QDateTime::currentSecsSinceEpoch()), 10000);
    }
    // Leaves time for more frames, then checks none of them showed AuthScreen; on failure the
    // message lists every page that was recorded.
    QTest::qWait(200);
    QVERIFY2(!app.framePages.contains(QStringLiteral("AuthScreen")), qPrintable(app.framePages.join(u',')));
    QCOMPARE(app.currentPage(), QStringLiteral("MainScreen"));
  }

  void signInRoundTripThroughASecondProcess() {
    CredentialStore credentials;
    credentials.setMemoryOnly(true);
    const auto preferences = freshPreferences();
    RunningApp app;
    start(app, credentials, *preferences);
    QCOMPARE(app.currentPage(), QStringLiteral("AuthScreen"));

    // This process is the running instance; links reach it over its own socket name.
    const QString instanceName = QStringLiteral("quorval-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance instance(instanceName);
    QVERIFY(instance.listen());
    LinkForwarder links(*app.client);
    // Links that arrive on the socket are passed to the forwarder, which delivers them to this
    // test's client.
    connect(&instance, &SingleInstance::linkReceived, &links, &LinkForwarder::deliver);
    links.open();

    // The browser: follows the authorize page, then the desktop starts `quorval <link>`.
    StandInBrowser browser;
    browser.install();
    QProcess second;
    second.setProcessEnvironment(secondProcessEnvironment(instanceName));
    QUrl handedLink;
    connect(&browser, &StandInBrowser::linkReady, this, [&](const QUrl &link) {
      handedLink = link;
      second.start(QStringLiteral(QUORVAL_BINARY), {link.toString(QUrl::FullyEncoded)});
    });
    QString failure;
    connect(&browser, &StandInBrowser::failed, this, [&failure](const QString &reason) { failure = reason; });

    // Held as a QPointer so the test can later see that the sign-in screen was actually destroyed.
    QPointer<QQuickItem> signInScreen = findItem(app.window->contentItem(), QStringLiteral("AuthScreen"));
    QVERIFY(signInScreen);
    auto *button = findItem(app.window->contentItem(), QStringLiteral("signInButton"));
    QVERIFY(button);
    // Waits for layout so that the button's centre maps to a real point in the scene.
    QTRY_VERIFY(button->isVisible() && button->width() > 0);
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(app.window, Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(browser.openCount(), 1);

    // Stops waiting on whichever comes first, the link or a failure, up to 15 s.
    QTRY_VERIFY2_WITH_TIMEOUT(handedLink.isValid() || !failure.isEmpty(), qPrintable(failure), 15000);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(handedLink.toString().startsWith(QLatin1String("quorval://login-callback")));
    // Not waitForFinished: the hand-over needs this process's event loop to answer.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // A zero exit means the second process handed the link over and left instead of running on.
    QCOMPARE(second.exitCode(), 0);

    // The session arrives and the sign-in screen gives its place to the shell.
    QTRY_COMPARE_WITH_TIMEOUT(app.currentPage(), QStringLiteral("MainScreen"), 15000);
    QVERIFY(app.client->hasSession());
    // Depth stays 1: the shell replaced the sign-in screen instead of being pushed on top of it.
    QCOMPARE(app.depth(), 1);

    // The sign-in screen is gone for good, and the shell it left behind answers every click.
    QTRY_VERIFY_WITH_TIMEOUT(signInScreen.isNull(), 10000);
    // Visits destinations 1 to 4 and ends on 0, so Home is also checked after moving away from it.
    const struct {
      int index;
      const char *page;  // the destination's page,
      const char *title; // or, while it has none, the placeholder's title
    } destinations[] = {{1, "BookmarksScreen", "Doubts"},
                        {2, "HistoryScreen", "History"},
                        {3, "AboutScreen", "About"},
                        {4, "ProfileScreen", "Profile"},
                        {0, "DashboardScreen", "Home"}};
    // Reads what the page loader shows: the placeholder's title when it shows a placeholder,
    // otherwise the page's objectName, and an empty string when there is no loader or item.
    const auto shown = [&app]() -> QString {
      QObject *loader = findItem(app.window->contentItem(), QStringLiteral("pageLoader"));
      QObject *item = loader ? loader->property("item").value<QObject *>() : nullptr;
      if (!item)
        return {};
      return item->objectName() == QLatin1String("DestinationPlaceholder") ? item->property("title").toString()
                                                                           : item->objectName();
    };
    for (const auto &d : destinations) {
      QQuickItem *target = findItem(app.window->contentItem(), QStringLiteral("railDestination%1").arg(d.index));
      QVERIFY(target);
      QTRY_VERIFY(target->width() > 0);
      const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
      QTest::mouseClick(app.window, Qt::LeftButton, {}, at.toPoint());
      // Whether a page or a placeholder is expected comes from MainScreenState::pageExists, so
      // this check still holds as destination pages get added.
      const QString expected =
          QString::fromLatin1(MainScreenState::pageExists(QLatin1String(d.page)) ? d.page : d.title);
      QTRY_COMPARE(shown(), expected);
    }
  }

  // Qt Test runs cleanupTestCase after every test function, including those declared below it.
  void cleanupTestCase() {
    if (keyring.state() != QProcess::NotRunning) {
      ::kill(pid_t(keyring.processId()), SIGCONT);
      keyring.terminate();
      keyring.waitForFinished(5000);
    }
    bus.terminate();
    bus.waitForFinished(5000);
  }

  // A keyring that does not answer (locked, waiting for a password prompt) does not hold the
  // first window back; the stored sign-in it gives later still opens the shell.
  void silentKeyringDoesNotHoldTheWindowBack() {
    // Without a working keyring this test cannot run, so it skips with the recorded reason.
    if (!keyringProblem.isEmpty())
      QSKIP(qPrintable(keyringProblem));
    {
      // This store is not memory-only, so the sign-in below writes the session to the keyring; the
      // block ends by destroying the store.
      CredentialStore credentials;
      signInBeforehand(credentials);
      QVERIFY(!credentials.isMemoryOnly());
      bool read = false;
      std::optional<QString> stored;
      // A client without credentials is built only to get the storage key; the read confirms the
      // session really is in the keyring.
      credentials.read(BackendClient(settings(), nullptr).storageKey(), [&](std::optional<QString> value) {
        stored = std::move(value);
        read = true;
      });
      QTRY_VERIFY_WITH_TIMEOUT(read, 10000);
      QVERIFY(stored.has_value());
    }
    ::kill(pid_t(keyring.processId()), SIGSTOP);
    CredentialStore credentials;
    const auto preferences = freshPreferences();
    RunningApp app;
    // start() still returns after the first frame, even though the stored session cannot be read.
    start(app, credentials, *preferences);
    QCOMPARE(app.framePages.first(), QStringLiteral("AuthScreen"));
    QVERIFY(!app.client->hasSession()); // the keyring has not answered yet
    ::kill(pid_t(keyring.processId()), SIGCONT);
    QTRY_COMPARE_WITH_TIMEOUT(app.currentPage(), QStringLiteral("MainScreen"), 15000);
    QVERIFY(app.client->hasSession());
    QCOMPARE(app.depth(), 1);
    // The store is still keyring-backed after the stall.
    QVERIFY(!credentials.isMemoryOnly());
  }

  void secondStartBringsTheFirstToTheFront() {
    CredentialStore credentials;
    credentials.setMemoryOnly(true);
    const auto preferences = freshPreferences();
    RunningApp app;
    start(app, credentials, *preferences);
    const QString instanceName = QStringLiteral("quorval-front-%1").arg(QCoreApplication::applicationPid());
    SingleInstance instance(instanceName);
    QVERIFY(instance.listen());
    // With the window as context, the connection ends if the window is destroyed first.
    connect(&instance, &SingleInstance::activateRequested, app.window.data(),
            [&app]() { bringToFront(app.window.data()); });

    // Another window has the focus when the second start comes.
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &other);

    QProcess second;
    second.setProcessEnvironment(secondProcessEnvironment(instanceName));
    // Started with no arguments: a plain second start, carrying no link.
    second.start(QStringLiteral(QUORVAL_BINARY), QStringList{});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(QGuiApplication::focusWindow(), app.window.data());
    // The app window appears exactly once among the top-level windows, so the second start created
    // no new window for it.
    QCOMPARE(QGuiApplication::topLevelWindows().count(app.window.data()), 1);
  }

  // The link as a desktop without a recognised environment delivers it: the real xdg-open reads
  // the entry we install and starts the program, which hands the link to the running instance.
  void linkArrivesThroughXdgOpen_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain path") << QStringLiteral("opt/quorval/bin");
    QTest::newRow("path with a space") << QStringLiteral("opt/Quorval Pyq/bin");
  }
  void linkArrivesThroughXdgOpen() {
    QFETCH(QString, folder);
    const QString xdgOpen = QStringLiteral("/usr/bin/xdg-open");
    const QString xdgMime = QStringLiteral("/usr/bin/xdg-mime");
    if (!QFile::exists(xdgOpen) || !QFile::exists(xdgMime))
      QSKIP("xdg-utils is not installed");
    QTemporaryDir desktop; // a private XDG home
    QVERIFY(desktop.isValid());
    const QString dataHome = desktop.filePath(QStringLiteral("data"));
    const QString configHome = desktop.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(configHome));
    const QString programDir = desktop.filePath(folder);
    QVERIFY(QDir().mkpath(programDir));
    const QString program = programDir + QStringLiteral("/quorval");
    // A symlink to the built binary; the row with a space in its folder checks that the registered
    // entry still starts the program from such a path.
    QVERIFY(QFile::link(QStringLiteral(QUORVAL_BINARY), program));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing the desktop-session variables, XDG_DATA_DIRS and BROWSER leaves xdg-open with the
    // private data home and its generic handling.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "XDG_DATA_DIRS", "BROWSER"})
      environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), desktop.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":77")); // a display is there; none is used
    const QString instanceName = QStringLiteral("quorval-xdg-%1").arg(QCoreApplication::applicationPid());
    environment.insert(QStringLiteral("QUORVAL_INSTANCE"), instanceName);
    environment.insert(QStringLiteral("QUORVAL_NO_REGISTER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVAL_DATA_DIR"), desktop.filePath(QStringLiteral("quorval-data")));

    // Registration as the program does it at start-up, with the private XDG home.
    {
      // registerSchemeHandler runs in this process, so the XDG variables are swapped in for the
      // call and put back right after it.
      const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
      qputenv("XDG_DATA_HOME", dataHome.toUtf8());
      qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
      const bool registered = DesktopIntegration::registerSchemeHandler(
          program, dataHome + QStringLiteral("/applications"), xdgMime, dataHome + QStringLiteral("/Quorval/bin"));
      qputenv("XDG_DATA_HOME", oldData);
      qputenv("XDG_CONFIG_HOME", oldConfig);
      QVERIFY(registered);
    }

    // Listens under the same instance name that the program started by xdg-open is given.
    SingleInstance instance(instanceName);
    QVERIFY(instance.listen());
    QStringList received;
    connect(&instance, &SingleInstance::linkReceived, this, [&received](const QString &l) { received << l; });

    const QString link = QStringLiteral("quorval://login-callback?code=0f1e2d3c");
    QProcess opener;
    opener.setProcessEnvironment(environment);
    // Merged channels, so the failure message shows everything xdg-open printed.
    opener.setProcessChannelMode(QProcess::MergedChannels);
    opener.start(xdgOpen, {link});
    // Stops on the first link received or on xdg-open exiting, whichever comes first.
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty() || opener.state() == QProcess::NotRunning, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(opener.state(), QProcess::NotRunning, 20000);
    QVERIFY2(opener.exitCode() == 0, opener.readAll().constData());
    // Exactly one link arrives, and it is the one given to xdg-open.
    QTRY_COMPARE(received, QStringList{link});
  }

  // The client is initialised with a session already held before the frame exists, so the sign-in
  // screen is created while a session is present.
  void signInScreenGivesWayToAHeldSession() {
    CredentialStore credentials;
    credentials.setMemoryOnly(true);
    signInBeforehand(credentials);
    BackendClient client(settings(), &credentials);
    bool ready = false;
    client.initialize([&ready]() { ready = true; });
    QTRY_VERIFY(ready);
    BackendClient::setGlobal(&client);
    QQmlEngine engine;
    prepareEngine(engine);
    QQmlComponent component(&engine);
    // A minimal frame whose first page is the sign-in screen, built without showApplication.
    component.setData("import QtQuick\nimport Quorval\nAppFrame { width: 800; height: 600; initialPage: Component { "
                      "AuthScreen {} } }",
                      QUrl());
    std::unique_ptr<QObject> frame(component.create());
    QVERIFY2(frame, qPrintable(component.errorString()));
    auto *stack = frame->property("stack").value<QObject *>();
    const auto current = [stack]() {
      auto *item = stack->property("currentItem").value<QQuickItem *>();
      return item ? item->objectName() : QString();
    };
    // The replayed event carries the session: the shell takes the screen's place.
    QTRY_COMPARE(current(), QStringLiteral("MainScreen"));
    QCOMPARE(stack->property("depth").toInt(), 1);
    // The frame is destroyed before the global client is cleared, so no live QML sees a null
    // client.
    frame.reset();
    BackendClient::setGlobal(nullptr);
  }

  void roundImageFromTheBackend_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ready");
    // One path the backend serves and one it does not, to check both the loaded and the fallback
    // states.
    QTest::newRow("served picture") << QStringLiteral("/storage/v1/object/public/assets/mark.svg") << true;
    QTest::newRow("missing picture") << QStringLiteral("/storage/v1/object/public/assets/none.png") << false;
  }
  void roundImageFromTheBackend() {
    QFETCH(QString, path);
    QFETCH(bool, ready);
    QQmlEngine engine;
    prepareEngine(engine);
    QQmlComponent component(&engine);
    QUrl source = backend.url();
    source.setPath(path);
    // The backend URL with the row's path is placed in the QML source as the image source.
    component.setData(QStringLiteral("import Quorval\nRoundNetworkImage { radius: 20; source: \"%1\" }")
                          .arg(source.toString())
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    const auto status = [&image]() { return image->property("status").toInt(); };
    // Waits for one of the two final states, Ready or Error.
    QTRY_VERIFY_WITH_TIMEOUT(status() == RoundImage::Ready || status() == RoundImage::Error, 10000);
    QCOMPARE(status() == RoundImage::Ready, ready);
    auto *fallback = findItem(qobject_cast<QQuickItem *>(image.get()), QStringLiteral("fallback"));
    QVERIFY(fallback);
    // The fallback item is visible exactly when the picture did not load.
    QCOMPARE(fallback->isVisible(), !ready);
  }
};

// QTEST_MAIN provides main; the moc include is needed because a Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
