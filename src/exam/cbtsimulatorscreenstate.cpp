/*
 * Drives one exam screen. start() either adopts questions already in memory or fetches a signed
 * address, downloads the paper and hands the bytes to loadFromBytes, which prepares the paper and
 * positions the first question. Every answer change goes through entry(), which records the
 * touched question. Each operation ends in exactly one redraw(), which emits only the signals of
 * the concerns it names and then changed(). A one-second timer advances the clock in a timed
 * attempt and submits at the limit. close(), failed, paused and handed guard every later reply,
 * tick and action.
 */
#include "cbtsimulatorscreenstate.h"

#include "helpers.h"

#include <QDateTime>

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorval {

namespace {

// Every character kept: a section named with a leading U+FEFF stays in reach of its own tab.
QString qs(const std::string &text) {
  return fromUtf8Exact(text);
}

// Only a single capital A to D is accepted; "E", "a" and "AB" are refused.
bool isOptionLetter(const QString &letter) {
  return letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('D');
}

} // namespace

CbtSimulatorScreenState::CbtSimulatorScreenState(ExamLaunch launchParameters, PaperSource *paperSource, QObject *parent)
    : QObject(parent), launch(std::move(launchParameters)), source(paperSource) {}

// close() is idempotent, so destruction after an explicit close does nothing more, and otherwise
// still runs the close hook.
CbtSimulatorScreenState::~CbtSimulatorScreenState() {
  close();
}

void CbtSimulatorScreenState::setLifecycleHooks(std::function<void()> onStart, std::function<void()> onClose) {
  lifecycleStart = std::move(onStart);
  lifecycleClose = std::move(onClose);
}

void CbtSimulatorScreenState::start() {
  // start() runs once, and never after close().
  if (started || closed)
    return;
  started = true;
  if (lifecycleStart)
    lifecycleStart();
  // Preloaded questions are used only in review mode; a timed attempt always downloads the paper.
  if (launch.isReviewMode && launch.preloadedQuestions)
    adoptPreloaded();
  else
    preFetchAndInitExam();
}

void CbtSimulatorScreenState::close() {
  if (closed)
    return;
  closed = true;
  stopTimer();
  // The close hook runs only when start() ran, so the two hooks stay paired.
  if (started && lifecycleClose)
    lifecycleClose();
}

void CbtSimulatorScreenState::adoptPreloaded() {
  // The very list and map of the attempt that produced them; already given their sections.
  questions = launch.preloadedQuestions;
  responses =
      launch.savedResponses ? launch.savedResponses : std::make_shared<ResponseMap>(freshResponses(questions->size()));
  sectionNames = paper::extractSections(*questions);
  loading = false;
  const int first = launch.initialIndex.value_or(0);
  // An out-of-range start falls back to 0 here (initialIndex 7 with 5 questions opens question 0),
  // whereas loadFromBytes fails the load instead.
  index = first >= 0 && first < questionCount() ? first : 0;
  section = questions->empty() ? QString::fromUtf8(quorval::sections::General) : sectionAt(index);
  redraw(Everything);
}

void CbtSimulatorScreenState::preFetchAndInitExam() {
  if (!source) {
    failLoad(QStringLiteral("Exception: No paper source."));
    return;
  }
  // The QPointer lets a reply arriving after destruction see null, and the closed check drops
  // replies that arrive after close().
  QPointer<CbtSimulatorScreenState> self(this);
  PaperSource *paperSource = source;
  paperSource->signedUrl(launch.filePath, paper::SignedUrlSeconds, this, [self, paperSource](Result<QString> address) {
    if (!self || self->closed)
      return;
    if (!address.ok()) {
      self->failLoad(address.error());
      return;
    }
    QString url = address.value();
    // A fresh address for every load, so no cache along the way answers with an old file.
    url += url.contains(QLatin1Char('?')) ? QStringLiteral("&t=") : QStringLiteral("?t=");
    url += QString::number(QDateTime::currentMSecsSinceEpoch());
    // The checks run in order: too large wins even on status 200; status 0 with a text is a
    // transport failure; any other non-200 status gets the generic message; only a 200 reply is
    // parsed.
    paperSource->download(QUrl(url), self, [self](const PaperDownload &file) {
      if (!self || self->closed)
        return;
      // A paper too large says so in the loader's words, however the size showed.
      if (file.tooLarge || (file.status == 200 && file.body.size() > paper::MaxBytes))
        self->failLoad(QString::fromStdString(paper::TooLarge));
      else if (file.status == 0 && !file.transportError.isEmpty())
        self->failLoad(file.transportError);
      else if (file.status != 200)
        self->failLoad(QString::fromUtf8(paper::FailedToLoad));
      else
        self->loadFromBytes(file.body);
    });
  });
}

void CbtSimulatorScreenState::loadFromBytes(const QByteArray &bytes) {
  // After a failed or finished load, loading is false, so a second call is ignored.
  if (closed || !loading)
    return;
  paper::Prepared prepared = paper::prepare(std::string_view(bytes.constData(), bytes.size()));
  // The prepared list replaces the questions whenever one is returned, before the ok check.
  if (prepared.questions)
    questions = prepared.questions;
  if (!prepared.ok()) {
    failLoad(qs(prepared.failure->message));
    return;
  }
  if (launch.isReviewMode && launch.savedResponses)
    responses = launch.savedResponses;
  else
    responses = std::make_shared<ResponseMap>(freshResponses(questions->size()));
  sectionNames = std::move(prepared.sections);

  if (!prepared.imageUrls.empty()) {
    QStringList urls;
    urls.reserve(static_cast<qsizetype>(prepared.imageUrls.size()));
    for (const auto &url : prepared.imageUrls)
      urls.append(qs(url));
    Q_EMIT preloadImages(urls);
  }

  const int first = launch.initialIndex.value_or(0);
  paper::Failure failure;
  // The start index is checked against the prepared paper, and a bad one fails the whole load.
  if (!paper::checkStartIndex(*questions, first, &failure)) {
    failLoad(qs(failure.message));
    return;
  }
  loading = false;
  index = first;
  section = sectionAt(index);
  // Only a timed attempt starts the clock and marks the opening question as seen.
  if (!launch.isReviewMode) {
    startTimer();
    markStatus(index);
  }
  redraw(Everything);
}

void CbtSimulatorScreenState::failLoad(const QString &text) {
  loading = false;
  // With failed set, ready() stays false, so every later action is ignored.
  failed = true;
  redraw(Load);
  Q_EMIT message(QStringLiteral("Error: ") + text);
}

void CbtSimulatorScreenState::startTimer() {
  // At most one timer exists; isClockRunning reports whether it does, which is why stopTimer
  // destroys it.
  if (timer || closed)
    return;
  timer = std::make_unique<QTimer>();
  timer->setInterval(1000);
  connect(timer.get(), &QTimer::timeout, this, &CbtSimulatorScreenState::tick);
  timer->start();
}

void CbtSimulatorScreenState::stopTimer() {
  if (timer) {
    timer->stop();
    timer.reset();
  }
}

QString CbtSimulatorScreenState::clockText() const {
  if (launch.isReviewMode)
    return QStringLiteral("SOLUTION");
  const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  // Example: elapsed 3725 gives "01:02:05".
  return two(elapsed / 3600) + QLatin1Char(':') + two(elapsed % 3600 / 60) + QLatin1Char(':') + two(elapsed % 60);
}

void CbtSimulatorScreenState::redraw(int concerns) {
  // The section list is rebuilt before loadChanged is emitted, so listeners read the new sections.
  if (concerns & Load) {
    sectionList.clear();
    sectionList.reserve(static_cast<qsizetype>(sectionNames.size()));
    for (const auto &name : sectionNames)
      sectionList.append(qs(name));
    Q_EMIT loadChanged();
  }
  if (concerns & Position)
    Q_EMIT positionChanged();
  if (concerns & Clock)
    Q_EMIT clockChanged();
  if (concerns & Pause)
    Q_EMIT pauseChanged();
  if (concerns & Font)
    Q_EMIT fontChanged();
  if (concerns & Load) {
    // iota fills 0…n−1; a Load reports every question, so the pending touched list is dropped.
    QList<int> all(questionCount());
    std::iota(all.begin(), all.end(), 0);
    touched.clear();
    Q_EMIT answersChanged(all);
  } else if (!touched.isEmpty()) {
    // exchange both emits and empties the list, so the next redraw starts with an empty list.
    Q_EMIT answersChanged(std::exchange(touched, {}));
  }
  Q_EMIT changed();
}

QString CbtSimulatorScreenState::statusAt(int questionIndex) const {
  return qs(quorval::statusAt(*responses, questionIndex));
}

QString CbtSimulatorScreenState::answerAt(int questionIndex) const {
  return qs(quorval::answerAt(*responses, questionIndex).value_or(std::string()));
}

void CbtSimulatorScreenState::setPaused(bool value) {
  // An unchanged value returns early, so no signal is emitted.
  if (paused == value || closed)
    return;
  paused = value;
  redraw(Pause);
}

bool CbtSimulatorScreenState::lifecycleChanged(int state) {
  // Only Inactive and Backgrounded pause; Resumed never unpauses.
  if (state != Inactive && state != Backgrounded)
    return false;
  // The clock exists only in a timed attempt that loaded and is not over.
  if (launch.isReviewMode || loading || failed || closed || handed || !timer || paused)
    return false;
  // An attempt that is already paused returns false above, so a second notice of the same loss
  // opens no warning.
  paused = true;
  redraw(Pause);
  return true;
}

void CbtSimulatorScreenState::setFontSize(double value) {
  // Example: 26 clamps to 24; decreaseFont at 12 clamps back to 12, equals font, and emits
  // nothing.
  value = std::clamp(value, MinFontSize, MaxFontSize);
  if (value == font)
    return;
  font = value;
  redraw(Font);
}

bool CbtSimulatorScreenState::ready() const {
  return !loading && !failed && !closed && !questions->empty();
}

Json &CbtSimulatorScreenState::entry(int questionIndex) {
  // A map brought to review mode may lack an entry (a paper that grew since the attempt); such
  // a question reads as never shown and unanswered, and gets a real entry once it changes.
  Json &slot = (*responses)[questionIndex];
  // A missing or non-object entry becomes a fresh entry, and each question is listed in touched at
  // most once.
  if (!slot.is_object())
    slot = freshEntry();
  if (!touched.contains(questionIndex))
    touched.append(questionIndex);
  return slot;
}

QString CbtSimulatorScreenState::sectionAt(int questionIndex) const {
  return qs(sectionOf((*questions)[static_cast<std::size_t>(questionIndex)]));
}

void CbtSimulatorScreenState::markStatus(int questionIndex) {
  const std::string current = quorval::statusAt(*responses, questionIndex);
  // Only Unvisited becomes NotAnswered; answered and review statuses are kept.
  if (current == status::Unvisited || current == status::NotAnswered)
    entry(questionIndex)["status"] = status::NotAnswered;
}

void CbtSimulatorScreenState::moveTo(int questionIndex) {
  index = questionIndex;
  section = sectionAt(index);
}

void CbtSimulatorScreenState::selectOption(const QString &letter) {
  if (!ready() || paused || launch.isReviewMode || !isOptionLetter(letter))
    return;
  Json &current = entry(index);
  current["ans"] = letter.toStdString();
  current["status"] = status::Answered;
  redraw(Answers);
}

void CbtSimulatorScreenState::actionSaveNext() {
  if (!ready() || launch.isReviewMode)
    return;
  // An answered question keeps its status; only an unvisited, unanswered one is marked
  // NotAnswered.
  if (!quorval::answerAt(*responses, index) && quorval::statusAt(*responses, index) == status::Unvisited)
    entry(index)["status"] = status::NotAnswered;
  nextQuestion();
}

void CbtSimulatorScreenState::actionReview() {
  if (!ready() || launch.isReviewMode)
    return;
  const bool answered = quorval::answerAt(*responses, index).has_value();
  // A question flagged for review keeps its answer, and the status tells the two cases apart.
  entry(index)["status"] = answered ? status::AnsweredReview : status::Review;
  nextQuestion();
}

void CbtSimulatorScreenState::actionClear() {
  if (!ready() || launch.isReviewMode)
    return;
  Json &current = entry(index);
  current["ans"] = nullptr;
  current["status"] = status::NotAnswered;
  redraw(Answers);
}

void CbtSimulatorScreenState::nextQuestion() {
  // Part of an action: the action's one redraw covers the move.
  if (index < questionCount() - 1) {
    moveTo(index + 1);
    markStatus(index);
    redraw(Position | Answers);
    return;
  }
  redraw(Answers);
  Q_EMIT summaryRequested();
}

void CbtSimulatorScreenState::prevQuestion() {
  if (!ready() || index <= 0)
    return;
  moveTo(index - 1);
  redraw(Position);
}

void CbtSimulatorScreenState::reviewNextQuestion() {
  // Review navigation moves without marking any status.
  if (!ready() || index >= questionCount() - 1)
    return;
  moveTo(index + 1);
  redraw(Position);
}

void CbtSimulatorScreenState::jumpToQuestion(int questionIndex) {
  if (!ready() || questionIndex < 0 || questionIndex >= questionCount())
    return;
  moveTo(questionIndex);
  markStatus(questionIndex);
  redraw(Position | Answers);
}

void CbtSimulatorScreenState::changeSection(const QString &name) {
  if (!ready())
    return;
  const std::string wanted = name.toStdString();
  // The jump goes to the first question of the section; an unknown name changes nothing.
  for (std::size_t i = 0; i < questions->size(); ++i) {
    if (sectionOf((*questions)[i]) == wanted) {
      index = static_cast<int>(i);
      section = name;
      markStatus(index);
      redraw(Position | Answers);
      return;
    }
  }
}

void CbtSimulatorScreenState::submitExamFinal() {
  // handed is set by the first submit, so a second one is refused.
  if (closed || handed)
    return;
  stopTimer();
  redraw(Clock);
  submit();
}

void CbtSimulatorScreenState::submit() {
  // An attempt is handed over once; the result screen replaces this one.
  handed = AttemptHandOver{launch.examName, questions, responses, elapsed, launch.filePath};
  Q_EMIT submitted(*handed);
}

void CbtSimulatorScreenState::tick() {
  if (!timer || closed || paused || launch.isReviewMode)
    return;
  ++elapsed;
  // This test is the same as elapsed >= TimeLimitSeconds: the tick that reaches 10800 stops the
  // clock and submits.
  if (elapsed > TimeLimitSeconds - 1) {
    stopTimer();
    redraw(Clock);
    if (!handed)
      submit();
    return;
  }
  redraw(Clock);
}

} // namespace quorval
