// The profile map a fetch ends with, and the texts the Profile page shows for it.

#include "profile.h"

#include <QTest>

using namespace quorval;
using Json = nlohmann::ordered_json;
using Answer = Result<std::optional<Json>>;

// Registers the Result type so QTest can carry it in a data column.
Q_DECLARE_METATYPE(Answer)

namespace {

// A successful answer holding one row; Json::parse throws on invalid text, so every literal passed
// here must be valid JSON.
Answer row(const char *json) {
  return std::optional<Json>(Json::parse(json));
}

// A successful answer with no row, unlike a failure answer.
Answer noRow() {
  return std::optional<Json>();
}

} // namespace

class TestProfile : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void profileOfTheSignedInUser_data() {
    QTest::addColumn<QByteArray>("metadata");
    QTest::addColumn<QString>("userEmail");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");

    const QByteArray both = R"({"name": "Asha Patel", "full_name": "Asha P."})";
    const QByteArray fullOnly = R"({"full_name": "Ravi Desai"})";
    const QString mail = QStringLiteral("user@example.com");

    // One row: taken as it is, whatever the account says.
    QTest::newRow("row") << both << mail << row(R"({"name": "Row Name", "email": "row@example.com"})") << "Row Name"
                         << "row@example.com";
    // A null name gives the default "Student" although the metadata has names, so a row is never
    // mixed with the account's data.
    QTest::newRow("row with a null name")
        << both << mail << row(R"({"name": null, "email": "row@example.com"})") << "Student"
        << "row@example.com";
    // An empty string is kept as it is; only a null or absent name gives the default.
    QTest::newRow("row with an empty name") << both << mail << row(R"({"name": "", "email": "row@example.com"})") << ""
                                            << "row@example.com";
    QTest::newRow("row without a name column") << both << mail << row(R"({"email": "row@example.com"})") << "Student"
                                               << "row@example.com";
    QTest::newRow("row with a null address")
        << both << mail << row(R"({"name": "Row Name", "email": null})") << "Row Name"
        << "No Email";
    // A name that is not a string is shown as its JSON text: 42 becomes "42".
    QTest::newRow("row with a number for a name")
        << both << mail << row(R"({"name": 42, "email": "row@example.com"})") << "42"
        << "row@example.com";
    QTest::newRow("row in Gujarati") << both << mail << row(R"({"name": "આશા પટેલ", "email": "row@example.com"})")
                                     << QStringLiteral("આશા પટેલ") << "row@example.com";

    // No row, or no usable answer: the map built from the account.
    QTest::newRow("no row, name and full name") << both << mail << noRow() << "Asha Patel" << mail;
    QTest::newRow("no row, only full name") << fullOnly << mail << noRow() << "Ravi Desai" << mail;
    // A null "name" in the metadata falls through to "full_name".
    QTest::newRow("no row, null name, full name")
        << QByteArray(R"({"name": null, "full_name": "Ravi Desai"})") << mail << noRow() << "Ravi Desai" << mail;
    QTest::newRow("no row, no names") << QByteArray("{}") << mail << noRow() << "Student" << mail;
    // Metadata that is an array yields no names, so the default.
    QTest::newRow("no row, metadata not an object") << QByteArray("[1]") << mail << noRow() << "Student" << mail;
    // A failure answer, here from more than one row, is handled like no row: the map built from
    // the account.
    QTest::newRow("two rows") << fullOnly << mail
                              << Answer::failure(
                                     QStringLiteral("JSON object requested, multiple (or no) rows returned"))
                              << "Ravi Desai" << mail;
    QTest::newRow("network error") << both << mail << Answer::failure(QStringLiteral("Connection refused"))
                                   << "Asha Patel" << mail;
    // An empty address means no row can be queried and the shown address is "No Email".
    QTest::newRow("user without an address") << fullOnly << QString() << noRow() << "Ravi Desai"
                                             << "No Email";
  }

  void profileOfTheSignedInUser() {
    QFETCH(QByteArray, metadata);
    QFETCH(QString, userEmail);
    QFETCH(Answer, answer);
    QFETCH(QString, name);
    QFETCH(QString, email);

    User user;
    user.id = QStringLiteral("u-1");
    user.email = userEmail;
    user.userMetadata = Json::parse(metadata.toStdString());
    // Checked on every data row: the row query is possible exactly when the user has an address.
    QCOMPARE(profile::canQueryRow(user), !userEmail.isEmpty());
    const Json map = profile::fromRowAnswer(user, answer);
    QCOMPARE(profile::shownName(map), name);
    QCOMPARE(profile::shownEmail(map), email);
  }

  void fallbackMapHasBothKeys() {
    User user;
    user.email = QStringLiteral("ravi.desai@example.com");
    user.userMetadata = Json::parse(R"({"full_name": "Ravi Desai"})");
    // dump() compares key order too, which ordered_json keeps as inserted: "name" before "email".
    QCOMPARE(profile::fallbackFor(user).dump(), R"({"name":"Ravi Desai","email":"ravi.desai@example.com"})");
    user.email.clear();
    user.userMetadata = Json::object();
    // With no address the map still has an "email" key, holding null.
    QCOMPARE(profile::fallbackFor(user).dump(), R"({"name":"Student","email":null})");
  }

  void noOneSignedInShowsTheDefaults() {
    QCOMPARE(profile::shownName(Json::object()), QStringLiteral("Student"));
    QCOMPARE(profile::shownEmail(Json::object()), QStringLiteral("No Email"));
    // A null Json, not only an empty object, gives the default name as well.
    QCOMPARE(profile::shownName(Json()), QStringLiteral("Student"));
  }
};

// No GUI application object is needed, since only maps and texts are checked.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
