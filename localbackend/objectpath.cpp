/*
 * Turns storage object paths into files on disk in two stages. decodeObjectPath (request text) and
 * splitObjectPath (plain text) produce segments that each pass the same per-segment test;
 * resolveInside then joins them under a root and accepts the result only when its canonical path
 * exists and lies inside the root's canonical path. The segment test refuses traversal by name,
 * and canonicalization catches symbolic links that lead out.
 */
#include "objectpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace quorval::local {

static bool acceptableSegment(const QString &segment) {
  if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
    return false;
  for (const QChar c : segment)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
      return false;
  return true;
}

std::optional<QStringList> decodeObjectPath(QByteArrayView encoded) {
  if (encoded.isEmpty())
    return std::nullopt;
  QStringList segments;
  // Splitting happens before percent-decoding, so "%2F" stays inside one segment and is refused
  // there; a trailing slash leaves an empty last piece, which refuses the path.
  for (const QByteArray &piece : encoded.toByteArray().split('/')) {
    const QByteArray bytes = QByteArray::fromPercentEncoding(piece);
    // A fresh decoder for each piece, so hasError reflects this segment alone.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString segment = utf8.decode(bytes);
    if (utf8.hasError() || !acceptableSegment(segment))
      return std::nullopt;
    segments << segment;
  }
  return segments;
}

std::optional<QStringList> splitObjectPath(const QString &path) {
  if (path.isEmpty())
    return std::nullopt;
  QStringList segments = path.split(QLatin1Char('/'));
  for (const QString &segment : segments)
    if (!acceptableSegment(segment))
      return std::nullopt;
  return segments;
}

std::optional<QString> resolveInside(const QString &root, const QStringList &segments) {
  const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
  // canonicalFilePath is empty when the root does not exist.
  if (canonicalRoot.isEmpty())
    return std::nullopt;
  QString joined = canonicalRoot;
  for (const QString &segment : segments)
    joined += QLatin1Char('/') + segment;
  const QString canonical = QFileInfo(joined).canonicalFilePath();
  if (canonical.isEmpty())
    return std::nullopt;
  // Testing against root plus '/' stops a sibling such as /data/papers2 from passing as inside
  // /data/papers.
  if (canonical != canonicalRoot && !canonical.startsWith(canonicalRoot + QLatin1Char('/')))
    return std::nullopt;
  return canonical;
}

} // namespace quorval::local
