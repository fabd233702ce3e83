#include "quorvalappstate.h"

#include "backendclient.h"

namespace quorval {

QuorvalAppState::QuorvalAppState(QObject *parent) : QObject(parent) {
  const BackendClient *client = BackendClient::global();
  signedIn = client && client->hasSession();
}

} // namespace quorval
