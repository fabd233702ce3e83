// Network faults met through the windows: the backend down at start, a download cut off, a
// service that never answers, refusals (401, 404, 500) on every call the screens make, and no
// system keyring at all. Each time the error the user sees is the clear one, the application
// stays usable once the fault is gone, and nothing stored is touched.

#include "appharness.h"
#include "credentialstore.h"
#include "faultproxy.h"
#include "historyrecords.h"
#include "localbackend.h"
#include "messagecenter.h"
#include "preferencestore.h"
#include "saveddoubts.h"
#include "standinbrowser.h"
#include "startup.h"
#include "testfiles.h"
#include "themenotifier.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

using namespace quorval;

namespace {

const QString KeyringNotice = QStringLiteral("No system keyring is available: your sign-in will not be remembered.");
const QString Paper = QStringLiteral("1_12-05-2024_office_assistant_mock.json");
const QString PaperTitle = QStringLiteral("OFFICE ASSISTANT MOCK");
// The account's name in its sign-in metadata, and in its profile row: the profile page shows the
// row when it can be read and falls back to the metadata otherwise.
const QString AccountName = QStringLiteral("Asha Patel");
const QString RowName = QStringLiteral("A. Patel");
const QString Email = QStringLiteral("asha.patel@example.com");
const QString Quote = QStringLiteral("Practice beats luck.");
constexpr int ShortTimeoutMs = 1500;

// Where a fault shows.
enum Screen { Exam, Catalogue, Dashboard, Profile, SignIn };

} // namespace

class NetFaultsTest : public QObject {
  Q_OBJECT

  const QTemporaryDir &home;
  local::LocalBackend backend;
  std::unique_ptr<FaultProxy> proxy;
  // A new store stands for a new run of the application; keeping it keeps the sign-in in memory.
  std::unique_ptr<CredentialStore> credentials;
  std::unique_ptr<PreferenceStore> preferences;
  std::unique_ptr<AppHarness> app;
  QStringList messages;
  QByteArray storedPreferences;

  QString path(const QString &name) const { return home.filePath(name); }

  bool restart(bool newRun) {
    app.reset();
    if (newRun || !credentials)
      credentials = std::make_unique<CredentialStore>();
    app = std::make_unique<AppHarness>(BackendSettings{proxy->url(), backend.anonKey()}, *credentials, *preferences);
    app->setTransferTimeout(ShortTimeoutMs);
    return app->start();
  }

  // The shell's Home page, signed in.
  void ensureHome() {
    if (!app || app->topName() != QLatin1String("MainScreen")) {
      QVERIFY(restart(false));
      if (app->topName() == QLatin1String("AuthScreen"))
        QVERIFY(app->signInThroughTheScreen());
      QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
    }
    if (app->railPage()->objectName() != QLatin1String("DashboardScreen"))
      QVERIFY(app->selectRail(0));
  }

  QString textOf(const QString &name, QQuickItem *within = nullptr) const {
    QQuickItem *item = app->find(name, within);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
  }

  // From Home: the catalogue, once it has ended loading; the number of papers it lists.
  int openCatalogue() {
    if (!app->click(QStringLiteral("courseCard")) || !app->waitForTop(QStringLiteral("CourseDetailScreen")))
      return -1;
    QObject *state = app->top()->property("screenState").value<QObject *>();
    if (!QTest::qWaitFor([&]() { return !state->property("isLoading").toBool(); }, 10000))
      return -1;
    QTest::qWait(0);
    int cards = 0;
    while (app->find(QStringLiteral("paperCard%1").arg(cards)))
      ++cards;
    return cards;
  }

  void backToHome() {
    QTest::keyClick(app->window(), Qt::Key_Escape);
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
  }

  // From the catalogue: "Start" on the paper; the exam screen's state once loading has ended.
  QObject *startPaper() {
    if (textOf(QStringLiteral("paperTitle"), app->find(QStringLiteral("paperCard0"))) != PaperTitle ||
        !app->click(QStringLiteral("startButton"), app->find(QStringLiteral("paperCard0"))) ||
        !app->waitForTop(QStringLiteral("CbtSimulatorScreen")))
      return nullptr;
    QObject *exam = app->top()->property("screenState").value<QObject *>();
    return QTest::qWaitFor([&]() { return !exam->property("loading").toBool(); }, 10000) ? exam : nullptr;
  }

  // Leaves the exam screen through its confirmation, and the catalogue, for Home.
  void leaveExam() {
    QVERIFY(app->click(QStringLiteral("exitButton")));
    QVERIFY(app->click(QStringLiteral("confirmButton")));
    QVERIFY(app->waitForTop(QStringLiteral("CourseDetailScreen")));
    backToHome();
  }

  // The paper opens whole from Home and the application is back on Home.
  void paperOpens() {
    QCOMPARE(openCatalogue(), 1);
    QObject *exam = startPaper();
    QVERIFY(exam);
    QVERIFY(!exam->property("failed").toBool());
    QCOMPARE(exam->property("questionCount").toInt(), 90);
    leaveExam();
  }

  // The notice board as opened from the dashboard: its count line and its bubbles' texts.
  QStringList noticeBoard() {
    if (!app->click(QStringLiteral("noticeCard")) || !app->waitForTop(QStringLiteral("TelegramNoticeBoard")))
      return {QStringLiteral("<no notice board>")};
    QStringList shown{textOf(QStringLiteral("countLine"))};
    for (int i = 0; QQuickItem *bubble = app->find(QStringLiteral("bubble%1").arg(i)); ++i)
      shown << textOf(QStringLiteral("updateText"), bubble);
    QTest::keyClick(app->window(), Qt::Key_Escape);
    return app->waitForTop(QStringLiteral("MainScreen")) ? shown : QStringList{QStringLiteral("<stuck>")};
  }

  // The profile page once its fetch has ended: name and e-mail address.
  QStringList profile() {
    if (!app->selectRail(4))
      return {};
    QObject *state = app->railPage()->property("screenState").value<QObject *>();
    if (!QTest::qWaitFor([&]() { return !state->property("loading").toBool(); }, 10000))
      return {QStringLiteral("<still loading>")};
    QTest::qWait(0);
    return {textOf(QStringLiteral("profileName")), textOf(QStringLiteral("profileEmail"))};
  }

  // Sign-in through the screen on a new run, the stand-in browser delivering the link.
  void clickSignIn(StandInBrowser &browser) {
    connect(&browser, &StandInBrowser::linkReady, app->client(), &BackendClient::handleCallbackLink,
            Qt::UniqueConnection);
    QVERIFY(app->click(QStringLiteral("signInButton")));
  }

public:
  explicit NetFaultsTest(const QTemporaryDir &dir) : home(dir) {}

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qputenv("QUORVAL_DATA_DIR", path(QStringLiteral("data")).toUtf8());
    qputenv("QUORVAL_NO_REGISTER", "1");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    prepareUi();
    ThemeNotifier::global().setModeImmediately(ThemeNotifier::Light);
    connect(&MessageCenter::global(), &MessageCenter::messageRequested, this,
            [this](const QString &text) { messages << text; });

    // One account, whose profile row names it otherwise than its sign-in does; one quote and
    // two notices; one free paper.
    const QString content = path(QStringLiteral("content"));
    QVERIFY(testfiles::write(content + QStringLiteral("/accounts.json"), QStringLiteral(R"([{
      "id": "5b0d7c3e-2f4a-4c61-9a8e-1d2f3b4c5a61", "email": "%1",
      "user_metadata": {"name": "%2", "full_name": "%2", "email": "%1"},
      "pyqs_user": {"email": "%1", "name": "%3"}}])")
                                                                             .arg(Email, AccountName, RowName)
                                                                             .toUtf8()));
    QVERIFY(
        testfiles::write(content + QStringLiteral("/app_settings.json"),
                         QStringLiteral(R"([{"id": 1, "setting_key": "app_notice_board", "setting_value": "One\nTwo"},
                                         {"id": 2, "setting_key": "app_quote_text", "setting_value": "%1"}])")
                             .arg(Quote)
                             .toUtf8()));
    const QString demo = local::LocalBackend::defaultContentDir();
    QVERIFY(QDir().mkpath(content + QStringLiteral("/papers/free")));
    QVERIFY(
        QFile::copy(demo + QStringLiteral("/papers/free/") + Paper, content + QStringLiteral("/papers/free/") + Paper));
    QVERIFY(testfiles::write(content + QStringLiteral("/papers/paid/.emptyFolderPlaceholder"), {}));
    QString error;
    QVERIFY2(backend.start(content, path(QStringLiteral("backend")), 0, &error), qPrintable(error));
    proxy = std::make_unique<FaultProxy>(backend.url());
    QVERIFY(proxy->start());

    // What an earlier run stored: one attempt and one doubt.
    const QString file = path(QStringLiteral("preferences/preferences.json"));
    {
      PreferenceStore store(file);
      const Json question{{"id", 1}, {"question", "2 + 2 = ?"}, {"options", {"3", "4", "5", "6"}}};
      QVERIFY(store.setStringList(QString::fromLatin1(history::PreferenceKey),
                                  {QString::fromStdString(history::text(
                                      history::record("Clerk 2023", {}, {}, 60, "free/clerk.json", "5-1-2025")))}));
      QVERIFY(store.setStringList(QString::fromLatin1(saveddoubts::PreferenceKey),
                                  {QString::fromStdString(saveddoubts::text(saveddoubts::record(
                                      question, "Office Assistant", "free/" + Paper.toStdString(), 0)))}));
    }
    storedPreferences = testfiles::read(file);
    QVERIFY(!storedPreferences.isEmpty());
    preferences = std::make_unique<PreferenceStore>(file);
    PreferenceStore::setGlobal(preferences.get());
  }

  void init() {
    proxy->clearRules();
    QVERIFY(proxy->setDown(false));
    messages.clear();
  }

  void cleanup() {
    proxy->clearRules();
    QVERIFY(proxy->setDown(false));
    if (QTest::currentTestFailed())
      app.reset(); // the next case starts from a fresh window
  }

  void cleanupTestCase() {
    app.reset();
    PreferenceStore::setGlobal(nullptr);
  }

  // No keyring answers: signing in works and says it will not be remembered, logging out works,
  // and the next run asks again.
  void noCredentialStore() {
    QVERIFY(restart(true));
    QVERIFY(app->waitForTop(QStringLiteral("AuthScreen")));
    QVERIFY(app->signInThroughTheScreen());
    QVERIFY(credentials->isMemoryOnly());
    QTRY_COMPARE(messages, QStringList{KeyringNotice});
    QVERIFY(app->selectRail(4));
    QVERIFY(app->click(QStringLiteral("logOutButton")));
    QVERIFY(app->waitForTop(QStringLiteral("AuthScreen")));
    QVERIFY(!app->client()->hasSession());
    QCOMPARE(messages.first(), KeyringNotice);
    QVERIFY(app->signInThroughTheScreen());

    QVERIFY(restart(true));
    QVERIFY(app->waitForTop(QStringLiteral("AuthScreen")));
    QTRY_VERIFY(credentials->isMemoryOnly()); // the keyring has been asked, and failed
    QTest::qWait(0);
    QCOMPARE(app->topName(), QStringLiteral("AuthScreen"));
    QVERIFY(!app->client()->hasSession());
    QVERIFY(app->signInThroughTheScreen());
  }

  // The backend down when the application starts with a kept sign-in: every page shows what it
  // shows without the service, silently; once it is back, the catalogue lists and a paper opens.
  void backendDownAtStart() {
    ensureHome();
    QVERIFY(proxy->setDown(true));
    QVERIFY(restart(false));
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("DashboardScreen"));
    QCOMPARE(textOf(QStringLiteral("welcomeLine")), QStringLiteral("Welcome, Asha Patel! 👋"));
    QVERIFY(app->find(QStringLiteral("quoteBox"))->isVisible());
    QCOMPARE(textOf(QStringLiteral("quoteText")), QString());
    QCOMPARE(noticeBoard(), QStringList({QStringLiteral("1 updates"), QStringLiteral("Welcome to Quorval!")}));
    QCOMPARE(openCatalogue(), 0);
    backToHome();
    QCOMPARE(profile(), QStringList({AccountName, Email}));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));

    QVERIFY(proxy->setDown(false));
    QVERIFY(app->selectRail(0));
    QTRY_COMPARE(textOf(QStringLiteral("quoteText")), Quote);
    paperOpens();
    QCOMPARE(profile(), QStringList({RowName, Email}));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
  }

  // Each call the screens make, met by a fault: what the user sees, and that the same call
  // works once the fault is gone.
  void faults_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("shown"); // the message bar's text; none when empty

    const QByteArray download = "/storage/v1/object/sign/";
    const QByteArray signing = "/storage/v1/object/sign/";
    const QByteArray listing = "/storage/v1/object/list/";
    const QByteArray settings = "/rest/v1/app_settings";
    const QByteArray profileRow = "/rest/v1/pyqs_user";
    const QByteArray exchange = "/auth/v1/token?grant_type=pkce";
    const auto row = [](const QByteArray &name, const QByteArray &method, const QByteArray &target,
                        FaultProxy::Fault fault, int status, const QByteArray &body, Screen screen,
                        const QString &shown) {
      QTest::newRow(name.constData()) << method << target << int(fault) << status << body << int(screen) << shown;
    };
    using F = FaultProxy::Fault;
    const QString timedOut = QStringLiteral("The server did not answer in time.");

    row("download cut off", "GET", download, F::CutOff, 0, {}, Exam, QStringLiteral("Error: Connection closed"));
    row("download closed", "GET", download, F::Close, 0, {}, Exam, QStringLiteral("Error: Connection closed"));
    row("download never answers", "GET", download, F::Hold, 0, {}, Exam, QStringLiteral("Error: ") + timedOut);
    row("signing never answers", "POST", signing, F::Hold, 0, {}, Exam, QStringLiteral("Error: ") + timedOut);
    row("listing never answers", "POST", listing, F::Hold, 0, {}, Catalogue, {});
    row("settings never answer", "GET", settings, F::Hold, 0, {}, Dashboard, {});
    row("profile never answers", "GET", profileRow, F::Hold, 0, {}, Profile, {});
    row("exchange never answers", "POST", exchange, F::Hold, 0, {}, SignIn, QStringLiteral("Login Error: ") + timedOut);

    const struct {
      int status;
      const char *storage;
      const char *rest;
      const char *auth;
    } refusals[] = {
        {401, R"({"statusCode":"401","error":"Unauthorized","message":"Invalid JWT"})",
         R"({"code":"PGRST301","message":"JWT expired"})",
         R"({"code":401,"error_code":"bad_jwt","msg":"invalid JWT"})"},
        {404, R"({"statusCode":"404","error":"not_found","message":"Object not found"})",
         R"({"code":"PGRST205","message":"Could not find the table"})",
         R"({"code":404,"error_code":"flow_state_not_found","msg":"invalid flow state, no valid flow state found"})"},
        {500, R"({"statusCode":"500","error":"internal","message":"Internal Server Error"})",
         R"({"code":"XX000","message":"internal error"})",
         R"({"code":500,"error_code":"unexpected_failure","msg":"Unexpected failure"})"},
    };
    for (const auto &r : refusals) {
      const QByteArray status = QByteArray::number(r.status);
      const QString storageMessage = QString::fromStdString(nlohmann::json::parse(r.storage)["message"]);
      const QString authMessage = QString::fromStdString(nlohmann::json::parse(r.auth)["msg"]);
      row("signing " + status, "POST", signing, F::Answer, r.status, r.storage, Exam,
          QStringLiteral("Error: ") + storageMessage);
      row("download " + status, "GET", download, F::Answer, r.status, r.storage, Exam,
          QStringLiteral("Error: Exception: Failed to load paper."));
      row("listing " + status, "POST", listing, F::Answer, r.status, r.storage, Catalogue, {});
      row("settings " + status, "GET", settings, F::Answer, r.status, r.rest, Dashboard, {});
      row("profile " + status, "GET", profileRow, F::Answer, r.status, r.rest, Profile, {});
      row("exchange " + status, "POST", exchange, F::Answer, r.status, r.auth, SignIn,
          QStringLiteral("Login Error: ") + authMessage);
    }
    // A gateway's page instead of the service's JSON still says what happened.
    row("signing 502 page", "POST", signing, F::Answer, 502, "<html><body>Bad Gateway</body></html>", Exam,
        QStringLiteral("Error: The service answered with status 502."));
  }

  void faults() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, screen);
    QFETCH(QString, shown);
    const auto setFault = [&]() {
      switch (FaultProxy::Fault(fault)) {
      case FaultProxy::Fault::Answer:
        proxy->answer(method, target, status, body);
        break;
      case FaultProxy::Fault::Hold:
        proxy->hold(method, target);
        break;
      case FaultProxy::Fault::CutOff:
        proxy->cutOff(method, target, 2000);
        break;
      case FaultProxy::Fault::Close:
        proxy->close(method, target);
        break;
      case FaultProxy::Fault::Forward:
        break;
      }
    };
    const int metBefore = proxy->faultsMet();
    const int endedBefore = proxy->faultsEnded();
    const QStringList noMessages;

    switch (Screen(screen)) {
    case Exam: {
      ensureHome();
      QCOMPARE(openCatalogue(), 1);
      setFault();
      QObject *exam = startPaper();
      QVERIFY(exam);
      QVERIFY(exam->property("failed").toBool());
      QCOMPARE(exam->property("questionCount").toInt(), 0);
      QVERIFY(!exam->property("clockRunning").toBool());
      QTRY_COMPARE(messages, QStringList{shown});
      leaveExam();
      break;
    }
    case Catalogue:
      ensureHome();
      setFault();
      QCOMPARE(openCatalogue(), 0);
      backToHome();
      QCOMPARE(messages, noMessages);
      break;
    case Dashboard:
      ensureHome();
      setFault();
      QVERIFY(app->selectRail(2)); // Home is built afresh on the next visit
      QVERIFY(app->selectRail(0));
      // The request has failed: refused, or given up by the client.
      QTRY_VERIFY_WITH_TIMEOUT(proxy->faultsEnded() > endedBefore, ShortTimeoutMs + 5000);
      QTest::qWait(0);
      QCOMPARE(textOf(QStringLiteral("welcomeLine")), QStringLiteral("Welcome, Asha Patel! 👋"));
      QCOMPARE(textOf(QStringLiteral("quoteText")), QString());
      QCOMPARE(noticeBoard(), QStringList({QStringLiteral("1 updates"), QStringLiteral("Welcome to Quorval!")}));
      QCOMPARE(messages, noMessages);
      break;
    case Profile:
      ensureHome();
      setFault();
      QCOMPARE(profile(), QStringList({AccountName, Email}));
      QCOMPARE(messages, noMessages);
      break;
    case SignIn: {
      // A new run without a kept sign-in.
      QVERIFY(restart(true));
      QVERIFY(app->waitForTop(QStringLiteral("AuthScreen")));
      QTRY_VERIFY(credentials->isMemoryOnly());
      setFault();
      StandInBrowser browser;
      browser.install();
      clickSignIn(browser);
      QTRY_VERIFY_WITH_TIMEOUT(messages.contains(shown), ShortTimeoutMs + 5000);
      QCOMPARE(messages, QStringList({KeyringNotice, shown}));
      QVERIFY(AppHarness::clickable(app->find(QStringLiteral("signInButton")))); // the button is back
      QCOMPARE(app->topName(), QStringLiteral("AuthScreen"));
      QVERIFY(!app->client()->hasSession());
      // Once the service answers, the same button signs in.
      proxy->clearRules();
      clickSignIn(browser);
      QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
      QVERIFY(app->client()->hasSession());
      QCOMPARE(proxy->faultsMet(), metBefore + 1);
      return;
    }
    }
    QVERIFY(proxy->faultsMet() > metBefore);

    // The fault gone, the same call works.
    proxy->clearRules();
    messages.clear();
    switch (Screen(screen)) {
    case Exam:
    case Catalogue:
      paperOpens();
      break;
    case Dashboard:
      QVERIFY(app->selectRail(2));
      QVERIFY(app->selectRail(0));
      QTRY_COMPARE(textOf(QStringLiteral("quoteText")), Quote);
      QCOMPARE(noticeBoard(), QStringList({QStringLiteral("2 updates"), QStringLiteral("One"), QStringLiteral("Two")}));
      break;
    case Profile:
      QVERIFY(app->selectRail(0)); // the profile page is built afresh on the next visit
      QCOMPARE(profile(), QStringList({RowName, Email}));
      QVERIFY(app->selectRail(0));
      break;
    case SignIn:
      break;
    }
    QCOMPARE(messages, noMessages);
  }

  // After every fault, what was stored is as it was, and the pages show it.
  void storedRecordsAreIntact() {
    QCOMPARE(testfiles::read(path(QStringLiteral("preferences/preferences.json"))), storedPreferences);
    ensureHome();
    QVERIFY(app->selectRail(2));
    QTRY_COMPARE(textOf(QStringLiteral("title"), app->find(QStringLiteral("historyCard0"))),
                 QStringLiteral("CLERK 2023"));
    QVERIFY(!app->find(QStringLiteral("historyCard1")));
    QVERIFY(app->selectRail(1));
    QTRY_COMPARE(textOf(QStringLiteral("title"), app->find(QStringLiteral("doubtCard0"))),
                 QStringLiteral("Office Assistant"));
    QVERIFY(!app->find(QStringLiteral("doubtCard1")));
  }
};

int main(int argc, char *argv[]) {
  // Before anything can reach a session bus: its address names a socket that does not exist, so
  // no system keyring answers for the whole run.
  QTemporaryDir home;
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(home.filePath(QStringLiteral("no-bus"))));
  QGuiApplication application(argc, argv);
  NetFaultsTest test(home);
  return QTest::qExec(&test, argc, argv);
}

#include "tst_netfaults.moc"
