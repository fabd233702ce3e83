#include "storedlist.h"

#include "boundedjson.h"

namespace quorval::storedlist {

std::vector<Entry> decodeObjects(const QStringList &stored) {
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(stored.size()));
  for (qsizetype i = 0; i < stored.size(); ++i) {
    const QByteArray bytes = stored[i].toUtf8();
    auto value = json::parseBounded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (value && value->is_object())
      entries.push_back({static_cast<int>(i), std::move(*value)});
  }
  return entries;
}

std::optional<QStringList> without(const QStringList &current, const QStringList &snapshot, int position) {
  if (position < 0 || position >= snapshot.size())
    return std::nullopt;
  const QString &target = snapshot[position];

  // The page's list as one block of the stored one: new history records go in front of it, new
  // saved doubts after it.
  const qsizetype room = current.size() - snapshot.size();
  for (qsizetype offset = 0; offset <= room; ++offset) {
    bool same = true;
    for (qsizetype i = 0; i < snapshot.size() && same; ++i)
      same = current[offset + i] == snapshot[i];
    if (same) {
      QStringList out = current;
      out.removeAt(offset + position);
      return out;
    }
  }

  // The list changed some other way: the same occurrence of the text, counted from the start.
  qsizetype before = 0;
  for (int i = 0; i < position; ++i)
    before += snapshot[i] == target ? 1 : 0;
  qsizetype last = -1;
  for (qsizetype i = 0; i < current.size(); ++i) {
    if (current[i] != target)
      continue;
    last = i;
    if (before-- == 0)
      break;
  }
  if (last < 0)
    return std::nullopt;
  QStringList out = current;
  out.removeAt(last);
  return out;
}

} // namespace quorval::storedlist
