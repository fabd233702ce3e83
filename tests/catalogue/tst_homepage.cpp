// The Home page's rules: which app_settings rows set the notice and the quote, and the greeting.

#include "homepage.h"

#include <QTest>

using namespace quorval;
using nlohmann::ordered_json;

// Checks HomeSettings::apply, which reads a JSON list of app_settings rows into noticeBoardText
// and quoteText. Also checks welcomeLine, which builds the greeting from user metadata.
class TestHomePage : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void settings_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("quote");
    const QString welcome = QStringLiteral("Welcome to Quorval!");
    // An empty list leaves the defaults: the welcome notice and an empty quote.
    QTest::newRow("no rows keep the defaults") << "[]" << welcome << "";
    QTest::newRow("both keys") << R"([{"setting_key":"app_quote_text","setting_value":"Q"},
                                     {"setting_key":"app_notice_board","setting_value":"N"}])"
                               << "N"
                               << "Q";
    // Keys match after surrounding whitespace is trimmed and case is ignored, so "
    // APP_Notice_Board \t" sets the notice.
    QTest::newRow("capitals and spaces around the key")
        << R"([{"setting_key":"  APP_Notice_Board \t","setting_value":"N"}])"
        << "N"
        << "";
    QTest::newRow("line breaks around the key")
        << R"([{"setting_key":"\napp_quote_text\r\n","setting_value":"Q"}])" << welcome << "Q";
    // Only the ends of a key are trimmed; a blank inside it makes a different key that matches
    // nothing.
    QTest::newRow("blank inside the key is another key")
        << R"([{"setting_key":"app notice_board","setting_value":"N"}])" << welcome << "";
    // Rows are applied in list order, and a later row whose key matches after trimming and case
    // folding replaces the earlier value.
    QTest::newRow("last row of a key wins") << R"([{"setting_key":"app_notice_board","setting_value":"first"},
                                                   {"setting_key":"APP_NOTICE_BOARD ","setting_value":"second"},
                                                   {"setting_key":"app_quote_text","setting_value":"Q"}])"
                                            << "second"
                                            << "Q";
    // An empty value is not skipped: it overwrites the earlier Q, and the quote ends up empty.
    QTest::newRow("a later empty value wins too") << R"([{"setting_key":"app_quote_text","setting_value":"Q"},
                                                         {"setting_key":"app_quote_text","setting_value":""}])"
                                                  << welcome << "";
    // Unlike keys, values are stored untrimmed, with their blanks and line breaks intact.
    QTest::newRow("values kept exactly, blanks and lines too")
        << R"([{"setting_key":"app_notice_board","setting_value":"  a\n\n b  "}])"
        << "  a\n\n b  "
        << "";
    QTest::newRow("other keys ignored") << R"([{"setting_key":"maintenance_window","setting_value":"none"}])" << welcome
                                        << "";
    // A value that is not a string is stored as its JSON text, so 61.0 reads "61.0" and true reads
    // "true".
    QTest::newRow("values by their text form") << R"([{"setting_key":"app_notice_board","setting_value":61.0},
               {"setting_key":"app_quote_text","setting_value":true}])"
                                               << "61.0"
                                               << "true";
    QTest::newRow("null value reads as its text form")
        << R"([{"setting_key":"app_quote_text","setting_value":null}])" << welcome << "null";
    // A key that is not a string matches no setting, even though its value would have.
    QTest::newRow("a key that is no text") << R"([{"setting_key":42,"setting_value":"N"}])" << welcome << "";
    // Rows that are not objects, or whose key is missing or null, are skipped, and the rest of the
    // list is still read.
    QTest::newRow("rows without a key, or no objects, are skipped")
        << R"([{"setting_value":"N"}, "app_notice_board", null, [1],
               {"setting_key":null,"setting_value":"N"},
               {"setting_key":"app_quote_text","setting_value":"Q"}])"
        << welcome << "Q";
    // A single object in place of a list is ignored as a whole.
    QTest::newRow("an answer that is no list changes nothing")
        << R"({"setting_key":"app_quote_text","setting_value":"Q"})" << welcome << "";
    QTest::newRow("Gujarati value") << R"([{"setting_key":"app_quote_text","setting_value":"મહેનત કરો 🙏"}])" << welcome
                                    << "મહેનત કરો 🙏";
  }
  // QTEST compares against the named column of the current row, so notice and quote need no
  // QFETCH.
  void settings() {
    QFETCH(QString, rows);
    HomeSettings settings;
    settings.apply(ordered_json::parse(rows.toStdString()));
    QTEST(settings.noticeBoardText, "notice");
    QTEST(settings.quoteText, "quote");
  }

  // A second reply starts from what the first left, as the page's fields do.
  void settings_keep_what_a_reply_does_not_name() {
    HomeSettings settings;
    settings.apply(ordered_json::parse(R"([{"setting_key":"app_quote_text","setting_value":"Q"}])"));
    settings.apply(ordered_json::parse(R"([{"setting_key":"app_notice_board","setting_value":"N"}])"));
    QCOMPARE(settings.noticeBoardText, QStringLiteral("N"));
    QCOMPARE(settings.quoteText, QStringLiteral("Q"));
  }

  void welcome_data() {
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<QString>("line");
    // name is preferred when both name and full_name are present.
    QTest::newRow("name") << R"({"name":"Asha Patel","full_name":"Asha P."})"
                          << "Welcome, Asha Patel! 👋";
    QTest::newRow("only full_name") << R"({"full_name":"Ravi Desai"})"
                                    << "Welcome, Ravi Desai! 👋";
    // A null name counts as missing, so full_name is used.
    QTest::newRow("null name falls to full_name") << R"({"name":null,"full_name":"Ravi Desai"})"
                                                  << "Welcome, Ravi Desai! 👋";
    // With neither field, the greeting falls back to Scholar.
    QTest::newRow("neither") << R"({"email":"x@example.com"})"
                             << "Welcome, Scholar! 👋";
    // JSON null as the whole metadata is treated like an object without names.
    QTest::newRow("no user") << "null"
                             << "Welcome, Scholar! 👋";
    // An empty string still counts as a name and is used as it is, leaving nothing between the
    // comma and the exclamation mark.
    QTest::newRow("an empty name is a name") << R"({"name":"","full_name":"Ravi"})"
                                             << "Welcome, ! 👋";
  }
  void welcome() {
    QFETCH(QString, metadata);
    QTEST(welcomeLine(ordered_json::parse(metadata.toStdString())), "line");
  }
};

// QTEST_APPLESS_MAIN runs the slots without creating any Qt application object.
QTEST_APPLESS_MAIN(TestHomePage)
#include "tst_homepage.moc"
