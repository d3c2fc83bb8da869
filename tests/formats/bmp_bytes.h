/*
 * Reads a file's bytes and decodes a BMP from them by hand. ParseBmp fills the header fields from
 * fixed little-endian offsets. Only for uncompressed 24-bit images of positive width and height
 * whose rows fit in the buffer does it unpack the bottom-up, 4-byte-padded rows into a top-down
 * Rgb grid and set Decoded. Callers check Decoded before using At.
 */
#pragma once
// A deliberately small BMP reader that trusts nothing from Qt: it decodes the raw bytes itself.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/texture.h"

namespace korvel::testing {

struct BmpFile {
  // BITMAPFILEHEADER
  uint16_t Magic = 0;
  uint32_t FileSize = 0;
  uint32_t Reserved = 0;
  uint32_t PixelOffset = 0;
  // BITMAPINFOHEADER
  uint32_t InfoSize = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t Planes = 0;
  uint16_t BitsPerPixel = 0;
  uint32_t Compression = 0;
  uint32_t ColorsUsed = 0;
  // Decoded for 24 bpp, BI_RGB, positive height only: row 0 is the top row.
  std::vector<Rgb> Pixels;
  std::size_t ByteCount = 0;
  bool Decoded = false;

  // Row-major index row * Width + column. vector::at throws std::out_of_range past the end of
  // Pixels, which covers every index when nothing was decoded.
  const Rgb& At(int column, int row) const { return Pixels.at(static_cast<size_t>(row * Width + column)); }
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds width bytes starting at offset at into a little-endian value, taking the last byte as
// most significant: the bytes 0x36, 0x00, 0x00, 0x00 give 54. b.at throws if the range runs past
// the buffer.
inline uint32_t Le(const std::vector<uint8_t>& b, std::size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | b.at(at + static_cast<std::size_t>(i));
  return value;
}

inline BmpFile ParseBmp(const std::vector<uint8_t>& b) {
  BmpFile f;
  f.ByteCount = b.size();
  // 54 bytes are the 14-byte file header plus the 40-byte info header. A shorter buffer returns
  // with only ByteCount set.
  if (b.size() < 54) return f;
  f.Magic = static_cast<uint16_t>(Le(b, 0, 2));
  f.FileSize = Le(b, 2, 4);
  f.Reserved = Le(b, 6, 4);
  f.PixelOffset = Le(b, 10, 4);
  f.InfoSize = Le(b, 14, 4);
  f.Width = static_cast<int32_t>(Le(b, 18, 4));
  f.Height = static_cast<int32_t>(Le(b, 22, 4));
  f.Planes = static_cast<uint16_t>(Le(b, 26, 2));
  f.BitsPerPixel = static_cast<uint16_t>(Le(b, 28, 2));
  f.Compression = Le(b, 30, 4);
  f.ColorsUsed = Le(b, 46, 4);
  if (f.BitsPerPixel != 24 || f.Compression != 0 || f.Width <= 0 || f.Height <= 0) return f;
  // Each stored row is padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
  const std::size_t stride = (static_cast<std::size_t>(f.Width) * 3 + 3) / 4 * 4;
  // Returns undecoded when the buffer is shorter than PixelOffset plus Height padded rows, which
  // the unchecked b[] reads below depend on.
  if (b.size() < f.PixelOffset + stride * static_cast<std::size_t>(f.Height)) return f;
  f.Pixels.resize(static_cast<std::size_t>(f.Width) * static_cast<std::size_t>(f.Height));
  for (int32_t row = 0; row < f.Height; ++row) {
    // Positive height: the file's first row is the picture's bottom row.
    const std::size_t line = f.PixelOffset + stride * static_cast<std::size_t>(f.Height - 1 - row);
    for (int32_t column = 0; column < f.Width; ++column) {
      const std::size_t at = line + static_cast<std::size_t>(column) * 3;
      f.Pixels[static_cast<std::size_t>(row * f.Width + column)] = Rgb{b[at + 2], b[at + 1], b[at]};  // stored B, G, R
    }
  }
  // Decoded becomes true only here, after every pixel has been written.
  f.Decoded = true;
  return f;
}

inline BmpFile ReadBmp(const std::string& path) { return ParseBmp(ReadBytes(path)); }

}  // namespace korvel::testing
