#pragma once

// What quorval-paper prints for a paper file, computed with the exam's own loader steps.

#include "questionrecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorval::tool {

// The outcome of one command: the line(s) to print and whether the exam would fail on the paper.
struct Report {
  std::string text;
  bool examFails = false;
};

// {"srNo":…,"title":…,"date":…}
[[nodiscard]] Report nameReport(std::string_view fileName);
// {"questions":N,"sections":[…],"items":[{"index":0,"number":"61","section":"Constitution"},…]}
// or {"error":"Error: …"}.
[[nodiscard]] Report inspectReport(std::string_view paperBytes);
// The result page's texts for the responses ("userResponses" form) and seconds, or the error.
// responsesError is set (and nothing else is meaningful) when the responses text is unusable.
[[nodiscard]] Report scoreReport(std::string_view paperBytes, std::string_view responsesText, int seconds,
                                 std::string *responsesError);
// The history record the result page would store for the paper, the responses ("userResponses"
// form), the seconds and the date ("5-1-2025"), or the loader's error. responsesError as above.
[[nodiscard]] Report historyRecordReport(std::string_view paperBytes, std::string_view responsesText,
                                         const std::string &examName, const std::string &filePath, int seconds,
                                         const std::string &date, std::string *responsesError);
// The saved-doubt record the star would store for question index of the paper, or the loader's
// error. indexError is set (and nothing else is meaningful) when the paper has no such question.
[[nodiscard]] Report doubtRecordReport(std::string_view paperBytes, std::int64_t index, const std::string &examName,
                                       const std::string &filePath, std::string *indexError);
// Human-readable warnings for authors, one a line, then a closing line.
[[nodiscard]] Report lintReport(std::string_view paperBytes);
// The warnings of lintReport, one text each, for the records of a paper as written in the file.
[[nodiscard]] std::vector<std::string> lintWarnings(const QuestionList &questions);

} // namespace quorval::tool
