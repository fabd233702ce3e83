/*
 * Finds the per-user config file, checks whether a backend address may be used, and builds the
 * settings from environment variables or that file. fromEnvironment picks the sources, strips
 * trailing slashes from the path, then runs validateUrl and the key check. Any problem goes to the
 * caller's error text.
 */
#include "backendsettings.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>

namespace quorval {

QString BackendSettings::configFilePath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Uses ~/.config when Qt reports no writable config location.
  if (dir.isEmpty())
    dir = QDir::homePath() + QStringLiteral("/.config");
  return QDir(dir).filePath(QStringLiteral("Quorval/quorval.conf"));
}

QString BackendSettings::validateUrl(const QUrl &url) {
  if (!url.isValid() || url.host().isEmpty())
    return QStringLiteral("The backend address \"%1\" is not a valid address.").arg(url.toString());
  if (url.scheme() == QLatin1String("https"))
    return {};
  if (url.scheme() == QLatin1String("http")) {
    const QString host = url.host();
    const QHostAddress address(host);
    if (host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback()))
      return {};
  }
  return QStringLiteral("The backend address \"%1\" is refused: only https is allowed (plain http only on this "
                        "computer's loopback address).")
      .arg(url.toString());
}

std::optional<BackendSettings> BackendSettings::fromEnvironment(QString *error) {
  QString url = qEnvironmentVariable("QUORVAL_BACKEND_URL").trimmed();
  QString key = qEnvironmentVariable("QUORVAL_ANON_KEY").trimmed();
  // The file is read only when the environment gives no address. An environment key still wins
  // over the file's key.
  if (url.isEmpty()) {
    const QString path = configFilePath();
    if (QFile::exists(path)) {
      QSettings conf(path, QSettings::IniFormat);
      url = conf.value(QStringLiteral("url")).toString().trimmed();
      if (key.isEmpty())
        key = conf.value(QStringLiteral("anon_key")).toString().trimmed();
    }
  }
  if (url.isEmpty())
    return std::nullopt;

  BackendSettings s;
  s.baseUrl = QUrl(url, QUrl::StrictMode);
  // Strips every trailing slash, so a path of /api// becomes /api.
  while (s.baseUrl.path().endsWith(QLatin1Char('/')))
    s.baseUrl.setPath(s.baseUrl.path().chopped(1));
  s.anonKey = key;
  QString problem = validateUrl(s.baseUrl);
  // The key is checked only after the address passes, so a bad address is what gets reported.
  if (problem.isEmpty() && s.anonKey.isEmpty())
    problem = QStringLiteral("The backend address is set but its anonymous key is missing (QUORVAL_ANON_KEY or "
                             "anon_key in %1).")
                  .arg(configFilePath());
  if (!problem.isEmpty()) {
    if (error)
      *error = problem;
    return std::nullopt;
  }
  return s;
}

} // namespace quorval
