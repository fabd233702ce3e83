#pragma once

#include "storedlistmodel.h"

namespace quorval {

// The saved doubts page: one row per saved question, oldest first; "Solved" removes one, and a
// tap opens its paper as a new timed attempt at that question.
// (The base is named in full so that QML tooling finds its properties.)
class BookmarksScreenState : public quorval::StoredListModel {
  Q_OBJECT
  QML_ELEMENT

public:
  enum Role { BadgeRole = Qt::UserRole + 1, TitleRole, CanOpenRole };
  Q_ENUM(Role)

  static constexpr int SolvedMessageMs = 1000;

  explicit BookmarksScreenState(QObject *parent = nullptr);

  [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  // "Solved": the doubt leaves the list, confirmed on a green bar.
  Q_INVOKABLE void removeBookmark(int row);
  // A tap on the card; nothing for a record without a paper. True when the exam was opened.
  Q_INVOKABLE bool openDoubt(int row);
};

} // namespace quorval
