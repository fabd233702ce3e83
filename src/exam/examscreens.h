#pragma once

#include "cbtsimulatorscreenstate.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace quorval {

// The exam state as QML sees it: made by ExamScreens, never in QML.
struct CbtSimulatorScreenStateForeign {
  Q_GADGET
  QML_FOREIGN(quorval::CbtSimulatorScreenState)
  QML_NAMED_ELEMENT(CbtSimulatorScreenState)
  QML_UNCREATABLE("The exam state is made by ExamScreens.createState.")
};

// What the exam screen asks of the application: its state from the launch parameters (over the
// backend client's paper source), the saved-doubt writer, the share text, image pre-loads, and
// opening the exam screen over the shell from any page.
class ExamScreens : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  static constexpr int SavedMessageMs = 1000;

  [[nodiscard]] static ExamScreens &global();
  static ExamScreens *create(QQmlEngine *, QJSEngine *);

  // A new state owned by owner, for the launch parameters; initialIndex below 0 means none.
  // Nothing starts until the screen calls start().
  Q_INVOKABLE quorval::CbtSimulatorScreenState *createState(QObject *owner, const QString &examName,
                                                            const QString &filePath, bool isReviewMode,
                                                            int initialIndex) const;
  // A state whose paper is already in memory (a review of a finished attempt, tests, pictures).
  [[nodiscard]] static CbtSimulatorScreenState *stateFor(QObject *owner, ExamLaunch launch);

  // Stores the question on screen as a saved doubt and confirms it on a green bar for a second.
  // False (and no bar) when there is no question or the store could not write.
  Q_INVOKABLE bool saveBookmark(quorval::CbtSimulatorScreenState *state) const;

  // "Hey! I am solving <title> on Quorval Pyq App. … <website>"
  Q_INVOKABLE QString shareText(const QString &examName) const;

  // Fetches images into the engine's network cache, the one its Image elements read.
  Q_INVOKABLE void preloadImages(QObject *context, const QStringList &urls) const;

  // Opens the exam screen over the whole shell: launch holds examName, filePath and optionally
  // isReviewMode and initialIndex. The window's AppFrame pushes it.
  Q_INVOKABLE void open(const QVariantMap &launch);
  // The same for any launch (saved answers, a paper in memory): a new state over the backend's
  // paper source, which the screen adopts.
  void open(ExamLaunch launch);
  // Opens the exam screen over the top page with a state made elsewhere and owned by nobody yet;
  // the screen adopts it.
  void open(CbtSimulatorScreenState *state);

  // A screen takes a state handed to it that has no owner yet, so it dies with the screen.
  Q_INVOKABLE void adopt(QObject *screen, QObject *state) const;

Q_SIGNALS:
  void openRequested(const QVariantMap &properties);

private:
  [[nodiscard]] static CbtSimulatorScreenState *makeState(QObject *owner, ExamLaunch launch);

  explicit ExamScreens(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace quorval
