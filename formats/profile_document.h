#pragma once
// The profile document: one "X Y" point per line, after a first line naming the format and its version.
// An animated document (format 2) holds several keyframes, each a "# keyframe: time T" line and its points.
// Standard library only (the fuzz build uses it).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/map_grid.h"
#include "model/animation.h"
#include "model/profile.h"

namespace korvel {

// The newest format read: 1 for a still profile, 2 for keyframes. A still is always written as format 1.
inline constexpr int kProfileDocumentVersion = 2;
inline constexpr char kProfileDocumentHeader[] = "# KORVEL profile 1";
inline constexpr char kAnimatedDocumentHeader[] = "# KORVEL profile 2";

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
  // A format 2 document's keyframes and settings; Points are then its first keyframe's.
  std::optional<Animation> Animated = std::nullopt;
  bool Ok() const { return !Error.has_value(); }
};

// The header line, the reference picture line when there is one (and its path fits on a line), the map
// grid line "# map grid: rows R columns C curve polyline|smooth" for any grid but the default, then one
// "X Y" line per point, LF line ends.
std::string ProfileDocumentText(std::span<const ProfilePoint> points, const ReferencePictureLine* reference = nullptr,
                                const GridOptions& grid = {});

// An animation of two or more keyframes as format 2: the header, the reference picture and map grid lines
// as for a still, "# animation: fps F loop yes|no interpolation linear|smooth", then each keyframe's
// "# keyframe: time T" line and its points. One keyframe (or none) is the still document of its points.
std::string AnimatedDocumentText(const Animation& animation, const ReferencePictureLine* reference = nullptr,
                                 const GridOptions& grid = {});

// Integers in decimal, separated by spaces or tabs; blank lines and '#' comments (whole-line or trailing)
// are skipped; LF or CRLF line ends; a leading UTF-8 byte order mark is ignored. X must be 0..127,
// Y 0..255, and there must be 1 to 64 points. The header is optional, but a first line naming a newer
// format version is refused. In format 2 the keyframe and animation lines count, and the animation is
// refused for a point before the first keyframe, a keyframe of fewer than 2 points, times that are not
// finite or do not increase, an fps outside (0, 1000], or more than kMaxAnimationFrames frames.
ProfileTextResult ParseProfileDocument(std::string_view text);

}  // namespace korvel
