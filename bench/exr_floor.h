#pragma once
// The floor of the EXR writers: OpenEXR alone writing pixels that were ready before the clock started.

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>

#include <QFile>
#include <QString>
#include <span>
#include <vector>

#include "formats/map_texels.h"

namespace korvel::bench {

// The same texels, whole, in the encoder's own input.
inline std::vector<float> FloatPixels(const MapTexels& texels) {
  const size_t width = 3 * static_cast<size_t>(texels.Width());
  std::vector<float> pixels(width * static_cast<size_t>(texels.Height()));
  for (int row = 0; row < texels.Height(); ++row) texels.Row(row, std::span(pixels).subspan(width * static_cast<size_t>(row), width));
  return pixels;
}

inline void EncodeExr(const std::vector<float>& pixels, int width, int height, const QString& path) {
  Imf::Header header(width, height);
  header.compression() = Imf::ZIP_COMPRESSION;
  Imf::FrameBuffer frame;
  const char* names[] = {"R", "G", "B"};
  for (size_t c = 0; c < 3; ++c) {
    header.channels().insert(names[c], Imf::Channel(Imf::FLOAT));
    frame.insert(names[c], Imf::Slice(Imf::FLOAT, const_cast<char*>(reinterpret_cast<const char*>(pixels.data() + c)), 3 * sizeof(float),
                                      3 * sizeof(float) * static_cast<size_t>(width)));
  }
  Imf::OutputFile file(QFile::encodeName(path).constData(), header, 1);
  file.setFrameBuffer(frame);
  file.writePixels(height);
}

}  // namespace korvel::bench
