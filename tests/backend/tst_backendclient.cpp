#include "backendclient.h"
#include "credentialstore.h"
#include "localbackend.h"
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
  std::optional<T> value;
  auto callback() {
    return [this](T v) { value.emplace(std::move(v)); };
  }
  const T &wait(int ms = 15000) {
    if (!QTest::qWaitFor([this] { return value.has_value(); }, ms))
      qFatal("no answer in time");
    return *value;
  }
};

QNetworkReply *getNoRedirect(QNetworkAccessManager &nam, const QUrl &url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply *reply = nam.get(request);
  if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
    qFatal("request never finished");
  reply->deleteLater();
  return reply;
}

} // namespace

class TestBackendClient : public QObject {
  Q_OBJECT

  QTemporaryDir state;
  local::LocalBackend server;
  QNetworkAccessManager nam;
  QString service;
  QString browserAccount;   // the demo account the stand-in browser signs in as
  QString lastCallbackLink; // what the stand-in browser delivered last

  BackendSettings settings() const { return BackendSettings{server.url(), server.anonKey()}; }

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
    UrlOpener::global().setHandler([this, client](const QUrl &url) {
      QUrl hinted = url;
      QUrlQuery q(hinted);
      q.addQueryItem(QStringLiteral("login_hint"), browserAccount);
      hinted.setQuery(q);
      QNetworkReply *reply = getNoRedirect(nam, hinted);
      lastCallbackLink = QString::fromUtf8(reply->rawHeader("Location"));
      if (lastCallbackLink.isEmpty())
        return false;
      const QUrl link(lastCallbackLink);
      QTimer::singleShot(0, client, [client, link] { client->handleCallbackLink(link); });
      return true;
    });
  }

  // Signs client in through the whole browser round trip.
  void signIn(BackendClient &client) {
    installBrowser(&client);
    QSignalSpy events(&client, &BackendClient::authStateChanged);
    Waiter<QString> started;
    client.signInWithGoogle(this, started.callback());
    QCOMPARE(started.wait(), QString());
    QVERIFY(QTest::qWaitFor([&] { return client.hasSession(); }, 10000));
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.first().first().value<AuthEvent>().change, AuthChange::SignedIn);
  }

private Q_SLOTS:
  void initTestCase() {
    QString error;
    QVERIFY2(server.start(local::LocalBackend::defaultContentDir(), state.path(), 0, &error), qPrintable(error));
    QVERIFY(server.accounts().size() >= 2);
    browserAccount = server.accounts().first();
  }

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
  void settingsRefuseInsecureAddresses() {
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    QCOMPARE(BackendSettings::validateUrl(QUrl(url)).isEmpty(), accepted);
  }

  void storageKeyUsesTheHostsFirstLabel() {
    BackendClient client({QUrl("https://abcd.supabase.co"), "k"}, nullptr);
    QCOMPARE(client.storageKey(), QStringLiteral("sb-abcd-auth-token"));
  }

  void verifierAndChallenge() {
    const QString verifier = BackendClient::makeVerifier();
    QCOMPARE(verifier.size(), 75); // 56 bytes, unpadded base64url
    QVERIFY(QRegularExpression("^[A-Za-z0-9_-]+$").match(verifier).hasMatch());
    QVERIFY(verifier != BackendClient::makeVerifier());
    // Worked out independently: base64url(sha256(verifier)) without padding.
    QCOMPARE(BackendClient::challengeFor("dBjftJeZ4CVP-mB92K27uhbUpU2bdDmAbLBAt1gNvE"),
             QStringLiteral("lB4vV5ZS2wVelIRgYw-1r5M7OpY_cn2MP5_QGnunRtg"));
    BackendClient client({QUrl("https://abcd.supabase.co"), "k"}, nullptr);
    QCOMPARE(client.authorizeUrl("CH").toString(QUrl::FullyEncoded),
             QStringLiteral("https://abcd.supabase.co/auth/v1/authorize?provider=google&redirect_to=quorval%3A%2F%2F"
                            "login-callback&flow_type=pkce&code_challenge=CH&code_challenge_method=s256"));
  }

  void signInPersistsAndRestartRestores() {
    CredentialStore credentials(service);
    {
      BackendClient client(settings(), &credentials);
      Waiter<bool> ready;
      client.initialize([&] { ready.value = true; });
      ready.wait();
      QVERIFY(!client.hasSession());
      signIn(client);
      QCOMPARE(client.currentUser()->email, browserAccount);
      QVERIFY(!keychain(BackendClient::VerifierKey).has_value()); // used up
      QVERIFY(QTest::qWaitFor([&] { return keychain(client.storageKey()).has_value(); }, 5000));
      QVERIFY(!keychain(client.storageKey())->contains(QLatin1String(BackendClient::VerifierKey)));
    }
    // A later run restores the session without asking the network.
    CredentialStore again(service);
    BackendClient client(settings(), &again);
    const int before = server.requestCount();
    Waiter<bool> ready;
    client.initialize([&] { ready.value = true; });
    ready.wait();
    QVERIFY(client.hasSession());
    QCOMPARE(client.currentUser()->email, browserAccount);
    QCOMPARE(server.requestCount(), before);

    // The replayed event carries it.
    Waiter<AuthEvent> first;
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

    client.setClockSkewForTesting(2 * 3600); // the access token has run out
    Waiter<Result<ordered_json>> rows;
    client.readSettings(this, rows.callback());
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

    client.handleCallbackLink(QUrl("quorval://login-callback?error=access_denied&error_code=403&error_description="
                                   "The%20user%20cancelled%20the%20sign-in"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("The user cancelled the sign-in"));

    client.handleCallbackLink(QUrl("quorval://login-callback?state=x")); // neither: nothing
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
    const QString verifier = keychain(BackendClient::VerifierKey).value_or(QString());
    QVERIFY(!verifier.isEmpty());

    putKeychain(BackendClient::VerifierKey, BackendClient::makeVerifier());
    client.handleCallbackLink(link);
    QVERIFY(errors.wait(10000));
    QVERIFY(!client.hasSession());

    // The right verifier with a code that has been tried already is refused too.
    putKeychain(BackendClient::VerifierKey, verifier);
    client.handleCallbackLink(link);
    QVERIFY(errors.wait(10000));
    QVERIFY(!client.hasSession());
  }

  void failedBrowserStartIsAnError() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    UrlOpener::global().setHandler([](const QUrl &) { return false; });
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
    QVERIFY(std::is_sorted(names.begin(), names.end()));
  }

  void twoProfileRowsAreAnError() {
    // A backend whose one account has two profile rows.
    QTemporaryDir content;
    QDir(content.path()).mkpath("papers/free");
    QDir(content.path()).mkpath("papers/paid");
    QFile accounts(content.filePath("accounts.json"));
    QVERIFY(accounts.open(QIODevice::WriteOnly));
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
    for (const auto &e : free.wait().value())
      if (QString::fromStdString(e.at("name").get<std::string>()).endsWith(".json"))
        paper = QStringLiteral("free/") + QString::fromStdString(e.at("name").get<std::string>());
    QVERIFY(!paper.isEmpty());

    Waiter<Result<QString>> signedUrl;
    client.createSignedUrl(paper, 1, this, signedUrl.callback());
    QVERIFY2(signedUrl.wait().ok(), qPrintable(signedUrl.wait().error()));
    const QUrl address(signedUrl.wait().value() + "&t=" + QString::number(QDateTime::currentMSecsSinceEpoch()));
    QVERIFY(address.toString().startsWith(server.url().toString() + "/storage/v1/object/sign/papers/"));

    Waiter<BackendClient::Download> now;
    client.download(address, this, now.callback());
    QCOMPARE(now.wait().status, 200);
    QVERIFY(ordered_json::accept(now.wait().body.constBegin(), now.wait().body.constEnd()));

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
      const int before = server.requestCount();
      Waiter<Result<QString>> refused;
      client.createSignedUrl(bad, 10, this, refused.callback());
      QVERIFY2(!refused.wait().ok(), qPrintable(bad));
      QCOMPARE(server.requestCount(), before);
    }
  }

  void lateRepliesForAGoneScreenAreDropped() {
    CredentialStore credentials(service);
    BackendClient client(settings(), &credentials);
    bool called = false;
    {
      QObject screen;
      client.readSettings(&screen, [&](Result<ordered_json>) { called = true; });
    }
    QTest::qWait(1000);
    QVERIFY(!called);
  }
};

QTEST_MAIN(TestBackendClient)
#include "tst_backendclient.moc"
