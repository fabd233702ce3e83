#pragma once

// What every fuzz target shares: an invariant check that stops the run with a message, so a
// broken invariant is reported as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                                          \
  do {                                                                                                                 \
    if (!(condition)) {                                                                                                \
      std::fprintf(stdout, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, #condition);                         \
      std::fflush(stdout);                                                                                             \
      std::abort();                                                                                                    \
    }                                                                                                                  \
  } while (false)

inline std::string_view fuzzBytes(const unsigned char *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}
