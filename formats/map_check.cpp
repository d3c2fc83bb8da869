/*
 * Compares stored map rows with texels recomputed from a grid, and decodes the profile point held
 * in a default map's column 0. MapCheck pairs a MapTexels with a MapEncoding. RowProblem decodes
 * every channel of every texel as Offset + Scale * value and compares the result with the matching
 * axis of the exact point. ColumnZeroPoint applies the same decoding to a single texel and rounds
 * it to canvas pixels.
 */
#include "formats/map_check.h"

#include <cmath>
#include <sstream>

#include "geometry/numeric.h"

namespace korvel {
namespace {

// Room for the last bit of double arithmetic (and of another machine's cos and sin) at a rounding boundary.
constexpr double kSlack = 1e-9;

double Axis(const Vec3& point, char axis) { return axis == 'x' ? point.X : axis == 'y' ? point.Y : point.Z; }

// Any channel other than 'R' or 'G' maps to B's index 2.
size_t ChannelIndex(char channel) { return channel == 'R' ? 0 : channel == 'G' ? 1 : 2; }

}  // namespace

bool HasWholeRows(const SurfaceGrid& grid) {
  for (const ProfileSample& sample : grid.Rows)
    if (sample.Y != std::floor(sample.Y)) return false;
  return true;
}

MapCheck::MapCheck(const MapTexels& texels, const MapEncoding& encoding) : texels_(texels), encoding_(encoding) {}

std::optional<std::string> MapCheck::RowProblem(int row, std::span<const double> stored) const {
  // stored must hold exactly three values per column, for example 192 for a width of 64.
  if (stored.size() != 3 * static_cast<size_t>(Width())) return "row " + std::to_string(row) + " has the wrong width";
  for (int column = 0; column < Width(); ++column) {
    const Vec3 exact = texels_.Exact(row, column);
    for (const ChannelDecoding& channel : encoding_.Channels) {
      const double value = stored[3 * static_cast<size_t>(column) + ChannelIndex(channel.Channel)];
      const double decoded = channel.Offset + channel.Scale * value;
      const double want = Axis(exact, channel.Axis);
      // With precision 0.5, a decoded 3.0 against an exact 3.4 passes (0.4 <= 0.5 + kSlack);
      // against an exact 3.6 it fails.
      if (std::abs(decoded - want) <= channel.Precision + kSlack) continue;  // false for NaN too
      std::ostringstream reason;
      // 17 significant digits, so that values differing in their last bits print differently.
      reason.precision(17);
      reason << "texel (" << column << ", " << row << ") " << channel.Channel << " = " << value << " decodes to "
             << channel.Axis << " = " << decoded << ", expected " << want;
      return reason.str();
    }
  }
  return std::nullopt;
}

std::optional<ProfilePoint> ColumnZeroPoint(const MapEncoding& encoding, std::span<const double> texel) {
  double x = NAN, height = NAN;
  for (const ChannelDecoding& channel : encoding.Channels) {
    const double decoded = channel.Offset + channel.Scale * texel[ChannelIndex(channel.Channel)];
    if (channel.Axis == 'x') x = decoded;
    if (channel.Axis == 'y') height = decoded;
  }
  // The decoded y is a height counted upward; the canvas Y is kHeightTop minus it. Both
  // coordinates are rounded half to even, and an axis no channel decodes stays NaN.
  const double X = RoundHalfEven(x), Y = RoundHalfEven(kHeightTop - height);
  // Written as a negation so that NaN, which fails every comparison, is refused as well.
  if (!(X >= 0 && X <= 127 && Y >= 0 && Y <= 255)) return std::nullopt;
  return ProfilePoint{static_cast<int16_t>(X), static_cast<int16_t>(Y)};
}

}  // namespace korvel
