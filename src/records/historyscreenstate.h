#pragma once

#include "storedlistmodel.h"

namespace quorval {

// The history page: one row per stored attempt, newest first, with the texts of its card; it
// deletes one record, clears them all, and reopens an attempt in review mode.
// (The base is named in full so that QML tooling finds its properties.)
class HistoryScreenState : public quorval::StoredListModel {
  Q_OBJECT
  QML_ELEMENT

public:
  enum Role { BadgeRole = Qt::UserRole + 1, TitleRole, DetailsRole };
  Q_ENUM(Role)

  static constexpr int OldVersionMessageMs = 4000;

  explicit HistoryScreenState(QObject *parent = nullptr);

  [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  // The card's delete button.
  Q_INVOKABLE void remove(int row);
  // "Clear All".
  Q_INVOKABLE void clearAll();
  // A tap on the card: the paper again in review mode with the stored answers, or the orange
  // old-version message for a record that cannot be reopened. True when the exam was opened.
  Q_INVOKABLE bool openSolution(int row);
};

} // namespace quorval
