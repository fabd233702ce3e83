#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorval {

// Keeps secrets (the login session, the sign-in verifier) in the system credential store
// (Secret Service through QtKeychain). When no credential store answers, secrets live in
// memory only for this run and memoryOnlyNotice() is emitted once. Removal always goes to the
// system store as well (a secret kept there by an earlier run must not come back), and reports
// whether it succeeded.
class CredentialStore : public QObject {
  Q_OBJECT
public:
  explicit CredentialStore(const QString &service = QStringLiteral("Quorval"), QObject *parent = nullptr);

  using ReadCallback = std::function<void(std::optional<QString>)>;
  using DoneCallback = std::function<void(bool ok)>;

  // Callbacks are always invoked exactly once, on this thread, within the store's timeout.
  void read(const QString &key, ReadCallback done);
  void write(const QString &key, const QString &value, DoneCallback done = {});
  // done(false) when the system store could not confirm the removal (the secret may still be
  // there); the copy in memory is gone either way.
  void remove(const QString &key, DoneCallback done = {});

  [[nodiscard]] bool isMemoryOnly() const { return memoryOnly || forcedMemoryOnly; }
  // Forces the memory-only path (no system store is touched, not even for removal).
  void setMemoryOnly(bool on) { forcedMemoryOnly = on; }
  [[nodiscard]] QString service() const { return serviceName; }

  static constexpr int TimeoutMs = 8000;
  // How long a call waits for the system store (default TimeoutMs).
  void setTimeout(int ms) { timeoutMs = ms; }

Q_SIGNALS:
  void memoryOnlyNotice(const QString &message);

private:
  void fallBackToMemory(const QString &reason);

  QString serviceName;
  bool memoryOnly = false;       // the system store failed once: reads and writes stay in memory
  bool forcedMemoryOnly = false; // set by the owner: the system store is never touched
  bool noticeGiven = false;
  int timeoutMs = TimeoutMs;
  QHash<QString, QString> memory;
};

} // namespace quorval
