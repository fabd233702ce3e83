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
  }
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
    MessageCenter::global().show(QStringLiteral("Login Error: ") + QStringLiteral("the backend is not available"),
                                 MessageCenter::errorColor());
    setSigningIn(false);
    return;
  }
  client->signInWithGoogle(this, [this](const QString &error) {
    if (error.isEmpty())
      return; // the browser is open; wait for the session
    MessageCenter::global().show(QStringLiteral("Login Error: ") + error, MessageCenter::errorColor());
    setSigningIn(false);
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
