/*
 * Creates, reads, counts and stores an attempt's response map. Every reader falls back to
 * "unvisited" or nullopt for a missing entry or a wrongly typed field, so counting and palette
 * display work on maps with gaps or odd entries. responsesToText writes each index as a decimal
 * member name; responsesFromText reads such text back and rejects it whole on the first bad
 * member.
 */
#include "responses.h"

#include "boundedjson.h"

#include <limits>

namespace quorval {

Json freshEntry() {
  // "ans" is set before "status" so that the ordered JSON keeps that key order.
  Json entry = Json::object();
  entry["ans"] = nullptr;
  entry["status"] = status::Unvisited;
  return entry;
}

ResponseMap freshResponses(std::size_t count) {
  ResponseMap responses;
  for (std::size_t i = 0; i < count; ++i)
    responses.emplace_hint(responses.end(), static_cast<int>(i), freshEntry());
  return responses;
}

std::optional<std::string> answerOf(const Json &entry) {
  return textOf(entry, "ans");
}

std::optional<std::string> answerAt(const ResponseMap &responses, int index) {
  const auto it = responses.find(index);
  return it == responses.end() ? std::nullopt : answerOf(it->second);
}

std::string statusOf(const Json &entry) {
  if (entry.is_object())
    if (const auto it = entry.find("status"); it != entry.end() && it->is_string())
      return it->get<std::string>();
  // A non-text status such as 3 also reads as unvisited.
  return status::Unvisited;
}

std::string statusAt(const ResponseMap &responses, int index) {
  const auto it = responses.find(index);
  return it == responses.end() ? std::string(status::Unvisited) : statusOf(it->second);
}

std::string responsesToText(const ResponseMap &responses) {
  Json object = Json::object();
  for (const auto &[index, entry] : responses)
    object[std::to_string(index)] = entry;
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ResponseMap> responsesFromText(std::string_view text, std::string *error) {
  auto fail = [error](std::string message) -> std::optional<ResponseMap> {
    if (error)
      *error = std::move(message);
    return std::nullopt;
  };
  json::ParseError parseError;
  const auto parsed = json::parseBounded(text, &parseError);
  if (!parsed)
    return fail("the responses cannot be read: " + json::describe(parseError));
  const Json &object = *parsed;
  if (!object.is_object())
    return fail("the responses are not a JSON object");
  ResponseMap responses;
  for (const auto &[name, value] : object.items()) {
    // Leading zeros and blanks are accepted, so "07" and " 7" both mean index 7. A later member
    // with the same index overwrites the earlier one.
    const auto index = parseDecimalInteger(name);
    // Negative indexes and indexes beyond int are refused, so the cast below cannot overflow.
    if (!index || *index < 0 || *index > std::numeric_limits<int>::max())
      return fail("\"" + name + "\" is not a question index");
    if (!value.is_object())
      return fail("the response of question index " + name + " is not an object");
    responses[static_cast<int>(*index)] = value;
  }
  return responses;
}

StatusCounts countStatuses(const ResponseMap &responses) {
  StatusCounts counts;
  for (const auto &[index, entry] : responses) {
    const std::string code = statusOf(entry);
    // Any unknown code counts as unvisited, so the four counts always add up to the map's size.
    if (code == status::Answered)
      ++counts.answered;
    else if (code == status::NotAnswered)
      ++counts.notAnswered;
    else if (code == status::Review || code == status::AnsweredReview)
      ++counts.review;
    else
      ++counts.unvisited;
  }
  return counts;
}

std::string displayStatus(const QuestionList &questions, const ResponseMap &responses, int index, bool reviewMode) {
  if (!reviewMode)
    return statusAt(responses, index);
  const std::optional<std::string> answer = answerAt(responses, index);
  // With no chosen answer the tile shows unvisited, whatever status was stored.
  if (!answer)
    return status::Unvisited;
  // An answered index outside the question list has no right letter to match and counts as wrong.
  const bool known = index >= 0 && static_cast<std::size_t>(index) < questions.size();
  if (known && *answer == rightLetter(questions[static_cast<std::size_t>(index)]))
    return status::Answered;
  return status::NotAnswered;
}

} // namespace quorval
