#pragma once

#include "constants.h"
#include "paperloader.h"
#include "papersource.h"
#include "questionrecord.h"
#include "responses.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace quorval {

// How the exam screen is opened. Fixed for the life of the screen.
struct ExamLaunch {
  QString examName;
  QString filePath;
  bool isReviewMode = false;
  SharedResponses savedResponses;     // review mode: the answers to show (the same object)
  SharedQuestions preloadedQuestions; // questions already in memory: no download
  std::optional<int> initialIndex;    // question to open first; none means 0
};

// What a submitted attempt hands to the result screen: the same question list and response map.
struct AttemptHandOver {
  QString examName;
  SharedQuestions questions;
  SharedResponses responses;
  int seconds = 0;
  QString filePath;
};

// The state of the exam screen: the loaded paper, the response map, the current question and
// section, the attempt clock and pause, and every action of the question view, palette, action
// bar and section tabs. The view only draws this and calls its operations.
class CbtSimulatorScreenState : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool loading READ isLoading NOTIFY loadChanged)
  Q_PROPERTY(bool failed READ hasFailed NOTIFY loadChanged)
  Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pauseChanged)
  Q_PROPERTY(bool reviewMode READ isReviewMode CONSTANT)
  Q_PROPERTY(QString examName READ examName CONSTANT)
  Q_PROPERTY(QString filePath READ filePath CONSTANT)
  Q_PROPERTY(int questionCount READ questionCount NOTIFY loadChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY positionChanged)
  Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY clockChanged)
  Q_PROPERTY(QString clockText READ clockText NOTIFY clockChanged)
  Q_PROPERTY(QStringList sections READ sections NOTIFY loadChanged)
  Q_PROPERTY(QString currentSection READ currentSection NOTIFY positionChanged)
  Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontChanged)
  Q_PROPERTY(bool clockRunning READ isClockRunning NOTIFY clockChanged)

public:
  // The application's lifecycle states, in the order the platform layer reports them.
  enum LifecycleState { Resumed, Inactive, Hidden, Backgrounded, Detached };
  Q_ENUM(LifecycleState)

  static constexpr int TimeLimitSeconds = constants::AttemptSeconds;
  static constexpr double MinFontSize = 12, MaxFontSize = 24, FontStep = 2;

  // source is used only for a download; it must outlive this state or be null when the launch
  // brings its questions.
  CbtSimulatorScreenState(ExamLaunch launch, PaperSource *source, QObject *parent = nullptr);
  ~CbtSimulatorScreenState() override;

  // Called on screen start and on screen close: the exam screen registers for the
  // application's life-cycle notifications (the anti-cheat pause) here.
  void setLifecycleHooks(std::function<void()> onStart, std::function<void()> onClose);

  // Screen start: adopt the preloaded questions or start downloading the paper.
  Q_INVOKABLE void start();
  // Screen close: the clock stops; replies and ticks that arrive later change nothing.
  Q_INVOKABLE void close();

  // The anti-cheat rule, for a new lifecycle state: losing the foreground (inactive or
  // backgrounded) while a timed attempt runs pauses it. True when it did, and the warning must
  // open; a loss of focus that finds the attempt paused already (by the button or by an earlier
  // notification of the same loss) opens nothing. Never while loading, failed or in review.
  Q_INVOKABLE bool lifecycleChanged(int state);

  // Loads from a paper file already in memory: every step after the download.
  void loadFromBytes(const QByteArray &bytes);

  [[nodiscard]] bool isLoading() const { return loading; }
  // The load ended in an error: there is no question to show.
  [[nodiscard]] bool hasFailed() const { return failed; }
  [[nodiscard]] bool isPaused() const { return paused; }
  [[nodiscard]] bool isReviewMode() const { return launch.isReviewMode; }
  [[nodiscard]] QString examName() const { return launch.examName; }
  [[nodiscard]] QString filePath() const { return launch.filePath; }
  [[nodiscard]] int questionCount() const { return static_cast<int>(questions->size()); }
  [[nodiscard]] int currentIndex() const { return index; }
  [[nodiscard]] int elapsedSeconds() const { return elapsed; }
  // "HH:MM:SS" counting up, or "SOLUTION" in review mode.
  [[nodiscard]] QString clockText() const;
  [[nodiscard]] QStringList sections() const { return sectionList; }
  [[nodiscard]] QString currentSection() const { return section; }
  [[nodiscard]] double fontSize() const { return font; }
  [[nodiscard]] bool isClockRunning() const { return timer != nullptr; }
  [[nodiscard]] bool isClosed() const { return closed; }

  [[nodiscard]] const SharedQuestions &questionList() const { return questions; }
  [[nodiscard]] const SharedResponses &responseMap() const { return responses; }
  // What the submitted attempt handed over; nothing before the submit.
  [[nodiscard]] const std::optional<AttemptHandOver> &handOver() const { return handed; }

  Q_INVOKABLE QString statusAt(int questionIndex) const;
  // The chosen letter, or an empty text.
  Q_INVOKABLE QString answerAt(int questionIndex) const;

  void setPaused(bool value);
  Q_INVOKABLE void togglePause() { setPaused(!paused); }
  void setFontSize(double value);
  Q_INVOKABLE void increaseFont() { setFontSize(font + FontStep); }
  Q_INVOKABLE void decreaseFont() { setFontSize(font - FontStep); }

  Q_INVOKABLE void selectOption(const QString &letter);
  Q_INVOKABLE void actionSaveNext();
  Q_INVOKABLE void actionReview();
  Q_INVOKABLE void actionClear();
  Q_INVOKABLE void prevQuestion();
  Q_INVOKABLE void reviewNextQuestion();
  Q_INVOKABLE void jumpToQuestion(int questionIndex);
  Q_INVOKABLE void changeSection(const QString &name);
  Q_INVOKABLE void submitExamFinal();

  // One second of the attempt clock (the timer calls it; tests may call it directly). Counts
  // only while the clock runs, the attempt is not paused and not in review mode.
  Q_INVOKABLE void tick();

Q_SIGNALS:
  // One per operation that was carried out, after the signals of the concerns it changed.
  void changed();
  // The concerns, each redrawing only what shows it: a clock tick touches the clock alone.
  void loadChanged();     // loading, failed, questionCount, sections (and everything else: a new paper)
  void positionChanged(); // currentIndex, currentSection
  void clockChanged();    // elapsedSeconds, clockText, clockRunning
  void pauseChanged();
  void fontChanged();
  // The status or answer of these questions changed (statusAt, answerAt).
  void answersChanged(const QList<int> &questionIndexes);
  // A message bar text.
  void message(const QString &text);
  // Open the pre-submit summary.
  void summaryRequested();
  // The attempt is over: replace the exam screen by the result screen.
  void submitted(const quorval::AttemptHandOver &handOver);
  // Images to pre-load into the image cache for this screen.
  void preloadImages(const QStringList &urls);

private:
  enum Concern { Load = 1, Position = 2, Answers = 4, Clock = 8, Pause = 16, Font = 32, Everything = 63 };
  // The one redraw of an operation: the signals of the concerns it changed, then changed().
  void redraw(int concerns);
  void preFetchAndInitExam();
  void adoptPreloaded();
  void failLoad(const QString &text);
  void startTimer();
  void stopTimer();
  void submit();
  void markStatus(int questionIndex);
  void nextQuestion();
  void moveTo(int questionIndex);
  [[nodiscard]] bool ready() const;
  [[nodiscard]] Json &entry(int questionIndex);
  [[nodiscard]] QString sectionAt(int questionIndex) const;

  ExamLaunch launch;
  PaperSource *source = nullptr;
  std::function<void()> lifecycleStart, lifecycleClose;

  bool loading = true;
  bool paused = false;
  bool closed = false;
  bool failed = false; // the paper could not be loaded: nothing to act on
  bool started = false;
  std::optional<AttemptHandOver> handed; // set once, by the submit
  int index = 0;
  int elapsed = 0;
  std::unique_ptr<QTimer> timer;
  SharedQuestions questions = std::make_shared<QuestionList>();
  SharedResponses responses = std::make_shared<ResponseMap>();
  std::vector<std::string> sectionNames;
  QStringList sectionList;
  QList<int> touched; // questions whose entry changed since the last redraw
  QString section = QString::fromUtf8(quorval::sections::MathsReasoning);
  double font = 16;
};

} // namespace quorval

Q_DECLARE_METATYPE(quorval::AttemptHandOver)
