#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

namespace quorval {

// Answers of the service are small; anything larger or deeper is refused before it is parsed.
inline constexpr qsizetype MaxReplyBytes = 4 * 1024 * 1024;
inline constexpr int MaxReplyDepth = 64;

// The JSON value of text, or nothing when it is not JSON, longer than maxBytes or nested deeper
// than maxDepth arrays and objects. The depth is checked by a scan before the parser runs, so
// no recursive step (parse, copy, destruction) ever sees a deeper value.
[[nodiscard]] std::optional<nlohmann::ordered_json>
parseBoundedJson(QByteArrayView text, qsizetype maxBytes = MaxReplyBytes, int maxDepth = MaxReplyDepth);

// Whether no array or object in text (taken as JSON) lies deeper than maxDepth levels.
[[nodiscard]] bool jsonDepthWithin(QByteArrayView text, int maxDepth);

} // namespace quorval
