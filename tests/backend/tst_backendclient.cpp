/*
 * Tests BackendClient against two servers. One is the local backend, started once and shared,
 * which runs the real sign-in, refresh, profile and storage signing flows. The other is a per-test
 * StandInServer whose handler scripts late, refused, cut-off or hostile answers. Sign-in runs
 * through UrlOpener's global handler, standing in for the system browser: it fetches the authorize
 * address, reads the redirect's Location and hands that link to handleCallbackLink. Each test gets
 * a fresh credential service name from init(), and Waiter turns asynchronous callbacks into values
 * by spinning the event loop.
 */
#include "backendclient.h"
#include "credentialstore.h"
#include "localbackend.h"
#include "standinserver.h"
#include "urlopener.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QUuid>
#include <QtTest>

using namespace quorval;
using nlohmann::ordered_json;

namespace {

// Waits for an asynchronous callback and hands back its value.
template <typename T> struct Waiter {
  // Empty until the callback fires; a second callback would overwrite it.
  std::optional<T> value;
  auto callback() {
    // Captures this, so the Waiter must outlive the call it was handed to; each use here waits
    // before the Waiter leaves scope.
    return [this](T v) { value.emplace(std::move(v)); };
  }
  // qWaitFor runs the event loop so replies and timers progress; on timeout the whole run aborts,
  // since returning would dereference an empty optional.
  const T &wait(int ms = 15000) {
    if (!QTest::qWaitFor([this] { return value.has_value(); }, ms))
      qFatal("no answer in time");
    // Tests call wait() several times to reread the result; after the first success it returns at
    // once.
    return *value;
  }
};

// A token answer of the auth service for a session called name.
QByteArray tokenAnswer(const QString &name, qint64 expiresAt = QDateTime::currentSecsSinceEpoch() + 3600) {
  // Tokens are derived from name so a test can tell which answer a client holds, e.g. "A2" gives
  // "access-A2", later matched in a logout header; an expiresAt in the past yields an already
  // expired session.
  return QByteArray::fromStdString(ordered_json{{"access_token", ("access-" + name).toStdString()},
                                                {"token_type", "bearer"},
                                                {"expires_in", 3600},
                                                {"expires_at", expiresAt},
                                                {"refresh_token", ("refresh-" + name).toStdString()},
                                                {"user", {{"id", "u-1"}, {"email", "stand@example.com"}}}}
                                       .dump());
}

// A content folder for a local backend: accounts (with their profile rows) and paper files.
void writeContent(const QString &dir, const QByteArray &accounts, const QMap<QString, QByteArray> &papers = {}) {
  // The free and paid folders and an empty settings array are written even when no papers are
  // given, so every content folder has the same layout.
  QDir(dir).mkpath("papers/free");
  QDir(dir).mkpath("papers/paid");
  QFile a(dir + "/accounts.json");
  if (!a.open(QIODevice::WriteOnly))
    qFatal("cannot write accounts");
  a.write(accounts);
  QFile rows(dir + "/app_settings.json");
  if (!rows.open(QIODevice::WriteOnly))
    qFatal("cannot write settings");
  rows.write("[]");
  for (auto it = papers.begin(); it != papers.end(); ++it) {
    // Keys are paths under papers/, e.g. "free/x.json" becomes papers/free/x.json; only the free
    // and paid folders are created.
    QFile f(dir + "/papers/" + it.key());
    if (!f.open(QIODevice::WriteOnly))
      qFatal("cannot write a paper");
    f.write(it.value());
  }
}

QNetworkReply *getNoRedirect(QNetworkAccessManager &nam, const QUrl &url) {
  QNetworkRequest request(url);
  // Manual redirects keep the redirect answer, so its Location (the custom-scheme callback link)
  // can be read instead of followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply *reply = nam.get(request);
  if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
    qFatal("request never finished");
  // deleteLater takes effect only back in the event loop, so the caller can still read headers
  // from the returned reply.
  reply->deleteLater();
  return reply;
}

} // namespace

class TestBackendClient : public QObject {
  Q_OBJECT

  QTemporaryDir state;
  // Started once in initTestCase and shared by all tests; its accounts, state folder and request
  // counter carry over between tests.
  local::LocalBackend server;
  QNetworkAccessManager nam;
  // Credential service name, fresh for each test.
  QString service;
  QString browserAccount;   // the demo account the stand-in browser signs in as
  QString lastCallbackLink; // what the stand-in browser delivered last

  BackendSettings settings() const { return BackendSettings{server.url(), server.anonKey()}; }

  // Opens its own store on the same service, so it checks what the client actually persisted, not
  // the client's memory.
  std::optional<QString> keychain(const QString &key) {
    CredentialStore store(service);
    Waiter<std::optional<QString>> w;
    store.read(key, w.callback());
    return w.wait();
  }
  void putKeychain(const QString &key, const QString &value) {
    CredentialStore store(service);
    Waiter<bool> w;
    store.write(key, value, w.callback());
    w.wait();
  }

  // Stands in for the system browser: signs in as browserAccount and hands the link back.
  void installBrowser(BackendClient *client) {
    // The handler's result tells the client whether the browser opened; false makes sign-in report
    // an error.
    UrlOpener::global().setHandler([this, client](const QUrl &url) {
      QUrl hinted = url;
      // The hint is appended to the already encoded query in StrictMode, so existing parameters
      // stay byte for byte; the address is percent-encoded so "+", "&" or "#" in it cannot split
      // the query.
      hinted.setQuery(url.query(QUrl::FullyEncoded) + QStringLiteral("&login_hint=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(browserAccount)),
                      QUrl::StrictMode);
      QNetworkReply *reply = getNoRedirect(nam, hinted);
      lastCallbackLink = QString::fromUtf8(reply->rawHeader("Location"));
      // No Location means the authorize request did not redirect, which is reported as a failed
      // browser start.
      if (lastCallbackLink.isEmpty())
        return false;
      const QUrl link(lastCallbackLink);
      // Delivering on a zero timer lets signInWithGoogle finish and call back first, as a real
      // browser would return later; with client as context, the delivery is dropped if the client
      // is gone.
      QTimer::singleShot(0, client, [client, link] { client->handleCallbackLink(link); });
      return true;
    });
  }

  // A client of stand whose stored session "A" has run out; its restore starts a refresh.
  std::unique_ptr<BackendClient> restoredExpired(StandInServer &stand, CredentialStore &credentials) {
    auto client = std::make_unique<BackendClient>(BackendSettings{stand.url(), QStringLiteral("anon")}, &credentials);
    // The stored token ran out 60 s ago, so initialize restores it and then starts a refresh.
    putKeychain(client->storageKey(), QString::fromUtf8(tokenAnswer("A", QDateTime::currentSecsSinceEpoch() - 60)));
    Waiter<bool> ready;
    client->initialize([&] { ready.value = true; });
    ready.wait();
    // An expired session still counts as present right after initialize.
    if (!client->hasSession())
      qFatal("the stored session was not restored");
    return client;
  }

  // Matches the "METHOD target" strings StandInServer records, e.g. "POST /auth/v1/token" counts
  // both refresh and code exchanges.
  static int count(const StandInServer &stand, const QByteArray &prefix) {
    return int(std::count_if(stand.requests.begin(), stand.requests.end(),
                             [&](const QByteArray &r) { return r.startsWith(prefix); }));
  }

  // Signs client in through the whole browser round trip.
  void signIn(BackendClient &client) {
    installBrowser(&client);
    QSignalSpy events(&client, &BackendClient::authStateChanged);
    Waiter<QString> started;
    // An empty string from the start callback means the browser launch succeeded; otherwise it
    // holds the error text.
    client.signInWithGoogle(this, started.callback());
    QCOMPARE(started.wait(), QString());
    QVERIFY(QTest::qWaitFor([&] { return client.hasSession(); }, 10000));
    // Exactly one event, so sign-in emits SignedIn and nothing else.
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.first().first().value<AuthEvent>().change, AuthChange::SignedIn);
  }

private Q_SLOTS:
  void initTestCase() {
    QString error;
    // Port 0 lets the system pick a free port; error is filled if start fails.
    QVERIFY2(server.start(local::LocalBackend::defaultContentDir(), state.path(), 0, &error), qPrintable(error));
    // Two accounts are needed: the first signs in, and the second's profile row must stay
    // invisible to it.
    QVERIFY(server.accounts().size() >= 2);
    browserAccount = server.accounts().first();
  }

  // A random service name per test keeps stored sessions and verifiers from leaking between tests.
  void init() { service = QStringLiteral("QuorvalTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

  void settingsRefuseInsecureAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://abcd.supabase.co" << true;
    QTest::newRow("loopback v4") << "http://127.0.0.1:5000" << true;
    QTest::newRow("loopback v6") << "http://[::1]:5000" << true;
    QTest::newRow("localhost") << "http://localhost:5000" << true;
    QTest::newRow("plain http") << "http://abcd.supabase.co" << false;
    QTest::newRow("private address") << "http://192.168.1.4" << false;
    QTest::newRow("ftp") << "ftp://abcd.supabase.co" << false;
    QTest::newRow("no host") << "https://" << false;
  }
  // validateUrl returns an empty string for an accepted address and error text otherwise: https is
  // always accepted, plain http only for loopback names.
  void settingsRefuseInsecureAddresses() {
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    QCOMPARE(BackendSettings::validateUrl(QUrl(url)).isEmpty(), accepted);
  }

  void storageKeyUsesTheHostsFirstLabel() {
    // No credential store is needed because nothing here touches storage.
    BackendClient client({QUrl("https://abcd.supabase.co"), "k"}, nullptr);
    QCOMPARE(client.storageKey(), QStringLiteral("sb-abcd-auth-token"));
  }

  void verifierAndChallenge() {
    const QString verifier = BackendClient::makeVerifier();
    // 56 bytes are 448 bits; at 6 bits per character that is 74.67, so 75 characters without
    // padding.
    QCOMPARE(verifier.size(), 75); // 56 bytes, unpadded base64url
    QVERIFY(QRegularExpression("^[A-Za-z0-9_-]+$").match(verifier).hasMatch());
    // Two calls differ, so the verifier is random rather than fixed.
    QVERIFY(verifier != BackendClient::makeVerifier());
    // Worked out independently: base64url(sha256(verifier)) without padding.
    QCOMPARE(BackendClient::challengeFor("dBjftJeZ4CVP-mB92K27uhbUpU2bdDmAbLBAt1gNvE"),
             QStringLiteral("lB4vV5ZS2wVelIRgYw-1r5M7OpY_cn2MP5_QGnunRtg"));
    BackendClient client({QUrl("https://abcd.supabase.co"), "k"}, nullptr);
    // redirect_to carries the app's callback link percent-encoded, and the challenge is passed
    // through as given.
    QCOMPARE(client.authorizeUrl("CH").toString(QUrl::FullyEncoded),
             QStringLiteral("https://abcd.supabase.co/auth/v1/authorize?provider=google&redirect_to=quorval%3A%2F%2F"
                            "login-callback&flow_type=pkce&code_challenge=CH&code_challenge_method=s256"));
  }

  void signInPersistsAndRestartRestores() {
    CredentialStore credentials(service);
    {
      // Scoped so the first client and its store are gone before the second one restores.
      BackendClient client(settings(), &credentials);
      Waiter<bool> ready;
      client.initialize([&] { ready.value = true; });
      ready.wait();
      QVERIFY(!client.hasSession());
      signIn(client);
      QCOMPARE(client.currentUser()->email, browserAccount);
      // The verifier stored at sign-in start is deleted once its code has been exchanged.
      QVERIFY(!keychain(BackendClient::VerifierKey).has_value()); // used up
      // Keyring writes complete asynchronously, so the stored session is polled for.
      QVERIFY(QTest::qWaitFor([&] { return keychain(client.storageKey()).has_value(); }, 5000));
      QVERIFY(!keychain(client.storageKey())->contains(QLatin1String(BackendClient::VerifierKey)));
    }
    // A later run restores the session without asking the network.
    CredentialStore again(service);
    BackendClient client(settings(), &again);
    // An unchanged request count proves the restore used only the keyring.
    const int before = server.requestCount();
    Waiter<bool> ready;
    client.initialize([&] { ready.value = true; });
    ready.wait();
    QVERIFY(client.hasSession());
    QCOMPARE(client.currentUser()->email, browserAccount);
    QCOMPARE(server.requestCount(), before);

    // The replayed event carries it.
    Waiter<AuthEvent> first;
    // A new subscriber is told the current state at once, as InitialSession.
    client.subscribe(this, first.callback());
    QVERIFY(first.wait().session.has_value());
    QCOMPARE(first.wait().change, AuthChange::InitialSession);
  }

  void expiredTokenIsRefreshedBeforeARequest() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    signIn(client);
    const QString oldRefresh = client.session()->refreshToken;
    QSignalSpy events(&client, &BackendClient::authStateChanged);

    // Only the client's clock moves two hours ahead, so the client sees the token as expired and
    // must refresh before reading.
    client.setClockSkewForTesting(2 * 3600); // the access token has run out
    Waiter<Result<ordered_json>> rows;
    client.readSettings(this, rows.callback());
    // The read succeeds after a single TokenRefreshed event.
    QVERIFY2(rows.wait().ok(), qPrintable(rows.wait().error()));
    QVERIFY(rows.wait().value().is_array());
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.first().first().value<AuthEvent>().change, AuthChange::TokenRefreshed);
    QVERIFY(client.session()->refreshToken != oldRefresh); // rotated
  }

  void expiredStoredSessionIsRefreshedOrEnded() {
    CredentialStore credentials(service);
    QString storedKey;
    {
      BackendClient client(settings(), &credentials);
      signIn(client);
      storedKey = client.storageKey();
      // Spoil the stored refresh token: a later run cannot renew it.
      Session broken = *client.session();
      // Expiry at epoch second 1 forces a refresh on restore, and the bogus refresh token makes
      // the service refuse it.
      broken.expiresAt = 1;
      broken.refreshToken = QStringLiteral("not-a-token");
      putKeychain(storedKey, QString::fromStdString(broken.toJson().dump()));
    }
    CredentialStore again(service);
    BackendClient client(settings(), &again);
    QSignalSpy events(&client, &BackendClient::authStateChanged);
    Waiter<bool> ready;
    client.initialize([&] { ready.value = true; });
    ready.wait();
    QVERIFY(client.hasSession()); // an expired session still counts at start
    // The refused background refresh then ends the sign-in with SignedOut and removes the stored
    // session.
    QVERIFY(events.wait(10000));
    QCOMPARE(events.last().first().value<AuthEvent>().change, AuthChange::SignedOut);
    QVERIFY(!client.hasSession());
    QVERIFY(QTest::qWaitFor([&] { return !keychain(storedKey).has_value(); }, 5000));
  }

  void signOutClearsEverythingAndCallsLogout() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    signIn(client);
    const QString refresh = client.session()->refreshToken;
    // A leftover verifier is planted to check that sign-out removes it too.
    putKeychain(BackendClient::VerifierKey, QStringLiteral("left-over"));
    QSignalSpy events(&client, &BackendClient::authStateChanged);

    Waiter<bool> done;
    client.signOut(this, [&] { done.value = true; });
    done.wait();
    QVERIFY(!client.hasSession());
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.first().first().value<AuthEvent>().change, AuthChange::SignedOut);
    QVERIFY(!keychain(client.storageKey()).has_value());
    QVERIFY(!keychain(BackendClient::VerifierKey).has_value());

    // The service has ended that session: its refresh token no longer works.
    QTest::qWait(300);
    // Posts the old refresh token straight to the service, bypassing the client; a status of 400
    // or more shows the session was ended there.
    QNetworkRequest request(QUrl(server.url().toString() + "/auth/v1/token?grant_type=refresh_token"));
    request.setRawHeader("apikey", server.anonKey().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply =
        nam.post(request, QByteArray::fromStdString(ordered_json{{"refresh_token", refresh.toStdString()}}.dump()));
    QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
    QVERIFY(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400);
    reply->deleteLater();
  }

  void callbackLinks() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    QSignalSpy errors(&client, &BackendClient::authError);
    QSignalSpy events(&client, &BackendClient::authStateChanged);

    // The error description is percent-decoded and emitted as authError text.
    client.handleCallbackLink(QUrl("quorval://login-callback?error=access_denied&error_code=403&error_description="
                                   "The%20user%20cancelled%20the%20sign-in"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("The user cancelled the sign-in"));

    client.handleCallbackLink(QUrl("quorval://login-callback?state=x")); // neither: nothing
    // A link with neither a code nor an error is ignored; the pause gives any asynchronous
    // reaction time to show.
    QTest::qWait(200);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(events.count(), 0);
    QVERIFY(!client.hasSession());
  }

  void wrongVerifierAndReusedCodeAreRefused() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    QSignalSpy errors(&client, &BackendClient::authError);

    // Start a sign-in but keep the link instead of delivering it.
    UrlOpener::global().setHandler([this](const QUrl &url) {
      QUrl hinted = url;
      // QUrlQuery is used here instead of installBrowser's raw append, so the link is kept rather
      // than delivered.
      QUrlQuery q(hinted);
      q.addQueryItem(QStringLiteral("login_hint"), browserAccount);
      hinted.setQuery(q);
      lastCallbackLink = QString::fromUtf8(getNoRedirect(nam, hinted)->rawHeader("Location"));
      return !lastCallbackLink.isEmpty();
    });
    Waiter<QString> started;
    client.signInWithGoogle(this, started.callback());
    QCOMPARE(started.wait(), QString());
    const QUrl link(lastCallbackLink);
    QVERIFY(QUrlQuery(link).hasQueryItem("code"));
    // The verifier stored when sign-in started is kept to replay with the same link later.
    const QString verifier = keychain(BackendClient::VerifierKey).value_or(QString());
    QVERIFY(!verifier.isEmpty());

    // A fresh verifier no longer matches the link's challenge, so the exchange must fail.
    putKeychain(BackendClient::VerifierKey, BackendClient::makeVerifier());
    client.handleCallbackLink(link);
    QVERIFY(errors.wait(10000));
    QVERIFY(!client.hasSession());

    // The right verifier with a code that has been tried already is refused too.
    putKeychain(BackendClient::VerifierKey, verifier);
    client.handleCallbackLink(link);
    // QSignalSpy::wait waits for a new emission, so this needs a second authError beyond the one
    // already recorded.
    QVERIFY(errors.wait(10000));
    QVERIFY(!client.hasSession());
  }

  void failedBrowserStartIsAnError() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    UrlOpener::global().setHandler([](const QUrl &) { return false; });
    // The client logs a warning when the opener fails; ignoreMessage expects it, so the test fails
    // if no such warning is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not launch .*"));
    Waiter<QString> started;
    client.signInWithGoogle(this, started.callback());
    QVERIFY(!started.wait().isEmpty());
  }

  void profilesSettingsAndListing() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    signIn(client);

    Waiter<Result<std::optional<ordered_json>>> own;
    client.readProfile(browserAccount, this, own.callback());
    QVERIFY2(own.wait().ok(), qPrintable(own.wait().error()));
    // Someone else's row is never visible.
    Waiter<Result<std::optional<ordered_json>>> other;
    // Another account's row is an ok result with no value, not an error.
    client.readProfile(server.accounts().at(1), this, other.callback());
    QVERIFY(other.wait().ok());
    QVERIFY(!other.wait().value().has_value());

    Waiter<Result<ordered_json>> free;
    client.listPapers(QStringLiteral("free"), this, free.callback());
    QVERIFY2(free.wait().ok(), qPrintable(free.wait().error()));
    const ordered_json &entries = free.wait().value();
    QVERIFY(entries.size() >= 3);
    std::vector<std::string> names;
    for (const auto &e : entries)
      names.push_back(e.at("name").get<std::string>());
    // Names are compared as std::string, so the listing must be in byte order.
    QVERIFY(std::is_sorted(names.begin(), names.end()));
  }

  void twoProfileRowsAreAnError() {
    // A backend whose one account has two profile rows.
    QTemporaryDir content;
    QDir(content.path()).mkpath("papers/free");
    QDir(content.path()).mkpath("papers/paid");
    QFile accounts(content.filePath("accounts.json"));
    QVERIFY(accounts.open(QIODevice::WriteOnly));
    // One account with two profile rows carrying the same email.
    accounts.write("[{\"id\":\"a1\",\"email\":\"twice@example.com\",\"user_metadata\":{\"full_name\":\"Twice\"},"
                   "\"pyqs_user\":[{\"name\":\"One\",\"email\":\"twice@example.com\"},{\"name\":\"Two\",\"email\":"
                   "\"twice@example.com\"}]}]");
    accounts.close();
    QFile rows(content.filePath("app_settings.json"));
    QVERIFY(rows.open(QIODevice::WriteOnly));
    rows.write("[]");
    rows.close();
    QTemporaryDir otherState;
    local::LocalBackend other;
    QString error;
    QVERIFY2(other.start(content.path(), otherState.path(), 0, &error), qPrintable(error));

    CredentialStore credentials(service);
    BackendClient client({other.url(), other.anonKey()}, &credentials);
    browserAccount = QStringLiteral("twice@example.com");
    signIn(client);
    browserAccount = server.accounts().first();
    Waiter<Result<std::optional<ordered_json>>> profile;
    client.readProfile(QStringLiteral("twice@example.com"), this, profile.callback());
    // Two matching rows produce an error rather than either row.
    QVERIFY(!profile.wait().ok());
    QVERIFY(!profile.wait().error().isEmpty());
  }

  void signedAddressesExpireAndPathsAreChecked() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    signIn(client);

    Waiter<Result<ordered_json>> free;
    client.listPapers(QStringLiteral("free"), this, free.callback());
    QVERIFY(free.wait().ok());
    QString paper;
    // Takes the last .json entry of the free listing.
    for (const auto &e : free.wait().value())
      if (QString::fromStdString(e.at("name").get<std::string>()).endsWith(".json"))
        paper = QStringLiteral("free/") + QString::fromStdString(e.at("name").get<std::string>());
    QVERIFY(!paper.isEmpty());

    Waiter<Result<QString>> signedUrl;
    // A one-second lifetime lets the test watch the address expire.
    client.createSignedUrl(paper, 1, this, signedUrl.callback());
    QVERIFY2(signedUrl.wait().ok(), qPrintable(signedUrl.wait().error()));
    // An extra query parameter is appended; the download below must still succeed with it.
    const QUrl address(signedUrl.wait().value() + "&t=" + QString::number(QDateTime::currentMSecsSinceEpoch()));
    QVERIFY(address.toString().startsWith(server.url().toString() + "/storage/v1/object/sign/papers/"));

    Waiter<BackendClient::Download> now;
    client.download(address, this, now.callback());
    QCOMPARE(now.wait().status, 200);
    // accept only checks that the body is valid JSON, without building it.
    QVERIFY(ordered_json::accept(now.wait().body.constBegin(), now.wait().body.constEnd()));

    // 2.1 s is past the one-second lifetime, with margin.
    QTest::qWait(2100);
    Waiter<BackendClient::Download> later;
    client.download(address, this, later.callback());
    QVERIFY(later.wait().status >= 400);

    // A missing object is an error with the service's message.
    Waiter<Result<QString>> missing;
    client.createSignedUrl(QStringLiteral("free/no-such-paper.json"), 10, this, missing.callback());
    QVERIFY(!missing.wait().ok());
    QVERIFY(!missing.wait().error().isEmpty());

    // Paths that could climb out of the bucket are refused before any request.
    for (const QString &bad : {QStringLiteral("free/../paid/x.json"), QStringLiteral("../secret"),
                               QStringLiteral("free//x.json"), QStringLiteral("./free/x.json"), QString()}) {
      // Dot segments, empty segments and an empty path are each refused, and the unchanged request
      // count shows the refusal happened before sending.
      const int before = server.requestCount();
      Waiter<Result<QString>> refused;
      client.createSignedUrl(bad, 10, this, refused.callback());
      QVERIFY2(!refused.wait().ok(), qPrintable(bad));
      QCOMPARE(server.requestCount(), before);
    }
  }

  // A refresh answered only after a sign-out (or after a newer sign-in) changes nothing: no event,
  // no session, nothing back in the keyring. The session it renewed is ended on the service.
  void lateRefreshAfterSignOutOrNewSignIn_data() {
    QTest::addColumn<bool>("newerSignIn");
    QTest::newRow("sign-out in between") << false;
    QTest::newRow("newer sign-in in between") << true;
  }
  void lateRefreshAfterSignOutOrNewSignIn() {
    QFETCH(bool, newerSignIn);
    StandInServer stand;
    QVERIFY(stand.start());
    std::shared_ptr<StandInServer::Exchange> held;
    QList<QByteArray> logouts;
    // The first refresh, from the restore, is held unanswered; any later refresh is refused as
    // already used, a code exchange gets session "B", and each logout's Authorization header is
    // recorded.
    stand.setHandler([&](const std::shared_ptr<StandInServer::Exchange> &e) {
      if (e->target.startsWith("/auth/v1/token?grant_type=refresh_token")) {
        if (!held)
          held = e; // the restore's refresh: answered later
        else
          e->answer(400, R"({"code":400,"error_code":"refresh_token_already_used","msg":"Already Used"})");
      } else if (e->target.startsWith("/auth/v1/token?grant_type=pkce")) {
        e->answer(200, tokenAnswer("B"));
      } else if (e->target.startsWith("/auth/v1/logout")) {
        logouts << e->headers.value("authorization");
        e->answer(204, {});
      } else {
        e->answer(404, R"({"message":"no Route matched with those values"})");
      }
    });
    CredentialStore credentials(service);
    auto client = restoredExpired(stand, credentials);
    QVERIFY(QTest::qWaitFor([&] { return held != nullptr; }, 10000));
    // Created after the restore, so only events from here on are counted.
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);

    if (newerSignIn) {
      putKeychain(BackendClient::VerifierKey, BackendClient::makeVerifier());
      // The code link is delivered directly, without the browser; the stored verifier lets the
      // exchange start.
      client->handleCallbackLink(QUrl("quorval://login-callback?code=c-1"));
      QVERIFY(
          QTest::qWaitFor([&] { return client->hasSession() && client->session()->accessToken == "access-B"; }, 10000));
    } else {
      Waiter<bool> done;
      client->signOut(this, [&] { done.value = true; });
      done.wait();
    }
    // One event: SignedIn for the newer sign-in, SignedOut otherwise.
    QCOMPARE(events.count(), 1);

    // Releases the stale refresh answer only now, after the session it belonged to has been
    // replaced or ended.
    held->answer(200, tokenAnswer("A2"));
    // The renewed session, held by no one, is ended: proof that the answer has been read.
    QVERIFY(QTest::qWaitFor([&] { return logouts.contains("Bearer access-A2"); }, 10000));
    // A short pause lets any event from the late answer arrive before counting.
    QTest::qWait(100);
    QCOMPARE(events.count(), 1);
    if (newerSignIn) {
      QCOMPARE(events.first().first().value<AuthEvent>().change, AuthChange::SignedIn);
      QCOMPARE(client->session()->accessToken, QStringLiteral("access-B"));
      QVERIFY(QTest::qWaitFor([&] { return keychain(client->storageKey()).value_or("").contains("access-B"); }, 5000));
    } else {
      QCOMPARE(events.first().first().value<AuthEvent>().change, AuthChange::SignedOut);
      QVERIFY(!events.first().first().value<AuthEvent>().session.has_value());
      QVERIFY(!client->hasSession());
      QVERIFY(!keychain(client->storageKey()).has_value());
    }
  }

  // Only a refusal of the refresh token ends the sign-in.
  void refreshOutcomes_data() {
    QTest::addColumn<int>("status"); // 0: the connection closes without an answer
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedOut");
    const QByteArray refused = R"({"code":400,"error_code":"refresh_token_not_found","msg":"Invalid Refresh Token"})";
    // Only 400 and 401 end the sign-in; time-outs, rate limits, server faults, a dropped
    // connection and unreadable 200 bodies all keep the session.
    QTest::newRow("refused token") << 400 << refused << true;
    QTest::newRow("unknown token (401)") << 401 << QByteArray(R"({"message":"Invalid token"})") << true;
    QTest::newRow("request time-out (408)") << 408 << QByteArray() << false;
    QTest::newRow("too many requests (429)") << 429 << QByteArray(R"({"message":"rate limit"})") << false;
    QTest::newRow("server fault (500)") << 500 << QByteArray() << false;
    QTest::newRow("unavailable (503)") << 503 << QByteArray("<html>busy</html>") << false;
    QTest::newRow("no answer") << 0 << QByteArray() << false;
    QTest::newRow("unreadable 200") << 200 << QByteArray("{\"access_token\":") << false;
    QTest::newRow("deeply nested 200") << 200 << QByteArray(100000, '[') << false;
  }
  void refreshOutcomes() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedOut);
    StandInServer stand;
    QVERIFY(stand.start());
    // Every other request is answered with an empty array, so the read itself can complete.
    stand.setHandler([&](const std::shared_ptr<StandInServer::Exchange> &e) {
      if (!e->target.startsWith("/auth/v1/token?grant_type=refresh_token"))
        e->answer(200, "[]");
      else if (status == 0)
        e->drop();
      else
        e->answer(status, body);
    });
    CredentialStore credentials(service);
    auto client = restoredExpired(stand, credentials);
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    // A request after the restore's refresh: it refreshes (or not) too, then goes out.
    QVERIFY(QTest::qWaitFor([&] { return count(stand, "POST /auth/v1/token") >= 1; }, 10000));
    Waiter<Result<ordered_json>> rows;
    client->readSettings(this, rows.callback());
    rows.wait();
    QCOMPARE(client->hasSession(), !signedOut);
    QCOMPARE(events.count(), signedOut ? 1 : 0);
    // The stored session must be kept or removed to match the outcome.
    QVERIFY(QTest::qWaitFor([&] { return keychain(client->storageKey()).has_value() == !signedOut; }, 5000));
  }

  // Answers that are too large, too deep or of the wrong type end in an error, not in a crash.
  void hostileAnswers_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("streamed"); // a body of this many bytes instead
    QTest::newRow("settings, 200000 [") << "settings" << QByteArray(200000, '[') << qint64(0);
    QTest::newRow("settings, nested 100 deep")
        << "settings" << QByteArray(100, '[') + QByteArray(100, ']') << qint64(0);
    // A streamed row sends this many bytes with no Content-Length, ended by closing the
    // connection.
    QTest::newRow("settings, 40 MB") << "settings" << QByteArray() << qint64(40) * 1000 * 1000;
    // Settings must be an array; an object is refused.
    QTest::newRow("settings, an object") << "settings" << QByteArray(R"({"setting_key":"x"})") << qint64(0);
    QTest::newRow("profile, a number row") << "profile" << QByteArray("[5]") << qint64(0);
    QTest::newRow("profile, deep row") << "profile"
                                       << "[" + QByteArray(5000, '{') << qint64(0);
    // The signed address must be a string; a number or an array is refused.
    QTest::newRow("signed address, a number") << "sign" << QByteArray(R"({"signedURL":5})") << qint64(0);
    QTest::newRow("signed address, an array") << "sign" << QByteArray(R"(["/object/sign/x"])") << qint64(0);
    QTest::newRow("sign-in, token a number")
        << "exchange" << QByteArray(R"({"access_token":5,"refresh_token":"r","expires_in":3600})") << qint64(0);
    QTest::newRow("sign-in, deep user") << "exchange"
                                        << R"({"access_token":"a","refresh_token":"r","expires_in":3600,"user":)" +
                                               QByteArray(100000, '{')
                                        << qint64(0);
    QTest::newRow("sign-in, 40 MB") << "exchange" << QByteArray() << qint64(40) * 1000 * 1000;
  }
  void hostileAnswers() {
    QFETCH(QString, call);
    QFETCH(QByteArray, body);
    QFETCH(qint64, streamed);
    StandInServer stand;
    QVERIFY(stand.start());
    std::shared_ptr<StandInServer::Exchange> last;
    // The last exchange is kept so the test can see how much of a streamed body went out.
    stand.setHandler([&](const std::shared_ptr<StandInServer::Exchange> &e) {
      last = e;
      if (streamed > 0)
        StandInServer::Exchange::stream(e, streamed);
      else
        e->answer(200, body);
    });
    CredentialStore credentials(service);
    BackendClient client({stand.url(), QStringLiteral("anon")}, &credentials);
    QSignalSpy events(&client, &BackendClient::authStateChanged);
    QString error;
    if (call == "settings") {
      Waiter<Result<ordered_json>> r;
      client.readSettings(this, r.callback());
      QVERIFY(!r.wait().ok());
      error = r.wait().error();
    } else if (call == "profile") {
      Waiter<Result<std::optional<ordered_json>>> r;
      client.readProfile("x@example.com", this, r.callback());
      QVERIFY(!r.wait().ok());
      error = r.wait().error();
    } else if (call == "sign") {
      Waiter<Result<QString>> r;
      client.createSignedUrl("free/x.json", 10, this, r.callback());
      QVERIFY(!r.wait().ok());
      error = r.wait().error();
    } else {
      QSignalSpy errors(&client, &BackendClient::authError);
      // A stored verifier lets the code exchange start, so the hostile body arrives as the token
      // answer.
      putKeychain(BackendClient::VerifierKey, BackendClient::makeVerifier());
      client.handleCallbackLink(QUrl("quorval://login-callback?code=c-1"));
      QVERIFY(errors.wait(20000));
      error = errors.first().first().toString();
      QVERIFY(!client.hasSession());
      // A failed exchange emits authError but no auth state event.
      QCOMPARE(events.count(), 0);
    }
    QVERIFY(!error.isEmpty());
    if (streamed > 0) {
      // The client stopped reading at its bound: most of the body was never sent.
      QVERIFY2(error.contains("larger than"), qPrintable(error));
      // The exchange counts as answered once its connection is closed, i.e. after the client
      // stopped reading.
      QVERIFY(QTest::qWaitFor([&] { return last->answered(); }, 10000));
      // Pieces are written only while under 1 MiB is buffered, so the bytes sent track what the
      // client read; under half of 40 MB, i.e. 20 MB, shows the client stopped early.
      QVERIFY2(last->streamed < streamed / 2, qPrintable(QString::number(last->streamed)));
    }
  }

  // An answer that stops after its head and part of its body, because the connection is lost or
  // the service falls silent, is a transport failure with its text, never a short body.
  void answersCutOffAreTransportFailures_data() {
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("error");
    QTest::newRow("connection lost") << true << QStringLiteral("Connection closed");
    QTest::newRow("service silent") << false << QStringLiteral("The server did not answer in time.");
  }
  void answersCutOffAreTransportFailures() {
    QFETCH(bool, closes);
    QFETCH(QString, error);
    StandInServer stand;
    QVERIFY(stand.start());
    stand.setHandler([&](const std::shared_ptr<StandInServer::Exchange> &e) {
      // Declares 1000 bytes of body but sends only 9.
      e->socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n[{\"id\":1}");
      if (closes)
        e->socket->disconnectFromHost();
    });
    BackendClient client({stand.url(), QStringLiteral("anon")}, nullptr);
    // A 500 ms transfer timeout makes the silent case fail quickly.
    client.setTransferTimeout(500);
    Waiter<BackendClient::Download> file;
    client.download(QUrl(stand.url().toString() + "/storage/v1/object/sign/papers/free/x.json"), this, file.callback());
    // Status 0 marks a transport failure, and the partial body is not handed over.
    QCOMPARE(file.wait().status, 0);
    QCOMPARE(file.wait().error, error);
    QVERIFY(file.wait().body.isEmpty());
  }

  // The depth bound counts arrays and objects, not brackets inside texts.
  void boundedParse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    // nested(2), for example, gives "[[]]".
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    QTest::newRow("64 deep") << nested(MaxReplyDepth) << true;
    QTest::newRow("65 deep") << nested(MaxReplyDepth + 1) << false;
    QTest::newRow("objects 65 deep") << QByteArray("{\"a\":").repeated(65) + "1" + QByteArray(65, '}') << false;
    // Brackets inside a string do not count toward the depth.
    QTest::newRow("brackets in a text") << "[\"" + QByteArray(1000, '[') + "\"]" << true;
    // The escaped quote does not end the string, so the braces after it stay text.
    QTest::newRow("escaped quote, then brackets") << "[\"\\\"" + QByteArray(1000, '{') + "\"]" << true;
    // Here the backslash itself is escaped, so the next quote ends the string and the 70 levels
    // that follow count.
    QTest::newRow("escaped backslash ends the text") << "[\"\\\\\"," + nested(70) + "]" << false;
    QTest::newRow("not JSON") << QByteArray("[1,") << false;
    // The string alone is MaxReplyBytes long, so with its quotes and brackets the text is 4 bytes
    // over.
    QTest::newRow("over the size bound") << "[\"" + QByteArray(MaxReplyBytes, 'x') + "\"]" << false;
  }
  void boundedParse() {
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QCOMPARE(parseBoundedJson(text).has_value(), accepted);
  }

  // Expiry times far out of range are held to the longest lifetime the service grants.
  void expiryOutOfRange_data() {
    QTest::addColumn<QByteArray>("expiry");
    QTest::addColumn<bool>("expired");
    QTest::newRow("expires_at 1e300") << QByteArray(R"("expires_at":1e300)") << false;
    QTest::newRow("expires_at 2^64-1") << QByteArray(R"("expires_at":18446744073709551615)") << false;
    QTest::newRow("expires_in 2^63-1") << QByteArray(R"("expires_in":9223372036854775807)") << false;
    QTest::newRow("expires_in 1e300") << QByteArray(R"("expires_in":1e300)") << false;
    QTest::newRow("expires_in -1e300") << QByteArray(R"("expires_in":-1e300)") << true;
    QTest::newRow("expires_at -2^63") << QByteArray(R"("expires_at":-9223372036854775808)") << true;
  }
  void expiryOutOfRange() {
    QFETCH(QByteArray, expiry);
    QFETCH(bool, expired);
    const auto s = Session::fromJson(
        ordered_json::parse(R"({"access_token":"a","refresh_token":"r",)" + expiry.toStdString() + "}"), 1000);
    QVERIFY(s.has_value());
    QVERIFY(s->expiresAt >= 0);
    // Large values are held to 1000 + MaxLifetimeSecs and so are not expired; large negative
    // values are held at 0 or above and are expired at time 1000.
    QVERIFY(s->expiresAt <= 1000 + Session::MaxLifetimeSecs);
    QCOMPARE(s->isExpired(1000), expired);
  }

  // The logout of an expired session is sent with a renewed token, so the service ends it.
  void signOutWithAnExpiredTokenEndsTheSessionOnTheService() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    signIn(client);
    const QString oldAccess = client.session()->accessToken;
    // Asks the service directly whether the old access token still works.
    const auto userStatus = [&] {
      QNetworkRequest request(QUrl(server.url().toString() + "/auth/v1/user"));
      request.setRawHeader("apikey", server.anonKey().toUtf8());
      request.setRawHeader("Authorization", "Bearer " + oldAccess.toUtf8());
      QNetworkReply *reply = nam.get(request);
      if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        qFatal("no answer");
      reply->deleteLater();
      return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    QCOMPARE(userStatus(), 200);

    // Both clocks move ahead, so the client must renew its token before logging out and the
    // service would refuse the old one.
    server.setClockSkewForTesting(2 * 3600); // the access token has run out, on both sides
    client.setClockSkewForTesting(2 * 3600);
    Waiter<bool> done;
    client.signOut(this, [&] { done.value = true; });
    done.wait();
    // With the server clock back, a 403 can come only from the ended session, not from expiry.
    server.setClockSkewForTesting(0); // the old token is within its time again, but its session is gone
    QVERIFY(QTest::qWaitFor([&] { return userStatus() == 403; }, 10000));
  }

  // The profile query carries the address encoded: "+", "&" and "#" reach the filter intact, and
  // a row typed in mixed case is found (rows are kept in lower case, like the auth service's).
  void profileOfAnAddressWithReservedCharacters_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("rowEmail");
    QTest::newRow("plus, ampersand, hash") << "asha+mock&1#x@example.com"
                                           << "asha+mock&1#x@example.com";
    QTest::newRow("percent, equals, space") << "r%20=s t@example.com"
                                            << "r%20=s t@example.com";
    QTest::newRow("row in mixed case") << "asha.patel@example.com"
                                       << "Asha.Patel@Example.com";
  }
  void profileOfAnAddressWithReservedCharacters() {
    QFETCH(QString, email);
    QFETCH(QString, rowEmail);
    QTemporaryDir content;
    // The second account's row has no email, so only the first can match.
    const ordered_json accounts =
        ordered_json::array({{{"id", "a1"},
                              {"email", email.toStdString()},
                              {"pyqs_user", {{"name", "Reserved"}, {"email", rowEmail.toStdString()}}}},
                             {{"id", "a2"}, {"email", "asha@example.com"}, {"pyqs_user", {{"name", "Other"}}}}});
    writeContent(content.path(), QByteArray::fromStdString(accounts.dump()));
    QTemporaryDir otherState;
    local::LocalBackend other;
    QString error;
    QVERIFY2(other.start(content.path(), otherState.path(), 0, &error), qPrintable(error));
    CredentialStore credentials(service);
    BackendClient client({other.url(), other.anonKey()}, &credentials);
    browserAccount = email;
    signIn(client);
    browserAccount = server.accounts().first();
    QCOMPARE(client.currentUser()->email, email);
    Waiter<Result<std::optional<ordered_json>>> profile;
    client.readProfile(client.currentUser()->email, this, profile.callback());
    QVERIFY2(profile.wait().ok(), qPrintable(profile.wait().error()));
    QVERIFY(profile.wait().value().has_value());
    // Finding the row named "Reserved" shows the address reached the filter unchanged, and that
    // mixed case still matched.
    QCOMPARE(profile.wait().value()->at("name"), "Reserved");
  }

  // Object names holding "#", "?", "%" or "+" keep them through the signed address and download.
  void signedAddressesOfUnusualNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("hash, question mark, space") << "9_01-01-2024_x y#1?.json";
    QTest::newRow("percent") << "10_01-01-2024_100%25 sure%.json";
    QTest::newRow("plus, ampersand, equals") << "11_01-01-2024_a+b&c=d.json";
    QTest::newRow("not ASCII") << "12_01-01-2024_ગુજરાતી.json";
  }
  void signedAddressesOfUnusualNames() {
    QFETCH(QString, name);
    // The body contains the name, so comparing bytes confirms the exact object was fetched.
    const QByteArray content = "[{\"id\":1,\"name\":\"" + name.toUtf8() + "\"}]";
    QTemporaryDir dir;
    writeContent(dir.path(), R"([{"id":"a1","email":"reader@example.com"}])", {{"free/" + name, content}});
    QTemporaryDir otherState;
    local::LocalBackend other;
    QString error;
    QVERIFY2(other.start(dir.path(), otherState.path(), 0, &error), qPrintable(error));
    CredentialStore credentials(service);
    BackendClient client({other.url(), other.anonKey()}, &credentials);
    browserAccount = QStringLiteral("reader@example.com");
    signIn(client);
    browserAccount = server.accounts().first();

    Waiter<Result<QString>> address;
    client.createSignedUrl("free/" + name, 10, this, address.callback());
    QVERIFY2(address.wait().ok(), qPrintable(address.wait().error()));
    // Read back as text, as the paper loader does.
    Waiter<BackendClient::Download> file;
    client.download(QUrl(address.wait().value()), this, file.callback());
    QCOMPARE(file.wait().status, 200);
    // The download must match the stored bytes exactly.
    QCOMPARE(file.wait().body, content);
  }

  void lateRepliesForAGoneScreenAreDropped() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    bool called = false;
    {
      // The screen is destroyed right after the call, before any reply can arrive.
      QObject screen;
      client.readSettings(&screen, [&](Result<ordered_json>) { called = true; });
    }
    // One second is long enough for the reply to arrive; its callback must still not run, because
    // its context object is gone.
    QTest::qWait(1000);
    QVERIFY(!called);
  }
};

// Unlike the theme test's GUI-less main, this sets up an application object of the type the linked
// Qt modules call for.
QTEST_MAIN(TestBackendClient)
#include "tst_backendclient.moc"
