#pragma once

// The response map of an attempt: one entry per question index, {"ans": letter or null,
// "status": one of the five codes}. Entries keep the key order "ans", "status".

#include "questionrecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorval {

namespace status {
inline constexpr const char *Unvisited = "unvisited";
inline constexpr const char *NotAnswered = "not-ans";
inline constexpr const char *Answered = "ans";
inline constexpr const char *Review = "review";
inline constexpr const char *AnsweredReview = "ans-review";
} // namespace status

// {"ans": null, "status": "unvisited"}
[[nodiscard]] Json freshEntry();
// A fresh entry for every index 0 to count - 1.
[[nodiscard]] ResponseMap freshResponses(std::size_t count);

// The chosen answer of an entry: its "ans" as text, nullopt when null, absent or the entry is
// missing altogether (not answered).
[[nodiscard]] std::optional<std::string> answerOf(const Json &entry);
[[nodiscard]] std::optional<std::string> answerAt(const ResponseMap &responses, int index);
// The "status" text of an entry; "unvisited" when the entry or its status is missing.
[[nodiscard]] std::string statusOf(const Json &entry);
[[nodiscard]] std::string statusAt(const ResponseMap &responses, int index);

// The entries by status, counted once over the whole map.
struct StatusCounts {
  int answered = 0;    // "ans"
  int notAnswered = 0; // "not-ans"
  int review = 0;      // "review" and "ans-review"
  int unvisited = 0;   // "unvisited"
};
[[nodiscard]] StatusCounts countStatuses(const ResponseMap &responses);

// The status a palette tile shows for question index: the stored one in an attempt; in review
// mode "ans" for a right answer, "unvisited" for none and "not-ans" for a wrong one.
[[nodiscard]] std::string displayStatus(const QuestionList &questions, const ResponseMap &responses, int index,
                                        bool reviewMode);

// The "userResponses" text of a history record: {"0":{"ans":"B","status":"ans"},...}, compact.
[[nodiscard]] std::string responsesToText(const ResponseMap &responses);

// Rebuilds a response map from a "userResponses" text: every member name must be a decimal
// question index and every value an object, copied as it is. nullopt (with *error set) for a
// text that is not such an object.
[[nodiscard]] std::optional<ResponseMap> responsesFromText(std::string_view text, std::string *error = nullptr);

} // namespace quorval
