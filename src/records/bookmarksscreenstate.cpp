/*
 * Shows the saved-doubt records that StoredListModel keeps under saveddoubts::PreferenceKey as QML
 * rows, deriving each role from the saveddoubts helpers. Removing a row shows its confirmation
 * only when the base removal succeeded. Opening a row builds an ExamLaunch from the record's
 * opening and hands it to ExamScreens.
 */
#include "bookmarksscreenstate.h"

#include "colorcodes.h"
#include "examscreens.h"
#include "messagecenter.h"
#include "saveddoubts.h"

namespace quorval {

BookmarksScreenState::BookmarksScreenState(QObject *parent) : StoredListModel(saveddoubts::PreferenceKey, parent) {}

QHash<int, QByteArray> BookmarksScreenState::roleNames() const {
  return {{BadgeRole, "badge"}, {TitleRole, "title"}, {CanOpenRole, "canOpen"}};
}

QVariant BookmarksScreenState::data(const QModelIndex &index, int role) const {
  const Json *record = recordAt(index.row());
  // A row with no record, or an index with a parent (this flat list has none), yields an empty
  // value.
  if (!record || index.parent().isValid())
    return {};
  switch (role) {
  case BadgeRole:
    return QString::fromStdString(saveddoubts::badgeText(*record));
  case TitleRole:
    return QString::fromStdString(saveddoubts::titleText(*record));
  case CanOpenRole:
    return saveddoubts::openingOf(*record).has_value();
  default:
    return {};
  }
}

void BookmarksScreenState::removeBookmark(int row) {
  // An invalid row removes nothing, so no green bar is shown.
  if (removeRow(row))
    MessageCenter::global().show(QStringLiteral("✅ Doubt Solved! પ્રશ્ન દૂર કરવામાં આવ્યો."),
                                 QColor::fromRgba(colorcodes::SuccessBar), SolvedMessageMs);
}

bool BookmarksScreenState::openDoubt(int row) {
  const Json *record = recordAt(row);
  const auto opening = record ? saveddoubts::openingOf(*record) : std::nullopt;
  if (!opening)
    return false;
  ExamLaunch launch;
  launch.examName = QString::fromStdString(opening->examName);
  launch.filePath = QString::fromStdString(opening->filePath);
  launch.initialIndex = opening->initialIndex;
  ExamScreens::global().open(std::move(launch));
  return true;
}

} // namespace quorval
