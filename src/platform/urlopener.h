#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace quorval {

// Opens addresses in outside applications (browser, mail program).
class UrlOpener : public QObject {
  Q_OBJECT
public:
  using Handler = std::function<bool(const QUrl &)>;

  static UrlOpener &global();

  // Returns false when the system could not open the address; the failure is
  // logged as "Could not launch <address>".
  Q_INVOKABLE bool open(const QUrl &url);

  // Replaces the system opener (tests stand in for the browser with this).
  void setHandler(Handler handler) { custom = std::move(handler); }

private:
  Handler custom;
};

} // namespace quorval
