// The catalogue's paper files: which listing entries are papers, and the cards of both folders.

#include "paperlisting.h"

#include <QTest>

using namespace quorval;
using nlohmann::ordered_json;

// Checks paperFileNames, which picks paper names out of a storage listing. Also checks paperCards,
// which turns the free and paid name lists into cards carrying a folder, a path, a parsed name and
// a subtitle.
class TestPaperListing : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void files_data() {
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("names");
    // Only names ending in .json are kept, in listing order, so the placeholder and the text file
    // are dropped.
    QTest::newRow("only .json, in listing order")
        << R"([{"name":".emptyFolderPlaceholder"},{"name":"b.json"},{"name":"notes.txt"},{"name":"a.json"}])"
        << QStringList{"b.json", "a.json"};
    QTest::newRow("the ending is case-sensitive")
        << R"([{"name":"A.JSON"},{"name":"b.Json"},{"name":"c.json"}])" << QStringList{"c.json"};
    // .json must be the final five characters; a name that is only .json still qualifies.
    QTest::newRow(".json must end the name")
        << R"([{"name":"a.json.bak"},{"name":"json"},{"name":".json"}])" << QStringList{".json"};
    // Entries are judged by name alone, so an entry with null id and metadata is kept.
    QTest::newRow("folders named like papers are listed too")
        << R"([{"name":"old.json","id":null,"metadata":null}])" << QStringList{"old.json"};
    // Entries whose name is missing, null or not text, and items that are not objects, are
    // skipped.
    QTest::newRow("entries without a text name skipped")
        << R"([{"name":null},{"id":"x"},{"name":12},"x.json",null,{"name":"ok.json"}])" << QStringList{"ok.json"};
    // An object in place of a list yields no names.
    QTest::newRow("an answer that is no list") << R"({"name":"a.json"})" << QStringList{};
    QTest::newRow("empty folder") << "[]" << QStringList{};
  }
  void files() {
    QFETCH(QString, entries);
    QTEST(paperFileNames(ordered_json::parse(entries.toStdString())), "names");
  }

  // Cards come in free-list order, then paid-list order. filePath joins folder and file name with
  // a slash. The subtitle shows the parsed exam date when there is one and "Part A: 90 Marks" when
  // not. ParsedFileName braces list srNo, title, date.
  void cards_free_then_paid() {
    const auto cards = paperCards({"07_revenue_practice_set.json", "clerk_03-09-2023_shift_2.json"},
                                  {"2_21-01-2024_senior_clerk_full_mock.json"});
    QCOMPARE(cards.size(), 3u);
    QCOMPARE(cards[0].filePath(), QStringLiteral("free/07_revenue_practice_set.json"));
    QCOMPARE(cards[0].parsed, (ParsedFileName{"", "REVENUE PRACTICE SET", ""}));
    QCOMPARE(cards[0].subtitle(), QStringLiteral("Part A: 90 Marks"));
    QCOMPARE(cards[1].filePath(), QStringLiteral("free/clerk_03-09-2023_shift_2.json"));
    QCOMPARE(cards[1].subtitle(), QStringLiteral("Exam Date: 03-09-2023"));
    QCOMPARE(cards[2].folder, QStringLiteral("paid"));
    QCOMPARE(cards[2].filePath(), QStringLiteral("paid/2_21-01-2024_senior_clerk_full_mock.json"));
    QCOMPARE(cards[2].parsed, (ParsedFileName{"02", "SENIOR CLERK FULL MOCK", "21-01-2024"}));
    QCOMPARE(cards[2].subtitle(), QStringLiteral("Exam Date: 21-01-2024"));
  }

  // A name present in both folders gives two cards, one per folder, with no merging.
  void cards_keep_the_same_name_in_both_folders() {
    const auto cards = paperCards({"a.json"}, {"a.json"});
    QCOMPARE(cards.size(), 2u);
    QCOMPARE(cards[0].filePath(), QStringLiteral("free/a.json"));
    QCOMPARE(cards[1].filePath(), QStringLiteral("paid/a.json"));
  }
};

QTEST_APPLESS_MAIN(TestPaperListing)
#include "tst_paperlisting.moc"
