#pragma once

// Parsing JSON text that comes from outside: one function that never throws, refuses nesting
// beyond a bound (so every recursive walk, copy and dump of the result stays shallow), refuses
// numbers beyond the range of a double and refuses a raw NUL byte (which the parser would take
// for the end of the text). A UTF-8 byte-order mark at the start is accepted.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorval::json {

// Arrays and objects inside each other; the top-level array or object is level 1.
inline constexpr int DefaultMaxDepth = 64;

enum class Problem {
  Syntax,           // not JSON text (also: invalid UTF-8 inside a string)
  NulByte,          // a raw NUL byte
  TooDeep,          // arrays and objects nested beyond the bound
  NumberOutOfRange, // a number beyond the range of a double (1e400, a 400-digit integer)
};

struct ParseError {
  Problem problem = Problem::Syntax;
  // 1-based position of the offending byte, as the parser counts it.
  std::size_t byte = 0;
  int maxDepth = DefaultMaxDepth;
};

// The value of one JSON text, or nullopt with *error set.
[[nodiscard]] std::optional<nlohmann::ordered_json> parseBounded(std::string_view text, ParseError *error = nullptr,
                                                                 int maxDepth = DefaultMaxDepth);

// "not valid JSON (at byte 12)", "nested deeper than 64 levels (at byte 70)", …
[[nodiscard]] std::string describe(const ParseError &error);

} // namespace quorval::json
