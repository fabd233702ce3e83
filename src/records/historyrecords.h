#pragma once

// The exam history: one record per submitted attempt, kept as compact JSON texts in the
// preference list "exam_history_v2", newest first. The writer, and what the history page reads
// from a record.

#include "questionrecord.h"

#include <QDate>

#include <optional>
#include <string>

namespace quorval {

class PreferenceStore;

namespace history {

inline constexpr const char *PreferenceKey = "exam_history_v2";

// "5-1-2025": day, month and year without leading zeros.
[[nodiscard]] std::string dateText(QDate date);

// {"examName","date","score","correct","wrong","notAtt","total","timeTaken","filePath","userResponses"}
// in that order, the attempt marked as the result page marks it; "userResponses" is the response
// map's own compact JSON text.
[[nodiscard]] Json record(const std::string &examName, const QuestionList &questions, const ResponseMap &responses,
                          int seconds, const std::string &filePath, const std::string &date);
// The record's JSON text, compact.
[[nodiscard]] std::string text(const Json &record);

// Reads the list, puts the record's text in front and writes the whole list back, with nothing
// in between. False when the store could not write it.
bool prepend(PreferenceStore &store, const Json &record);

// What the history page shows of a record.
// The badge: the stored "score" read as a real number (0 when absent or not a number), one decimal.
[[nodiscard]] std::string badgeText(const Json &record);
// "examName" in capitals; "UNKNOWN EXAM" when absent or null.
[[nodiscard]] std::string titleText(const Json &record);
// "Date: 5-1-2025 | R: 60 W: 20"; a missing value shows as "-".
[[nodiscard]] std::string detailText(const Json &record);

// What reopening a record needs: the response map of its "userResponses" with its exam name and
// paper path; nullopt for a record that cannot be reopened (written by an older version without
// "filePath" or "userResponses", or holding responses that do not read back).
struct Solution {
  std::string examName;
  std::string filePath;
  ResponseMap responses;
};
[[nodiscard]] std::optional<Solution> solutionOf(const Json &record);

} // namespace history
} // namespace quorval
