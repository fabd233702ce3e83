#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quorval {

// The signed-in user as the auth service reports it.
struct User {
  QString id;
  QString email;
  nlohmann::ordered_json userMetadata = nlohmann::ordered_json::object(); // "name", "full_name", …

  // Text of a metadata key, empty when absent or not a text.
  [[nodiscard]] QString metadataText(const char *key) const;
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  [[nodiscard]] static User fromJson(const nlohmann::ordered_json &j);
};

// A login session: tokens and their expiry.
struct Session {
  QString accessToken;
  QString refreshToken;
  QString tokenType = QStringLiteral("bearer");
  qint64 expiresAt = 0; // seconds since the epoch
  User user;

  // The longest access-token lifetime the auth service can be set to (one week).
  static constexpr qint64 MaxLifetimeSecs = 7 * 24 * 3600;

  [[nodiscard]] bool isExpired(qint64 nowSecs, qint64 marginSecs = 10) const {
    return expiresAt <= nowSecs + marginSecs;
  }
  // The token response of the auth service, or the persisted form (same shape). An expiry
  // later than MaxLifetimeSecs from nowSecs is taken as that.
  [[nodiscard]] static std::optional<Session> fromJson(const nlohmann::ordered_json &j, qint64 nowSecs);
  [[nodiscard]] nlohmann::ordered_json toJson() const;
};

enum class AuthChange { InitialSession, SignedIn, SignedOut, TokenRefreshed };

// One auth-state event; carries the session when there is one.
struct AuthEvent {
  AuthChange change = AuthChange::InitialSession;
  std::optional<Session> session;
};

} // namespace quorval
