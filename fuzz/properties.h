#pragma once
// What every fuzz target checks: a violated property aborts, so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "formats/profile_document.h"

namespace korvel::fuzz {

inline void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
  }
}

// A refused profile text: no points, a message, and a line that exists (0 only for wholeTextMessage).
inline void CheckProfileRefusal(const ProfileTextResult& result, std::string_view text, std::string_view wholeTextMessage) {
  Check(result.Points.empty(), "a failed read returns no points");
  Check(!result.Error->Message.empty(), "an error has a message");
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  Check(result.Error->Line <= lines, "the error line exists");
  Check(result.Error->Line != 0 || result.Error->Message == wholeTextMessage, "only the count error is about the whole text");
}

}  // namespace korvel::fuzz
