// The exam screen's models over a real 90-question paper: the palette tiles and their colours,
// which tiles a change touches, the counters and the summary counts, the current question's
// content and option looks, and the saved-doubt writer of the screen.

#include "applinks.h"
#include "examscreens.h"
#include "preferencestore.h"
#include "questioncontent.h"
#include "questionpalettemodel.h"
#include "themenotifier.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorval;

namespace {

// Reads the paper file named by the QUORVAL_DEMO_PAPER macro. If the file cannot be opened, qFatal
// aborts the whole test run, so every test below can assume the bytes exist.
QByteArray demoPaper() {
  QFile file(QStringLiteral(QUORVAL_DEMO_PAPER));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("the demo paper is missing");
  return file.readAll();
}

// A timed attempt (or a review of given responses) of the demo paper, without the network.
std::unique_ptr<CbtSimulatorScreenState> attempt(bool review = false, SharedResponses saved = {}) {
  ExamLaunch launch;
  launch.examName = QStringLiteral("Office Assistant Mock");
  launch.filePath = QStringLiteral("free/1_12-05-2024_office_assistant_mock.json");
  launch.isReviewMode = review;
  launch.savedResponses = std::move(saved);
  // A null source means nothing is signed or downloaded. loadFromBytes feeds the paper straight in
  // instead. The exam name and file path set above are the values
  // saveBookmarkStoresTheCurrentQuestion later finds in the stored record.
  auto state = std::make_unique<CbtSimulatorScreenState>(std::move(launch), nullptr);
  state->loadFromBytes(demoPaper());
  return state;
}

// Each dataChanged emission carries its top-left and bottom-right indexes as arguments 0 and 1.
// Every row in that inclusive range is added, so one signal spanning rows 0..1 yields {0, 1}. A
// row signalled twice collapses into one entry.
QSet<int> changedRows(const QSignalSpy &spy) {
  QSet<int> rows;
  for (const auto &call : spy)
    for (int row = call[0].value<QModelIndex>().row(); row <= call[1].value<QModelIndex>().row(); ++row)
      rows.insert(row);
  return rows;
}

QVariant tile(const QuestionPaletteModel &model, int row, QuestionPaletteModel::Role role) {
  return model.data(model.index(row), role);
}

} // namespace

class TestExamScreenModels : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Runs before every test function. Forcing the light theme fixes the colours compared below and
  // the value of examText(), whatever an earlier test set.
  void init() { ThemeNotifier::global().setModeImmediately(ThemeNotifier::Light); }

  // On a fresh attempt only question 0 has been shown. Its tile is current, has status not-ans, a
  // width-3 border and white digits, and counts as the single not-answered question. Rows 1..89
  // are unvisited, with a fully transparent fill and a width-1 border.
  void freshAttemptTiles() {
    auto state = attempt();
    QuestionPaletteModel model;
    model.setScreenState(state.get());
    QCOMPARE(model.rowCount(), 90);
    using R = QuestionPaletteModel;
    QCOMPARE(tile(model, 0, R::StatusRole).toString(), QStringLiteral("not-ans"));
    QCOMPARE(tile(model, 0, R::FillColorRole).value<QColor>(), QColor(0xFFDC3545u));
    QCOMPARE(tile(model, 0, R::BorderColorRole).value<QColor>(), QColor(0xFF2196F3u));
    QCOMPARE(tile(model, 0, R::BorderWidthRole).toInt(), 3);
    QCOMPARE(tile(model, 0, R::NumberColorRole).value<QColor>(), QColor(Qt::white));
    QVERIFY(tile(model, 0, R::CurrentRole).toBool());
    for (int row = 1; row < 90; ++row) {
      QCOMPARE(tile(model, row, R::StatusRole).toString(), QStringLiteral("unvisited"));
      QCOMPARE(tile(model, row, R::FillColorRole).value<QColor>().alpha(), 0);
      QCOMPARE(tile(model, row, R::BorderColorRole).value<QColor>(), QColor(0xFF9E9E9Eu));
      QCOMPARE(tile(model, row, R::BorderWidthRole).toInt(), 1);
    }
    // Labels are one-based, so row 1 shows "2".
    QCOMPARE(tile(model, 1, R::LabelRole).toString(), QStringLiteral("2"));
    QCOMPARE(tile(model, 1, R::NumberColorRole).value<QColor>(), ThemeNotifier::global().examText());
    QCOMPARE(model.answeredCount(), 0);
    QCOMPARE(model.notAnsweredCount(), 1);
    QCOMPARE(model.reviewCount(), 0);
  }

  // Each action signals exactly the tiles whose look changed.
  void changesTouchOnlyTheirTiles_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("rows");
    // Selecting an option changes only the current tile. The current marker stays on row 0.
    QTest::newRow("answer") << "select" << QList<int>{0};
    // Save-and-next restyles row 0 with its new status and moves the current marker to row 1, so
    // both rows repaint. Review behaves the same way.
    QTest::newRow("save and next") << "saveNext" << QList<int>{0, 1};
    QTest::newRow("review") << "review" << QList<int>{0, 1};
    QTest::newRow("clear") << "clear" << QList<int>{0};
    // Jumping to index 41 repaints the old current tile 0 and the new one, 41.
    QTest::newRow("tile tap") << "jump" << QList<int>{0, 41};
    // Prev at the first question has nowhere to go, and clock ticks and pausing change no tile, so
    // these three expect no signal at all.
    QTest::newRow("prev at the first question") << "prev" << QList<int>{};
    QTest::newRow("section tab") << "section" << QList<int>{0, 85};
    QTest::newRow("clock tick") << "tick" << QList<int>{};
    QTest::newRow("pause") << "pause" << QList<int>{};
  }
  void changesTouchOnlyTheirTiles() {
    QFETCH(QString, action);
    QFETCH(QList<int>, rows);
    auto state = attempt();
    QuestionPaletteModel model;
    model.setScreenState(state.get());
    // The spies are attached after setScreenState, so the initial load is not counted. Any
    // modelReset fails the test, because each action must report its tiles through dataChanged.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    if (action == QLatin1String("select"))
      state->selectOption(QStringLiteral("B"));
    else if (action == QLatin1String("saveNext"))
      state->actionSaveNext();
    else if (action == QLatin1String("review"))
      state->actionReview();
    else if (action == QLatin1String("clear"))
      state->actionClear();
    else if (action == QLatin1String("jump"))
      state->jumpToQuestion(41);
    else if (action == QLatin1String("prev"))
      state->prevQuestion();
    else if (action == QLatin1String("section"))
      state->changeSection(state->sections().last());
    else if (action == QLatin1String("tick"))
      state->tick();
    else if (action == QLatin1String("pause"))
      state->togglePause();
    QCOMPARE(reset.count(), 0);
    // A QSet has no defined order, so the rows are sorted before being compared with the ascending
    // expected list.
    const QList<int> sorted = [&] {
      QList<int> list = changedRows(changed).values();
      std::sort(list.begin(), list.end());
      return list;
    }();
    QCOMPARE(sorted, rows);
  }

  // Trace: row 0 is answered, row 1 is marked for review, row 2 is answered and marked, and row 3
  // is shown last. answeredCount counts only the plain answered row. reviewCount counts both
  // review kinds, which share one fill colour. notAnsweredCount counts only row 3. The summary
  // instead folds never-shown rows into notAnswered: 90 - 1 - 2 = 87.
  void countersAndSummary() {
    auto state = attempt();
    QuestionPaletteModel model;
    model.setScreenState(state.get());
    QSignalSpy counts(&model, &QuestionPaletteModel::countsChanged);
    state->selectOption(QStringLiteral("A")); // 0: ans
    state->actionSaveNext();                  // 1 shown
    state->actionReview();                    // 1: review, 2 shown
    state->selectOption(QStringLiteral("C")); // 2: ans
    state->actionReview();                    // 2: ans-review, 3 shown
    QCOMPARE(model.answeredCount(), 1);
    QCOMPARE(model.notAnsweredCount(), 1);
    QCOMPARE(model.reviewCount(), 2);
    QVERIFY(counts.count() > 0);
    using R = QuestionPaletteModel;
    QCOMPARE(tile(model, 1, R::FillColorRole).value<QColor>(), QColor(0xFF6F42C1u));
    QCOMPARE(tile(model, 2, R::FillColorRole).value<QColor>(), QColor(0xFF6F42C1u));
    QCOMPARE(tile(model, 0, R::FillColorRole).value<QColor>(), QColor(0xFF28A745u));
    const QVariantMap summary = model.summaryCounts();
    QCOMPARE(summary.value("answered").toInt(), 1);
    QCOMPARE(summary.value("review").toInt(), 2);
    QCOMPARE(summary.value("notAnswered").toInt(), 87); // 1 shown + 86 never shown
    // A tick changes no count.
    counts.clear();
    state->tick();
    QCOMPARE(counts.count(), 0);
  }

  // In review mode a tile's status reflects correctness, not the stored status. A right answer
  // shows "ans", a wrong one "not-ans", and no answer "unvisited" even though the stored status is
  // "review". The set helper writes a null answer when given nullptr.
  void reviewTilesByRightAndWrong() {
    auto saved = std::make_shared<ResponseMap>(freshResponses(90));
    const auto set = [&](int i, const char *ans, const char *status) {
      (*saved)[i]["ans"] = ans ? Json(ans) : Json(nullptr);
      (*saved)[i]["status"] = status;
    };
    set(0, "D", "ans-review"); // right (the paper's first answer is D)
    set(1, "C", "ans");        // wrong (the right one is A)
    set(2, nullptr, "review"); // unanswered
    auto state = attempt(true, saved);
    QuestionPaletteModel model;
    model.setScreenState(state.get());
    using R = QuestionPaletteModel;
    QCOMPARE(tile(model, 0, R::StatusRole).toString(), QStringLiteral("ans"));
    QCOMPARE(tile(model, 1, R::StatusRole).toString(), QStringLiteral("not-ans"));
    QCOMPARE(tile(model, 2, R::StatusRole).toString(), QStringLiteral("unvisited"));
    // The counters keep the stored statuses.
    QCOMPARE(model.answeredCount(), 1);
    // Row 0 (ans-review) and row 2 (review) both count as review. Only row 1 (ans) counts as
    // answered.
    QCOMPARE(model.reviewCount(), 2);

    QuestionContent content;
    content.setScreenState(state.get());
    // Collects each option's "look" string in option order.
    const auto looks = [&] {
      QStringList list;
      for (const QVariant &option : content.options())
        list << option.toMap().value("look").toString();
      return list;
    };
    // Question 0: the chosen D is right, so only D is marked. On question 1 the chosen C shows
    // "wrong" and the right answer A shows "right". Question 2 has no stored answer, so it reports
    // not attempted.
    QCOMPARE(looks(), QStringList({"plain", "plain", "plain", "right"}));
    QVERIFY(content.attempted());
    state->reviewNextQuestion();
    QCOMPARE(looks(), QStringList({"right", "plain", "wrong", "plain"}));
    state->reviewNextQuestion();
    QVERIFY(!content.attempted());
  }

  // Number is one-based and the body holds a single element here. Selecting B marks option index 1
  // as "chosen" and leaves the others plain. Index 80 of this paper is a passage question, which
  // index 0 is not.
  void attemptContent() {
    auto state = attempt();
    QuestionContent content;
    content.setScreenState(state.get());
    QVERIFY(content.available());
    QCOMPARE(content.number(), QStringLiteral("1"));
    QCOMPARE(content.body().size(), 1);
    QCOMPARE(content.options().size(), 4);
    state->selectOption(QStringLiteral("B"));
    QCOMPARE(content.options().at(1).toMap().value("look").toString(), QStringLiteral("chosen"));
    QCOMPARE(content.options().at(0).toMap().value("look").toString(), QStringLiteral("plain"));
    // A passage question shows its box.
    QVERIFY(!content.hasPassage());
    state->jumpToQuestion(80);
    QVERIFY(content.hasPassage());
  }

  // A default launch fed non-JSON bytes ends in the failed state. The content reports nothing
  // available, the summary has no questions to count (notAnswered 0), and saveBookmark refuses it.
  void pausedOrFailedContent() {
    ExamLaunch launch;
    auto failed = std::make_unique<CbtSimulatorScreenState>(launch, nullptr);
    failed->loadFromBytes("not json");
    QVERIFY(failed->hasFailed());
    QuestionContent content;
    content.setScreenState(failed.get());
    QVERIFY(!content.available());
    QuestionPaletteModel model;
    model.setScreenState(failed.get());
    QCOMPARE(model.summaryCounts().value("notAnswered").toInt(), 0);
    QVERIFY(!ExamScreens::global().saveBookmark(failed.get()));
  }

  // A store backed by a temporary directory is made global so saveBookmark writes there. It is
  // unset at the end because the store is destroyed when this function returns. Saving the same
  // question twice appends two entries, so nothing is merged.
  void saveBookmarkStoresTheCurrentQuestion() {
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("preferences.json")));
    PreferenceStore::setGlobal(&store);
    auto state = attempt();
    state->jumpToQuestion(4);
    QVERIFY(ExamScreens::global().saveBookmark(state.get()));
    QVERIFY(ExamScreens::global().saveBookmark(state.get()));
    const QStringList list = store.getStringList(QStringLiteral("bookmarked_questions"));
    QCOMPARE(list.size(), 2);
    const Json record = Json::parse(list[0].toStdString());
    // The record holds the question's id, 5 here, alongside its index 4 and the launch's title and
    // path.
    QCOMPARE(record["id"].get<int>(), 5);
    QCOMPARE(record["examTitle"].get<std::string>(), std::string("Office Assistant Mock"));
    QCOMPARE(record["filePath"].get<std::string>(), std::string("free/1_12-05-2024_office_assistant_mock.json"));
    QCOMPARE(record["qIndex"].get<int>(), 4);
    QVERIFY(record.contains("section"));
    // The three keys come last, in this order.
    std::vector<std::string> keys;
    for (auto it = record.begin(); it != record.end(); ++it)
      keys.push_back(it.key());
    QCOMPARE(keys.back(), std::string("qIndex"));
    QCOMPARE(keys[keys.size() - 2], std::string("filePath"));
    QCOMPARE(keys[keys.size() - 3], std::string("examTitle"));
    // The stored string is compact JSON, with no space after colons or commas.
    QVERIFY(!list[0].contains(QStringLiteral("\": ")));
    QVERIFY(!list[0].contains(QStringLiteral(", \"")));
    PreferenceStore::setGlobal(nullptr);
  }

  void shareText() {
    // The title, including its non-Latin script, is embedded verbatim in a fixed sentence. The
    // text ends with the website link that AppLinks provides.
    const QString text = ExamScreens::global().shareText(QStringLiteral("ગુજરાત Clerk 2023"));
    QVERIFY(text.startsWith(QStringLiteral(
        "Hey! I am solving ગુજરાત Clerk 2023 on Quorval Pyq App. Download the app now for real TCS pattern CBT "
        "mock tests! ")));
    QVERIFY(text.endsWith(AppLinks::global().website().toString()));
  }
};

QTEST_MAIN(TestExamScreenModels)
#include "tst_examscreenmodels.moc"
