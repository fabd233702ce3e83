// A candidate's whole road through the application, driven only by clicks and keys on the real
// windows: sign in, Home, the course, the demo paper, every kind of answer and move, two saved
// doubts, the submit, the result (its figures against quorval-paper's), review, History, Doubts,
// restarts, and signing out. The local backend with the demo data runs in this process.

#include "applifecycle.h"
#include "backendclient.h"
#include "credentialstore.h"
#include "historyrecords.h"
#include "localbackend.h"
#include "preferencestore.h"
#include "saveddoubts.h"
#include "standinbrowser.h"
#include "startup.h"
#include "themenotifier.h"

#include <QJsonDocument>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <nlohmann/json.hpp>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

using namespace quorval;

namespace {

QQuickItem *findItem(QQuickItem *root, const QString &name) {
  if (!root)
    return nullptr;
  if (root->objectName() == name)
    return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findItem(child, name))
      return found;
  return nullptr;
}

// One start of the application in this process.
struct RunningApp {
  std::unique_ptr<BackendClient> client;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QPointer<QQuickWindow> window;

  ~RunningApp() {
    engine.reset();
    if (BackendClient::global() == client.get())
      BackendClient::setGlobal(nullptr);
  }
  [[nodiscard]] QQuickItem *root() const { return window ? window->contentItem() : nullptr; }
  [[nodiscard]] QObject *stack() const { return findItem(root(), QStringLiteral("pageStack")); }
  [[nodiscard]] QQuickItem *top() const {
    QObject *s = stack();
    return s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
  }
  [[nodiscard]] QString topName() const { return top() ? top()->objectName() : QString(); }
  [[nodiscard]] int depth() const { return stack() ? stack()->property("depth").toInt() : -1; }
  [[nodiscard]] bool settled() const { return stack() && !stack()->property("busy").toBool(); }
  // The page the shell's rail shows.
  [[nodiscard]] QQuickItem *railPage() const {
    QQuickItem *loader = top() ? findItem(top(), QStringLiteral("pageLoader")) : nullptr;
    return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
  }
};

// An item that can take a click: shown, inside the window, and enabled.
bool clickable(QQuickItem *item) {
  if (!item || !item->isVisible() || !item->isEnabled() || item->width() <= 0)
    return false;
  for (QQuickItem *up = item; up; up = up->parentItem())
    if (!up->isVisible() || up->opacity() <= 0)
      return false;
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  const QQuickWindow *window = item->window();
  return window && centre.x() >= 0 && centre.y() >= 0 && centre.x() < window->width() && centre.y() < window->height();
}

} // namespace

class JourneyTest : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  local::LocalBackend backend;
  std::unique_ptr<PreferenceStore> preferences;
  CredentialStore credentials;
  std::unique_ptr<RunningApp> app;

  QString dataPath(const char *name) const { return home.filePath(QString::fromLatin1(name)); }

  // Start-up as main runs it, on the preference file and credential store that outlive each run.
  void startApp() {
    app = std::make_unique<RunningApp>();
    app->client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.anonKey()}, &credentials);
    BackendClient::setGlobal(app->client.get());
    app->engine = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*app->engine);
    connect(app->engine.get(), &QQmlApplicationEngine::objectCreated, this, [this](QObject *object, const QUrl &) {
      if (auto *window = qobject_cast<QQuickWindow *>(object))
        app->window = window;
    });
    bool shown = false;
    showApplication(*app->engine, *app->client, *preferences, [&shown](QObject *root) { shown = root != nullptr; });
    QTRY_VERIFY(shown);
    QTRY_VERIFY(app->window && app->window->isExposed() && app->settled() && app->top());
  }

  void quitApp() {
    app.reset();
    QTest::qWait(50); // deferred deletions
  }

  QQuickItem *find(const QString &name, QQuickItem *within = nullptr) {
    return findItem(within ? within : app->root(), name);
  }

  // Waits until the named item can take a click, then clicks its centre.
  void click(const QString &name, QQuickItem *within = nullptr) {
    QQuickItem *item = nullptr;
    QTRY_VERIFY2_WITH_TIMEOUT(clickable(item = find(name, within)), qPrintable(name), 10000);
    clickAt(item);
  }
  void clickAt(QQuickItem *item) {
    QTest::qWait(0);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(app->window, Qt::LeftButton, {}, centre.toPoint());
  }
  void waitForTop(const char *page) {
    QTRY_VERIFY2_WITH_TIMEOUT(app->topName() == QLatin1String(page) && app->settled(),
                              qPrintable(app->topName() + QStringLiteral(" instead of ") + QLatin1String(page)), 15000);
  }
  // Scrolls the flickable that holds item until it shows.
  void reveal(QQuickItem *item) {
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
      if (!up->inherits("QQuickFlickable"))
        continue;
      const QPointF at = item->mapToItem(up, QPointF(0, 0));
      const qreal contentY = up->property("contentY").toReal();
      const qreal room = up->property("contentHeight").toReal() - up->height();
      const qreal wanted = std::clamp(contentY + at.y() - up->height() / 3, 0.0, std::max(0.0, room));
      up->setProperty("contentY", wanted);
      QTest::qWait(50);
      return;
    }
  }

  QObject *examState() const {
    QQuickItem *exam = app->top();
    return exam ? exam->property("screenState").value<QObject *>() : nullptr;
  }
  QString call(QObject *object, const char *method, int argument) {
    QString out;
    QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QString, out), Q_ARG(int, argument));
    return out;
  }
  void clickTile(int index) {
    auto *grid = find(QStringLiteral("paletteGrid"));
    QVERIFY(grid);
    QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 2 /* Contain */));
    click(QStringLiteral("tile%1").arg(index), grid);
  }
  QString boxValue(const char *box) {
    QQuickItem *item = find(QLatin1String(box));
    return item ? find(QStringLiteral("value"), item)->property("text").toString() : QString();
  }
  void selectRail(int destination) {
    click(QStringLiteral("railDestination%1").arg(destination));
    QTRY_VERIFY(app->railPage() && app->railPage()->property("screenState").value<QObject *>());
  }

  void signInThroughTheScreen() {
    waitForTop("AuthScreen");
    StandInBrowser browser;
    browser.install();
    connect(&browser, &StandInBrowser::linkReady, app->client.get(), &BackendClient::handleCallbackLink);
    click(QStringLiteral("signInButton"));
    waitForTop("MainScreen");
    QVERIFY(app->client->hasSession());
  }

  // quorval-paper's figures for the stored attempt: the tool reads the paper and the answers.
  nlohmann::json toolScore(const QString &userResponses, int seconds) {
    QFile answers(dataPath("responses.json"));
    if (!answers.open(QIODevice::WriteOnly))
      return {};
    answers.write(userResponses.toUtf8());
    answers.close();
    QProcess tool;
    tool.start(QStringLiteral(QUORVAL_PAPER_TOOL), {QStringLiteral("score"), QStringLiteral(QUORVAL_DEMO_PAPER),
                                                    answers.fileName(), QString::number(seconds)});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
      qWarning() << "quorval-paper:" << tool.exitCode() << tool.readAllStandardError() << tool.errorString();
      return {};
    }
    return nlohmann::json::parse(tool.readAllStandardOutput().toStdString(), nullptr, false);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qputenv("QUORVAL_DATA_DIR", dataPath("data").toUtf8());
    qputenv("QUORVAL_NO_REGISTER", "1");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    prepareUi();
    QString error;
    QVERIFY2(backend.start(local::LocalBackend::defaultContentDir(), dataPath("backend"), 0, &error),
             qPrintable(error));
    preferences = std::make_unique<PreferenceStore>(dataPath("preferences.json"));
    PreferenceStore::setGlobal(preferences.get());
    ThemeNotifier::global().setModeImmediately(ThemeNotifier::Light);
  }

  void cleanupTestCase() {
    app.reset();
    PreferenceStore::setGlobal(nullptr);
  }

  void wholeJourney() {
    startApp();
    signInThroughTheScreen();
    QCOMPARE(app->depth(), 1);
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("DashboardScreen"));

    // Home → the course → the 90-question demo paper.
    click(QStringLiteral("courseCard"));
    waitForTop("CourseDetailScreen");
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("paperCard1")), 15000);
    QCOMPARE(find(QStringLiteral("paperTitle"), find(QStringLiteral("paperCard1")))->property("text").toString(),
             QStringLiteral("OFFICE ASSISTANT MOCK"));
    click(QStringLiteral("startButton"), find(QStringLiteral("paperCard1")));
    waitForTop("CbtSimulatorScreen");
    QObject *state = examState();
    QVERIFY(state);
    QTRY_VERIFY_WITH_TIMEOUT(!state->property("loading").toBool(), 15000);
    QVERIFY(!state->property("failed").toBool());
    QCOMPARE(state->property("questionCount").toInt(), 90);
    QCOMPARE(call(state, "statusAt", 0), QStringLiteral("not-ans"));

    // Answer, mark, clear and move.
    click(QStringLiteral("optionD")); // question 1: right
    click(QStringLiteral("saveNextButton"));
    click(QStringLiteral("optionC")); // question 2: wrong (A is right)
    click(QStringLiteral("reviewButton"));
    click(QStringLiteral("reviewButton")); // question 3: marked without an answer
    click(QStringLiteral("optionB"));      // question 4: chosen, then cleared
    click(QStringLiteral("clearButton"));
    click(QStringLiteral("saveNextButton"));
    QCOMPARE(state->property("currentIndex").toInt(), 4);
    click(QStringLiteral("prevButton"));
    QCOMPARE(state->property("currentIndex").toInt(), 3);
    QStringList statuses;
    for (int i = 0; i < 5; ++i)
      statuses << call(state, "statusAt", i);
    QCOMPARE(statuses, (QStringList{"ans", "ans-review", "review", "not-ans", "not-ans"}));

    // Jump by tile and by section tab, the text size, pause and resume.
    clickTile(40);
    QCOMPARE(state->property("currentIndex").toInt(), 40);
    click(QStringLiteral("optionA"));
    click(QStringLiteral("saveNextButton"));
    click(QStringLiteral("sectionTab1"));
    const int sectionStart = state->property("currentIndex").toInt();
    QVERIFY(sectionStart > 41);
    const double font = state->property("fontSize").toDouble();
    click(QStringLiteral("fontUp"));
    QCOMPARE(state->property("fontSize").toDouble(), font + 2);
    click(QStringLiteral("pauseButton"));
    QVERIFY(state->property("paused").toBool());
    click(QStringLiteral("pauseButton"));
    QVERIFY(!state->property("paused").toBool());

    // The window loses the focus: the warning, and the attempt resumes from it.
    AppLifecycle::global().apply(Qt::ApplicationInactive, false);
    QTRY_VERIFY(clickable(find(QStringLiteral("resumeButton"))));
    QVERIFY(state->property("paused").toBool());
    AppLifecycle::global().apply(Qt::ApplicationActive, true);
    click(QStringLiteral("resumeButton"));
    QTRY_VERIFY(!state->property("paused").toBool());
    QObject *warning = app->top()->findChild<QObject *>(QStringLiteral("cheatDialog"));
    QVERIFY(warning);
    QTRY_VERIFY(!warning->property("visible").toBool()); // closed, and its scrim gone

    // Two saved doubts: the question of the section tab and question 1.
    click(QStringLiteral("starButton"));
    clickTile(0);
    click(QStringLiteral("starButton"));
    const QString doubts = QString::fromLatin1(saveddoubts::PreferenceKey);
    QTRY_COMPARE(preferences->getStringList(doubts).size(), 2);

    // Submit through the summary, once the confirmation bar over the panel has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("messageBar"))->isVisible(), 5000);
    click(QStringLiteral("submitTestButton"));
    click(QStringLiteral("finalSubmit"));
    waitForTop("ResultScreen");
    QCOMPARE(app->depth(), 3); // shell, catalogue, result
    const QString history = QString::fromLatin1(history::PreferenceKey);
    QCOMPARE(preferences->getStringList(history).size(), 1);
    const auto record = nlohmann::ordered_json::parse(preferences->getStringList(history).first().toStdString());
    QCOMPARE(record["correct"].get<int>(), 2);
    QCOMPARE(record["wrong"].get<int>(), 1);

    // The page's figures are quorval-paper's for the same answers and time.
    const nlohmann::json figures =
        toolScore(QString::fromStdString(record["userResponses"].get<std::string>()), record["timeTaken"].get<int>());
    QVERIFY(figures.is_object());
    QCOMPARE(boxValue("finalScoreBox"), QString::fromStdString(figures["finalScore"].get<std::string>()));
    QCOMPARE(boxValue("accuracyBox"), QString::fromStdString(figures["accuracy"].get<std::string>()));
    QCOMPARE(boxValue("attemptedBox"), QString::fromStdString(figures["attempted"].get<std::string>()));
    QCOMPARE(boxValue("notAttemptedBox"), QString::fromStdString(figures["notAttempted"].get<std::string>()));
    QCOMPARE(boxValue("correctBox"), QString::fromStdString(figures["correct"].get<std::string>()));
    QCOMPARE(boxValue("wrongBox"), QString::fromStdString(figures["wrong"].get<std::string>()));
    QCOMPARE(find(QStringLiteral("timeTaken"))->property("text").toString(),
             QStringLiteral("Time Taken: ") + QString::fromStdString(figures["timeTaken"].get<std::string>()));
    QCOMPARE(boxValue("finalScoreBox"), QStringLiteral("1.75"));

    // View Solutions, and back to the same page.
    QQuickItem *result = app->top();
    reveal(find(QStringLiteral("viewSolutionsButton")));
    click(QStringLiteral("viewSolutionsButton"));
    waitForTop("CbtSimulatorScreen");
    QVERIFY(examState()->property("reviewMode").toBool());
    click(QStringLiteral("exitButton"));
    waitForTop("ResultScreen");
    QCOMPARE(app->top(), result);
    QCOMPARE(preferences->getStringList(history).size(), 1);

    // Dashboard: a new shell and nothing under it.
    reveal(find(QStringLiteral("dashboardButton")));
    click(QStringLiteral("dashboardButton"));
    waitForTop("MainScreen");
    QCOMPARE(app->depth(), 1);

    // History lists the attempt and reopens it in review mode, downloading the paper again.
    selectRail(2);
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("HistoryScreen"));
    QTRY_VERIFY(find(QStringLiteral("historyCard0")));
    QCOMPARE(find(QStringLiteral("title"), find(QStringLiteral("historyCard0")))->property("text").toString(),
             QStringLiteral("OFFICE ASSISTANT MOCK"));
    QCOMPARE(find(QStringLiteral("badge"), find(QStringLiteral("historyCard0")))->property("text").toString(),
             QStringLiteral("1.8"));
    clickAt(find(QStringLiteral("historyCard0")));
    waitForTop("CbtSimulatorScreen");
    QObject *review = examState();
    QVERIFY(review->property("reviewMode").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!review->property("loading").toBool(), 15000);
    QCOMPARE(call(review, "answerAt", 0), QStringLiteral("D"));
    QCOMPARE(call(review, "answerAt", 1), QStringLiteral("C"));
    QCOMPARE(call(review, "answerAt", 40), QStringLiteral("A"));
    click(QStringLiteral("exitButton"));
    waitForTop("MainScreen");

    // Doubts: the saved question opens first in a new timed attempt.
    selectRail(1);
    QTRY_VERIFY(find(QStringLiteral("doubtCard1")));
    clickAt(find(QStringLiteral("doubtCard1")));
    waitForTop("CbtSimulatorScreen");
    QObject *again = examState();
    QTRY_VERIFY_WITH_TIMEOUT(!again->property("loading").toBool(), 15000);
    QVERIFY(!again->property("reviewMode").toBool());
    QCOMPARE(again->property("currentIndex").toInt(), 0);
    QCOMPARE(again->property("elapsedSeconds").toInt(), 0);
    QCOMPARE(call(again, "answerAt", 0), QString()); // a new attempt, not the old answers
    click(QStringLiteral("exitButton"));
    click(QStringLiteral("confirmButton"));
    waitForTop("MainScreen");
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("BookmarksScreen"));

    // A restart before signing out lands on Home and keeps history and doubts.
    quitApp();
    startApp();
    waitForTop("MainScreen");
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("DashboardScreen"));
    selectRail(2);
    QTRY_VERIFY(find(QStringLiteral("historyCard0")));
    selectRail(1);
    QTRY_VERIFY(find(QStringLiteral("doubtCard1")));

    // Profile → Log Out From Device → the sign-in screen, and again after a restart.
    selectRail(4);
    QTRY_COMPARE(find(QStringLiteral("profileName"))->property("text").toString(), QStringLiteral("Asha Patel"));
    click(QStringLiteral("logOutButton"));
    waitForTop("AuthScreen");
    QCOMPARE(app->depth(), 1);
    QVERIFY(!app->client->hasSession());
    quitApp();
    startApp();
    waitForTop("AuthScreen");
    QCOMPARE(preferences->getStringList(history).size(), 1);
    QCOMPARE(preferences->getStringList(doubts).size(), 2);
    quitApp();
  }

  // An attempt whose clock reaches 10800 seconds submits itself, once.
  void timerSubmitsOnce() {
    startApp();
    if (app->topName() == QLatin1String("AuthScreen"))
      signInThroughTheScreen();
    const QString history = QString::fromLatin1(history::PreferenceKey);
    const qsizetype before = preferences->getStringList(history).size();
    click(QStringLiteral("courseCard"));
    waitForTop("CourseDetailScreen");
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("paperCard1")), 15000);
    click(QStringLiteral("startButton"), find(QStringLiteral("paperCard1")));
    waitForTop("CbtSimulatorScreen");
    QObject *state = examState();
    QTRY_VERIFY_WITH_TIMEOUT(!state->property("loading").toBool(), 15000);
    for (int i = 0; i < 10800 + 5; ++i)
      QMetaObject::invokeMethod(state, "tick");
    waitForTop("ResultScreen");
    QCOMPARE(find(QStringLiteral("timeTaken"))->property("text").toString(), QStringLiteral("Time Taken: 3h 0m 0s"));
    QTest::qWait(200);
    QCOMPARE(preferences->getStringList(history).size(), before + 1);
    // Leaves no sign-in in the keyring for whatever runs next.
    app->client->signOut();
    QTest::qWait(300); // the stored session is removed in the background
    quitApp();
  }
};

QTEST_MAIN(JourneyTest)
#include "tst_journey.moc"
