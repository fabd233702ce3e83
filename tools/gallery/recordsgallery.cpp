/*
 * Builds made-up exam results and stored records from the demo paper for the gallery's pictures.
 * result prepares the paper, starts from freshResponses and fills answers according to the kind,
 * then hands them to a new ResultScreenState. fill clears the history and saved-doubts preference
 * keys and, for "records", writes generated attempts, one hand-written older entry and four saved
 * doubts. Both use rightLetter and otherLetter to decide whether an answer is right or wrong. fill
 * writes to PreferenceStore::global(), so it relies on the store that the gallery's main installs.
 */
#include "recordsgallery.h"

#include "examfixtures.h"
#include "historyrecords.h"
#include "paperloader.h"
#include "preferencestore.h"
#include "responses.h"
#include "saveddoubts.h"

#include <QJSEngine>

using namespace quorval;

namespace {

// Used when a question has no right letter, so that a "right" entry still carries some answer.
const char *const Letters[] = {"A", "B", "C", "D"};

std::string otherLetter(const std::string &right) {
  // Any letter other than "A", the empty one included, gives "A"; "A" gives "B".
  return right == "A" ? "B" : "A";
}

} // namespace

ResultScreenState *RecordsGallery::result(const QString &kind) const {
  const QByteArray bytes = fixtures::demoPaper();
  paper::Prepared prepared = paper::prepare(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  auto responses = std::make_shared<ResponseMap>(freshResponses(prepared.questions->size()));
  // Set inside the loop, so a paper with no questions leaves seconds at 0.
  int seconds = 0;
  for (std::size_t i = 0; i < prepared.questions->size(); ++i) {
    const std::string right = rightLetter((*prepared.questions)[i]);
    Json &entry = (*responses)[int(i)];
    if (kind == QLatin1String("mixed")) {
      seconds = 4210;
      // About two right to one wrong, a few left out, and one section without a right answer.
      if (i % 9 == 8)
        continue;
      // Index 5 is wrong (5 % 3 == 2), index 4 is right, and every index from 84 on is wrong.
      entry["ans"] = (i % 3 == 2 || i >= 84) ? otherLetter(right) : (right.empty() ? Letters[i % 4] : right);
      // Index 0, 7, 14 and so on are marked for review, including some that are wrong.
      entry["status"] = i % 7 == 0 ? "ans-review" : "ans";
    } else if (kind == QLatin1String("negative")) {
      seconds = 1540;
      // Only the first 25 questions are answered: 0 to 2 right and 3 to 24 wrong.
      if (i < 25) {
        entry["ans"] = i < 3 ? right : otherLetter(right);
        entry["status"] = "ans";
      }
    } else {
      // "nothing" and any unknown kind leave every response fresh.
      seconds = 10800;
    }
  }
  AttemptHandOver handOver{QStringLiteral("Office Assistant Mock 12-05-2024"), prepared.questions, responses, seconds,
                           fixtures::demoPaperPath()};
  auto *state = new ResultScreenState(std::move(handOver), nullptr, QDate::currentDate());
  // Created without a parent and kept from QML's garbage collector, so QML never deletes it.
  QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
  return state;
}

bool RecordsGallery::fill(const QString &kind) const {
  PreferenceStore &store = PreferenceStore::global();
  const QString historyKey = QString::fromLatin1(history::PreferenceKey);
  const QString doubtKey = QString::fromLatin1(saveddoubts::PreferenceKey);
  // Both keys are removed first, so each picture starts from empty stores whatever an earlier shot
  // wrote.
  store.remove(historyKey);
  store.remove(doubtKey);
  if (kind != QLatin1String("records"))
    return true;

  const QByteArray bytes = fixtures::demoPaper();
  paper::Prepared prepared = paper::prepare(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  const QuestionList &questions = *prepared.questions;
  const std::string path = fixtures::demoPaperPath().toStdString();
  struct Attempt {
    const char *name;
    int right, wrong, seconds;
    const char *date;
  };
  const Attempt attempts[] = {{"Office Assistant Mock 12-05-2024", 60, 20, 3420, "15-12-2026"},
                              {"Clerk 03-09-2023 Shift 2", 41, 31, 5020, "9-12-2026"},
                              {"Revenue Practice Set 07", 2, 14, 905, "28-11-2026"}};
  QStringList history;
  for (const Attempt &attempt : attempts) {
    ResponseMap responses = freshResponses(questions.size());
    // The first right answers are correct and the next wrong ones are not; the largest attempt
    // covers indexes 0 to 79. This requires the demo paper to have at least 80 questions.
    for (int i = 0; i < attempt.right + attempt.wrong; ++i) {
      const std::string right = rightLetter(questions[std::size_t(i)]);
      responses[i]["ans"] = i < attempt.right ? right : otherLetter(right);
      responses[i]["status"] = "ans";
    }
    history << QString::fromStdString(
        history::text(history::record(attempt.name, questions, responses, attempt.seconds, path, attempt.date)));
  }
  // One written by an older version: no paper path, no answers.
  history << QStringLiteral(
      R"({"examName":"Talati Mock 2022","date":"2-3-2025","score":44.75,"correct":50,"wrong":21})");
  store.setStringList(historyKey, history);

  QStringList doubts;
  for (const int index : {16, 4, 61})
    doubts << QString::fromStdString(saveddoubts::text(
        saveddoubts::record(questions[std::size_t(index)], "Office Assistant Mock 12-05-2024", path, index)));
  // A copy of question 20 without its id, stored under a long title, so the list shows an untitled
  // doubt with a wrapping title.
  Json untitled = questions[20];
  untitled.erase("id");
  doubts << QString::fromStdString(saveddoubts::text(saveddoubts::record(
      untitled, "ગુજરાત ગૌણ સેવા પસંદગી મંડળ — Clerk Class III, Paper of 03-09-2023, Shift 2 (Revised Answer Key)", path,
      20)));
  store.setStringList(doubtKey, doubts);
  return true;
}
