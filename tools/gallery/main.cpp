// quorval-gallery --out DIR: draws every screen offscreen, light and dark, 1280 and 760 units
// wide, into DIR/<Screen>[-<state>]-<light|dark>-<width>.png, on the embedded local backend with
// the demo data.

#include "appfonts.h"
#include "applifecycle.h"
#include "backendclient.h"
#include "credentialstore.h"
#include "examfixtures.h"
#include "localbackend.h"
#include "mainscreenstate.h"
#include "preferencestore.h"
#include "recordsgallery.h"
#include "standinbrowser.h"
#include "startup.h"
#include "themenotifier.h"
#include "urlopener.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <memory>
#include <span>

// Registers the statically linked QML plugin so that the "import" of the module in the host page
// resolves.
Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

namespace {

// SecondAccount: the second demo account is signed in instead of the first.
enum class Needs { SignedOut, SignedIn, SecondAccount };

// One picture a line: screen, state ("" for none), which demo user is signed in, and the QML
// that builds the page (inside the module Quorval).
struct Shot {
  // First part of the picture's file name, and the value that --only is compared with.
  const char *screen;
  // Added to the file name after a hyphen, and only when it is not empty.
  const char *state;
  // Chooses the pass of main's sign-in loop in which this shot is drawn.
  Needs needs;
  // Pasted as it stands as the body of the AppFrame's initialPage Component in hostQml.
  const char *qml;
  int onlyWidth = 0; // drawn at this width alone; 0: at every width
};

// Exam screens for the pictures, as the context property gallery: attempts and reviews of the
// demo paper (and of a paper with pictures) brought to a given point once they have loaded.
class GallerySupport : public QObject {
  Q_OBJECT

public:
  // fresh, midway (all five statuses), paused, passage, pictures
  Q_INVOKABLE quorval::CbtSimulatorScreenState *exam(QObject *owner, const QString &kind) {
    using namespace quorval;
    // "pictures" selects the picture paper and its title. Every other kind uses the demo paper,
    // and a kind with no branch below, such as "fresh", leaves the attempt as it loaded.
    const bool pictures = kind == QLatin1String("pictures");
    CbtSimulatorScreenState *state = fixtures::attempt(
        owner, pictures ? fixtures::picturePaper() : fixtures::demoPaper(),
        pictures ? QStringLiteral("Picture Practice Set") : QStringLiteral("Office Assistant Mock 12-05-2024"));
    // The flag is shared with the lambda so the setup steps run once, on the first loadChanged
    // that finds loading finished. Later loadChanged signals then do nothing.
    auto done = std::make_shared<bool>(false);
    // Uses state as the context object, so the connection ends when the state is destroyed.
    connect(state, &CbtSimulatorScreenState::loadChanged, state, [state, kind, done]() {
      if (*done || state->isLoading())
        return;
      *done = true;
      if (kind == QLatin1String("midway")) {
        state->selectOption(QStringLiteral("D"));
        state->actionSaveNext(); // 0 ans
        state->actionSaveNext(); // 1 not-ans
        state->actionReview();   // 2 review
        state->selectOption(QStringLiteral("B"));
        state->actionReview(); // 3 ans-review
        state->selectOption(QStringLiteral("A"));
        state->actionSaveNext(); // 4 ans
        // Visits question 9 and then settles on question 6, where C is selected but not saved.
        state->jumpToQuestion(9);
        state->jumpToQuestion(6);
        state->selectOption(QStringLiteral("C"));
        for (int i = 0; i < 1234; ++i)
          state->tick();
      } else if (kind == QLatin1String("paused")) {
        // Lets 600 ticks pass before pausing, so the paused screen shows time already used.
        for (int i = 0; i < 600; ++i)
          state->tick();
        state->togglePause();
      } else if (kind == QLatin1String("passage")) {
        // The "passage" picture depends on question 80 of the demo paper.
        state->jumpToQuestion(80);
      }
    });
    // Returned while still loading: the steps above run later, when loadChanged arrives.
    return state;
  }
  // Review of the demo paper: 1 right, 2 wrong, 3 unanswered; shows the question at index.
  Q_INVOKABLE quorval::CbtSimulatorScreenState *review(QObject *owner, int index) {
    using namespace quorval;
    // Question 2 gets no answer, so review index 2 shows an unanswered question. The shot names
    // rely on D being right for question 0 and C being wrong for question 1.
    CbtSimulatorScreenState *state =
        fixtures::review(owner, fixtures::demoPaper(), QStringLiteral("Office Assistant Mock 12-05-2024"),
                         {{0, QStringLiteral("D")}, {1, QStringLiteral("C")}, {5, QStringLiteral("A")}});
    auto done = std::make_shared<bool>(false);
    connect(state, &CbtSimulatorScreenState::loadChanged, state, [state, index, done]() {
      if (*done || state->isLoading())
        return;
      *done = true;
      // Steps forward from the first question, so index 2 means two calls and ends on question 2.
      for (int i = 0; i < index; ++i)
        state->reviewNextQuestion();
    });
    return state;
  }
  Q_INVOKABLE QUrl examPage() const { return quorval::MainScreenState::pageUrl(QStringLiteral("CbtSimulatorScreen")); }
  // A solid 480×300 image as data, which the "zoom" shot hands to showZoomDialog.
  Q_INVOKABLE QString picture() const { return quorval::fixtures::dataImage(QColor(0x0D, 0x6E, 0xFD), 480, 300); }
  Q_INVOKABLE void setFocused(bool focused) {
    // The "anti-cheat" shot sets the application inactive and unfocused. render sets it active
    // again before every shot, so the change never reaches the next picture.
    quorval::AppLifecycle::global().apply(focused ? Qt::ApplicationActive : Qt::ApplicationInactive, focused);
  }
};

// In the exam entries a 1 ms Timer delays the push until base sits in the StackView, because
// base.StackView.view is read there. The pushed page is kept in s so that follow-up calls such as
// showPalette reach the exam page.
const Shot Shots[] = {
    {"AuthScreen", "", Needs::SignedOut, "AuthScreen {}"},
    {"AuthScreen", "signing-in", Needs::SignedOut, "AuthScreen { Component.onCompleted: screenState.googleSignIn() }"},
    {"MainScreen", "", Needs::SignedIn, "MainScreen {}"},
    // The exam screen is pushed over a page, as the application opens it.
    {"CbtSimulatorScreen", "fresh", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'fresh') }, StackView.Immediate); "
     "} } }"},
    {"CbtSimulatorScreen", "midway", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'midway') }, "
     "StackView.Immediate); } } }"},
    {"CbtSimulatorScreen", "paused", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'paused') }, "
     "StackView.Immediate); } } }"},
    {"CbtSimulatorScreen", "review-right", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.review(base, 0) }, StackView.Immediate); } } "
     "}"},
    {"CbtSimulatorScreen", "review-wrong", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.review(base, 1) }, StackView.Immediate); } } "
     "}"},
    {"CbtSimulatorScreen", "review-unanswered", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.review(base, 2) }, StackView.Immediate); } } "
     "}"},
    {"CbtSimulatorScreen", "passage", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'passage') }, "
     "StackView.Immediate); } } }"},
    {"CbtSimulatorScreen", "image-options", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'pictures') }, "
     "StackView.Immediate); } } }"},
    {"CbtSimulatorScreen", "summary", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'midway') }, "
     "StackView.Immediate); s.showPreSubmitSummary(); } } }"},
    {"CbtSimulatorScreen", "exit", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'midway') }, "
     "StackView.Immediate); s.leave(); } } }"},
    {"CbtSimulatorScreen", "anti-cheat", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'midway') }, "
     "StackView.Immediate); gallery.setFocused(false); } } }"},
    {"CbtSimulatorScreen", "zoom", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'pictures') }, "
     "StackView.Immediate); s.showZoomDialog(gallery.picture()); } } }"},
    {"CbtSimulatorScreen", "drawer", Needs::SignedIn,
     "Item { id: base; Timer { running: true; interval: 1; onTriggered: { const s = "
     "base.StackView.view.push(gallery.examPage(), { screenState: gallery.exam(base, 'midway') }, "
     "StackView.Immediate); s.showPalette(); } } }",
     760},
    // The records: results as the exam hands them over, the two rail pages with and without records.
    {"ResultScreen", "mixed", Needs::SignedIn, "ResultScreen { screenState: records.result('mixed') }"},
    {"ResultScreen", "mixed-end", Needs::SignedIn,
     "ResultScreen { id: page; screenState: records.result('mixed'); Component.onCompleted: Qt.callLater(() => { "
     "const f = page.contentChildren[0]; f.contentY = f.contentHeight - f.height; }) }"},
    {"ResultScreen", "share", Needs::SignedIn,
     "ResultScreen { id: page; screenState: records.result('mixed'); Component.onCompleted: Qt.callLater(() => "
     "page.share()) }"},
    {"ResultScreen", "nothing-answered", Needs::SignedIn, "ResultScreen { screenState: records.result('nothing') }"},
    {"ResultScreen", "negative", Needs::SignedIn, "ResultScreen { screenState: records.result('negative') }"},
    {"HistoryScreen", "empty", Needs::SignedIn,
     "MainScreen { property bool filled: records.fill('empty'); Component.onCompleted: screenState.select(2) }"},
    {"HistoryScreen", "records", Needs::SignedIn,
     "MainScreen { property bool filled: records.fill('records'); Component.onCompleted: screenState.select(2) }"},
    {"BookmarksScreen", "empty", Needs::SignedIn,
     "MainScreen { property bool filled: records.fill('empty'); Component.onCompleted: screenState.select(1) }"},
    {"BookmarksScreen", "records", Needs::SignedIn,
     "MainScreen { property bool filled: records.fill('records'); Component.onCompleted: screenState.select(1) }"},
    // The account pages in the shell, as the rail shows them.
    {"AboutScreen", "", Needs::SignedIn, "MainScreen { Component.onCompleted: screenState.select(3) }"},
    {"ProfileScreen", "profile-row", Needs::SignedIn, "MainScreen { Component.onCompleted: screenState.select(4) }"},
    {"ProfileScreen", "full-name-only", Needs::SecondAccount,
     "MainScreen { Component.onCompleted: screenState.select(4) }"},
};

#include "catalogueshots.h"

// A shot is drawn at each width unless its onlyWidth picks one of them.
constexpr int Widths[] = {1280, 760};
constexpr int Height = 800;
constexpr int SettleMs = 700; // lets pictures and backend replies arrive before the grab

// Runs a nested event loop for ms milliseconds so that timers, signals, rendering and deferred
// deletions make progress while the caller waits.
void wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// %1 and %2 become the window size and %3 the shot's QML. Because the shot's QML is inserted last,
// no later arg call scans it for placeholders.
QByteArray hostQml(const Shot &shot, int width) {
  return QStringLiteral(R"(import QtQuick
import QtQuick.Window
import QtQuick.Controls.Material
import Quorval

Window {
    width: %1
    height: %2
    visible: true
    color: ThemeNotifier.pageBackground
    Material.theme: ThemeNotifier.isDark ? Material.Dark : Material.Light
    Material.primary: ThemeNotifier.primary
    Material.accent: ThemeNotifier.primary
    Material.background: ThemeNotifier.pageBackground
    Material.foreground: ThemeNotifier.onBackground

    AppFrame {
        anchors.fill: parent
        initialPage: Component {
            %3
        }
    }
}
)")
      .arg(width)
      .arg(Height)
      .arg(QString::fromUtf8(shot.qml))
      .toUtf8();
}

// Builds the window for one shot, theme and width and waits for it to draw. It grabs the picture
// to out and returns false when the page cannot be built or the file cannot be saved.
bool render(QQmlEngine &engine, const Shot &shot, quorval::ThemeNotifier::Mode mode, int width, const QDir &out) {
  // Sets the theme before the component is created, so the page is built already in that mode.
  quorval::ThemeNotifier::global().setModeImmediately(mode);
  quorval::AppLifecycle::global().apply(Qt::ApplicationActive, true);
  QQmlComponent component(&engine);
  // The qrc URL gives the inline document a name for error messages and a base for relative
  // lookups.
  component.setData(hostQml(shot, width), QUrl(QStringLiteral("qrc:/gallery/Host.qml")));
  // create() returns null when the QML has errors; the cast then yields null and the error branch
  // reports errorString.
  std::unique_ptr<QObject> object(component.create());
  auto *window = qobject_cast<QQuickWindow *>(object.get());
  if (!window) {
    std::fprintf(stderr, "quorval-gallery: %s could not be built: %s\n", shot.screen,
                 qPrintable(component.errorString()));
    return false;
  }
  bool drawn = false;
  // Capturing drawn by reference is sound here, because the window is destroyed at object.reset()
  // before render returns.
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn]() { drawn = true; });
  QElapsedTimer clock;
  clock.start();
  // Waits at most 5 s for a first frame. The settle wait and the grab happen even when none
  // arrived.
  while (!drawn && clock.elapsed() < 5000)
    wait(20);
  wait(SettleMs);

  // For example, ResultScreen with state mixed in dark mode at 760 gives
  // "ResultScreen-mixed-dark-760.png".
  QString name = QString::fromLatin1(shot.screen);
  if (*shot.state)
    name += QLatin1Char('-') + QString::fromLatin1(shot.state);
  name += mode == quorval::ThemeNotifier::Dark ? QStringLiteral("-dark-") : QStringLiteral("-light-");
  name += QString::number(width) + QStringLiteral(".png");
  // Grabbed before the window is destroyed by the reset below.
  const QImage picture = window->grabWindow();
  object.reset();
  wait(50); // let deferred deletions run
  if (picture.isNull() || !picture.save(out.filePath(name))) {
    std::fprintf(stderr, "quorval-gallery: could not save %s\n", qPrintable(name));
    return false;
  }
  std::printf("%s\n", qPrintable(out.filePath(name)));
  return true;
}

// Signs a demo account (empty: the first) in through the stand-in browser.
bool signIn(quorval::BackendClient &client, const QString &account = {}) {
  // An empty failure text means success. A failure only warns, and the signed-in shots are still
  // drawn.
  const QString failure = quorval::StandInBrowser::signIn(client, account);
  if (!failure.isEmpty())
    std::fprintf(stderr, "quorval-gallery: the demo sign-in failed (%s); signed-in screens show no user\n",
                 qPrintable(failure));
  return failure.isEmpty();
}

} // namespace

int main(int argc, char *argv[]) {
  // Chooses the platform before QGuiApplication is built, because the platform is picked at
  // construction. A platform the caller already set is left as it is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The software renderer is selected before any window exists, so grabbing works without a GPU.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Quorval"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Draws Quorval's screens to PNG files."));
  parser.addHelpOption();
  const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                     QStringLiteral("DIR"));
  const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Draw only this screen."),
                                      QStringLiteral("SCREEN"));
  parser.addOption(outOption);
  parser.addOption(onlyOption);
  parser.process(app);
  // Wrong use exits with 2, and failures at run time exit with 1.
  if (!parser.isSet(outOption)) {
    std::fprintf(stderr, "quorval-gallery: --out DIR is required\n");
    return 2;
  }
  const QDir out(parser.value(outOption));
  if (!QDir().mkpath(out.absolutePath())) {
    std::fprintf(stderr, "quorval-gallery: cannot create %s\n", qPrintable(out.absolutePath()));
    return 1;
  }

  using namespace quorval;

  // A private data folder: the gallery never touches the user's preferences or sign-in.
  QTemporaryDir data;
  // Exported so that any code reading QUORVAL_DATA_DIR uses the temporary folder, which is removed
  // when data goes out of scope at exit.
  qputenv("QUORVAL_DATA_DIR", data.path().toUtf8());
  PreferenceStore preferences(data.filePath(QStringLiteral("preferences.json")));
  PreferenceStore::setGlobal(&preferences);

  local::LocalBackend backend;
  QString problem;
  if (!backend.start(local::LocalBackend::defaultContentDir(), data.filePath(QStringLiteral("localbackend")), 0,
                     &problem)) {
    std::fprintf(stderr, "quorval-gallery: the local backend could not start: %s\n", qPrintable(problem));
    return 1;
  }
  CredentialStore credentials;
  // Keeps sign-in credentials in memory only.
  credentials.setMemoryOnly(true);
  BackendClient client(BackendSettings{backend.url(), backend.anonKey()}, &credentials);
  BackendClient::setGlobal(&client);
  bool initialized = false;
  // Polls every 10 ms until the callback has run, so every shot starts with an initialized client.
  // There is no time limit.
  client.initialize([&initialized]() { initialized = true; });
  while (!initialized)
    wait(10);

  prepareUi();
  QQmlEngine engine;
  prepareEngine(engine);
  GallerySupport gallery;
  // The Shots QML calls gallery.exam, gallery.review and the others through this name, and calls
  // records through the next one.
  engine.rootContext()->setContextProperty(QStringLiteral("gallery"), &gallery);
  RecordsGallery records;
  engine.rootContext()->setContextProperty(QStringLiteral("records"), &records);

  // Screens that ask for the browser (sign-in) get one that opens nothing.
  UrlOpener::global().setHandler([](const QUrl &) { return true; });

  int failures = 0;
  // The order matters because sign-in carries over between passes: signed-out shots are drawn
  // first, then the first demo account signs in, then the second replaces it.
  for (const Needs needs : {Needs::SignedOut, Needs::SignedIn, Needs::SecondAccount}) {
    if (needs == Needs::SignedIn) {
      signIn(client);
      // The handler that opens nothing is installed again after every sign-in, so the pictures
      // that follow never open a browser.
      UrlOpener::global().setHandler([](const QUrl &) { return true; });
    }
    // With fewer than two demo accounts the SecondAccount shots are still drawn, but with the
    // first account signed in.
    if (needs == Needs::SecondAccount && backend.accounts().size() > 1) {
      client.signOut();
      signIn(client, backend.accounts().at(1));
      UrlOpener::global().setHandler([](const QUrl &) { return true; });
    }
    for (const auto shots : {std::span<const Shot>(Shots), std::span<const Shot>(CatalogueShots)})
      for (const Shot &shot : shots) {
        if (shot.needs != needs)
          continue;
        // Matches the screen name exactly. For example, --only ResultScreen draws all five
        // ResultScreen states in both themes at both widths.
        if (parser.isSet(onlyOption) && parser.value(onlyOption) != QLatin1String(shot.screen))
          continue;
        for (const auto mode : {ThemeNotifier::Light, ThemeNotifier::Dark})
          for (const int width : Widths)
            if ((shot.onlyWidth == 0 || shot.onlyWidth == width) && !render(engine, shot, mode, width, out))
              ++failures;
      }
  }
  // Exits with 1 when any picture failed, while still drawing all the others.
  return failures == 0 ? 0 : 1;
}

#include "main.moc"
