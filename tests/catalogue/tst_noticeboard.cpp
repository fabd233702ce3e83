// The notice board's updates: one a non-blank line, trimmed, and the count line.

#include "noticeboard.h"

#include <QTest>

using namespace quorval;

// Checks noticeUpdates, which splits notice text into updates, and updateCountLine, which labels
// how many updates there are.
class TestNoticeBoard : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("updates");
    QTest::addColumn<QString>("countLine");
    // Text splits on newline only; each line is trimmed at both ends and lines left empty are
    // dropped, while inner double spaces remain.
    QTest::newRow("blank middle line, spaced last line")
        << "First update\n\n   second  update  " << QStringList{"First update", "second  update"} << "2 updates";
    // The count line always says updates, even for a single one.
    QTest::newRow("the default notice") << "Welcome to Quorval!" << QStringList{"Welcome to Quorval!"} << "1 updates";
    QTest::newRow("empty") << "" << QStringList{} << "0 updates";
    QTest::newRow("blank lines only") << " \n\t\n  " << QStringList{} << "0 updates";
    QTest::newRow("carriage returns and tabs trimmed") << "\tone\r\ntwo\r\n\r\n"
                                                       << QStringList{"one", "two"} << "2 updates";
    // A lone carriage return and U+2028 do not split lines, so this text stays one update.
    QTest::newRow("other line breaks stay inside a line") << "a\rb\u2028c" << QStringList{"a\rb\u2028c"} << "1 updates";
    QTest::newRow("order kept, Gujarati and emoji")
        << "📢 નવું પેપર\nsecond\nthird" << QStringList{"📢 નવું પેપર", "second", "third"} << "3 updates";
  }
  void split() {
    QFETCH(QString, text);
    QFETCH(QStringList, updates);
    const QStringList got = noticeUpdates(text);
    QCOMPARE(got, updates);
    // The count comes from the list just returned, so it counts only the non-blank lines.
    QTEST(updateCountLine(got.size()), "countLine");
  }
};

QTEST_APPLESS_MAIN(TestNoticeBoard)
#include "tst_noticeboard.moc"
