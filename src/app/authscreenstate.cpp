#include "authscreenstate.h"

#include "backendclient.h"
#include "messagecenter.h"

namespace quorval {

AuthScreenState::AuthScreenState(QObject *parent) : QObject(parent) {
  if (BackendClient *client = BackendClient::global()) {
    // Replays the latest event first; events reach this object only while it (and so the
    // screen) exists.
    client->subscribe(this, [this](const AuthEvent &event) {
      if (event.session)
        checkDeviceSecurity();
    });
    // A sign-in that fails after the browser opened (cancelled, an error link, a spent code, a
    // failed exchange) ends here: the message, and the button again.
    connect(client, &BackendClient::authError, this, [this](const QString &message) {
      if (left)
        return;
      showError(message);
    });
  }
}

void AuthScreenState::showError(const QString &message) {
  const QString text = message.isEmpty() ? QStringLiteral("The sign-in did not complete.") : message;
  MessageCenter::global().show(QStringLiteral("Login Error: ") + text, MessageCenter::errorColor());
  setSigningIn(false);
}

void AuthScreenState::setSigningIn(bool on) {
  if (on == inProgress)
    return;
  inProgress = on;
  Q_EMIT signingInChanged();
}

void AuthScreenState::googleSignIn() {
  if (inProgress || left)
    return;
  setSigningIn(true);
  BackendClient *client = BackendClient::global();
  if (!client) {
    showError(QStringLiteral("the backend is not available"));
    return;
  }
  client->signInWithGoogle(this, [this](const QString &error) {
    if (error.isEmpty())
      return; // the browser is open; wait for the session
    showError(error);
  });
}

void AuthScreenState::checkDeviceSecurity() {
  BackendClient *client = BackendClient::global();
  if (left || !client || !client->currentUser())
    return;
  // Later events (a refreshed token) must not replace the main shell a second time.
  left = true;
  Q_EMIT sessionArrived();
}

} // namespace quorval
