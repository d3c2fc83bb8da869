#include "formats/map_encoding.h"

#include <cassert>
#include <cmath>

#include "geometry/model_space.h"

namespace korvel {
namespace {

constexpr double kSubSteps = 256;  // png16 steps per 8-bit step
constexpr double kPng16Centre = 0.5 / kSubSteps;  // a stored value stands for the middle of its step
constexpr double kFloatPrecision = 0x1p-18;  // half a float32 step below 128, the largest radius

constexpr MapEncoding kEightBit{"uint8",
                                {{{'R', 'x', -kRadialOffset, 1, 0.5},
                                  {'G', 'z', -kRadialOffset, 1, 0.5},
                                  {'B', 'y', kHeightTop, -1, 0}}}};
constexpr MapEncoding kSixteenBit{"uint16",
                                  {{{'R', 'x', -kRadialOffset + kPng16Centre, 1 / kSubSteps, kPng16Centre},
                                    {'G', 'z', -kRadialOffset + kPng16Centre, 1 / kSubSteps, kPng16Centre},
                                    {'B', 'y', kHeightTop, -1 / kSubSteps, 0}}}};
constexpr MapEncoding kFloat{"float32",
                             {{{'R', 'x', 0, 1, kFloatPrecision},
                               {'G', 'y', 0, 1, 0},
                               {'B', 'z', 0, 1, kFloatPrecision}}}};

}  // namespace

const MapEncoding& MapEncodingOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Bmp:
    case ExportFormat::Png: return kEightBit;
    case ExportFormat::Png16: return kSixteenBit;
    case ExportFormat::Exr: return kFloat;
    case ExportFormat::Obj:
    case ExportFormat::Ply:
    case ExportFormat::Glb: break;
  }
  assert(false && "only position-map formats have a map encoding");
  return kEightBit;
}

uint16_t Png16Radial(double coordinate) {
  return static_cast<uint16_t>(std::floor((kRadialOffset + coordinate) * kSubSteps));
}

uint16_t Png16Height(int canvasY) { return static_cast<uint16_t>(canvasY * static_cast<int>(kSubSteps)); }

}  // namespace korvel
