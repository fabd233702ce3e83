/*
 * Maps Qt's application state, plus whether any window has focus, onto one lifecycle value, and
 * re-reads both whenever either changes. A single instance lives for the process and is handed to
 * QML with C++ ownership. Once the application is about to quit, the state becomes Detached and
 * later readings are ignored.
 */
#include "applifecycle.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QWindow>

namespace quorval {

AppLifecycle::AppLifecycle(QObject *parent) : QObject(parent) {
  auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
  // Without a QGuiApplication nothing is connected, and the state stays at its Resumed default.
  if (!app)
    return;
  current = fromQt(QGuiApplication::applicationState(), QGuiApplication::focusWindow() != nullptr);
  connect(app, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { apply(state, QGuiApplication::focusWindow() != nullptr); });
  connect(app, &QGuiApplication::focusWindowChanged, this,
          [this](QWindow *window) { apply(QGuiApplication::applicationState(), window != nullptr); });
  connect(app, &QCoreApplication::aboutToQuit, this, &AppLifecycle::detach);
}

AppLifecycle &AppLifecycle::global() {
  static AppLifecycle *instance = new AppLifecycle; // lives as long as the process
  return *instance;
}

AppLifecycle *AppLifecycle::create(QQmlEngine *, QJSEngine *) {
  AppLifecycle *instance = &global();
  // C++ ownership keeps the QML engine from deleting the process-wide instance.
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

AppLifecycle::State AppLifecycle::fromQt(Qt::ApplicationState state, bool windowFocused) {
  switch (state) {
  case Qt::ApplicationSuspended:
    return Paused;
  case Qt::ApplicationHidden:
    return Hidden;
  case Qt::ApplicationInactive:
    return Inactive;
  case Qt::ApplicationActive:
    // Active with no focused window counts as Inactive.
    return windowFocused ? Resumed : Inactive;
  }
  return Inactive;
}

void AppLifecycle::apply(Qt::ApplicationState state, bool windowFocused) {
  if (current == Detached)
    return;
  setState(fromQt(state, windowFocused));
}

void AppLifecycle::detach() {
  setState(Detached);
}

void AppLifecycle::setState(State next) {
  if (next == current)
    return;
  current = next;
  Q_EMIT stateChanged(current);
}

} // namespace quorval
