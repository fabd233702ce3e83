// Stored lists: which entries a page shows, and which one a change takes out of the list as it is
// stored by then.

#include "storedlist.h"

#include <QTest>

using namespace quorval;

// Checks storedlist against fixed lists. decodeObjects keeps the entries of a stored string list
// that parse as JSON objects, along with each one's position in that list. without removes one
// entry from the list as it is stored now, given that entry's position in the earlier snapshot the
// page was drawn from. Rows for without reach the test through QFETCH.
class TestStoredList : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void decodeObjects() {
    // Of these eight strings only index 0 and index 6 are objects. Plain text, an array, a JSON
    // string, an empty string, 70 unclosed brackets and an object followed by extra text are all
    // skipped.
    const QStringList stored{QStringLiteral(R"({"a":1})"),
                             QStringLiteral("not json"),
                             QStringLiteral("[1,2]"),
                             QStringLiteral("\"text\""),
                             QStringLiteral(""),
                             QString(70, QLatin1Char('[')),
                             QStringLiteral(R"( { "b" : 2 } )"),
                             QStringLiteral(R"({"a":1} trailing)")};
    const auto entries = storedlist::decodeObjects(stored);
    QCOMPARE(entries.size(), std::size_t(2));
    QCOMPARE(entries[0].position, 0);
    // Positions count in the stored list, not among the decoded entries, so the second object
    // reports 6 rather than 1. Spaces around it do not stop it decoding.
    QCOMPARE(entries[1].position, 6);
    QCOMPARE(entries[1].record["b"].get<int>(), 2);
  }

  void without_data() {
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("snapshot");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("removed");
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("unchanged") << abc << abc << 1 << QStringList{"a", "c"} << true;
    // A record arrived in front since the snapshot, so b, which was at snapshot position 1, is now
    // at position 2, and that entry goes.
    QTest::newRow("new record in front (history)")
        << QStringList{"n", "a", "b", "c"} << abc << 1 << QStringList{"n", "a", "c"} << true;
    QTest::newRow("new record after (doubts)")
        << QStringList{"a", "b", "c", "n"} << abc << 2 << QStringList{"a", "b", "n"} << true;
    // With b present twice, the removed occurrence is the one matching the snapshot's b, not the
    // new one in front.
    QTest::newRow("the same record new in front")
        << QStringList{"b", "a", "b", "c"} << abc << 1 << QStringList{"b", "a", "c"} << true;
    // Between twins the occurrence count decides: the second x of the snapshot removes the second
    // x now.
    QTest::newRow("twins: the second of them")
        << QStringList{"x", "y", "x"} << QStringList{"x", "y", "x"} << 2 << QStringList{"x", "y"} << true;
    QTest::newRow("entries the page did not show stay")
        << QStringList{"junk", "a", "b"} << QStringList{"junk", "a", "b"} << 2 << QStringList{"junk", "a"} << true;
    // Even after another entry changed, the second x of the snapshot still maps to the second x of
    // the current list.
    QTest::newRow("list changed otherwise: the same occurrence")
        << QStringList{"x", "q", "x"} << QStringList{"x", "y", "x"} << 2 << QStringList{"x", "q"} << true;
    // An entry no longer present gives nullopt, so the caller learns nothing was removed.
    // Positions outside 0 to size minus one do the same.
    QTest::newRow("already gone") << QStringList{"a", "c"} << abc << 1 << QStringList{} << false;
    QTest::newRow("position outside") << abc << abc << 3 << QStringList{} << false;
    QTest::newRow("negative position") << abc << abc << -1 << QStringList{} << false;
  }
  void without() {
    QFETCH(QStringList, current);
    QFETCH(QStringList, snapshot);
    QFETCH(int, position);
    QFETCH(QStringList, expected);
    QFETCH(bool, removed);
    const auto out = storedlist::without(current, snapshot, position);
    QCOMPARE(out.has_value(), removed);
    if (out)
      QCOMPARE(*out, expected);
  }
};

QTEST_GUILESS_MAIN(TestStoredList)
#include "tst_storedlist.moc"
