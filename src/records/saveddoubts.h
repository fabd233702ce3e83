#pragma once

// Saved doubts: questions bookmarked during an exam, kept as compact JSON texts in the preference
// list "bookmarked_questions", oldest first.

#include "questionrecord.h"

#include <optional>
#include <string>

namespace quorval {

class PreferenceStore;

namespace saveddoubts {

inline constexpr const char *PreferenceKey = "bookmarked_questions";

// A copy of the question record in its key order, then "examTitle", "filePath" and "qIndex";
// a key the record already has keeps its place and takes the new value.
[[nodiscard]] Json record(const Json &question, const std::string &examTitle, const std::string &filePath, int qIndex);
// The record's JSON text, compact.
[[nodiscard]] std::string text(const Json &record);

// Reads the list, appends the record of the question and writes the whole list back, with
// nothing in between. False when the store could not write it.
bool append(PreferenceStore &store, const Json &question, const std::string &examTitle, const std::string &filePath,
            int qIndex);

// What the saved doubts page shows of a record.
// "Q" and the question's label: its "id" as text, else "qIndex" + 1 ("qIndex" absent counts as 0).
[[nodiscard]] std::string badgeText(const Json &record);
// "examTitle", or "Unknown Exam" when absent or null.
[[nodiscard]] std::string titleText(const Json &record);
// The question position a record names: "qIndex" when it is a whole number from 0 up, else 0.
[[nodiscard]] int questionIndex(const Json &record);

// What opening a doubt starts: a timed attempt of the paper at the saved question; nullopt when
// the record has no "filePath".
struct Opening {
  std::string examName;
  std::string filePath;
  int initialIndex = 0;
};
[[nodiscard]] std::optional<Opening> openingOf(const Json &record);

} // namespace saveddoubts
} // namespace quorval
