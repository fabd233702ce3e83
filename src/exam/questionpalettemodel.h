#pragma once

#include "cbtsimulatorscreenstate.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// The question palette of the exam screen: one tile per question in index order, with its label,
// the status it shows and the colours of the test-centre code, and the three counters. A change
// of answers or of the current question updates only the tiles it touched.
class QuestionPaletteModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  // The exam whose tiles these are.
  Q_PROPERTY(
      quorval::CbtSimulatorScreenState *screenState READ screenState WRITE setScreenState NOTIFY screenStateChanged)
  // Entries with status "ans".
  Q_PROPERTY(int answeredCount READ answeredCount NOTIFY countsChanged)
  // Entries with status "not-ans".
  Q_PROPERTY(int notAnsweredCount READ notAnsweredCount NOTIFY countsChanged)
  // Entries with status "review" or "ans-review".
  Q_PROPERTY(int reviewCount READ reviewCount NOTIFY countsChanged)

public:
  enum Role {
    LabelRole = Qt::UserRole + 1, // "id" as text, else index + 1
    StatusRole,                   // the status shown (review mode: by right or wrong)
    FillColorRole,
    BorderColorRole,
    BorderWidthRole,
    NumberColorRole,
    CurrentRole, // the question on screen
  };
  Q_ENUM(Role)

  explicit QuestionPaletteModel(QObject *parent = nullptr);

  [[nodiscard]] CbtSimulatorScreenState *screenState() const { return state; }
  void setScreenState(CbtSimulatorScreenState *value);

  [[nodiscard]] int answeredCount() const { return counts.answered; }
  [[nodiscard]] int notAnsweredCount() const { return counts.notAnswered; }
  [[nodiscard]] int reviewCount() const { return counts.review; }

  // The pre-submit summary's numbers, counted now over the whole paper:
  // {answered, notAnswered (with the unvisited), review}.
  Q_INVOKABLE QVariantMap summaryCounts() const;

  [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  // Colours of a tile showing a status; numberColor of an unvisited tile follows the theme.
  [[nodiscard]] static QColor fillColor(const QString &status);
  [[nodiscard]] static QColor borderColor(const QString &status, bool current);
  [[nodiscard]] static int borderWidth(const QString &status, bool current);

Q_SIGNALS:
  void screenStateChanged();
  void countsChanged();

private:
  void reload();
  void answersChanged(const QList<int> &indexes);
  void positionChanged();
  void themeChanged();
  void recount();
  [[nodiscard]] QString statusOf(int row) const;

  QPointer<CbtSimulatorScreenState> state;
  int rows = 0;
  int current = -1;
  StatusCounts counts;
};

} // namespace quorval
