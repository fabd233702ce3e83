// The storage service: the private bucket "papers" (listing, signed addresses, downloads by
// signed address) and the public bucket "assets" holding the papers' images.
#include "jwt.h"
#include "localbackend_p.h"
#include "objectpath.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quorval::local {

namespace {

const QString PapersBucket = QStringLiteral("papers");
const QString AssetsBucket = QStringLiteral("assets");

// Where a paper's images live, whatever port the server has: replaced when a paper is read.
const QByteArray BaseUrlPlaceholder = "{{BASE_URL}}";

// Every storage error goes out as HTTP 400, and statusCode in the body carries the service's own
// code. So objectNotFound answers 400 with statusCode "404".
Reply storageError(const char *statusCode, const char *error, const QString &message) {
  return Reply::json(400, {{"statusCode", statusCode}, {"error", error}, {"message", message.toStdString()}});
}

Reply objectNotFound() {
  return storageError("404", "not_found", QStringLiteral("Object not found"));
}
Reply bucketNotFound() {
  return storageError("404", "Bucket not found", QStringLiteral("Bucket not found"));
}
Reply invalidKey(const QString &key) {
  return storageError("400", "InvalidKey", QStringLiteral("Invalid key: %1").arg(key));
}

// The storage service's answer to a token that failed verification, or nothing for a valid one.
std::optional<Reply> invalidJwt(jwt::Check check) {
  switch (check) {
  case jwt::Check::Malformed:
    return storageError("400", "InvalidJWT", QStringLiteral("Invalid Compact JWS"));
  case jwt::Check::BadSignature:
    return storageError("400", "InvalidJWT", QStringLiteral("signature verification failed"));
  case jwt::Check::Expired:
    return storageError("400", "InvalidJWT", QStringLiteral("\"exp\" claim timestamp check failed"));
  case jwt::Check::Valid:
    break;
  }
  return std::nullopt;
}

// The storage service's answer to a bearer token it cannot accept, or nothing.
std::optional<Reply> refusedToken(const Caller &caller) {
  // Anon and User pass. Each other kind from callerOf maps to its storage error, and BadClaims (a
  // valid token whose role is neither anon nor a user with a sub) gets "invalid role".
  switch (caller.kind) {
  case Caller::Kind::Malformed:
    return invalidJwt(jwt::Check::Malformed);
  case Caller::Kind::BadSignature:
    return invalidJwt(jwt::Check::BadSignature);
  case Caller::Kind::Expired:
    return invalidJwt(jwt::Check::Expired);
  case Caller::Kind::BadClaims:
    return storageError("403", "Unauthorized", QStringLiteral("invalid role"));
  case Caller::Kind::Anon:
  case Caller::Kind::User:
    break;
  }
  return std::nullopt;
}

// The storage functions take int limits, offsets and lifetimes.
constexpr qint64 MaxStorageInt = std::numeric_limits<qint32>::max();

// A whole number in [low, MaxStorageInt] (1e3 counts; 1.5, 1e300 and texts do not).
std::optional<qint64> storageInt(const ordered_json &value, qint64 low) {
  qint64 n = 0;
  // The unsigned case is range-tested before conversion, so a value such as 2^64−1 is refused
  // instead of wrapping when read as qint64.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(MaxStorageInt))
      return std::nullopt;
    n = value.get<qint64>();
  } else if (value.is_number_integer()) {
    n = value.get<qint64>();
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    // The negated range test also refuses NaN, whose comparisons are all false. 1e3 passes as
    // 1000, and 1.5 fails the floor test.
    if (!(d >= static_cast<double>(low) && d <= static_cast<double>(MaxStorageInt)) || d != std::floor(d))
      return std::nullopt;
    n = static_cast<qint64>(d);
  } else {
    return std::nullopt;
  }
  // Integers are range-checked here: -1 with low 0, or 0 for expiresIn with low 1, gives nullopt.
  if (n < low || n > MaxStorageInt)
    return std::nullopt;
  return n;
}

// A text field of a request body: absent reads as fallback, another type (null too) is refused.
std::optional<Reply> readText(const ordered_json &object, const char *key, const char *path, std::string fallback,
                              std::string *out) {
  // path only names the field in the message, for example "body/sortBy/column must be string".
  const auto it = object.find(key);
  if (it == object.end()) {
    *out = std::move(fallback);
    return std::nullopt;
  }
  if (!it->is_string())
    return storageError("400", "InvalidRequest", QStringLiteral("body/%1 must be string").arg(QLatin1String(path)));
  *out = it->get<std::string>();
  return std::nullopt;
}

// One directory entry during listing. Folders keep zero dates and empty content, and both the sort
// and the reply treat them apart from files.
struct Entry {
  QString name;
  bool folder = false;
  qint64 created = 0;
  qint64 modified = 0;
  QByteArray content;
};

} // namespace

QString LocalBackend::Impl::bucketRoot(const QString &bucket) const {
  return QDir(contentDir).filePath(bucket);
}

// Returns empty bytes when the file cannot be opened, so an unreadable file looks like an empty
// one. In .json files each placeholder is replaced by the current base URL on every read, so the
// bytes served, their size and their ETag follow the server's current address.
QByteArray LocalBackend::Impl::objectContent(const QString &file) const {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QByteArray bytes = f.readAll();
  if (file.endsWith(QLatin1String(".json")))
    bytes.replace(BaseUrlPlaceholder, baseUrl.toString().toUtf8());
  return bytes;
}

// Checks run in this order: bucket, token, body fields, then prefix. Only after all of them does a
// caller who is not a signed-in user get an empty list, so a malformed request is refused for
// everyone.
Reply LocalBackend::Impl::listObjects(const Request &request, const QString &bucket) {
  if (bucket != PapersBucket)
    return bucketNotFound();
  const Caller caller = callerOf(request);
  if (auto refused = refusedToken(caller))
    return *refused;

  const ordered_json body = parseBody(request.body);
  if (body.is_discarded() || !body.is_object())
    return storageError("400", "InvalidRequest", QStringLiteral("body must be a JSON object"));
  std::string prefixText;
  if (auto refused = readText(body, "prefix", "prefix", {}, &prefixText))
    return *refused;
  // A missing or null field takes the fallback; any other value must pass storageInt with low 0.
  const auto intField = [&body](const char *key, qint64 fallback, qint64 *out) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
      *out = fallback;
      return true;
    }
    const auto n = storageInt(*it, 0);
    *out = n.value_or(0);
    return n.has_value();
  };
  qint64 limit = 100;
  qint64 offset = 0;
  if (!intField("limit", 100, &limit) || !intField("offset", 0, &offset))
    return storageError("400", "InvalidRequest",
                        QStringLiteral("limit and offset must be whole numbers from 0 to %1").arg(MaxStorageInt));
  std::string column = "name";
  std::string order = "asc";
  if (const auto sort = body.find("sortBy"); sort != body.end() && !sort->is_null()) {
    if (!sort->is_object())
      return storageError("400", "InvalidRequest", QStringLiteral("body/sortBy must be object"));
    if (auto refused = readText(*sort, "column", "sortBy/column", "name", &column))
      return *refused;
    if (auto refused = readText(*sort, "order", "sortBy/order", "asc", &order))
      return *refused;
  }
  // Any order other than exactly "desc" sorts ascending, so "DESC" ascends.
  const bool descending = order == "desc";
  if (column != "name" && column != "created_at" && column != "updated_at" && column != "last_accessed_at")
    return storageError("400", "InvalidRequest", QStringLiteral("sortBy/column is not a sortable column"));
  std::string searchText;
  if (auto refused = readText(body, "search", "search", {}, &searchText))
    return *refused;
  const QString search = QString::fromStdString(searchText);

  // The folder named by the prefix, checked like any object path.
  QString prefix = QString::fromStdString(prefixText);
  // Trailing slashes are dropped, so "2024/" and "2024//" name the same folder as "2024", and an
  // empty prefix lists the bucket root.
  while (prefix.endsWith(QLatin1Char('/')))
    prefix.chop(1);
  QStringList segments;
  if (!prefix.isEmpty()) {
    const auto split = splitObjectPath(prefix);
    if (!split)
      return invalidKey(prefix);
    segments = *split;
  }
  if (!caller.isUser())
    return Reply::json(200, ordered_json::array()); // the bucket's read policy is for signed-in users
  // A missing folder, or a prefix that names a file, gives an empty list rather than an error.
  const auto folder = resolveInside(bucketRoot(bucket), segments);
  if (!folder || !QFileInfo(*folder).isDir())
    return Reply::json(200, ordered_json::array());

  // Canonical paths are compared with a trailing slash, so a sibling such as "papers2" does not
  // pass as inside "papers". An empty canonical path means a link that leads nowhere.
  const QString root = QFileInfo(bucketRoot(bucket)).canonicalFilePath();
  std::vector<Entry> entries;
  const QFileInfoList infos =
      QDir(*folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo &info : infos) {
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
      continue; // a link that leads out of the bucket
    // search matches the start of the name and ignores case: "ab" keeps "Abstract.json" but not
    // "lab.json".
    if (!search.isEmpty() && !info.fileName().startsWith(search, Qt::CaseInsensitive))
      continue;
    Entry e;
    e.name = info.fileName();
    e.folder = info.isDir();
    if (!e.folder) {
      e.modified = info.lastModified().toSecsSinceEpoch();
      // Where the file system records no birth time, created falls back to the modification time.
      e.created = info.birthTime().isValid() ? info.birthTime().toSecsSinceEpoch() : e.modified;
      // Each file is read whole, placeholders replaced, to give its size and ETag.
      e.content = objectContent(canonical);
    }
    entries.push_back(std::move(e));
  }
  // With column name, files and folders mix in byte order of their names. With a date column,
  // folders go after files ascending and before them descending, and files order by created or
  // modified time. Equal times fall back to the name. updated_at and last_accessed_at both sort by
  // modification time.
  std::sort(entries.begin(), entries.end(), [&column, descending](const Entry &a, const Entry &b) {
    const QByteArray an = a.name.toUtf8(), bn = b.name.toUtf8(); // byte order, like collation "C"
    if (column != "name" && a.folder != b.folder)
      return descending ? a.folder : b.folder; // folders have no dates: last ascending, first descending
    if (column != "name" && !a.folder) {
      const qint64 at = column == "created_at" ? a.created : a.modified;
      const qint64 bt = column == "created_at" ? b.created : b.modified;
      if (at != bt)
        return descending ? at > bt : at < bt;
    }
    return descending ? an > bn : an < bn;
  });

  ordered_json result = ordered_json::array();
  const QString folderPath = segments.join(QLatin1Char('/'));
  // Pages through the sorted list. With 10 entries, offset 2 and limit 3, it yields entries 2, 3
  // and 4; an offset at or past the end, or a limit of 0, yields [].
  for (qint64 i = offset; i < static_cast<qint64>(entries.size()) && i - offset < limit; ++i) {
    const Entry &e = entries[i];
    // Folders are listed with a null id, null dates and null metadata.
    if (e.folder) {
      result.push_back({{"name", e.name.toStdString()},
                        {"id", nullptr},
                        {"updated_at", nullptr},
                        {"created_at", nullptr},
                        {"last_accessed_at", nullptr},
                        {"metadata", nullptr}});
      continue;
    }
    const QString objectName = folderPath.isEmpty() ? e.name : folderPath + QLatin1Char('/') + e.name;
    // A name-based (version 5) UUID of "bucket/path", so the same object gets the same id on every
    // listing and across restarts.
    const std::string id = QUuid::createUuidV5(QUuid(QStringLiteral("{2a7c5f0e-9b1d-4c3a-8e6f-0d4b7a9c1e25}")),
                                               bucket + QLatin1Char('/') + objectName)
                               .toString(QUuid::WithoutBraces)
                               .toStdString();
    const std::string modified = isoTime(e.modified).toStdString();
    // The ETag is the quoted hex MD5 of the served bytes, the same value downloadSigned sends for
    // that file.
    const std::string etag =
        '"' + QCryptographicHash::hash(e.content, QCryptographicHash::Md5).toHex().toStdString() + '"';
    result.push_back({{"name", e.name.toStdString()},
                      {"id", id},
                      {"updated_at", modified},
                      {"created_at", isoTime(e.created).toStdString()},
                      {"last_accessed_at", modified},
                      {"metadata",
                       {{"eTag", etag},
                        {"size", e.content.size()},
                        {"mimetype", mimeTypeFor(e.name).toStdString()},
                        {"cacheControl", "max-age=3600"},
                        {"lastModified", modified},
                        {"contentLength", e.content.size()},
                        {"httpStatusCode", 200}}}});
  }
  return Reply::json(200, result);
}

// Checks run in this order: bucket, token, path, then expiresIn. expiresIn must be present and a
// whole number of at least 1, so a body that is not an object is refused.
Reply LocalBackend::Impl::signObject(const Request &request, const QString &bucket, QByteArrayView encodedPath) {
  if (bucket != PapersBucket)
    return bucketNotFound();
  const Caller caller = callerOf(request);
  if (auto refused = refusedToken(caller))
    return *refused;
  const auto segments = decodeObjectPath(encodedPath);
  if (!segments)
    return invalidKey(QString::fromUtf8(encodedPath.toByteArray()));

  const ordered_json body = parseBody(request.body);
  const auto given = body.is_object() ? body.find("expiresIn") : body.end();
  const auto expiresIn = given != body.end() ? storageInt(*given, 1) : std::nullopt;
  if (!expiresIn)
    return storageError("400", "InvalidRequest",
                        QStringLiteral("body/expiresIn must be a whole number from 1 to %1").arg(MaxStorageInt));

  // Objects of the private bucket are visible to signed-in users only.
  const auto file = caller.isUser() ? resolveInside(bucketRoot(bucket), *segments) : std::nullopt;
  if (!file || !QFileInfo(*file).isFile())
    return objectNotFound();

  const QString objectPath = segments->join(QLatin1Char('/'));
  const QString url = bucket + QLatin1Char('/') + objectPath;
  // Counted from the next whole second, so the address lives at least the time asked for.
  const qint64 issued = (QDateTime::currentMSecsSinceEpoch() + 999) / 1000 + clockSkew;
  const QString token = jwt::sign({{"url", url.toStdString()}, {"iat", issued}, {"exp", issued + *expiresIn}}, secret);
  // The address is relative and carries the token in its query. downloadSigned compares the url
  // claim with the bucket and the decoded path joined by "/", so both sides must build it the same
  // way.
  return Reply::json(
      200, {{"signedURL", (QStringLiteral("/object/sign/") + url + QStringLiteral("?token=") + token).toStdString()}});
}

// route sends this request here before the key check, so the token alone admits the caller. The
// url claim must name exactly this bucket and decoded path; a missing claim reads as empty and
// fails the match. The bucket is checked only after that match.
Reply LocalBackend::Impl::downloadSigned(const Request &request, const QString &bucket, QByteArrayView encodedPath) {
  const QString token = request.queryValue(QStringLiteral("token"));
  if (token.isEmpty())
    return storageError("400", "InvalidSignature", QStringLiteral("Missing token"));
  const auto verified = jwt::verify(token, secret, now());
  if (auto refused = invalidJwt(verified.check))
    return *refused;
  const auto segments = decodeObjectPath(encodedPath);
  if (!segments)
    return invalidKey(QString::fromUtf8(encodedPath.toByteArray()));
  const std::string named = bucket.toStdString() + '/' + segments->join(QLatin1Char('/')).toStdString();
  if (verified.claims.value("url", std::string()) != named)
    return storageError("400", "InvalidSignature", QStringLiteral("The url do not match the signature"));
  if (bucket != PapersBucket)
    return bucketNotFound();
  const auto file = resolveInside(bucketRoot(bucket), *segments);
  if (!file || !QFileInfo(*file).isFile())
    return objectNotFound();
  const QByteArray content = objectContent(*file);
  Reply reply = Reply::bytes(content, mimeTypeFor(*file));
  reply.headers.emplace_back("Cache-Control", "max-age=3600");
  reply.headers.emplace_back("ETag", '"' + QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex() + '"');
  return reply;
}

// Any caller may read the assets bucket with no key or token, and JSON objects here also get the
// base URL filled in.
Reply LocalBackend::Impl::publicObject(const QString &bucket, QByteArrayView encodedPath) {
  if (bucket != AssetsBucket)
    return bucketNotFound();
  const auto segments = decodeObjectPath(encodedPath);
  if (!segments)
    return invalidKey(QString::fromUtf8(encodedPath.toByteArray()));
  const auto file = resolveInside(bucketRoot(bucket), *segments);
  if (!file || !QFileInfo(*file).isFile())
    return objectNotFound();
  Reply reply = Reply::bytes(objectContent(*file), mimeTypeFor(*file));
  reply.headers.emplace_back("Cache-Control", "max-age=3600");
  return reply;
}

} // namespace quorval::local
