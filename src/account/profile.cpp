/*
 * Builds the profile page's map and texts. A row answer is kept when it is a JSON object;
 * otherwise a map is assembled from the user's metadata and address. The shown texts fall back to
 * fixed defaults for each key.
 */
#include "profile.h"

#include "helpers.h"
#include "questionrecord.h"

namespace quorval::profile {

namespace {

// The first of keys that holds a value in metadata, as text.
std::optional<std::string> firstValue(const Json &metadata, std::initializer_list<const char *> keys) {
  // Keys are tried in the given order, so "name" wins over "full_name" when both yield text.
  for (const char *key : keys)
    if (auto text = textOf(metadata, key))
      return text;
  return std::nullopt;
}

QString shown(const Json &profile, const char *key, const char *fallback) {
  if (const auto text = textOf(profile, key))
    return fromUtf8Exact(*text);
  return QString::fromLatin1(fallback);
}

} // namespace

Json fallbackFor(const User &user) {
  Json map = Json::object();
  map["name"] = firstValue(user.userMetadata, {"name", "full_name"}).value_or(DefaultName);
  map["email"] = user.email.isEmpty() ? Json() : Json(user.email.toStdString());
  return map;
}

bool canQueryRow(const User &user) {
  return !user.email.isEmpty();
}

Json fromRowAnswer(const User &user, const Result<std::optional<Json>> &answer) {
  // An error, an empty optional or a non-object value all take the fallback map.
  if (answer.ok() && answer.value() && answer.value()->is_object())
    return *answer.value();
  return fallbackFor(user);
}

QString shownName(const Json &profile) {
  return shown(profile, "name", DefaultName);
}

QString shownEmail(const Json &profile) {
  return shown(profile, "email", DefaultEmail);
}

} // namespace quorval::profile
