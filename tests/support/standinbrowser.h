#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

namespace quorval {

class BackendClient;

// Stands in for the system browser where no person is at hand (tests, the gallery): installed as
// the URL opener's handler, it opens the backend's authorize page, follows the page's
// "Continue as" link for an account without following the final redirect, and reports the
// quorval:// link of that redirect.
class StandInBrowser : public QObject {
  Q_OBJECT
public:
  explicit StandInBrowser(QObject *parent = nullptr);
  ~StandInBrowser() override;

  // Becomes UrlOpener::global()'s handler. account picks the "Continue as" link that names it;
  // empty takes the first.
  void install(const QString &account = {});
  void uninstall();

  // false: opening fails, as when no browser is installed. Addresses are still counted.
  void setOpens(bool opens) { willOpen = opens; }
  // false: opening succeeds but the page is not visited (the user has yet to choose).
  void setVisits(bool visits) { willVisit = visits; }

  [[nodiscard]] int openCount() const { return opened; }
  [[nodiscard]] QUrl lastOpened() const { return last; }

  // Signs a demo account (empty: the first) in to client through a stand-in browser, waiting up
  // to timeoutMs in an event loop of its own. Empty when a session came, else what went wrong.
  // The URL opener has no handler afterwards.
  [[nodiscard]] static QString signIn(BackendClient &client, const QString &account = {}, int timeoutMs = 20000);

  // The first "Continue as" link of an authorize page that names account (any when empty).
  [[nodiscard]] static QUrl continueLink(const QString &html, const QUrl &page, const QString &account);

Q_SIGNALS:
  void linkReady(const QUrl &link);
  void failed(const QString &reason);

private:
  bool open(const QUrl &url);
  void visit(const QUrl &authorize);

  QNetworkAccessManager network;
  QString account;
  bool installed = false;
  bool willOpen = true;
  bool willVisit = true;
  int opened = 0;
  QUrl last;
};

} // namespace quorval
