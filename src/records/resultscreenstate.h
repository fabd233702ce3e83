#pragma once

#include "cbtsimulatorscreenstate.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorval {

class PreferenceStore;

// The result page of a submitted attempt. It keeps only the hand-over (the same question list
// and response map the exam used); every read of the texts marks the attempt again.
class ResultScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A result is made by RecordScreens.resultFor.")
  Q_PROPERTY(QString examName READ examName CONSTANT)
  // The exam name in capitals, for the header.
  Q_PROPERTY(QString examTitle READ examTitle CONSTANT)
  Q_PROPERTY(QString filePath READ filePath CONSTANT)
  Q_PROPERTY(int timeTaken READ timeTaken CONSTANT)
  // The page's texts and colours, recomputed from the attempt on every read:
  // finalScore, accuracy, attempted, notAttempted, correct, wrong, timeTaken, strategyMessage,
  // strategyColor, sections [{name, attTot, right, wrong, accuracy, accuracyColor, score}].
  Q_PROPERTY(QVariantMap analysis READ analysis NOTIFY rebuilt)
  Q_PROPERTY(QString shareText READ shareText NOTIFY rebuilt)

public:
  // The result of handOver; stores its history record first when store is given.
  ResultScreenState(AttemptHandOver handOver, PreferenceStore *store, QDate today, QObject *parent = nullptr);

  [[nodiscard]] QString examName() const { return attempt.examName; }
  [[nodiscard]] QString examTitle() const { return attempt.examName.toUpper(); }
  [[nodiscard]] QString filePath() const { return attempt.filePath; }
  [[nodiscard]] int timeTaken() const { return attempt.seconds; }
  [[nodiscard]] const AttemptHandOver &handOver() const { return attempt; }
  [[nodiscard]] QVariantMap analysis() const;
  // "I just scored 45.0 marks with 75.0% accuracy in "<exam>" on Quorval App! <website>"
  [[nodiscard]] QString shareText() const;
  // Whether the history record of this page was stored.
  [[nodiscard]] bool storedInHistory() const { return stored; }

  // The page is drawn again (back from review mode, a theme change).
  Q_INVOKABLE void rebuild() { Q_EMIT rebuilt(); }
  // "View Solutions": the same questions and answers in review mode, over this page.
  Q_INVOKABLE void openSolutions();

Q_SIGNALS:
  void rebuilt();

private:
  AttemptHandOver attempt;
  bool stored = false;
};

// What the exam screen asks of the records: the result page of a submitted attempt.
class RecordScreens : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  [[nodiscard]] static RecordScreens &global();
  static RecordScreens *create(QQmlEngine *, QJSEngine *);

  // The result of the attempt exam has submitted, owned by nobody until its page adopts it; its
  // history record is stored now, once. Null before the submit.
  Q_INVOKABLE quorval::ResultScreenState *resultFor(quorval::CbtSimulatorScreenState *exam) const;

private:
  explicit RecordScreens(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace quorval
