#pragma once

#include "paperlisting.h"

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quorval {

// The cards of the paper catalogue: free papers, then paid ones.
class PaperCardModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The paper cards belong to CourseDetailScreenState.")

public:
  enum Role { FolderRole = Qt::UserRole + 1, NameRole, FilePathRole, SrNoRole, TitleRole, DateRole, SubtitleRole };

  explicit PaperCardModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

  [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  void setCards(std::vector<PaperCard> cards);

private:
  std::vector<PaperCard> rows;
};

// State of the paper catalogue: lists the folders "free" and "paid" of bucket papers once when
// the screen starts; any failure ends with an empty list and no message.
class CourseDetailScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // True until both folders have been listed or a listing failed.
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY filesChanged)
  // The paper files of folder "free", in listing order.
  Q_PROPERTY(QStringList freeFiles READ freeFiles NOTIFY filesChanged)
  // The paper files of folder "paid", in listing order.
  Q_PROPERTY(QStringList paidFiles READ paidFiles NOTIFY filesChanged)
  // One card a paper file: free ones first.
  Q_PROPERTY(quorval::PaperCardModel *papers READ papers CONSTANT)

public:
  explicit CourseDetailScreenState(QObject *parent = nullptr);

  [[nodiscard]] bool isLoading() const { return loading; }
  [[nodiscard]] QStringList freeFiles() const { return free; }
  [[nodiscard]] QStringList paidFiles() const { return paid; }
  [[nodiscard]] PaperCardModel *papers() { return &cards; }

Q_SIGNALS:
  void filesChanged();

private:
  // Lists "free", then "paid", then shows both in one step; a failure shows nothing.
  void loadFiles();
  void finish(QStringList freeNames, QStringList paidNames);

  bool loading = true;
  QStringList free;
  QStringList paid;
  PaperCardModel cards;
};

} // namespace quorval
