// The catalogue's reading of paper file names: serial, date and title.

#include "filenameparser.h"

#include <QTest>

using namespace quorval;

class TestFileNameParser : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each row gives a file name and the srNo, date and title it must yield. In the serial-first
  // form a one- or two-digit serial is padded to two digits, so 3 becomes 03. The title is
  // upper-cased, with underscores turned into spaces.
  void parse_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("srNo");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("title");
    // serial, date and title
    QTest::newRow("one-digit serial") << "3_12-05-2023_office_assistant.json"
                                      << "03"
                                      << "12-05-2023"
                                      << "OFFICE ASSISTANT";
    // Underscores may stand in the date as well, and the date comes back with hyphens. In this
    // serial-first form a hyphen in the title also becomes a space, so junior-clerk reads JUNIOR
    // CLERK.
    QTest::newRow("underscored date, hyphen title") << "14_01_07_2022_junior-clerk.json"
                                                    << "14"
                                                    << "01-07-2022"
                                                    << "JUNIOR CLERK";
    // Each gap in the date, and the gap before the title, may be a hyphen or an underscore on its
    // own, so 01-07_2022- still reads 01-07-2022.
    QTest::newRow("mixed separators") << "9_01-07_2022-revenue_talati.json"
                                      << "09"
                                      << "01-07-2022"
                                      << "REVENUE TALATI";
    // Upper-casing changes only letters that have case, so the Gujarati word passes through
    // unchanged while mock-a becomes MOCK A.
    QTest::newRow("gujarati title keeps its script") << "2_05-06-2024_તલાટી_mock-a.json"
                                                     << "02"
                                                     << "05-06-2024"
                                                     << "તલાટી MOCK A";
    // Accented Latin letters are upper-cased too, é becoming É.
    QTest::newRow("latin accents upper-cased") << "2_05-06-2024_café.json"
                                               << "02"
                                               << "05-06-2024"
                                               << "CAFÉ";
    // a date somewhere: what stands before it is dropped
    QTest::newRow("text before the date") << "clerk_12-05-2023_shift_2.json"
                                          << ""
                                          << "12-05-2023"
                                          << "SHIFT 2";
    // A three-digit lead is not taken as a serial, so srNo stays empty and, as in the row above,
    // everything before the date is dropped.
    QTest::newRow("three-digit serial") << "123_12-05-2023_x.json"
                                        << ""
                                        << "12-05-2023"
                                        << "X";
    // Without a serial in front, hyphens in the title are kept, unlike the serial-first rows where
    // they became spaces.
    QTest::newRow("hyphens stay") << "paper_12-05-2023_junior-clerk.json"
                                  << ""
                                  << "12-05-2023"
                                  << "JUNIOR-CLERK";
    // Underscores left at the start of the title after the date are dropped rather than turned
    // into leading blanks.
    QTest::newRow("leading underscores dropped") << "x_12-05-2023__a_b.json"
                                                 << ""
                                                 << "12-05-2023"
                                                 << "A B";
    // A date that ends the name leaves an empty title.
    QTest::newRow("ends with its date") << "mock_12-05-2023.json"
                                        << ""
                                        << "12-05-2023"
                                        << "";
    // A serial is reported only when a title follows the date; with nothing after the date, srNo
    // is empty even though 3_ leads the name.
    QTest::newRow("serial and date only") << "3_12-05-2023.json"
                                          << ""
                                          << "12-05-2023"
                                          << "";
    // Only the leftmost date splits the name; a later date stays in the title as plain text,
    // hyphens included.
    QTest::newRow("leftmost date counts") << "a_01-01-2020_b_02-02-2021_c.json"
                                          << ""
                                          << "01-01-2020"
                                          << "B 02-02-2021 C";
    // no date
    QTest::newRow("serial dropped") << "07_revenue_mock.json"
                                    << ""
                                    << ""
                                    << "REVENUE MOCK";
    // With no date, a leading number of up to three digits is still dropped, but it is never put
    // into srNo.
    QTest::newRow("hyphen kept without a date") << "123_mock-test.json"
                                                << ""
                                                << ""
                                                << "MOCK-TEST";
    // Only one leading number is dropped, so the next one, 2, becomes part of the title.
    QTest::newRow("only the first serial") << "1_2_x.json"
                                           << ""
                                           << ""
                                           << "2 X";
    // Blanks inside a plain name stay, and the whole name is upper-cased.
    QTest::newRow("plain name") << "Model Paper.json"
                                << ""
                                << ""
                                << "MODEL PAPER";
    // .json is removed wherever it occurs, not only at the end, so a.json_b.json leaves a and b
    // joined by a space.
    QTest::newRow("every .json removed") << "a.json_b.json"
                                         << ""
                                         << ""
                                         << "A B";
    // The removal is case-sensitive: .JSON is kept and upper-cased along with the rest.
    QTest::newRow("upper-case extension stays") << "mock.JSON"
                                                << ""
                                                << ""
                                                << "MOCK.JSON";
    // A two-digit year does not make a date, so 12-05-23 stays as title text while the leading 1
    // is dropped as a serial.
    QTest::newRow("short year is no date") << "1_12-05-23_x.json"
                                           << ""
                                           << ""
                                           << "12-05-23 X";
    // An empty name yields three empty fields rather than a failure.
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
  }
  void parse() {
    QFETCH(QString, fileName);
    QFETCH(QString, srNo);
    QFETCH(QString, date);
    QFETCH(QString, title);
    const ParsedFileName parsed = parseFileName(fileName);
    QCOMPARE(parsed.srNo, srNo);
    QCOMPARE(parsed.date, date);
    QCOMPARE(parsed.title, title);
  }

  // The whole dump string is compared, so the keys must come out as srNo, title, date in that
  // order; a key-by-key check would not catch a reordering.
  void jsonKeepsKeyOrder() {
    const auto json = parseFileName("3_12-05-2023_office_assistant.json").toJson();
    QCOMPARE(json.dump(), std::string("{\"srNo\":\"03\",\"title\":\"OFFICE ASSISTANT\",\"date\":\"12-05-2023\"}"));
  }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication before running the slots, whereas the other
// catalogue tests use QTEST_APPLESS_MAIN and create no application object.
QTEST_GUILESS_MAIN(TestFileNameParser)
#include "tst_filenameparser.moc"
