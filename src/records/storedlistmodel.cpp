/*
 * Keeps one preference list as a snapshot, with its decoded object entries as the rows. Every
 * change goes through the store and then load(), so the rows and the snapshot are always rebuilt
 * together from what was last read.
 */
#include "storedlistmodel.h"

#include "preferencestore.h"

namespace quorval {

StoredListModel::StoredListModel(const char *key, QObject *parent)
    : QAbstractListModel(parent), key(QString::fromLatin1(key)) {}

PreferenceStore &StoredListModel::store() const {
  return preferences ? *preferences : PreferenceStore::global();
}

int StoredListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : count();
}

const Json *StoredListModel::recordAt(int row) const {
  if (row < 0 || row >= count())
    return nullptr;
  return &entries[static_cast<std::size_t>(row)].record;
}

void StoredListModel::load() {
  show(store().getStringList(key));
}

void StoredListModel::show(QStringList stored) {
  // Taken before the reset so countChanged fires only on a real change; going from 3 rows to 3
  // rows emits nothing.
  const int before = count();
  beginResetModel();
  snapshot = std::move(stored);
  entries = storedlist::decodeObjects(snapshot);
  endResetModel();
  if (loading) {
    loading = false;
    Q_EMIT loadingChanged();
  }
  if (count() != before)
    Q_EMIT countChanged();
}

bool StoredListModel::removeRow(int row) {
  if (row < 0 || row >= count())
    return false;
  PreferenceStore &preferences = store();
  const auto remaining =
      storedlist::without(preferences.getStringList(key), snapshot, entries[static_cast<std::size_t>(row)].position);
  const bool written = remaining && preferences.setStringList(key, *remaining);
  // Reloads even when nothing was written, so the rows match the store again.
  load();
  return written;
}

bool StoredListModel::removeAll() {
  const bool written = store().remove(key);
  load();
  return written;
}

} // namespace quorval
