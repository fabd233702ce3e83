#pragma once

// A plain HTTP/1.1 server on 127.0.0.1 standing in for the hosted service in client tests: every
// request goes to a handler, which answers at once, keeps the exchange to answer later, streams a
// long body or drops the connection. One request per connection.

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>

class StandInServer : public QObject {
public:
  struct Exchange {
    QByteArray method;
    QByteArray target;                     // path and query as sent
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QPointer<QTcpSocket> socket;
    qint64 streamed = 0; // bytes of a streamed body handed to the connection

    [[nodiscard]] bool answered() const { return !socket || socket->state() != QAbstractSocket::ConnectedState; }

    void answer(int status, const QByteArray &content, const QByteArray &type = "application/json") {
      if (!socket)
        return;
      socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: " + type +
                    "\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\nConnection: close\r\n\r\n" +
                    content);
      socket->disconnectFromHost();
    }

    // Closes the connection without an answer.
    void drop() {
      if (socket)
        socket->abort();
    }

    // A 200 answer of total bytes of filler, framed by the connection's end, written a piece at a
    // time as the peer reads.
    static void stream(const std::shared_ptr<Exchange> &self, qint64 total) {
      QTcpSocket *s = self->socket;
      if (!s)
        return;
      s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
      const auto more = [self, total, s] {
        const QByteArray piece(256 * 1024, ' ');
        while (self->streamed < total && s->bytesToWrite() < 1024 * 1024) {
          s->write(piece);
          self->streamed += piece.size();
        }
        if (self->streamed >= total && s->bytesToWrite() == 0)
          s->disconnectFromHost();
      };
      QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
      more();
    }
  };
  using Handler = std::function<void(const std::shared_ptr<Exchange> &)>;

  bool start() {
    connect(&server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *socket = server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { read(socket, *buffer); });
      }
    });
    return server.listen(QHostAddress::LocalHost, 0);
  }
  [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())); }
  void setHandler(Handler h) { handler = std::move(h); }

  // Method and target of every request, in order.
  QList<QByteArray> requests;

private:
  void read(QTcpSocket *socket, QByteArray &buffer) {
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
      return;
    auto exchange = std::make_shared<Exchange>();
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
      return socket->abort();
    exchange->method = requestLine.at(0);
    exchange->target = requestLine.at(1);
    for (const QByteArray &line : lines.mid(1)) {
      const qsizetype colon = line.indexOf(':');
      if (colon > 0)
        exchange->headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qint64 length = exchange->headers.value("content-length").toLongLong();
    if (buffer.size() < end + 4 + length)
      return;
    exchange->body = buffer.mid(end + 4, length);
    exchange->socket = socket;
    buffer.clear();
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    requests << exchange->method + ' ' + exchange->target;
    if (handler)
      handler(exchange);
    else
      exchange->answer(404, R"({"message":"no handler"})");
  }

  QTcpServer server;
  Handler handler;
};
