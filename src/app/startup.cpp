#include "startup.h"

#include "appfonts.h"
#include "backendclient.h"
#include "constants.h"
#include "messagecenter.h"
#include "preferencestore.h"
#include "themenotifier.h"

#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWindow>

namespace quorval {

namespace {
constexpr auto RootUrl = "qrc:/qt/qml/Quorval/QuorvalApp.qml";
// How long the first window waits for the keyring to give back a stored sign-in. A keyring that
// answers later still restores it: the sign-in screen then gives way to the shell.
constexpr int KeyringWaitAtStartMs = 700;
} // namespace

LinkForwarder::LinkForwarder(BackendClient &backend, QObject *parent) : QObject(parent), client(backend) {}

void LinkForwarder::deliver(const QString &link) {
  if (isOpen)
    client.handleCallbackLink(QUrl(link));
  else
    waiting.append(link);
}

void LinkForwarder::open() {
  isOpen = true;
  for (const QString &link : std::exchange(waiting, {}))
    client.handleCallbackLink(QUrl(link));
}

namespace {

// The OpenGL renderer's name, or empty when there is no OpenGL.
QByteArray openGlRenderer() {
  QOpenGLContext context;
  QOffscreenSurface surface;
  surface.create();
  if (!context.create() || !context.makeCurrent(&surface))
    return {};
  const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
  QByteArray renderer(name ? name : "");
  context.doneCurrent();
  return renderer;
}

} // namespace

bool isSoftwareRasterizer(const QByteArray &renderer) {
  const QByteArray lower = renderer.toLower();
  for (const char *name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
    if (lower.contains(name))
      return true;
  return false;
}

void prepareUi() {
  // OpenGL emulated on the processor redraws the whole window for every frame (a core and more
  // for a spinner); Qt Quick's own software renderer redraws only what changed.
  const QString platform = QGuiApplication::platformName();
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && platform != QLatin1String("offscreen") &&
      platform != QLatin1String("minimal") && isSoftwareRasterizer(openGlRenderer()))
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  AppFonts::install();
}

namespace {

// The engine's network access keeps what it fetched in a disk cache, so an image the exam
// pre-loaded is there when its Image element asks for it.
class CachingNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
  QNetworkAccessManager *create(QObject *parent) override {
    auto *manager = new QNetworkAccessManager(parent);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!folder.isEmpty()) {
      auto *cache = new QNetworkDiskCache(manager);
      cache->setCacheDirectory(folder + QStringLiteral("/images"));
      cache->setMaximumCacheSize(qint64(200) * 1024 * 1024);
      manager->setCache(cache);
    }
    manager->setTransferTimeout(constants::NetworkTimeoutMs);
    return manager;
  }
};

} // namespace

void prepareEngine(QQmlEngine &engine) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  static CachingNetworkFactory factory; // outlives every engine
  engine.setNetworkAccessManagerFactory(&factory);
}

void showApplication(QQmlApplicationEngine &engine, BackendClient &client, PreferenceStore &preferences,
                     std::function<void(QObject *root)> shown) {
  QObject::connect(&client, &BackendClient::notice, &MessageCenter::global(),
                   [](const QString &message) { MessageCenter::global().show(message); });
  QPointer<QQmlApplicationEngine> guard(&engine);
  QPointer<PreferenceStore> store(&preferences);
  client.initialize(
      [guard, store, shown]() {
        if (!guard)
          return;
        const bool dark = store && store->getBool(QStringLiteral("isDarkTheme"), false);
        ThemeNotifier::global().setModeImmediately(dark ? ThemeNotifier::Dark : ThemeNotifier::Light);
        guard->load(QUrl(QString::fromLatin1(RootUrl)));
        QObject *root = guard->rootObjects().isEmpty() ? nullptr : guard->rootObjects().constFirst();
        if (shown)
          shown(root);
      },
      KeyringWaitAtStartMs);
}

void bringToFront(QObject *root) {
  auto *window = qobject_cast<QWindow *>(root);
  if (!window)
    return;
  window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->requestActivate();
}

} // namespace quorval
