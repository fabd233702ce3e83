/*
 * Talks to a hosted backend over HTTP: it keeps the signed-in session, restores and persists it
 * through the credential store, runs a browser sign-in with a PKCE verifier and challenge, and
 * sends data and storage requests with a bearer token that is refreshed when needed. The session
 * lives in current and latest; changes go through setSession or signOut, which emit
 * authStateChanged. A generation counter rises on each sign-in and sign-out; callbacks remember
 * the generation they started under and drop or undo their result once it has moved on. Requests
 * go send → withFreshToken → makeRequest → sendRaw, and sendRaw turns each QNetworkReply into a
 * Reply holding a status, a body or an error.
 */
#include "backendclient.h"

#include "helpers.h"

#include "backendlog.h"
#include "credentialstore.h"
#include "urlopener.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

namespace quorval {

using nlohmann::ordered_json;

namespace {

// Set only through setGlobal; a client's destructor clears it only when that client is the one
// registered.
BackendClient *globalClient = nullptr;

// Whether a caller's context object still lives; a call made without one always answers.
class ContextGuard {
public:
  // hadContext tells "no context given" apart from "context given and since destroyed"; a QPointer
  // alone reads null in both cases.
  explicit ContextGuard(QObject *context) : object(context), hadContext(context != nullptr) {}
  [[nodiscard]] bool alive() const { return !hadContext || object; }
  [[nodiscard]] QObject *get() const { return object.data(); }

private:
  QPointer<QObject> object;
  bool hadContext;
};

// URL-safe Base64 without '=' padding; e.g. the 32 bytes of a SHA-256 hash become 43 characters.
QString base64Url(const QByteArray &bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Callers treat nullopt from parseBoundedJson as an unreadable answer.
std::optional<ordered_json> parseJson(const QByteArray &body) {
  return parseBoundedJson(body);
}

const QString RemovalFailed =
    QStringLiteral("Your sign-in could not be removed from the system keyring; it may come back at the next start.");

// Values of a callback link: its query, and the fragment as a query (some services answer there).
QUrlQuery linkParameters(const QUrl &link) {
  // Query values come first; a fragment key is added only when the query lacks it, so
  // ?code=a#code=b gives a. Both stay fully encoded here and are decoded only when a value is
  // read.
  QUrlQuery params(link.query(QUrl::FullyEncoded));
  const QUrlQuery fragment(link.fragment(QUrl::FullyEncoded));
  for (const auto &item : fragment.queryItems(QUrl::FullyEncoded))
    if (!params.hasQueryItem(item.first))
      params.addQueryItem(item.first, item.second);
  return params;
}

} // namespace

// Registering AuthEvent lets it travel through queued connections and QVariant; the credential
// store's memory-only notice is passed on as this client's notice.
BackendClient::BackendClient(BackendSettings settings, CredentialStore *credentialStore, QObject *parent)
    : QObject(parent), config(std::move(settings)), credentials(credentialStore) {
  qRegisterMetaType<AuthEvent>();
  if (credentials)
    connect(credentials, &CredentialStore::memoryOnlyNotice, this, &BackendClient::notice);
}

BackendClient::~BackendClient() {
  if (globalClient == this)
    globalClient = nullptr;
}

BackendClient *BackendClient::global() {
  return globalClient;
}
void BackendClient::setGlobal(BackendClient *client) {
  globalClient = client;
}

// The key the stored session lives under, built from the first label of the base URL's host; e.g.
// host abc.example.co gives "sb-abc-auth-token". A different first label means a session stored
// earlier is not found.
QString BackendClient::storageKey() const {
  const QString host = config.baseUrl.host();
  return QStringLiteral("sb-") + host.section(QLatin1Char('.'), 0, 0) + QStringLiteral("-auth-token");
}

// Local seconds plus skew; every expiry check and each Session::fromJson call uses this clock.
qint64 BackendClient::now() const {
  return QDateTime::currentSecsSinceEpoch() + skew;
}

std::optional<User> BackendClient::currentUser() const {
  if (!current)
    return std::nullopt;
  return current->user;
}

// ---------------------------------------------------------------- session

void BackendClient::initialize(std::function<void()> done, int startWaitMs) {
  // Without a credential store there is nothing to restore: the initial event carries no session
  // and done runs at once, inside this call.
  if (!credentials) {
    latest = AuthEvent{AuthChange::InitialSession, std::nullopt};
    done();
    return;
  }
  // done runs once: when the credential store answers, or after startWaitMs without a session,
  // so a keyring that is slow to answer (locked, waiting for a prompt) never holds the window back.
  auto started = std::make_shared<bool>(false);
  // start is the only path to done: it marks started, publishes InitialSession with whatever
  // current holds at that moment (the restored session, or none after the timeout) and calls done.
  // The timer and the store's answer both check started first, so done runs once.
  const auto start = [this, done, started]() {
    *started = true;
    latest = AuthEvent{AuthChange::InitialSession, current};
    done();
  };
  // Bound to this, so the timer is dropped if the client is destroyed first.
  QTimer::singleShot(startWaitMs, this, [start, started]() {
    if (!*started)
      start();
  });
  // Taken before the read: a sign-in or sign-out while the keyring is slow raises generation, and
  // the late answer must then not overwrite the newer state.
  const quint64 startedUnder = generation;
  credentials->read(storageKey(), [this, start, started, startedUnder](std::optional<QString> stored) {
    if (startedUnder != generation) {
      // A sign-in or sign-out came first: the stored session is out of date.
      if (!*started)
        start();
      return;
    }
    // An entry that is not JSON, or that Session::fromJson rejects, counts as no session; it is
    // logged but not removed here.
    std::optional<Session> restored;
    if (stored) {
      if (const auto json = parseJson(stored->toUtf8()))
        restored = Session::fromJson(*json, now());
      if (!restored)
        qCWarning(lcBackend, "the stored sign-in could not be read and is not used");
    }
    // An answer before the timeout makes the restored session the initial one, with no SignedIn
    // event. After the timeout the window has already seen no session, so a restored one is
    // announced through setSession as SignedIn, which also starts a new generation and writes it
    // back; a missing one changes nothing.
    if (!*started) {
      current = restored;
      start();
    } else {
      // The window is up without it: the stored session arrives as a sign-in.
      if (!restored)
        return;
      setSession(restored, AuthChange::SignedIn);
    }
    // An expired restored session is refreshed straight away; listeners learn the outcome through
    // the TokenRefreshed or SignedOut event, so the callback can stay empty.
    if (current && current->isExpired(now()))
      refreshSession([](bool) {});
  });
}

// latest is delivered on the next event-loop turn, not inside this call, so the caller can finish
// setting up first; later changes come through authStateChanged. Both are bound to context, so
// nothing arrives after it is destroyed. The returned connection covers only the later events.
QMetaObject::Connection BackendClient::subscribe(QObject *context, std::function<void(const AuthEvent &)> handler) {
  // The latest event first, then every later one.
  QTimer::singleShot(0, context, [this, handler]() { handler(latest); });
  return connect(this, &BackendClient::authStateChanged, context, [handler](const AuthEvent &e) { handler(e); });
}

// Used for a sign-in, a refresh, a refused refresh token and a session restored late. Only
// SignedIn and SignedOut start a new generation; a TokenRefreshed keeps the work already on its
// way valid. The stored copy is written or removed before listeners hear of the change.
void BackendClient::setSession(std::optional<Session> s, AuthChange change) {
  current = std::move(s);
  if (change == AuthChange::SignedIn || change == AuthChange::SignedOut)
    beginGeneration();
  latest = AuthEvent{change, current};
  persistSession();
  Q_EMIT authStateChanged(latest);
}

// The waiters get false here because the old refresh's reply will see a changed generation and
// return without calling them or clearing refreshing; without this they would wait forever and no
// refresh could start again.
void BackendClient::beginGeneration() {
  ++generation;
  // A refresh still on its way belongs to the old session: whoever waits for it goes on now.
  refreshing = false;
  auto waiters = std::exchange(refreshWaiters, {});
  for (auto &w : waiters)
    w(false);
}

// A session is written as its JSON dump under storageKey; no session removes the entry. Only the
// removal reports a failure, through reportRemoval; the write is made without a callback.
void BackendClient::persistSession() {
  if (!credentials)
    return;
  if (current) {
    credentials->write(storageKey(), QString::fromStdString(current->toJson().dump()));
    return;
  }
  // The store may answer after this client is gone.
  QPointer<BackendClient> self(this);
  credentials->remove(storageKey(), [self](bool removed) {
    if (self)
      self->reportRemoval(removed);
  });
}

void BackendClient::reportRemoval(bool removed) {
  if (!removed)
    Q_EMIT notice(RemovalFailed);
}

// True only for 4xx other than 408 and 429; e.g. 400 or 401 end the sign-in, while 408, 429, 503
// or 0 (no answer) keep it.
bool BackendClient::refusesRefreshToken(int status) {
  // 408 and 429 ask to come back later; 5xx is a fault of the service. Neither says anything
  // about the token.
  return status >= 400 && status < 500 && status != 408 && status != 429;
}

// Refreshes are shared: every caller queues its callback, only the first caller while none is
// running sends the request, and all queued callbacks get the same outcome. With no session the
// queue is flushed with false at once.
void BackendClient::refreshSession(std::function<void(bool ok)> done) {
  refreshWaiters.push_back(std::move(done));
  if (refreshing)
    return;
  if (!current) {
    auto waiters = std::exchange(refreshWaiters, {});
    for (auto &w : waiters)
      w(false);
    return;
  }
  refreshing = true;
  const ordered_json body{{"refresh_token", current->refreshToken.toStdString()}};
  QNetworkRequest request = makeRequest(QStringLiteral("/auth/v1/token?grant_type=refresh_token"), config.anonKey);
  // A sign-out or a new sign-in while this request is out makes its reply stale.
  const quint64 sentUnder = generation;
  // sendRaw rather than send: send goes through withFreshToken, which would start another refresh
  // for an expired token. The bearer here is the anonymous key.
  sendRaw("POST", request, QByteArray::fromStdString(body.dump()), nullptr, [this, sentUnder](const Reply &reply) {
    std::optional<Session> renewed;
    if (reply.status == 200)
      if (const auto json = parseJson(reply.body))
        renewed = Session::fromJson(*json, now());
    if (sentUnder != generation) {
      // Signed out or replaced while this was on its way: it changes nothing here, and the
      // session it renewed, which no one holds now, is ended on the service.
      if (renewed)
        sendLogout(renewed->accessToken);
      return;
    }
    // refreshing is cleared and the queue taken before setSession emits, so a listener that starts
    // another refresh sends a new request instead of joining this finished one.
    refreshing = false;
    auto waiters = std::exchange(refreshWaiters, {});
    const bool ok = renewed.has_value();
    if (renewed) {
      setSession(std::move(renewed), AuthChange::TokenRefreshed);
    } else if (refusesRefreshToken(reply.status)) {
      // The service refused the refresh token: this sign-in is over.
      qCWarning(lcBackend).noquote() << "the sign-in has ended:" << errorText(reply);
      setSession(std::nullopt, AuthChange::SignedOut);
    }
    // Anything else (no answer, a busy or failing service, an unreadable answer) keeps the
    // session; the next request tries again.
    for (auto &w : waiters)
      w(ok);
  });
}

// next gets the bearer to use: the anonymous key when signed out, the access token while it is
// valid, otherwise whatever is there after a refresh. next may run inside this call or later.
void BackendClient::withFreshToken(std::function<void(QString bearer)> next) {
  if (!current) {
    next(config.anonKey);
    return;
  }
  if (!current->isExpired(now())) {
    next(current->accessToken);
    return;
  }
  // current is read again here: it may hold the renewed session, the old one after a passing
  // failure, or none after a refused token.
  refreshSession([this, next](bool) {
    // After a failed refresh the request still goes out; the service answers it.
    next(current ? current->accessToken : config.anonKey);
  });
}

// ---------------------------------------------------------------- sign-in

QString BackendClient::makeVerifier() {
  // Encoding 56 bytes this way gives a verifier of 75 characters.
  return base64Url(randomBytes(56));
}

// SHA-256 of the verifier's Latin-1 bytes, encoded URL-safe without padding: 43 characters.
QString BackendClient::challengeFor(const QString &verifier) {
  return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

// The query is put together already encoded; only redirect_to needs percent-encoding, because the
// challenge holds only URL-safe Base64 characters.
QUrl BackendClient::authorizeUrl(const QString &codeChallenge) const {
  const QString query = QStringLiteral("provider=google&redirect_to=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(QLatin1String(RedirectTo))) +
                        QStringLiteral("&flow_type=pkce&code_challenge=") + codeChallenge +
                        QStringLiteral("&code_challenge_method=s256");
  return QUrl(config.baseUrl.toString(QUrl::FullyEncoded) + QStringLiteral("/auth/v1/authorize?") + query,
              QUrl::StrictMode);
}

// The verifier is stored before the browser opens, because handleCallbackLink reads it back to
// exchange the code. done gets an empty string once the browser has opened, an error text when it
// could not, and nothing if context is gone.
void BackendClient::signInWithGoogle(QObject *context, std::function<void(QString error)> done) {
  const QString verifier = makeVerifier();
  const QUrl url = authorizeUrl(challengeFor(verifier));
  const ContextGuard guard(context);
  auto finish = [guard, done](const QString &error) {
    if (!guard.alive())
      return;
    if (done)
      done(error);
  };
  auto open = [url, finish]() {
    if (UrlOpener::global().open(url))
      finish(QString());
    else
      finish(QStringLiteral("Could not open the web browser for sign-in."));
  };
  if (!credentials) {
    open();
    return;
  }
  // The browser is opened whatever the write's result.
  credentials->write(QLatin1String(VerifierKey), verifier, [open](bool) { open(); });
}

// Only the redirect address's scheme and host count, with no port, no user info and an empty or
// "/" path; query and fragment are free, since they carry the answer.
bool BackendClient::isCallbackAddress(const QUrl &link) {
  const QUrl expected(QString::fromLatin1(RedirectTo));
  return link.isValid() && link.scheme() == expected.scheme() && link.host() == expected.host() && link.port() == -1 &&
         link.userInfo().isEmpty() && (link.path().isEmpty() || link.path() == QLatin1String("/"));
}

void BackendClient::handleCallbackLink(const QUrl &link) {
  // Only the exact callback address belongs to a sign-in; any other quorval:// link leaves a
  // sign-in in progress untouched.
  if (!isCallbackAddress(link))
    return;
  const QUrlQuery params = linkParameters(link);
  const auto value = [&params](const char *key) {
    return params.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
  };
  // Any of the three error keys means a failed sign-in; the message prefers error_description,
  // then error_code, then error, and may be empty. The stored verifier is removed so it cannot be
  // used again.
  if (params.hasQueryItem(QStringLiteral("error")) || params.hasQueryItem(QStringLiteral("error_code")) ||
      params.hasQueryItem(QStringLiteral("error_description"))) {
    QString message = value("error_description");
    if (message.isEmpty())
      message = value("error_code");
    if (message.isEmpty())
      message = value("error");
    if (credentials)
      credentials->remove(QLatin1String(VerifierKey));
    Q_EMIT authError(message);
    return;
  }
  // A callback link with neither an error nor a code is ignored.
  const QString code = value("code");
  if (code.isEmpty())
    return;
  if (!credentials) {
    Q_EMIT authError(QStringLiteral("No sign-in was started on this device."));
    return;
  }
  // A code is exchanged only together with the verifier stored by signInWithGoogle; a missing or
  // empty one means no sign-in was started here.
  credentials->read(QLatin1String(VerifierKey), [this, code](std::optional<QString> verifier) {
    if (!verifier || verifier->isEmpty()) {
      Q_EMIT authError(QStringLiteral("No sign-in was started on this device."));
      return;
    }
    const ordered_json body{{"auth_code", code.toStdString()}, {"code_verifier", verifier->toStdString()}};
    QNetworkRequest request = makeRequest(QStringLiteral("/auth/v1/token?grant_type=pkce"), config.anonKey);
    const quint64 sentUnder = generation;
    sendRaw("POST", request, QByteArray::fromStdString(body.dump()), nullptr, [this, sentUnder](const Reply &reply) {
      std::optional<Session> s;
      if (reply.status == 200)
        if (const auto json = parseJson(reply.body))
          s = Session::fromJson(*json, now());
      if (sentUnder != generation) {
        // A sign-out or another sign-in came first: this one is void.
        if (s)
          sendLogout(s->accessToken);
        return;
      }
      // The verifier is removed only for a current reply, success or failure, so a stale reply
      // leaves a newer sign-in's verifier in place.
      if (credentials)
        credentials->remove(QLatin1String(VerifierKey));
      if (!s) {
        Q_EMIT authError(errorText(reply));
        return;
      }
      qCInfo(lcBackend, "signed in through the browser");
      setSession(std::move(s), AuthChange::SignedIn);
    });
  });
}

// Signs out locally at once: current and latest are cleared and a new generation begins before any
// callback, so replies still on their way are stale. authStateChanged is emitted only after the
// keyring has removed the session and then the verifier; the service session is ended after that,
// and done runs last.
void BackendClient::signOut(QObject *context, std::function<void()> done) {
  const std::optional<Session> ended = std::exchange(current, std::nullopt);
  latest = AuthEvent{AuthChange::SignedOut, std::nullopt};
  beginGeneration();
  const ContextGuard guard(context);
  auto afterLocal = [this, ended, guard, done]() {
    Q_EMIT authStateChanged(latest);
    if (ended)
      endServerSession(*ended);
    if (done && guard.alive())
      done();
  };
  if (!credentials) {
    afterLocal();
    return;
  }
  QPointer<BackendClient> self(this);
  credentials->remove(storageKey(), [self, afterLocal](bool removed) {
    // With the client gone or without a store, nothing further runs, not even done.
    if (!self || !self->credentials)
      return;
    self->reportRemoval(removed);
    self->credentials->remove(QLatin1String(VerifierKey), [self, afterLocal](bool) {
      if (self)
        afterLocal();
    });
  });
}

void BackendClient::endServerSession(const Session &ended) {
  // Ending the session on the service is fire-and-forget: no outcome reaches the caller.
  if (!ended.isExpired(now())) {
    sendLogout(ended.accessToken);
    return;
  }
  // The service refuses a logout with an expired token: refresh first, for this logout only.
  const ordered_json body{{"refresh_token", ended.refreshToken.toStdString()}};
  QNetworkRequest request = makeRequest(QStringLiteral("/auth/v1/token?grant_type=refresh_token"), config.anonKey);
  sendRaw("POST", request, QByteArray::fromStdString(body.dump()), nullptr, [this](const Reply &reply) {
    if (reply.status != 200)
      return; // the refresh token is spent or refused: the service holds no live session for it
    if (const auto json = parseJson(reply.body))
      if (const auto renewed = Session::fromJson(*json, now()))
        sendLogout(renewed->accessToken);
  });
}

// The reply is ignored.
void BackendClient::sendLogout(const QString &accessToken) {
  QNetworkRequest request = makeRequest(QStringLiteral("/auth/v1/logout?scope=local"), accessToken);
  sendRaw("POST", request, QByteArray(), nullptr, [](const Reply &) {});
}

// ---------------------------------------------------------------- requests

QNetworkRequest BackendClient::makeRequest(const QString &pathAndQuery, const QString &bearer) const {
  // The anonymous key always goes as apikey; the bearer is either that key or a user's access
  // token. The transfer timeout set here is kept by sendRaw, which fills one in only when it is
  // zero.
  QUrl url(config.baseUrl.toString(QUrl::FullyEncoded) + pathAndQuery, QUrl::TolerantMode);
  QNetworkRequest request(url);
  request.setRawHeader("apikey", config.anonKey.toUtf8());
  request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  request.setRawHeader("Accept", "application/json");
  request.setTransferTimeout(transferTimeoutMs);
  return request;
}

void BackendClient::send(const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body, QObject *context,
                         ReplyHandler handler) {
  // The guard is checked once the token is ready, since a refresh may take a while and the context
  // may be gone by then; the same context then bounds the reply.
  const ContextGuard guard(context);
  withFreshToken([this, verb, pathAndQuery, body, guard, handler](const QString &bearer) {
    if (!guard.alive())
      return;
    QNetworkRequest request = makeRequest(pathAndQuery, bearer);
    if (pathAndQuery.startsWith(QLatin1String("/rest/v1/")))
      request.setRawHeader("Accept-Profile", "public");
    sendRaw(verb, request, body, guard.get(), handler);
  });
}

void BackendClient::sendRaw(const QByteArray &verb, QNetworkRequest request, const QByteArray &body, QObject *context,
                            ReplyHandler handler, qint64 maxBytes) {
  // A request that arrives without a transfer timeout gets the client's.
  if (request.transferTimeout() == 0)
    request.setTransferTimeout(transferTimeoutMs);
  QNetworkReply *reply = verb == "GET" ? network.get(request) : network.sendCustomRequest(request, verb, body);
  const ContextGuard guard(context);
  // Shared with the finished handler so that an abort for size can be told apart from other
  // errors.
  auto tooLarge = std::make_shared<bool>(false);
  if (maxBytes > 0) {
    // Checked as each piece arrives (progress signals come too seldom to bound anything).
    const auto check = [reply, maxBytes, tooLarge]() {
      // Aborts once the declared Content-Length or the buffered bytes pass maxBytes; e.g. with
      // maxBytes 10 MiB, a 12 MiB header aborts before any body, and a body without a length
      // aborts once more than 10 MiB waits unread. A missing length reads as 0 and passes. A
      // maxBytes of 0 or less sets no limit.
      const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
      if (*tooLarge || (reply->bytesAvailable() <= maxBytes && declared.toLongLong() <= maxBytes))
        return;
      *tooLarge = true;
      reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, check);
    connect(reply, &QNetworkReply::readyRead, reply, check);
  }
  // Connected on this, not on context, so the reply is deleted even when the context is gone and
  // the handler is skipped.
  connect(reply, &QNetworkReply::finished, this, [reply, guard, handler, tooLarge, maxBytes]() {
    reply->deleteLater();
    if (!guard.alive())
      return;
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A connection lost or a wait ended after the head had come leaves only part of the body:
    // that is no answer of the service either (the errors below 100 are the network's own; the
    // ones above name HTTP statuses, whose answers are whole).
    const bool cutOff =
        reply->error() > QNetworkReply::NoError && reply->error() < QNetworkReply::ProxyConnectionRefusedError;
    // Size is tested first: the abort also sets a network error, which must not be reported as a
    // lost connection.
    if (*tooLarge) {
      r.status = 0;
      r.tooLarge = true;
      r.error = QStringLiteral("The answer of the service is larger than %1 MiB.").arg(maxBytes / (1024 * 1024));
    } else if (cutOff) {
      r.status = 0;
    } else {
      r.body = reply->readAll();
    }
    // Every answer left with status 0 gets an error text; OperationCanceledError, which a transfer
    // timeout gives, reads as no answer in time. HTTP error statuses such as 404 keep their status
    // and body with no error text.
    if (!r.tooLarge && r.status == 0) {
      r.error = reply->error() == QNetworkReply::OperationCanceledError
                    ? QStringLiteral("The server did not answer in time.")
                    : reply->errorString();
    }
    handler(r);
  });
}

// Prefers the network error; then the first non-empty string among message, msg, error_description
// and error in a JSON object body; then the bare status, e.g. "The service answered with status
// 500."
QString BackendClient::errorText(const Reply &reply) {
  if (!reply.error.isEmpty())
    return reply.error;
  if (const auto json = parseJson(reply.body); json && json->is_object()) {
    for (const char *key : {"message", "msg", "error_description", "error"}) {
      const auto it = json->find(key);
      if (it != json->end() && it->is_string() && !it->get<std::string>().empty())
        return QString::fromStdString(it->get<std::string>());
    }
  }
  return QStringLiteral("The service answered with status %1.").arg(reply.status);
}

// ---------------------------------------------------------------- data

Result<ordered_json> BackendClient::arrayResult(const Reply &reply) {
  // Only a 200 whose body is a JSON array succeeds; a 200 with any other body and any other status
  // fail, with different texts.
  const auto json = reply.status == 200 ? parseJson(reply.body) : std::nullopt;
  if (json && json->is_array())
    return *json;
  return Result<ordered_json>::failure(reply.status == 200 ? QStringLiteral("Unexpected answer from the service.")
                                                           : errorText(reply));
}

void BackendClient::readSettings(QObject *context, std::function<void(Result<ordered_json>)> done) {
  send("GET", QStringLiteral("/rest/v1/app_settings?select=setting_key,setting_value"), {}, context,
       [done](const Reply &r) { done(arrayResult(r)); });
}

void BackendClient::readProfile(const QString &email, QObject *context,
                                std::function<void(Result<std::optional<ordered_json>>)> done) {
  using R = Result<std::optional<ordered_json>>;
  // The email is percent-encoded so characters such as + or & stay part of the eq. filter value.
  const QString path = QStringLiteral("/rest/v1/pyqs_user?select=name,email&email=eq.") +
                       QString::fromLatin1(QUrl::toPercentEncoding(email));
  send("GET", path, {}, context, [done](const Reply &r) {
    const auto json = r.status == 200 ? parseJson(r.body) : std::nullopt;
    if (!json || !json->is_array()) {
      done(R::failure(r.status == 200 ? QStringLiteral("Unexpected answer from the service.") : errorText(r)));
      return;
    }
    // Zero rows is a success without a profile and exactly one object is the profile; a single
    // non-object row or more than one row fails.
    if (json->empty())
      done(std::optional<ordered_json>());
    else if (json->size() == 1 && json->at(0).is_object())
      done(std::optional<ordered_json>(json->at(0)));
    else if (json->size() == 1)
      done(R::failure(QStringLiteral("Unexpected answer from the service.")));
    else
      done(R::failure(QStringLiteral("JSON object requested, multiple (or no) rows returned")));
  });
}

void BackendClient::listPapers(const QString &folder, QObject *context,
                               std::function<void(Result<ordered_json>)> done) {
  // Only the first 100 entries under folder, sorted by name; no further page is requested.
  const ordered_json body{{"prefix", folder.toStdString()},
                          {"limit", 100},
                          {"offset", 0},
                          {"sortBy", {{"column", "name"}, {"order", "asc"}}}};
  send("POST", QStringLiteral("/storage/v1/object/list/papers"), QByteArray::fromStdString(body.dump()), context,
       [done](const Reply &r) { done(arrayResult(r)); });
}

void BackendClient::createSignedUrl(const QString &objectPath, int expiresIn, QObject *context,
                                    std::function<void(Result<QString>)> done) {
  // Each segment is checked and percent-encoded on its own, so "/" still separates them; an empty,
  // "." or ".." segment rejects the path, e.g. "a//b" or "a/../b". The failure is delivered on the
  // next event-loop turn, like a network answer, and only while the context lives.
  QStringList encoded;
  const QStringList segments = objectPath.split(QLatin1Char('/'));
  for (const QString &segment : segments) {
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) {
      const ContextGuard guard(context);
      QTimer::singleShot(0, this, [guard, done, objectPath]() {
        if (guard.alive())
          done(Result<QString>::failure(QStringLiteral("Invalid object path: %1").arg(objectPath)));
      });
      return;
    }
    encoded << QString::fromLatin1(QUrl::toPercentEncoding(segment));
  }
  const ordered_json body{{"expiresIn", expiresIn}};
  const QString storageBase = config.baseUrl.toString(QUrl::FullyEncoded) + QStringLiteral("/storage/v1");
  const QString signPath = QStringLiteral("/object/sign/papers/");
  const QString encodedPath = signPath + encoded.join(QLatin1Char('/'));
  // Kept to recognise an answer that names the object unencoded.
  const QString plainPath = signPath + objectPath;
  send("POST", QStringLiteral("/storage/v1") + encodedPath, QByteArray::fromStdString(body.dump()), context,
       [done, storageBase, encodedPath, plainPath](const Reply &r) {
         const auto json = r.status == 200 ? parseJson(r.body) : std::nullopt;
         if (!json) {
           done(Result<QString>::failure(errorText(r)));
           return;
         }
         const auto it = json->is_object() ? json->find("signedURL") : json->end();
         if (it == json->end() || !it->is_string() || it->get<std::string>().empty()) {
           done(Result<QString>::failure(QStringLiteral("The storage service returned no signed address.")));
           return;
         }
         // The service names the object with its plain path, where "#", "?" or "%" would change
         // the address: the path is put back in its encoded form before the token's query.
         const QString given = QString::fromStdString(it->get<std::string>());
         // Whichever form the answer starts with, the address is rebuilt from encodedPath plus the
         // part from "?" on; e.g. "/object/sign/papers/a b.pdf?token=x" becomes storageBase +
         // "/object/sign/papers/a%20b.pdf?token=x". An answer in neither form is appended as
         // given.
         for (const QString &path : {encodedPath, plainPath})
           if (given.startsWith(path + QLatin1Char('?'))) {
             done(storageBase + encodedPath + given.mid(path.size()));
             return;
           }
         done(storageBase + given);
       });
}

// A plain GET to an absolute address without apikey or bearer. A reply over maxBytes gets its own
// download message; otherwise status, body and error pass through from sendRaw.
void BackendClient::download(const QUrl &url, QObject *context, std::function<void(Download)> done, qint64 maxBytes) {
  QNetworkRequest request(url);
  request.setTransferTimeout(transferTimeoutMs);
  sendRaw(
      "GET", request, {}, context,
      [done, maxBytes](const Reply &r) {
        done(Download{r.status, r.body,
                      r.tooLarge ? QStringLiteral("The download is larger than %1 MiB.").arg(maxBytes / (1024 * 1024))
                                 : r.error,
                      r.tooLarge});
      },
      maxBytes);
}

} // namespace quorval
