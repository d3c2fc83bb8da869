#pragma once
// How each position-map format stores the model space. The writers follow it and the sidecar states it:
// every channel decodes as  axis = Offset + Scale * stored value.

#include <array>
#include <cstdint>

#include "formats/export_formats.h"

namespace korvel {

struct ChannelDecoding {
  char Channel;      // 'R', 'G' or 'B'
  char Axis;         // 'x', 'y' or 'z' of the model space
  double Offset;
  double Scale;
  double Precision;  // largest distance between the decoded and the exact coordinate; 0 = exact
};

struct MapEncoding {
  const char* SampleType;  // "uint8", "uint16" or "float32": stored values as they are in the file, not normalised
  std::array<ChannelDecoding, 3> Channels;
};

// For the position-map formats (bmp, png, png16, exr).
const MapEncoding& MapEncodingOf(ExportFormat format);

// png16 keeps 8 more bits below the 8-bit value: floor(value * 256) of the 8-bit channel's unrounded
// value, so that (stored + 128) / 256 rounded down gives the 8-bit channel back and the interval a
// stored value stands for never straddles an 8-bit rounding boundary.
uint16_t Png16Radial(double coordinate);  // R and G: 128 + the radial coordinate
uint16_t Png16Height(int canvasY);        // B: the canvas Y

}  // namespace korvel
