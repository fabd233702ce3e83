#pragma once

// The question view's texts: option texts prepared for the HTML renderer, the test for an option
// that is an image address, and the split of an HTML text at its <img src> tags, so the view draws
// the HTML between them and each image as a tappable picture of its own.

#include <QString>
#include <QVector>

namespace quorval::html {

// Every line-break tag (any letter case, blanks and closing slash allowed) becomes two; an
// empty text stays empty. Only option texts go through this.
[[nodiscard]] QString formatOption(const QString &text);

// The trimmed and formatted option content is a bare image address: it begins with "http" or
// "data:image" and holds no "<img".
[[nodiscard]] bool isImageAddress(const QString &content);

struct Piece {
  bool image = false;
  QString text; // HTML, or the image address
};

// The HTML in order: runs of HTML between images, and one piece for each <img> that has a src
// attribute (quoted either way or bare). An <img> without src stays in its HTML run. Runs made of
// blanks alone are left out.
[[nodiscard]] QVector<Piece> splitImages(const QString &html);

} // namespace quorval::html
