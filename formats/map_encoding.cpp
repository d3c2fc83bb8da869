/*
 * Builds the per-channel decoding tables for position maps and normal maps in each sample type.
 * Each ChannelDecoding maps a stored value to a model axis as Offset + Scale * value, and states
 * the largest error a correct file may show. Sidecars are compared with these tables exactly, and
 * MapCheck decodes with them. Changing any number here therefore changes which files are accepted.
 */
#include "formats/map_encoding.h"

#include "geometry/model_space.h"

namespace korvel {
namespace {

constexpr double kSubSteps = kSixteenBitSteps;
constexpr double kPng16Centre = 0.5 / kSubSteps;  // a stored value stands for the middle of its step
constexpr double kFloatRadial = 0x1p-18;  // half a float32 step below 128, the largest radius
constexpr double kFloatHeight = 0x1p-17;  // half a float32 step below 256, the largest height
constexpr double kUnitFloat = 0x1p-25;    // half a float32 step below 1
constexpr double kEightBitHalf = kNormalEightBitHalf;
constexpr double kSixteenBitHalf = kNormalSixteenBitHalf;

}  // namespace

MapEncoding PositionEncoding(MapSampleType samples, bool wholeRows) {
  switch (samples) {
    case MapSampleType::Uint8:
      // 8-bit R and G hold kRadialOffset plus the rounded coordinate, so subtracting kRadialOffset
      // decodes them within 0.5. B holds the canvas Y, so the height is kHeightTop - B.
      return {MapSampleType::Uint8, "uint8",
              {{{'R', 'x', -kRadialOffset, 1, 0.5},
                {'G', 'z', -kRadialOffset, 1, 0.5},
                {'B', 'y', kHeightTop, -1, wholeRows ? 0 : 0.5}}}};
    case MapSampleType::Uint16:
      // A 16-bit radial value s = floor((kRadialOffset + x) * 256) decodes to s/256 -
      // kRadialOffset + 1/512. That is the middle of its step, within 1/512 of x. B is rounded,
      // not floored, so it gets no centre shift.
      return {MapSampleType::Uint16, "uint16",
              {{{'R', 'x', -kRadialOffset + kPng16Centre, 1 / kSubSteps, kPng16Centre},
                {'G', 'z', -kRadialOffset + kPng16Centre, 1 / kSubSteps, kPng16Centre},
                {'B', 'y', kHeightTop, -1 / kSubSteps, wholeRows ? 0 : kPng16Centre}}}};
    // Float32 leaves the switch and is handled by the return below, which puts y in G and z in B.
    // The integer formats do the opposite.
    case MapSampleType::Float32: break;
  }
  return {MapSampleType::Float32, "float32",
          {{{'R', 'x', 0, 1, kFloatRadial}, {'G', 'y', 0, 1, wholeRows ? 0 : kFloatHeight}, {'B', 'z', 0, 1, kFloatRadial}}}};
}

MapEncoding NormalEncoding(MapSampleType samples) {
  switch (samples) {
    case MapSampleType::Uint8: {
      // A component stored as s decodes to -1 + s/127.5, so s = 255 gives 1 and s = 0 gives -1.
      // Half a step, 0.5/127.5, bounds the rounding.
      constexpr double scale = 1 / kEightBitHalf, precision = 0.5 / kEightBitHalf;
      return {MapSampleType::Uint8, "uint8", {{{'R', 'x', -1, scale, precision}, {'G', 'y', -1, scale, precision}, {'B', 'z', -1, scale, precision}}}};
    }
    case MapSampleType::Uint16: {
      constexpr double scale = 1 / kSixteenBitHalf, precision = 0.5 / kSixteenBitHalf;
      return {MapSampleType::Uint16, "uint16", {{{'R', 'x', -1, scale, precision}, {'G', 'y', -1, scale, precision}, {'B', 'z', -1, scale, precision}}}};
    }
    case MapSampleType::Float32: break;
  }
  // Float normals are stored as they are; the only error is half a float32 step just below 1.
  return {MapSampleType::Float32, "float32", {{{'R', 'x', 0, 1, kUnitFloat}, {'G', 'y', 0, 1, kUnitFloat}, {'B', 'z', 0, 1, kUnitFloat}}}};
}

}  // namespace korvel
