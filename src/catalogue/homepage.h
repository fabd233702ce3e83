#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace quorval {

// What the Home page shows from the backend table app_settings: the notice board text and the
// quote. Keys are read without regard to case and surrounding blanks; values exactly as stored.
struct HomeSettings {
  static constexpr auto DefaultNotice = "Welcome to Quorval!";
  static constexpr auto NoticeKey = "app_notice_board";
  static constexpr auto QuoteKey = "app_quote_text";

  QString noticeBoardText = QString::fromUtf8(DefaultNotice);
  QString quoteText;

  // Applies rows ({"setting_key", "setting_value"}) in order: the last row of a key wins, other
  // keys and rows that are no objects or have no key change nothing.
  void apply(const nlohmann::ordered_json &rows);
};

// The key of an app_settings row as it is compared: its text form without surrounding white
// space, in lower case. Empty when the row is no object or has no key.
[[nodiscard]] QString settingKey(const nlohmann::ordered_json &row);

// "Welcome, <name>! 👋": the metadata's "name", else "full_name", else "Scholar".
[[nodiscard]] QString welcomeLine(const nlohmann::ordered_json &userMetadata);

} // namespace quorval
