/*
 * A loopback proxy for tests that sits between a client and the service. It accepts client
 * connections, and for each one a Link cuts the incoming bytes into whole HTTP requests: the head
 * runs up to the blank line and the body length comes from Content-Length. For each request the
 * Link asks the proxy for the newest rule matching its method and target prefix. It then either
 * forwards the request or applies the rule's fault. The proxy owns the listener, the rules, the
 * met/ended counters that Links update, and weak pointers to live Links, so setDown and the
 * destructor can drop every open connection.
 */
#include "faultproxy.h"

#include <QTcpSocket>

#include <algorithm>

namespace quorval {

namespace {

// A head still unterminated past 64 KiB drops the connection, as does a declared body over 16 MiB.
constexpr qsizetype MaxHeadBytes = 64 * 1024;
constexpr qint64 MaxBodyBytes = 16 * 1024 * 1024;

// Only used to build Answer replies; a status not listed gets the phrase "Status", e.g. 418 gives
// "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status) {
  switch (status) {
  case 200:
    return "OK";
  case 400:
    return "Bad Request";
  case 401:
    return "Unauthorized";
  case 403:
    return "Forbidden";
  case 404:
    return "Not Found";
  case 500:
    return "Internal Server Error";
  case 503:
    return "Service Unavailable";
  default:
    return "Status";
  }
}

// The declared body length of a request head (its lines after the request line), or -1 when it
// cannot be read.
qint64 contentLength(const QByteArray &head) {
  // Lines keep their trailing '\r', which trimmed() removes; index 0, the request line, is
  // skipped. Only the first Content-Length line is read, its name compared case-insensitively:
  // "content-length: 12\r" gives 12, while "-3" or "abc" gives -1.
  const QList<QByteArray> lines = head.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon < 0 || lines[i].left(colon).trimmed().toLower() != "content-length")
      continue;
    bool ok = false;
    const qint64 length = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
  }
  // No Content-Length header means no body.
  return 0;
}

} // namespace

// One client connection, and the connection to the service it is passed on to (opened with the
// first request that goes there).
class FaultProxy::Link : public QObject {
public:
  // The client socket is reparented to the Link so it is deleted with it. Reading starts at once
  // so bytes already buffered do not wait for another readyRead.
  Link(FaultProxy *owner, QTcpSocket *socket) : QObject(owner), proxy(owner), client(socket) {
    client->setParent(this);
    connect(client, &QTcpSocket::readyRead, this, &Link::readRequests);
    connect(client, &QTcpSocket::disconnected, this, &Link::drop);
    connect(client, &QTcpSocket::errorOccurred, this, &Link::drop);
    readRequests();
  }

  // Both connections go at once.
  void drop() {
    // abort() below can emit disconnected or errorOccurred, which call drop() again. The flag
    // makes that a no-op, so ended is counted at most once per Link.
    if (dropped)
      return;
    dropped = true;
    if (faulted)
      ++proxy->ended;
    client->abort();
    if (service)
      service->abort();
    deleteLater();
  }

private:
  void readRequests() {
    // Loops so several requests already in pending are handled one after another. It stops after
    // an Answer, Close or cut (ending), after a Hold, or once dropped.
    while (!dropped && !ending && !held) {
      pending += client->readAll();
      const qsizetype headEnd = pending.indexOf("\r\n\r\n");
      if (headEnd < 0) {
        if (pending.size() > MaxHeadBytes)
          drop();
        return;
      }
      const QByteArray head = pending.left(headEnd);
      const qint64 length = contentLength(head);
      if (length < 0 || length > MaxBodyBytes) {
        drop();
        return;
      }
      // E.g. headEnd 100 and Content-Length 20: 100 + 4 + 20 = 124 bytes make one request, and the
      // rest stays in pending.
      const qsizetype total = headEnd + 4 + length;
      if (pending.size() < total)
        return;
      const QByteArray request = pending.left(total);
      pending.remove(0, total);
      // "GET /v1/items?x=1 HTTP/1.1" splits into method "GET" and target "/v1/items?x=1"; a line
      // with no space drops the connection.
      const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
      if (requestLine.size() < 2) {
        drop();
        return;
      }
      handle(proxy->ruleFor(requestLine[0], requestLine[1]), request);
    }
  }

  void handle(const Rule *rule, const QByteArray &request) {
    // No matching rule forwards. Any other fault has a rule, so rule is never dereferenced null
    // below.
    const Fault fault = rule ? rule->fault : Fault::Forward;
    if (fault != Fault::Forward) {
      // met counts requests; faulted marks the Link so drop() later counts its end in ended.
      ++proxy->met;
      faulted = true;
    }
    switch (fault) {
    case Fault::Forward:
      pass(request);
      break;
    case Fault::Answer:
      // ending stops further reading. disconnectFromHost closes only after the written reply has
      // gone out.
      ending = true;
      client->write("HTTP/1.1 " + QByteArray::number(rule->status) + ' ' + reasonPhrase(rule->status) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(rule->body.size()) +
                    "\r\nConnection: close\r\n\r\n" + rule->body);
      client->disconnectFromHost();
      break;
    case Fault::Hold:
      // No reply and no further reading; the connection lives until the client disconnects, which
      // calls drop().
      held = true;
      break;
    case Fault::CutOff:
      // Set before forwarding so answerFromService starts cutting from the first byte of the
      // answer.
      cutAfter = rule->bodyBytes;
      pass(request);
      break;
    case Fault::Close:
      ending = true;
      client->disconnectFromHost();
      break;
    }
  }

  void pass(const QByteArray &request) {
    if (!service) {
      service = new QTcpSocket(this);
      // std::exchange writes the queued requests and empties toService in one step.
      connect(service, &QTcpSocket::connected, this, [this]() { service->write(std::exchange(toService, {})); });
      connect(service, &QTcpSocket::readyRead, this, &Link::answerFromService);
      // The service ended the connection: so does the client's, once what came is written.
      connect(service, &QTcpSocket::disconnected, this, &Link::endClient);
      connect(service, &QTcpSocket::errorOccurred, this, &Link::endClient);
      service->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(proxy->service.port()));
    }
    // While still connecting, requests are queued in toService and sent by the connected handler.
    if (service->state() == QAbstractSocket::ConnectedState)
      service->write(request);
    else
      toService += request;
  }

  void answerFromService() {
    // Read even when discarding, so the service's bytes do not pile up in its socket.
    const QByteArray bytes = service->readAll();
    if (dropped || ending)
      return;
    if (cutAfter < 0) {
      client->write(bytes);
      return;
    }
    // Cutting: the head whole, then cutAfter bytes of the body, then the end.
    cutAnswer += bytes;
    const qsizetype headEnd = cutAnswer.indexOf("\r\n\r\n");
    if (headEnd < 0)
      return;
    // E.g. a head ending at 90 and cutAfter 10: 90 + 4 + 10 = 104 bytes reach the client. Anything
    // past that is discarded with the service connection.
    const qsizetype wanted = headEnd + 4 + cutAfter;
    if (cutAnswer.size() < wanted)
      return;
    client->write(cutAnswer.left(wanted));
    service->abort();
    endClient();
  }

  void endClient() {
    // Runs once; later calls from the service's disconnected or error signals do nothing.
    if (dropped || ending)
      return;
    ending = true;
    client->disconnectFromHost();
  }

  FaultProxy *proxy;
  QTcpSocket *client;
  // Null until the first forwarded request.
  QTcpSocket *service = nullptr;
  QByteArray pending;   // bytes of requests not yet handled
  QByteArray toService; // requests waiting for the service's connection
  // The answer gathered while cutting, until head and cutAfter body bytes are present.
  QByteArray cutAnswer;
  qint64 cutAfter = -1; // body bytes to let through before cutting off; -1 passes all
  // Set by Hold; readRequests then never reads again on this connection.
  bool held = false;
  bool faulted = false; // a fault met a request of this connection
  bool ending = false;  // nothing more is read or answered on this connection
  bool dropped = false;
};

FaultProxy::FaultProxy(const QUrl &serviceUrl, QObject *parent) : QObject(parent), service(serviceUrl) {
  connect(&server, &QTcpServer::newConnection, this, &FaultProxy::accept);
}

FaultProxy::~FaultProxy() {
  // The listener closes first so no new connection arrives while the existing ones are dropped.
  server.close();
  dropConnections();
}

bool FaultProxy::start() {
  // port is 0 only before the first successful listen, which picks a free port. That port is kept,
  // so a restart after setDown(true) binds the same one and fails if it is taken.
  if (server.isListening())
    return true;
  if (!server.listen(QHostAddress::LocalHost, port))
    return false;
  port = server.serverPort();
  return true;
}

QUrl FaultProxy::url() const {
  // Built from the remembered port, so it carries port 0 before the first start().
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

void FaultProxy::addRule(Rule rule) {
  // Appended: ruleFor scans from the back, so a later rule for the same method and prefix
  // overrides an earlier one.
  rules.push_back(std::move(rule));
}

void FaultProxy::answer(const QByteArray &method, const QByteArray &targetPrefix, int status,
                        const QByteArray &jsonBody) {
  addRule({method, targetPrefix, Fault::Answer, status, jsonBody, 0});
}

void FaultProxy::hold(const QByteArray &method, const QByteArray &targetPrefix) {
  addRule({method, targetPrefix, Fault::Hold, 0, {}, 0});
}

void FaultProxy::cutOff(const QByteArray &method, const QByteArray &targetPrefix, qint64 bodyBytes) {
  // A negative count is clamped to 0, letting only the head through.
  addRule({method, targetPrefix, Fault::CutOff, 0, {}, std::max<qint64>(0, bodyBytes)});
}

void FaultProxy::close(const QByteArray &method, const QByteArray &targetPrefix) {
  addRule({method, targetPrefix, Fault::Close, 0, {}, 0});
}

void FaultProxy::clearRules() {
  rules.clear();
}

// The method must match exactly and case-sensitively; an empty prefix matches every target of that
// method. The pointer is into rules, and handle() uses it before any rule can be added.
const FaultProxy::Rule *FaultProxy::ruleFor(const QByteArray &method, const QByteArray &target) const {
  for (auto it = rules.rbegin(); it != rules.rend(); ++it)
    if (it->method == method && target.startsWith(it->prefix))
      return &*it;
  return nullptr;
}

bool FaultProxy::setDown(bool down) {
  if (!down)
    return start();
  // Closing the listener makes new connections refused; existing ones are cut as well.
  server.close();
  dropConnections();
  return true;
}

void FaultProxy::accept() {
  // Links delete themselves via deleteLater, which nulls their QPointer; those entries are pruned
  // before new ones are added.
  std::erase_if(links, [](const QPointer<Link> &link) { return link.isNull(); });
  while (QTcpSocket *socket = server.nextPendingConnection())
    links.emplace_back(new Link(this, socket));
}

void FaultProxy::dropConnections() {
  // The list is emptied first; Links already deleted are skipped.
  for (const QPointer<Link> &link : std::exchange(links, {}))
    if (link)
      link->drop();
}

} // namespace quorval
