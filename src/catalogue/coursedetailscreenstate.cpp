/*
 * Backs the paper catalogue screen. The constructor starts the first listing, and a successful
 * first listing starts the second. finish stores both name lists, clears the loading flag, resets
 * the card model in one step and signals filesChanged. PaperCardModel exposes its vector of cards
 * to QML through named roles.
 */
#include "coursedetailscreenstate.h"

#include "backendclient.h"
#include "cataloguelog.h"

#include <QPointer>

namespace quorval {

int PaperCardModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant PaperCardModel::data(const QModelIndex &index, int role) const {
  // Refuses invalid indexes and any index with a parent, since the list is flat.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const PaperCard &card = rows[static_cast<std::size_t>(index.row())];
  switch (role) {
  case FolderRole:
    return card.folder;
  case NameRole:
    return card.name;
  case FilePathRole:
    return card.filePath();
  case SrNoRole:
    return card.parsed.srNo;
  case TitleRole:
    return card.parsed.title;
  case DateRole:
    return card.parsed.date;
  case SubtitleRole:
    return card.subtitle();
  default:
    return {};
  }
}

QHash<int, QByteArray> PaperCardModel::roleNames() const {
  return {{FolderRole, "folder"}, {NameRole, "name"}, {FilePathRole, "filePath"}, {SrNoRole, "srNo"},
          {TitleRole, "title"},   {DateRole, "date"}, {SubtitleRole, "subtitle"}};
}

void PaperCardModel::setCards(std::vector<PaperCard> cards) {
  // The whole vector is replaced inside a reset, so views rebuild instead of tracking single rows.
  beginResetModel();
  rows = std::move(cards);
  endResetModel();
}

CourseDetailScreenState::CourseDetailScreenState(QObject *parent) : QObject(parent) {
  loadFiles();
}

void CourseDetailScreenState::loadFiles() {
  // A QPointer, so the nested callback can tell that the client was destroyed between the two
  // listings.
  const QPointer<BackendClient> client = BackendClient::global();
  const auto fail = [this](const QString &error) {
    qCDebug(lcCatalogue).noquote() << "The paper catalogue could not be listed:" << error;
    // Failure still goes through finish, so loading ends with empty lists.
    finish({}, {});
  };
  if (!client) {
    // Answered later, like a listing, so the screen first shows its progress indicator.
    QMetaObject::invokeMethod(
        this, [fail]() { fail(QStringLiteral("no backend client")); }, Qt::QueuedConnection);
    return;
  }
  // The state is the context of both listings: a screen that has gone hears of neither.
  client->listPapers(QString::fromLatin1(FreeFolder), this, [this, client, fail](Result<nlohmann::ordered_json> free) {
    if (!free.ok())
      return fail(free.error());
    if (!client)
      return fail(QStringLiteral("the backend client has gone"));
    client->listPapers(QString::fromLatin1(PaidFolder), this,
                       [this, fail, freeNames = paperFileNames(free.value())](Result<nlohmann::ordered_json> paid) {
                         if (!paid.ok())
                           return fail(paid.error());
                         finish(freeNames, paperFileNames(paid.value()));
                       });
  });
}

void CourseDetailScreenState::finish(QStringList freeNames, QStringList paidNames) {
  free = std::move(freeNames);
  paid = std::move(paidNames);
  loading = false;
  cards.setCards(paperCards(free, paid));
  Q_EMIT filesChanged();
}

} // namespace quorval
