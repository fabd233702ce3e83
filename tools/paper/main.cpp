// quorval-paper: checks a paper file before it goes to the bucket.
//   quorval-paper name FILE_NAME
//   quorval-paper inspect PAPER_FILE
//   quorval-paper score PAPER_FILE RESPONSES_FILE SECONDS
//   quorval-paper lint PAPER_FILE
// Exit status: 0 done, 1 the exam would fail on the paper, 2 wrong use or unreadable input.

#include "paperloader.h"
#include "paperreports.h"
#include "questionrecord.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char *Usage = "usage: quorval-paper name FILE_NAME\n"
                              "       quorval-paper inspect PAPER_FILE\n"
                              "       quorval-paper score PAPER_FILE RESPONSES_FILE SECONDS\n"
                              "       quorval-paper lint PAPER_FILE\n";

// The whole file, or at most one byte more than the largest paper the exam accepts.
std::optional<std::string> readFile(const std::string &path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "quorval-paper: cannot read " << path << "\n";
    return std::nullopt;
  }
  std::string bytes(limit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    std::cerr << "quorval-paper: cannot read " << path << "\n";
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

int finish(const quorval::tool::Report &report) {
  std::cout << report.text << "\n";
  return report.examFails ? 1 : 0;
}

int usage() {
  std::cerr << Usage;
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  using namespace quorval;
  if (argc < 3)
    return usage();
  const std::string command = argv[1];
  const std::size_t paperLimit = static_cast<std::size_t>(paper::MaxBytes);

  if (command == "name" && argc == 3)
    return finish(tool::nameReport(argv[2]));

  if ((command == "inspect" || command == "lint") && argc == 3) {
    const auto bytes = readFile(argv[2], paperLimit);
    if (!bytes)
      return 2;
    return finish(command == "inspect" ? tool::inspectReport(*bytes) : tool::lintReport(*bytes));
  }

  if (command == "score" && argc == 5) {
    const auto seconds = parseDecimalInteger(argv[4]);
    if (!seconds || *seconds < 0 || *seconds > constants::AttemptSeconds) {
      std::cerr << "quorval-paper: SECONDS must be a whole number from 0 to " << constants::AttemptSeconds << "\n";
      return 2;
    }
    const auto bytes = readFile(argv[2], paperLimit);
    const auto responses = bytes ? readFile(argv[3], paperLimit) : std::nullopt;
    if (!bytes || !responses)
      return 2;
    std::string responsesError;
    const auto report = tool::scoreReport(*bytes, *responses, static_cast<int>(*seconds), &responsesError);
    if (!responsesError.empty()) {
      std::cerr << "quorval-paper: " << argv[3] << ": " << responsesError << "\n";
      return 2;
    }
    return finish(report);
  }
  return usage();
}
