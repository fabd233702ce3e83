#include "urlopener.h"

#include <QDebug>
#include <QDesktopServices>

namespace quorval {

UrlOpener &UrlOpener::global() {
  static UrlOpener opener;
  return opener;
}

bool UrlOpener::open(const QUrl &url) {
  const bool ok = custom ? custom(url) : QDesktopServices::openUrl(url);
  if (!ok)
    qWarning().noquote() << "Could not launch" << url.toString();
  return ok;
}

} // namespace quorval
