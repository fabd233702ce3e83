/*
 * Builds and reads exam history records. record marks the attempt with analyzeAttempt and stores
 * its counts, score, time, paper path and responses as JSON. text and prepend store that record as
 * a compact string at the front of the list. The reading functions fall back to placeholders or
 * nullopt when fields are missing or malformed.
 */
#include "historyrecords.h"

#include "preferencestore.h"
#include "responses.h"
#include "resultanalysis.h"

#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace quorval::history {

namespace {

constexpr const char *Missing = "-";

std::string shown(const Json &record, const char *key) {
  return textOf(record, key).value_or(Missing);
}

// A real number written in decimal, with blanks around it allowed ("44.75", " 55 ", "-1e1").
std::optional<double> parseReal(const std::string &text) {
  // Empty or blank-only text gives nullopt; otherwise both ends are trimmed, so " 55 " parses as
  // 55.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::nullopt;
  const auto last = text.find_last_not_of(" \t\r\n");
  const char *begin = text.data() + first;
  const char *end = text.data() + last + 1;
  // from_chars rejects a leading '+', so it is skipped here and "+2" reads as 2.
  if (*begin == '+')
    ++begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // The whole trimmed span must be consumed and the result finite: "44.75x" stops early and
  // "1e400" reports out of range, and both give nullopt.
  if (error != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

} // namespace

std::string dateText(QDate date) {
  return std::to_string(date.day()) + "-" + std::to_string(date.month()) + "-" + std::to_string(date.year());
}

Json record(const std::string &examName, const QuestionList &questions, const ResponseMap &responses, int seconds,
            const std::string &filePath, const std::string &date) {
  const ResultAnalysis analysis = analyzeAttempt(questions, responses);
  Json out = Json::object();
  out["examName"] = examName;
  out["date"] = date;
  out["score"] = analysis.score; // a double: written 55.0, 44.75, -1.5
  out["correct"] = analysis.correct;
  out["wrong"] = analysis.wrong;
  out["notAtt"] = analysis.notAtt;
  out["total"] = analysis.total;
  out["timeTaken"] = seconds;
  out["filePath"] = filePath;
  out["userResponses"] = responsesToText(responses);
  return out;
}

std::string text(const Json &record) {
  // The replace handler writes invalid UTF-8 as a replacement character instead of throwing, so a
  // bad exam name does not stop the record being stored.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool prepend(PreferenceStore &store, const Json &record) {
  const QString key = QString::fromLatin1(PreferenceKey);
  QStringList list = store.getStringList(key);
  list.prepend(QString::fromStdString(text(record)));
  return store.setStringList(key, list);
}

std::string badgeText(const Json &record) {
  const auto stored = textOf(record, "score");
  // A stored score of 44.75 badges as "44.8", because fixedDecimals rounds the exact tie away from
  // zero; a score that does not read as a number badges as "0.0".
  const double score = stored ? parseReal(*stored).value_or(0.0) : 0.0;
  return fixedDecimals(score, 1);
}

std::string titleText(const Json &record) {
  const auto name = textOf(record, "examName");
  // Going through QString capitalizes letters beyond ASCII as well.
  return QString::fromStdString(name.value_or("Unknown Exam")).toUpper().toStdString();
}

std::string detailText(const Json &record) {
  return "Date: " + shown(record, "date") + " | R: " + shown(record, "correct") + " W: " + shown(record, "wrong");
}

std::optional<Solution> solutionOf(const Json &record) {
  const auto filePath = textOf(record, "filePath");
  if (!filePath || !record.contains("userResponses"))
    return std::nullopt;
  const Json &stored = record["userResponses"];
  if (stored.is_null())
    return std::nullopt;
  // Written as a text; an object in its place reads the same.
  auto responses = responsesFromText(stored.is_string() ? stored.get_ref<const std::string &>() : textForm(stored));
  if (!responses)
    return std::nullopt;
  return Solution{textOf(record, "examName").value_or("Unknown Exam"), *filePath, std::move(*responses)};
}

} // namespace quorval::history
