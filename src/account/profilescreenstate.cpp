/*
 * Drives the Profile page. Each reload bumps a counter, sets loading, and asks
 * fetchLiveProfileData for a map. The callback updates the shown name and e-mail only if no newer
 * reload started since. The map comes from the backend row query, or from a fallback that is
 * delivered through the event queue.
 */
#include "profilescreenstate.h"

#include "backendclient.h"
#include "profile.h"
#include "themenotifier.h"

namespace quorval {

ProfileScreenState::ProfileScreenState(QObject *parent) : QObject(parent) {
  // The page is drawn anew in the other theme, and fetches again as every build does.
  connect(&ThemeNotifier::global(), &ThemeNotifier::modeChanged, this, &ProfileScreenState::reload);
  reload();
}

void ProfileScreenState::reload() {
  // Captured by the callback. E.g. with reloads 1 then 2 in flight, answer 1 sees fetches == 2 and
  // is ignored, and answer 2 applies.
  const quint64 fetch = ++fetches;
  if (!fetching) {
    fetching = true;
    // Signals only on the false-to-true edge, so back-to-back reloads do not repeat it.
    Q_EMIT profileChanged();
  }
  fetchLiveProfileData([this, fetch](const nlohmann::ordered_json &profile) {
    if (fetch != fetches)
      return;
    fetching = false;
    shownName = profile::shownName(profile);
    shownEmail = profile::shownEmail(profile);
    Q_EMIT profileChanged();
  });
}

void ProfileScreenState::fetchLiveProfileData(std::function<void(nlohmann::ordered_json)> done) {
  using Json = nlohmann::ordered_json;
  BackendClient *client = BackendClient::global();
  const std::optional<User> user = client ? client->currentUser() : std::nullopt;
  if (!user || !profile::canQueryRow(*user)) {
    const Json map = user ? profile::fallbackFor(*user) : Json::object();
    // Answered after the caller has returned, as a query would be.
    QMetaObject::invokeMethod(
        this, [done, map]() { done(map); }, Qt::QueuedConnection);
    return;
  }
  client->readProfile(user->email, this, [done, user](const Result<std::optional<Json>> &answer) {
    done(profile::fromRowAnswer(*user, answer));
  });
}

void ProfileScreenState::logOut() {
  if (signingOut)
    return;
  signingOut = true;
  BackendClient *client = BackendClient::global();
  if (!client) {
    Q_EMIT signedOut();
    return;
  }
  client->signOut(this, [this]() { Q_EMIT signedOut(); });
}

} // namespace quorval
