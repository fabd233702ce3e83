/*
 * Opens a URL through the handler set by setHandler when there is one, otherwise through the
 * system's desktop services.
 */
#include "urlopener.h"

#include "platformlog.h"

#include <QDesktopServices>

namespace quorval {

UrlOpener &UrlOpener::global() {
  static UrlOpener opener;
  return opener;
}

bool UrlOpener::open(const QUrl &url) {
  const bool ok = custom ? custom(url) : QDesktopServices::openUrl(url);
  if (!ok)
    qCWarning(lcPlatform).noquote() << "Could not launch" << url.toString();
  return ok;
}

} // namespace quorval
