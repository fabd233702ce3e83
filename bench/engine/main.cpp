// Times the exam engine: a paper file from bytes to a ready attempt, and the marking of an
// attempt, on the 90-question demo paper and on synthetic papers up to 10 000 questions.
//   quorval-bench-engine [PAPER_FILE]

#include "cbtsimulatorscreenstate.h"
#include "paperloader.h"
#include "responses.h"
#include "resultanalysis.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace quorval;

namespace {

using Clock = std::chrono::steady_clock;

// Median wall time of fn in milliseconds over enough runs to fill about half a second.
double medianMs(const std::function<void()> &fn) {
  // The first call warms up and sizes the run count; it is not one of the timed samples.
  const auto first = Clock::now();
  fn();
  const double once = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
  // runs is 500 ms divided by one call's time, kept within 5 to 2000. A 0.8 ms call gives 625
  // runs, a 400 ms call gives 5 and a 0.1 ms call gives 2000. The 0.001 floor keeps a call too
  // fast to register from dividing by zero.
  const int runs = std::clamp(static_cast<int>(500.0 / std::max(once, 0.001)), 5, 2000);
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    fn();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // nth_element only puts the value at runs / 2 in its sorted place, which is cheaper than a full
  // sort. With an even count this takes the upper of the two middle values rather than their mean.
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<std::size_t>(runs / 2)];
}

// A paper shaped like the real ones: HTML bodies, Gujarati passages, some images, ids.
std::string syntheticPaper(int count) {
  Json questions = Json::array();
  for (int i = 0; i < count; ++i) {
    Json record = Json::object();
    // Ids run 1 to 90 and then start again, so papers longer than 90 questions repeat them.
    record["id"] = i % 90 + 1;
    // Every fifth question (i % 5 == 0) also gets an image with its own address.
    record["questionText"] =
        "<p>પ્રશ્ન " + std::to_string(i + 1) + ": Which number comes next in the series 3, 9, 27, 81, …?</p>" +
        (i % 5 == 0 ? "<img class=\"figure\" src=\"https://cdn.test/q" + std::to_string(i) + ".png\">" : std::string());
    // Questions 80 to 89 of each block of 90 carry a passage, which is 10 in every 90.
    if (i % 90 >= 80)
      record["passageText"] = "<p>ગામની શાળામાં દર ઉનાળે પાણીની તંગી રહેતી. વિદ્યાર્થીઓએ છાપરાનું માપ લીધું.</p>";
    record["optA"] = "243";
    record["optB"] = "162";
    record["optC"] = "<b>324</b>";
    record["optD"] = "729";
    // Correct answers cycle A, B, C, D by index.
    record["correctAnswer"] = std::string(1, static_cast<char>('A' + i % 4));
    questions.push_back(std::move(record));
  }
  return questions.dump();
}

ResponseMap randomResponses(std::size_t count) {
  // The fixed seed gives the same responses on every run, so the marking figures can be compared
  // between runs.
  std::mt19937 random(7);
  ResponseMap responses = freshResponses(count);
  for (auto &[index, entry] : responses) {
    // Picks 0 to 3 answer with that letter, which is 4 in 6. Pick 4 leaves the question not
    // answered and pick 5 marks it for review.
    const unsigned pick = random() % 6;
    if (pick < 4) {
      entry["ans"] = std::string(1, static_cast<char>('A' + pick));
      entry["status"] = status::Answered;
    } else {
      entry["status"] = pick == 4 ? status::NotAnswered : status::Review;
    }
  }
  return responses;
}

// Bytes to a ready attempt: the exam screen's own load, clock started, first question visited.
void screenLoad(const QByteArray &bytes) {
  // A fresh state on each call means every timed load starts from nothing.
  CbtSimulatorScreenState state(ExamLaunch{}, nullptr);
  state.loadFromBytes(bytes);
  // A failed load is only reported; its time still counts in the median.
  if (state.isLoading() || state.questionCount() == 0)
    std::fprintf(stderr, "load failed\n");
}

void report(const char *what, int questions, double ms) {
  // us/question is ms × 1000 / questions, so 9 ms over 90 questions prints 100.00.
  std::printf("  %-34s %6d questions  %9.3f ms  %7.2f us/question\n", what, questions, ms, ms * 1000.0 / questions);
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // QUORVAL_DEMO_PAPER and QUORVAL_BUILD_TYPE are not defined here and come from the build.
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUORVAL_DEMO_PAPER);
  std::printf("quorval-bench-engine (%s build)\n", QUORVAL_BUILD_TYPE);

  QFile file(path);
  QByteArray demo;
  if (file.open(QIODevice::ReadOnly)) {
    demo = file.readAll();
    std::printf("demo paper: %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(demo.size()));
  } else {
    // Without the file the run goes on with a synthetic paper, so demoCount is 90.
    demo = QByteArray::fromStdString(syntheticPaper(90));
    std::printf("demo paper not found at %s; using a synthetic 90-question paper\n", qPrintable(path));
  }

  const std::string_view demoView(demo.constData(), static_cast<std::size_t>(demo.size()));
  const paper::Prepared prepared = paper::prepare(demoView);
  if (!prepared.ok()) {
    std::printf("the paper does not load: %s\n", prepared.failure->message.c_str());
    return 1;
  }
  const int demoCount = static_cast<int>(prepared.questions->size());

  std::printf("\nload and prepare from bytes (decode, question list, sections, tabs, image addresses)\n");
  // Only prepare is timed; its result is discarded.
  report("steps only", demoCount, medianMs([&] { (void)paper::prepare(demoView); }));
  report("exam screen load", demoCount, medianMs([&] { screenLoad(demo); }));

  std::printf("\nsynthetic papers (linear growth keeps us/question flat)\n");
  // The papers are built before any timing, so building the JSON is not measured.
  std::vector<std::pair<int, QByteArray>> papers;
  for (const int count : {1250, 2500, 5000, 10000})
    papers.emplace_back(count, QByteArray::fromStdString(syntheticPaper(count)));
  for (const auto &[count, bytes] : papers) {
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    char label[64];
    // Size in MiB, so 5 242 880 bytes prints 5.0.
    std::snprintf(label, sizeof label, "steps only (%.1f MiB)", bytes.size() / 1048576.0);
    report(label, count, medianMs([&] { (void)paper::prepare(view); }));
  }
  // papers.back() is the 10 000-question paper, the last one built.
  report("exam screen load", 10000, medianMs([&] { screenLoad(papers.back().second); }));

  std::printf("\nanalyzeAttempt\n");
  // Responses are made outside the timed lambda, so only analyzeAttempt is measured.
  const ResponseMap demoResponses = randomResponses(prepared.questions->size());
  report("demo paper", demoCount, medianMs([&] { (void)analyzeAttempt(*prepared.questions, demoResponses); }));
  const paper::Prepared large = paper::prepare(
      std::string_view(papers.back().second.constData(), static_cast<std::size_t>(papers.back().second.size())));
  const ResponseMap largeResponses = randomResponses(large.questions->size());
  report("synthetic paper", 10000, medianMs([&] { (void)analyzeAttempt(*large.questions, largeResponses); }));
  return 0;
}
