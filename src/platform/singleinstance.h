#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quorval {

// One running Quorval per user: later processes hand their quorval:// link to the first
// over a per-user local socket and exit.
class SingleInstance : public QObject {
  Q_OBJECT
public:
  // name defaults to a per-user socket name; tests pass their own.
  explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);

  [[nodiscard]] static QString defaultName();

  // Starts listening. False when another instance already listens on the name.
  bool listen();

  // Hands a link to the running instance; true once it has been delivered. An empty link asks
  // the running instance to come to the front.
  static bool sendToRunning(const QString &link, const QString &name = defaultName(), int timeoutMs = 3000);

Q_SIGNALS:
  void linkReceived(const QString &link);
  // A second start without a link.
  void activateRequested();

private:
  QString serverName;
  QLocalServer server;
};

} // namespace quorval
