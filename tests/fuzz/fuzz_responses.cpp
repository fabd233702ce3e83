// The "userResponses" text of a history record: read back, written again, read again.

#include "fuzzcheck.h"

#include "questionrecord.h"
#include "responses.h"
#include "resultanalysis.h"

using namespace quorval;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  std::string error;
  const auto responses = responsesFromText(fuzzBytes(data, size), &error);
  if (!responses) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const auto &[index, entry] : *responses) {
    FUZZ_CHECK(index >= 0);
    FUZZ_CHECK(entry.is_object());
    // Entries are copied as stored: any "ans" and "status" values read without failing.
    (void)answerAt(*responses, index);
    (void)statusAt(*responses, index);
  }

  // Written and read again, the map is the same, and its text is stable from then on.
  const std::string text = responsesToText(*responses);
  const auto again = responsesFromText(text, &error);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *responses);
  FUZZ_CHECK(responsesToText(*again) == text);

  // Marked against a small paper: every question counted once.
  QuestionList questions(4, Json::object());
  questions[0]["correctAnswer"] = "A";
  questions[1]["correctAnswer"] = 1;
  const ResultAnalysis analysis = analyzeAttempt(questions, *responses);
  FUZZ_CHECK(analysis.correct + analysis.wrong + analysis.notAtt == 4);
  FUZZ_CHECK(analysis.accuracy >= 0.0 && analysis.accuracy <= 100.0);
  return 0;
}
