// LocalBackend itself: starting the server, its settings, and where the demo content is.
#include "localbackend.h"
#include "httpserver.h"
#include "localbackend_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef QUORVAL_DEMO_DIR
#define QUORVAL_DEMO_DIR ""
#endif

namespace quorval::local {

LocalBackend::LocalBackend(QObject *parent) : QObject(parent), d(std::make_unique<Impl>()) {
  d->q = this;
}

LocalBackend::~LocalBackend() {
  if (d->server)
    delete d->server; // and the listener it took
  else
    delete d->listener;
}

bool LocalBackend::start(const QString &contentDir, const QString &stateDir, quint16 port, QString *error) {
  QString message;
  if (!error)
    error = &message;
  if (d->listener) {
    *error = QStringLiteral("the local backend is already running");
    return false;
  }
  d->contentDir = QDir(contentDir).absolutePath();
  d->stateDir = QDir(stateDir).absolutePath();
  if (!d->loadContent(error) || !d->loadState(error))
    return false;

  auto *tcp = new WatchedTcpServer(&d->requestTimeoutMs);
  if (!tcp->listen(QHostAddress::LocalHost, port)) {
    *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(tcp->errorString());
    delete tcp;
    return false;
  }
  // The HTTP layer readies the TLS libraries when it is made, which would cost the start of the
  // program that embeds this backend; it is made when the first connection arrives instead.
  d->listener = tcp;
  tcp->setFirstConnectionHook([impl = d.get(), tcp]() {
    impl->server = new Server(impl);
    impl->server->bind(tcp); // the HTTP server now owns it
  });
  d->baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(tcp->serverPort()));
  return true;
}

QUrl LocalBackend::url() const {
  return d->baseUrl;
}

quint16 LocalBackend::port() const {
  return static_cast<quint16>(d->baseUrl.port(0));
}

QString LocalBackend::anonKey() const {
  return d->anonKey;
}

QStringList LocalBackend::accounts() const {
  QStringList emails;
  for (const Account &a : d->accounts)
    emails << a.email;
  return emails;
}

void LocalBackend::setAllowedRedirects(const QStringList &redirects) {
  d->allowedRedirects = redirects;
}

void LocalBackend::setAccessTokenLifetime(int seconds) {
  d->accessLifetime = seconds;
}

void LocalBackend::setRequestTimeout(int ms) {
  d->requestTimeoutMs = ms;
}

void LocalBackend::setClockSkewForTesting(qint64 seconds) {
  d->clockSkew = seconds;
}

int LocalBackend::requestCount() const {
  return d->requests;
}

QString LocalBackend::defaultContentDir() {
  // An installed copy beside the program wins over the source tree's folder.
  if (QCoreApplication::instance()) {
    const QDir app(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
         {app.filePath(QStringLiteral("../share/quorval/demo")), app.filePath(QStringLiteral("demo"))})
      if (QFileInfo::exists(candidate + QStringLiteral("/accounts.json")))
        return QDir(candidate).canonicalPath();
  }
  return QStringLiteral(QUORVAL_DEMO_DIR);
}

} // namespace quorval::local
