// The HTTP layer: connections watched for time and size, requests handed to the router.
#include "httpserver.h"
#include "localbackendlog.h"

#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTcpSocket>
#include <QTimer>

#include <limits>

#include <utility>

namespace quorval::local {

namespace {

// Watches one connection: closes it when a request has not arrived in full in time, and answers
// a request whose head or body is too large before it is read any further. Its readyRead
// handler is connected before the HTTP layer's, so it sees every byte first.
class ConnectionWatch : public QObject {
public:
  ConnectionWatch(QTcpSocket *socket, int timeoutMs) : QObject(socket), socket(socket) {
    timer.setSingleShot(true);
    timer.setInterval(timeoutMs);
    connect(&timer, &QTimer::timeout, this, [this] { expire(); });
    connect(socket, &QTcpSocket::readyRead, this, [this] { look(); });
    timer.start();
  }

  // A request has been answered: the next one starts afresh.
  void requestHandled() {
    head.clear();
    headDone = false;
    received = 0;
    if (!refused)
      timer.start();
  }

  // The watch of socket, if any.
  static ConnectionWatch *of(QTcpSocket *socket) {
    for (QObject *child : socket->children()) // no meta-object of its own, so no findChild
      if (auto *watch = dynamic_cast<ConnectionWatch *>(child))
        return watch;
    return nullptr;
  }

private:
  void look() {
    const qint64 fresh = socket->bytesAvailable();
    received += fresh;
    if (!headDone) {
      head += socket->peek(std::min<qint64>(fresh, MaxHeaderBytes + 4 - head.size()));
      const qsizetype end = head.indexOf("\r\n\r\n");
      if (end >= 0) {
        headDone = true;
        if (declaredLength(head.left(end)) > MaxBodyBytes)
          return refuse(413, "Payload Too Large");
      } else if (head.size() > MaxHeaderBytes) {
        return refuse(431, "Request Header Fields Too Large");
      }
    }
    if (received > MaxHeaderBytes + MaxBodyBytes + 64 * 1024) // room for chunk framing
      refuse(413, "Payload Too Large");
  }

  static qint64 declaredLength(const QByteArray &headBlock) {
    for (const QByteArray &line : headBlock.split('\n')) {
      const qsizetype colon = line.indexOf(':');
      if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint64 n = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok ? n : std::numeric_limits<qint64>::max();
      }
    }
    return 0;
  }

  // Answers and closes; the HTTP layer no longer reads from this connection.
  void refuse(int status, const char *reason) {
    refused = true;
    timer.stop();
    // The HTTP layer's handler goes (and this one with it); what still comes is thrown away.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(socket, &QTcpSocket::readyRead, this, [this] { socket->readAll(); });
    if (socket->isTransactionStarted())
      socket->commitTransaction();
    socket->readAll();
    const QByteArray body = QByteArray::fromStdString(ordered_json{
        {"statusCode", QByteArray::number(status).toStdString()},
        {"error", reason},
        {"message", reason}}.dump());
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                  "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Closed a little later, so that what the peer has already sent is read and the answer
    // is not lost to a reset.
    QTimer::singleShot(200, socket, [s = socket] {
      s->readAll();
      s->disconnectFromHost();
    });
    QTimer::singleShot(2000, socket, [s = socket] { s->abort(); }); // a peer that never reads
  }

  void expire() {
    socket->abort();
    socket->deleteLater(); // also when the HTTP layer has let go of it after a parse error
  }

  QTcpSocket *socket;
  QTimer timer;
  QByteArray head;
  bool headDone = false;
  qint64 received = 0;
  bool refused = false;
};

// "Get", "Post", … for the debug lines.
const char *methodName(QHttpServerRequest::Method method) {
  const char *name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
  return name ? name : "Unknown";
}

} // namespace

Server::Server(LocalBackend::Impl *impl) : impl(impl) {}

bool Server::handleRequest(const QHttpServerRequest &incoming, QTcpSocket *socket) {
  Reply reply;
  // No fault of a handler ends the server (it may run inside the application).
  try {
    reply = answer(incoming);
  } catch (const std::exception &e) {
    qCWarning(lcLocalBackend).noquote() << "a request failed:" << e.what();
    reply = Reply::json(500, {{"message", "An unexpected error occurred"}});
  } catch (...) {
    qCWarning(lcLocalBackend).noquote() << "a request failed";
    reply = Reply::json(500, {{"message", "An unexpected error occurred"}});
  }
  // The path alone: queries carry codes and signed-address tokens, which stay out of logs.
  qCDebug(lcLocalBackend).noquote() << methodName(incoming.method()) << incoming.url().path() << reply.status;

  auto responder = makeResponder(incoming, socket);
  responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
  if (!reply.contentType.isEmpty())
    responder.writeHeader("Content-Type", reply.contentType);
  for (const auto &[name, value] : reply.headers)
    responder.writeHeader(name, value);
  responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
  responder.writeBody(reply.body);
  if (ConnectionWatch *watch = ConnectionWatch::of(socket))
    watch->requestHandled();
  return true;
}

void Server::missingHandler(const QHttpServerRequest &incoming, QTcpSocket *socket) {
  makeResponder(incoming, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

Reply Server::answer(const QHttpServerRequest &incoming) {
  ++impl->requests;
  if (incoming.body().size() > MaxBodyBytes)
    return Reply::json(413, {{"statusCode", "413"}, {"error", "Payload Too Large"}, {"message", "Payload Too Large"}});
  Request request;
  request.method = incoming.method();
  request.path = incoming.url().path(QUrl::FullyEncoded).toUtf8();
  request.query = QUrlQuery(incoming.url().query(QUrl::FullyEncoded));
  request.body = incoming.body();
  for (const auto &[name, value] : incoming.headers())
    request.headers.emplace_back(name.toLower(), value);
  return impl->route(request);
}

WatchedTcpServer::WatchedTcpServer(const int *timeoutMs) : timeoutMs(timeoutMs) {}

void WatchedTcpServer::incomingConnection(qintptr descriptor) {
  auto *socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  new ConnectionWatch(socket, *timeoutMs);
  if (firstConnection)
    std::exchange(firstConnection, {})();
  addPendingConnection(socket);
}

} // namespace quorval::local
