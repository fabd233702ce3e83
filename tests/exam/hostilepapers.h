#pragma once

// Paper files written as a hostile author would, with what the exam shows for each: the text
// after "Error: ", or an empty text and the number of questions when the paper loads. Shared by
// the exam screen's test and the authoring tool's test, so both paths meet the same files.

#include <QByteArray>
#include <QString>
#include <QTest>

namespace hostile {

inline QByteArray repeated(const char *piece, int times) {
  return QByteArray(piece).repeated(times);
}

inline QByteArray questions(int count) {
  QByteArray bytes = "[";
  for (int i = 0; i < count; ++i)
    bytes +=
        (i ? ",{\"id\":" : "{\"id\":") + QByteArray::number(i + 1) +
        ",\"questionText\":\"Q\",\"optA\":\"a\",\"optB\":\"b\",\"optC\":\"c\",\"optD\":\"d\",\"correctAnswer\":\"A\"}";
  return bytes + "]";
}

// Columns: bytes, message (empty: the paper loads), questions (after loading or failing).
inline void addRows() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("questions");

  const QString beyondDouble =
      QStringLiteral("Exception: The paper holds a number beyond the range of a double (at byte %1).");
  QTest::newRow("number above a double") << QByteArray("[{\"id\":1e400}]") << beyondDouble.arg(12) << 0;
  QTest::newRow("number below a double") << QByteArray("[{\"id\":-1e400}]") << beyondDouble.arg(13) << 0;
  QTest::newRow("400-digit integer") << "[{\"id\":" + QByteArray(400, '7') + "}]" << beyondDouble.arg(407) << 0;
  QTest::newRow("number under an ignored key")
      << QByteArray("{\"questions\":[{\"id\":1}],\"meta\":{\"v\":2e308}}") << beyondDouble.arg(41) << 0;

  const QString tooDeep =
      QStringLiteral("Exception: The paper nests arrays and objects deeper than 64 levels (at byte %1).");
  QTest::newRow("50 000 levels") << repeated("[", 50000) + repeated("]", 50000) << tooDeep.arg(65) << 0;
  const QByteArray sectionKey = "[{\"id\":1,\"section\":";
  QTest::newRow("section 40 000 levels deep")
      << sectionKey + repeated("[", 40000) + repeated("]", 40000) + "}]" << tooDeep.arg(sectionKey.size() + 63) << 0;
  QTest::newRow("65 levels in an ignored key")
      << "{\"questions\":[{\"id\":1}],\"meta\":" + repeated("[", 64) + repeated("]", 64) + "}" << tooDeep.arg(95) << 0;
  QTest::newRow("64 levels load") << "{\"questions\":[{\"id\":1}],\"meta\":" + repeated("[", 63) + repeated("]", 63) +
                                         "}"
                                  << QString() << 1;

  QTest::newRow("NUL after a paper") << QByteArray("[{\"id\":1}]\0garbage", 18)
                                     << QStringLiteral(
                                            "Exception: The paper is not valid JSON: it holds a NUL byte (at byte 11).")
                                     << 0;
  QTest::newRow("10 000 questions") << questions(10000) << QString() << 10000;
  QTest::newRow("33 MiB file") << QByteArray(33 * 1024 * 1024, ' ')
                               << QStringLiteral("Exception: The paper file is larger than 32 MiB.") << 0;
  QTest::newRow("records not objects") << QByteArray("[[1],\"two\",null]")
                                       << QStringLiteral("Exception: Question at index 0 is not a JSON object.") << 3;
  QTest::newRow("invalid utf-8 at the end")
      << QByteArray("[{\"id\":1}]\xC3")
      << QStringLiteral("Exception: The paper is not UTF-8 text (invalid byte at offset 10).") << 0;
  QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[{\"id\":61}]") << QString() << 1;
}

} // namespace hostile
