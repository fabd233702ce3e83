// The states of the result, history and saved doubts pages over a real preference file: what
// they store, what they list, and what they open.

#include "applinks.h"
#include "bookmarksscreenstate.h"
#include "examfixtures.h"
#include "examscreens.h"
#include "historyrecords.h"
#include "historyscreenstate.h"
#include "messagecenter.h"
#include "preferencestore.h"
#include "resultscreenstate.h"
#include "saveddoubts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quorval;

namespace {

// The store's API takes QString keys, while the record helpers expose the key as Latin-1 text.
const QString HistoryKey = QString::fromLatin1(history::PreferenceKey);
const QString DoubtKey = QString::fromLatin1(saveddoubts::PreferenceKey);

// A record with no questions, so its counts and score are zero. The fixed date makes equal inputs
// give equal text, which lets tests compare stored lists by value.
QString historyText(const std::string &name, const ResponseMap &responses = {}, const std::string &filePath = "p") {
  return QString::fromStdString(history::text(history::record(name, {}, responses, 0, filePath, "1-1-2025")));
}

// An empty id leaves the "id" key out entirely. Such a doubt still badges from its qIndex, so
// qIndex 4 shows as "Q5" in doubtSavedTwiceAndSolvedOnce.
QString doubtText(const std::string &id, int qIndex, const std::string &filePath = "free/p.json") {
  Json question = Json::object();
  if (!id.empty())
    question["id"] = id;
  return QString::fromStdString(saveddoubts::text(saveddoubts::record(question, "Paper", filePath, qIndex)));
}

// Reads one role for every row as text, so a page's listing can be compared to a plain list.
QStringList column(const QAbstractListModel &model, int role) {
  QStringList out;
  for (int row = 0; row < model.rowCount(); ++row)
    out << model.data(model.index(row), role).toString();
  return out;
}

// The state of the exam screen the last open request asked for.
CbtSimulatorScreenState *opened(const QSignalSpy &spy) {
  // Returns null when no open was requested, so the caller's QVERIFY fails instead of
  // dereferencing. The tests put the returned state in a unique_ptr and so free it themselves.
  if (spy.isEmpty())
    return nullptr;
  return spy.last().at(0).toMap().value(QStringLiteral("screenState")).value<CbtSimulatorScreenState *>();
}

} // namespace

class TestRecordScreens : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // Recreated before each test on the same file in the shared temporary directory.
  std::unique_ptr<PreferenceStore> store;

private Q_SLOTS:
  void initTestCase() {
    // Message bars are sent out once a window shows one.
    MessageCenter::global().attachBar();
  }

  // Both keys are removed before each test, so no test sees records left by an earlier one.
  void init() {
    store = std::make_unique<PreferenceStore>(dir.filePath(QStringLiteral("preferences.json")));
    store->remove(HistoryKey);
    store->remove(DoubtKey);
  }

  // "oops" is not JSON and "[1]" is not an object, so both are left out of the page. The other two
  // keep their stored order, index 0 first. isLoading stays true until load() is called.
  void historyListsObjectsNewestFirst() {
    store->setStringList(HistoryKey,
                         {historyText("Second"), QStringLiteral("oops"), QStringLiteral("[1]"), historyText("First")});
    HistoryScreenState page;
    page.setStore(store.get());
    QVERIFY(page.isLoading());
    page.load();
    QVERIFY(!page.isLoading());
    QCOMPARE(page.count(), 2);
    QCOMPARE(column(page, HistoryScreenState::TitleRole), (QStringList{"SECOND", "FIRST"}));
  }

  // The page read A, B, C, with the unparsable entry hidden. A record prepended afterwards must
  // survive. remove(1) therefore finds B in the list as stored now, not at a stale index, and
  // keeps the hidden entry. The page then lists NEW, A, C. clearAll removes the key itself, not
  // just its contents.
  void deleteKeepsOrderAndWhatThePageDidNotShow() {
    const QStringList stored{historyText("A"), QStringLiteral("not json"), historyText("B"), historyText("C")};
    store->setStringList(HistoryKey, stored);
    HistoryScreenState page;
    page.setStore(store.get());
    page.load();
    // An attempt stored after the page read the list.
    QVERIFY(history::prepend(*store, history::record("New", {}, {}, 0, "p", "1-1-2025")));
    page.remove(1); // B
    QCOMPARE(PreferenceStore(store->filePath()).getStringList(HistoryKey),
             (QStringList{historyText("New"), historyText("A"), QStringLiteral("not json"), historyText("C")}));
    QCOMPARE(column(page, HistoryScreenState::TitleRole), (QStringList{"NEW", "A", "C"}));

    page.clearAll();
    QCOMPARE(page.count(), 0);
    QVERIFY(!PreferenceStore(store->filePath()).contains(HistoryKey));
  }

  // A record without filePath and userResponses gives openSolution false and sends no open
  // request. Instead one orange message is sent, with 4000 as its fourth argument.
  void oldVersionRecordOpensNothing() {
    store->setStringList(HistoryKey, {QStringLiteral(R"({"examName":"Old","score":12.0,"date":"1-1-2024"})")});
    HistoryScreenState page;
    page.setStore(store.get());
    page.load();
    QSignalSpy opens(&ExamScreens::global(), &ExamScreens::openRequested);
    QSignalSpy messages(&MessageCenter::global(), &MessageCenter::messageRequested);
    QVERIFY(!page.openSolution(0));
    QCOMPARE(opens.size(), 0);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0][0].toString(), QStringLiteral("જૂના વર્ઝનનો ડેટા હોવાથી સોલ્યુશન ખૂલશે નહિ."));
    QCOMPARE(messages[0][1].value<QColor>(), QColor::fromRgba(colorcodes::Orange));
    QCOMPARE(messages[0][3].toInt(), 4000);
  }

  // freshResponses(90) gives 90 entries and two are overwritten. The review opens with the stored
  // name and path. Loading the paper bytes afterwards keeps the stored answers, so the null answer
  // reads back as an empty string.
  void reopenedAttemptShowsTheStoredAnswers() {
    // The attempt as stored: question 1 answered B and marked, question 2 seen, the rest unvisited.
    ResponseMap responses = freshResponses(90);
    responses[0] = Json::parse(R"({"ans":"B","status":"ans-review"})");
    responses[1] = Json::parse(R"({"ans":null,"status":"not-ans"})");
    store->setStringList(HistoryKey,
                         {historyText("Office Assistant Mock", responses, fixtures::demoPaperPath().toStdString())});
    HistoryScreenState page;
    page.setStore(store.get());
    page.load();
    QSignalSpy opens(&ExamScreens::global(), &ExamScreens::openRequested);
    QVERIFY(page.openSolution(0));
    std::unique_ptr<CbtSimulatorScreenState> exam(opened(opens));
    QVERIFY(exam);
    QVERIFY(exam->isReviewMode());
    QCOMPARE(exam->examName(), QStringLiteral("Office Assistant Mock"));
    QCOMPARE(exam->filePath(), fixtures::demoPaperPath());
    exam->loadFromBytes(fixtures::demoPaper()); // the paper as downloaded again
    QCOMPARE(exam->currentIndex(), 0);
    QCOMPARE(exam->answerAt(0), QStringLiteral("B"));
    QCOMPARE(exam->answerAt(1), QString());
    QCOMPARE(*exam->responseMap(), responses);
  }

  // Duplicates each get a row and "{broken" is skipped, which gives three Q5 rows. Removing row 1
  // takes out one copy of five and keeps the other, the broken entry and the doubt appended later.
  // One green message with 1000 as its fourth argument is sent.
  void doubtSavedTwiceAndSolvedOnce() {
    const QString five = doubtText("5", 4);
    store->setStringList(DoubtKey, {five, QStringLiteral("{broken"), five, doubtText("", 4)});
    BookmarksScreenState page;
    page.setStore(store.get());
    page.load();
    QCOMPARE(column(page, BookmarksScreenState::BadgeRole), (QStringList{"Q5", "Q5", "Q5"}));
    // Saved during an exam opened from the page, after it read the list.
    QStringList now = store->getStringList(DoubtKey);
    now << doubtText("9", 8);
    store->setStringList(DoubtKey, now);

    QSignalSpy messages(&MessageCenter::global(), &MessageCenter::messageRequested);
    page.removeBookmark(1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0][0].toString(), QStringLiteral("✅ Doubt Solved! પ્રશ્ન દૂર કરવામાં આવ્યો."));
    QCOMPARE(messages[0][1].value<QColor>(), QColor::fromRgba(colorcodes::Green));
    QCOMPARE(messages[0][3].toInt(), 1000);
    QCOMPARE(PreferenceStore(store->filePath()).getStringList(DoubtKey),
             (QStringList{five, QStringLiteral("{broken"), doubtText("", 4), doubtText("9", 8)}));
    QCOMPARE(column(page, BookmarksScreenState::BadgeRole), (QStringList{"Q5", "Q5", "Q9"}));

    // A failed write shows nothing.
    store->setFailWritesForTesting(true);
    // Once the write fails, no message is sent, so the count stays at one.
    page.removeBookmark(0);
    QCOMPARE(messages.size(), 1);
  }

  // The second doubt has no file path and cannot open. The first opens a timed attempt, not a
  // review, at its qIndex 4. The clock is at zero, and that question reads "not-ans" after
  // loading. close() ends the attempt the test opened.
  void doubtOpensATimedAttemptAtItsQuestion() {
    store->setStringList(DoubtKey, {doubtText("", 4, fixtures::demoPaperPath().toStdString()),
                                    QStringLiteral(R"({"examTitle":"No Paper","qIndex":2})")});
    BookmarksScreenState page;
    page.setStore(store.get());
    page.load();
    QSignalSpy opens(&ExamScreens::global(), &ExamScreens::openRequested);
    QVERIFY(!page.openDoubt(1));
    QCOMPARE(opens.size(), 0);
    QVERIFY(page.openDoubt(0));
    std::unique_ptr<CbtSimulatorScreenState> exam(opened(opens));
    QVERIFY(exam);
    QVERIFY(!exam->isReviewMode());
    QCOMPARE(exam->examName(), QStringLiteral("Paper"));
    exam->loadFromBytes(fixtures::demoPaper());
    QCOMPARE(exam->currentIndex(), 4);
    QCOMPARE(exam->elapsedSeconds(), 0);
    QCOMPARE(exam->statusAt(4), QStringLiteral("not-ans"));
    exam->close();
  }

  // A is right and C against B is wrong, so the score is 1 - 0.25 = 0.75 and accuracy is 1/2 =
  // 50.0%. 3725 s gives 1h 2m 5s. The constructor stores the record once, dated from its QDate
  // argument as "9-3-2025". rebuild() must not store it a second time.
  void resultStoresOnceAndSharesTheAttempt() {
    auto questions =
        std::make_shared<QuestionList>(QuestionList{Json::parse(R"({"correctAnswer":"A","section":"Constitution"})"),
                                                    Json::parse(R"({"correctAnswer":"B","section":"Constitution"})")});
    auto responses = std::make_shared<ResponseMap>(freshResponses(2));
    (*responses)[0]["ans"] = "A";
    (*responses)[1]["ans"] = "C";
    AttemptHandOver handOver{QStringLiteral("Clerk ભરતી"), questions, responses, 3725, QStringLiteral("free/c.json")};
    ResultScreenState result(handOver, store.get(), QDate(2025, 3, 9));
    QVERIFY(result.storedInHistory());
    const QStringList stored = store->getStringList(HistoryKey);
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored[0].startsWith(QStringLiteral(R"({"examName":"Clerk ભરતી","date":"9-3-2025","score":0.75,)")));

    result.rebuild();
    const QVariantMap analysis = result.analysis();
    QCOMPARE(store->getStringList(HistoryKey).size(), 1);
    QCOMPARE(result.examTitle(), QStringLiteral("CLERK ભરતી"));
    QCOMPARE(analysis.value("finalScore").toString(), QStringLiteral("0.75"));
    QCOMPARE(analysis.value("accuracy").toString(), QStringLiteral("50.0%"));
    QCOMPARE(analysis.value("timeTaken").toString(), QStringLiteral("1h 2m 5s"));
    QCOMPARE(analysis.value("strategyColor").value<QColor>(), QColor::fromRgba(colorcodes::DeepOrange));
    const QVariantMap row = analysis.value("sections").toList().value(0).toMap();
    QCOMPARE(row.value("attTot").toString(), QStringLiteral("2/2"));
    QCOMPARE(row.value("accuracyColor").value<QColor>(), QColor::fromRgba(colorcodes::Orange));
    QCOMPARE(result.shareText(), QStringLiteral("I just scored 0.75 marks with 50.0% accuracy in \"Clerk ભરતી\" on "
                                                "Quorval App! ") +
                                     AppLinks::global().website().toString());

    // "View Solutions": the very same question list and answers, no download.
    QSignalSpy opens(&ExamScreens::global(), &ExamScreens::openRequested);
    // The review gets the very same shared question list and response map. The pointer comparisons
    // below check this, and start() finishes with nothing left loading.
    result.openSolutions();
    std::unique_ptr<CbtSimulatorScreenState> review(opened(opens));
    QVERIFY(review);
    review->start();
    QVERIFY(!review->isLoading());
    QVERIFY(review->isReviewMode());
    QCOMPARE(review->questionList(), questions);
    QCOMPARE(review->responseMap(), responses);
  }

  void resultWithoutAStoreStoresNothing() {
    // With a null store nothing is written. The analysis of an empty hand-over still reads "0/0"
    // attempted.
    ResultScreenState result(AttemptHandOver{}, nullptr, QDate(2025, 1, 1));
    QVERIFY(!result.storedInHistory());
    QCOMPARE(result.analysis().value("attempted").toString(), QStringLiteral("0/0"));
    QVERIFY(!store->contains(HistoryKey));
  }
};

// Runs every private slot under a QCoreApplication.
QTEST_GUILESS_MAIN(TestRecordScreens)
#include "tst_recordscreens.moc"
