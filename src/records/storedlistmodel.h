#pragma once

#include "storedlist.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quorval {

class PreferenceStore;

// The common part of the history and saved doubts pages: one preference list read when the page
// is created, its JSON-object entries as rows, and the two changes a page makes to it. Each
// change re-reads the list, writes it back and shows the page again from what is stored.
class StoredListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  // True until the list has been read.
  Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
  // Rows shown.
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  // The preference store used; the process-wide one when none is set.
  void setStore(PreferenceStore *store) { preferences = store; }

  [[nodiscard]] bool isLoading() const { return loading; }
  [[nodiscard]] int count() const { return static_cast<int>(entries.size()); }
  [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;

  // Reads the list and shows it.
  Q_INVOKABLE void load();

Q_SIGNALS:
  void loadingChanged();
  void countChanged();

protected:
  StoredListModel(const char *key, QObject *parent);

  // The record of a row; nullptr outside the rows.
  [[nodiscard]] const Json *recordAt(int row) const;
  // Takes the row's entry out of the stored list (entries stored since the page read it stay).
  // False when nothing was written.
  bool removeRow(int row);
  // Removes the whole list.
  bool removeAll();
  [[nodiscard]] PreferenceStore &store() const;

private:
  void show(QStringList stored);

  QString key;
  PreferenceStore *preferences = nullptr;
  bool loading = true;
  QStringList snapshot; // the list as last read
  std::vector<storedlist::Entry> entries;
};

} // namespace quorval
