#pragma once

// Reading question records: one question of a paper, a JSON object kept exactly as parsed
// (key order included). Every screen and rule reads records through these helpers so that a
// record with odd values reads the same everywhere and never throws.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorval {

using Json = nlohmann::ordered_json;

// The paper in file order; the position of a record is its question index.
using QuestionList = std::vector<Json>;
// Question index to response entry {"ans": letter or null, "status": code}, index order.
using ResponseMap = std::map<int, Json>;

using SharedQuestions = std::shared_ptr<QuestionList>;
using SharedResponses = std::shared_ptr<ResponseMap>;

namespace sections {
inline constexpr const char *MathsReasoning = "Maths & Reasoning";
inline constexpr const char *Constitution = "Constitution";
inline constexpr const char *CurrentAffairs = "Current Affairs";
inline constexpr const char *GujaratiComprehension = "Gujarati Comprehension";
inline constexpr const char *EnglishComprehension = "English Comprehension";
inline constexpr const char *General = "General";
} // namespace sections

// Shortest text that reads back as the same double, always with a digit after the point
// (45.0, 44.75, -1.5).
[[nodiscard]] std::string plainReal(double value);

// What a JSON value reads as in text: a text is itself, an integer its decimal digits, a real
// keeps its fraction (61.0), true/false/null those words, arrays and objects their compact JSON.
[[nodiscard]] std::string textForm(const Json &value);

// Text form of record[key]; nullopt when the record is not an object, lacks the key or holds null.
[[nodiscard]] std::optional<std::string> textOf(const Json &record, std::string_view key);

// A decimal integer with an optional sign and surrounding blanks ("61", " -3 ", "+7");
// nullopt for anything else, including "61.0", "0x3d" and values outside 64 bits.
[[nodiscard]] std::optional<std::int64_t> parseDecimalInteger(std::string_view text);

// The question body: "questionText", else "question", else empty.
[[nodiscard]] std::string questionBody(const Json &record);
// The number printed for the question: the text form of "id", else index + 1.
[[nodiscard]] std::string displayedNumber(const Json &record, std::size_t index);
// The integer value of "id"; index + 1 when "id" is absent, null or not an integer.
[[nodiscard]] std::int64_t questionNumber(const Json &record, std::size_t index);
// "passageText", else "passagetext", else empty.
[[nodiscard]] std::string passage(const Json &record);
[[nodiscard]] std::string passageImage(const Json &record);
[[nodiscard]] std::string questionImage(const Json &record);
// The "section" text, "General" when absent or null.
[[nodiscard]] std::string sectionOf(const Json &record);
// The letter of the right option; empty when absent, null or not a text (no option is right).
[[nodiscard]] std::string rightLetter(const Json &record);

struct Option {
  char letter = 'A'; // 'A' to 'D'
  std::string text;  // HTML or an image address
};

// The options to show, at most four, each with the letter of its position. The four-key form
// ("optA" to "optD") is used whenever "optA" is a key; otherwise the "options" array. A null or
// missing option is left out but keeps the letters of the others in place.
[[nodiscard]] std::vector<Option> options(const Json &record);

// Section chosen by question number when a record names none.
[[nodiscard]] const char *defaultSection(std::int64_t number);

} // namespace quorval
