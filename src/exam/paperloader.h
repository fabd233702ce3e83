#pragma once

// The steps that turn a downloaded paper file into what an exam needs: decoding, the question
// list, the section write-back, the section tabs and the images to pre-load. They run on bytes
// already in memory, so the exam screen, the authoring tool and the benchmark share them.

#include "constants.h"
#include "questionrecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorval {

namespace paper {

// A paper file larger than this is refused before it is decoded.
inline constexpr std::int64_t MaxBytes = constants::PaperMaxBytes;
// Arrays and objects nested deeper than this are refused while decoding; a real paper uses four
// levels (the object, "questions", a record, its "options").
inline constexpr int MaxDepth = 64;
// Validity of the signed download address, in seconds.
inline constexpr int SignedUrlSeconds = 10;

// Failure texts (shown after "Error: ").
inline constexpr const char *FailedToLoad = "Exception: Failed to load paper.";
inline const std::string TooLarge =
    "Exception: The paper file is larger than " + std::to_string(constants::PaperMaxMiB) + " MiB.";

// Steps one by one. Each failure carries the text shown after "Error: ".
struct Failure {
  std::string message;
};

// Strict UTF-8, then JSON with at most MaxDepth levels, no raw NUL byte and no number beyond a
// double (a leading byte-order mark is accepted): the decoded top-level value.
[[nodiscard]] std::optional<Json> decode(std::string_view bytes, Failure *failure);
// The question list of a decoded paper: the array itself, or its "questions" (null or absent:
// no questions). Moves the records out of the value.
[[nodiscard]] std::optional<QuestionList> takeQuestions(Json &paper, Failure *failure);
// Gives every record a non-empty "section" (its own, else the default for its number), written
// back as text. Stops at a record that is not an object; earlier records keep the write-back.
[[nodiscard]] bool writeBackSections(QuestionList &questions, Failure *failure);
// Distinct non-empty section names in first-seen order; never empty ("General").
[[nodiscard]] std::vector<std::string> extractSections(const QuestionList &questions);
// Addresses in <img ... src="..."> tags of every text value, at any depth, in file order.
[[nodiscard]] std::vector<std::string> imageUrls(const Json &value);
// Appends the addresses found in one text to urls.
void collectImageUrls(std::string_view text, std::vector<std::string> &urls);
// The question to open first must exist.
[[nodiscard]] bool checkStartIndex(const QuestionList &questions, int index, Failure *failure);

// Everything a paper file yields, as far as the steps got. questions is set once the list was
// taken (holding the records as the write-back left them); sections and imageUrls once every
// step succeeded.
struct Prepared {
  SharedQuestions questions;
  std::vector<std::string> sections;
  std::vector<std::string> imageUrls;
  std::optional<Failure> failure;
  [[nodiscard]] bool ok() const { return !failure.has_value(); }
};

// Size check, decode, question list, section write-back, section tabs, image addresses.
[[nodiscard]] Prepared prepare(std::string_view bytes);

} // namespace paper

} // namespace quorval
