/*
 * Backs the result page of one finished attempt. The constructor fills in missing lists and, when
 * given a store, prepends the attempt's history record. analysis and shareText mark the attempt
 * again on each call. openSolutions reopens the paper in review mode on the same shared lists.
 * RecordScreens is the QML singleton that makes these states from a finished exam screen.
 */
#include "resultscreenstate.h"

#include "applinks.h"
#include "examscreens.h"
#include "historyrecords.h"
#include "preferencestore.h"
#include "resultanalysis.h"

#include <QJSEngine>
#include <QVariantList>

namespace quorval {

namespace {

QString qs(const Json &text) {
  return QString::fromStdString(text.get<std::string>());
}

} // namespace

ResultScreenState::ResultScreenState(AttemptHandOver handOver, PreferenceStore *store, QDate today, QObject *parent)
    : QObject(parent), attempt(std::move(handOver)) {
  // Null lists become empty ones, so the later dereferences here, in analysis and in shareText
  // always have a list.
  if (!attempt.questions)
    attempt.questions = std::make_shared<QuestionList>();
  if (!attempt.responses)
    attempt.responses = std::make_shared<ResponseMap>();
  // With no store, no history record is written.
  if (store)
    stored = history::prepend(*store, history::record(attempt.examName.toStdString(), *attempt.questions,
                                                      *attempt.responses, attempt.seconds,
                                                      attempt.filePath.toStdString(), history::dateText(today)));
}

QVariantMap ResultScreenState::analysis() const {
  const ResultAnalysis marked = analyzeAttempt(*attempt.questions, *attempt.responses);
  const Json texts = resultTexts(marked, attempt.seconds);
  QVariantMap out;
  // resultTexts writes each of these keys as a string, which qs needs because get<std::string>
  // throws on any other type.
  for (const char *key : {"finalScore", "accuracy", "attempted", "notAttempted", "correct", "wrong", "timeTaken"})
    out.insert(QString::fromLatin1(key), qs(texts[key]));
  const TimeStrategy strategy = timeStrategy(attempt.seconds);
  out.insert(QStringLiteral("strategyMessage"), QString::fromStdString(strategy.message));
  out.insert(QStringLiteral("strategyColor"), QColor::fromRgba(strategy.color));
  QVariantList sections;
  const Json &rows = texts["sections"];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Json &row = rows[i];
    QVariantMap section;
    for (const char *key : {"name", "attTot", "right", "wrong", "accuracy", "score"})
      section.insert(QString::fromLatin1(key), qs(row[key]));
    // The colour comes from section i of marked, which matches row i because resultTexts writes
    // one row per section in the same order.
    section.insert(QStringLiteral("accuracyColor"), QColor::fromRgba(bandColor(marked.sections[i].band())));
    sections.append(section);
  }
  out.insert(QStringLiteral("sections"), sections);
  return out;
}

QString ResultScreenState::shareText() const {
  const ResultAnalysis marked = analyzeAttempt(*attempt.questions, *attempt.responses);
  return QStringLiteral("I just scored ") + QString::fromStdString(plainReal(marked.score)) +
         QStringLiteral(" marks with ") + QString::fromStdString(percentText(marked.accuracy)) +
         QStringLiteral(" accuracy in \"") + attempt.examName + QStringLiteral("\" on Quorval App! ") +
         AppLinks::global().website().toString();
}

void ResultScreenState::openSolutions() {
  ExamLaunch launch;
  launch.examName = attempt.examName;
  launch.filePath = attempt.filePath;
  launch.isReviewMode = true;
  // Both lists are shared pointers, so review mode reads the same objects this page marked.
  launch.savedResponses = attempt.responses;
  launch.preloadedQuestions = attempt.questions;
  ExamScreens::global().open(ExamScreens::stateFor(nullptr, std::move(launch)));
}

RecordScreens &RecordScreens::global() {
  // Never deleted, and create marks it CppOwnership, so the QML engine does not destroy the
  // singleton.
  static RecordScreens *instance = new RecordScreens; // lives as long as the process
  return *instance;
}

RecordScreens *RecordScreens::create(QQmlEngine *, QJSEngine *) {
  RecordScreens *instance = &global();
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

ResultScreenState *RecordScreens::resultFor(CbtSimulatorScreenState *exam) const {
  // Null when there is no exam or the exam has not handed over an attempt.
  if (!exam || !exam->handOver())
    return nullptr;
  // Each call builds a new state, and each one prepends another history record to the global
  // store.
  auto *state = new ResultScreenState(*exam->handOver(), &PreferenceStore::global(), QDate::currentDate());
  QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
  return state;
}

} // namespace quorval
