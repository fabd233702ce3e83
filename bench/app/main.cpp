// quorval-bench: the application's start-up, screens and memory, each next to a bare Qt Quick
// window (quorval-bench-bare: an ApplicationWindow with one Material button) measured in the same
// run, so the figures hold on a busy machine. Prints "name: value" lines; nothing passes or fails.
//   quorval-bench [--runs N] [--idle-seconds S] [--xvfb]
// The figures and what they are held to:
//   startup_ratio         median first frame of the quorval program over the bare window's   <= 1.2
//   paper_open_ms         "Start" to the first question drawn, 90-question paper on loopback <= 150
//   action_redraw_ms      "Save & Next" to the next frame                                   <= 8
//   rss_mb_over_bare      resident memory after an attempt and its result, minus the bare's  <= 40
//   history_1000_open_ms  the History page with 1 000 records to its first frame            <= 200
//   exam_idle_cpu_pct     processor time of the exam screen, clock running, untouched        <= 3
// Without a display the windows are drawn offscreen; --xvfb runs everything under xvfb-run.
// The start-up runs start the real programs (beside this one) with a private home, data folder
// and no desktop registration; the other figures drive the application's QML in this process,
// signed in to the local backend with the demo data.

#include "appharness.h"
#include "backendclient.h"
#include "credentialstore.h"
#include "examfixtures.h"
#include "historyrecords.h"
#include "localbackend.h"
#include "paperloader.h"
#include "preferencestore.h"
#include "responses.h"
#include "standinbrowser.h"
#include "startup.h"
#include "urlopener.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

using namespace quorval;

namespace {

constexpr int SettleMs = 700;      // lets transitions, ripples and replies end before a measurement
constexpr int WaitLimitMs = 30000; // longest wait for anything

void print(const char *name, double value, int decimals = 1) {
  std::printf("%s: %.*f\n", name, decimals, value);
  std::fflush(stdout);
}

void printText(const char *name, const QString &value) {
  std::printf("%s: %s\n", name, qPrintable(value));
  std::fflush(stdout);
}

double median(std::vector<double> values) {
  if (values.empty())
    return -1;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs = WaitLimitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs)
      return false;
    wait(10);
  }
  return true;
}

// Resident memory of a process in MB, from /proc; -1 when it cannot be read.
double residentMb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// ---- Start-up of the two programs -------------------------------------------------------------

struct Start {
  double firstFrameMs = -1;
  double residentMb = -1;
};

// Starts program with the first-frame report on, times it to its "first frame" line, reads its
// resident memory once it has settled, and ends it.
Start startOnce(const QString &program, const QProcessEnvironment &environment, const QString &instance) {
  QProcessEnvironment env = environment;
  env.insert(QStringLiteral("QUORVAL_REPORT_FIRST_FRAME"), QStringLiteral("1"));
  env.insert(QStringLiteral("QUORVAL_INSTANCE"), instance);
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardErrorFile(QProcess::nullDevice());
  Start result;
  QEventLoop loop;
  QElapsedTimer clock;
  QByteArray output;
  QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&]() {
    output += process.readAllStandardOutput();
    if (result.firstFrameMs < 0 && output.contains("first frame")) {
      result.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
      loop.quit();
    }
  });
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(WaitLimitMs, &loop, &QEventLoop::quit);
  clock.start();
  process.start(program, {});
  loop.exec();
  if (result.firstFrameMs >= 0) {
    wait(SettleMs);
    result.residentMb = residentMb(process.processId());
  } else {
    std::fprintf(stderr, "quorval-bench: %s showed no first frame\n", qPrintable(program));
  }
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
  return result;
}

struct StartupFigures {
  double quorvalMs = -1, bareMs = -1, quorvalMb = -1, bareMb = -1;
};

// One unmeasured start of each, then runs starts of each taken in turn.
StartupFigures measureStartup(const QString &folder, int runs, const QProcessEnvironment &environment) {
  const QString quorval = folder + QStringLiteral("/quorval");
  const QString bare = folder + QStringLiteral("/quorval-bench-bare");
  StartupFigures figures;
  for (const QString &program : {quorval, bare})
    if (!QFile::exists(program)) {
      std::fprintf(stderr, "quorval-bench: %s is missing (build the targets quorval and quorval-bench-bare)\n",
                   qPrintable(program));
      return figures;
    }
  std::vector<double> quorvalMs, bareMs, quorvalMb, bareMb;
  int serial = 0;
  const QString instance = QStringLiteral("quorval-bench-%1-%2").arg(QCoreApplication::applicationPid());
  startOnce(quorval, environment, instance.arg(++serial));
  startOnce(bare, environment, instance.arg(++serial));
  for (int run = 0; run < runs; ++run) {
    const Start q = startOnce(quorval, environment, instance.arg(++serial));
    const Start b = startOnce(bare, environment, instance.arg(++serial));
    if (q.firstFrameMs >= 0) {
      quorvalMs.push_back(q.firstFrameMs);
      quorvalMb.push_back(q.residentMb);
    }
    if (b.firstFrameMs >= 0) {
      bareMs.push_back(b.firstFrameMs);
      bareMb.push_back(b.residentMb);
    }
  }
  figures.quorvalMs = median(quorvalMs);
  figures.bareMs = median(bareMs);
  figures.quorvalMb = median(quorvalMb);
  figures.bareMb = median(bareMb);
  return figures;
}

// ---- The application in this process ----------------------------------------------------------

// Runs the event loop until a frame reaches the screen for which ready() holds; the time of that
// frame on clock in ms, or -1.
double frameWhen(QQuickWindow *window, const QElapsedTimer &clock, const std::function<bool()> &ready) {
  QEventLoop loop;
  double at = -1;
  QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&]() {
    if (at < 0 && ready()) {
      at = double(clock.nsecsElapsed()) / 1e6;
      loop.quit();
    }
  });
  QTimer::singleShot(WaitLimitMs, &loop, &QEventLoop::quit);
  loop.exec();
  return at;
}

class App {
public:
  QQuickWindow *window = nullptr;

  // Everything a window shows, its popups included.
  [[nodiscard]] QQuickItem *top() const {
    QQuickItem *item = window->contentItem();
    while (item->parentItem())
      item = item->parentItem();
    return item;
  }
  [[nodiscard]] QQuickItem *find(const QString &name) const { return findItem(top(), name); }
  [[nodiscard]] QQuickItem *currentPage() const {
    QQuickItem *stack = find(QStringLiteral("pageStack"));
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
  }
  [[nodiscard]] bool shows(const QString &name) const {
    QQuickItem *item = find(name);
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
  }

  // A left click in the middle of the item, as the window system delivers it.
  bool click(QQuickItem *item) const {
    if (!item || !item->isVisible())
      return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
  }
  bool click(const QString &name) const { return click(find(name)); }

  // ms from a click on the item to the first frame for which ready() holds; -1 on failure.
  // handledMs, when given, gets the time the click itself took (the handlers and bindings it ran).
  double clickToFrame(const QString &name, const std::function<bool()> &ready, double *handledMs = nullptr) const {
    QQuickItem *item = find(name);
    if (!item)
      return -1;
    QElapsedTimer clock;
    clock.start();
    click(item);
    if (handledMs)
      *handledMs = double(clock.nsecsElapsed()) / 1e6;
    return frameWhen(window, clock, ready);
  }
};

// 1 000 history records of the demo paper, each a full attempt as the result page writes it.
bool storeHistory(PreferenceStore &store, int count) {
  const QByteArray bytes = fixtures::demoPaper();
  const paper::Prepared prepared = paper::prepare(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  if (!prepared.questions)
    return false;
  const QuestionList &questions = *prepared.questions;
  const std::string path = fixtures::demoPaperPath().toStdString();
  const char *const letters[] = {"A", "B", "C", "D"};
  QStringList texts;
  for (int i = 0; i < count; ++i) {
    ResponseMap responses = freshResponses(questions.size());
    for (int q = 0; q < int(questions.size()); ++q) {
      if ((q + i) % 5 == 4)
        continue;
      responses[q]["ans"] = letters[(q * 7 + i) % 4];
      responses[q]["status"] = (q + i) % 11 == 0 ? "ans-review" : "ans";
    }
    const QDate date = QDate(2025, 1, 1).addDays(i % 700);
    texts << QString::fromStdString(
        history::text(history::record("Office Assistant Mock " + std::to_string(i + 1), questions, responses,
                                      1800 + (i * 37) % 9000, path, history::dateText(date))));
  }
  return store.setStringList(QString::fromLatin1(history::PreferenceKey), texts);
}

bool signIn(BackendClient &client) {
  const bool signedIn = StandInBrowser::signIn(client, {}, WaitLimitMs).isEmpty();
  UrlOpener::global().setHandler([](const QUrl &) { return true; });
  return signedIn;
}

struct ScreenFigures {
  double historyOpenMs = -1, historyFirstOpenMs = -1;
  double paperOpenMs = -1, paperFirstOpenMs = -1;
  double actionRedrawMs = -1, actionRedrawMaxMs = -1, actionHandledMs = -1;
  double idleCpuPct = -1, idleFramesPerSecond = -1;
  double resultOpenMs = -1;
  double residentMb = -1, homeResidentMb = -1, historyResidentMb = -1, examResidentMb = -1;
  QString graphicsApi;
};

QString graphicsApiName(QQuickWindow *window) {
  switch (window->rendererInterface()->graphicsApi()) {
  case QSGRendererInterface::Software:
    return QStringLiteral("software");
  case QSGRendererInterface::OpenGL:
    return QStringLiteral("opengl");
  case QSGRendererInterface::Vulkan:
    return QStringLiteral("vulkan");
  default:
    return QStringLiteral("other");
  }
}

// Home → the course → "Start" on the demo paper, the exam screen left alone, "Save & Next", then
// "Submit Test" → "Final Submit" → the result; then "Dashboard" and History holding 1 000 records.
std::optional<ScreenFigures> measureScreens(const QString &dataDir, int runs, int idleSeconds) {
  ScreenFigures figures;
  PreferenceStore preferences(dataDir + QStringLiteral("/preferences.json"));
  PreferenceStore::setGlobal(&preferences);

  local::LocalBackend backend;
  QString problem;
  if (!backend.start(local::LocalBackend::defaultContentDir(), dataDir + QStringLiteral("/localbackend"), 0,
                     &problem)) {
    std::fprintf(stderr, "quorval-bench: the local backend could not start: %s\n", qPrintable(problem));
    return std::nullopt;
  }
  CredentialStore credentials;
  credentials.setMemoryOnly(true);
  BackendClient client(BackendSettings{backend.url(), backend.anonKey()}, &credentials);
  BackendClient::setGlobal(&client);
  bool initialized = false;
  client.initialize([&initialized]() { initialized = true; });
  if (!waitFor([&]() { return initialized; }) || !signIn(client)) {
    std::fprintf(stderr, "quorval-bench: the demo account could not sign in\n");
    return std::nullopt;
  }

  prepareUi();
  QQmlApplicationEngine engine;
  prepareEngine(engine);
  App app;
  showApplication(engine, client, preferences,
                  [&app](QObject *root) { app.window = qobject_cast<QQuickWindow *>(root); });
  if (!waitFor([&]() { return app.window != nullptr; }) ||
      !waitFor([&]() { return app.shows(QStringLiteral("DashboardScreen")); })) {
    std::fprintf(stderr, "quorval-bench: the shell did not open on Home\n");
    return std::nullopt;
  }
  app.window->requestActivate();
  figures.graphicsApi = graphicsApiName(app.window);
  wait(SettleMs);
  figures.homeResidentMb = residentMb(QCoreApplication::applicationPid());

  // The catalogue, and the demo paper's "Start".
  app.click(QStringLiteral("courseCard"));
  const QString paperFile = QFileInfo(fixtures::demoPaperPath()).fileName();
  QQuickItem *startButton = nullptr;
  waitFor([&]() {
    QQuickItem *list = app.find(QStringLiteral("paperList"));
    if (!list || !list->isVisible() || list->property("count").toInt() == 0)
      return false;
    for (int i = 0; i < list->property("count").toInt(); ++i) {
      QQuickItem *card = app.find(QStringLiteral("paperCard%1").arg(i));
      if (card && card->property("filePath").toString().endsWith(paperFile))
        startButton = findItem(card, QStringLiteral("startButton"));
    }
    return startButton != nullptr;
  });
  if (!startButton) {
    std::fprintf(stderr, "quorval-bench: the catalogue does not list %s\n", qPrintable(paperFile));
    return std::nullopt;
  }
  wait(SettleMs);

  const auto examScreen = [&]() -> QQuickItem * {
    QQuickItem *page = app.currentPage();
    return page && page->objectName() == QLatin1String("CbtSimulatorScreen") ? page : nullptr;
  };
  const auto examState = [&]() -> QObject * {
    QQuickItem *page = examScreen();
    return page ? page->property("screenState").value<QObject *>() : nullptr;
  };
  const auto questionDrawn = [&]() {
    QObject *state = examState();
    QQuickItem *page = examScreen();
    QQuickItem *body = page ? findItem(page, QStringLiteral("questionBody")) : nullptr;
    return state && !state->property("loading").toBool() && body && body->isVisible() && body->height() > 0;
  };
  std::vector<double> openMs;
  for (int run = 0; run <= runs; ++run) {
    QElapsedTimer clock;
    clock.start();
    app.click(startButton);
    const double ms = frameWhen(app.window, clock, questionDrawn);
    if (ms < 0) {
      std::fprintf(stderr, "quorval-bench: the exam screen did not draw a question\n");
      return std::nullopt;
    }
    if (run == 0)
      figures.paperFirstOpenMs = ms;
    openMs.push_back(ms);
    wait(SettleMs);
    if (run == runs)
      break; // the last one stays open
    QMetaObject::invokeMethod(examScreen(), "closeScreen");
    if (!waitFor([&]() {
          return app.currentPage() && app.currentPage()->objectName() == QLatin1String("CourseDetailScreen");
        })) {
      std::fprintf(stderr, "quorval-bench: the exam screen did not close\n");
      return std::nullopt;
    }
    wait(SettleMs);
    startButton = nullptr;
    waitFor([&]() {
      for (int i = 0; i < 20 && !startButton; ++i) {
        QQuickItem *card = app.find(QStringLiteral("paperCard%1").arg(i));
        if (card && card->property("filePath").toString().endsWith(paperFile))
          startButton = findItem(card, QStringLiteral("startButton"));
      }
      return startButton != nullptr;
    });
  }
  figures.paperOpenMs = median(openMs);

  // The exam screen left alone, its clock running.
  QObject *state = examState();
  if (!state || state->property("paused").toBool() || !state->property("clockRunning").toBool())
    std::fprintf(stderr, "quorval-bench: the exam clock is not running; the idle figure is not the exam's\n");
  int frames = 0;
  const auto counter = QObject::connect(app.window, &QQuickWindow::frameSwapped, app.window, [&frames]() { ++frames; });
  const double processorBefore = processorSeconds();
  QElapsedTimer idle;
  idle.start();
  wait(idleSeconds * 1000);
  const double wall = double(idle.nsecsElapsed()) / 1e9;
  figures.idleCpuPct = (processorSeconds() - processorBefore) / wall * 100.0;
  figures.idleFramesPerSecond = frames / wall;
  QObject::disconnect(counter);

  // "Save & Next" on an unanswered question and on an answered one, taken in turn.
  std::vector<double> redrawMs, handledMs;
  for (int run = 0; run < std::max(runs, 10) * 2; ++run) {
    if (run % 2)
      app.click(QStringLiteral("optionB"));
    wait(SettleMs / 2);
    const int before = state->property("currentIndex").toInt();
    double handled = 0;
    const double ms = app.clickToFrame(
        QStringLiteral("saveNextButton"), [&]() { return state->property("currentIndex").toInt() != before; },
        &handled);
    handledMs.push_back(handled);
    if (ms < 0) {
      std::fprintf(stderr, "quorval-bench: \"Save & Next\" did not move on\n");
      return std::nullopt;
    }
    redrawMs.push_back(ms);
    wait(SettleMs / 2);
  }
  figures.actionRedrawMs = median(redrawMs);
  figures.actionRedrawMaxMs = *std::max_element(redrawMs.begin(), redrawMs.end());
  figures.actionHandledMs = median(handledMs);

  figures.examResidentMb = residentMb(QCoreApplication::applicationPid());

  // Submit through the summary; the result page takes the exam screen's place.
  app.click(QStringLiteral("submitTestButton"));
  if (!waitFor([&]() { return app.shows(QStringLiteral("finalSubmit")); })) {
    std::fprintf(stderr, "quorval-bench: the submit summary did not open\n");
    return std::nullopt;
  }
  wait(SettleMs);
  figures.resultOpenMs = app.clickToFrame(QStringLiteral("finalSubmit"), [&]() {
    QQuickItem *page = app.currentPage();
    return page && page->objectName() == QLatin1String("ResultScreen") && page->isVisible();
  });
  if (figures.resultOpenMs < 0) {
    std::fprintf(stderr, "quorval-bench: the result page did not open\n");
    return std::nullopt;
  }
  wait(SettleMs * 2);
  figures.residentMb = residentMb(QCoreApplication::applicationPid());

  // A long history in place of the one attempt, and a new shell, as "Dashboard" opens it.
  if (!storeHistory(preferences, 1000)) {
    std::fprintf(stderr, "quorval-bench: could not store the history records\n");
    return std::nullopt;
  }
  QMetaObject::invokeMethod(app.currentPage(), "goToDashboard");
  if (!waitFor([&]() { return app.shows(QStringLiteral("DashboardScreen")); })) {
    std::fprintf(stderr, "quorval-bench: \"Dashboard\" did not lead Home\n");
    return std::nullopt;
  }
  wait(SettleMs);

  // History: from the rail's click to the first frame with the list filled.
  std::vector<double> historyMs;
  for (int run = 0; run < runs; ++run) {
    const double ms = app.clickToFrame(QStringLiteral("railDestination2"), [&]() {
      QQuickItem *list = app.find(QStringLiteral("historyList"));
      return list && list->isVisible() && list->property("count").toInt() > 0;
    });
    if (ms < 0) {
      std::fprintf(stderr, "quorval-bench: the History page did not show its records\n");
      return std::nullopt;
    }
    if (run == 0)
      figures.historyFirstOpenMs = ms;
    historyMs.push_back(ms);
    wait(SettleMs);
    app.click(QStringLiteral("railDestination0"));
    waitFor([&]() { return app.shows(QStringLiteral("DashboardScreen")); });
    wait(SettleMs);
  }
  figures.historyOpenMs = median(historyMs);
  figures.historyResidentMb = residentMb(QCoreApplication::applicationPid());

  BackendClient::setGlobal(nullptr);
  PreferenceStore::setGlobal(nullptr);
  return figures;
}

// Runs this program again under xvfb-run; returns only when that cannot be done.
void execUnderXvfb(int argc, char *argv[]) {
  QByteArray xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).toLocal8Bit();
  if (xvfbRun.isEmpty()) {
    std::fprintf(stderr, "quorval-bench: xvfb-run is not installed; drawing offscreen\n");
    return;
  }
  std::vector<char *> arguments;
  QByteArray serverArguments("-screen 0 1600x1000x24");
  arguments.push_back(xvfbRun.data());
  arguments.push_back(const_cast<char *>("-a"));
  arguments.push_back(const_cast<char *>("-s"));
  arguments.push_back(serverArguments.data());
  QByteArray self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
  arguments.push_back(self.isEmpty() ? argv[0] : self.data());
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) != "--xvfb")
      arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  setenv("QUORVAL_BENCH_UNDER_XVFB", "1", 1);
  unsetenv("QT_QPA_PLATFORM");
  execv(xvfbRun.constData(), arguments.data());
  std::perror("quorval-bench: xvfb-run");
}

} // namespace

int main(int argc, char *argv[]) {
  bool xvfb = false;
  for (int i = 1; i < argc; ++i)
    xvfb = xvfb || std::string(argv[i]) == "--xvfb";
  if (xvfb && qEnvironmentVariableIsEmpty("QUORVAL_BENCH_UNDER_XVFB"))
    execUnderXvfb(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  // A private home for this process and the programs it starts: no preference, session, cache or
  // desktop entry of the user's is read or written.
  QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quorval-bench-XXXXXX"));
  if (!home.isValid()) {
    std::fprintf(stderr, "quorval-bench: no temporary folder\n");
    return 1;
  }
  const QString homePath = home.path();
  for (const auto &[name, sub] :
       {std::pair{"HOME", ""}, std::pair{"XDG_CONFIG_HOME", "/.config"}, std::pair{"XDG_DATA_HOME", "/.local/share"},
        std::pair{"XDG_CACHE_HOME", "/.cache"}, std::pair{"XDG_STATE_HOME", "/.local/state"}}) {
    QDir().mkpath(homePath + QLatin1String(sub));
    qputenv(name, (homePath + QLatin1String(sub)).toLocal8Bit());
  }
  qputenv("QUORVAL_NO_REGISTER", "1");
  // The programs' data folder; this process keeps its own beside it.
  qputenv("QUORVAL_DATA_DIR", (homePath + QStringLiteral("/programs")).toLocal8Bit());

  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Quorval"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Prints Quorval's start-up, screen and memory figures."));
  parser.addHelpOption();
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per figure (at least 5)."),
                                      QStringLiteral("N"), QStringLiteral("7"));
  const QCommandLineOption idleOption(QStringLiteral("idle-seconds"),
                                      QStringLiteral("How long the exam screen is left alone."), QStringLiteral("S"),
                                      QStringLiteral("10"));
  const QCommandLineOption xvfbOption(QStringLiteral("xvfb"), QStringLiteral("Run under xvfb-run."));
  parser.addOption(runsOption);
  parser.addOption(idleOption);
  parser.addOption(xvfbOption);
  parser.process(app);
  const int runs = std::max(5, parser.value(runsOption).toInt());
  const int idleSeconds = std::max(1, parser.value(idleOption).toInt());

  printText("platform", QGuiApplication::platformName());
  print("runs", runs, 0);

  const StartupFigures startup =
      measureStartup(QCoreApplication::applicationDirPath(), runs, QProcessEnvironment::systemEnvironment());
  print("startup_quorval_ms", startup.quorvalMs);
  print("startup_bare_ms", startup.bareMs);
  print("startup_ratio", startup.bareMs > 0 && startup.quorvalMs > 0 ? startup.quorvalMs / startup.bareMs : -1, 2);
  print("startup_quorval_rss_mb", startup.quorvalMb);
  print("bare_rss_mb", startup.bareMb);

  const QString dataDir = homePath + QStringLiteral("/in-process");
  QDir().mkpath(dataDir);
  qputenv("QUORVAL_DATA_DIR", dataDir.toLocal8Bit());
  const std::optional<ScreenFigures> screens = measureScreens(dataDir, runs, idleSeconds);
  if (!screens)
    return 1;
  printText("graphics_api", screens->graphicsApi);
  print("history_1000_open_ms", screens->historyOpenMs);
  print("history_1000_first_open_ms", screens->historyFirstOpenMs);
  print("paper_open_ms", screens->paperOpenMs);
  print("paper_first_open_ms", screens->paperFirstOpenMs);
  print("exam_idle_cpu_pct", screens->idleCpuPct, 2);
  print("exam_idle_frames_per_s", screens->idleFramesPerSecond, 2);
  print("action_redraw_ms", screens->actionRedrawMs, 2);
  print("action_redraw_max_ms", screens->actionRedrawMaxMs, 2);
  print("action_handled_ms", screens->actionHandledMs, 2);
  print("result_open_ms", screens->resultOpenMs);
  print("rss_home_mb", screens->homeResidentMb);
  print("rss_exam_mb", screens->examResidentMb);
  print("rss_mb", screens->residentMb);
  print("rss_after_history_1000_mb", screens->historyResidentMb);
  print("rss_mb_over_bare", screens->residentMb > 0 && startup.bareMb > 0 ? screens->residentMb - startup.bareMb : -1);
  return 0;
}
