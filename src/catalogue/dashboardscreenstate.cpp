/*
 * Builds the Home page state. The greeting is fixed at construction from the current user's
 * metadata. The app settings arrive later through one asynchronous read, and the theme icon
 * follows the global theme notifier's mode changes.
 */
#include "dashboardscreenstate.h"

#include "backendclient.h"
#include "cataloguelog.h"
#include "preferencestore.h"
#include "themenotifier.h"

namespace quorval {

DashboardScreenState::DashboardScreenState(QObject *parent) : QObject(parent) {
  const BackendClient *client = BackendClient::global();
  const auto user = client ? client->currentUser() : std::nullopt;
  // Without a client or a signed-in user, a null value is passed as the metadata.
  welcome = welcomeLine(user ? user->userMetadata : nlohmann::ordered_json());
  connect(&ThemeNotifier::global(), &ThemeNotifier::modeChanged, this, &DashboardScreenState::themeChanged);
  fetchAppSettings();
}

QString DashboardScreenState::themeIcon() const {
  return ThemeNotifier::global().isDark() ? QStringLiteral("light_mode") : QStringLiteral("dark_mode");
}

void DashboardScreenState::fetchAppSettings() {
  BackendClient *client = BackendClient::global();
  if (!client) {
    qCDebug(lcCatalogue) << "Home page settings: no backend client";
    return;
  }
  // The page's state is the context: a reply for a page that has gone is dropped.
  client->readSettings(this, [this](Result<nlohmann::ordered_json> rows) {
    if (!rows.ok()) {
      qCDebug(lcCatalogue).noquote() << "Home page settings could not be read:" << rows.error();
      return;
    }
    // Keys missing from the rows keep their earlier values, the default notice included.
    settings.apply(rows.value());
    Q_EMIT settingsChanged();
  });
}

void DashboardScreenState::toggleTheme() {
  ThemeNotifier &theme = ThemeNotifier::global();
  // Any mode other than Light becomes Light.
  const auto mode = theme.mode() == ThemeNotifier::Light ? ThemeNotifier::Dark : ThemeNotifier::Light;
  theme.setMode(mode);
  // Not awaited and not reported: the theme on screen is what counts.
  PreferenceStore::global().setBool(QStringLiteral("isDarkTheme"), mode == ThemeNotifier::Dark);
}

} // namespace quorval
