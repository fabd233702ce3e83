/*
 * Keeps preferences as one JSON object in a file that is loaded at construction and rewritten
 * whole on each change. load first removes stale temporary files, then reads and parses the file.
 * A file that cannot be opened, or cannot be parsed and cannot be moved aside, makes the store
 * read-only, and write then refuses to touch it. Each setter changes the object in memory, writes,
 * emits changed(key) and returns the write result. Getters return the fallback when a key is
 * missing or holds another type.
 */
#include "preferencestore.h"

#include "boundedjson.h"
#include "helpers.h"
#include "platformlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <QDateTime>

#include <algorithm>
#include <memory>

namespace quorval {

using nlohmann::ordered_json;

namespace {
// globalStore is whatever global() hands out; ownedGlobal owns only the store global() made
// itself, and setGlobal takes no ownership.
PreferenceStore *globalStore = nullptr;
std::unique_ptr<PreferenceStore> ownedGlobal;

// Keys are matched as their UTF-8 bytes.
std::string utf8(const QString &s) {
  return s.toStdString();
}

// The stored text as it was written, a leading U+FEFF included.
QString text(const std::string &s) {
  return fromUtf8Exact(s);
}
} // namespace

PreferenceStore::PreferenceStore(const QString &filePath, QObject *parent) : QObject(parent), path(filePath) {
  load();
}

QString PreferenceStore::defaultFilePath() {
  // Order: the environment variable, then the platform's app-data folder, then a folder under
  // home.
  QString dir = qEnvironmentVariable("QUORVAL_DATA_DIR");
  if (dir.isEmpty())
    dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (dir.isEmpty())
    dir = QDir::homePath() + QStringLiteral("/.local/share/Quorval");
  return QDir(dir).filePath(QStringLiteral("preferences.json"));
}

PreferenceStore &PreferenceStore::global() {
  // Created on first use, unless setGlobal installed a store before that.
  if (!globalStore) {
    ownedGlobal = std::make_unique<PreferenceStore>(defaultFilePath());
    globalStore = ownedGlobal.get();
  }
  return *globalStore;
}

void PreferenceStore::setGlobal(PreferenceStore *store) {
  globalStore = store;
}

void PreferenceStore::removeAbandonedWrites() const {
  // A write cut off by a crash or a kill can leave its temporary file ("<file>.XXXXXX") beside the
  // store; the store itself is whole. One older than a minute belongs to no write in progress.
  const QFileInfo store(path);
  const QString prefix = store.fileName() + QLatin1Char('.');
  const QDateTime stale = QDateTime::currentDateTime().addSecs(-AbandonedWriteSeconds);
  const QFileInfoList candidates =
      store.dir().entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo &temporary : candidates) {
    const QString suffix = temporary.fileName().mid(prefix.size());
    const bool sixLetters = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
      return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
             (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
    // Only stale files qualify; a failed removal is passed over without a message.
    if (sixLetters && temporary.lastModified() < stale && QFile::remove(temporary.filePath()))
      qCInfo(lcPlatform, "removed %s, left by a write that was cut off", qPrintable(temporary.fileName()));
  }
}

void PreferenceStore::load() {
  removeAbandonedWrites();
  QFile file(path);
  // With no file the store starts empty and stays writable, so the first setter creates the file.
  if (!file.exists())
    return;
  if (!file.open(QIODevice::ReadOnly)) {
    // Unreadable (permissions): start empty in memory, but never write over it.
    qCWarning(lcPlatform, "cannot read preferences %s: %s", qPrintable(path), qPrintable(file.errorString()));
    readOnly = true;
    return;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  QString problem;
  json::ParseError error;
  if (auto parsed = json::parseBounded(std::string_view(bytes.constData(), std::size_t(bytes.size())), &error)) {
    // Valid JSON that is not an object, such as an array, is handled as unreadable.
    if (parsed->is_object()) {
      data = std::move(*parsed);
      return;
    }
    problem = QStringLiteral("not a JSON object");
  } else {
    problem = QString::fromStdString(json::describe(error));
  }
  const QString aside = corruptFileName(path);
  // Moving the bad file aside keeps its content from being overwritten by the next save.
  if (QFile::rename(path, aside)) {
    qCWarning(lcPlatform, "preferences %s could not be read (%s); kept as %s, starting empty", qPrintable(path),
              qPrintable(problem), qPrintable(aside));
  } else {
    qCWarning(lcPlatform, "preferences %s could not be read (%s) nor moved aside; not writing over it",
              qPrintable(path), qPrintable(problem));
    readOnly = true;
  }
}

bool PreferenceStore::write() {
  if (readOnly) {
    qCWarning(lcPlatform, "preferences not saved to %s", qPrintable(path));
    return false;
  }
  // Compact text is written, with keys in their stored order.
  const std::string text = data.dump();
  if (failWrites) {
    // Stands in for a crash or a full disk half-way through: part of the text reaches the
    // temporary file, which is then abandoned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(text.data(), qint64(text.size() / 2));
    file.cancelWriting();
    return false;
  }
  const Status written = writeFileAtomically(path, QByteArray::fromStdString(text));
  if (!written.ok())
    qCWarning(lcPlatform, "cannot write preferences %s: %s", qPrintable(path), qPrintable(written.error()));
  // A failed write leaves the new value in memory only.
  return written.ok();
}

bool PreferenceStore::contains(const QString &key) const {
  return data.contains(utf8(key));
}

bool PreferenceStore::getBool(const QString &key, bool fallback) const {
  const auto it = data.find(utf8(key));
  // The value must be a JSON boolean: "true" or 1 returns the fallback.
  return (it != data.end() && it->is_boolean()) ? it->get<bool>() : fallback;
}

QString PreferenceStore::getString(const QString &key, const QString &fallback) const {
  const auto it = data.find(utf8(key));
  return (it != data.end() && it->is_string()) ? text(it->get<std::string>()) : fallback;
}

QStringList PreferenceStore::getStringList(const QString &key) const {
  QStringList out;
  const auto it = data.find(utf8(key));
  if (it == data.end() || !it->is_array())
    return out;
  // Non-text elements are skipped, so ["a", 3, "b"] reads as ["a", "b"].
  for (const auto &v : *it)
    if (v.is_string())
      out << text(v.get<std::string>());
  return out;
}

bool PreferenceStore::setBool(const QString &key, bool value) {
  // With no file loaded the data starts null, and the first operator[] turns it into an object. A
  // value of another type under the key is replaced.
  data[utf8(key)] = value;
  const bool ok = write();
  // Emitted even when the write failed, because the value in memory has already changed.
  Q_EMIT changed(key);
  return ok;
}

bool PreferenceStore::setString(const QString &key, const QString &value) {
  data[utf8(key)] = utf8(value);
  const bool ok = write();
  Q_EMIT changed(key);
  return ok;
}

bool PreferenceStore::setStringList(const QString &key, const QStringList &value) {
  ordered_json list = ordered_json::array();
  for (const auto &s : value)
    list.push_back(utf8(s));
  data[utf8(key)] = std::move(list);
  const bool ok = write();
  Q_EMIT changed(key);
  return ok;
}

bool PreferenceStore::remove(const QString &key) {
  // Removing an absent key writes nothing, emits nothing and reports success.
  if (data.erase(utf8(key)) == 0)
    return true;
  const bool ok = write();
  Q_EMIT changed(key);
  return ok;
}

} // namespace quorval
