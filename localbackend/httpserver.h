#pragma once

#include "localbackend_p.h"

#include <QAbstractHttpServer>
#include <QTcpServer>

#include <functional>

namespace quorval::local {

// The HTTP layer: every request goes to Impl::route, every reply is written out here.
class Server : public QAbstractHttpServer {
public:
  explicit Server(LocalBackend::Impl *impl);

protected:
  bool handleRequest(const QHttpServerRequest &incoming, QTcpSocket *socket) override;
  void missingHandler(const QHttpServerRequest &incoming, QTcpSocket *socket) override;

private:
  Reply answer(const QHttpServerRequest &incoming);

  LocalBackend::Impl *impl;
};

// Hands each connection to the HTTP layer with a watch in front of it, which closes it when a
// request is slow to arrive and answers one that is too large.
class WatchedTcpServer : public QTcpServer {
public:
  explicit WatchedTcpServer(const int *timeoutMs);
  // Runs once, when the first connection arrives and before it is handed on.
  void setFirstConnectionHook(std::function<void()> hook) { firstConnection = std::move(hook); }

protected:
  void incomingConnection(qintptr descriptor) override;

private:
  const int *timeoutMs; // read for each new connection
  std::function<void()> firstConnection;
};

} // namespace quorval::local
