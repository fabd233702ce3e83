// A candidate's whole road through the application, driven only by clicks and keys on the real
// windows: sign in, Home, the course, the demo paper, every kind of answer and move, two saved
// doubts, the submit, the result (its figures against quorval-paper's), review, History, Doubts,
// restarts, and signing out. The local backend with the demo data runs in this process.

#include "appharness.h"
#include "applifecycle.h"
#include "backendclient.h"
#include "credentialstore.h"
#include "historyrecords.h"
#include "localbackend.h"
#include "preferencestore.h"
#include "saveddoubts.h"
#include "startup.h"
#include "themenotifier.h"

#include <QJsonDocument>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <nlohmann/json.hpp>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

using namespace quorval;

class JourneyTest : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  local::LocalBackend backend;
  std::unique_ptr<PreferenceStore> preferences;
  CredentialStore credentials;
  std::unique_ptr<AppHarness> app;

  QString dataPath(const char *name) const { return home.filePath(QString::fromLatin1(name)); }

  // Start-up as main runs it, on the preference file and credential store that outlive each run.
  bool startApp() {
    app = std::make_unique<AppHarness>(BackendSettings{backend.url(), backend.anonKey()}, credentials, *preferences);
    return app->start();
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
  bool clickTile(int index) {
    QQuickItem *grid = app->find(QStringLiteral("paletteGrid"));
    if (!grid)
      return false;
    QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 2 /* Contain */));
    return app->click(QStringLiteral("tile%1").arg(index), grid);
  }
  QString boxValue(const char *box) {
    QQuickItem *item = app->find(QLatin1String(box));
    return item ? app->find(QStringLiteral("value"), item)->property("text").toString() : QString();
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
    QVERIFY(startApp());
    QVERIFY(app->signInThroughTheScreen());
    QCOMPARE(app->depth(), 1);
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("DashboardScreen"));

    // Home → the course → the 90-question demo paper.
    QVERIFY(app->click(QStringLiteral("courseCard")));
    QVERIFY(app->waitForTop(QStringLiteral("CourseDetailScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(app->find(QStringLiteral("paperCard1")), 15000);
    QCOMPARE(
        app->find(QStringLiteral("paperTitle"), app->find(QStringLiteral("paperCard1")))->property("text").toString(),
        QStringLiteral("OFFICE ASSISTANT MOCK"));
    QVERIFY(app->click(QStringLiteral("startButton"), app->find(QStringLiteral("paperCard1"))));
    QVERIFY(app->waitForTop(QStringLiteral("CbtSimulatorScreen")));
    QObject *state = examState();
    QVERIFY(state);
    QTRY_VERIFY_WITH_TIMEOUT(!state->property("loading").toBool(), 15000);
    QVERIFY(!state->property("failed").toBool());
    QCOMPARE(state->property("questionCount").toInt(), 90);
    QCOMPARE(call(state, "statusAt", 0), QStringLiteral("not-ans"));

    // Answer, mark, clear and move.
    QVERIFY(app->click(QStringLiteral("optionD"))); // question 1: right
    QVERIFY(app->click(QStringLiteral("saveNextButton")));
    QVERIFY(app->click(QStringLiteral("optionC"))); // question 2: wrong (A is right)
    QVERIFY(app->click(QStringLiteral("reviewButton")));
    QVERIFY(app->click(QStringLiteral("reviewButton"))); // question 3: marked without an answer
    QVERIFY(app->click(QStringLiteral("optionB")));      // question 4: chosen, then cleared
    QVERIFY(app->click(QStringLiteral("clearButton")));
    QVERIFY(app->click(QStringLiteral("saveNextButton")));
    QCOMPARE(state->property("currentIndex").toInt(), 4);
    QVERIFY(app->click(QStringLiteral("prevButton")));
    QCOMPARE(state->property("currentIndex").toInt(), 3);
    QStringList statuses;
    for (int i = 0; i < 5; ++i)
      statuses << call(state, "statusAt", i);
    QCOMPARE(statuses, (QStringList{"ans", "ans-review", "review", "not-ans", "not-ans"}));

    // Jump by tile and by section tab, the text size, pause and resume.
    QVERIFY(clickTile(40));
    QCOMPARE(state->property("currentIndex").toInt(), 40);
    QVERIFY(app->click(QStringLiteral("optionA")));
    QVERIFY(app->click(QStringLiteral("saveNextButton")));
    QVERIFY(app->click(QStringLiteral("sectionTab1")));
    const int sectionStart = state->property("currentIndex").toInt();
    QVERIFY(sectionStart > 41);
    const double font = state->property("fontSize").toDouble();
    QVERIFY(app->click(QStringLiteral("fontUp")));
    QCOMPARE(state->property("fontSize").toDouble(), font + 2);
    QVERIFY(app->click(QStringLiteral("pauseButton")));
    QVERIFY(state->property("paused").toBool());
    QVERIFY(app->click(QStringLiteral("pauseButton")));
    QVERIFY(!state->property("paused").toBool());

    // The window loses the focus: the warning, and the attempt resumes from it.
    AppLifecycle::global().apply(Qt::ApplicationInactive, false);
    QTRY_VERIFY(AppHarness::clickable(app->find(QStringLiteral("resumeButton"))));
    QVERIFY(state->property("paused").toBool());
    AppLifecycle::global().apply(Qt::ApplicationActive, true);
    QVERIFY(app->click(QStringLiteral("resumeButton")));
    QTRY_VERIFY(!state->property("paused").toBool());
    QObject *warning = app->top()->findChild<QObject *>(QStringLiteral("cheatDialog"));
    QVERIFY(warning);
    QTRY_VERIFY(!warning->property("visible").toBool()); // closed, and its scrim gone

    // Two saved doubts: the question of the section tab and question 1.
    QVERIFY(app->click(QStringLiteral("starButton")));
    QVERIFY(clickTile(0));
    QVERIFY(app->click(QStringLiteral("starButton")));
    const QString doubts = QString::fromLatin1(saveddoubts::PreferenceKey);
    QTRY_COMPARE(preferences->getStringList(doubts).size(), 2);

    // Submit through the summary, once the confirmation bar over the panel has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!app->find(QStringLiteral("messageBar"))->isVisible(), 5000);
    QVERIFY(app->click(QStringLiteral("submitTestButton")));
    QVERIFY(app->click(QStringLiteral("finalSubmit")));
    QVERIFY(app->waitForTop(QStringLiteral("ResultScreen")));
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
    QCOMPARE(app->find(QStringLiteral("timeTaken"))->property("text").toString(),
             QStringLiteral("Time Taken: ") + QString::fromStdString(figures["timeTaken"].get<std::string>()));
    QCOMPARE(boxValue("finalScoreBox"), QStringLiteral("1.75"));

    // View Solutions, and back to the same page.
    QQuickItem *result = app->top();
    reveal(app->find(QStringLiteral("viewSolutionsButton")));
    QVERIFY(app->click(QStringLiteral("viewSolutionsButton")));
    QVERIFY(app->waitForTop(QStringLiteral("CbtSimulatorScreen")));
    QVERIFY(examState()->property("reviewMode").toBool());
    QVERIFY(app->click(QStringLiteral("exitButton")));
    QVERIFY(app->waitForTop(QStringLiteral("ResultScreen")));
    QCOMPARE(app->top(), result);
    QCOMPARE(preferences->getStringList(history).size(), 1);

    // Dashboard: a new shell and nothing under it.
    reveal(app->find(QStringLiteral("dashboardButton")));
    QVERIFY(app->click(QStringLiteral("dashboardButton")));
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
    QCOMPARE(app->depth(), 1);

    // History lists the attempt and reopens it in review mode, downloading the paper again.
    QVERIFY(app->selectRail(2));
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("HistoryScreen"));
    QTRY_VERIFY(app->find(QStringLiteral("historyCard0")));
    QCOMPARE(app->find(QStringLiteral("title"), app->find(QStringLiteral("historyCard0")))->property("text").toString(),
             QStringLiteral("OFFICE ASSISTANT MOCK"));
    QCOMPARE(app->find(QStringLiteral("badge"), app->find(QStringLiteral("historyCard0")))->property("text").toString(),
             QStringLiteral("1.8"));
    app->clickAt(app->find(QStringLiteral("historyCard0")));
    QVERIFY(app->waitForTop(QStringLiteral("CbtSimulatorScreen")));
    QObject *review = examState();
    QVERIFY(review->property("reviewMode").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!review->property("loading").toBool(), 15000);
    QCOMPARE(call(review, "answerAt", 0), QStringLiteral("D"));
    QCOMPARE(call(review, "answerAt", 1), QStringLiteral("C"));
    QCOMPARE(call(review, "answerAt", 40), QStringLiteral("A"));
    QVERIFY(app->click(QStringLiteral("exitButton")));
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));

    // Doubts: the saved question opens first in a new timed attempt.
    QVERIFY(app->selectRail(1));
    QTRY_VERIFY(app->find(QStringLiteral("doubtCard1")));
    app->clickAt(app->find(QStringLiteral("doubtCard1")));
    QVERIFY(app->waitForTop(QStringLiteral("CbtSimulatorScreen")));
    QObject *again = examState();
    QTRY_VERIFY_WITH_TIMEOUT(!again->property("loading").toBool(), 15000);
    QVERIFY(!again->property("reviewMode").toBool());
    QCOMPARE(again->property("currentIndex").toInt(), 0);
    QCOMPARE(again->property("elapsedSeconds").toInt(), 0);
    QCOMPARE(call(again, "answerAt", 0), QString()); // a new attempt, not the old answers
    QVERIFY(app->click(QStringLiteral("exitButton")));
    QVERIFY(app->click(QStringLiteral("confirmButton")));
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("BookmarksScreen"));

    // A restart before signing out lands on Home and keeps history and doubts.
    app.reset();
    QVERIFY(startApp());
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("DashboardScreen"));
    QVERIFY(app->selectRail(2));
    QTRY_VERIFY(app->find(QStringLiteral("historyCard0")));
    QVERIFY(app->selectRail(1));
    QTRY_VERIFY(app->find(QStringLiteral("doubtCard1")));

    // Profile → Log Out From Device → the sign-in screen, and again after a restart.
    QVERIFY(app->selectRail(4));
    QTRY_COMPARE(app->find(QStringLiteral("profileName"))->property("text").toString(), QStringLiteral("Asha Patel"));
    QVERIFY(app->click(QStringLiteral("logOutButton")));
    QVERIFY(app->waitForTop(QStringLiteral("AuthScreen")));
    QCOMPARE(app->depth(), 1);
    QVERIFY(!app->client()->hasSession());
    app.reset();
    QVERIFY(startApp());
    QVERIFY(app->waitForTop(QStringLiteral("AuthScreen")));
    QCOMPARE(preferences->getStringList(history).size(), 1);
    QCOMPARE(preferences->getStringList(doubts).size(), 2);
    app.reset();
  }

  // An attempt whose clock reaches 10800 seconds submits itself, once.
  void timerSubmitsOnce() {
    QVERIFY(startApp());
    if (app->topName() == QLatin1String("AuthScreen"))
      QVERIFY(app->signInThroughTheScreen());
    const QString history = QString::fromLatin1(history::PreferenceKey);
    const qsizetype before = preferences->getStringList(history).size();
    QVERIFY(app->click(QStringLiteral("courseCard")));
    QVERIFY(app->waitForTop(QStringLiteral("CourseDetailScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(app->find(QStringLiteral("paperCard1")), 15000);
    QVERIFY(app->click(QStringLiteral("startButton"), app->find(QStringLiteral("paperCard1"))));
    QVERIFY(app->waitForTop(QStringLiteral("CbtSimulatorScreen")));
    QObject *state = examState();
    QTRY_VERIFY_WITH_TIMEOUT(!state->property("loading").toBool(), 15000);
    for (int i = 0; i < 10800 + 5; ++i)
      QMetaObject::invokeMethod(state, "tick");
    QVERIFY(app->waitForTop(QStringLiteral("ResultScreen")));
    QCOMPARE(app->find(QStringLiteral("timeTaken"))->property("text").toString(),
             QStringLiteral("Time Taken: 3h 0m 0s"));
    QTest::qWait(200);
    QCOMPARE(preferences->getStringList(history).size(), before + 1);
    // Leaves no sign-in in the keyring for whatever runs next.
    app->client()->signOut();
    QTest::qWait(300); // the stored session is removed in the background
    app.reset();
  }
};

QTEST_MAIN(JourneyTest)
#include "tst_journey.moc"
