#include "localbackend.h"
#include "jwt.h"
#include "localbackend_p.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <limits>

#ifndef QUORVAL_DEMO_DIR
#define QUORVAL_DEMO_DIR ""
#endif

namespace quorval::local {

// ---------------------------------------------------------------------------------------------
// Small helpers shared by the services

QString randomToken(int bytes) {
  QByteArray raw(bytes, Qt::Uninitialized);
  auto *rng = QRandomGenerator::system();
  for (int i = 0; i < bytes; ++i)
    raw[i] = static_cast<char>(rng->bounded(256));
  return QString::fromLatin1(jwt::base64Url(raw));
}

QString isoTime(qint64 secs) {
  return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODateWithMs);
}

QByteArray mimeTypeFor(const QString &file) {
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == QLatin1String("json"))
    return "application/json";
  if (suffix == QLatin1String("png"))
    return "image/png";
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
    return "image/jpeg";
  if (suffix == QLatin1String("svg"))
    return "image/svg+xml";
  if (suffix == QLatin1String("txt"))
    return "text/plain";
  return "application/octet-stream";
}

Reply Reply::json(int status, const ordered_json &body) {
  Reply r;
  r.status = status;
  r.contentType = "application/json; charset=utf-8";
  r.body = QByteArray::fromStdString(body.dump());
  return r;
}

Reply Reply::redirect(const QString &location) {
  Reply r;
  r.status = 302;
  r.headers.emplace_back("Location", location.toUtf8());
  return r;
}

Reply Reply::html(int status, const QString &page) {
  Reply r;
  r.status = status;
  r.contentType = "text/html; charset=utf-8";
  r.body = page.toUtf8();
  return r;
}

Reply Reply::bytes(const QByteArray &body, const QByteArray &contentType) {
  Reply r;
  r.contentType = contentType;
  r.body = body;
  return r;
}

Reply Reply::noContent() {
  Reply r;
  r.status = 204;
  return r;
}

QByteArray Request::header(QByteArrayView lowerName) const {
  for (const auto &[name, value] : headers)
    if (name == lowerName)
      return value;
  return {};
}

QString Request::queryValue(const QString &key) const {
  return query.queryItemValue(key, QUrl::FullyDecoded);
}

ordered_json parseBody(const QByteArray &body) {
  // The parser reports each level it enters; one level too many ends the parse.
  struct TooDeep {};
  const ordered_json::parser_callback_t depthCheck = [](int depth, ordered_json::parse_event_t event, ordered_json &) {
    if ((event == ordered_json::parse_event_t::object_start || event == ordered_json::parse_event_t::array_start) &&
        depth >= MaxBodyDepth)
      throw TooDeep{};
    return true;
  };
  try {
    return ordered_json::parse(body.constBegin(), body.constEnd(), depthCheck, false);
  } catch (const TooDeep &) {
    return ordered_json(ordered_json::value_t::discarded);
  }
}

QString Caller::text(const char *claim) const {
  const auto it = claims.find(claim);
  return it != claims.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// ---------------------------------------------------------------------------------------------
// Connections: each one is watched for time and size before the HTTP layer parses it.

namespace {

// Watches one connection: closes it when a request has not arrived in full in time, and answers
// a request whose head or body is too large before it is read any further. Its readyRead
// handler is connected before the HTTP layer's, so it sees every byte first.
class ConnectionWatch : public QObject {
public:
  ConnectionWatch(QTcpSocket *socket, int timeoutMs) : QObject(socket), socket(socket) {
    timer.setSingleShot(true);
    timer.setInterval(timeoutMs);
    connect(&timer, &QTimer::timeout, this, [this] { expire(); });
    connect(socket, &QTcpSocket::readyRead, this, [this] { look(); });
    timer.start();
  }

  // A request has been answered: the next one starts afresh.
  void requestHandled() {
    head.clear();
    headDone = false;
    received = 0;
    if (!refused)
      timer.start();
  }

  // The watch of socket, if any.
  static ConnectionWatch *of(QTcpSocket *socket) {
    for (QObject *child : socket->children()) // no meta-object of its own, so no findChild
      if (auto *watch = dynamic_cast<ConnectionWatch *>(child))
        return watch;
    return nullptr;
  }

private:
  void look() {
    const qint64 fresh = socket->bytesAvailable();
    received += fresh;
    if (!headDone) {
      head += socket->peek(std::min<qint64>(fresh, MaxHeaderBytes + 4 - head.size()));
      const qsizetype end = head.indexOf("\r\n\r\n");
      if (end >= 0) {
        headDone = true;
        if (declaredLength(head.left(end)) > MaxBodyBytes)
          return refuse(413, "Payload Too Large");
      } else if (head.size() > MaxHeaderBytes) {
        return refuse(431, "Request Header Fields Too Large");
      }
    }
    if (received > MaxHeaderBytes + MaxBodyBytes + 64 * 1024) // room for chunk framing
      refuse(413, "Payload Too Large");
  }

  static qint64 declaredLength(const QByteArray &headBlock) {
    for (const QByteArray &line : headBlock.split('\n')) {
      const qsizetype colon = line.indexOf(':');
      if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint64 n = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok ? n : std::numeric_limits<qint64>::max();
      }
    }
    return 0;
  }

  // Answers and closes; the HTTP layer no longer reads from this connection.
  void refuse(int status, const char *reason) {
    refused = true;
    timer.stop();
    // The HTTP layer's handler goes (and this one with it); what still comes is thrown away.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(socket, &QTcpSocket::readyRead, this, [this] { socket->readAll(); });
    if (socket->isTransactionStarted())
      socket->commitTransaction();
    socket->readAll();
    const QByteArray body = QByteArray::fromStdString(ordered_json{
        {"statusCode", QByteArray::number(status).toStdString()},
        {"error", reason},
        {"message", reason}}.dump());
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                  "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Closed a little later, so that what the peer has already sent is read and the answer
    // is not lost to a reset.
    QTimer::singleShot(200, socket, [s = socket] {
      s->readAll();
      s->disconnectFromHost();
    });
    QTimer::singleShot(2000, socket, [s = socket] { s->abort(); }); // a peer that never reads
  }

  void expire() {
    socket->abort();
    socket->deleteLater(); // also when the HTTP layer has let go of it after a parse error
  }

  QTcpSocket *socket;
  QTimer timer;
  QByteArray head;
  bool headDone = false;
  qint64 received = 0;
  bool refused = false;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The HTTP layer: every request goes to Impl::route, every reply is written out here.

class Server : public QAbstractHttpServer {
public:
  explicit Server(LocalBackend::Impl *impl) : impl(impl) {}

protected:
  bool handleRequest(const QHttpServerRequest &incoming, QTcpSocket *socket) override {
    Reply reply;
    // No fault of a handler ends the server (it may run inside the application).
    try {
      reply = answer(incoming);
    } catch (const std::exception &e) {
      qWarning().noquote() << "quorval-localbackend: a request failed:" << e.what();
      reply = Reply::json(500, {{"message", "An unexpected error occurred"}});
    } catch (...) {
      qWarning().noquote() << "quorval-localbackend: a request failed";
      reply = Reply::json(500, {{"message", "An unexpected error occurred"}});
    }

    auto responder = makeResponder(incoming, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
      responder.writeHeader("Content-Type", reply.contentType);
    for (const auto &[name, value] : reply.headers)
      responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    if (ConnectionWatch *watch = ConnectionWatch::of(socket))
      watch->requestHandled();
    return true;
  }

  void missingHandler(const QHttpServerRequest &incoming, QTcpSocket *socket) override {
    makeResponder(incoming, socket).write(QHttpServerResponder::StatusCode::NotFound);
  }

private:
  Reply answer(const QHttpServerRequest &incoming) {
    ++impl->requests;
    if (incoming.body().size() > MaxBodyBytes)
      return Reply::json(413,
                         {{"statusCode", "413"}, {"error", "Payload Too Large"}, {"message", "Payload Too Large"}});
    Request request;
    request.method = incoming.method();
    request.path = incoming.url().path(QUrl::FullyEncoded).toUtf8();
    request.query = QUrlQuery(incoming.url().query(QUrl::FullyEncoded));
    request.body = incoming.body();
    for (const auto &[name, value] : incoming.headers())
      request.headers.emplace_back(name.toLower(), value);
    return impl->route(request);
  }

  LocalBackend::Impl *impl;
};

// Hands each connection to the HTTP layer with a watch in front of it.
class WatchedTcpServer : public QTcpServer {
public:
  explicit WatchedTcpServer(const int *timeoutMs) : timeoutMs(timeoutMs) {}

protected:
  void incomingConnection(qintptr descriptor) override {
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    new ConnectionWatch(socket, *timeoutMs);
    addPendingConnection(socket);
  }

private:
  const int *timeoutMs; // read for each new connection
};

// ---------------------------------------------------------------------------------------------
// Routing

namespace {

bool isGet(const Request &r) {
  return r.method == QHttpServerRequest::Method::Get;
}
bool isPost(const Request &r) {
  return r.method == QHttpServerRequest::Method::Post;
}

Reply noRoute() {
  return Reply::json(404, {{"message", "no Route matched with those values"}});
}
Reply methodNotAllowed() {
  return Reply::json(405, {{"message", "Method Not Allowed"}});
}

// The remainder of path after prefix, or nullopt.
std::optional<QByteArrayView> after(const QByteArray &path, QByteArrayView prefix) {
  if (!path.startsWith(prefix))
    return std::nullopt;
  return QByteArrayView(path).sliced(prefix.size());
}

// Splits "bucket/rest" into the bucket name and the encoded rest.
std::pair<QString, QByteArrayView> bucketAndRest(QByteArrayView tail) {
  const qsizetype slash = tail.indexOf('/');
  if (slash < 0)
    return {QString::fromUtf8(QByteArray::fromPercentEncoding(tail.toByteArray())), {}};
  return {QString::fromUtf8(QByteArray::fromPercentEncoding(tail.first(slash).toByteArray())), tail.sliced(slash + 1)};
}

} // namespace

Reply LocalBackend::Impl::route(const Request &request) {
  const QByteArray &path = request.path;

  // Addresses a browser or an image loader opens carry no headers at all.
  if (path == "/auth/v1/authorize")
    return isGet(request) ? authorize(request) : methodNotAllowed();
  if (path == "/auth/v1/authorize/continue")
    return isGet(request) ? authorizeContinue(request) : methodNotAllowed();
  if (path == "/auth/v1/authorize/cancel")
    return isGet(request) ? authorizeCancel(request) : methodNotAllowed();
  if (const auto tail = after(path, "/storage/v1/object/sign/"); tail && isGet(request)) {
    const auto [bucket, rest] = bucketAndRest(*tail);
    return downloadSigned(request, bucket, rest);
  }
  if (const auto tail = after(path, "/storage/v1/object/public/")) {
    if (!isGet(request))
      return methodNotAllowed();
    const auto [bucket, rest] = bucketAndRest(*tail);
    return publicObject(bucket, rest);
  }

  enum class Target { None, Token, User, Logout, Rest, List, Sign };
  Target target = Target::None;
  if (path == "/auth/v1/token")
    target = Target::Token;
  else if (path == "/auth/v1/user")
    target = Target::User;
  else if (path == "/auth/v1/logout")
    target = Target::Logout;
  else if (path.startsWith("/rest/v1/") && path.size() > 9 && path.indexOf('/', 9) < 0)
    target = Target::Rest;
  else if (path.startsWith("/storage/v1/object/list/"))
    target = Target::List;
  else if (path.startsWith("/storage/v1/object/sign/"))
    target = Target::Sign;
  if (target == Target::None)
    return noRoute();

  // The gateway in front of every service: the anonymous key, as a header or a query item.
  QByteArray key = request.header("apikey");
  if (key.isEmpty())
    key = request.queryValue(QStringLiteral("apikey")).toUtf8();
  if (key.isEmpty())
    return Reply::json(401, {{"message", "No API key found in request"},
                             {"hint", "No `apikey` request header or url param was found."}});
  if (!jwt::equalConstantTime(key, anonKey.toUtf8()))
    return Reply::json(401, {{"message", "Invalid API key"}});

  switch (target) {
  case Target::Token:
    return isPost(request) ? token(request) : methodNotAllowed();
  case Target::User:
    return isGet(request) ? user(request) : methodNotAllowed();
  case Target::Logout:
    return isPost(request) ? logout(request) : methodNotAllowed();
  case Target::Rest:
    if (!isGet(request))
      return Reply::json(405, {{"code", "PGRST117"},
                               {"details", nullptr},
                               {"hint", nullptr},
                               {"message", "Unsupported HTTP method for this table"}});
    return restRead(request, QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(9))));
  case Target::List: {
    if (!isPost(request))
      return methodNotAllowed();
    const auto [bucket, rest] = bucketAndRest(*after(path, "/storage/v1/object/list/"));
    return rest.isEmpty() ? listObjects(request, bucket) : noRoute();
  }
  case Target::Sign: {
    if (!isPost(request))
      return methodNotAllowed();
    const auto [bucket, rest] = bucketAndRest(*after(path, "/storage/v1/object/sign/"));
    return signObject(request, bucket, rest);
  }
  case Target::None:
    break;
  }
  return noRoute();
}

Caller LocalBackend::Impl::callerOf(const Request &request) const {
  Caller caller;
  const QByteArray authorization = request.header("authorization");
  if (authorization.isEmpty())
    return caller; // the gateway's key alone: anonymous
  caller.hadBearer = true;
  if (!authorization.startsWith("Bearer ") && !authorization.startsWith("bearer ")) {
    caller.kind = Caller::Kind::Malformed;
    return caller;
  }
  const auto verified = jwt::verify(QString::fromUtf8(authorization.mid(7).trimmed()), secret, now());
  caller.parts = verified.parts;
  caller.claims = verified.claims;
  switch (verified.check) {
  case jwt::Check::Malformed:
    caller.kind = Caller::Kind::Malformed;
    return caller;
  case jwt::Check::BadSignature:
    caller.kind = Caller::Kind::BadSignature;
    return caller;
  case jwt::Check::Expired:
    caller.kind = Caller::Kind::Expired;
    return caller;
  case jwt::Check::Valid:
    break;
  }
  const QString role = caller.text("role");
  if (role == QLatin1String("anon"))
    caller.kind = Caller::Kind::Anon;
  else if (role == QLatin1String("authenticated") && !caller.text("sub").isEmpty())
    caller.kind = Caller::Kind::User;
  else
    caller.kind = Caller::Kind::BadClaims;
  return caller;
}

qint64 LocalBackend::Impl::now() const {
  return QDateTime::currentSecsSinceEpoch() + clockSkew;
}

const Account *LocalBackend::Impl::accountById(const QString &id) const {
  for (const Account &a : accounts)
    if (a.id == id)
      return &a;
  return nullptr;
}

const Account *LocalBackend::Impl::accountByEmail(const QString &email) const {
  for (const Account &a : accounts)
    if (a.email.compare(email, Qt::CaseInsensitive) == 0)
      return &a;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Content and state

namespace {

std::optional<ordered_json> readJsonFile(const QString &file, QString *error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1: %2").arg(file, f.errorString());
    return std::nullopt;
  }
  const QByteArray bytes = f.readAll();
  ordered_json j = ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (j.is_discarded()) {
    *error = QStringLiteral("%1 is not valid JSON").arg(file);
    return std::nullopt;
  }
  return j;
}

QString textOf(const ordered_json &object, const char *key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool writeFileAtomically(const QString &file, const QByteArray &bytes, bool privateFile) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly))
    return false;
  if (privateFile)
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  out.write(bytes);
  return out.commit();
}

// Keeps the columns of the table, in table order; absent ones become null.
ordered_json shapeRow(const Table &table, const ordered_json &source) {
  ordered_json row = ordered_json::object();
  for (const std::string &column : table.columns) {
    const auto it = source.find(column);
    row[column] = it != source.end() ? *it : ordered_json(nullptr);
  }
  return row;
}

} // namespace

bool LocalBackend::Impl::loadContent(QString *error) {
  accounts.clear();
  tables.clear();
  Table &settings = tables["app_settings"];
  settings.columns = {"id", "setting_key", "setting_value", "updated_at"};
  Table &profiles = tables["pyqs_user"];
  profiles.columns = {"id", "email", "name", "created_at"};

  const QDir dir(contentDir);
  if (!dir.exists()) {
    *error = QStringLiteral("content folder %1 does not exist").arg(contentDir);
    return false;
  }

  if (dir.exists(QStringLiteral("accounts.json"))) {
    const auto list = readJsonFile(dir.filePath(QStringLiteral("accounts.json")), error);
    if (!list)
      return false;
    if (!list->is_array()) {
      *error = QStringLiteral("accounts.json must hold an array of accounts");
      return false;
    }
    for (const ordered_json &entry : *list) {
      Account account;
      if (entry.is_object()) {
        account.id = textOf(entry, "id");
        account.email = textOf(entry, "email").toLower(); // the auth service keeps addresses in lower case
        account.createdAt = textOf(entry, "created_at");
        if (const auto meta = entry.find("user_metadata"); meta != entry.end() && meta->is_object())
          account.userMetadata = *meta;
      }
      if (account.id.isEmpty() || account.email.isEmpty() || accountById(account.id) || accountByEmail(account.email)) {
        *error = QStringLiteral("accounts.json: every account needs a distinct \"id\" and \"email\"");
        return false;
      }
      if (account.createdAt.isEmpty())
        account.createdAt = QStringLiteral("2024-01-01T00:00:00.000Z");
      // Its profile rows: one object, or a list of them.
      if (const auto rows = entry.find("pyqs_user"); rows != entry.end()) {
        const ordered_json list = rows->is_array() ? *rows : ordered_json::array({*rows});
        for (const ordered_json &row : list) {
          if (!row.is_object()) {
            *error = QStringLiteral("accounts.json: \"pyqs_user\" of %1 must be an object").arg(account.email);
            return false;
          }
          ordered_json shaped = shapeRow(profiles, row);
          if (shaped["email"].is_null())
            shaped["email"] = account.email.toStdString();
          else if (shaped["email"].is_string()) // like the hosted table's rule: lower case only
            shaped["email"] = QString::fromStdString(shaped["email"].get<std::string>()).toLower().toStdString();
          if (shaped["id"].is_null())
            shaped["id"] = QUuid::createUuidV5(QUuid(QStringLiteral("{6f1c1d2e-5a43-4b0e-9d51-3f3c9a1e8b70}")),
                                               account.id + QString::number(profiles.rows.size()))
                               .toString(QUuid::WithoutBraces)
                               .toStdString();
          profiles.rows.push_back(std::move(shaped));
        }
      }
      accounts.push_back(std::move(account));
    }
  }

  if (dir.exists(QStringLiteral("app_settings.json"))) {
    const auto rows = readJsonFile(dir.filePath(QStringLiteral("app_settings.json")), error);
    if (!rows)
      return false;
    if (!rows->is_array()) {
      *error = QStringLiteral("app_settings.json must hold an array of rows");
      return false;
    }
    for (const ordered_json &row : *rows) {
      if (!row.is_object()) {
        *error = QStringLiteral("app_settings.json: every row must be an object");
        return false;
      }
      ordered_json shaped = shapeRow(settings, row);
      if (shaped["id"].is_null())
        shaped["id"] = settings.rows.size() + 1;
      settings.rows.push_back(std::move(shaped));
    }
  }
  return true;
}

bool LocalBackend::Impl::loadState(QString *error) {
  if (!QDir().mkpath(stateDir)) {
    *error = QStringLiteral("cannot create the state folder %1").arg(stateDir);
    return false;
  }
  const QDir dir(stateDir);

  // The signing secret: 32 bytes from the system's CSPRNG, made once.
  const QString secretFile = dir.filePath(QStringLiteral("jwt_secret"));
  if (QFileInfo::exists(secretFile)) {
    QFile f(secretFile);
    if (!f.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("cannot read %1: %2").arg(secretFile, f.errorString());
      return false;
    }
    secret = QByteArray::fromHex(f.readAll().trimmed());
    if (secret.size() < 32) {
      *error = QStringLiteral("%1 does not hold a usable secret; remove it to make a new one").arg(secretFile);
      return false;
    }
  } else {
    secret = QByteArray(32, Qt::Uninitialized);
    auto *rng = QRandomGenerator::system();
    for (char &c : secret)
      c = static_cast<char>(rng->bounded(256));
    if (!writeFileAtomically(secretFile, secret.toHex() + '\n', true)) {
      *error = QStringLiteral("cannot write %1").arg(secretFile);
      return false;
    }
  }

  // The anonymous key, kept while it still verifies with the secret.
  const QString keyFile = dir.filePath(QStringLiteral("anon_key"));
  anonKey.clear();
  {
    QFile f(keyFile);
    if (f.open(QIODevice::ReadOnly)) {
      const QString stored = QString::fromUtf8(f.readAll().trimmed());
      const auto verified = jwt::verify(stored, secret, now());
      if (verified.check == jwt::Check::Valid && verified.claims.value("role", "") == "anon")
        anonKey = stored;
    }
  }
  if (anonKey.isEmpty()) {
    const qint64 issued = now();
    anonKey = jwt::sign({{"iss", "supabase"},
                         {"ref", "localbackend"},
                         {"role", "anon"},
                         {"iat", issued},
                         {"exp", issued + 10LL * 365 * 24 * 3600}},
                        secret);
    if (!writeFileAtomically(keyFile, anonKey.toUtf8() + '\n', false)) {
      *error = QStringLiteral("cannot write %1").arg(keyFile);
      return false;
    }
  }

  // Sessions and refresh tokens of earlier runs.
  sessions.clear();
  refreshTokens.clear();
  const QString authFile = dir.filePath(QStringLiteral("auth.json"));
  if (QFileInfo::exists(authFile)) {
    QString readError;
    const auto state = readJsonFile(authFile, &readError);
    if (!state || !state->is_object()) {
      const QString aside = authFile + QStringLiteral(".corrupt-") +
                            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
      QFile::rename(authFile, aside);
      qWarning().noquote() << "quorval-localbackend: unreadable sign-in state moved to" << aside;
    } else {
      const ordered_json storedSessions = state->value("sessions", ordered_json::object());
      const ordered_json storedTokens = state->value("refresh_tokens", ordered_json::object());
      for (const auto &[id, s] : storedSessions.items())
        if (s.is_object())
          sessions[QString::fromStdString(id)] = {textOf(s, "user_id"), s.value("created_at", qint64(0))};
      const qint64 keepUsedUntil = now() - 7 * 24 * 3600;
      for (const auto &[hash, t] : storedTokens.items()) {
        if (!t.is_object())
          continue;
        RefreshRecord record{textOf(t, "session_id"), t.value("used", false), t.value("created_at", qint64(0))};
        if (!sessions.count(record.sessionId) || (record.used && record.createdAt < keepUsedUntil))
          continue;
        refreshTokens[QString::fromStdString(hash)] = record;
      }
    }
  }
  return true;
}

void LocalBackend::Impl::saveAuthState() const {
  ordered_json state = {{"sessions", ordered_json::object()}, {"refresh_tokens", ordered_json::object()}};
  for (const auto &[id, s] : sessions)
    state["sessions"][id.toStdString()] = {{"user_id", s.userId.toStdString()}, {"created_at", s.createdAt}};
  for (const auto &[hash, t] : refreshTokens)
    state["refresh_tokens"][hash.toStdString()] = {
        {"session_id", t.sessionId.toStdString()}, {"used", t.used}, {"created_at", t.createdAt}};
  const QString file = QDir(stateDir).filePath(QStringLiteral("auth.json"));
  if (!writeFileAtomically(file, QByteArray::fromStdString(state.dump(1)), true))
    qWarning().noquote() << "quorval-localbackend: cannot write" << file;
}

// ---------------------------------------------------------------------------------------------
// LocalBackend

LocalBackend::LocalBackend(QObject *parent) : QObject(parent), d(std::make_unique<Impl>()) {
  d->q = this;
}

LocalBackend::~LocalBackend() {
  delete d->server;
}

bool LocalBackend::start(const QString &contentDir, const QString &stateDir, quint16 port, QString *error) {
  QString message;
  if (!error)
    error = &message;
  if (d->server) {
    *error = QStringLiteral("the local backend is already running");
    return false;
  }
  d->contentDir = QDir(contentDir).absolutePath();
  d->stateDir = QDir(stateDir).absolutePath();
  if (!d->loadContent(error) || !d->loadState(error))
    return false;

  auto *tcp = new WatchedTcpServer(&d->requestTimeoutMs);
  if (!tcp->listen(QHostAddress::LocalHost, port)) {
    *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(tcp->errorString());
    delete tcp;
    return false;
  }
  d->server = new Server(d.get());
  d->server->bind(tcp); // the HTTP server now owns it
  d->baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(tcp->serverPort()));
  return true;
}

QUrl LocalBackend::url() const {
  return d->baseUrl;
}

quint16 LocalBackend::port() const {
  return static_cast<quint16>(d->baseUrl.port(0));
}

QString LocalBackend::anonKey() const {
  return d->anonKey;
}

QStringList LocalBackend::accounts() const {
  QStringList emails;
  for (const Account &a : d->accounts)
    emails << a.email;
  return emails;
}

void LocalBackend::setAllowedRedirects(const QStringList &redirects) {
  d->allowedRedirects = redirects;
}

void LocalBackend::setAccessTokenLifetime(int seconds) {
  d->accessLifetime = seconds;
}

void LocalBackend::setRequestTimeout(int ms) {
  d->requestTimeoutMs = ms;
}

void LocalBackend::setClockSkewForTesting(qint64 seconds) {
  d->clockSkew = seconds;
}

int LocalBackend::requestCount() const {
  return d->requests;
}

QString LocalBackend::defaultContentDir() {
  // An installed copy beside the program wins over the source tree's folder.
  if (QCoreApplication::instance()) {
    const QDir app(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
         {app.filePath(QStringLiteral("../share/quorval/demo")), app.filePath(QStringLiteral("demo"))})
      if (QFileInfo::exists(candidate + QStringLiteral("/accounts.json")))
        return QDir(candidate).canonicalPath();
  }
  return QStringLiteral(QUORVAL_DEMO_DIR);
}

} // namespace quorval::local
