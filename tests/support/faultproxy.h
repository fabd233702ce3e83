#pragma once

// A loopback HTTP/1.1 proxy in front of a service, for tests of what the application does when
// the network fails: each request is passed on, or met by a fault chosen by its method and the
// start of its target (path and query). Only what the backend client sends is understood: one
// request at a time on a connection, bodies given by Content-Length.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <vector>

namespace quorval {

class FaultProxy : public QObject {
  Q_OBJECT

public:
  enum class Fault {
    Forward, // passed on to the service, its answer piped back
    Answer,  // answered here with a status and a JSON body, and the connection closed
    Hold,    // never answered; the connection stays open until the client gives up
    CutOff,  // passed on, but the answer ends after its head and part of its body
    Close,   // the connection closed at once, nothing answered
  };

  explicit FaultProxy(const QUrl &service, QObject *parent = nullptr);
  ~FaultProxy() override;

  // Listens on 127.0.0.1 (a free port the first time, the same one afterwards).
  bool start();
  [[nodiscard]] QUrl url() const;

  // The newest rule that matches a request decides; requests no rule matches are passed on.
  void answer(const QByteArray &method, const QByteArray &targetPrefix, int status, const QByteArray &jsonBody);
  void hold(const QByteArray &method, const QByteArray &targetPrefix);
  // The answer's head and its first bodyBytes bytes reach the client, then the connection closes.
  void cutOff(const QByteArray &method, const QByteArray &targetPrefix, qint64 bodyBytes);
  void close(const QByteArray &method, const QByteArray &targetPrefix);
  void clearRules();

  // Down: nothing listens (connections are refused) and every open connection is dropped.
  // Up again: listens on the same port.
  bool setDown(bool down);

  // Requests met by a fault (any rule but passing on) since the start, and how many of their
  // connections have ended since (a held one ends when the client stops waiting).
  [[nodiscard]] int faultsMet() const { return met; }
  [[nodiscard]] int faultsEnded() const { return ended; }

private:
  struct Rule {
    QByteArray method;
    QByteArray prefix;
    Fault fault = Fault::Forward;
    int status = 0;
    QByteArray body;
    qint64 bodyBytes = 0;
  };
  class Link;

  void addRule(Rule rule);
  void accept();
  [[nodiscard]] const Rule *ruleFor(const QByteArray &method, const QByteArray &target) const;
  void dropConnections();

  QUrl service;
  QTcpServer server;
  quint16 port = 0;
  std::vector<Rule> rules;
  std::vector<QPointer<Link>> links;
  int met = 0;
  int ended = 0;
};

} // namespace quorval
