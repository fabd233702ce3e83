/*
 * Refuses JSON text before parsing when it is longer than maxBytes or when a quote-aware scan
 * finds brackets nested deeper than maxDepth. It then parses with exceptions off, so every refusal
 * comes back as an empty optional.
 */
#include "boundedjson.h"

namespace quorval {

bool jsonDepthWithin(QByteArrayView text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
    case '"':
      inString = true;
      break;
    case '[':
    case '{':
      // With maxDepth 2, "[{[" fails on its third bracket.
      if (++depth > maxDepth)
        return false;
      break;
    case ']':
    case '}':
      --depth; // an unbalanced text is left to the parser to refuse
      break;
    default:
      break;
    }
  }
  return true;
}

std::optional<nlohmann::ordered_json> parseBoundedJson(QByteArrayView text, qsizetype maxBytes, int maxDepth) {
  if (text.size() > maxBytes || !jsonDepthWithin(text, maxDepth))
    return std::nullopt;
  auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded())
    return std::nullopt;
  return value;
}

} // namespace quorval
