#pragma once

// Marking and analysis of one submitted attempt: +1 for a right answer, -0.25 for a wrong one,
// counts, accuracy, the section-wise table and the time-strategy verdict, plus the number formats
// every result text uses. Pure: data in, data out.

#include "colorcodes.h"
#include "constants.h"
#include "questionrecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorval {

namespace colors = colorcodes;

// Accuracy band of a section row.
enum class AccuracyBand { Green, Orange, Red };

struct SectionAnalysis {
  std::string name;
  int total = 0;
  int correct = 0;
  int wrong = 0;
  int notAtt = 0;

  [[nodiscard]] int attempted() const { return correct + wrong; }
  [[nodiscard]] double accuracy() const;
  [[nodiscard]] double score() const { return correct * constants::MarkRight + wrong * constants::MarkWrong; }
  [[nodiscard]] AccuracyBand band() const;
};

struct ResultAnalysis {
  double score = 0.0;
  int correct = 0;
  int wrong = 0;
  int notAtt = 0;
  int attempted = 0;
  int total = 0;
  double accuracy = 0.0;
  std::vector<SectionAnalysis> sections; // in order of first appearance
};

// Marks every question of the list against its response entry. A missing entry counts as not
// attempted; an answer to a question without a text "correctAnswer" counts as wrong.
[[nodiscard]] ResultAnalysis analyzeAttempt(const QuestionList &questions, const ResponseMap &responses);

// "1h 2m 5s", "0m 45s" (no hours part below one hour).
[[nodiscard]] std::string formatTimeTaken(int seconds);

enum class StrategyBand { Excellent, Average, Danger };

struct TimeStrategy {
  int minutesLeft = 0;
  StrategyBand band = StrategyBand::Excellent;
  std::string message;
  std::uint32_t color = colors::Green;
};

// Minutes of the 180 left for Part B after this long on Part A, with its verdict.
[[nodiscard]] TimeStrategy timeStrategy(int seconds);

[[nodiscard]] AccuracyBand accuracyBand(double accuracy);
[[nodiscard]] std::uint32_t bandColor(AccuracyBand band);
[[nodiscard]] const char *bandName(AccuracyBand band);   // "green", "orange", "red"
[[nodiscard]] const char *bandName(StrategyBand band);   // "excellent", "average", "danger"
[[nodiscard]] std::string colorText(std::uint32_t argb); // "0xFF4CAF50"

// value rounded to decimals places, a tie in the exact double value going away from zero, with
// exactly that many digits after the point (6.25 -> "6.3", -0.25 -> "-0.3", 0 -> "0.00").
[[nodiscard]] std::string fixedDecimals(double value, int decimals);
// Final score and section score: two decimals.
[[nodiscard]] std::string scoreText(double score);
// Accuracy: one decimal and "%".
[[nodiscard]] std::string percentText(double accuracy);

// The texts of the result page for an attempt of this many seconds, in the page's order:
// {"finalScore","accuracy","attempted","notAttempted","correct","wrong","timeTaken",
//  "strategy":{"band","minutesLeft","message","color"},
//  "sections":[{"name","attTot","right","wrong","accuracy","band","score"}],"shareScore"}
[[nodiscard]] Json resultTexts(const ResultAnalysis &analysis, int seconds);

} // namespace quorval
