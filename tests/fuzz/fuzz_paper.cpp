// The paper file, as the exam screen and quorval-paper read it: bytes to questions, sections and
// image addresses, then every reader of a record and the tool's reports.

#include "fuzzcheck.h"

#include "paperloader.h"
#include "paperreports.h"
#include "questionrecord.h"
#include "responses.h"
#include "resultanalysis.h"

#include <set>

using namespace quorval;

namespace {

void checkRecordReaders(const Json &record, std::size_t index) {
  FUZZ_CHECK(options(record).size() <= 4);
  char previous = 0;
  for (const Option &option : options(record)) {
    FUZZ_CHECK(option.letter >= 'A' && option.letter <= 'D' && option.letter > previous);
    previous = option.letter;
  }
  (void)questionBody(record);
  (void)passage(record);
  (void)passageImage(record);
  (void)questionImage(record);
  (void)rightLetter(record);
  FUZZ_CHECK(!displayedNumber(record, index).empty() || textOf(record, "id").has_value());
  const std::int64_t number = questionNumber(record, index);
  FUZZ_CHECK(defaultSection(number) != nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view bytes = fuzzBytes(data, size);
  const paper::Prepared prepared = paper::prepare(bytes);

  // The authoring tool never disagrees with the loader about whether the exam can load it.
  const bool startable = prepared.ok() && !prepared.questions->empty();
  FUZZ_CHECK(tool::inspectReport(bytes).examFails == !startable);
  FUZZ_CHECK(tool::lintReport(bytes).examFails == !startable);

  if (!prepared.ok()) {
    FUZZ_CHECK(prepared.failure->message.rfind("Exception: ", 0) == 0);
    FUZZ_CHECK(prepared.sections.empty() && prepared.imageUrls.empty());
    return 0;
  }

  const QuestionList &questions = *prepared.questions;
  // Every record is an object with a non-empty text "section"; the tabs are exactly the distinct
  // sections in first-seen order, never empty.
  std::vector<std::string> expected;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const Json &record = questions[i];
    FUZZ_CHECK(record.is_object());
    const auto section = record.find("section");
    FUZZ_CHECK(section != record.end() && section->is_string() && !section->get<std::string>().empty());
    if (seen.insert(section->get<std::string>()).second)
      expected.push_back(section->get<std::string>());
    checkRecordReaders(record, i);
  }
  if (expected.empty())
    expected.emplace_back(sections::General);
  FUZZ_CHECK(prepared.sections == expected);

  for (const auto &url : prepared.imageUrls)
    FUZZ_CHECK(!url.empty() && url.find_first_of("\">") == std::string::npos);

  // Loading is idempotent: the loaded records written out and read again give the same paper.
  const std::string again = Json(questions).dump(-1, ' ', false, Json::error_handler_t::strict);
  const paper::Prepared reloaded = paper::prepare(again);
  FUZZ_CHECK(reloaded.ok());
  FUZZ_CHECK(*reloaded.questions == questions);
  FUZZ_CHECK(reloaded.sections == prepared.sections);

  // Marking an untouched attempt: nothing attempted, every question in exactly one section row.
  const ResultAnalysis analysis = analyzeAttempt(questions, freshResponses(questions.size()));
  FUZZ_CHECK(analysis.total == int(questions.size()) && analysis.notAtt == analysis.total && analysis.score == 0.0);
  int inRows = 0;
  for (const auto &row : analysis.sections)
    inRows += row.total;
  FUZZ_CHECK(inRows == analysis.total);
  return 0;
}
