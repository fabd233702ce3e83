/*
 * Turns loosely typed question records into the texts and numbers the screens show. textForm is
 * the one path from a JSON value to text, with plainReal for doubles; textOf and the field readers
 * build on it. parseDecimalInteger turns an "id" into the number that questionNumber returns.
 * defaultSection maps that number to a section when a record names none. Each reader checks a
 * value's type before it reads it, so a missing key, a null or a wrong type gives an empty text,
 * nullopt or index + 1 instead of a failed read.
 */
#include "questionrecord.h"

#include <array>
#include <charconv>
#include <limits>

namespace quorval {

std::string plainReal(double value) {
  // Fixed notation keeps "1e+05" away; the shortest digits that read back are chosen by to_chars.
  std::array<char, 400> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (ec != std::errc()) // only for values far beyond anything a paper or a score holds
    end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  std::string text(buffer.data(), end);
  // Adds the fraction only when none is there: 45 becomes "45" and then "45.0", and 44.75 stays.
  // "inf" and "nan" contain 'n', and a scientific fallback contains 'e', so they are left
  // unchanged.
  if (text.find_first_of(".en") == std::string::npos)
    text += ".0";
  return text;
}

// Strings come back without quotes, which dump() would add.
std::string textForm(const Json &value) {
  switch (value.type()) {
  case Json::value_t::string:
    return value.get_ref<const std::string &>();
  // Signed and unsigned integers are read separately, so a value above the int64 maximum still
  // prints exactly.
  case Json::value_t::number_integer:
    return std::to_string(value.get<std::int64_t>());
  case Json::value_t::number_unsigned:
    return std::to_string(value.get<std::uint64_t>());
  case Json::value_t::number_float:
    return plainReal(value.get<double>());
  case Json::value_t::boolean:
    return value.get<bool>() ? "true" : "false";
  case Json::value_t::null:
    return "null";
  default:
    // The replace handler puts U+FFFD in place of invalid UTF-8 rather than throwing.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::optional<std::string> textOf(const Json &record, std::string_view key) {
  if (!record.is_object())
    return std::nullopt;
  const auto it = record.find(key);
  // A null is treated as absent, so {"id": null} falls back exactly as a missing "id" does.
  if (it == record.end() || it->is_null())
    return std::nullopt;
  return textForm(*it);
}

std::optional<std::int64_t> parseDecimalInteger(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos)
    return std::nullopt;
  // Trims both ends: " -3 " becomes "-3".
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Rejects an empty rest ("-"), a second sign ("+-3") or a blank after the sign ("- 3") before
  // from_chars sees them.
  if (text.empty() || text.front() < '0' || text.front() > '9')
    return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // The parse must reach the end, so "61.0" stops at '.' and fails; a magnitude above 2^64 - 1
  // fails with out-of-range.
  if (ec != std::errc() || ptr != text.data() + text.size())
    return std::nullopt;
  constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!negative)
    return magnitude <= maxPositive ? std::optional<std::int64_t>(static_cast<std::int64_t>(magnitude)) : std::nullopt;
  if (magnitude <= maxPositive)
    return -static_cast<std::int64_t>(magnitude);
  // "-9223372036854775808" lands here, because its magnitude has no positive int64 to negate.
  if (magnitude == maxPositive + 1)
    return std::numeric_limits<std::int64_t>::min();
  return std::nullopt;
}

namespace {

// Text values as they are; numbers and booleans by their text form; anything else reads empty.
std::string bodyText(const Json &value) {
  if (value.is_string())
    return value.get_ref<const std::string &>();
  // Strings are handled above and null is excluded here, so only arrays and objects read as empty.
  if (value.is_primitive() && !value.is_null())
    return textForm(value);
  return {};
}

} // namespace

std::string questionBody(const Json &record) {
  if (!record.is_object())
    return {};
  // A null "questionText" falls through to "question". A present array there reads empty and
  // "question" is never tried.
  for (const char *key : {"questionText", "question"}) {
    const auto it = record.find(key);
    if (it != record.end() && !it->is_null())
      return bodyText(*it);
  }
  return {};
}

std::string displayedNumber(const Json &record, std::size_t index) {
  if (auto id = textOf(record, "id"))
    return *id;
  return std::to_string(index + 1);
}

// Example: a record at index 4 with "id" "Q7" shows "Q7" but numbers as 5. With "id" 61.0 the text
// is "61.0", which does not parse, so it also gives 5.
std::int64_t questionNumber(const Json &record, std::size_t index) {
  if (auto id = textOf(record, "id"))
    if (auto number = parseDecimalInteger(*id))
      return *number;
  return static_cast<std::int64_t>(index) + 1;
}

std::string passage(const Json &record) {
  // An empty "passageText" still wins; "passagetext" is read only when the first key is absent or
  // null.
  if (auto text = textOf(record, "passageText"))
    return *text;
  return textOf(record, "passagetext").value_or(std::string());
}

std::string passageImage(const Json &record) {
  return textOf(record, "passageImage").value_or(std::string());
}

std::string questionImage(const Json &record) {
  return textOf(record, "questionImage").value_or(std::string());
}

std::string sectionOf(const Json &record) {
  return textOf(record, "section").value_or(sections::General);
}

std::string rightLetter(const Json &record) {
  if (!record.is_object())
    return {};
  const auto it = record.find("correctAnswer");
  // Unlike textOf, a number is not turned into text here, so "correctAnswer": 1 means no right
  // option.
  if (it == record.end() || !it->is_string())
    return {};
  return it->get<std::string>();
}

std::vector<Option> options(const Json &record) {
  std::vector<Option> result;
  if (!record.is_object())
    return result;
  static constexpr std::array<const char *, 4> keys{"optA", "optB", "optC", "optD"};
  // The mere key selects this form, even if it holds null. Example: optA null and optB "x" give
  // only {B, "x"}.
  if (record.contains("optA")) {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (auto text = textOf(record, keys[i]))
        result.push_back({static_cast<char>('A' + i), *text});
    return result;
  }
  const auto list = record.find("options");
  if (list == record.end() || !list->is_array())
    return result;
  // Entries past the fourth are ignored. A null entry is skipped but still holds its letter, so
  // [null, "x", "y"] gives B and C.
  for (std::size_t i = 0; i < list->size() && i < keys.size(); ++i)
    if (!(*list)[i].is_null())
      result.push_back({static_cast<char>('A' + i), textForm((*list)[i])});
  return result;
}

// Example: 75 gives Current Affairs; 0, a negative number or 91 gives General.
const char *defaultSection(std::int64_t number) {
  if (number >= 1 && number <= 60)
    return sections::MathsReasoning;
  if (number >= 61 && number <= 70)
    return sections::Constitution;
  if (number >= 71 && number <= 80)
    return sections::CurrentAffairs;
  if (number >= 81 && number <= 85)
    return sections::GujaratiComprehension;
  if (number >= 86 && number <= 90)
    return sections::EnglishComprehension;
  return sections::General;
}

} // namespace quorval
