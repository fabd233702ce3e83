// The exam screen's state: loading, the answer and status actions, moves, the clock, review mode
// and the hand-over to the result.

#include "cbtsimulatorscreenstate.h"
#include "hostilepapers.h"

#include <QPointer>
#include <QSignalSpy>

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

using namespace quorval;

namespace {

// A paper source answering from memory, at once or from the event loop.
class MemorySource : public QObject, public PaperSource {
public:
  // When non-empty, signedUrl answers with a failure carrying this text instead of signedAddress;
  // the load then stops before any download, and the screen shows "Error: " followed by this text.
  QString urlError;
  // Returned on success; the state builds its download URL by appending "&t=" and a millisecond
  // stamp to it, which loadsTimedAttempt checks.
  QString signedAddress = QStringLiteral("https://storage.test/object/sign/papers/free/p.json?token=abc");
  // Status handed back with the body; the rows in loadFailures expect 404, 500 and 204 all to end
  // in "Failed to load paper.", while 0 is paired with transportError.
  int status = 200;
  QByteArray body;
  // When set, the screen shows "Error: " followed by this text, as the "transport failure" row
  // expects.
  QString transportError;
  // True runs each reply inside the request call, so Harness::open returns with the paper already
  // loaded; false posts the reply to the event loop, so tests must wait with QTRY_* before
  // checking the result.
  bool immediate = true;
  // Takes precedence over immediate in deliver(); used to stop the load at a chosen step.
  bool held = false; // replies wait for release()
  // Counters let a test prove whether a step was reached, e.g. that a closed screen never asks for
  // the download.
  int signCalls = 0;
  int downloadCalls = 0;
  // Arguments of the latest call, compared against the launch in loadsTimedAttempt.
  QString requestedPath;
  int requestedValidity = 0;
  QUrl requestedUrl;

  // The lambda captures `this` and reads urlError and signedAddress when the reply runs, not when
  // the request is made, so a held reply sees any later change to these fields.
  void signedUrl(const QString &filePath, int expiresIn, QObject *,
                 std::function<void(Result<QString>)> done) override {
    ++signCalls;
    requestedPath = filePath;
    requestedValidity = expiresIn;
    deliver([this, done] {
      done(urlError.isEmpty() ? Result<QString>(signedAddress) : Result<QString>::failure(urlError));
    });
  }
  // Answers with the current status, body and transport error; like signedUrl, these are read when
  // the reply runs.
  void download(const QUrl &url, QObject *, std::function<void(PaperDownload)> done) override {
    ++downloadCalls;
    requestedUrl = url;
    deliver([this, done] { done(PaperDownload{status, body, transportError}); });
  }

  // std::exchange empties the list before any reply runs. A reply that leads the state to make its
  // next request, while held is still true, therefore queues into the fresh list for the next
  // release() instead of into the list being iterated. closeBetweenAddressAndDownload relies on
  // this: the first call delivers only the signed address, and the second delivers only the
  // download.
  void release() {
    const auto replies = std::exchange(pending, {});
    for (const auto &reply : replies)
      reply();
  }

private:
  // Replies kept while held, run in order by release().
  std::vector<std::function<void()>> pending;

  // The order of the checks matters: held wins over immediate. The zero-delay timer uses the
  // source as its context, so a posted reply is dropped if the source is destroyed first. It still
  // runs if only the state has gone, which is what closedScreenIgnoresLateReplies exercises.
  void deliver(std::function<void()> reply) {
    if (held)
      pending.push_back(std::move(reply));
    else if (immediate)
      reply();
    else
      QTimer::singleShot(0, this, std::move(reply));
  }
};

// Records of n questions; sections[i] when given, else no section (the defaults apply).
QByteArray paperBytes(int n, const QStringList &sectionNames = {}) {
  // Records carry no "id". Each one has an <img> whose address holds its index, so preloadImages
  // can be checked for one image per question, in paper order.
  Json questions = Json::array();
  for (int i = 0; i < n; ++i) {
    Json record = Json::object();
    record["questionText"] =
        "<p>Question " + std::to_string(i + 1) + " <img src=\"https://img.test/" + std::to_string(i) + ".png\"></p>";
    record["optA"] = "a";
    record["optB"] = "b";
    record["optC"] = "c";
    record["optD"] = "d";
    record["correctAnswer"] = "A";
    // Only the first sectionNames.size() records get a section. With no names at all, the paper
    // falls back to the default sections by index that moves_data depends on.
    if (i < sectionNames.size())
      record["section"] = sectionNames[i].toStdString();
    questions.push_back(record);
  }
  return QByteArray::fromStdString(questions.dump());
}

// An empty or null ans becomes JSON null, the same form a cleared answer takes. "ans" is inserted
// before "status", and transitions checks that this key order survives every action.
Json entry(const char *ans, const char *status) {
  Json value = Json::object();
  value["ans"] = ans && *ans ? Json(ans) : Json(nullptr);
  value["status"] = status;
  return value;
}

// One status per question, in index order, so whole-paper states compare as a single list.
QStringList statuses(const CbtSimulatorScreenState &state) {
  QStringList list;
  for (int i = 0; i < state.questionCount(); ++i)
    list << state.statusAt(i);
  return list;
}

// The source is declared before the state, so members are destroyed in reverse order and the
// state, which holds a pointer to the source, goes first.
struct Harness {
  MemorySource source;
  std::unique_ptr<CbtSimulatorScreenState> state;

  // A timed attempt (or review mode) loaded from bytes through the source, at once.
  void open(const QByteArray &bytes, ExamLaunch launch = {}) {
    // The default path is the one loadsTimedAttempt expects to reach signedUrl.
    if (launch.filePath.isEmpty())
      launch.filePath = QStringLiteral("free/p.json");
    source.body = bytes;
    // start() begins the request chain. With an immediate source, the paper is loaded before
    // open() returns; with a posted or held source, the state is still loading.
    state = std::make_unique<CbtSimulatorScreenState>(std::move(launch), &source);
    state->start();
  }
};

} // namespace

class TestCbtSimulatorScreenState : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Lets QSignalSpy store the submitted signal's AttemptHandOver argument as a QVariant, which the
  // value<AttemptHandOver>() calls below read back.
  void initTestCase() { qRegisterMetaType<quorval::AttemptHandOver>(); }

  // With sections A, A, B, a saved index of 2 lands in section B; -1 leaves initialIndex unset, so
  // the attempt opens at 0.
  void loadsTimedAttempt_data() {
    QTest::addColumn<int>("initialIndex"); // -1: absent
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("section");
    QTest::newRow("from the start") << -1 << 0 << "A";
    QTest::newRow("saved doubt at index 2") << 2 << 2 << "B";
  }
  void loadsTimedAttempt() {
    QFETCH(int, initialIndex);
    QFETCH(int, shown);
    QFETCH(QString, section);
    Harness h;
    // Posted replies keep the state in loading until the event loop runs, so isLoading() can be
    // seen as true first.
    h.source.immediate = false;
    ExamLaunch launch;
    launch.examName = QStringLiteral("Office Assistant");
    if (initialIndex >= 0)
      launch.initialIndex = initialIndex;
    h.open(paperBytes(3, {"A", "A", "B"}), launch);
    QVERIFY(h.state->isLoading());
    // The spies are attached before the event loop turns, so they catch everything the load emits.
    QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
    QSignalSpy images(h.state.get(), &CbtSimulatorScreenState::preloadImages);
    QSignalSpy messages(h.state.get(), &CbtSimulatorScreenState::message);
    QTRY_VERIFY(!h.state->isLoading());

    // The whole load ends in exactly one redraw and no message bar.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(h.source.requestedPath, QStringLiteral("free/p.json"));
    // The state asks signedUrl for a validity of 10.
    QCOMPARE(h.source.requestedValidity, 10);
    const QString requested = h.source.requestedUrl.toString();
    QVERIFY2(requested.startsWith(h.source.signedAddress + "&t="), qPrintable(requested));
    // The part after "&t=" must parse as a millisecond stamp within a minute of now.
    const qint64 stamp = requested.mid(requested.indexOf("&t=") + 3).toLongLong();
    QVERIFY(qAbs(stamp - QDateTime::currentMSecsSinceEpoch()) < 60000);

    QCOMPARE(h.state->currentIndex(), shown);
    QCOMPARE(h.state->currentSection(), section);
    QCOMPARE(h.state->sections(), QStringList({"A", "B"}));
    // Loading visits only the question shown: it turns "not-ans" while the others stay
    // "unvisited".
    QStringList expected(3, "unvisited");
    expected[shown] = "not-ans";
    QCOMPARE(statuses(*h.state), expected);
    QVERIFY(h.state->isClockRunning());
    QCOMPARE(h.state->clockText(), QStringLiteral("00:00:00"));
    // A single preloadImages signal carries every image address in question order.
    QCOMPARE(images.count(), 1);
    QCOMPARE(images.first().first().toStringList(),
             QStringList({"https://img.test/0.png", "https://img.test/1.png", "https://img.test/2.png"}));
    // A fresh entry serializes with "ans" as its first key.
    QCOMPARE(h.state->responseMap()->at(0).dump().substr(0, 7), std::string("{\"ans\":"));
  }

  // Every load failure: loading ends, one message bar, no clock.
  void loadFailures_data() {
    QTest::addColumn<QString>("urlError");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("transportError");
    QTest::addColumn<int>("initialIndex");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("responses");

    // A valid paper is used for the rows that fail before or during the request, so the body
    // itself is never the cause.
    const QByteArray good = paperBytes(3);
    QTest::newRow("signed url refused") << "Object not found" << 200 << good << "" << 0 << "Error: Object not found"
                                        << 0 << 0;
    QTest::newRow("no connection") << "Connection refused" << 200 << good << "" << 0 << "Error: Connection refused" << 0
                                   << 0;
    QTest::newRow("status 404") << "" << 404 << good << "" << 0 << "Error: Exception: Failed to load paper." << 0 << 0;
    QTest::newRow("status 500") << "" << 500 << good << "" << 0 << "Error: Exception: Failed to load paper." << 0 << 0;
    QTest::newRow("status 204") << "" << 204 << QByteArray() << "" << 0 << "Error: Exception: Failed to load paper."
                                << 0 << 0;
    QTest::newRow("transport failure") << "" << 0 << QByteArray() << "Host unreachable" << 0
                                       << "Error: Host unreachable" << 0 << 0;
    QTest::newRow("too large") << "" << 200 << QByteArray(33 * 1024 * 1024, ' ') << "" << 0
                               << "Error: Exception: The paper file is larger than 32 MiB." << 0 << 0;
    QTest::newRow("not utf-8") << "" << 200 << QByteArray("[\"\xFF\"]") << "" << 0
                               << "Error: Exception: The paper is not UTF-8 text (invalid byte at offset 2)." << 0 << 0;
    QTest::newRow("not json") << "" << 200 << QByteArray("<html>") << "" << 0
                              << "Error: Exception: The paper is not valid JSON (at byte 1)." << 0 << 0;
    QTest::newRow("wrong shape") << "" << 200 << QByteArray("{\"questions\":5}") << "" << 0
                                 << "Error: Exception: \"questions\" must be a JSON array of questions." << 0 << 0;
    // The first record is already counted, so questionCount() reports 2 even though the load
    // failed; no responses are built.
    QTest::newRow("record not an object") << "" << 200 << QByteArray("[{},7]") << "" << 0
                                          << "Error: Exception: Question at index 1 is not a JSON object." << 2 << 0;
    QTest::newRow("no questions") << "" << 200 << QByteArray("{\"questions\":null}") << "" << 0
                                  << "Error: Exception: The paper has no questions." << 0 << 0;
    // Questions and responses (3 each) are built before the start index is checked, so both counts
    // survive this failure.
    QTest::newRow("start past the end") << "" << 200 << good << "" << 3
                                        << "Error: Exception: Question index 3 is outside the paper (3 questions)." << 3
                                        << 3;
  }
  void loadFailures() {
    QFETCH(QString, urlError);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, transportError);
    QFETCH(int, initialIndex);
    QFETCH(QString, message);
    QFETCH(int, questions);
    QFETCH(int, responses);
    Harness h;
    h.source.urlError = urlError;
    h.source.status = status;
    h.source.transportError = transportError;
    // Posted replies make the spies below, attached after open(), see the failure's single message
    // and redraw.
    h.source.immediate = false;
    ExamLaunch launch;
    // 0 for every row but "start past the end".
    launch.initialIndex = initialIndex;
    h.open(body, launch);
    QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
    QSignalSpy messages(h.state.get(), &CbtSimulatorScreenState::message);
    QTRY_COMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(), message);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!h.state->isLoading());
    QVERIFY(h.state->hasFailed());
    QVERIFY(!h.state->isClockRunning());
    QCOMPARE(h.state->questionCount(), questions);
    QCOMPARE(int(h.state->responseMap()->size()), responses);
    QCOMPARE(h.state->currentIndex(), 0);
    // A refused signed address never reaches the download step.
    QCOMPARE(h.source.downloadCalls, urlError.isEmpty() ? 1 : 0);
    // Nothing can be done on a failed paper.
    h.state->tick();
    // Answering, moving and ticking must all be ignored: the clock stays at 0 and no second redraw
    // happens.
    h.state->selectOption("A");
    h.state->actionSaveNext();
    h.state->jumpToQuestion(1);
    QCOMPARE(h.state->elapsedSeconds(), 0);
    QCOMPARE(changed.count(), 1);
  }

  // Hostile paper files end in a clear error, or load; never in a crash.
  void hostilePapers_data() { hostile::addRows(); }
  // The message column omits the "Error: " prefix the screen adds, because the same rows feed the
  // authoring tool's test.
  void hostilePapers() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, questions);
    Harness h;
    h.source.immediate = false;
    h.open(bytes);
    QSignalSpy messages(h.state.get(), &CbtSimulatorScreenState::message);
    QTRY_VERIFY(!h.state->isLoading());
    // Checked on failure too: "records not objects" reports 3 questions while failing on the
    // first.
    QCOMPARE(h.state->questionCount(), questions);
    if (message.isEmpty()) {
      QCOMPARE(messages.count(), 0);
      QVERIFY(!h.state->hasFailed());
      QVERIFY(h.state->isClockRunning());
      // Papers whose records have no section still get at least one tab from the defaults.
      QVERIFY(!h.state->sections().isEmpty());
      // As on any load, the question shown first is marked visited.
      QCOMPARE(h.state->statusAt(0), QStringLiteral("not-ans"));
    } else {
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.first().first().toString(), "Error: " + message);
      QVERIFY(h.state->hasFailed());
      QVERIFY(!h.state->isClockRunning());
    }
  }

  // Runs once with close() and once with destroying the state. In both cases the signed-address
  // reply arrives afterwards and must not lead to a download.
  void closedScreenIgnoresLateReplies() {
    for (const bool destroy : {false, true}) {
      Harness h;
      h.source.immediate = false;
      h.open(paperBytes(3));
      QPointer<CbtSimulatorScreenState> watched(h.state.get());
      QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
      QSignalSpy images(h.state.get(), &CbtSimulatorScreenState::preloadImages);
      if (destroy)
        h.state.reset();
      else
        h.state->close();
      QTest::qWait(50); // the source still answers the signed address and the download
      // The signed-address request was made by start(), before the screen closed.
      QCOMPARE(h.source.signCalls, 1);
      if (destroy) {
        // The QPointer confirms the state is gone, so only the source's counter can show what
        // happened.
        QVERIFY(!watched);
        QCOMPARE(h.source.downloadCalls, 0);
        continue;
      }
      QCOMPARE(h.source.downloadCalls, 0);
      // A closed screen stays in loading with no clock, and emits no redraw and no image list.
      QVERIFY(h.state->isLoading());
      QVERIFY(!h.state->isClockRunning());
      QCOMPARE(changed.count(), 0);
      QCOMPARE(images.count(), 0);
    }
  }

  // The held source stops the chain between steps: the first release() delivers the signed address
  // and the download request is queued; the screen then closes; the second release() delivers the
  // paper, which must be ignored.
  void closeBetweenAddressAndDownload() {
    Harness h;
    h.source.held = true;
    h.open(paperBytes(3));
    h.source.release();
    QCOMPARE(h.source.downloadCalls, 1);
    QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
    QSignalSpy images(h.state.get(), &CbtSimulatorScreenState::preloadImages);
    h.state->close();
    h.source.release();
    QVERIFY(h.state->isLoading());
    QVERIFY(!h.state->isClockRunning());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(images.count(), 0);
  }

  // Hooks are set before start(). The start hook runs once when the immediate paper loads. close()
  // stops the clock, and closing followed by destruction still yields one close call in total.
  void lifecycleHooks() {
    Harness h;
    h.source.body = paperBytes(2);
    // Built directly, so the launch keeps an empty filePath instead of the Harness default.
    h.state = std::make_unique<CbtSimulatorScreenState>(ExamLaunch{}, &h.source);
    QStringList calls;
    h.state->setLifecycleHooks([&] { calls << "start"; }, [&] { calls << "close"; });
    h.state->start();
    QCOMPARE(calls, QStringList{"start"});
    QVERIFY(h.state->isClockRunning());
    h.state->close();
    QVERIFY(!h.state->isClockRunning());
    h.state.reset();
    QCOMPARE(calls, QStringList({"start", "close"}));
  }

  // One action on the question at index `at` of a three-question paper, from a given entry.
  // The anti-cheat rule: which lifecycle changes pause the attempt and open one warning.
  void antiCheat_data() {
    // Each change is passed as the int of a lifecycle value; warnings holds what lifecycleChanged
    // returns for each change in turn.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QList<int>>("changes");
    QTest::addColumn<QList<bool>>("warnings");
    QTest::addColumn<bool>("pausedAfter");
    using S = CbtSimulatorScreenState;
    QTest::newRow("inactive while running") << "running" << QList<int>{S::Inactive} << QList<bool>{true} << true;
    QTest::newRow("backgrounded while running")
        << "running" << QList<int>{S::Backgrounded} << QList<bool>{true} << true;
    // Only the first loss opens a warning; later notices arrive while the attempt is already
    // paused by it and return false.
    QTest::newRow("one loss of focus, two notices")
        << "running" << QList<int>{S::Inactive, S::Backgrounded, S::Inactive} << QList<bool>{true, false, false}
        << true;
    QTest::newRow("resumed, hidden, detached do nothing")
        << "running" << QList<int>{S::Resumed, S::Hidden, S::Detached} << QList<bool>{false, false, false} << false;
    // The button's pause stays in place, but no warning is opened for it.
    QTest::newRow("paused by the button") << "paused" << QList<int>{S::Inactive} << QList<bool>{false} << true;
    QTest::newRow("loading") << "loading" << QList<int>{S::Inactive} << QList<bool>{false} << false;
    QTest::newRow("failed load") << "failed" << QList<int>{S::Inactive} << QList<bool>{false} << false;
    QTest::newRow("review mode") << "review" << QList<int>{S::Inactive} << QList<bool>{false} << false;
    QTest::newRow("submitted") << "submitted" << QList<int>{S::Inactive} << QList<bool>{false} << false;
    // Resuming after the warning re-arms the rule, so the next loss warns again. Each warning is
    // followed by a resume, so the attempt ends unpaused.
    QTest::newRow("resumed after the warning, then lost again")
        << "resume-between" << QList<int>{S::Inactive, S::Inactive} << QList<bool>{true, true} << false;
  }
  void antiCheat() {
    QFETCH(QString, situation);
    QFETCH(QList<int>, changes);
    QFETCH(QList<bool>, warnings);
    QFETCH(bool, pausedAfter);
    Harness h;
    ExamLaunch launch;
    // Each situation is set up through the same path a user would take: a held source never
    // finishes loading, status 404 fails the load, and a final submit ends the attempt.
    launch.isReviewMode = situation == QLatin1String("review");
    if (situation == QLatin1String("loading"))
      h.source.held = true;
    if (situation == QLatin1String("failed"))
      h.source.status = 404;
    h.open(paperBytes(3), launch);
    if (situation == QLatin1String("paused"))
      h.state->togglePause();
    if (situation == QLatin1String("submitted"))
      h.state->submitExamFinal();
    QList<bool> seen;
    for (const int change : changes) {
      seen << h.state->lifecycleChanged(change);
      // Resumes only after a change that returned a warning.
      if (situation == QLatin1String("resume-between") && seen.last())
        h.state->setPaused(false); // "I Understand, Resume"
    }
    QCOMPARE(seen, warnings);
    QCOMPARE(h.state->isPaused(), pausedAfter);
    // A paused clock stands still.
    const int before = h.state->elapsedSeconds();
    h.state->tick();
    QCOMPARE(h.state->elapsedSeconds(), before + (h.state->isClockRunning() && !pausedAfter ? 1 : 0));
  }

  void transitions_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("ans");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("endAns");
    QTest::addColumn<QString>("endStatus");
    QTest::addColumn<int>("endIndex");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<int>("redraws");

    // redraws counts changed signals. A row with 0 also requires the serialized map to be
    // unchanged.
    auto row = [](const char *name, const char *op, int at, const char *ans, const char *status, bool paused,
                  bool review, const char *endAns, const char *endStatus, int endIndex, bool summary, int redraws) {
      QTest::newRow(name) << op << at << ans << status << paused << review << endAns << endStatus << endIndex << summary
                          << redraws;
    };
    // choosing an option: always "ans", a review mark is dropped
    row("select on unvisited", "select:B", 1, "", "unvisited", false, false, "B", "ans", 1, false, 1);
    row("select on not-ans", "select:B", 1, "", "not-ans", false, false, "B", "ans", 1, false, 1);
    row("select changes answer", "select:C", 1, "B", "ans", false, false, "C", "ans", 1, false, 1);
    row("select on review", "select:B", 1, "", "review", false, false, "B", "ans", 1, false, 1);
    row("select on ans-review", "select:D", 1, "A", "ans-review", false, false, "D", "ans", 1, false, 1);
    row("select same on ans-review", "select:A", 1, "A", "ans-review", false, false, "A", "ans", 1, false, 1);
    // Only the option letters are accepted; "E" is ignored without a redraw.
    row("select not a letter", "select:E", 1, "", "not-ans", false, false, "", "not-ans", 1, false, 0);
    // Pausing blocks choosing an option, yet the rows below show save & next, review and clear
    // still act while paused.
    row("select while paused", "select:B", 1, "", "not-ans", true, false, "", "not-ans", 1, false, 0);
    row("select in review mode", "select:B", 1, "", "not-ans", false, true, "", "not-ans", 1, false, 0);
    // save & next: only an unvisited, unanswered question changes
    row("save unvisited", "saveNext", 1, "", "unvisited", false, false, "", "not-ans", 2, false, 1);
    row("save not-ans", "saveNext", 1, "", "not-ans", false, false, "", "not-ans", 2, false, 1);
    row("save ans", "saveNext", 1, "B", "ans", false, false, "B", "ans", 2, false, 1);
    row("save review", "saveNext", 1, "", "review", false, false, "", "review", 2, false, 1);
    row("save ans-review", "saveNext", 1, "B", "ans-review", false, false, "B", "ans-review", 2, false, 1);
    row("save while paused", "saveNext", 1, "", "unvisited", true, false, "", "not-ans", 2, false, 1);
    // At the last question, save & next stays in place and requests the summary instead of moving.
    row("save at last", "saveNext", 2, "", "unvisited", false, false, "", "not-ans", 2, true, 1);
    row("save at last answered", "saveNext", 2, "C", "ans", false, false, "C", "ans", 2, true, 1);
    // Review mode blocks all four actions: nothing changes and nothing redraws.
    row("save in review mode", "saveNext", 1, "", "unvisited", false, true, "", "unvisited", 1, false, 0);
    // review: "ans-review" with an answer, else "review"
    row("review unvisited", "review", 1, "", "unvisited", false, false, "", "review", 2, false, 1);
    row("review not-ans", "review", 1, "", "not-ans", false, false, "", "review", 2, false, 1);
    row("review ans", "review", 1, "B", "ans", false, false, "B", "ans-review", 2, false, 1);
    row("review review", "review", 1, "", "review", false, false, "", "review", 2, false, 1);
    row("review ans-review", "review", 1, "B", "ans-review", false, false, "B", "ans-review", 2, false, 1);
    row("review while paused", "review", 1, "B", "ans", true, false, "B", "ans-review", 2, false, 1);
    row("review at last", "review", 2, "A", "ans", false, false, "A", "ans-review", 2, true, 1);
    row("review in review mode", "review", 1, "B", "ans", false, true, "B", "ans", 1, false, 0);
    // clear: always "not-ans" with "ans" null
    row("clear unvisited", "clear", 1, "", "unvisited", false, false, "", "not-ans", 1, false, 1);
    row("clear ans", "clear", 1, "B", "ans", false, false, "", "not-ans", 1, false, 1);
    row("clear review", "clear", 1, "", "review", false, false, "", "not-ans", 1, false, 1);
    row("clear ans-review", "clear", 1, "B", "ans-review", false, false, "", "not-ans", 1, false, 1);
    row("clear while paused", "clear", 1, "B", "ans", true, false, "", "not-ans", 1, false, 1);
    row("clear in review mode", "clear", 1, "B", "ans", false, true, "B", "ans", 1, false, 0);
  }
  void transitions() {
    QFETCH(QString, op);
    QFETCH(int, at);
    QFETCH(QString, ans);
    QFETCH(QString, status);
    QFETCH(bool, paused);
    QFETCH(bool, review);
    QFETCH(QString, endAns);
    QFETCH(QString, endStatus);
    QFETCH(int, endIndex);
    QFETCH(bool, summary);
    QFETCH(int, redraws);

    Harness h;
    ExamLaunch launch;
    launch.initialIndex = at;
    launch.isReviewMode = review;
    // Used only in review mode, which takes its map from the launch.
    auto saved = std::make_shared<ResponseMap>(freshResponses(3));
    if (review)
      launch.savedResponses = saved;
    h.open(paperBytes(3, {"S1", "S1", "S2"}), launch);
    QVERIFY(!h.state->isLoading());
    (*h.state->responseMap())[at] = entry(qPrintable(ans), qPrintable(status));
    h.state->setPaused(paused);
    // Snapshot of the whole map, used to prove that a no-op row changed nothing.
    const std::string before = responsesToText(*h.state->responseMap());

    QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
    QSignalSpy summaries(h.state.get(), &CbtSimulatorScreenState::summaryRequested);
    if (op.startsWith("select:"))
      h.state->selectOption(op.mid(7));
    else if (op == "saveNext")
      h.state->actionSaveNext();
    else if (op == "review")
      h.state->actionReview();
    else
      h.state->actionClear();

    QCOMPARE(h.state->answerAt(at), endAns);
    QCOMPARE(h.state->statusAt(at), endStatus);
    QCOMPARE(h.state->responseMap()->at(at).begin().key(), std::string("ans")); // key order kept
    QCOMPARE(h.state->currentIndex(), endIndex);
    // With sections S1, S1, S2, only index 2 lies in S2.
    QCOMPARE(h.state->currentSection(), endIndex == 2 ? QStringLiteral("S2") : QStringLiteral("S1"));
    // Every starting entry other than `at` is fresh, so a move must leave the new question
    // "not-ans".
    if (endIndex != at)
      QCOMPARE(h.state->statusAt(endIndex), QStringLiteral("not-ans")); // visited on arrival
    QCOMPARE(summaries.count(), summary ? 1 : 0);
    QCOMPARE(changed.count(), redraws);
    if (redraws == 0)
      QCOMPARE(responsesToText(*h.state->responseMap()), before);
  }

  // Moves on the standard 90-question paper (sections by number).
  void moves_data() {
    // The defaults, as these rows use them: index 59 is "Maths & Reasoning", 60 and 65 are
    // "Constitution", 75 "Current Affairs", 82 "Gujarati Comprehension", and 85 through 89
    // "English Comprehension".
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("endIndex");
    QTest::addColumn<QString>("endSection");
    QTest::addColumn<QString>("endStatus"); // status of the question now shown
    QTest::addColumn<int>("redraws");

    auto row = [](const char *name, const char *op, const char *arg, bool review, int start, int endIndex,
                  const char *endSection, const char *endStatus, int redraws) {
      QTest::newRow(name) << op << arg << review << start << endIndex << endSection << endStatus << redraws;
    };
    // Going back does not visit: question 60 stays "unvisited".
    row("prev leaves unvisited", "prev", "", false, 61, 60, "Constitution", "unvisited", 1);
    row("prev crosses a section", "prev", "", false, 60, 59, "Maths & Reasoning", "unvisited", 1);
    // Nothing happens at index 0; it reads "not-ans" only because loading visited it.
    row("prev at the first", "prev", "", false, 0, 0, "Maths & Reasoning", "not-ans", 0);
    row("prev in review mode", "prev", "", true, 5, 4, "Maths & Reasoning", "unvisited", 1);
    // In review mode the next button moves without visiting, and at index 89 it does nothing.
    row("review next, no visit", "reviewNext", "", true, 59, 60, "Constitution", "unvisited", 1);
    row("review next at the last", "reviewNext", "", true, 89, 89, "English Comprehension", "unvisited", 0);
    // A jump visits its target, also in review mode.
    row("jump visits", "jump", "75", false, 0, 75, "Current Affairs", "not-ans", 1);
    row("jump visits in review mode", "jump", "82", true, 0, 82, "Gujarati Comprehension", "not-ans", 1);
    // A jump to the current question still redraws once.
    row("jump to itself", "jump", "3", false, 3, 3, "Maths & Reasoning", "not-ans", 1);
    // Indexes outside 0..89 are ignored without a redraw.
    row("jump out of range", "jump", "90", false, 3, 3, "Maths & Reasoning", "not-ans", 0);
    row("jump negative", "jump", "-1", false, 3, 3, "Maths & Reasoning", "not-ans", 0);
    // A section tab always goes to its section's first question, from any index; 60 is reached
    // from 0 and from 65.
    row("section tab", "section", "Constitution", false, 0, 60, "Constitution", "not-ans", 1);
    row("section tab to its first question", "section", "Constitution", false, 65, 60, "Constitution", "not-ans", 1);
    row("section tab in review mode", "section", "English Comprehension", true, 0, 85, "English Comprehension",
        "not-ans", 1);
    // Names must match exactly, case included; anything else is ignored.
    row("unknown section tab", "section", "General", false, 4, 4, "Maths & Reasoning", "not-ans", 0);
    row("section tab is exact", "section", "constitution", false, 4, 4, "Maths & Reasoning", "not-ans", 0);
  }
  void moves() {
    QFETCH(QString, op);
    QFETCH(QString, arg);
    QFETCH(bool, review);
    QFETCH(int, start);
    QFETCH(int, endIndex);
    QFETCH(QString, endSection);
    QFETCH(QString, endStatus);
    QFETCH(int, redraws);

    Harness h;
    ExamLaunch launch;
    launch.initialIndex = start;
    launch.isReviewMode = review;
    // Review mode reads its map from the launch, so it needs a fresh map for all 90 questions.
    if (review)
      launch.savedResponses = std::make_shared<ResponseMap>(freshResponses(90));
    h.open(paperBytes(90), launch);
    QVERIFY(!h.state->isLoading());
    QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
    QSignalSpy summaries(h.state.get(), &CbtSimulatorScreenState::summaryRequested);
    const QStringList before = statuses(*h.state);

    if (op == "prev")
      h.state->prevQuestion();
    else if (op == "reviewNext")
      h.state->reviewNextQuestion();
    else if (op == "jump")
      h.state->jumpToQuestion(arg.toInt());
    else
      h.state->changeSection(arg);

    QCOMPARE(h.state->currentIndex(), endIndex);
    QCOMPARE(h.state->currentSection(), endSection);
    QCOMPARE(h.state->statusAt(endIndex), endStatus);
    QCOMPARE(changed.count(), redraws);
    QCOMPARE(summaries.count(), 0);
    // Only the question now shown may change, and only by the visit rule.
    QStringList after = statuses(*h.state);
    // The shown question's status was checked above, so it is reset here to compare everything
    // else.
    after[endIndex] = before[endIndex];
    QCOMPARE(after, before);
  }

  // The visit rule leaves an answered or marked question as it is, whichever move arrives there.
  void arrivingAtAMarkedQuestion_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("ans");
    QTest::addColumn<QString>("status");
    // Three moves by three marked states give nine rows.
    for (const char *move : {"jump", "section", "saveNext"}) {
      for (const auto &[ans, status] : {std::pair{"B", "ans"}, std::pair{"", "review"}, std::pair{"C", "ans-review"}})
        QTest::addRow("%s onto %s", move, status) << move << ans << status;
    }
  }
  void arrivingAtAMarkedQuestion() {
    QFETCH(QString, move);
    QFETCH(QString, ans);
    QFETCH(QString, status);
    Harness h;
    // With sections S1, S2, S2, each of the three moves lands on index 1, starting from index 0.
    h.open(paperBytes(3, {"S1", "S2", "S2"}));
    (*h.state->responseMap())[1] = entry(qPrintable(ans), qPrintable(status));
    if (move == "jump")
      h.state->jumpToQuestion(1);
    else if (move == "section")
      h.state->changeSection("S2");
    else
      h.state->actionSaveNext();
    QCOMPARE(h.state->currentIndex(), 1);
    QCOMPARE(h.state->statusAt(1), status);
    QCOMPARE(h.state->answerAt(1), ans);
  }

  // A section name that starts with U+FEFF is a tab of its own, and its tab reaches it.
  void sectionStartingWithFeff() {
    // A leading U+FEFF is kept as part of the name, so "S" and this name stay two tabs, in order
    // of first appearance.
    const QString marked = QChar(0xFEFF) + QStringLiteral("S");
    Harness h;
    h.open(paperBytes(3, {"S", marked, marked}));
    QCOMPARE(h.state->sections(), QStringList({"S", marked}));
    // The tab's name is taken from sections() so the match is exact.
    h.state->changeSection(h.state->sections().at(1));
    QCOMPARE(h.state->currentIndex(), 1);
    QCOMPARE(h.state->currentSection(), marked);
    // A jump within the section keeps it current.
    h.state->jumpToQuestion(2);
    QCOMPARE(h.state->currentSection(), marked);
  }

  // Going back shows question 1 without visiting it. Save & next then applies its "unvisited to
  // not-ans" rule to it before moving on to index 2.
  void prevThenSaveNext() {
    Harness h;
    ExamLaunch launch;
    launch.initialIndex = 2;
    h.open(paperBytes(4), launch);
    h.state->prevQuestion();
    QCOMPARE(h.state->statusAt(1), QStringLiteral("unvisited")); // shown, yet unvisited
    h.state->actionSaveNext();
    QCOMPARE(h.state->statusAt(1), QStringLiteral("not-ans"));
    QCOMPARE(h.state->currentIndex(), 2);
  }

  // Ticks are driven by hand here, one second and one redraw each: 3725 s is 1 h 2 min 5 s, shown
  // as "01:02:05".
  void clock() {
    Harness h;
    h.open(paperBytes(2));
    QSignalSpy submitted(h.state.get(), &CbtSimulatorScreenState::submitted);
    QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
    for (int i = 0; i < 3725; ++i)
      h.state->tick();
    QCOMPARE(h.state->clockText(), QStringLiteral("01:02:05"));
    QCOMPARE(changed.count(), 3725); // one redraw a second

    // Paused seconds are lost, not caught up.
    h.state->setPaused(true);
    for (int i = 0; i < 100; ++i)
      h.state->tick();
    QCOMPARE(h.state->elapsedSeconds(), 3725);
    h.state->togglePause();
    QVERIFY(!h.state->isPaused());

    // At 10799 (02:59:59) the attempt is still open. The next tick reaches 10800, three hours,
    // which submits the attempt once and stops the clock.
    while (h.state->elapsedSeconds() < 10799)
      h.state->tick();
    QCOMPARE(submitted.count(), 0);
    QCOMPARE(h.state->clockText(), QStringLiteral("02:59:59"));
    h.state->tick();
    QCOMPARE(submitted.count(), 1);
    QCOMPARE(submitted.first().first().value<AttemptHandOver>().seconds, 10800);
    QVERIFY(!h.state->isClockRunning());
    // After the automatic submit, neither another tick nor a manual submit adds time or a second
    // hand-over.
    h.state->tick();
    h.state->submitExamFinal();
    QCOMPARE(submitted.count(), 1);
    QCOMPARE(h.state->elapsedSeconds(), 10800);
  }

  // Here the state's own timer, started by the load, advances the clock; after close() even a
  // manual tick is ignored.
  void timerDrivesTheClock() {
    Harness h;
    h.open(paperBytes(1));
    QTRY_VERIFY_WITH_TIMEOUT(h.state->elapsedSeconds() >= 1, 5000);
    h.state->close();
    const int stopped = h.state->elapsedSeconds();
    h.state->tick();
    QCOMPARE(h.state->elapsedSeconds(), stopped);
  }

  void submissionHandsOverTheSameObjects() {
    Harness h;
    ExamLaunch launch;
    launch.examName = QStringLiteral("ગુજરાતી Paper");
    launch.filePath = QStringLiteral("paid/x.json");
    h.open(paperBytes(3), launch);
    h.state->selectOption("B");
    h.state->tick();
    h.state->tick();
    QSignalSpy submitted(h.state.get(), &CbtSimulatorScreenState::submitted);
    h.state->submitExamFinal();
    QCOMPARE(submitted.count(), 1);
    // The hand-over shares the state's question list and response map by pointer, as the get()
    // comparisons show; the elapsed seconds come from the two ticks.
    const auto handOver = submitted.first().first().value<AttemptHandOver>();
    QCOMPARE(handOver.examName, launch.examName);
    QCOMPARE(handOver.filePath, launch.filePath);
    QCOMPARE(handOver.seconds, 2);
    QCOMPARE(handOver.questions.get(), h.state->questionList().get());
    QCOMPARE(handOver.responses.get(), h.state->responseMap().get());
    QVERIFY(!h.state->isClockRunning());

    // "View Solutions": the same list and map, no request, no clock.
    MemorySource unused;
    ExamLaunch solutions;
    solutions.examName = handOver.examName;
    solutions.filePath = handOver.filePath;
    solutions.isReviewMode = true;
    solutions.preloadedQuestions = handOver.questions;
    solutions.savedResponses = handOver.responses;
    CbtSimulatorScreenState review(solutions, &unused);
    QSignalSpy changed(&review, &CbtSimulatorScreenState::changed);
    review.start();
    QCOMPARE(unused.signCalls, 0);
    // A single redraw on start; in review mode the clock never runs and its text reads "SOLUTION".
    QCOMPARE(changed.count(), 1);
    QVERIFY(!review.isLoading());
    QVERIFY(!review.isClockRunning());
    QCOMPARE(review.clockText(), QStringLiteral("SOLUTION"));
    QCOMPARE(review.questionList().get(), handOver.questions.get());
    QCOMPARE(review.responseMap().get(), handOver.responses.get());
    QCOMPARE(review.answerAt(0), QStringLiteral("B"));
    // paperBytes(3) gives no sections, so the default first section applies.
    QCOMPARE(review.currentSection(), QStringLiteral("Maths & Reasoning"));
    review.tick();
    QCOMPARE(review.elapsedSeconds(), 0);
    // The visit rule of review mode is seen by the result screen too: it is one map.
    review.jumpToQuestion(2);
    // The free statusAt reads the shared map directly, so the visit made by the review screen is
    // seen through the hand-over.
    QCOMPARE(QString::fromStdString(statusAt(*handOver.responses, 2)), QStringLiteral("not-ans"));
    // A final submit from review mode hands over the reviewed map with 0 seconds.
    QSignalSpy again(&review, &CbtSimulatorScreenState::submitted);
    review.submitExamFinal();
    QCOMPARE(again.count(), 1);
    QCOMPARE(again.first().first().value<AttemptHandOver>().seconds, 0);
    QCOMPARE(again.first().first().value<AttemptHandOver>().responses.get(), handOver.responses.get());
  }

  // Without preloaded questions, review mode still downloads the paper, but it keeps the given map
  // instead of building a fresh one.
  void reviewFromHistoryKeepsSavedResponses() {
    Harness h;
    // The saved map is keyed by the question index written as text; responsesFromText yields an
    // empty result on failure, which QVERIFY rejects.
    const auto saved =
        responsesFromText("{\"0\":{\"ans\":\"A\",\"status\":\"ans\"},\"1\":{\"ans\":null,\"status\":\"unvisited\"},"
                          "\"2\":{\"ans\":\"C\",\"status\":\"ans-review\"}}");
    QVERIFY(saved);
    ExamLaunch launch;
    launch.isReviewMode = true;
    launch.savedResponses = std::make_shared<ResponseMap>(*saved);
    h.open(paperBytes(3), launch);
    QCOMPARE(h.source.downloadCalls, 1);
    QVERIFY(!h.state->isLoading());
    QVERIFY(!h.state->isClockRunning());
    QCOMPARE(h.state->responseMap().get(), launch.savedResponses.get());
    QCOMPARE(statuses(*h.state), QStringList({"ans", "unvisited", "ans-review"}));
    // The next button in review mode does not visit, so question 1 stays "unvisited".
    h.state->reviewNextQuestion();
    QCOMPARE(h.state->statusAt(1), QStringLiteral("unvisited"));
  }

  // A map from an older, shorter paper: missing questions read as never shown and unanswered.
  void reviewWithMissingEntries() {
    // The saved map holds only index 0.
    Harness h;
    ExamLaunch launch;
    launch.isReviewMode = true;
    launch.savedResponses = std::make_shared<ResponseMap>();
    (*launch.savedResponses)[0] = entry("B", "ans");
    h.open(paperBytes(3), launch);
    QVERIFY(!h.state->isLoading());
    QCOMPARE(statuses(*h.state), QStringList({"ans", "unvisited", "unvisited"}));
    h.state->reviewNextQuestion();
    h.state->jumpToQuestion(2);
    // A jump to a missing index creates its entry as null and "not-ans", while the index passed by
    // the next button gets no entry at all.
    QCOMPARE(h.state->statusAt(2), QStringLiteral("not-ans"));
    QCOMPARE(h.state->responseMap()->at(2).dump(), std::string("{\"ans\":null,\"status\":\"not-ans\"}"));
    QVERIFY(!h.state->responseMap()->contains(1));
  }

  // "A+" and "A-" step by 2 and stop at 24 and 12.
  void fontSize_data() {
    // Each press changes the size by 2, and sizes are clamped: from 16, the fifth A+ stays at 24;
    // from 24, the seventh A- stays at 12.
    QTest::addColumn<bool>("larger");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QList<double>>("sizes"); // after each press
    QTest::newRow("five A+ from 16") << true << 5 << QList<double>{18, 20, 22, 24, 24};
    QTest::newRow("seven A- from 24") << false << 7 << QList<double>{22, 20, 18, 16, 14, 12, 12};
  }
  void fontSize() {
    QFETCH(bool, larger);
    QFETCH(int, presses);
    QFETCH(QList<double>, sizes);
    Harness h;
    h.open(paperBytes(1));
    QCOMPARE(h.state->fontSize(), 16.0);
    // Set directly so the A- presses start from the upper limit.
    if (!larger)
      h.state->setFontSize(24);
    QList<double> seen;
    for (int i = 0; i < presses; ++i) {
      if (larger)
        h.state->increaseFont();
      else
        h.state->decreaseFont();
      seen << h.state->fontSize();
    }
    QCOMPARE(seen, sizes);
  }

  // Each operation signals only the concerns it changed, so a clock tick redraws the clock
  // alone and an answer redraws its own tile.
  void concernsOfEachOperation_data() {
    // tiles lists the indexes the answersChanged signal reports. The paper opens at 0 (visited),
    // and "English" starts at index 2.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("concerns");
    QTest::addColumn<QList<int>>("tiles");
    QTest::newRow("clock tick") << QStringLiteral("tick") << QStringList{QStringLiteral("clock")} << QList<int>{};
    QTest::newRow("option") << QStringLiteral("option") << QStringList{QStringLiteral("answers")} << QList<int>{0};
    QTest::newRow("clear") << QStringLiteral("clear") << QStringList{QStringLiteral("answers")} << QList<int>{0};
    // Question 0 is already "not-ans" and unanswered, so save & next changes only the question it
    // arrives at, index 1.
    QTest::newRow("save & next") << QStringLiteral("saveNext")
                                 << QStringList{QStringLiteral("position"), QStringLiteral("answers")} << QList<int>{1};
    // Review marks question 0 and visits question 1, so both tiles are reported.
    QTest::newRow("review") << QStringLiteral("review")
                            << QStringList{QStringLiteral("position"), QStringLiteral("answers")} << QList<int>{0, 1};
    QTest::newRow("jump") << QStringLiteral("jump")
                          << QStringList{QStringLiteral("position"), QStringLiteral("answers")} << QList<int>{2};
    QTest::newRow("section tab") << QStringLiteral("section")
                                 << QStringList{QStringLiteral("position"), QStringLiteral("answers")} << QList<int>{2};
    QTest::newRow("font") << QStringLiteral("font") << QStringList{QStringLiteral("font")} << QList<int>{};
    QTest::newRow("pause") << QStringLiteral("pause") << QStringList{QStringLiteral("pause")} << QList<int>{};
  }
  void concernsOfEachOperation() {
    QFETCH(QString, operation);
    QFETCH(QStringList, concerns);
    QFETCH(QList<int>, tiles);
    Harness h;
    h.open(paperBytes(3, {QStringLiteral("Maths"), QStringLiteral("Maths"), QStringLiteral("English")}));
    QVERIFY(!h.state->isLoading());
    QSignalSpy load(h.state.get(), &CbtSimulatorScreenState::loadChanged);
    QSignalSpy position(h.state.get(), &CbtSimulatorScreenState::positionChanged);
    QSignalSpy clock(h.state.get(), &CbtSimulatorScreenState::clockChanged);
    QSignalSpy pause(h.state.get(), &CbtSimulatorScreenState::pauseChanged);
    QSignalSpy font(h.state.get(), &CbtSimulatorScreenState::fontChanged);
    QSignalSpy answers(h.state.get(), &CbtSimulatorScreenState::answersChanged);
    QSignalSpy changed(h.state.get(), &CbtSimulatorScreenState::changed);
    if (operation == QLatin1String("tick"))
      h.state->tick();
    else if (operation == QLatin1String("option"))
      h.state->selectOption(QStringLiteral("B"));
    else if (operation == QLatin1String("clear"))
      h.state->actionClear();
    else if (operation == QLatin1String("saveNext"))
      h.state->actionSaveNext();
    else if (operation == QLatin1String("review"))
      h.state->actionReview();
    else if (operation == QLatin1String("jump"))
      h.state->jumpToQuestion(2);
    else if (operation == QLatin1String("section"))
      h.state->changeSection(QStringLiteral("English"));
    else if (operation == QLatin1String("font"))
      h.state->increaseFont();
    else if (operation == QLatin1String("pause"))
      h.state->togglePause();
    QStringList seen;
    // The spies are checked in a fixed order, so concerns must be listed in that same order.
    for (const auto &[name, spy] : {std::pair{"load", &load},
                                    {"position", &position},
                                    {"clock", &clock},
                                    {"pause", &pause},
                                    {"font", &font},
                                    {"answers", &answers}})
      if (spy->count() > 0)
        seen << QString::fromLatin1(name);
    QCOMPARE(seen, concerns);
    // Whatever the concerns, each operation emits exactly one general changed signal.
    QCOMPARE(changed.count(), 1);
    if (!tiles.isEmpty()) {
      QCOMPARE(answers.count(), 1);
      // The reported indexes are sorted first, since their order is not fixed.
      QList<int> reported = answers.at(0).at(0).value<QList<int>>();
      std::sort(reported.begin(), reported.end());
      QCOMPARE(reported, tiles);
    }
  }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestCbtSimulatorScreenState)
#include "tst_cbtsimulatorscreenstate.moc"
