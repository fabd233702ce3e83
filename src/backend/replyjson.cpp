/*
 * Refuses text over maxBytes, then passes the rest to the depth-bounded parser without asking for
 * an error report.
 */
#include "replyjson.h"

#include "boundedjson.h"

#include <string_view>

namespace quorval {

std::optional<nlohmann::ordered_json> parseBoundedJson(QByteArrayView text, qsizetype maxBytes, int maxDepth) {
  if (text.size() > maxBytes)
    return std::nullopt;
  return json::parseBounded(std::string_view(text.data(), std::size_t(text.size())), nullptr, maxDepth);
}

} // namespace quorval
