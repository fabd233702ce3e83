#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace quorval {

// The catalogue's reading of a paper file name: "3_12-05-2023_office_assistant.json" is
// serial "03", date "12-05-2023", title "OFFICE ASSISTANT". Empty texts where the name says nothing.
struct ParsedFileName {
  QString srNo;
  QString title;
  QString date;

  // {"srNo":…,"title":…,"date":…} in that order.
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  bool operator==(const ParsedFileName &) const = default;
};

[[nodiscard]] ParsedFileName parseFileName(const QString &fileName);

// Upper case for letters of the Latin script only; other scripts stay as they are.
[[nodiscard]] QString upperLatin(const QString &text);

} // namespace quorval
