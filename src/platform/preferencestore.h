#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace quorval {

// The per-user key-value store: booleans, texts and lists of texts in one JSON file.
// Every change is written atomically; a file that cannot be read is kept aside, never overwritten.
class PreferenceStore : public QObject {
  Q_OBJECT
public:
  // A temporary file of a write older than this is a leftover of a write that was cut off.
  static constexpr int AbandonedWriteSeconds = 60;

  // Opens (or starts) the store at filePath. A corrupt file is renamed to
  // "<file>.corrupt-<timestamp>" and the store starts empty.
  explicit PreferenceStore(const QString &filePath, QObject *parent = nullptr);

  // The default file: $QUORVAL_DATA_DIR/preferences.json, else the per-user data folder.
  [[nodiscard]] static QString defaultFilePath();

  // The process-wide store, opened at the default path on first use (or the one set by setGlobal).
  static PreferenceStore &global();
  static void setGlobal(PreferenceStore *store);

  [[nodiscard]] QString filePath() const { return path; }
  [[nodiscard]] bool contains(const QString &key) const;
  [[nodiscard]] bool getBool(const QString &key, bool fallback = false) const;
  [[nodiscard]] QString getString(const QString &key, const QString &fallback = {}) const;
  [[nodiscard]] QStringList getStringList(const QString &key) const;

  // Each setter writes the file before returning; false when it could not be written
  // (the value is then kept in memory and the previous file stays as it was).
  bool setBool(const QString &key, bool value);
  bool setString(const QString &key, const QString &value);
  bool setStringList(const QString &key, const QStringList &value);
  bool remove(const QString &key);

  // Test hook: the next writes break off half-way, as a crash or a full disk would.
  void setFailWritesForTesting(bool fail) { failWrites = fail; }

Q_SIGNALS:
  void changed(const QString &key);

private:
  bool write();
  void load();
  void removeAbandonedWrites() const;

  QString path;
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  bool failWrites = false;
  bool readOnly = false; // the file on disk could not be read: never write over it
};

} // namespace quorval
