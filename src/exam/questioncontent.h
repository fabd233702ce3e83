#pragma once

#include "cbtsimulatorscreenstate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// What the question view shows for the question on screen: number, passage, images, the body and
// the option cards with their look, all read from the record and the response entry. HTML comes
// as pieces ({image, text}): runs of HTML, and each <img src> as an image of its own.
class QuestionContent : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The exam whose current question this is.
  Q_PROPERTY(
      quorval::CbtSimulatorScreenState *screenState READ screenState WRITE setScreenState NOTIFY screenStateChanged)
  // There is a question to show.
  Q_PROPERTY(bool available READ available NOTIFY contentChanged)
  // "id" as text, else index + 1.
  Q_PROPERTY(QString number READ number NOTIFY contentChanged)
  // The body as pieces, unchanged.
  Q_PROPERTY(QVariantList body READ body NOTIFY contentChanged)
  // The passage text as pieces; empty without one.
  Q_PROPERTY(QVariantList passage READ passage NOTIFY contentChanged)
  Q_PROPERTY(QString passageImage READ passageImage NOTIFY contentChanged)
  // The passage box shows: a passage text or a passage image.
  Q_PROPERTY(bool hasPassage READ hasPassage NOTIFY contentChanged)
  Q_PROPERTY(QString questionImage READ questionImage NOTIFY contentChanged)
  // An answer is saved for the question.
  Q_PROPERTY(bool attempted READ attempted NOTIFY contentChanged)
  // [{letter, look ("chosen", "plain", "right", "wrong"), imageAddress (empty for HTML), pieces}]
  Q_PROPERTY(QVariantList options READ options NOTIFY contentChanged)

public:
  explicit QuestionContent(QObject *parent = nullptr) : QObject(parent) {}

  [[nodiscard]] CbtSimulatorScreenState *screenState() const { return state; }
  void setScreenState(CbtSimulatorScreenState *value);

  [[nodiscard]] bool available() const { return isAvailable; }
  [[nodiscard]] QString number() const { return numberText; }
  [[nodiscard]] QVariantList body() const { return bodyPieces; }
  [[nodiscard]] QVariantList passage() const { return passagePieces; }
  [[nodiscard]] QString passageImage() const { return passageImageAddress; }
  [[nodiscard]] bool hasPassage() const { return !passagePieces.isEmpty() || !passageImageAddress.isEmpty(); }
  [[nodiscard]] QString questionImage() const { return questionImageAddress; }
  [[nodiscard]] bool attempted() const { return isAttempted; }
  [[nodiscard]] QVariantList options() const { return optionList; }

  // An HTML text as the pieces above.
  [[nodiscard]] static QVariantList pieces(const QString &html);

Q_SIGNALS:
  void screenStateChanged();
  void contentChanged();

private:
  void rebuild();

  QPointer<CbtSimulatorScreenState> state;
  bool isAvailable = false;
  QString numberText;
  QVariantList bodyPieces;
  QVariantList passagePieces;
  QString passageImageAddress;
  QString questionImageAddress;
  bool isAttempted = false;
  QVariantList optionList;
};

} // namespace quorval
