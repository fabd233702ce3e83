/*
 * Encodes, signs and checks JSON Web Tokens signed with HMAC-SHA256. sign joins the unpadded
 * base64url of the compact header and claims JSON with a dot, then appends the MAC of that text
 * under the secret. verify goes the other way: it splits on dots, strictly decodes each part,
 * parses header and claims as JSON objects, checks alg and the signature, then checks exp. A step
 * that fails returns at once, so check keeps its default Malformed unless a later stage set a more
 * specific value.
 */
#include "jwt.h"

#include <QList>
#include <QMessageAuthenticationCode>

namespace quorval::local::jwt {

using nlohmann::ordered_json;

QByteArray base64Url(const QByteArray &data) {
  return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Only the unpadded URL alphabet passes, so a token carrying '=' padding, '+', '/' or whitespace
// is refused before decoding.
std::optional<QByteArray> fromBase64Url(QByteArrayView text) {
  for (const char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok)
      return std::nullopt;
  }
  // With AbortOnBase64DecodingErrors a decoding error yields a failed result instead of whatever
  // bytes could be decoded.
  auto decoded = QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::Base64UrlEncoding |
                                                                        QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    return std::nullopt;
  return *decoded;
}

static QByteArray mac(const QByteArray &signingInput, const QByteArray &secret) {
  return QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256);
}

QString sign(const ordered_json &claims, const QByteArray &secret) {
  // ordered_json keeps insertion order, so the header always dumps as alg then typ, and the claims
  // keep the caller's key order.
  const ordered_json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const QByteArray input =
      base64Url(QByteArray::fromStdString(header.dump())) + '.' + base64Url(QByteArray::fromStdString(claims.dump()));
  return QString::fromLatin1(input + '.' + base64Url(mac(input, secret)));
}

bool equalConstantTime(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size())
    return false;
  // Every byte pair is XORed and ORed in, so the loop runs to the end wherever the first
  // difference lies.
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

static std::optional<ordered_json> jsonObject(const QByteArray &bytes) {
  // With exceptions off, bad JSON comes back discarded instead of throwing; valid JSON that is not
  // an object is refused too.
  ordered_json j = ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return std::nullopt;
  return j;
}

Verified verify(const QString &token, const QByteArray &secret, qint64 now) {
  Verified result;
  const QByteArray raw = token.toLatin1();
  const QList<QByteArray> parts = raw.split('.');
  // Recorded before any check, so a refusal still reports the count, e.g. "a.b" gives 2 and
  // "a.b.c.d" gives 4.
  result.parts = static_cast<int>(parts.size());
  if (parts.size() != 3 || token.size() != raw.size())
    return result;
  const auto headerBytes = fromBase64Url(parts[0]);
  const auto payloadBytes = fromBase64Url(parts[1]);
  const auto signature = fromBase64Url(parts[2]);
  if (!headerBytes || !payloadBytes || !signature)
    return result;
  const auto header = jsonObject(*headerBytes);
  const auto claims = jsonObject(*payloadBytes);
  if (!header || !claims)
    return result;
  const auto alg = header->find("alg");
  // A missing alg, or any value other than HS256, is reported as BadSignature and never reaches
  // the MAC comparison.
  if (alg == header->end() || *alg != "HS256") {
    result.check = Check::BadSignature;
    return result;
  }
  // The MAC is recomputed over the two parts exactly as received, not over re-encoded JSON.
  if (!equalConstantTime(*signature, mac(parts[0] + '.' + parts[1], secret))) {
    result.check = Check::BadSignature;
    return result;
  }
  result.claims = *claims;
  const auto expiry = claims->find("exp");
  if (expiry != claims->end()) {
    // exp equal to now already counts as expired: with exp 1000, now 1000 gives Expired and now
    // 999 gives Valid. A non-numeric exp also counts as expired, and an absent one never expires.
    if (!expiry->is_number() || expiry->get<double>() <= static_cast<double>(now)) {
      result.check = Check::Expired;
      return result;
    }
  }
  result.check = Check::Valid;
  return result;
}

} // namespace quorval::local::jwt
