/*
 * Builds, encodes and appends saved-doubt records, and reads back what the saved doubts page shows
 * of one. append chains record and text, then writes the whole string list back through the store.
 * badgeText and openingOf both read the position through questionIndex, so a missing or malformed
 * "qIndex" gives position 0 in each.
 */
#include "saveddoubts.h"

#include "preferencestore.h"

#include <QString>
#include <QStringList>

#include <limits>

namespace quorval::saveddoubts {

Json record(const Json &question, const std::string &examTitle, const std::string &filePath, int qIndex) {
  // A question that is not an object (array, null, number) becomes an empty object, so the result
  // is always an object with the three added keys.
  Json out = question.is_object() ? question : Json::object();
  out["examTitle"] = examTitle;
  out["filePath"] = filePath;
  out["qIndex"] = qIndex;
  return out;
}

std::string text(const Json &record) {
  // Indent -1 gives the compact form; replace puts U+FFFD where the text holds invalid UTF-8
  // instead of throwing.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool append(PreferenceStore &store, const Json &question, const std::string &examTitle, const std::string &filePath,
            int qIndex) {
  const QString key = QString::fromLatin1(PreferenceKey);
  QStringList list = store.getStringList(key);
  list.append(QString::fromStdString(text(record(question, examTitle, filePath, qIndex))));
  return store.setStringList(key, list);
}

int questionIndex(const Json &record) {
  if (!record.is_object())
    return 0;
  const auto it = record.find("qIndex");
  if (it == record.end())
    return 0;
  // Written as an integer; a larger one than any paper holds still names "past the end".
  if (it->is_number_unsigned())
    return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), std::numeric_limits<int>::max()));
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
    return static_cast<int>(std::min<std::int64_t>(it->get<std::int64_t>(), std::numeric_limits<int>::max()));
  // Negative integers and non-integers end here: -3 and 2.5 both give 0.
  return 0;
}

std::string badgeText(const Json &record) {
  std::string label = "Q";
  if (const auto id = textOf(record, "id"))
    label += *id;
  else
    label += std::to_string(static_cast<std::int64_t>(questionIndex(record)) + 1);
  return label;
}

std::string titleText(const Json &record) {
  return textOf(record, "examTitle").value_or("Unknown Exam");
}

std::optional<Opening> openingOf(const Json &record) {
  const auto filePath = textOf(record, "filePath");
  if (!filePath)
    return std::nullopt;
  return Opening{titleText(record), *filePath, questionIndex(record)};
}

} // namespace quorval::saveddoubts
