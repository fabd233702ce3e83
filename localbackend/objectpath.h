#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// Object paths of the storage bucket, checked before anything touches the disk.
namespace quorval::local {

// Splits a path taken from a request address and decodes each segment's percent-encoding
// once. Refused (nullopt): an empty path, an empty, "." or ".." segment, a segment that
// holds a slash (an encoded "%2F"), a backslash or NUL, or bytes that are not UTF-8.
[[nodiscard]] std::optional<QStringList> decodeObjectPath(QByteArrayView encoded);

// The same checks for a path that is already plain text (a listing prefix, a token claim).
[[nodiscard]] std::optional<QStringList> splitObjectPath(const QString &path);

// The canonical file (or folder) path of segments below root, when it exists and its
// canonical form, symbolic links resolved, still lies inside root.
[[nodiscard]] std::optional<QString> resolveInside(const QString &root, const QStringList &segments);

} // namespace quorval::local
