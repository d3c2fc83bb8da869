#pragma once
// How each map format stores the model space. The texels follow it and the sidecar states it: every
// channel decodes as  axis = Offset + Scale * stored value.
// Standard library only (the fuzz build uses it).

#include <array>

namespace korvel {

enum class MapSampleType { Uint8, Uint16, Float32 };

inline constexpr double kSixteenBitSteps = 256;        // png16 steps per 8-bit step of a position
inline constexpr double kNormalEightBitHalf = 127.5;    // a unit component n is stored as n * 127.5 + 127.5
inline constexpr double kNormalSixteenBitHalf = 32767.5;  // and at 16 bits as n * 32767.5 + 32767.5

struct ChannelDecoding {
  char Channel;      // 'R', 'G' or 'B'
  char Axis;         // 'x', 'y' or 'z' of the model space
  double Offset;
  double Scale;
  double Precision;  // largest distance between the decoded and the exact coordinate; 0 = exact
  friend bool operator==(const ChannelDecoding&, const ChannelDecoding&) = default;
};

struct MapEncoding {
  MapSampleType Samples;
  const char* SampleType;  // "uint8", "uint16" or "float32": stored values as they are in the file, not normalised
  std::array<ChannelDecoding, 3> Channels;
};

// The position map stored as samples (bmp and png: Uint8, png16: Uint16, exr: Float32). wholeRows: every row's canvas Y is a whole pixel,
// as in the default map, so the height is exact; sub-pixel rows give it the radial channels' rounding.
MapEncoding PositionEncoding(MapSampleType samples, bool wholeRows = true);

// The normal map stored as samples: unit normals, x, y, z in R, G, B.
MapEncoding NormalEncoding(MapSampleType samples);

}  // namespace korvel
