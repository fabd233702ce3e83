#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

namespace quorval {

// Answers of the service are small; anything larger or deeper is refused before it is parsed.
inline constexpr qsizetype MaxReplyBytes = 4 * 1024 * 1024;
inline constexpr int MaxReplyDepth = 64;

// The JSON value of a reply (or of the stored session), or nothing when it is not JSON, longer
// than maxBytes, nested deeper than maxDepth arrays and objects, or holds a number beyond a
// double. The bounded parse every reader of outside input uses.
[[nodiscard]] std::optional<nlohmann::ordered_json>
parseBoundedJson(QByteArrayView text, qsizetype maxBytes = MaxReplyBytes, int maxDepth = MaxReplyDepth);

} // namespace quorval
