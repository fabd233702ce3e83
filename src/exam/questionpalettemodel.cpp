/*
 * Exposes one row per exam question as a QML list model for the palette of numbered tiles. Besides
 * the state, it caches only the row count, the current index and the status counts. Status and
 * colors are computed from the state each time QML asks. The signal handlers therefore only tell
 * views which rows to re-read. A load change resets the model, answer changes refresh the listed
 * rows, and a move refreshes the old and new current rows. A theme change refreshes the number
 * color of unvisited tiles.
 */
#include "questionpalettemodel.h"

#include "colorcodes.h"
#include "themenotifier.h"

namespace quorval {

namespace {

QColor code(std::uint32_t argb) {
  return QColor::fromRgba(argb);
}

} // namespace

QuestionPaletteModel::QuestionPaletteModel(QObject *parent) : QAbstractListModel(parent) {
  // Theme changes come from the global notifier for the model's whole life, whatever state is set.
  connect(&ThemeNotifier::global(), &ThemeNotifier::colorsChanged, this, &QuestionPaletteModel::themeChanged);
}

void QuestionPaletteModel::setScreenState(CbtSimulatorScreenState *value) {
  if (state == value)
    return;
  if (state)
    disconnect(state, nullptr, this, nullptr);
  state = value;
  if (state) {
    connect(state, &CbtSimulatorScreenState::loadChanged, this, &QuestionPaletteModel::reload);
    connect(state, &CbtSimulatorScreenState::answersChanged, this, &QuestionPaletteModel::answersChanged);
    connect(state, &CbtSimulatorScreenState::positionChanged, this, &QuestionPaletteModel::positionChanged);
  }
  reload();
  Q_EMIT screenStateChanged();
}

void QuestionPaletteModel::reload() {
  beginResetModel();
  // While loading, the model has no rows and no current tile.
  const bool ready = state && !state->isLoading();
  rows = ready ? state->questionCount() : 0;
  current = ready ? state->currentIndex() : -1;
  endResetModel();
  recount();
}

void QuestionPaletteModel::answersChanged(const QList<int> &indexes) {
  // A changed question count means the cached rows are stale, so a full reset replaces the per-row
  // update.
  if (!state || rows != state->questionCount()) {
    reload();
    return;
  }
  for (const int row : indexes)
    if (row >= 0 && row < rows)
      Q_EMIT dataChanged(index(row), index(row),
                         {StatusRole, FillColorRole, BorderColorRole, BorderWidthRole, NumberColorRole});
  recount();
}

void QuestionPaletteModel::positionChanged() {
  if (!state)
    return;
  const int previous = current;
  current = state->currentIndex();
  // Only the tile left and the tile reached change. A -1 from an unloaded state is skipped by the
  // range check below.
  if (previous == current)
    return;
  const QList<int> roles{CurrentRole, BorderColorRole, BorderWidthRole};
  for (const int row : {previous, current})
    if (row >= 0 && row < rows)
      Q_EMIT dataChanged(index(row), index(row), roles);
}

void QuestionPaletteModel::themeChanged() {
  // Only an unvisited tile's number follows the theme.
  for (int row = 0; row < rows; ++row)
    if (statusOf(row) == QLatin1String(status::Unvisited))
      Q_EMIT dataChanged(index(row), index(row), {NumberColorRole});
}

void QuestionPaletteModel::recount() {
  // While loading, the counts read as zero. countsChanged fires only when one of the four numbers
  // differs.
  const StatusCounts next = state && !state->isLoading() ? countStatuses(*state->responseMap()) : StatusCounts{};
  if (next.answered == counts.answered && next.notAnswered == counts.notAnswered && next.review == counts.review &&
      next.unvisited == counts.unvisited)
    return;
  counts = next;
  Q_EMIT countsChanged();
}

QVariantMap QuestionPaletteModel::summaryCounts() const {
  const StatusCounts now = state ? countStatuses(*state->responseMap()) : StatusCounts{};
  // A question without an entry counts as not answered too.
  const int missing =
      state ? std::max(0, state->questionCount() - now.answered - now.notAnswered - now.review - now.unvisited) : 0;
  // Unvisited and missing entries are folded into not answered. For example, 10 questions with 3
  // answered, 1 not answered, 2 review and 1 unvisited entries leave 3 missing, so notAnswered is
  // 5.
  return {{QStringLiteral("answered"), now.answered},
          {QStringLiteral("notAnswered"), now.notAnswered + now.unvisited + missing},
          {QStringLiteral("review"), now.review}};
}

QString QuestionPaletteModel::statusOf(int row) const {
  // Without a state every tile reads as unvisited.
  if (!state)
    return QString::fromLatin1(status::Unvisited);
  return QString::fromStdString(
      displayStatus(*state->questionList(), *state->responseMap(), row, state->isReviewMode()));
}

QColor QuestionPaletteModel::fillColor(const QString &status) {
  if (status == QLatin1String(status::Answered))
    return code(colorcodes::Answered);
  if (status == QLatin1String(status::NotAnswered))
    return code(colorcodes::NotAnswered);
  // Review with or without an answer shares one fill color.
  if (status == QLatin1String(status::Review) || status == QLatin1String(status::AnsweredReview))
    return code(colorcodes::MarkedForReview);
  return code(colorcodes::None);
}

QColor QuestionPaletteModel::borderColor(const QString &status, bool isCurrent) {
  if (isCurrent)
    return code(colorcodes::CurrentTileBorder);
  return status == QLatin1String(status::Unvisited) ? code(colorcodes::UnvisitedBorder) : code(colorcodes::None);
}

int QuestionPaletteModel::borderWidth(const QString &status, bool isCurrent) {
  // The current tile gets the widest border whatever its status. Otherwise only unvisited tiles
  // have a thin border.
  if (isCurrent)
    return 3;
  return status == QLatin1String(status::Unvisited) ? 1 : 0;
}

int QuestionPaletteModel::rowCount(const QModelIndex &parent) const {
  // The model is a flat list, so a valid parent has no children.
  return parent.isValid() ? 0 : rows;
}

QVariant QuestionPaletteModel::data(const QModelIndex &modelIndex, int role) const {
  const int row = modelIndex.row();
  // Without a state, or outside the cached rows, every role returns an empty value.
  if (!state || !modelIndex.isValid() || row < 0 || row >= rows)
    return {};
  const bool isCurrent = row == current;
  switch (role) {
  case LabelRole:
    return QString::fromStdString(
        displayedNumber((*state->questionList())[static_cast<std::size_t>(row)], static_cast<std::size_t>(row)));
  case StatusRole:
    return statusOf(row);
  case FillColorRole:
    return fillColor(statusOf(row));
  case BorderColorRole:
    return borderColor(statusOf(row), isCurrent);
  case BorderWidthRole:
    return borderWidth(statusOf(row), isCurrent);
  case NumberColorRole:
    // Only unvisited tiles take the theme's text color. The others draw white numbers on their
    // fill.
    return statusOf(row) == QLatin1String(status::Unvisited) ? ThemeNotifier::global().examText()
                                                             : code(colorcodes::White);
  case CurrentRole:
    return isCurrent;
  default:
    return {};
  }
}

QHash<int, QByteArray> QuestionPaletteModel::roleNames() const {
  // These are the names QML delegates use to read each role as a model property.
  return {{LabelRole, "label"},
          {StatusRole, "status"},
          {FillColorRole, "fillColor"},
          {BorderColorRole, "borderColor"},
          {BorderWidthRole, "borderWidth"},
          {NumberColorRole, "numberColor"},
          {CurrentRole, "current"}};
}

} // namespace quorval
