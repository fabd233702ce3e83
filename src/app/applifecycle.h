#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorval {

// The application's lifecycle state (resumed, inactive, hidden, paused, detached), taken from
// Qt's application state and the window focus. The exam's anti-cheat rule listens to it.
class AppLifecycle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
  enum State { Resumed, Inactive, Hidden, Paused, Detached };
  Q_ENUM(State)

  [[nodiscard]] static AppLifecycle &global();
  static AppLifecycle *create(QQmlEngine *, QJSEngine *);

  [[nodiscard]] State state() const { return current; }

  // Qt's application state and whether one of our windows has the focus, as a lifecycle state.
  [[nodiscard]] static State fromQt(Qt::ApplicationState state, bool windowFocused);

  // Takes a new reading (the application feeds it; tests may too). Notifies only on a change.
  void apply(Qt::ApplicationState state, bool windowFocused);
  // The application is going away: detached, for good.
  void detach();

Q_SIGNALS:
  void stateChanged(quorval::AppLifecycle::State state);

private:
  explicit AppLifecycle(QObject *parent = nullptr);
  void setState(State next);

  State current = Resumed;
};

} // namespace quorval
