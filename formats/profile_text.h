#pragma once
// Reads a profile from text: one "X Y" point per line. Standard library only (the fuzz build uses it).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/profile.h"

namespace korvel {

struct ProfileTextError {
  std::size_t Line = 0;  // 1-based; 0 when the error is about the whole text (the point count)
  std::string Message;
  friend bool operator==(const ProfileTextError&, const ProfileTextError&) = default;
};

// Either the points in file order (Error empty), or the first error in the text.
struct ProfileTextResult {
  std::vector<ProfilePoint> Points;
  std::optional<ProfileTextError> Error;
  bool Ok() const { return !Error.has_value(); }
};

// Integers in decimal, separated by spaces or tabs; blank lines and '#' comments (whole-line or trailing)
// are skipped; LF or CRLF line ends. X must be 0..127, Y 0..255, and the count 2, 4, 8, 16, 32 or 64.
ProfileTextResult ParseProfileText(std::string_view text);

}  // namespace korvel
