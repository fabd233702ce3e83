/*
 * Prepares HTML texts for the question view with regular expressions that are compiled once, in
 * function-local statics, and reused on every call.
 */
#include "questionhtml.h"

#include <QRegularExpression>

namespace quorval::html {

QString formatOption(const QString &text) {
  if (text.isEmpty())
    return text;
  static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  out.replace(lineBreak, QStringLiteral("<br><br>"));
  return out;
}

bool isImageAddress(const QString &content) {
  // The "http" prefix also covers https addresses.
  return (content.startsWith(QLatin1String("http")) || content.startsWith(QLatin1String("data:image"))) &&
         !content.contains(QLatin1String("<img"));
}

QVector<Piece> splitImages(const QString &html) {
  static const QRegularExpression imageTag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression source(QStringLiteral("\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
  QVector<Piece> pieces;
  QString run;
  const auto flush = [&]() {
    if (!run.trimmed().isEmpty())
      pieces.append(Piece{false, run});
    run.clear();
  };
  qsizetype from = 0;
  auto tags = imageTag.globalMatch(html);
  while (tags.hasNext()) {
    const QRegularExpressionMatch tag = tags.next();
    // The src search runs only inside the tag's own text. It accepts double-quoted, single-quoted
    // or bare values, each in its own group.
    const QRegularExpressionMatch src = source.match(tag.captured());
    if (!src.hasMatch())
      continue; // drawn by the renderer as it is
    // For example, A<img src='x.png'>B gives the text A, the image x.png and the text B.
    run += html.mid(from, tag.capturedStart() - from);
    flush();
    QString address = src.captured(1);
    // A group that took no part in the match is null, while src="" is empty but not null, so this
    // chain stops at the group that matched.
    if (address.isNull())
      address = src.captured(2);
    if (address.isNull())
      address = src.captured(3);
    pieces.append(Piece{true, address.trimmed()});
    from = tag.capturedEnd();
  }
  run += html.mid(from);
  flush();
  return pieces;
}

} // namespace quorval::html
