#pragma once

#include <cstdint>

// The numbers of the test and of the application's limits, each defined once.
namespace quorval::constants {

// One attempt lasts three hours; the clock submits at this many seconds.
inline constexpr int AttemptSeconds = 10800;
inline constexpr int AttemptMinutes = AttemptSeconds / 60;

// Negative marking: +1 for a right answer, -0.25 for a wrong one, nothing for a skipped one.
inline constexpr double MarkRight = 1.0;
inline constexpr double MarkWrong = -0.25;

// The largest paper file read (download and file alike).
inline constexpr std::int64_t PaperMaxBytes = 32 * 1024 * 1024;
inline constexpr int PaperMaxMiB = int(PaperMaxBytes / (1024 * 1024));

// Every network transfer ends within this time.
inline constexpr int NetworkTimeoutMs = 30000;

} // namespace quorval::constants
