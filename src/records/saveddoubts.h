#pragma once

// Saved doubts: questions bookmarked during an exam, kept as compact JSON texts in the preference
// list "bookmarked_questions", oldest first.

#include "questionrecord.h"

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

} // namespace saveddoubts
} // namespace quorval
