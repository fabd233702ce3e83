#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// JSON Web Tokens signed with HMAC-SHA256, the only kind this server issues or accepts.
namespace quorval::local::jwt {

[[nodiscard]] QByteArray base64Url(const QByteArray &data); // unpadded
[[nodiscard]] std::optional<QByteArray> fromBase64Url(QByteArrayView text);

[[nodiscard]] QString sign(const nlohmann::ordered_json &claims, const QByteArray &secret);

enum class Check { Valid, Malformed, BadSignature, Expired };

struct Verified {
  Check check = Check::Malformed;
  nlohmann::ordered_json claims; // set when the signature holds (also for Expired)
  int parts = 0;                 // number of dot-separated parts seen
};

// Checks the header (alg HS256 only), the signature and, when present, "exp" against now.
[[nodiscard]] Verified verify(const QString &token, const QByteArray &secret, qint64 now);

// A comparison whose time does not depend on where the inputs differ.
[[nodiscard]] bool equalConstantTime(QByteArrayView a, QByteArrayView b);

} // namespace quorval::local::jwt
