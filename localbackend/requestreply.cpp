// Requests and replies as the services see them, and the small helpers they share.
#include "helpers.h"
#include "jwt.h"
#include "localbackend_p.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

namespace quorval::local {

QString randomToken(int bytes) {
  // Unpadded base64url of the bytes, e.g. 32 bytes give 43 characters.
  return QString::fromLatin1(jwt::base64Url(randomBytes(bytes)));
}

QString isoTime(qint64 secs) {
  // Always UTC with milliseconds, e.g. 0 gives "1970-01-01T00:00:00.000Z".
  return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODateWithMs);
}

QByteArray mimeTypeFor(const QString &file) {
  // The suffix is lower-cased, so "A.PNG" is image/png; an unknown or missing suffix falls back to
  // application/octet-stream.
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
  // dump() writes compact JSON with no spaces.
  r.body = QByteArray::fromStdString(body.dump());
  return r;
}

// Carries no body and no content type.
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

// The status stays at the default 200.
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

// A linear scan in which the first match wins for repeated headers; names are stored lowered, so
// callers pass lower case. An absent header and an empty one both come back empty.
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
  // The depth passed in is the level before the new object or array is entered, so the top level
  // is 0; 32 nested levels pass and the 33rd throws.
  const ordered_json::parser_callback_t depthCheck = [](int depth, ordered_json::parse_event_t event, ordered_json &) {
    if ((event == ordered_json::parse_event_t::object_start || event == ordered_json::parse_event_t::array_start) &&
        depth >= MaxBodyDepth)
      throw TooDeep{};
    return true;
  };
  try {
    // With exceptions off, syntax errors give a discarded value; the TooDeep thrown by the
    // callback is not a parse error, so it escapes the parser and is caught here.
    return ordered_json::parse(body.constBegin(), body.constEnd(), depthCheck, false);
  } catch (const TooDeep &) {
    return ordered_json(ordered_json::value_t::discarded);
  }
}
} // namespace quorval::local
