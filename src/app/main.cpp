// The quorval program: hands a quorval:// link to a running instance, or becomes the instance,
// readies the backend client (the embedded local backend when none is configured) and shows
// the root frame.

#include "backendclient.h"
#include "backendsettings.h"
#include "credentialstore.h"
#include "desktopintegration.h"
#include "localbackend.h"
#include "preferencestore.h"
#include "singleinstance.h"
#include "startup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <memory>
#include <utility>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

namespace {

// One loopback port per user, from the dynamic range.
quint16 embeddedBackendPort() {
  const QByteArray who = QDir::homePath().toUtf8() + qgetenv("USER");
  const QByteArray digest = QCryptographicHash::hash(who, QCryptographicHash::Sha256);
  const auto value = (quint16(quint8(digest[0])) << 8) | quint8(digest[1]);
  return quint16(49152 + value % 16000);
}

QString linkFromArguments(const QStringList &arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments.at(i).startsWith(QLatin1String("quorval://"), Qt::CaseInsensitive))
      return arguments.at(i);
  return {};
}

// With QUORVAL_REPORT_FIRST_FRAME=1 (set by quorval-bench, off otherwise) the line
// "quorval: first frame" goes to stdout once the window's first frame is on the screen.
void reportFirstFrame(QObject *root) {
  auto *window = qobject_cast<QQuickWindow *>(root);
  if (!window || qEnvironmentVariable("QUORVAL_REPORT_FIRST_FRAME") != QLatin1String("1"))
    return;
  auto reported = std::make_shared<bool>(false);
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [reported]() {
    if (std::exchange(*reported, true))
      return;
    std::fputs("quorval: first frame\n", stdout);
    std::fflush(stdout);
  });
}

} // namespace

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Quorval"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorval Pyq"));
  QGuiApplication::setDesktopFileName(QStringLiteral("quorval"));

  using namespace quorval;

  // A link from the browser goes to the instance that started the sign-in.
  const QString link = linkFromArguments(QCoreApplication::arguments());
  if (!link.isEmpty() && SingleInstance::sendToRunning(link))
    return 0;
  SingleInstance instance;
  if (!instance.listen()) {
    // One window per user: the running one comes to the front (or takes the link).
    if (SingleInstance::sendToRunning(link))
      return 0;
    std::fprintf(stderr, "quorval: another Quorval is running but does not answer\n");
    return 1;
  }

  QString problem;
  std::optional<BackendSettings> settings = BackendSettings::fromEnvironment(&problem);
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "quorval: the backend configuration is not usable: %s\n", qPrintable(problem));
    return 1;
  }
  std::unique_ptr<local::LocalBackend> embedded;
  if (!settings) {
    // No backend configured: serve the demo content from this process.
    embedded = std::make_unique<local::LocalBackend>();
    const QString stateDir =
        QFileInfo(PreferenceStore::defaultFilePath()).absolutePath() + QStringLiteral("/localbackend");
    // The same port on every start, so the browser's "always open Quorval" choice for the
    // sign-in page sticks; a free one when another program holds it.
    const QString content = local::LocalBackend::defaultContentDir();
    if (!QDir().mkpath(stateDir) || (!embedded->start(content, stateDir, embeddedBackendPort(), &problem) &&
                                     !embedded->start(content, stateDir, 0, &problem))) {
      std::fprintf(stderr, "quorval: the built-in backend could not start: %s\n", qPrintable(problem));
      return 1;
    }
    settings = BackendSettings{embedded->url(), embedded->anonKey()};
  }

  CredentialStore credentials;
  BackendClient client(*settings, &credentials);
  BackendClient::setGlobal(&client);

  LinkForwarder links(client);
  QObject::connect(&instance, &SingleInstance::linkReceived, &links, &LinkForwarder::deliver);
  if (!link.isEmpty())
    links.deliver(link);

  DesktopIntegration::registerAtStartup();

  prepareUi();
  QQmlApplicationEngine engine;
  prepareEngine(engine);
  showApplication(engine, client, PreferenceStore::global(), [&](QObject *root) {
    if (!root) {
      std::fprintf(stderr, "quorval: the window could not be created\n");
      QMetaObject::invokeMethod(
          qApp, []() { QCoreApplication::exit(1); }, Qt::QueuedConnection);
      return;
    }
    reportFirstFrame(root);
    links.open();
    QObject::connect(&instance, &SingleInstance::activateRequested, root, [root]() { bringToFront(root); });
  });
  return app.exec();
}
