/*
 * Marks a submitted attempt and turns the result into display texts. analyzeAttempt walks the
 * questions once, scoring each one and grouping the counts by section. The band and colour helpers
 * classify accuracy and time. fixedDecimals provides the exact rounding used by scoreText and
 * percentText. resultTexts combines all of these into the JSON the result page reads.
 */
#include "resultanalysis.h"

#include "responses.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace quorval {

namespace {

double percentOf(int correct, int attempted) {
  // No attempts gives 0 instead of dividing by zero, so an untouched section shows 0.0% and falls
  // in the red band.
  if (attempted < 1)
    return 0.0;
  return static_cast<double>(correct) / attempted * 100;
}

} // namespace

double SectionAnalysis::accuracy() const {
  return percentOf(correct, attempted());
}

AccuracyBand SectionAnalysis::band() const {
  return accuracyBand(accuracy());
}

ResultAnalysis analyzeAttempt(const QuestionList &questions, const ResponseMap &responses) {
  ResultAnalysis result;
  result.total = static_cast<int>(questions.size());
  std::unordered_map<std::string, std::size_t> sectionRow;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const Json &question = questions[i];
    const std::string name = sectionOf(question);
    // try_emplace adds only a new section name, giving it the next index; a repeated name reuses
    // its row, so sections keep their first-appearance order.
    auto [row, added] = sectionRow.try_emplace(name, result.sections.size());
    if (added)
      result.sections.push_back(SectionAnalysis{name});
    SectionAnalysis &section = result.sections[row->second];
    ++section.total;

    const auto answer = answerAt(responses, static_cast<int>(i));
    if (!answer) {
      ++result.notAtt;
      ++section.notAtt;
    } else if (const std::string expected = rightLetter(question); !expected.empty() && *answer == expected) {
      ++result.correct;
      ++section.correct;
      result.score += constants::MarkRight;
    } else {
      ++result.wrong;
      ++section.wrong;
      result.score += constants::MarkWrong;
    }
  }
  result.attempted = result.correct + result.wrong;
  result.accuracy = percentOf(result.correct, result.attempted);
  return result;
}

std::string formatTimeTaken(int seconds) {
  // For example, 3725 seconds gives h 1, m 2, s 5, which is "1h 2m 5s"; 45 seconds gives "0m 45s".
  const int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  std::string text;
  if (h >= 1)
    text = std::to_string(h) + "h ";
  return text + std::to_string(m) + "m " + std::to_string(s) + "s";
}

TimeStrategy timeStrategy(int seconds) {
  TimeStrategy strategy;
  // Integer division drops partial minutes, so 4790 seconds counts as 79.
  strategy.minutesLeft = constants::AttemptMinutes - seconds / 60;
  const std::string minutes = std::to_string(strategy.minutesLeft);
  // 120 or more is Excellent, below 100 is Danger, and 100 to 119 is Average; a long attempt can
  // make minutesLeft negative, which lands in Danger.
  if (strategy.minutesLeft >= 120) {
    strategy.band = StrategyBand::Excellent;
    strategy.color = colors::Green;
    strategy.message = "Excellent! તમારી સ્પીડ બહુ સારી છે. Part B માટે " + minutes + " મિનિટ બચી છે.";
  } else if (strategy.minutesLeft < 100) {
    strategy.band = StrategyBand::Danger;
    strategy.color = colors::Red;
    strategy.message = "Danger! તમારે Part A માં બહુ સમય લીધો. Part B માટે માત્ર " + minutes + " મિનિટ બચી છે.";
  } else {
    strategy.band = StrategyBand::Average;
    strategy.color = colors::DeepOrange;
    strategy.message = "Average / Medium. Part B માટે " + minutes + " મિનિટ બચી છે. સ્પીડ થોડી વધારવી પડશે.";
  }
  return strategy;
}

AccuracyBand accuracyBand(double accuracy) {
  // Exactly 80 is green, anything above zero is orange, and zero, including a section with no
  // attempts, is red.
  if (accuracy >= 80.0)
    return AccuracyBand::Green;
  if (accuracy > 0.0)
    return AccuracyBand::Orange;
  return AccuracyBand::Red;
}

std::uint32_t bandColor(AccuracyBand band) {
  switch (band) {
  case AccuracyBand::Green:
    return colors::Green;
  case AccuracyBand::Orange:
    return colors::Orange;
  case AccuracyBand::Red:
    // Red breaks out to the return after the switch, which also covers any value outside the enum.
    break;
  }
  return colors::Red;
}

const char *bandName(AccuracyBand band) {
  switch (band) {
  case AccuracyBand::Green:
    return "green";
  case AccuracyBand::Orange:
    return "orange";
  case AccuracyBand::Red:
    break;
  }
  return "red";
}

const char *bandName(StrategyBand band) {
  switch (band) {
  case StrategyBand::Excellent:
    return "excellent";
  case StrategyBand::Average:
    return "average";
  case StrategyBand::Danger:
    break;
  }
  return "danger";
}

std::string colorText(std::uint32_t argb) {
  std::array<char, 11> text{};
  // "0x", eight hex digits and the terminator fill exactly eleven characters.
  std::snprintf(text.data(), text.size(), "0x%08X", static_cast<unsigned>(argb));
  return text.data();
}

std::string fixedDecimals(double value, int decimals) {
  // The limit of 20 keeps the digit read at point+1+decimals inside the 1074 fraction digits
  // written below.
  decimals = std::clamp(decimals, 0, 20);
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  // Every double has a finite decimal expansion with at most 1074 digits after the point; with
  // all of them at hand a tie is seen exactly as it is stored.
  static thread_local std::array<char, 1500> buffer{};
  const double magnitude = std::fabs(value);
  // Fixed notation with precision 1074 writes the magnitude's exact decimal value; 0.15 is stored
  // as 0.14999…, so at one decimal it becomes "0.1".
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, 1074).ptr;
  const std::string_view exact(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t point = exact.find('.');

  std::string digits(exact.substr(0, point));
  digits += exact.substr(point + 1, static_cast<std::size_t>(decimals));
  // Only the first dropped digit decides. Because the expansion is exact, a '5' there means at
  // least a tie, which rounds the magnitude up, away from zero. For example, 6.25 keeps "62", sees
  // '5' and becomes "63".
  if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
    std::size_t i = digits.size();
    // Carries through nines: 9.96 at one decimal keeps "99", both digits turn to '0', and the
    // inserted '1' gives "100", printed as "10.0".
    while (i > 0 && digits[i - 1] == '9')
      digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
  // A value that rounds to all zeros, such as -0.01 at one decimal, prints "0.0" without a sign,
  // while -0.25 keeps its sign as "-0.3".
  const bool negative = std::signbit(value) && digits.find_first_not_of('0') != std::string::npos;
  std::string text;
  text.reserve(digits.size() + 2);
  if (negative)
    text.push_back('-');
  text.append(digits, 0, integerDigits);
  if (decimals > 0) {
    text.push_back('.');
    text.append(digits, integerDigits);
  }
  return text;
}

std::string scoreText(double score) {
  return fixedDecimals(score, 2);
}

std::string percentText(double accuracy) {
  return fixedDecimals(accuracy, 1) + "%";
}

Json resultTexts(const ResultAnalysis &analysis, int seconds) {
  Json texts = Json::object();
  texts["finalScore"] = scoreText(analysis.score);
  texts["accuracy"] = percentText(analysis.accuracy);
  texts["attempted"] = std::to_string(analysis.attempted) + "/" + std::to_string(analysis.total);
  texts["notAttempted"] = std::to_string(analysis.notAtt);
  texts["correct"] = std::to_string(analysis.correct);
  texts["wrong"] = std::to_string(analysis.wrong);
  texts["timeTaken"] = formatTimeTaken(seconds);
  const TimeStrategy strategy = timeStrategy(seconds);
  Json verdict = Json::object();
  verdict["band"] = bandName(strategy.band);
  verdict["minutesLeft"] = strategy.minutesLeft;
  verdict["message"] = strategy.message;
  verdict["color"] = colorText(strategy.color);
  texts["strategy"] = std::move(verdict);
  Json rows = Json::array();
  for (const SectionAnalysis &section : analysis.sections) {
    Json row = Json::object();
    row["name"] = section.name;
    row["attTot"] = std::to_string(section.attempted()) + "/" + std::to_string(section.total);
    row["right"] = std::to_string(section.correct);
    row["wrong"] = std::to_string(section.wrong);
    row["accuracy"] = percentText(section.accuracy());
    row["band"] = bandName(section.band());
    row["score"] = scoreText(section.score());
    rows.push_back(std::move(row));
  }
  texts["sections"] = std::move(rows);
  texts["shareScore"] = plainReal(analysis.score);
  return texts;
}

} // namespace quorval
