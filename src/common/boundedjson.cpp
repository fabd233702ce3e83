#include "boundedjson.h"

#include <cstring>

namespace quorval::json {

namespace {

using Json = nlohmann::ordered_json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// The library's own tree builder, with a nesting count in front of it. Returning false from an
// event stops the parser at once, before the next byte is read.
class BoundedBuilder {
public:
  BoundedBuilder(Json &root, int maxDepth) : builder(root, false), maxDepth(maxDepth) {}

  bool null() { return builder.null(); }
  bool boolean(bool value) { return builder.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return builder.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return builder.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t &text) {
    return builder.number_float(value, text);
  }
  bool string(Json::string_t &value) { return builder.string(value); }
  bool binary(Json::binary_t &value) { return builder.binary(value); }
  bool key(Json::string_t &value) { return builder.key(value); }
  bool start_object(std::size_t elements) { return enter() && builder.start_object(elements); }
  bool end_object() {
    --depth;
    return builder.end_object();
  }
  bool start_array(std::size_t elements) { return enter() && builder.start_array(elements); }
  bool end_array() {
    --depth;
    return builder.end_array();
  }
  template <class Exception> bool parse_error(std::size_t position, const std::string &, const Exception &exception) {
    failed = true;
    errorByte = position;
    numberOutOfRange = exception.id == 406;
    return false;
  }

  bool tooDeep = false;
  bool failed = false;
  bool numberOutOfRange = false;
  std::size_t errorByte = 0;

private:
  bool enter() {
    if (++depth <= maxDepth)
      return true;
    tooDeep = true;
    return false;
  }

  DomBuilder builder;
  int maxDepth;
  int depth = 0;
};

// 1-based position of the bracket that opens level maxDepth + 1. Called only after the parser
// stopped there, so everything before it is valid JSON and strings are told apart exactly.
std::size_t openingTooDeep(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth)
        return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

bool fail(ParseError *error, Problem problem, std::size_t byte, int maxDepth) {
  if (error)
    *error = ParseError{problem, byte, maxDepth};
  return false;
}

} // namespace

std::optional<Json> parseBounded(std::string_view text, ParseError *error, int maxDepth) {
  // The parser reads a NUL byte as the end of the text and would accept "[1]\0garbage".
  if (const void *nul = std::memchr(text.data(), '\0', text.size())) {
    fail(error, Problem::NulByte, static_cast<std::size_t>(static_cast<const char *>(nul) - text.data()) + 1, maxDepth);
    return std::nullopt;
  }
  Json root;
  BoundedBuilder builder(root, maxDepth);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception &) {
    // Only allocation failures can get here; treated as text that cannot be read.
    fail(error, Problem::Syntax, 0, maxDepth);
    return std::nullopt;
  }
  if (parsed && !builder.failed && !builder.tooDeep)
    return root;
  if (builder.tooDeep)
    fail(error, Problem::TooDeep, openingTooDeep(text, maxDepth), maxDepth);
  else
    fail(error, builder.numberOutOfRange ? Problem::NumberOutOfRange : Problem::Syntax, builder.errorByte, maxDepth);
  return std::nullopt;
}

std::string describe(const ParseError &error) {
  const std::string at = " (at byte " + std::to_string(error.byte) + ")";
  switch (error.problem) {
  case Problem::NulByte:
    return "not valid JSON: a NUL byte" + at;
  case Problem::TooDeep:
    return "nested deeper than " + std::to_string(error.maxDepth) + " levels" + at;
  case Problem::NumberOutOfRange:
    return "a number beyond the range of a double" + at;
  case Problem::Syntax:
    break;
  }
  return "not valid JSON" + at;
}

} // namespace quorval::json
