#pragma once

// The writes of tst_killedwrites and its writer program: write i stores attempt i (even i) or saved
// doubt i (odd i) through the application's own writers, and the lists after n writes are known.

#include "historyrecords.h"
#include "preferencestore.h"
#include "saveddoubts.h"

#include <QStringList>

namespace quorval::killedwrites {

// An attempt of 90 questions, so that every write rewrites a sizeable file.
inline Json attempt(int i) {
  QuestionList questions(90, Json::object());
  ResponseMap responses;
  for (int q = 0; q < 90; ++q) {
    questions[std::size_t(q)]["correctAnswer"] = "A";
    responses[q] = Json::object();
    responses[q]["ans"] = (q + i) % 3 ? Json("ABCD"[std::size_t((q + i) % 4)] + std::string()) : Json();
    responses[q]["status"] = (q + i) % 3 ? "ans" : "not-ans";
  }
  return history::record("Attempt " + std::to_string(i), questions, responses, i % 10801, "free/paper.json",
                         "16-12-2026");
}

inline Json question(int i) {
  Json record = Json::object();
  record["id"] = i;
  record["questionText"] = "Question " + std::to_string(i);
  record["section"] = "General";
  return record;
}

inline bool write(PreferenceStore &store, int i) {
  if (i % 2 == 0)
    return history::prepend(store, attempt(i));
  return saveddoubts::append(store, question(i), "Paper", "free/paper.json", i % 90);
}

// The history list after writes 0 .. n-1: newest first.
inline QStringList historyAfter(int n) {
  QStringList list;
  for (int i = 0; i < n; i += 2)
    list.prepend(QString::fromStdString(history::text(attempt(i))));
  return list;
}

// The saved doubts after writes 0 .. n-1: oldest first.
inline QStringList doubtsAfter(int n) {
  QStringList list;
  for (int i = 1; i < n; i += 2)
    list.append(QString::fromStdString(
        saveddoubts::text(saveddoubts::record(question(i), "Paper", "free/paper.json", i % 90))));
  return list;
}

} // namespace quorval::killedwrites
