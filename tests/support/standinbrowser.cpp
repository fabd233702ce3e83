/*
 * Acts as the system browser in tests. Once installed, UrlOpener's handler calls open(), which
 * counts and records each URL and, when allowed, queues a visit. visit() fetches the authorize
 * page following safe redirects and picks the "Continue as" anchor for the chosen account. It then
 * fetches that link without following its redirect, emitting linkReady with a quorval-scheme
 * Location or failed with a reason. signIn feeds linkReady to a BackendClient and waits in a local
 * event loop for a session, an error or the timeout.
 */
#include "standinbrowser.h"

#include "backendclient.h"
#include "urlopener.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTimer>

namespace quorval {

namespace {

QString plainText(const QString &html) {
  // Turns an anchor's inner HTML into text with runs of whitespace collapsed, so "Continue
  // <b>as</b>\n x" still reads "Continue as x".
  return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString unescapeAttribute(QString value) {
  // Undoes entity escaping in an href, e.g. "?a=1&amp;b=2" becomes "?a=1&b=2".
  value.replace(QLatin1String("&amp;"), QLatin1String("&"));
  value.replace(QLatin1String("&quot;"), QLatin1String("\""));
  value.replace(QLatin1String("&#39;"), QLatin1String("'"));
  value.replace(QLatin1String("&lt;"), QLatin1String("<"));
  value.replace(QLatin1String("&gt;"), QLatin1String(">"));
  return value;
}

} // namespace

StandInBrowser::StandInBrowser(QObject *parent) : QObject(parent) {}

StandInBrowser::~StandInBrowser() {
  uninstall();
}

void StandInBrowser::install(const QString &chosenAccount) {
  account = chosenAccount;
  installed = true;
  // The handler captures this, so the destructor calls uninstall() to remove it.
  UrlOpener::global().setHandler([this](const QUrl &url) { return open(url); });
}

void StandInBrowser::uninstall() {
  // Does nothing unless install() ran since the last uninstall(), so destroying a never-installed
  // object leaves the opener's handler alone.
  if (!installed)
    return;
  installed = false;
  UrlOpener::global().setHandler({});
}

QString StandInBrowser::signIn(BackendClient &client, const QString &account, int timeoutMs) {
  // A local browser whose destructor uninstalls it on every return path.
  StandInBrowser browser;
  browser.install(account);
  QEventLoop loop;
  QString failure;
  const auto fail = [&](const QString &reason) {
    // Each failure overwrites the last one; an empty reason is replaced so failure is never empty
    // after a failure.
    failure = reason.isEmpty() ? QStringLiteral("the sign-in failed") : reason;
    loop.quit();
  };
  connect(&browser, &StandInBrowser::linkReady, &loop, [&](const QUrl &link) { client.handleCallbackLink(link); });
  connect(&browser, &StandInBrowser::failed, &loop, fail);
  connect(&client, &BackendClient::authStateChanged, &loop, [&](const AuthEvent &event) {
    if (event.session)
      loop.quit();
  });
  connect(&client, &BackendClient::authError, &loop, fail);
  // The timer is parented to the loop, so it cannot fire after signIn returns.
  QTimer::singleShot(timeoutMs, &loop, [&]() { fail(QStringLiteral("no session in time")); });
  client.signInWithGoogle(&loop, [&](const QString &error) {
    if (!error.isEmpty())
      fail(error);
  });
  // The session or an error may already have come during signInWithGoogle; exec() would then wait
  // for nothing until the timeout.
  if (!client.hasSession() && failure.isEmpty())
    loop.exec();
  if (!client.hasSession() && failure.isEmpty())
    failure = QStringLiteral("no session");
  // The session decides: even if a failure was recorded, having a session returns empty.
  return client.hasSession() ? QString() : failure;
}

bool StandInBrowser::open(const QUrl &url) {
  // Counted and recorded even when opening is refused.
  ++opened;
  last = url;
  if (!willOpen)
    return false;
  if (willVisit)
    QMetaObject::invokeMethod(
        this, [this, url]() { visit(url); }, Qt::QueuedConnection);
  return true;
}

QUrl StandInBrowser::continueLink(const QString &html, const QUrl &page, const QString &account) {
  // Captures each anchor's quoted href (group 1) and inner HTML (group 2), across lines and in any
  // case.
  static const QRegularExpression anchor(QStringLiteral(R"(<a\s[^>]*href\s*=\s*["']([^"']+)["'][^>]*>(.*?)</a>)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
  for (auto it = anchor.globalMatch(html); it.hasNext();) {
    const auto match = it.next();
    const QString text = plainText(match.captured(2));
    if (!text.contains(QLatin1String("Continue as"), Qt::CaseInsensitive))
      continue;
    if (!account.isEmpty() && !text.contains(account, Qt::CaseInsensitive))
      continue;
    // The href is resolved against the page's final URL, so a relative "/choose?a=1" gains the
    // page's scheme and host.
    return page.resolved(QUrl(unescapeAttribute(match.captured(1))));
  }
  return {};
}

void StandInBrowser::visit(const QUrl &authorize) {
  QNetworkRequest request(authorize);
  // Redirects are followed unless they go from https to http; the transfer is abandoned after 15 s
  // without data.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(15000);
  QNetworkReply *page = network.get(request);
  connect(page, &QNetworkReply::finished, this, [this, page]() {
    page->deleteLater();
    const QString html = QString::fromUtf8(page->readAll());
    if (page->error() != QNetworkReply::NoError) {
      Q_EMIT failed(QStringLiteral("authorize page: ") + page->errorString());
      return;
    }
    const QUrl next = continueLink(html, page->url(), account);
    if (!next.isValid()) {
      Q_EMIT failed(QStringLiteral("no \"Continue as\" link on the authorize page"));
      return;
    }
    // The last step redirects to quorval://…; a browser would hand that to the desktop.
    QNetworkRequest choose(next);
    choose.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    choose.setTransferTimeout(15000);
    QNetworkReply *redirect = network.get(choose);
    connect(redirect, &QNetworkReply::finished, this, [this, redirect]() {
      redirect->deleteLater();
      const QUrl location(QString::fromUtf8(redirect->rawHeader("Location")));
      if (location.scheme() != QLatin1String("quorval")) {
        Q_EMIT failed(QStringLiteral("the account link did not lead to a quorval:// link (status %1)")
                          .arg(redirect->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        return;
      }
      Q_EMIT linkReady(location);
    });
  });
}

} // namespace quorval
