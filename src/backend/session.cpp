/*
 * Turns the auth service's token response, or the stored session of the same shape, into Session
 * and User values and back. Session::fromJson requires both tokens and keeps the default token
 * type when none is given. It bounds the expiry through clampedSeconds so that no later sum
 * overflows. User::fromJson accepts any value and keeps only the fields that have the expected
 * shape.
 */
#include "session.h"

#include "helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorval {

using nlohmann::ordered_json;

namespace {
QString text(const ordered_json &j, const char *key) {
  return textField(j, key);
}

// A JSON number as whole seconds, held within [low, high]; nothing when it is not a number.
std::optional<qint64> clampedSeconds(const ordered_json &j, const char *key, qint64 low, qint64 high) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number())
    return std::nullopt;
  // An unsigned value above high becomes high. A smaller one fits a qint64, so it is read as one
  // and raised to low if needed.
  if (it->is_number_unsigned())
    return it->get<std::uint64_t>() > static_cast<std::uint64_t>(high) ? high : std::max(low, it->get<qint64>());
  if (it->is_number_integer())
    return std::clamp(it->get<qint64>(), low, high);
  // Floats are compared before conversion, because casting a double outside qint64 is undefined.
  // With low 0, 1e30 becomes high, -5.5 becomes 0, and 12.9 truncates to 12.
  const double d = it->get<double>();
  if (std::isnan(d))
    return std::nullopt;
  if (d <= static_cast<double>(low))
    return low;
  if (d >= static_cast<double>(high))
    return high;
  return static_cast<qint64>(d);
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
  // A lifetime beyond what the service can grant is cut to that, so no sum overflows.
  const qint64 latest = nowSecs + MaxLifetimeSecs;
  // A numeric expires_at wins over expires_in. For example, now 1000 with only expires_in 10^9
  // gives expiresAt 1000 + 604800 = 605800.
  if (const auto at = clampedSeconds(j, "expires_at", 0, latest))
    s.expiresAt = *at;
  else if (const auto in = clampedSeconds(j, "expires_in", 0, MaxLifetimeSecs))
    s.expiresAt = nowSecs + *in;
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
