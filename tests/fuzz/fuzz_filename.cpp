// The catalogue's reading of a paper file name.

#include "fuzzcheck.h"

#include "filenameparser.h"
#include "paperreports.h"

#include <QRegularExpression>

using namespace quorval;

// Any byte string is read as a file name, and the parsed parts must keep their shapes. The serial
// is two digits, the date is dd-dd-dddd, and a serial comes only with a date. The title has no
// underscore and is left unchanged by upperLatin.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view bytes = fuzzBytes(data, size);
  const QString name = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  const ParsedFileName parsed = parseFileName(name);

  static const QRegularExpression serial(QStringLiteral("\\A[0-9]{2}\\z"));
  static const QRegularExpression date(QStringLiteral("\\A[0-9]{2}-[0-9]{2}-[0-9]{4}\\z"));
  FUZZ_CHECK(parsed.srNo.isEmpty() || serial.match(parsed.srNo).hasMatch());
  FUZZ_CHECK(parsed.date.isEmpty() || date.match(parsed.date).hasMatch());
  FUZZ_CHECK(parsed.srNo.isEmpty() || !parsed.date.isEmpty());
  FUZZ_CHECK(!parsed.title.contains(QLatin1Char('_')));
  FUZZ_CHECK(upperLatin(parsed.title) == parsed.title);

  // The tool prints the same reading as compact JSON that reads back.
  const std::string line = tool::nameReport(bytes).text;
  // Parsed without exceptions, so text that does not read back fails the object check instead of
  // aborting.
  const auto json = Json::parse(line, nullptr, false);
  FUZZ_CHECK(json.is_object() && json.size() == 3);
  // The report's serial must match the parser's.
  FUZZ_CHECK(json["srNo"].get<std::string>() == parsed.srNo.toStdString());
  return 0;
}
