// quorval-gallery --out DIR: draws every screen offscreen, light and dark, 1280 and 760 units
// wide, into DIR/<Screen>[-<state>]-<light|dark>-<width>.png, on the embedded local backend with
// the demo data.

#include "appfonts.h"
#include "backendclient.h"
#include "credentialstore.h"
#include "localbackend.h"
#include "preferencestore.h"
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
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

namespace {

enum class Needs { SignedOut, SignedIn };

// One picture a line: screen, state ("" for none), whether a demo user is signed in, and the
// QML that builds the page (inside the module Quorval).
struct Shot {
  const char *screen;
  const char *state;
  Needs needs;
  const char *qml;
};

const Shot Shots[] = {
    {"AuthScreen", "", Needs::SignedOut, "AuthScreen {}"},
    {"AuthScreen", "signing-in", Needs::SignedOut, "AuthScreen { Component.onCompleted: screenState.googleSignIn() }"},
    {"MainScreen", "", Needs::SignedIn, "MainScreen {}"},
};

constexpr int Widths[] = {1280, 760};
constexpr int Height = 800;
constexpr int SettleMs = 700; // lets pictures and backend replies arrive before the grab

void wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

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

bool render(QQmlEngine &engine, const Shot &shot, quorval::ThemeNotifier::Mode mode, int width, const QDir &out) {
  quorval::ThemeNotifier::global().setModeImmediately(mode);
  QQmlComponent component(&engine);
  component.setData(hostQml(shot, width), QUrl(QStringLiteral("qrc:/gallery/Host.qml")));
  std::unique_ptr<QObject> object(component.create());
  auto *window = qobject_cast<QQuickWindow *>(object.get());
  if (!window) {
    std::fprintf(stderr, "quorval-gallery: %s could not be built: %s\n", shot.screen,
                 qPrintable(component.errorString()));
    return false;
  }
  bool drawn = false;
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn]() { drawn = true; });
  QElapsedTimer clock;
  clock.start();
  while (!drawn && clock.elapsed() < 5000)
    wait(20);
  wait(SettleMs);

  QString name = QString::fromLatin1(shot.screen);
  if (*shot.state)
    name += QLatin1Char('-') + QString::fromLatin1(shot.state);
  name += mode == quorval::ThemeNotifier::Dark ? QStringLiteral("-dark-") : QStringLiteral("-light-");
  name += QString::number(width) + QStringLiteral(".png");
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

// Signs the first demo account in through the stand-in browser.
bool signIn(quorval::BackendClient &client) {
  quorval::StandInBrowser browser;
  browser.install();
  QEventLoop loop;
  QString failure;
  QObject::connect(&browser, &quorval::StandInBrowser::linkReady, &loop,
                   [&](const QUrl &link) { client.handleCallbackLink(link); });
  QObject::connect(&browser, &quorval::StandInBrowser::failed, &loop, [&](const QString &reason) {
    failure = reason;
    loop.quit();
  });
  QObject::connect(&client, &quorval::BackendClient::authStateChanged, &loop, [&](const quorval::AuthEvent &event) {
    if (event.session)
      loop.quit();
  });
  QObject::connect(&client, &quorval::BackendClient::authError, &loop, [&](const QString &message) {
    failure = message;
    loop.quit();
  });
  QTimer::singleShot(20000, &loop, [&]() {
    failure = QStringLiteral("timed out");
    loop.quit();
  });
  client.signInWithGoogle(&loop, [&](const QString &error) {
    if (!error.isEmpty()) {
      failure = error;
      loop.quit();
    }
  });
  loop.exec();
  if (!client.hasSession())
    std::fprintf(stderr, "quorval-gallery: the demo sign-in failed (%s); signed-in screens show no user\n",
                 qPrintable(failure));
  return client.hasSession();
}

} // namespace

int main(int argc, char *argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
  credentials.setMemoryOnly(true);
  BackendClient client(BackendSettings{backend.url(), backend.anonKey()}, &credentials);
  BackendClient::setGlobal(&client);
  bool initialized = false;
  client.initialize([&initialized]() { initialized = true; });
  while (!initialized)
    wait(10);

  prepareUi();
  QQmlEngine engine;
  prepareEngine(engine);

  // Screens that ask for the browser (sign-in) get one that opens nothing.
  UrlOpener::global().setHandler([](const QUrl &) { return true; });

  int failures = 0;
  for (const Needs needs : {Needs::SignedOut, Needs::SignedIn}) {
    if (needs == Needs::SignedIn) {
      signIn(client);
      UrlOpener::global().setHandler([](const QUrl &) { return true; });
    }
    for (const Shot &shot : Shots) {
      if (shot.needs != needs)
        continue;
      if (parser.isSet(onlyOption) && parser.value(onlyOption) != QLatin1String(shot.screen))
        continue;
      for (const auto mode : {ThemeNotifier::Light, ThemeNotifier::Dark})
        for (const int width : Widths)
          if (!render(engine, shot, mode, width, out))
            ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
