/*
 * Reads serial, date and title out of a paper file name by trying three shapes in turn. These are
 * serial_dd-mm-yyyy_title, any name holding a dd-mm-yyyy date, and anything else with a leading
 * serial dropped. The patterns are built once as function-local statics, and titles have their
 * underscores turned to spaces and their Latin letters upper-cased.
 */
#include "filenameparser.h"

#include <QRegularExpression>

namespace quorval {

namespace {

// Any character but a line break, as "." reads in a file-name pattern.
#define QUORVAL_ANY "[^\\n\\r\\x{2028}\\x{2029}]"

const QRegularExpression &fullForm() {
  static const QRegularExpression pattern(
      QStringLiteral("\\A([0-9]{1,2})_([0-9]{2})[_\\-]([0-9]{2})[_\\-]([0-9]{4})[_\\-](" QUORVAL_ANY "+)\\z"));
  return pattern;
}

const QRegularExpression &datePattern() {
  static const QRegularExpression pattern(QStringLiteral("([0-9]{2})[_\\-]([0-9]{2})[_\\-]([0-9]{4})"));
  return pattern;
}

const QRegularExpression &leadingUnderscores() {
  static const QRegularExpression pattern(QStringLiteral("\\A_+"));
  return pattern;
}

const QRegularExpression &leadingSerial() {
  static const QRegularExpression pattern(QStringLiteral("\\A[0-9]+_"));
  return pattern;
}

#undef QUORVAL_ANY

} // namespace

nlohmann::ordered_json ParsedFileName::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["srNo"] = srNo.toStdString();
  json["title"] = title.toStdString();
  json["date"] = date.toStdString();
  return json;
}

QString upperLatin(const QString &text) {
  QString result;
  result.reserve(text.size());
  for (const char32_t codePoint : text.toUcs4()) {
    const char32_t upper = QChar::script(codePoint) == QChar::Script_Latin ? QChar::toUpper(codePoint) : codePoint;
    result.append(QString::fromUcs4(&upper, 1));
  }
  return result;
}

ParsedFileName parseFileName(const QString &fileName) {
  ParsedFileName parsed;
  QString s = fileName;
  // Every occurrence of ".json" is removed, not only a trailing one.
  s.remove(QStringLiteral(".json"));

  if (const auto full = fullForm().match(s); full.hasMatch()) {
    // Serial "3" becomes "03"; "12" stays as it is.
    parsed.srNo = full.captured(1).rightJustified(2, QLatin1Char('0'));
    parsed.date = full.captured(2) + QLatin1Char('-') + full.captured(3) + QLatin1Char('-') + full.captured(4);
    QString title = full.captured(5);
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    title.replace(QLatin1Char('-'), QLatin1Char(' '));
    parsed.title = upperLatin(title);
    return parsed;
  }

  if (const auto date = datePattern().match(s); date.hasMatch()) {
    parsed.date = date.captured(1) + QLatin1Char('-') + date.captured(2) + QLatin1Char('-') + date.captured(3);
    // The title is everything after the date, and text before it is dropped. For example,
    // "x_05_06_2021__exam" gives "EXAM".
    QString title = s.mid(date.capturedEnd(0));
    title.remove(leadingUnderscores());
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    parsed.title = upperLatin(title);
    return parsed;
  }

  QString title = s;
  // Only digits followed by an underscore are removed: "7_mock" becomes "MOCK", while "7mock"
  // stays "7MOCK".
  title.remove(leadingSerial());
  title.replace(QLatin1Char('_'), QLatin1Char(' '));
  parsed.title = upperLatin(title);
  return parsed;
}

} // namespace quorval
