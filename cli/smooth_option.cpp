/*
 * Adds a --smooth option in two forms: the texture form accepts only counts IsValidTextureSize
 * takes, the other any count from 2 to kMaxPoints. Its validator checks each given value and the
 * store lambda records it in the SmoothRequest. ApplySmooth then smooths the points when asked.
 * SmoothsRows decides whether --rows are sampled along the smooth curve, refusing a count given
 * with rows.
 */
#include "cli/smooth_option.h"

#include <charconv>
#include <string>

#include "cli/command_io.h"
#include "geometry/curve_sampling.h"
#include "geometry/texture.h"

namespace korvel {

CLI::Option* AddSmoothOption(CLI::App& command, SmoothRequest& request, SmoothCounts counts) {
  const bool texture = counts == SmoothCounts::Texture;
  const std::string allowed = texture ? "2, 4, 8, 16, 32 or 64" : "2 to 64";
  const std::string help = std::string("Replace ") + (texture ? "each profile" : "the profile") +
                           " by a smooth curve through its points, N points evenly spaced along it (" +
                           (texture ? "2, 4, ... 64" : "2 to 64") +
                           "; default: the smallest of 2, 4, ... 64 not below 2n - 1 for n points)";
  // A bare --smooth arrives as empty text: Asked is set and Count keeps its prior value.
  const auto store = [&request](const std::string& text) {
    request.Asked = true;
    // The validator has already accepted text as a whole count in range, so stoi sees only such
    // text.
    if (!text.empty()) request.Count = std::stoi(text);
  };
  CLI::Option* option = command.add_option_function<std::string>("--smooth", store, help)->expected(0, 1)->type_name("[N]");
  option->check(CLI::Validator(
      [texture, allowed](const std::string& text) {
        // Empty text is a bare --smooth, accepted with no count.
        if (text.empty()) return std::string();
        int count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        const bool number = error == std::errc() && end == text.data() + text.size();
        // For example, 12 passes "2 to 64" but fails the texture form, while 16 passes both; "-5"
        // parses but is below 2.
        if (number && count >= 2 && count <= kMaxPoints && (!texture || IsValidTextureSize(count))) return std::string();
        return text + " is not a count of " + allowed;
      },
      ""));
  return option;
}

std::optional<std::vector<ProfilePoint>> ApplySmooth(const SmoothRequest& request, const QString& input,
                                                     std::vector<ProfilePoint> points) {
  // No smoothing asked: the points pass through unchanged.
  if (!request.Asked) return points;
  std::optional<std::vector<ProfilePoint>> smooth = SmoothProfile(points, request.Count);
  // A nullopt from SmoothProfile is reported as too few points, and the nullopt is passed on to
  // the caller.
  if (!smooth) PrintError(InputName(input) + QStringLiteral(": a profile of fewer than three points cannot be smoothed"));
  return smooth;
}

bool SmoothsRows(const SmoothRequest& request, const GridOptions& grid) {
  // Rows of 0 means no rows were asked for; a count together with rows is a usage error.
  if (request.Count && grid.Rows != 0)
    throw CLI::ValidationError("--smooth takes no count with --rows: the rows are sampled along the smooth curve");
  // True only when --smooth and --rows are both given: rows are then sampled along the smooth
  // curve rather than replacing the points.
  return request.Asked && grid.Rows != 0;
}

}  // namespace korvel
