/*
 * Builds the texts quorval-paper prints for a paper, first running the exam's own loader steps on
 * the bytes and then turning the result into a compact JSON line or a block of text. Every
 * paper-based report goes through loadLikeTheExam, and a loader failure becomes an
 * {"error":"Error: …"} report with examFails set. The score and history reports go through
 * attemptReport, which parses the responses before it touches the paper. Unusable responses or an
 * out-of-range doubt index produce empty text and fill the caller's error string instead. The lint
 * report decodes the bytes a second time so that its warnings see the records as written.
 */
#include "paperreports.h"

#include "filenameparser.h"
#include "historyrecords.h"
#include "paperloader.h"
#include "responses.h"
#include "resultanalysis.h"
#include "saveddoubts.h"

#include <QString>

#include <algorithm>
#include <map>
#include <set>

namespace quorval::tool {

namespace {

// An indent of -1 dumps everything on one line, and the replace handler substitutes invalid UTF-8
// rather than throwing, so any value can be printed.
std::string compact(const Json &value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Produces {"error":"Error: <message>"} and marks the report as one the exam would fail on.
Report errorReport(const std::string &message) {
  Json error = Json::object();
  error["error"] = "Error: " + message;
  return {compact(error), true};
}

// The exam's loader up to the first question shown (index 0): the prepared paper or its failure.
paper::Prepared loadLikeTheExam(std::string_view bytes) {
  // A paper that prepares cleanly can still fail the check for the first question, and that
  // failure is recorded as the load failure callers will see.
  paper::Prepared prepared = paper::prepare(bytes);
  paper::Failure failure;
  if (prepared.ok() && !paper::checkStartIndex(*prepared.questions, 0, &failure))
    prepared.failure = failure;
  return prepared;
}

bool startsWithHttp(std::string_view url) {
  constexpr std::string_view scheme = "http://";
  if (url.size() < scheme.size())
    return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); });
}

bool isBlank(const std::string &text) {
  // True for the empty string as well as for text made only of these blanks.
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

} // namespace

Report nameReport(std::string_view fileName) {
  // The explicit length means embedded NUL bytes do not cut the name short.
  const auto parsed = parseFileName(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())));
  return {compact(parsed.toJson()), false};
}

Report inspectReport(std::string_view paperBytes) {
  const paper::Prepared prepared = loadLikeTheExam(paperBytes);
  if (!prepared.ok())
    return errorReport(prepared.failure->message);
  Json report = Json::object();
  report["questions"] = prepared.questions->size();
  report["sections"] = prepared.sections;
  Json items = Json::array();
  for (std::size_t i = 0; i < prepared.questions->size(); ++i) {
    const Json &record = (*prepared.questions)[i];
    Json item = Json::object();
    // "index" is the zero-based position, while "number" is the number the exam displays for it.
    item["index"] = i;
    item["number"] = displayedNumber(record, i);
    item["section"] = sectionOf(record);
    items.push_back(std::move(item));
  }
  report["items"] = std::move(items);
  return {compact(report), false};
}

// The paper and the responses of one attempt, read as the exam reads them, handed to report.
template <typename Make>
Report attemptReport(std::string_view paperBytes, std::string_view responsesText, std::string *responsesError,
                     Make report) {
  // The responses are read first, so unusable responses are reported even when the paper also
  // fails; in that case text stays empty, examFails stays false, and responsesError carries the
  // message.
  const auto responses = responsesFromText(responsesText, responsesError);
  if (!responses)
    return {{}, false};
  const paper::Prepared prepared = loadLikeTheExam(paperBytes);
  if (!prepared.ok())
    return errorReport(prepared.failure->message);
  return {report(*prepared.questions, *responses), false};
}

Report scoreReport(std::string_view paperBytes, std::string_view responsesText, int seconds,
                   std::string *responsesError) {
  return attemptReport(paperBytes, responsesText, responsesError,
                       [seconds](const QuestionList &questions, const ResponseMap &responses) {
                         // seconds is captured by value and passed through to the result texts.
                         return compact(resultTexts(analyzeAttempt(questions, responses), seconds));
                       });
}

Report historyRecordReport(std::string_view paperBytes, std::string_view responsesText, const std::string &examName,
                           const std::string &filePath, int seconds, const std::string &date,
                           std::string *responsesError) {
  return attemptReport(paperBytes, responsesText, responsesError,
                       [&](const QuestionList &questions, const ResponseMap &responses) {
                         return history::text(history::record(examName, questions, responses, seconds, filePath, date));
                       });
}

Report doubtRecordReport(std::string_view paperBytes, std::int64_t index, const std::string &examName,
                         const std::string &filePath, std::string *indexError) {
  const paper::Prepared prepared = loadLikeTheExam(paperBytes);
  if (!prepared.ok())
    return errorReport(prepared.failure->message);
  const auto count = static_cast<std::int64_t>(prepared.questions->size());
  // A paper of 10 questions accepts indices 0 to 9; index 10 gives "INDEX 10 is not a question of
  // the paper (0 to 9)".
  if (index < 0 || index >= count) {
    *indexError =
        "INDEX " + std::to_string(index) + " is not a question of the paper (0 to " + std::to_string(count - 1) + ")";
    return {{}, false};
  }
  const Json &question = (*prepared.questions)[static_cast<std::size_t>(index)];
  // The narrowing cast happens only after the range check above.
  return {saveddoubts::text(saveddoubts::record(question, examName, filePath, static_cast<int>(index))), false};
}

std::vector<std::string> lintWarnings(const QuestionList &questions) {
  std::vector<std::string> warnings;
  // Integer ids are compared by their value and all other ids by their text, each remembering the
  // first index that used it.
  std::map<std::int64_t, std::size_t> firstWithNumber;
  std::map<std::string, std::size_t> firstWithId; // ids that are not integers, by their text form
  // Maps each trimmed section name to the first exact spelling seen.
  std::map<std::string, std::string> sectionByTrimmed;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const Json &record = questions[i];
    const std::string label = "question " + displayedNumber(record, i) + " (index " + std::to_string(i) + "): ";
    auto warn = [&](const std::string &text) { warnings.push_back(label + text); };
    if (!record.is_object()) {
      warn("not a JSON object; the exam cannot load this paper");
      continue;
    }

    const auto answer = record.find("correctAnswer");
    // A null answer is treated the same as a missing one.
    if (answer == record.end() || answer->is_null()) {
      warn("no \"correctAnswer\"; every answer to it counts as wrong");
    } else if (!answer->is_string()) {
      warn("\"correctAnswer\" " + compact(*answer) + " is not a text; every answer to it counts as wrong");
    } else if (const auto &letter = answer->get_ref<const std::string &>();
               letter.size() != 1 || letter[0] < 'A' || letter[0] > 'D') {
      warn("\"correctAnswer\" " + compact(*answer) +
           " is not one of \"A\" to \"D\"; every answer to it counts as wrong");
    }

    const std::string ownSection = textOf(record, "section").value_or(std::string());
    if (const auto id = textOf(record, "id")) {
      if (const auto number = parseDecimalInteger(*id)) {
        auto [first, added] = firstWithNumber.try_emplace(*number, i);
        if (!added)
          warn("\"id\" " + std::to_string(*number) + " repeats the id of index " + std::to_string(first->second));
      } else {
        auto [first, added] = firstWithId.try_emplace(*id, i);
        if (!added)
          warn("\"id\" " + compact(record.at("id")) + " repeats the id of index " + std::to_string(first->second));
        // The fallback warning matters only when the record gives no section of its own.
        if (ownSection.empty())
          warn("\"id\" " + compact(record.at("id")) + " is not an integer; its section falls back to question number " +
               std::to_string(i + 1));
      }
    }

    // The tab this question lands on, as the loader names it.
    const std::string section = ownSection.empty() ? defaultSection(questionNumber(record, i)) : ownSection;
    // A section made only of blanks trims to the empty string.
    const auto begin = section.find_first_not_of(" \t\r\n\f\v");
    const std::string trimmed = begin == std::string::npos
                                    ? std::string()
                                    : section.substr(begin, section.find_last_not_of(" \t\r\n\f\v") - begin + 1);
    // Warns only when a later spelling trims to the same text but differs, e.g. "Polity" then "
    // Polity"; repeats of the exact same text pass.
    if (auto [other, added] = sectionByTrimmed.try_emplace(trimmed, section); !added && other->second != section)
      warn("section " + compact(Json(section)) + " differs from section " + compact(Json(other->second)) +
           " only by surrounding blanks; they become two tabs");

    // Only the first of these keys that is present and non-null is checked, so "question" is
    // looked at only when "questionText" is missing or null.
    for (const char *key : {"questionText", "question"}) {
      const auto body = record.find(key);
      if (body == record.end() || body->is_null())
        continue;
      if (!body->is_string())
        warn("\"" + std::string(key) + "\" " + compact(*body) + " is not a text");
      break;
    }

    if (record.contains("optA")) {
      std::string missing;
      for (const char *key : {"optB", "optC", "optD"})
        if (!record.contains(key))
          missing += std::string(missing.empty() ? "" : ", ") + "\"" + key + "\"";
      if (!missing.empty())
        warn("\"optA\" without " + missing);
      for (const char *key : {"optA", "optB", "optC", "optD"})
        if (const auto option = record.find(key); option != record.end() && !option->is_null() && !option->is_string())
          warn("\"" + std::string(key) + "\" " + compact(*option) + " is not a text");
    } else if (const auto list = record.find("options"); list == record.end()) {
      warn("neither \"optA\" nor \"options\"; nothing can be answered");
    } else if (!list->is_array()) {
      warn("\"options\" " + compact(*list) + " is not a list; nothing can be answered");
    } else {
      if (list->size() > 4)
        warn(std::to_string(list->size()) + " options; only the first four (A to D) are shown");
      // Only the four shown options are type-checked.
      for (std::size_t k = 0; k < list->size() && k < 4; ++k)
        if (const Json &option = (*list)[k]; !option.is_null() && !option.is_string())
          warn("\"options\"[" + std::to_string(k) + "] " + compact(option) + " is not a text");
    }

    std::vector<std::string> urls = paper::imageUrls(record);
    for (const char *key : {"questionImage", "passageImage"})
      if (auto url = textOf(record, key))
        urls.push_back(*url);
    // Option texts are added as well, since an option may be an image URL.
    for (const Option &option : options(record))
      urls.push_back(option.text);
    // Each URL is warned once per question even when it appears in several places.
    std::set<std::string> reported;
    for (const auto &url : urls)
      if (startsWithHttp(url) && reported.insert(url).second)
        warn("image over plain http: " + url);

    // Needs both a blank body and no image.
    if (isBlank(questionBody(record)) && questionImage(record).empty())
      warn("empty question body");
  }
  return warnings;
}

Report lintReport(std::string_view paperBytes) {
  const paper::Prepared prepared = loadLikeTheExam(paperBytes);
  Report report;
  std::vector<std::string> lines;
  // The warnings read the records as written, before the loader gives each its section.
  if (prepared.questions) {
    auto value = paper::decode(paperBytes, nullptr);
    auto records = value ? paper::takeQuestions(*value, nullptr) : std::nullopt;
    if (records)
      lines = lintWarnings(*records);
  }
  // The count is taken before the error line is added, so the error is not counted as a warning.
  const std::size_t warnings = lines.size();
  if (!prepared.ok()) {
    report.examFails = true;
    lines.push_back("error: the exam cannot load this paper: Error: " + prepared.failure->message);
  }
  // Closes with e.g. "no warnings", "1 warning" or "3 warnings".
  lines.push_back(warnings == 0 ? "no warnings"
                                : std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings"));
  for (const auto &line : lines)
    report.text += line + "\n";
  // Drops the final newline; the closing line guarantees the text is never empty here.
  report.text.pop_back();
  return report;
}

} // namespace quorval::tool
