// Routing: the path picks the service, the gateway checks the anonymous key, and the
// Authorization header tells who is calling.
#include "helpers.h"
#include "jwt.h"
#include "localbackend_p.h"

#include <QDateTime>

#include <optional>

namespace quorval::local {

// Looks the claim up in the claims that callerOf copied from the verified token; textField decides
// what a missing or non-text claim yields.
QString Caller::text(const char *claim) const {
  return textField(claims, claim);
}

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
  // The returned view points into path, so it stays valid only while the request's path does.
  if (!path.startsWith(prefix))
    return std::nullopt;
  return QByteArrayView(path).sliced(prefix.size());
}

// Splits "bucket/rest" into the bucket name and the encoded rest.
std::pair<QString, QByteArrayView> bucketAndRest(QByteArrayView tail) {
  // Only the bucket is percent-decoded here; the rest stays encoded for decodeObjectPath. Example:
  // "my%20box/a%2Fb.json" gives bucket "my box" and rest "a%2Fb.json", while "papers" and
  // "papers/" both give "papers" with an empty rest.
  const qsizetype slash = tail.indexOf('/');
  if (slash < 0)
    return {QString::fromUtf8(QByteArray::fromPercentEncoding(tail.toByteArray())), {}};
  return {QString::fromUtf8(QByteArray::fromPercentEncoding(tail.first(slash).toByteArray())), tail.sliced(slash + 1)};
}

} // namespace

// Routes in two stages. Addresses opened without headers come first and are answered with no key
// check. Every other address must carry the anonymous key before its handler runs. An address
// matching nothing gets 404, and a known address with the wrong method gets 405.
Reply LocalBackend::Impl::route(const Request &request) {
  const QByteArray &path = request.path;

  // Addresses a browser or an image loader opens carry no headers at all.
  if (path == "/auth/v1/authorize")
    return isGet(request) ? authorize(request) : methodNotAllowed();
  if (path == "/auth/v1/authorize/continue")
    return isGet(request) ? authorizeContinue(request) : methodNotAllowed();
  if (path == "/auth/v1/authorize/cancel")
    return isGet(request) ? authorizeCancel(request) : methodNotAllowed();
  // Only a GET to a signed address skips the key check, since the token in its query is what
  // admits it; a POST to the same prefix falls through to Target::Sign below and needs the key.
  if (const auto tail = after(path, "/storage/v1/object/sign/"); tail && isGet(request)) {
    const auto [bucket, rest] = bucketAndRest(*tail);
    return downloadSigned(request, bucket, rest);
  }
  // Public objects take no key at all, and any method other than GET gets 405 here, before the
  // gateway is reached.
  if (const auto tail = after(path, "/storage/v1/object/public/")) {
    if (!isGet(request))
      return methodNotAllowed();
    const auto [bucket, rest] = bucketAndRest(*tail);
    return publicObject(bucket, rest);
  }

  // Target only records which handler to run, so the key check below is written once for all of
  // them.
  enum class Target { None, Token, User, Logout, Rest, List, Sign };
  Target target = Target::None;
  // Rest matches a single table name right after "/rest/v1/" (9 characters): "/rest/v1/papers" is
  // table "papers", while "/rest/v1/" and "/rest/v1/a/b" match nothing and get 404.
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
  // The query item is read only when the header is absent or empty.
  if (key.isEmpty())
    key = request.queryValue(QStringLiteral("apikey")).toUtf8();
  if (key.isEmpty())
    return Reply::json(401, {{"message", "No API key found in request"},
                             {"hint", "No `apikey` request header or url param was found."}});
  // The comparison runs in constant time, so the reply time does not depend on how many leading
  // bytes match.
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
    // path.mid(9) is the table name, percent-decoded here; the Rest match above ensures its
    // encoded form is non-empty and has no slash.
    return restRead(request, QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(9))));
  case Target::List: {
    if (!isPost(request))
      return methodNotAllowed();
    // Dereferencing is sound because Target::List was chosen by this same prefix. A name with
    // anything after the bucket, such as "papers/x", is not a listing and gets 404.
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

// Classifies the Authorization header without refusing anything; each service decides what a kind
// means. Example: a token signed with secret, unexpired, with role "authenticated" and sub "u1"
// gives Kind::User, while the same token with an empty sub gives BadClaims.
Caller LocalBackend::Impl::callerOf(const Request &request) const {
  Caller caller;
  const QByteArray authorization = request.header("authorization");
  if (authorization.isEmpty())
    return caller; // the gateway's key alone: anonymous
  // hadBearer separates a caller who sent any Authorization header, even an unusable one, from a
  // caller who sent none.
  caller.hadBearer = true;
  if (!authorization.startsWith("Bearer ") && !authorization.startsWith("bearer ")) {
    caller.kind = Caller::Kind::Malformed;
    return caller;
  }
  // mid(7) drops "Bearer " in either accepted spelling; any other spelling, such as "BEARER ", was
  // already marked Malformed.
  const auto verified = jwt::verify(QString::fromUtf8(authorization.mid(7).trimmed()), secret, now());
  // Parts and claims are copied before the check is read, so they are present even on a failed
  // verification.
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

// Seconds since the epoch, shifted by clockSkew. Token verification and issue times read this, so
// changing clockSkew moves every expiry check made through it.
qint64 LocalBackend::Impl::now() const {
  return QDateTime::currentSecsSinceEpoch() + clockSkew;
}
} // namespace quorval::local
