/*
 * Turns app_settings rows and user metadata into the Home page texts. Keys are normalized by
 * settingKey before they are compared, and values keep their exact text form. welcomeLine falls
 * back from name to full_name to a fixed word.
 */
#include "homepage.h"

#include "helpers.h"
#include "questionrecord.h"

namespace quorval {

namespace {

// The text form of object[key]; nothing when the key is absent or null.
std::optional<QString> textAt(const nlohmann::ordered_json &object, const char *key) {
  const auto text = textOf(object, key);
  if (!text)
    return std::nullopt;
  return fromUtf8Exact(*text);
}

} // namespace

QString settingKey(const nlohmann::ordered_json &row) {
  if (!row.is_object())
    return {};
  const auto key = row.find("setting_key");
  if (key == row.end())
    return {};
  // Trimming and lower-casing let a key such as " APP_QUOTE_TEXT " count as QuoteKey.
  return fromUtf8Exact(textForm(*key)).trimmed().toLower();
}

void HomeSettings::apply(const nlohmann::ordered_json &rows) {
  if (!rows.is_array())
    return;
  for (const auto &row : rows) {
    const QString key = settingKey(row);
    if (key != QLatin1String(NoticeKey) && key != QLatin1String(QuoteKey))
      continue;
    const auto value = row.find("setting_value");
    // A row with a matching key but no value sets the literal text "null".
    const QString text = value == row.end() ? QStringLiteral("null") : fromUtf8Exact(textForm(*value));
    (key == QLatin1String(NoticeKey) ? noticeBoardText : quoteText) = text;
  }
}

QString welcomeLine(const nlohmann::ordered_json &userMetadata) {
  auto name = textAt(userMetadata, "name");
  if (!name)
    name = textAt(userMetadata, "full_name");
  return QStringLiteral("Welcome, ") + name.value_or(QStringLiteral("Scholar")) + QStringLiteral("! 👋");
}

} // namespace quorval
