#pragma once

// Lists of stored records (history, saved doubts): compact JSON texts in one preference list.
// A page reads the list once and shows the entries that are JSON objects; when it changes one,
// it re-reads the list first, so entries stored since it read (or that it could not show) are
// kept as they are.

#include "questionrecord.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace quorval::storedlist {

// One entry a page shows: its position in the list as read, and the decoded object.
struct Entry {
  int position = 0;
  Json record;
};

// The entries that decode as JSON objects, in stored order. Anything else (not JSON, not an
// object, nested too deep) is left out.
[[nodiscard]] std::vector<Entry> decodeObjects(const QStringList &stored);

// current without the element that was at position in snapshot (the list as the page read it).
// When snapshot lies within current unchanged (entries added in front of it or after it) that
// very element goes; otherwise the matching text counted the same way from the start. nullopt
// when current holds no such text any more (nothing to remove).
[[nodiscard]] std::optional<QStringList> without(const QStringList &current, const QStringList &snapshot, int position);

} // namespace quorval::storedlist
