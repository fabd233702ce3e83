#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quorval {

// Where the backend lives: base address and anonymous key.
// Read from QUORVAL_BACKEND_URL / QUORVAL_ANON_KEY, else from quorval.conf in the per-user
// config folder (keys "url" and "anon_key"); when neither names a backend the application
// starts the embedded local backend.
struct BackendSettings {
  QUrl baseUrl;
  QString anonKey;

  // nullopt when nothing is configured (use the embedded backend). An invalid
  // configuration (non-https remote address, missing key) sets *error.
  [[nodiscard]] static std::optional<BackendSettings> fromEnvironment(QString *error);
  [[nodiscard]] static QString configFilePath();

  // Empty when the address may be used: https, or http on a loopback host.
  [[nodiscard]] static QString validateUrl(const QUrl &url);
};

} // namespace quorval
