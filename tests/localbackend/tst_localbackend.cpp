// The local backend spoken to over loopback, as the application and the official clients do.
#include "jwt.h"
#include "localbackend.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <csignal>

using nlohmann::ordered_json;
using quorval::local::LocalBackend;

namespace {

// The only redirect_to that authorize accepts; codeFor requires the 302 Location to begin with it
// followed by ?code=.
const QString Redirect = QStringLiteral("quorval://login-callback");

// One HTTP response as the helpers collect it; raw() fills only status and body, so its headers
// stay empty.
struct Answer {
  int status = 0;
  QByteArray body;
  QHash<QByteArray, QByteArray> headers; // names in lower case

  // Parsed with exceptions off, so a body that is not JSON gives a discarded value instead of
  // throwing.
  [[nodiscard]] ordered_json json() const {
    return ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
  }
  // Empty when there is no Location header; the key is lower case because call stores every header
  // name lowered.
  [[nodiscard]] QString location() const { return QString::fromUtf8(headers.value("location")); }
};

// S256 code challenge: SHA-256 of the verifier's Latin-1 bytes, base64url-encoded without '='
// padding, the value the server recomputes from code_verifier at exchange.
QString challengeOf(const QString &verifier) {
  return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Reads one parameter from a full link, fully decoded; empty when the key is absent, which the
// cancel checks rely on to show no code was given.
QString queryItem(const QString &link, const QString &key) {
  return QUrlQuery(QUrl(link)).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

// One server is started in initTestCase on a temporary state folder and shared by every test; init
// resets its clock skew before each test, and the helpers below build sign-ins and requests on it.
class TestLocalBackend : public QObject {
  Q_OBJECT

  QTemporaryDir state;
  // Shared across tests: codes and refresh tokens spent in one test stay spent, so each test that
  // needs a user signs in again with signIn.
  LocalBackend server;
  QNetworkAccessManager nam;

  // One request through QNetworkAccessManager; redirects are not followed.
  Answer call(LocalBackend &target, const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body = {},
              const QString &bearer = {}, const QList<QPair<QByteArray, QByteArray>> &extra = {}, bool withKey = true) {
    // StrictMode makes malformed text in the joined address invalid instead of having it
    // corrected.
    QNetworkRequest request(QUrl(target.url().toString() + pathAndQuery, QUrl::StrictMode));
    // codeFor and the authorize tests need the 302 itself and its Location header.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // withKey false sends no key, so the key tests can pass their own through extra and the
    // browser-like calls can go without one.
    if (withKey)
      request.setRawHeader("apikey", target.anonKey().toUtf8());
    if (!bearer.isEmpty())
      request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    // Only a non-empty body is labelled as JSON.
    if (!body.isEmpty())
      request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    for (const auto &[name, value] : extra)
      request.setRawHeader(name, value);
    // sendCustomRequest carries any verb, and the body even on GET, as apiKeyIsRequired needs.
    QNetworkReply *reply = nam.sendCustomRequest(request, verb, body);
    // A hung request ends the whole test binary through qFatal, so later tests never run against a
    // stuck server.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
      qFatal("request never finished");
    Answer a;
    // Zero when no HTTP status came back, for example on a refused connection.
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    for (const auto &[name, value] : reply->rawHeaderPairs())
      a.headers.insert(name.toLower(), value);
    // Freed once control returns to the event loop, not while it may still be in use.
    reply->deleteLater();
    return a;
  }
  // Shorthand for the shared server, always with the anon key.
  Answer call(const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body = {},
              const QString &bearer = {}, const QList<QPair<QByteArray, QByteArray>> &extra = {}) {
    return call(server, verb, pathAndQuery, body, bearer, extra);
  }

  // The exact bytes of a request line, past any client-side normalisation of the address.
  Answer raw(const QByteArray &verb, const QByteArray &target, const QByteArray &body = {},
             const QString &bearer = {}) {
    // One connection per request with Connection: close; the answer is read until its
    // Content-Length is met, not until the server closes.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    if (!socket.waitForConnected(5000))
      qFatal("cannot connect");
    // Built by hand so dot segments and percent escapes in target reach the server exactly as
    // written; the key is always sent, a bearer only when given.
    QByteArray request = verb + ' ' + target +
                         " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\napikey: " + server.anonKey().toUtf8() +
                         "\r\n";
    if (!bearer.isEmpty())
      request += "Authorization: Bearer " + bearer.toUtf8() + "\r\n";
    // Content-Length is always sent, 0 for an empty body, so every request is delimited.
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);
    QByteArray received;
    Answer a;
    // Reads until the head ends and the body holds as many bytes as the head's Content-Length; an
    // answer with no Content-Length never counts as complete and ends the binary.
    const bool complete = QTest::qWaitFor(
        [&] {
          received += socket.readAll();
          const qsizetype end = received.indexOf("\r\n\r\n");
          if (end < 0)
            return false;
          // Case-insensitive, with optional spaces after the colon, matched anywhere in the head.
          const QRegularExpression length(QStringLiteral("(?i)content-length: *(\\d+)"));
          const auto m = length.match(QString::fromLatin1(received.left(end)));
          // Example: head ending at index 120 with Content-Length 30 is complete once 120 + 4 + 30
          // = 154 bytes have arrived.
          return m.hasMatch() && received.size() >= end + 4 + m.captured(1).toLongLong();
        },
        5000);
    if (!complete)
      qFatal("incomplete answer: %s", received.constData());
    const qsizetype end = received.indexOf("\r\n\r\n");
    // Bytes 9 to 11 of the status line: "HTTP/1.1 400 Bad Request" gives 400.
    a.status = received.mid(9, 3).toInt();
    a.body = end < 0 ? QByteArray() : received.mid(end + 4);
    return a;
  }

  // Writes request as it is and collects what comes back until the server closes the connection.
  static QByteArray untilClosed(LocalBackend &target, const QByteArray &request, int ms = 10000) {
    // Static, so it can target any LocalBackend, not only the shared server.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, target.port());
    if (!socket.waitForConnected(5000))
      qFatal("cannot connect");
    // Written in one go with no framing added, so oversized requests arrive just as the test built
    // them.
    socket.write(request);
    QByteArray received;
    // A timeout only warns; the caller still gets what arrived and judges it by its status line.
    if (!QTest::qWaitFor(
            [&] {
              received += socket.readAll();
              return socket.state() == QAbstractSocket::UnconnectedState;
            },
            ms))
      qWarning("the server kept the connection open");
    // One more read after the loop picks up bytes that came with the close.
    return received + socket.readAll();
  }

  // The service still answers an ordinary request.
  void stillServes(LocalBackend &target) {
    // A signed-out request with the key; app_settings answers 200 with a JSON array, empty for the
    // anon key, which is enough to show the server is alive.
    const Answer a = call(target, "GET", "/rest/v1/app_settings", {}, {}, {}, true);
    QCOMPARE(a.status, 200);
    QVERIFY(a.json().is_array());
  }

  // Builds the authorize query with provider, PKCE flow type and the challenge; the method
  // defaults to lower-case s256, which the server takes like S256.
  QString authorizePath(const QString &challenge, const QString &redirect = Redirect,
                        const QString &method = QStringLiteral("s256")) {
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("provider"), QStringLiteral("google"));
    q.addQueryItem(QStringLiteral("redirect_to"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
    q.addQueryItem(QStringLiteral("flow_type"), QStringLiteral("pkce"));
    q.addQueryItem(QStringLiteral("code_challenge"), challenge);
    q.addQueryItem(QStringLiteral("code_challenge_method"), method);
    return QStringLiteral("/auth/v1/authorize?") + q.toString(QUrl::FullyEncoded);
  }

  // A code for email through login_hint, bound to verifier's challenge.
  QString codeFor(const QString &email, const QString &verifier) {
    // login_hint picks the account, so authorize redirects straight to the app link with a code
    // instead of serving the account page.
    const Answer a = call("GET", authorizePath(challengeOf(verifier)) + QStringLiteral("&login_hint=") +
                                     QString::fromLatin1(QUrl::toPercentEncoding(email)));
    // Any other answer ends the binary, since every test that signs in depends on this step.
    if (a.status != 302 || !a.location().startsWith(Redirect + QStringLiteral("?code=")))
      qFatal("authorize gave no code");
    return queryItem(a.location(), QStringLiteral("code"));
  }

  // Posts auth_code and code_verifier as JSON to the PKCE grant, where the verifier is checked
  // against the challenge given at authorize.
  Answer exchange(const QString &code, const QString &verifier) {
    return call("POST", QStringLiteral("/auth/v1/token?grant_type=pkce"),
                QByteArray::fromStdString(
                    ordered_json{{"auth_code", code.toStdString()}, {"code_verifier", verifier.toStdString()}}.dump()));
  }

  // Takes a target so refreshTokensRotateAndSurviveARestart can send the same token to the
  // restarted server.
  Answer refresh(LocalBackend &target, const std::string &token) {
    return call(target, "POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                QByteArray::fromStdString(ordered_json{{"refresh_token", token}}.dump()));
  }

  // A fresh session (the token response) for email.
  ordered_json signIn(const QString &email) {
    // A random 64-bit number keeps each verifier unique; the fixed suffix alone is 36 characters,
    // so the verifier has at least 38 whatever the number.
    const QString verifier = QStringLiteral("v") + QString::number(QRandomGenerator::global()->generate64()) +
                             QStringLiteral("-padding-to-reach-the-minimum-length");
    const Answer a = exchange(codeFor(email, verifier), verifier);
    // A failed exchange ends the binary with the server's body as the message.
    if (a.status != 200)
      qFatal("sign-in failed: %s", a.body.constData());
    return a.json();
  }

  // at() throws if the token response has no access_token.
  static QString accessOf(const ordered_json &session) {
    return QString::fromStdString(session.at("access_token").get<std::string>());
  }

  // A paper that the default content folder lists under free, as listing_data shows.
  QString freePaper() const { return QStringLiteral("free/1_12-05-2024_office_assistant_mock.json"); }

  // Reads the signing secret that the server keeps as hex text in the state folder, so tests can
  // verify its tokens and sign their own.
  QByteArray secret() const {
    QFile f(state.filePath(QStringLiteral("jwt_secret")));
    if (!f.open(QIODevice::ReadOnly))
      qFatal("no secret");
    // trimmed drops a trailing newline before the hex is decoded.
    return QByteArray::fromHex(f.readAll().trimmed());
  }

private Q_SLOTS:
  // Port 0 leaves the choice of a free port to the system, and url() reports the one taken;
  // rowLevelSecurity and the page test need at least two accounts.
  void initTestCase() {
    QString error;
    QVERIFY2(server.start(LocalBackend::defaultContentDir(), state.path(), 0, &error), qPrintable(error));
    QCOMPARE(server.url().host(), QStringLiteral("127.0.0.1"));
    QVERIFY(server.accounts().size() >= 2);
  }

  // Tests that move the clock forward for code, token and address expiry would otherwise pass
  // their skew on to the next test.
  void init() { server.setClockSkewForTesting(0); }

  void apiKeyIsRequired_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("apikey");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QByteArray none;
    // Shaped like a token but with a bad signature, so the answer is "Invalid API key" rather than
    // "No API key found in request".
    const QByteArray wrong = "eyJhbGciOiJIUzI1NiJ9.e30.wrong";
    QTest::newRow("rest, none") << QByteArray("GET") << "/rest/v1/app_settings" << none << 401
                                << "No API key found in request";
    QTest::newRow("storage, none") << QByteArray("POST") << "/storage/v1/object/list/papers" << none << 401
                                   << "No API key found in request";
    QTest::newRow("token, none") << QByteArray("POST") << "/auth/v1/token?grant_type=pkce" << none << 401
                                 << "No API key found in request";
    QTest::newRow("user, wrong") << QByteArray("GET") << "/auth/v1/user" << wrong << 401 << "Invalid API key";
    QTest::newRow("sign, wrong") << QByteArray("POST") << "/storage/v1/object/sign/papers/free/x.json" << wrong << 401
                                 << "Invalid API key";
    // Without a key, an unknown path still gives 404 rather than 401.
    QTest::newRow("unknown route") << QByteArray("GET") << "/nothing/here" << none << 404
                                   << "no Route matched with those values";
  }
  void apiKeyIsRequired() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, apikey);
    QFETCH(int, status);
    QFETCH(QString, message);
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!apikey.isEmpty())
      headers.append({"apikey", apikey});
    // The body "{}" goes with every verb, GET included; withKey is false, so only the row's
    // apikey, if any, is sent.
    const Answer a = call(server, verb, path, "{}", {}, headers, false);
    QCOMPARE(a.status, status);
    QCOMPARE(QString::fromStdString(a.json().value("message", "")), message);
  }

  void apiKeyAsUrlParameterIsAccepted() {
    // The key given as a query parameter counts as well as the header does.
    const Answer a = call(server, "GET", "/rest/v1/app_settings?apikey=" + server.anonKey(), {}, {}, {}, false);
    QCOMPARE(a.status, 200);
  }

  void authorizeAcceptsOnlyTheAllowedRedirect_data() {
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("status");
    QTest::newRow("the app's link") << Redirect << "s256" << 200;
    QTest::newRow("method in capitals") << Redirect << "S256" << 200;
    // Only the S256 method, in any letter case, is accepted; plain is refused.
    QTest::newRow("plain method") << Redirect << "plain" << 400;
    QTest::newRow("another host") << "https://evil.example/callback"
                                  << "s256" << 400;
    // Anything but the exact app link is refused: a longer path, an extra query, another host, or
    // no redirect at all.
    QTest::newRow("longer path") << Redirect + "/../steal"
                                 << "s256" << 400;
    QTest::newRow("extra query") << Redirect + "?next=https://evil.example"
                                 << "s256" << 400;
    QTest::newRow("none") << QString() << "s256" << 400;
  }
  void authorizeAcceptsOnlyTheAllowedRedirect() {
    QFETCH(QString, redirect);
    QFETCH(QString, method);
    QFETCH(int, status);
    // No apikey, as from a browser: authorize must be reachable without one.
    const Answer a =
        call(server, "GET", authorizePath(challengeOf(QStringLiteral("x").repeated(50)), redirect, method), {}, {}, {},
             false); // a browser sends no apikey
    QCOMPARE(a.status, status);
    // Without login_hint, authorize never redirects, whether it serves the page (200) or refuses
    // (400).
    QVERIFY(a.location().isEmpty());
  }

  // The stand-in browser follows the page: each account's link, and Cancel.
  void authorizePageLeadsToACodeOrACancel() {
    // "page-verifier-" repeated four times gives a 56-character verifier.
    const QString verifier = QStringLiteral("page-verifier-").repeated(4);
    const QString second = server.accounts().at(1);
    // Each call fetches a new page whose links carry new one-time codes; it maps each account's
    // email to its link, and "cancel" to the cancel link, using the anchors' class and data-email.
    const auto links = [&] {
      const Answer page = call(server, "GET", authorizePath(challengeOf(verifier)), {}, {}, {}, false);
      const QString html = QString::fromUtf8(page.body);
      QMap<QString, QString> found;
      QRegularExpression anchor(QStringLiteral("<a class=\"(continue|cancel)\"(?: data-email=\"([^\"]+)\")? "
                                               "href=\"([^\"]+)\">([^<]+)</a>"));
      for (const auto &m : anchor.globalMatch(html))
        found.insert(m.captured(1) == QLatin1String("cancel") ? QStringLiteral("cancel") : m.captured(2),
                     m.captured(3));
      return found;
    };

    const auto page = links();
    // One link for each account, plus Cancel.
    QCOMPARE(page.size(), server.accounts().size() + 1);
    const auto follow = [&](const QString &href) {
      // The links are absolute addresses; dropping the server's base leaves the path that call
      // expects.
      return call(server, "GET", href.mid(server.url().toString().size()), {}, {}, {}, false);
    };
    // Choosing the second account, not the first, shows that the code is bound to the link chosen.
    const Answer chosen = follow(page.value(second));
    QCOMPARE(chosen.status, 302);
    const Answer session = exchange(queryItem(chosen.location(), QStringLiteral("code")), verifier);
    QCOMPARE(session.status, 200);
    QCOMPARE(QString::fromStdString(session.json()["user"]["email"].get<std::string>()), second);
    QCOMPARE(follow(page.value(second)).status, 404); // the page's links are spent

    // Cancel comes from a fresh page, since choosing an account spent the first page's links.
    const Answer cancelled = follow(links().value(QStringLiteral("cancel")));
    QCOMPARE(cancelled.status, 302);
    QVERIFY(cancelled.location().startsWith(Redirect + "?"));
    QCOMPARE(queryItem(cancelled.location(), QStringLiteral("error")), QStringLiteral("access_denied"));
    QVERIFY(!queryItem(cancelled.location(), QStringLiteral("error_description")).isEmpty());
    QVERIFY(queryItem(cancelled.location(), QStringLiteral("code")).isEmpty());
  }

  void codeExchangeChecksTheVerifierOnce() {
    const QString email = server.accounts().first();
    const QString verifier = QStringLiteral("the-right-verifier-0123456789-abcdefghijklmnop");

    // A wrong verifier is refused, and the code is spent by the attempt.
    QString code = codeFor(email, verifier);
    // One extra character gives a different challenge, so the exchange fails with
    // bad_code_verifier.
    Answer a = exchange(code, verifier + QStringLiteral("x"));
    QCOMPARE(a.status, 400);
    QCOMPARE(a.json()["error_code"], "bad_code_verifier");
    // The failed attempt used the code up: even the right verifier now finds no flow state.
    QCOMPARE(exchange(code, verifier).status, 404);

    // The right one gives a session, once.
    code = codeFor(email, verifier);
    a = exchange(code, verifier);
    QCOMPARE(a.status, 200);
    const ordered_json session = a.json();
    QCOMPARE(session["token_type"], "bearer");
    QCOMPARE(session["user"]["email"], email.toStdString());
    QVERIFY(session["expires_at"].get<qint64>() > QDateTime::currentSecsSinceEpoch());
    // Verified with the secret from the state folder against the real clock, so the access token
    // is a properly signed token for the authenticated role.
    const auto claims = quorval::local::jwt::verify(accessOf(session), secret(), QDateTime::currentSecsSinceEpoch());
    QCOMPARE(int(claims.check), int(quorval::local::jwt::Check::Valid));
    QCOMPARE(claims.claims["role"], "authenticated");
    QCOMPARE(claims.claims["email"], email.toStdString());
    // A code that already gave a session cannot be exchanged again.
    a = exchange(code, verifier);
    QCOMPARE(a.status, 404);
    QCOMPARE(a.json()["error_code"], "flow_state_not_found");

    // Codes are short-lived.
    code = codeFor(email, verifier);
    // With the clock 301 seconds ahead, the same fresh code is refused as expired.
    server.setClockSkewForTesting(301);
    QCOMPARE(exchange(code, verifier).json()["error_code"], "flow_state_expired");
  }

  // Each refresh returns a new refresh token and spends the old one; that record lives in the
  // state folder, so a second server started on it agrees.
  void refreshTokensRotateAndSurviveARestart() {
    const ordered_json first = signIn(server.accounts().first());
    const std::string original = first["refresh_token"];

    Answer a = refresh(server, original);
    QCOMPARE(a.status, 200);
    const std::string rotated = a.json()["refresh_token"];
    QVERIFY(rotated != original);
    a = refresh(server, original);
    QCOMPARE(a.status, 400);
    QCOMPARE(a.json()["error_code"], "refresh_token_already_used");

    // Another server on the same state folder honours the live token and no other.
    {
      // Started on the same state folder while the first server still runs, it must use the same
      // anon key and the same token records.
      LocalBackend restarted;
      QVERIFY(restarted.start(LocalBackend::defaultContentDir(), state.path()));
      QCOMPARE(restarted.anonKey(), server.anonKey());
      QCOMPARE(refresh(restarted, original).status, 400);
      a = refresh(restarted, rotated);
      QCOMPARE(a.status, 200);
    }
    // a holds the answer from the restarted server, whose refresh token is now the only live one.
    const ordered_json current = a.json();

    // Logout ends the session: its refresh token and the auth service refuse it afterwards.
    QCOMPARE(call("POST", "/auth/v1/logout?scope=local", {}, accessOf(current)).status, 204);
    QCOMPARE(refresh(server, current["refresh_token"]).status, 400);
    QCOMPARE(call("GET", "/auth/v1/user", {}, accessOf(current)).status, 403);
  }

  void userAndExpiredOrForgedTokens() {
    const ordered_json session = signIn(server.accounts().first());
    const QString access = accessOf(session);
    Answer a = call("GET", "/auth/v1/user", {}, access);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.json()["email"], server.accounts().first().toStdString());

    // Keeps the header and claims and replaces only the signature with "AAAA", so the signature
    // check alone must fail.
    const QString forged = access.left(access.lastIndexOf('.') + 1) + QStringLiteral("AAAA");
    QCOMPARE(call("GET", "/rest/v1/app_settings", {}, forged).status, 401);
    // For the same bad token the REST routes answer 401 and the auth service 403.
    QCOMPARE(call("GET", "/auth/v1/user", {}, forged).status, 403);

    // With the clock 3601 seconds ahead, the same access token now reads as expired.
    server.setClockSkewForTesting(3601);
    a = call("GET", "/rest/v1/app_settings", {}, access);
    QCOMPARE(a.status, 401);
    QCOMPARE(a.json()["message"], "JWT expired");
    a = call("GET", "/auth/v1/user", {}, access);
    QCOMPARE(a.status, 403);
    QCOMPARE(a.json()["error_code"], "bad_jwt");
  }

  // pyqs_user rows are filtered to the caller's own email: another account's filter, the anon key
  // and no bearer at all each give an empty array.
  void rowLevelSecurity() {
    const QString mine = server.accounts().first();
    const QString other = server.accounts().at(1);
    const QString access = accessOf(signIn(mine));
    // The email is percent-encoded so the address travels as a single eq. filter value.
    const auto profiles = [&](const QString &email, const QString &bearer) {
      return call(
          "GET", "/rest/v1/pyqs_user?select=name,email&email=eq." + QString::fromLatin1(QUrl::toPercentEncoding(email)),
          {}, bearer);
    };

    Answer a = profiles(mine, access);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.json(), ordered_json::parse(R"([{"name":"Asha Patel","email":"asha.patel@example.com"}])"));
    QCOMPARE(profiles(other, access).json(), ordered_json::array());
    a = call("GET", "/rest/v1/pyqs_user", {}, access); // no filter: still only the caller's row
    QCOMPARE(a.json().size(), std::size_t(1));
    QCOMPARE(profiles(mine, server.anonKey()).json(), ordered_json::array());
    QCOMPARE(profiles(mine, QString()).json(), ordered_json::array());

    // A select naming an unknown column is refused with 400 and that error code.
    a = call("GET", "/rest/v1/pyqs_user?select=name,nickname", {}, access);
    QCOMPARE(a.status, 400);
    QCOMPARE(a.json()["code"], "42703");
    // Only the public profile is served; asking for another gives 406.
    QCOMPARE(call("GET", "/rest/v1/pyqs_user", {}, access, {{"Accept-Profile", "private"}}).status, 406);
    QCOMPARE(call("GET", "/rest/v1/no_such_table", {}, access).status, 404);

    // With a select of two columns, each row carries exactly those two keys.
    a = call("GET", "/rest/v1/app_settings?select=setting_key,setting_value", {}, access,
             {{"Accept-Profile", "public"}});
    QCOMPARE(a.status, 200);
    QVERIFY(a.json().size() >= 2);
    for (const auto &row : a.json())
      QCOMPARE(row.size(), std::size_t(2));
    // app_settings rows are hidden from the anon key; only signed-in callers see them.
    QCOMPARE(call("GET", "/rest/v1/app_settings", {}, server.anonKey()).json(), ordered_json::array());
  }

  // Expected names for each listing body: folders and files sorted by name, a prefix with or
  // without a trailing slash, the root showing the two folders, and a missing folder listing
  // nothing.
  void listing_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("free, ascending")
        << R"({"prefix":"free","limit":100,"offset":0,"sortBy":{"column":"name","order":"asc"}})"
        << QStringList{".emptyFolderPlaceholder", "07_revenue_practice_set.json",
                       "1_12-05-2024_office_assistant_mock.json", "clerk_03-09-2023_shift_2.json"};
    // limit 2 and offset 1 on the four names in descending order skip the first name and return
    // the next two.
    QTest::newRow("free, descending, window")
        << R"({"prefix":"free/","limit":2,"offset":1,"sortBy":{"column":"name","order":"desc"}})"
        << QStringList{"1_12-05-2024_office_assistant_mock.json", "07_revenue_practice_set.json"};
    // With no sortBy, the single paid paper is listed.
    QTest::newRow("paid") << R"({"prefix":"paid"})" << QStringList{"2_21-01-2024_senior_clerk_full_mock.json"};
    QTest::newRow("root") << R"({"prefix":""})" << QStringList{"free", "paid"};
    QTest::newRow("missing folder") << R"({"prefix":"archive"})" << QStringList{};
  }
  void listing() {
    QFETCH(QString, body);
    QFETCH(QStringList, names);
    const QString access = accessOf(signIn(server.accounts().first()));
    const Answer a = call("POST", "/storage/v1/object/list/papers", body.toUtf8(), access);
    QCOMPARE(a.status, 200);
    QStringList got;
    for (const auto &entry : a.json()) {
      got << QString::fromStdString(entry["name"].get<std::string>());
      // Folders have a null id and null metadata; files have both.
      const bool folder = entry["id"].is_null();
      QCOMPARE(entry["metadata"].is_null(), folder);
      if (!folder) {
        // Names ending in .json get application/json, and the placeholder
        // application/octet-stream.
        QCOMPARE(entry["metadata"]["mimetype"],
                 got.last().endsWith(".json") ? "application/json" : "application/octet-stream");
        QVERIFY(entry["metadata"]["size"].is_number_integer());
      }
    }
    QCOMPARE(got, names);

    // The bucket is private: without a signed-in user the listing is empty.
    QCOMPARE(call("POST", "/storage/v1/object/list/papers", body.toUtf8(), server.anonKey()).json(),
             ordered_json::array());
  }

  void signedAddressNamesOneObjectAndExpires() {
    const QString access = accessOf(signIn(server.accounts().first()));
    // Signs freePaper for the given seconds and returns its download path; "&t=1" adds an extra
    // parameter, which must not stop the download.
    const auto sign = [&](int seconds) {
      const Answer a = call("POST", "/storage/v1/object/sign/papers/" + freePaper(),
                            QByteArray::fromStdString(ordered_json{{"expiresIn", seconds}}.dump()), access);
      const QString signedUrl = QString::fromStdString(a.json().value("signedURL", ""));
      if (a.status != 200 || !signedUrl.startsWith("/object/sign/papers/" + freePaper() + "?token="))
        qFatal("no signed address: %s", a.body.constData());
      return "/storage/v1" + signedUrl + "&t=1"; // relative to the storage base, like hosted
    };
    // Downloads go without any key or bearer.
    const auto get = [&](const QString &path) { return call(server, "GET", path, {}, {}, {}, false); };

    // The download needs no key, and the paper's images point at this very server.
    const QString address = sign(60);
    Answer a = get(address);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.headers.value("content-type"), QByteArray("application/json"));
    QVERIFY(a.json().is_array());
    // The free paper holds 90 questions, and the one at index 40 has a questionImage.
    QCOMPARE(a.json().size(), std::size_t(90));
    // The content's {{BASE_URL}} placeholders are replaced by the server's own address before it
    // is sent.
    QVERIFY(!a.body.contains("{{BASE_URL}}"));
    const QString image = QString::fromStdString(a.json()[40]["questionImage"].get<std::string>());
    QVERIFY(image.startsWith(server.url().toString() + "/storage/v1/object/public/assets/"));
    QCOMPARE(get(image.mid(server.url().toString().size())).status, 200);

    // The token names exactly that object.
    a = get("/storage/v1/object/sign/papers/paid/2_21-01-2024_senior_clerk_full_mock.json?token=" +
            queryItem(address, QStringLiteral("token")));
    // A token signed for the free paper, used on the paid paper's path, fails the signature check.
    QCOMPARE(a.status, 400);
    QCOMPARE(a.json()["error"], "InvalidSignature");

    // It expires after the seconds asked for.
    const QString brief = sign(1);
    QCOMPARE(get(brief).status, 200);
    // Two seconds ahead is past the one-second lifetime, so the same address now fails the exp
    // check.
    server.setClockSkewForTesting(2);
    a = get(brief);
    QCOMPARE(a.status, 400);
    QCOMPARE(a.json()["message"], "\"exp\" claim timestamp check failed");
    // Back to the real clock for the rest of this test.
    server.setClockSkewForTesting(0);

    a = call("POST", "/storage/v1/object/sign/papers/free/no-such-paper.json", R"({"expiresIn":10})", access);
    // A missing object gives HTTP 400, with "404" only as text in the body's statusCode.
    QCOMPARE(a.status, 400);
    QCOMPARE(a.json(), ordered_json::parse(R"({"statusCode":"404","error":"not_found","message":"Object not found"})"));
    // Signed-in users only.
    QCOMPARE(call("POST", "/storage/v1/object/sign/papers/" + freePaper(), R"({"expiresIn":10})", server.anonKey())
                 .json()["error"],
             "not_found");
  }

  // Bodies with fields of the wrong type or out of range are refused in the service's words; the
  // server goes on serving.
  void hostileBodies_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("field"); // the key the answer names, "" for any error shape
    // The auth token endpoint names its error in msg, the storage routes in message, as the rows
    // below expect.
    const QString pkce = "/auth/v1/token?grant_type=pkce";
    const QString refresh = "/auth/v1/token?grant_type=refresh_token";
    const QString list = "/storage/v1/object/list/papers";
    const QString sign = "/storage/v1/object/sign/papers/free/1_12-05-2024_office_assistant_mock.json";
    QTest::newRow("auth_code a number") << pkce << QByteArray(R"({"auth_code":1,"code_verifier":"v"})") << "msg";
    QTest::newRow("auth_code null") << pkce << QByteArray(R"({"auth_code":null,"code_verifier":"v"})") << "msg";
    QTest::newRow("code_verifier a number") << pkce << QByteArray(R"({"auth_code":"c","code_verifier":5})") << "msg";
    QTest::newRow("auth_code an object") << pkce << QByteArray(R"({"auth_code":{},"code_verifier":"v"})") << "msg";
    QTest::newRow("refresh_token an array") << refresh << QByteArray(R"({"refresh_token":["t"]})") << "msg";
    // 100000 nested arrays must be refused with 400, not parsed to their full depth.
    QTest::newRow("token body nested deep") << pkce << QByteArray(100000, '[') + QByteArray(100000, ']') << "msg";
    QTest::newRow("search a number") << list << QByteArray(R"({"prefix":"free","search":1})") << "message";
    QTest::newRow("search null") << list << QByteArray(R"({"prefix":"free","search":null})") << "message";
    QTest::newRow("sortBy column a number") << list << QByteArray(R"({"sortBy":{"column":1}})") << "message";
    QTest::newRow("sortBy order an array") << list << QByteArray(R"({"sortBy":{"order":[]}})") << "message";
    QTest::newRow("sortBy a text") << list << QByteArray(R"({"sortBy":"name"})") << "message";
    // For the storage listing, limit and offset this large are refused outright.
    QTest::newRow("limit and offset 2^63-1")
        << list << QByteArray(R"({"prefix":"free","limit":9223372036854775807,"offset":9223372036854775807})")
        << "message";
    QTest::newRow("offset 2^64-1") << list << QByteArray(R"({"prefix":"free","offset":18446744073709551615})")
                                   << "message";
    QTest::newRow("limit 1e300") << list << QByteArray(R"({"prefix":"free","limit":1e300})") << "message";
    QTest::newRow("limit negative") << list << QByteArray(R"({"prefix":"free","limit":-1})") << "message";
    QTest::newRow("limit a fraction") << list << QByteArray(R"({"prefix":"free","limit":1.5})") << "message";
    // 5000 unclosed braces: a body that is both incomplete and deep.
    QTest::newRow("list body nested deep") << list << QByteArray(5000, '{') << "message";
    QTest::newRow("expiresIn 2^63-1") << sign << QByteArray(R"({"expiresIn":9223372036854775807})") << "message";
    QTest::newRow("expiresIn 1e300") << sign << QByteArray(R"({"expiresIn":1e300})") << "message";
    // 2^31 is one more than the largest lifetime accepted, which longestSignedAddressLives signs
    // with.
    QTest::newRow("expiresIn 2^31") << sign << QByteArray(R"({"expiresIn":2147483648})") << "message";
    QTest::newRow("expiresIn a text") << sign << QByteArray(R"({"expiresIn":"60"})") << "message";
    // A lifetime of 0 is refused as well.
    QTest::newRow("expiresIn 0") << sign << QByteArray(R"({"expiresIn":0})") << "message";
  }
  // Each body is sent once signed out and once signed in; both must give 400 with the named field
  // non-empty, and stillServes after each shows the server is still answering.
  void hostileBodies() {
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, field);
    const QString access = accessOf(signIn(server.accounts().first()));
    for (const QString &bearer : {QString(), access}) {
      const Answer a = call("POST", path, body, bearer);
      QCOMPARE(a.status, 400);
      QVERIFY2(a.json().is_object() && a.json().value(field.toStdString(), "") != "", a.body.constData());
      stillServes(server);
    }
  }

  // The largest lifetime a signed address may ask for still gives an address that works.
  void longestSignedAddressLives() {
    const QString access = accessOf(signIn(server.accounts().first()));
    const Answer a =
        call("POST", "/storage/v1/object/sign/papers/" + freePaper(), R"({"expiresIn":2147483647})", access);
    QCOMPARE(a.status, 200);
    const QString address = "/storage/v1" + QString::fromStdString(a.json().value("signedURL", ""));
    // Ten years is 10 × 365 × 24 × 3600 = 315360000 seconds, still under 2147483647, so the
    // address must still open.
    server.setClockSkewForTesting(10LL * 365 * 24 * 3600);
    QCOMPARE(call(server, "GET", address, {}, {}, {}, false).status, 200);
  }

  // Windows near the 64-bit limit give the rows they name, not a wrapped-around count.
  void restWindowsNearTheLimit_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("skipped"); // rows before the window; -1: none in it
    // Limit 2^63-1 from offset 0 returns every row.
    QTest::newRow("limit 2^63-1") << "limit=9223372036854775807" << 0;
    QTest::newRow("offset 1, limit 2^63-1") << "offset=1&limit=9223372036854775807" << 1;
    // Offset 2^63-1 lies past every row, and offset plus limit would overflow a signed 64-bit sum;
    // the answer must be an empty array.
    QTest::newRow("both 2^63-1") << "offset=9223372036854775807&limit=9223372036854775807" << -1;
  }
  void restWindowsNearTheLimit() {
    QFETCH(QString, window);
    QFETCH(int, skipped);
    const QString access = accessOf(signIn(server.accounts().first()));
    // Every row in default order, the base from which each window's expected rows are cut.
    const ordered_json all = call("GET", "/rest/v1/app_settings?select=setting_key", {}, access).json();
    QVERIFY(all.size() >= 2);
    const Answer a = call("GET", "/rest/v1/app_settings?select=setting_key&" + window, {}, access);
    QCOMPARE(a.status, 200);
    ordered_json expected = ordered_json::array();
    // Example: skipped 1 expects the rows from index 1 to the end.
    if (skipped >= 0)
      for (std::size_t i = std::size_t(skipped); i < all.size(); ++i)
        expected.push_back(all[i]);
    QCOMPARE(a.json(), expected);
    // A limit beyond 64 bits is refused with 400 rather than clamped.
    QCOMPARE(call("GET", "/rest/v1/app_settings?limit=99999999999999999999", {}, access).status, 400);
  }

  // Connections that never finish a request, or stay idle, are closed; the server goes on serving.
  void unfinishedAndIdleConnectionsAreClosed() {
    // A separate server, so the short request timeout does not touch the shared one.
    QTemporaryDir otherState;
    LocalBackend other;
    QVERIFY(other.start(LocalBackend::defaultContentDir(), otherState.path()));
    // A 500 ms request timeout for this server only.
    other.setRequestTimeout(500);
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    // Fifty connections that each send part of a request: odd ones a head with no blank line, even
    // ones a full head that promises 100 body bytes and sends fewer.
    for (int i = 0; i < 50; ++i) {
      auto socket = std::make_unique<QTcpSocket>();
      socket->connectToHost(QHostAddress::LocalHost, other.port());
      QVERIFY(socket->waitForConnected(5000));
      socket->write(i % 2 ? QByteArray("GET /rest/v1/app_settings HTTP/1.1\r\nHost: 127.0.0.1\r\n")
                          : QByteArray("POST /auth/v1/token?grant_type=pkce HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                       "Content-Length: 100\r\n\r\n{\"auth_code\":"));
      slow.push_back(std::move(socket));
    }
    // One that finished a request and then stays open.
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, other.port());
    QVERIFY(idle.waitForConnected(5000));
    // A full request with the key; its answer must come first, before the connection is left idle.
    idle.write("GET /rest/v1/app_settings HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + other.anonKey().toUtf8() +
               "\r\n\r\n");
    QVERIFY(QTest::qWaitFor([&] { return idle.bytesAvailable() > 0; }, 5000));
    QVERIFY(idle.readAll().startsWith("HTTP/1.1 200"));

    // The server must close all 51 sockets within ten seconds, far more than the 500 ms timeout.
    QVERIFY(QTest::qWaitFor(
        [&] {
          return idle.state() == QAbstractSocket::UnconnectedState &&
                 std::all_of(slow.begin(), slow.end(),
                             [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
        },
        10000));
    stillServes(other);
  }

  // Requests too large for the service are answered 413 (431 for the head) before they are read.
  void oversizedRequestsAreRefused_data() {
    QTest::addColumn<QByteArray>("request");
    // The expected status as bytes; empty means any status, as long as the server closes and keeps
    // serving.
    QTest::addColumn<QByteArray>("status");
    const QByteArray start = "POST /auth/v1/token?grant_type=pkce HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The declared length is over the limit, so the refusal comes from the head alone, before the
    // body is sent.
    QTest::newRow("declared 4 MB") << start + "Content-Length: 4000000\r\n\r\n{\"auth_code\":\"" << QByteArray("413");
    QTest::newRow("declared beyond 64 bits") << start + "Content-Length: 99999999999999999999\r\n\r\n"
                                             << QByteArray("413");
    // Three chunks of 0x100000 bytes, one MiB each with the hex size line "100000", for 3 MiB in
    // all.
    QByteArray chunked = start + "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 3; ++i)
      chunked += "100000\r\n" + QByteArray(0x100000, 'x') + "\r\n";
    QTest::newRow("chunked 3 MiB") << chunked << QByteArray();
    // One 100 KiB header line makes the head too large: 431.
    QTest::newRow("head of 100 KiB") << start + "X-Filler: " + QByteArray(100 * 1024, 'y') + "\r\n\r\n"
                                     << QByteArray("431");
  }
  void oversizedRequestsAreRefused() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    const QByteArray answer = untilClosed(server, request);
    // For rows with an empty status, only the close and the health check that follows are tested.
    if (!status.isEmpty())
      QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.left(200).constData());
    stillServes(server);
  }

  // A code challenge makes it a PKCE sign-in, with or without flow_type.
  void authorizeInfersPkceFromTheChallenge_data() {
    QTest::addColumn<QString>("flowType"); // "-": not sent
    QTest::addColumn<bool>("withChallenge");
    QTest::addColumn<int>("status");
    // A challenge alone implies PKCE; implicit with a challenge is refused, and no flow type
    // without a challenge is refused too.
    QTest::newRow("no flow_type") << "-" << true << 200;
    QTest::newRow("flow_type pkce") << "pkce" << true << 200;
    QTest::newRow("flow_type implicit") << "implicit" << true << 400;
    QTest::newRow("no flow_type, no challenge") << "-" << false << 400;
  }
  void authorizeInfersPkceFromTheChallenge() {
    QFETCH(QString, flowType);
    QFETCH(bool, withChallenge);
    QFETCH(int, status);
    QUrlQuery q;
    q.addQueryItem("provider", "google");
    q.addQueryItem("redirect_to", QString::fromLatin1(QUrl::toPercentEncoding(Redirect)));
    if (flowType != "-")
      q.addQueryItem("flow_type", flowType);
    if (withChallenge)
      q.addQueryItem("code_challenge", challengeOf(QStringLiteral("y").repeated(50)));
    // The method is sent even when no challenge is.
    q.addQueryItem("code_challenge_method", "s256");
    const Answer a = call(server, "GET", "/auth/v1/authorize?" + q.toString(QUrl::FullyEncoded), {}, {}, {}, false);
    QCOMPARE(a.status, status);
  }

  // Each path goes raw into the request line, so dot segments and percent escapes reach the server
  // unaltered.
  void pathsOutsideTheBucketAreRefused_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("dot dot") << QByteArray("free/../../accounts.json");
    // Even a path that would end inside the bucket is refused when it gets there through dot
    // segments, plain or encoded.
    QTest::newRow("dot dot within the bucket") << QByteArray("free/../paid/2_21-01-2024_senior_clerk_full_mock.json");
    QTest::newRow("encoded dots within the bucket")
        << QByteArray("free/%2E%2E/paid/2_21-01-2024_senior_clerk_full_mock.json");
    QTest::newRow("encoded dots") << QByteArray("free/%2e%2e/%2E%2E/accounts.json");
    QTest::newRow("encoded slash") << QByteArray("free%2F..%2F..%2Faccounts.json");
    QTest::newRow("dots and encoded slash") << QByteArray("..%2f..%2faccounts.json");
    QTest::newRow("backslash") << QByteArray("free%5C..%5C..%5Caccounts.json");
    // An empty segment, a leading dot segment, an encoded NUL and an absolute path are refused as
    // well.
    QTest::newRow("empty segment") << QByteArray("free//1_12-05-2024_office_assistant_mock.json");
    QTest::newRow("dot") << QByteArray("./free/1_12-05-2024_office_assistant_mock.json");
    QTest::newRow("NUL") << QByteArray("free/1_12-05-2024_office_assistant_mock.json%00.png");
    QTest::newRow("absolute") << QByteArray("/etc/passwd");
  }
  void pathsOutsideTheBucketAreRefused() {
    QFETCH(QByteArray, path);
    const QString access = accessOf(signIn(server.accounts().first()));

    // Signing is refused with 400 and gives no signedURL.
    Answer a = raw("POST", "/storage/v1/object/sign/papers/" + path, R"({"expiresIn":60})", access);
    QCOMPARE(a.status, 400);
    QVERIFY2(!a.body.contains("signedURL"), a.body.constData());

    // Even a validly signed token that names the path does not open it.
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(path));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Signed with the server's own secret for the decoded path, with a 60-second lifetime, so only
    // the path rules can refuse it.
    const QString token = quorval::local::jwt::sign(
        {{"url", ("papers/" + decoded).toStdString()}, {"iat", now}, {"exp", now + 60}}, secret());
    a = raw("GET", "/storage/v1/object/sign/papers/" + path + "?token=" + token.toLatin1());
    QCOMPARE(a.status, 400);
    // The body must not include text from the account list, whatever the error.
    QVERIFY2(!a.body.contains("asha"), a.body.constData());

    // The public assets route refuses the same paths.
    a = raw("GET", "/storage/v1/object/public/assets/" + path);
    QCOMPARE(a.status, 400);
    QVERIFY2(!a.body.contains("asha"), a.body.constData());
  }

  // A symbolic link inside papers/free that points to a file outside papers must be neither listed
  // nor signed.
  void linksLeadingOutOfTheBucketAreNotFollowed() {
    QTemporaryDir content;
    QVERIFY(QDir().mkpath(content.filePath("papers/free")));
    // accounts.json is copied so the second server has accounts to sign in with.
    QVERIFY(QFile::copy(LocalBackend::defaultContentDir() + "/accounts.json", content.filePath("accounts.json")));
    QFile secretPaper(content.filePath("outside.json"));
    QVERIFY(secretPaper.open(QIODevice::WriteOnly));
    secretPaper.write(R"(["not in the bucket"])");
    secretPaper.close();
    // QFile::link makes a symbolic link on this platform.
    QVERIFY(QFile::link(content.filePath("outside.json"), content.filePath("papers/free/link.json")));

    QTemporaryDir otherState;
    LocalBackend other;
    QVERIFY(other.start(content.path(), otherState.path()));
    const QString verifier = QStringLiteral("a-verifier-for-the-second-server-0123456789");
    const Answer redirect =
        call(other, "GET", authorizePath(challengeOf(verifier)) + "&login_hint=" + other.accounts().first(), {}, {}, {},
             false);
    const Answer session = call(other, "POST", "/auth/v1/token?grant_type=pkce",
                                QByteArray::fromStdString(ordered_json{
                                    {"auth_code", queryItem(redirect.location(), "code").toStdString()},
                                    {"code_verifier",
                                     verifier.toStdString()}}.dump()));
    const QString access = accessOf(session.json());

    // The link is the only entry under free, so an empty listing shows it was left out.
    QCOMPARE(call(other, "POST", "/storage/v1/object/list/papers", R"({"prefix":"free"})", access).json(),
             ordered_json::array());
    QCOMPARE(call(other, "POST", "/storage/v1/object/sign/papers/free/link.json", R"({"expiresIn":10})", access)
                 .json()["error"],
             "not_found");
  }

  // The built executable prints url=, anon_key= and one account= line per account, keeps its state
  // in the --data folder, and exits with 1 on a port already in use.
  void commandLinePrintsItsAddressKeyAndAccounts() {
    QTemporaryDir data;
    QProcess first;
    first.start(QStringLiteral(QUORVAL_LOCALBACKEND_EXE), {"--data", data.path(), "--port", "0"});
    QVERIFY(first.waitForStarted());
    QStringList lines;
    QVERIFY(QTest::qWaitFor(
        [&] {
          while (first.canReadLine())
            lines << QString::fromUtf8(first.readLine()).trimmed();
          // Waits for the two header lines plus one per account, taking the shared server's
          // account count as the number expected.
          return lines.size() >= 2 + server.accounts().size();
        },
        10000));
    QVERIFY2(QRegularExpression("^url=http://127\\.0\\.0\\.1:\\d+$").match(lines.at(0)).hasMatch(),
             qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).startsWith("anon_key=ey"));
    QStringList accounts;
    // Drops the "account=" prefix from each line.
    for (const QString &line : lines.mid(2))
      accounts << line.mid(QStringLiteral("account=").size());
    QCOMPARE(accounts, server.accounts());
    QVERIFY(QFileInfo::exists(data.filePath("jwt_secret"))); // the folder keeps the state

    // It serves with the key it printed.
    const QUrl url(lines.at(0).mid(4));
    QNetworkRequest request(QUrl(url.toString() + "/rest/v1/app_settings"));
    // mid(9) drops "anon_key=", and mid(4) above drops "url=".
    request.setRawHeader("apikey", lines.at(1).mid(9).toUtf8());
    QNetworkReply *reply = nam.get(request);
    QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();

    // A taken port is a clear error.
    QTemporaryDir otherData;
    QProcess second;
    // The port the first process holds, so the second cannot listen on it.
    second.start(QStringLiteral(QUORVAL_LOCALBACKEND_EXE),
                 {"--data", otherData.path(), "--port", QString::number(url.port())});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 1);
    // Nothing is printed to stdout before the failure.
    QVERIFY(second.readAllStandardOutput().isEmpty());
    QVERIFY(second.readAllStandardError().contains("cannot listen on 127.0.0.1:" + QByteArray::number(url.port())));

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    // SIGTERM must end the process with a normal exit and code 0, so the executable handles the
    // signal rather than being killed by it.
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
  }
};

// A test main with no GUI but with an event loop, which the network calls and qWaitFor need.
QTEST_GUILESS_MAIN(TestLocalBackend)
#include "tst_localbackend.moc"
