#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

namespace quorval {

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), serverName(name) {
  connect(&server, &QLocalServer::newConnection, this, [this]() {
    while (QLocalSocket *socket = server.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
        // One link a line; a link is short, anything huge is not ours.
        while (socket->canReadLine()) {
          const QString link = QString::fromUtf8(socket->readLine()).trimmed();
          socket->write("ok\n");
          // An empty line: a second start without a link, asking us to the front.
          if (link.isEmpty())
            Q_EMIT activateRequested();
          else
            Q_EMIT linkReceived(link);
        }
        if (socket->bytesAvailable() > 64 * 1024)
          socket->abort();
      });
    }
  });
}

QString SingleInstance::defaultName() {
  const QString custom = qEnvironmentVariable("QUORVAL_INSTANCE");
  if (!custom.isEmpty())
    return custom;
  // Per user: the home folder names the user without asking the system.
  const QByteArray who = QDir::homePath().toUtf8() + qgetenv("USER");
  return QStringLiteral("quorval-") +
         QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::listen() {
  // Two starts at the same moment must not both take the name: one at a time from here.
  QLockFile lock(QDir::temp().filePath(serverName + QStringLiteral(".lock")));
  lock.setStaleLockTime(10000);
  lock.tryLock(5000);
  // Someone answering on the name is the running instance.
  QLocalSocket probe;
  probe.connectToServer(serverName);
  if (probe.waitForConnected(500))
    return false;
  // Otherwise any socket file is left over from a crashed run: take its place.
  QLocalServer::removeServer(serverName);
  server.setSocketOptions(QLocalServer::UserAccessOption);
  return server.listen(serverName);
}

bool SingleInstance::sendToRunning(const QString &link, const QString &name, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs))
    return false;
  QByteArray line = link.toUtf8();
  line.replace('\n', ' ');
  socket.write(line + '\n');
  if (!socket.waitForBytesWritten(timeoutMs))
    return false;
  // Wait for the acknowledgement so the link is not lost when we exit.
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(timeoutMs))
      return false;
  }
  return socket.readLine().trimmed() == "ok";
}

} // namespace quorval
