// Parsing outside JSON text with a nesting bound: what is refused, where, and what still reads.

#include "boundedjson.h"

#include <QTest>

using namespace quorval;

// Checks json::parseBounded, which parses text under a nesting limit. On refusal it fills a
// ParseError with a problem kind and a byte position, which json::describe turns into a message.
class TestBoundedJson : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void refuses_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxDepth");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("description");
    const auto syntax = int(json::Problem::Syntax), nul = int(json::Problem::NulByte),
               deep = int(json::Problem::TooDeep), range = int(json::Problem::NumberOutOfRange);
    // Byte positions count from 1 and point at the byte where parsing failed; here it is the ]
    // after the comma, byte 4.
    QTest::newRow("trailing comma") << QByteArray("[1,]") << 64 << syntax << 4 << "not valid JSON (at byte 4)";
    // Empty text fails at byte 1, one past its end.
    QTest::newRow("empty") << QByteArray("") << 64 << syntax << 1 << "not valid JSON (at byte 1)";
    QTest::newRow("bad utf-8 in a string")
        << QByteArray("[\"\xFF\"]") << 64 << syntax << 3 << "not valid JSON (at byte 3)";
    // A raw NUL byte is its own problem kind, even after a complete value; in [1]\0[2] it is the
    // fourth byte.
    QTest::newRow("NUL after a value") << QByteArray("[1]\0[2]", 7) << 64 << nul << 4
                                       << "not valid JSON: a NUL byte (at byte 4)";
    QTest::newRow("NUL inside a string") << QByteArray("[\"a\0b\"]", 7) << 64 << nul << 4
                                         << "not valid JSON: a NUL byte (at byte 4)";
    // Each opening bracket adds a level, so with a bound of 2 the third [ at byte 3 is refused.
    QTest::newRow("one level too deep") << QByteArray("[[[]]]") << 2 << deep << 3
                                        << "nested deeper than 2 levels (at byte 3)";
    // Braces count like brackets: the [ at byte 11 opens the third level.
    QTest::newRow("objects count too") << QByteArray("{\"a\":{\"b\":[]}}") << 2 << deep << 11
                                       << "nested deeper than 2 levels (at byte 11)";
    // Brackets and braces inside strings, escaped quote included, add no level; the first level
    // beyond the bound is the [ at byte 18.
    QTest::newRow("brackets in strings do not count")
        << QByteArray("[\"[[[\\\"{{\",[\"]]\",[]]]") << 2 << deep << 18 << "nested deeper than 2 levels (at byte 18)";
    // A number too large for a double is refused at the byte of its last digit: 1e309 ends at byte
    // 6.
    QTest::newRow("above a double") << QByteArray("[1e309]") << 64 << range << 6
                                    << "a number beyond the range of a double (at byte 6)";
    // Negative overflow is refused the same way; -1.8e308 ends at byte 13.
    QTest::newRow("below a double") << QByteArray("{\"a\":-1.8e308}") << 64 << range << 13
                                    << "a number beyond the range of a double (at byte 13)";
  }
  void refuses() {
    QFETCH(QByteArray, text);
    QFETCH(int, maxDepth);
    QFETCH(int, problem);
    QFETCH(int, byte);
    QFETCH(QString, description);
    json::ParseError error;
    // The string_view takes the size explicitly, so embedded NUL bytes reach the parser instead of
    // cutting the text short.
    QVERIFY(!json::parseBounded(std::string_view(text.constData(), std::size_t(text.size())), &error, maxDepth));
    QCOMPARE(int(error.problem), problem);
    QCOMPARE(int(error.byte), byte);
    QCOMPARE(QString::fromStdString(json::describe(error)), description);
  }

  void reads_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxDepth");
    QTest::addColumn<QByteArray>("compact");
    // A UTF-8 byte-order mark before the value is skipped and does not appear in the dump.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"b\":1,\"a\":[true,null]}") << 64
                                     << QByteArray("{\"b\":1,\"a\":[true,null]}");
    // Depth equal to the bound is accepted; only going beyond it is refused.
    QTest::newRow("exactly at the bound") << QByteArray("[[[]]]") << 3 << QByteArray("[[[]]]");
    // A bound of 0 still admits a scalar, and the surrounding whitespace is ignored.
    QTest::newRow("scalars have no depth") << QByteArray(" \"x\" ") << 0 << QByteArray("\"x\"");
    QTest::newRow("largest double") << QByteArray("[1.7976931348623157e308]") << 64
                                    << QByteArray("[1.7976931348623157e+308]");
    // Underflow is not an error: 1e-400 reads as zero, unlike overflow.
    QTest::newRow("underflow reads as zero") << QByteArray("[1e-400]") << 64 << QByteArray("[0.0]");
    QTest::newRow("escaped NUL is a character") << QByteArray("[\"a\\u0000b\"]") << 64 << QByteArray("[\"a\\u0000b\"]");
    QTest::newRow("key order kept") << QByteArray("{\"z\":1,\"a\":2}") << 64 << QByteArray("{\"z\":1,\"a\":2}");
  }
  void reads() {
    QFETCH(QByteArray, text);
    QFETCH(int, maxDepth);
    QFETCH(QByteArray, compact);
    json::ParseError error;
    const auto value =
        json::parseBounded(std::string_view(text.constData(), std::size_t(text.size())), &error, maxDepth);
    QVERIFY(value);
    QCOMPARE(QByteArray::fromStdString(value->dump()), compact);
  }

  // Refusing deep nesting stops the parser there: a huge nesting costs no more than the bound.
  void deepNestingStopsEarly() {
    // Each [ is one byte, so the refused bracket sits at byte DefaultMaxDepth + 1, which also
    // shows the default bound applies when maxDepth is omitted.
    const std::string text = std::string(1000000, '[') + std::string(1000000, ']');
    json::ParseError error;
    QVERIFY(!json::parseBounded(text, &error));
    QCOMPARE(int(error.problem), int(json::Problem::TooDeep));
    QCOMPARE(int(error.byte), json::DefaultMaxDepth + 1);
  }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication without a GUI before running the slots.
QTEST_GUILESS_MAIN(TestBoundedJson)
#include "tst_boundedjson.moc"
