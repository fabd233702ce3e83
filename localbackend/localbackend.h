#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace quorval::local {

// A stand-in for the hosted Supabase project, served on 127.0.0.1: auth (authorize page with
// demo accounts, PKCE, refresh, user, logout), REST reads and the papers bucket.
class LocalBackend : public QObject {
  Q_OBJECT
public:
  explicit LocalBackend(QObject *parent = nullptr);
  ~LocalBackend() override;

  // contentDir holds papers/, app_settings.json, accounts.json (the demo/ layout); stateDir is
  // writable and keeps the signing secret, the anonymous key and refresh tokens across runs.
  // port 0 picks a free port. False with *error set when it cannot listen.
  bool start(const QString &contentDir, const QString &stateDir, quint16 port = 0, QString *error = nullptr);

  [[nodiscard]] QUrl url() const; // http://127.0.0.1:PORT
  [[nodiscard]] quint16 port() const;
  [[nodiscard]] QString anonKey() const;      // a JWT with role "anon", signed with the secret
  [[nodiscard]] QStringList accounts() const; // demo e-mail addresses

  // Redirect addresses that authorize accepts (default: quorval://login-callback).
  void setAllowedRedirects(const QStringList &redirects);
  // Lifetime of access tokens issued from now on (default 3600 s).
  void setAccessTokenLifetime(int seconds);
  // A connection is closed when a request has not arrived in full within ms of the connection
  // or of the previous answer (default 10 s), so idle and unfinished connections do not pile up.
  void setRequestTimeout(int ms);
  // Moves this server's clock by seconds (tests let tokens, codes and signed addresses expire).
  void setClockSkewForTesting(qint64 seconds);
  // Number of requests served so far (tests check that nothing was asked).
  [[nodiscard]] int requestCount() const;

  // The demo content shipped with this build (source tree's demo/ folder or installed copy).
  [[nodiscard]] static QString defaultContentDir();

private:
  friend class Server;
  struct Impl;
  std::unique_ptr<Impl> d;
};

} // namespace quorval::local
