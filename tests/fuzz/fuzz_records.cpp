// A stored history or saved-doubt entry: decoded as the pages decode it, every card text read,
// and the attempt or exam it would open worked out.

#include "fuzzcheck.h"

#include "historyrecords.h"
#include "responses.h"
#include "saveddoubts.h"
#include "storedlist.h"

#include <QString>

using namespace quorval;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view bytes = fuzzBytes(data, size);
  const QStringList stored{QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), QStringLiteral("{}")};
  const auto entries = storedlist::decodeObjects(stored);
  FUZZ_CHECK(!entries.empty() && entries.back().position == 1);
  for (const auto &entry : entries) {
    FUZZ_CHECK(entry.record.is_object());
    // History card and reopening.
    const std::string badge = history::badgeText(entry.record);
    FUZZ_CHECK(badge.size() >= 3 && badge[badge.size() - 2] == '.');
    (void)history::titleText(entry.record);
    FUZZ_CHECK(history::detailText(entry.record).rfind("Date: ", 0) == 0);
    if (const auto solution = history::solutionOf(entry.record)) {
      // The answers read back are written again the same way.
      const auto again = responsesFromText(responsesToText(solution->responses));
      FUZZ_CHECK(again && *again == solution->responses);
    }
    // Saved-doubt card and opening.
    FUZZ_CHECK(saveddoubts::badgeText(entry.record).rfind("Q", 0) == 0);
    FUZZ_CHECK(saveddoubts::questionIndex(entry.record) >= 0);
    if (const auto opening = saveddoubts::openingOf(entry.record))
      FUZZ_CHECK(opening->initialIndex >= 0 && opening->examName == saveddoubts::titleText(entry.record));
  }

  // Taking the entry out of the list leaves the other one.
  const auto rest = storedlist::without(stored, stored, 0);
  FUZZ_CHECK(rest && rest->size() == 1 && rest->front() == QStringLiteral("{}"));
  return 0;
}
