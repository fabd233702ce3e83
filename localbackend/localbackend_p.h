#pragma once

#include "localbackend.h"

#include <QByteArray>
#include <QHttpServerRequest>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QTcpSocket;

namespace quorval::local {

using nlohmann::ordered_json;

// One answer of the server, written out by the HTTP layer.
struct Reply {
  int status = 200;
  QByteArray contentType;
  QByteArray body;
  std::vector<std::pair<QByteArray, QByteArray>> headers;

  static Reply json(int status, const ordered_json &body);
  static Reply redirect(const QString &location);
  static Reply html(int status, const QString &page);
  static Reply bytes(const QByteArray &body, const QByteArray &contentType);
  static Reply noContent();
};

// The parts of a request the handlers look at.
struct Request {
  QHttpServerRequest::Method method = QHttpServerRequest::Method::Unknown;
  QByteArray path; // percent-encoded, as received
  QUrlQuery query;
  QByteArray body;
  std::vector<std::pair<QByteArray, QByteArray>> headers; // names in lower case

  [[nodiscard]] QByteArray header(QByteArrayView lowerName) const;
  [[nodiscard]] QString queryValue(const QString &key) const; // decoded once
};

// A request body as JSON: discarded when it is not JSON or nests deeper than MaxBodyDepth.
ordered_json parseBody(const QByteArray &body);

inline constexpr qsizetype MaxBodyBytes = 1024 * 1024;    // larger bodies are answered 413
inline constexpr qsizetype MaxHeaderBytes = 64 * 1024;    // a longer request head is answered 431
inline constexpr int MaxBodyDepth = 32;                   // arrays and objects within each other
inline constexpr int DefaultRequestTimeoutMs = 10 * 1000; // for a request to arrive in full

// The caller as the Authorization header tells it.
struct Caller {
  enum class Kind { Anon, User, Malformed, BadSignature, Expired, BadClaims };
  Kind kind = Kind::Anon;
  bool hadBearer = false;
  int parts = 0; // dot-separated parts of a malformed token
  ordered_json claims;

  [[nodiscard]] bool isUser() const { return kind == Kind::User; }
  [[nodiscard]] QString text(const char *claim) const;
};

struct Account {
  QString id;
  QString email;
  QString createdAt;
  ordered_json userMetadata = ordered_json::object();
};

// A table of the REST service: its columns in order and its rows.
struct Table {
  std::vector<std::string> columns;
  std::vector<ordered_json> rows;
};

struct LocalBackend::Impl {
  LocalBackend *q = nullptr;
  class Server *server = nullptr;             // the HTTP layer, made at the first connection
  class WatchedTcpServer *listener = nullptr; // owned here until the HTTP layer takes it
  QString contentDir;
  QString stateDir;
  QByteArray secret;
  QString anonKey;
  QUrl baseUrl;
  QStringList allowedRedirects{QStringLiteral("quorval://login-callback")};
  int accessLifetime = 3600;
  int requestTimeoutMs = DefaultRequestTimeoutMs;
  qint64 clockSkew = 0;
  int requests = 0;

  std::vector<Account> accounts;
  std::map<std::string, Table> tables;

  // Sign-in started on the authorize page, waiting for the user's choice.
  struct PendingFlow {
    QString challenge;
    QString redirectTo;
    qint64 createdAt = 0;
  };
  struct Choice {
    QString flow;
    QString userId;
  };
  // A code handed to the application, waiting for its exchange.
  struct AuthCode {
    QString challenge;
    QString userId;
    qint64 createdAt = 0;
  };
  std::map<QString, PendingFlow> flows;
  std::map<QString, Choice> choices;
  std::map<QString, AuthCode> codes;

  // Persisted in the state folder.
  struct SessionRecord {
    QString userId;
    qint64 createdAt = 0;
  };
  struct RefreshRecord {
    QString sessionId;
    bool used = false;
    qint64 createdAt = 0;
  };
  std::map<QString, SessionRecord> sessions;      // by session id
  std::map<QString, RefreshRecord> refreshTokens; // by SHA-256 of the token, hex

  static constexpr qint64 CodeLifetime = 300;

  [[nodiscard]] qint64 now() const;
  [[nodiscard]] const Account *accountById(const QString &id) const;
  [[nodiscard]] const Account *accountByEmail(const QString &email) const;

  // content.cpp
  bool loadContent(QString *error);
  // signinstate.cpp
  bool loadState(QString *error);
  void saveAuthState() const;

  // routing.cpp
  Reply route(const Request &request);
  [[nodiscard]] Caller callerOf(const Request &request) const;

  // /auth/v1 (authroutes.cpp)
  Reply authorize(const Request &request);
  Reply authorizeContinue(const Request &request);
  Reply authorizeCancel(const Request &request);
  Reply token(const Request &request);
  Reply pkceGrant(const ordered_json &body);
  Reply refreshGrant(const ordered_json &body);
  Reply user(const Request &request);
  Reply logout(const Request &request);
  Reply issueSession(const Account &account, const QString &sessionId);
  [[nodiscard]] ordered_json userJson(const Account &account) const;
  // The signed-in account behind a user token, or the auth service's refusal.
  const Account *authUser(const Request &request, Reply *refusal, QString *sessionId = nullptr) const;

  // /rest/v1 (restroutes.cpp)
  Reply restRead(const Request &request, const QString &table);

  // /storage/v1 (storageroutes.cpp)
  Reply listObjects(const Request &request, const QString &bucket);
  Reply signObject(const Request &request, const QString &bucket, QByteArrayView encodedPath);
  Reply downloadSigned(const Request &request, const QString &bucket, QByteArrayView encodedPath);
  Reply publicObject(const QString &bucket, QByteArrayView encodedPath);
  [[nodiscard]] QString bucketRoot(const QString &bucket) const;
  [[nodiscard]] QByteArray objectContent(const QString &file) const;
};

// Files of the content and state folders.
std::optional<ordered_json> readJsonFile(const QString &file, QString *error);
// The text under key, or an empty text when it is absent or not a string.
QString textOf(const ordered_json &object, const char *key);

QString randomToken(int bytes);
QString isoTime(qint64 secs);
QByteArray mimeTypeFor(const QString &file);

} // namespace quorval::local
