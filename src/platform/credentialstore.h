#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorval {

// Keeps secrets (the login session, the sign-in verifier) in the system credential store
// (Secret Service through QtKeychain). When no credential store answers, secrets live in
// memory only for this run and memoryOnlyNotice() is emitted once.
class CredentialStore : public QObject {
  Q_OBJECT
public:
  explicit CredentialStore(const QString &service = QStringLiteral("Quorval"), QObject *parent = nullptr);

  using ReadCallback = std::function<void(std::optional<QString>)>;
  using DoneCallback = std::function<void(bool ok)>;

  // Callbacks are always invoked exactly once, on this thread, within the store's timeout.
  void read(const QString &key, ReadCallback done);
  void write(const QString &key, const QString &value, DoneCallback done = {});
  void remove(const QString &key, DoneCallback done = {});

  [[nodiscard]] bool isMemoryOnly() const { return memoryOnly; }
  // Forces the memory-only path (no system store is touched).
  void setMemoryOnly(bool on) { memoryOnly = on; }
  [[nodiscard]] QString service() const { return serviceName; }

  static constexpr int TimeoutMs = 8000;

Q_SIGNALS:
  void memoryOnlyNotice(const QString &message);

private:
  void fallBackToMemory(const QString &reason);

  QString serviceName;
  bool memoryOnly = false;
  bool noticeGiven = false;
  QHash<QString, QString> memory;
};

} // namespace quorval
