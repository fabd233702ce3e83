#include "session.h"

namespace quorval {

using nlohmann::ordered_json;

namespace {
QString text(const ordered_json &j, const char *key) {
  const auto it = j.find(key);
  return (it != j.end() && it->is_string()) ? QString::fromStdString(it->get<std::string>()) : QString();
}
} // namespace

QString User::metadataText(const char *key) const {
  return userMetadata.is_object() ? text(userMetadata, key) : QString();
}

ordered_json User::toJson() const {
  return ordered_json{{"id", id.toStdString()}, {"email", email.toStdString()}, {"user_metadata", userMetadata}};
}

User User::fromJson(const ordered_json &j) {
  User u;
  if (!j.is_object())
    return u;
  u.id = text(j, "id");
  u.email = text(j, "email");
  const auto it = j.find("user_metadata");
  if (it != j.end() && it->is_object())
    u.userMetadata = *it;
  return u;
}

std::optional<Session> Session::fromJson(const ordered_json &j, qint64 nowSecs) {
  if (!j.is_object())
    return std::nullopt;
  Session s;
  s.accessToken = text(j, "access_token");
  s.refreshToken = text(j, "refresh_token");
  if (s.accessToken.isEmpty() || s.refreshToken.isEmpty())
    return std::nullopt;
  const QString type = text(j, "token_type");
  if (!type.isEmpty())
    s.tokenType = type;
  const auto at = j.find("expires_at");
  const auto in = j.find("expires_in");
  if (at != j.end() && at->is_number())
    s.expiresAt = at->get<qint64>();
  else if (in != j.end() && in->is_number())
    s.expiresAt = nowSecs + in->get<qint64>();
  const auto user = j.find("user");
  if (user != j.end())
    s.user = User::fromJson(*user);
  return s;
}

ordered_json Session::toJson() const {
  return ordered_json{{"access_token", accessToken.toStdString()},
                      {"token_type", tokenType.toStdString()},
                      {"expires_at", expiresAt},
                      {"refresh_token", refreshToken.toStdString()},
                      {"user", user.toJson()}};
}

} // namespace quorval
