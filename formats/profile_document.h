#pragma once
// The profile document: one "X Y" point per line, after a first line naming the format and its version.
// Standard library only (the fuzz build uses it).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

inline constexpr int kProfileDocumentVersion = 1;
inline constexpr char kProfileDocumentHeader[] = "# KORVEL profile 1";

struct ProfileTextError {
  std::size_t Line = 0;  // 1-based; 0 when the error is about the whole text (the point count)
  std::string Message;
  friend bool operator==(const ProfileTextError&, const ProfileTextError&) = default;
};

// The picture traced under the profile, as a comment line that readers without it skip:
// "# reference picture: scale S offset X Y file PATH" (PATH to the line's end, relative to the document).
struct ReferencePictureLine {
  std::string Path;
  double Scale = 1.0;     // 1: the picture's height fills the canvas
  double OffsetX = 0.0;   // canvas pixels, right and down
  double OffsetY = 0.0;
  friend bool operator==(const ReferencePictureLine&, const ReferencePictureLine&) = default;
};
inline constexpr double kMinReferenceScale = 0.05;
inline constexpr double kMaxReferenceScale = 20.0;
inline constexpr double kMaxReferenceOffset = 4096.0;

// Either the points in file order (Error empty), or the first error in the text.
struct ProfileTextResult {
  std::vector<ProfilePoint> Points;
  std::optional<ProfileTextError> Error;
  // The last well-formed reference picture line; a malformed one is an ordinary comment.
  std::optional<ReferencePictureLine> Reference;
  // The map grid line's rows, columns and curve: how the profile's maps and meshes are made. The last
  // well-formed one; the default without one.
  GridOptions Grid;
  bool Ok() const { return !Error.has_value(); }
};

// The header line, the reference picture line when there is one (and its path fits on a line), the map
// grid line "# map grid: rows R columns C curve polyline|smooth" for any grid but the default, then one
// "X Y" line per point, LF line ends.
std::string ProfileDocumentText(std::span<const ProfilePoint> points, const ReferencePictureLine* reference = nullptr,
                                const GridOptions& grid = {});

// Integers in decimal, separated by spaces or tabs; blank lines and '#' comments (whole-line or trailing)
// are skipped; LF or CRLF line ends; a leading UTF-8 byte order mark is ignored. X must be 0..127,
// Y 0..255, and there must be 1 to 64 points. The header is optional, but a first line naming a newer
// format version is refused.
ProfileTextResult ParseProfileDocument(std::string_view text);

}  // namespace korvel
