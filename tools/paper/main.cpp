// quorval-paper: checks a paper file before it goes to the bucket.
//   quorval-paper name FILE_NAME
//   quorval-paper inspect PAPER_FILE
//   quorval-paper score PAPER_FILE RESPONSES_FILE SECONDS
//   quorval-paper lint PAPER_FILE
//   quorval-paper history-record PAPER_FILE RESPONSES_FILE --name NAME --path PATH --seconds N [--date D-M-YYYY]
//   quorval-paper doubt-record PAPER_FILE INDEX --name NAME --path PATH
// Exit status: 0 done, 1 the exam would fail on the paper, 2 wrong use or unreadable input.

#include "historyrecords.h"
#include "paperloader.h"
#include "paperreports.h"
#include "questionrecord.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Printed to stderr by usage(), which exits with 2.
constexpr const char *Usage = "usage: quorval-paper name FILE_NAME\n"
                              "       quorval-paper inspect PAPER_FILE\n"
                              "       quorval-paper score PAPER_FILE RESPONSES_FILE SECONDS\n"
                              "       quorval-paper lint PAPER_FILE\n"
                              "       quorval-paper history-record PAPER_FILE RESPONSES_FILE --name NAME --path PATH"
                              " --seconds N [--date D-M-YYYY]\n"
                              "       quorval-paper doubt-record PAPER_FILE INDEX --name NAME --path PATH\n";

// The whole file, or at most one byte more than the largest paper the exam accepts.
std::optional<std::string> readFile(const std::string &path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "quorval-paper: cannot read " << path << "\n";
    return std::nullopt;
  }
  std::string bytes(limit + 1, '\0');
  // A short read is normal here: only bad() counts as an error. An empty file yields an empty
  // string, not nullopt.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    std::cerr << "quorval-paper: cannot read " << path << "\n";
    return std::nullopt;
  }
  // gcount is the number of bytes actually read, so a file above the limit comes back exactly
  // limit + 1 bytes long.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

int finish(const quorval::tool::Report &report) {
  std::cout << report.text << "\n";
  // The report text goes to stdout in either case, and exit status 1 means the exam would fail on
  // the paper.
  return report.examFails ? 1 : 0;
}

int usage() {
  std::cerr << Usage;
  return 2;
}

// A command over a paper file and a responses file: 2 when either cannot be read or the responses
// are no response map.
template <typename Run> int attemptCommand(const char *paperPath, const char *responsesPath, Run run) {
  const std::size_t limit = static_cast<std::size_t>(quorval::paper::MaxBytes);
  const auto paper = readFile(paperPath, limit);
  const auto responses = paper ? readFile(responsesPath, limit) : std::nullopt;
  if (!paper || !responses)
    return 2;
  std::string responsesError;
  const quorval::tool::Report report = run(*paper, *responses, &responsesError);
  if (!responsesError.empty()) {
    std::cerr << "quorval-paper: " << responsesPath << ": " << responsesError << "\n";
    return 2;
  }
  return finish(report);
}

// "--name X --path Y …" after the positional arguments: each option once, from the allowed ones.
std::optional<std::map<std::string, std::string>> options(int argc, char **argv, int first,
                                                          std::initializer_list<std::string_view> allowed) {
  std::map<std::string, std::string> out;
  // Takes name/value pairs from first on. A name without a value, an unknown name or a repeated
  // one, as in "--name X --name Y", gives nullopt. Required options are checked by the caller.
  for (int i = first; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc || std::find(allowed.begin(), allowed.end(), name) == allowed.end() || out.count(name))
      return std::nullopt;
    out[name] = argv[i + 1];
  }
  return out;
}

std::optional<int> secondsArgument(const std::string &text) {
  const auto seconds = quorval::parseDecimalInteger(text);
  // Accepts 0 up to AttemptSeconds inclusive. Any text that does not parse as a whole number falls
  // into the same message.
  if (!seconds || *seconds < 0 || *seconds > quorval::constants::AttemptSeconds) {
    std::cerr << "quorval-paper: SECONDS must be a whole number from 0 to " << quorval::constants::AttemptSeconds
              << "\n";
    return std::nullopt;
  }
  return static_cast<int>(*seconds);
}

} // namespace

// Each command is matched on its name and its argument count, and anything unmatched ends in usage
// with exit 2.
int main(int argc, char **argv) {
  using namespace quorval;
  if (argc < 3)
    return usage();
  const std::string command = argv[1];
  const std::size_t paperLimit = static_cast<std::size_t>(paper::MaxBytes);

  // Checks the given name alone; no file is read.
  if (command == "name" && argc == 3)
    return finish(tool::nameReport(argv[2]));

  if ((command == "inspect" || command == "lint") && argc == 3) {
    const auto bytes = readFile(argv[2], paperLimit);
    if (!bytes)
      return 2;
    return finish(command == "inspect" ? tool::inspectReport(*bytes) : tool::lintReport(*bytes));
  }

  if (command == "score" && argc == 5) {
    // SECONDS is checked before any file is read, so a bad value exits with 2 without touching the
    // files.
    const auto seconds = secondsArgument(argv[4]);
    if (!seconds)
      return 2;
    return attemptCommand(argv[2], argv[3],
                          [&](const std::string &paper, const std::string &responses, std::string *responsesError) {
                            return tool::scoreReport(paper, responses, *seconds, responsesError);
                          });
  }

  if (command == "history-record" && argc >= 4) {
    // Options start after PAPER_FILE and RESPONSES_FILE, at argv[4].
    const auto given = options(argc, argv, 4, {"--name", "--path", "--seconds", "--date"});
    if (!given || !given->count("--name") || !given->count("--path") || !given->count("--seconds"))
      return usage();
    const auto seconds = secondsArgument(given->at("--seconds"));
    if (!seconds)
      return 2;
    QDate date = QDate::currentDate();
    if (given->count("--date")) {
      // "d-M-yyyy" accepts one- or two-digit days and months. A day that does not exist gives an
      // invalid date and exit 2.
      date = QDate::fromString(QString::fromStdString(given->at("--date")), QStringLiteral("d-M-yyyy"));
      if (!date.isValid()) {
        std::cerr << "quorval-paper: --date must be a day as D-M-YYYY, such as 5-1-2025\n";
        return 2;
      }
    }
    return attemptCommand(argv[2], argv[3],
                          [&](const std::string &paper, const std::string &responses, std::string *responsesError) {
                            return tool::historyRecordReport(paper, responses, given->at("--name"), given->at("--path"),
                                                             *seconds, history::dateText(date), responsesError);
                          });
  }

  if (command == "doubt-record" && argc >= 4) {
    const auto given = options(argc, argv, 4, {"--name", "--path"});
    // Only the parse is checked here; the index's range is left to doubtRecordReport, which
    // reports through indexError.
    const auto index = parseDecimalInteger(argv[3]);
    if (!given || !given->count("--name") || !given->count("--path") || !index)
      return usage();
    const auto bytes = readFile(argv[2], paperLimit);
    if (!bytes)
      return 2;
    std::string indexError;
    const auto report = tool::doubtRecordReport(*bytes, *index, given->at("--name"), given->at("--path"), &indexError);
    if (!indexError.empty()) {
      std::cerr << "quorval-paper: " << indexError << "\n";
      return 2;
    }
    return finish(report);
  }
  return usage();
}
