#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// State of the sign-in screen: the one "sign-in in progress" flag, the Google sign-in action,
// and the watch for a session, on whose arrival the screen gives way to the main shell.
class AuthScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool signingIn READ signingIn NOTIFY signingInChanged)

public:
  explicit AuthScreenState(QObject *parent = nullptr);

  [[nodiscard]] bool signingIn() const { return inProgress; }

  // The sign-in button: starts Google sign-in in the browser. On an error (the browser could
  // not be opened, among others) a "Login Error: " bar appears and the button comes back;
  // otherwise the progress indicator stays until a session arrives.
  Q_INVOKABLE void googleSignIn();

Q_SIGNALS:
  void signingInChanged();
  // A signed-in user is there: the screen replaces itself with MainScreen. Sent at most once.
  void sessionArrived();

private:
  void checkDeviceSecurity();
  void setSigningIn(bool on);
  // "Login Error: " and the text on red; the button comes back.
  void showError(const QString &message);

  bool inProgress = false;
  bool left = false;
};

} // namespace quorval
