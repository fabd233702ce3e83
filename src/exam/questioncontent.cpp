/*
 * Keeps the display data for the exam's current question. The data is rebuilt as a whole from the
 * state's record and saved answer whenever loading, position or the current question's answer
 * changes. The state is held through a QPointer, so a deleted state reads as null and rebuild then
 * leaves everything empty. Every rebuild ends with contentChanged, the notify signal that all
 * display properties share.
 */
#include "questioncontent.h"

#include "questionhtml.h"

namespace quorval {

namespace {

QString qs(const std::string &text) {
  return QString::fromStdString(text);
}

} // namespace

void QuestionContent::setScreenState(CbtSimulatorScreenState *value) {
  if (state == value)
    return;
  // Dropping every connection from the old state keeps it from triggering rebuilds after it has
  // been replaced.
  if (state)
    disconnect(state, nullptr, this, nullptr);
  state = value;
  if (state) {
    connect(state, &CbtSimulatorScreenState::loadChanged, this, &QuestionContent::rebuild);
    connect(state, &CbtSimulatorScreenState::positionChanged, this, &QuestionContent::rebuild);
    connect(state, &CbtSimulatorScreenState::answersChanged, this, [this](const QList<int> &indexes) {
      // Answer changes for other questions are ignored, since only the current question's
      // attempted flag and option looks depend on its own answer.
      if (state && indexes.contains(state->currentIndex()))
        rebuild();
    });
  }
  // Rebuilding at once shows the new state's content, or empty content for null, without waiting
  // for a signal.
  rebuild();
  Q_EMIT screenStateChanged();
}

QVariantList QuestionContent::pieces(const QString &html) {
  QVariantList out;
  for (const html::Piece &piece : html::splitImages(html))
    out.append(QVariantMap{{QStringLiteral("image"), piece.image}, {QStringLiteral("text"), piece.text}});
  return out;
}

void QuestionContent::rebuild() {
  const bool ready = state && !state->isLoading() && !state->hasFailed() && state->currentIndex() >= 0 &&
                     state->currentIndex() < state->questionCount();
  // All fields are cleared first, so a state that is loading, has failed or points out of range
  // shows nothing.
  isAvailable = ready;
  numberText.clear();
  bodyPieces.clear();
  passagePieces.clear();
  passageImageAddress.clear();
  questionImageAddress.clear();
  isAttempted = false;
  optionList.clear();
  if (ready) {
    const int index = state->currentIndex();
    const Json &record = (*state->questionList())[static_cast<std::size_t>(index)];
    numberText = qs(displayedNumber(record, static_cast<std::size_t>(index)));
    bodyPieces = pieces(qs(questionBody(record)));
    passagePieces = pieces(qs(quorval::passage(record)));
    passageImageAddress = qs(quorval::passageImage(record));
    questionImageAddress = qs(quorval::questionImage(record));
    const QString chosen = state->answerAt(index);
    isAttempted = !chosen.isEmpty();
    const QString right = qs(rightLetter(record));
    const bool review = state->isReviewMode();
    for (const Option &option : quorval::options(record)) {
      const QString letter = QString(QLatin1Char(option.letter));
      const bool isChosen = chosen == letter;
      const bool isRight = right == letter;
      // Outside review only the chosen option is marked. In review the right letter wins even when
      // chosen, and a chosen wrong letter is marked wrong. For example, chosen B with right C
      // gives B wrong, C right and the rest plain.
      QString look = QStringLiteral("plain");
      if (!review && isChosen)
        look = QStringLiteral("chosen");
      else if (review && isRight)
        look = QStringLiteral("right");
      else if (review && isChosen)
        look = QStringLiteral("wrong");
      const QString content = html::formatOption(qs(option.text).trimmed());
      // An option that is a bare address gets imageAddress and no pieces. Any other text gets
      // pieces and an empty address.
      const bool image = html::isImageAddress(content);
      optionList.append(QVariantMap{{QStringLiteral("letter"), letter},
                                    {QStringLiteral("look"), look},
                                    {QStringLiteral("imageAddress"), image ? content : QString()},
                                    {QStringLiteral("pieces"), image ? QVariantList() : pieces(content)}});
    }
  }
  Q_EMIT contentChanged();
}

} // namespace quorval
