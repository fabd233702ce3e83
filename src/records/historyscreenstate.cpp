/*
 * Shows the history records that StoredListModel keeps under history::PreferenceKey as QML cards
 * built by the history helpers. Delete and clear pass straight to the base. A tap reopens the
 * attempt in review mode through ExamScreens.
 */
#include "historyscreenstate.h"

#include "colorcodes.h"
#include "examscreens.h"
#include "historyrecords.h"
#include "messagecenter.h"

namespace quorval {

HistoryScreenState::HistoryScreenState(QObject *parent) : StoredListModel(history::PreferenceKey, parent) {}

QHash<int, QByteArray> HistoryScreenState::roleNames() const {
  return {{BadgeRole, "badge"}, {TitleRole, "title"}, {DetailsRole, "details"}};
}

QVariant HistoryScreenState::data(const QModelIndex &index, int role) const {
  // A row with no record, or an index with a parent, yields an empty value.
  const Json *record = recordAt(index.row());
  if (!record || index.parent().isValid())
    return {};
  switch (role) {
  case BadgeRole:
    return QString::fromStdString(history::badgeText(*record));
  case TitleRole:
    return QString::fromStdString(history::titleText(*record));
  case DetailsRole:
    return QString::fromStdString(history::detailText(*record));
  default:
    return {};
  }
}

void HistoryScreenState::remove(int row) {
  removeRow(row);
}

void HistoryScreenState::clearAll() {
  removeAll();
}

bool HistoryScreenState::openSolution(int row) {
  const Json *record = recordAt(row);
  if (!record)
    return false;
  auto solution = history::solutionOf(*record);
  // A record lacking a usable filePath or userResponses gets the warning bar for
  // OldVersionMessageMs instead of opening.
  if (!solution) {
    MessageCenter::global().show(QStringLiteral("જૂના વર્ઝનનો ડેટા હોવાથી સોલ્યુશન ખૂલશે નહિ."),
                                 QColor::fromRgba(colorcodes::WarningBar), OldVersionMessageMs);
    return false;
  }
  ExamLaunch launch;
  launch.examName = QString::fromStdString(solution->examName);
  launch.filePath = QString::fromStdString(solution->filePath);
  launch.isReviewMode = true;
  // The responses move into a shared map held by the launch, since the local solution ends when
  // this method returns.
  launch.savedResponses = std::make_shared<ResponseMap>(std::move(solution->responses));
  ExamScreens::global().open(std::move(launch));
  return true;
}

} // namespace quorval
