/*
 * Turns the bytes of a paper file into the question list, section names and image addresses an
 * exam needs, or into the text of the first step that failed. prepare runs the steps in a fixed
 * order: a size limit, strict UTF-8 then depth-bounded JSON decoding, an image-address scan of the
 * whole decoded value, taking the question array out, filling in each record's section, and
 * collecting the distinct sections. Each step reports through an optional Failure. The fail helper
 * fills that Failure and returns false, so a step can fail in one statement.
 */
#include "paperloader.h"

#include "boundedjson.h"

#include <unordered_set>

namespace quorval::paper {

namespace {

bool fail(Failure *failure, std::string message) {
  if (failure)
    failure->message = std::move(message);
  return false;
}

// Offset of the first byte that breaks strict UTF-8 (overlong forms, surrogates and values
// above U+10FFFF included), or npos.
std::size_t invalidUtf8At(std::string_view bytes) {
  const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = data[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // Most leads accept any continuation byte 0x80–0xBF as the second byte. The four special leads
    // below narrow that range.
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // 0xC0 and 0xC1 never pass, since they could only start overlong two-byte forms. A
    // continuation byte 0x80–0xBF in lead position never passes either.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // After 0xE0 the second byte must be at least 0xA0, which rejects overlong three-byte forms.
      // After 0xED it must be at most 0x9F, which rejects the surrogates U+D800–U+DFFF; for
      // example, ED A0 80 fails here.
      if (lead == 0xE0)
        low = 0xA0;
      else if (lead == 0xED)
        high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // After 0xF0 the second byte starts at 0x90, which rejects overlong four-byte forms. After
      // 0xF4 it stops at 0x8F, so nothing above U+10FFFF passes. Leads 0xF5 and above fall through
      // to the else branch.
      if (lead == 0xF0)
        low = 0x90;
      else if (lead == 0xF4)
        high = 0x8F;
    } else {
      return i;
    }
    // A sequence cut off by the end of the input is reported at its lead byte, for example a lone
    // 0xE2 as the last byte.
    if (i + length > size)
      return i;
    if (data[i + 1] < low || data[i + 1] > high)
      return i;
    // Bytes after the second only need to be plain continuation bytes.
    for (std::size_t k = 2; k < length; ++k)
      if (data[i + k] < 0x80 || data[i + k] > 0xBF)
        return i;
    i += length;
  }
  return std::string_view::npos;
}

void collectFrom(const Json &value, std::vector<std::string> &urls) {
  switch (value.type()) {
  case Json::value_t::string:
    collectImageUrls(value.get_ref<const std::string &>(), urls);
    break;
  case Json::value_t::array:
  case Json::value_t::object:
    // Iterating an object visits its values, not its keys, so only text values are scanned, at any
    // depth.
    for (const auto &child : value)
      collectFrom(child, urls);
    break;
  default:
    break;
  }
}

} // namespace

std::optional<Json> decode(std::string_view bytes, Failure *failure) {
  // UTF-8 is checked before parsing so the message can give the offset of the bad byte instead of
  // a JSON syntax error.
  if (const auto at = invalidUtf8At(bytes); at != std::string_view::npos) {
    fail(failure, "Exception: The paper is not UTF-8 text (invalid byte at offset " + std::to_string(at) + ").");
    return std::nullopt;
  }
  json::ParseError error;
  if (auto value = json::parseBounded(bytes, &error, MaxDepth))
    return value;
  // Every JSON failure message ends with the parser's byte offset.
  const std::string at = " (at byte " + std::to_string(error.byte) + ").";
  switch (error.problem) {
  case json::Problem::NulByte:
    fail(failure, "Exception: The paper is not valid JSON: it holds a NUL byte" + at);
    break;
  case json::Problem::TooDeep:
    fail(failure,
         "Exception: The paper nests arrays and objects deeper than " + std::to_string(MaxDepth) + " levels" + at);
    break;
  case json::Problem::NumberOutOfRange:
    fail(failure, "Exception: The paper holds a number beyond the range of a double" + at);
    break;
  case json::Problem::Syntax:
    fail(failure, "Exception: The paper is not valid JSON" + at);
    break;
  }
  return std::nullopt;
}

std::optional<QuestionList> takeQuestions(Json &paper, Failure *failure) {
  Json *list = &paper;
  if (paper.is_object()) {
    const auto it = paper.find("questions");
    // An object with no "questions", or with a null one, is a success with an empty list.
    // checkStartIndex later refuses such a paper.
    if (it == paper.end() || it->is_null())
      return QuestionList{};
    list = &*it;
  } else if (!paper.is_array()) {
    fail(failure, "Exception: A paper must be a JSON array of questions or an object with \"questions\".");
    return std::nullopt;
  }
  if (!list->is_array()) {
    fail(failure, "Exception: \"questions\" must be a JSON array of questions.");
    return std::nullopt;
  }
  // The records are moved, not copied, out of paper, so its array cannot be relied on afterwards.
  return std::move(list->get_ref<Json::array_t &>());
}

bool writeBackSections(QuestionList &questions, Failure *failure) {
  for (std::size_t i = 0; i < questions.size(); ++i) {
    Json &record = questions[i];
    if (!record.is_object())
      return fail(failure, "Exception: Question at index " + std::to_string(i) + " is not a JSON object.");
    // A missing or empty section becomes the default for the record's number. The name is then
    // stored back, so later readers find it as plain text.
    std::string name = textOf(record, "section").value_or(std::string());
    if (name.empty())
      name = defaultSection(questionNumber(record, i));
    record["section"] = std::move(name);
  }
  return true;
}

std::vector<std::string> extractSections(const QuestionList &questions) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const auto &record : questions) {
    std::string name = sectionOf(record);
    // insert(...).second is true only the first time a name appears, so a repeated name keeps its
    // first position; for example A, B, A gives A, B.
    if (!name.empty() && seen.insert(name).second)
      names.push_back(std::move(name));
  }
  if (names.empty())
    names.emplace_back(sections::General);
  return names;
}

void collectImageUrls(std::string_view text, std::vector<std::string> &urls) {
  // Finds what  <img[^>]+src="([^">]+)"  matches, left to right and without overlaps. Inside
  // one tag (up to its first '>') the greedy run prefers the last src=" whose value is closed
  // by a quote; once a tag has matched or failed, no later start inside it can match.
  constexpr std::string_view open = "<img";
  constexpr std::string_view attribute = "src=\"";
  std::size_t from = 0;
  while (true) {
    const std::size_t start = text.find(open, from);
    if (start == std::string_view::npos)
      return;
    const std::size_t runBegin = start + open.size();
    // Without a closing '>' the tag runs to the end of the text.
    std::size_t tagEnd = text.find('>', runBegin);
    if (tagEnd == std::string_view::npos)
      tagEnd = text.size();
    std::size_t candidate = tagEnd;
    // Candidates are tried from the last src=" backwards, mirroring how the greedy run backtracks.
    while (candidate > runBegin) {
      candidate = text.rfind(attribute, candidate - 1);
      // A src=" that starts exactly at runBegin is refused, because the pattern needs at least one
      // character between <img and src. For example, <imgsrc="a"> matches nothing.
      if (candidate == std::string_view::npos || candidate <= runBegin)
        break;
      const std::size_t valueBegin = candidate + attribute.size();
      const std::size_t valueEnd = text.find_first_of("\">", valueBegin);
      // The value must be non-empty and closed by a quote before any '>'. For example, in <img
      // src="a" src="b> the last value is cut off by '>', so a is taken.
      if (valueEnd != std::string_view::npos && valueEnd > valueBegin && text[valueEnd] == '"') {
        urls.emplace_back(text.substr(valueBegin, valueEnd - valueBegin));
        break;
      }
    }
    // The next search starts at this tag's end whether or not it matched, so no later <img inside
    // the same tag is considered.
    from = tagEnd;
  }
}

std::vector<std::string> imageUrls(const Json &value) {
  std::vector<std::string> urls;
  collectFrom(value, urls);
  return urls;
}

bool checkStartIndex(const QuestionList &questions, int index, Failure *failure) {
  // An empty paper fails before the range check, so its message does not mention an index.
  if (questions.empty())
    return fail(failure, "Exception: The paper has no questions.");
  // For example, with 10 questions, index 10 or -1 fails and the message reports 10 questions.
  if (index < 0 || static_cast<std::size_t>(index) >= questions.size())
    return fail(failure, "Exception: Question index " + std::to_string(index) + " is outside the paper (" +
                             std::to_string(questions.size()) + " questions).");
  return true;
}

Prepared prepare(std::string_view bytes) {
  Prepared result;
  Failure failure;
  // The limit is checked on the raw bytes, before any decoding work.
  if (bytes.size() > static_cast<std::size_t>(MaxBytes)) {
    result.failure = Failure{TooLarge};
    return result;
  }
  auto value = decode(bytes, &failure);
  if (!value) {
    result.failure = failure;
    return result;
  }
  // Image tags are looked for in the whole file, outside the question list too. The section
  // write-back never adds or removes one, so the search can run before the list is taken.
  std::vector<std::string> urls = imageUrls(*value);
  auto list = takeQuestions(*value, &failure);
  if (!list) {
    result.failure = failure;
    return result;
  }
  // The list is shared and stored before the write-back, so a failing write-back still hands back
  // the records it had already changed.
  result.questions = std::make_shared<QuestionList>(std::move(*list));
  if (!writeBackSections(*result.questions, &failure)) {
    result.failure = failure;
    return result;
  }
  result.sections = extractSections(*result.questions);
  result.imageUrls = std::move(urls);
  return result;
}

} // namespace quorval::paper
