#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <ImfStdIO.h>

#include <QByteArray>
#include <exception>
#include <vector>

#include "formats/texture_writers.h"
#include "geometry/angles.h"
#include "geometry/model_space.h"

namespace korvel {

SaveOutcome WriteExrFile(std::span<const ProfilePoint> points, const QString& path) {
  const int height = static_cast<int>(points.size());
  // One plane per channel, row 0 on top holding the last point, as in every map.
  std::vector<float> x, y, z;
  for (int row = 0; row < height; ++row) {
    const ProfilePoint point = points[static_cast<size_t>(height - 1 - row)];
    for (int column = 0; column < kColumns; ++column) {
      const Vec3 exact = ExactModelPoint(point, column);
      x.push_back(static_cast<float>(exact.X));
      y.push_back(static_cast<float>(exact.Y));
      z.push_back(static_cast<float>(exact.Z));
    }
  }
  // Encoded in memory, so the file itself gets the one atomic write; OpenEXR reports failures by throwing.
  std::string bytes;
  try {
    Imf::Header header(kColumns, height);
    header.compression() = Imf::ZIP_COMPRESSION;
    for (const char* name : {"R", "G", "B"}) header.channels().insert(name, Imf::Channel(Imf::FLOAT));
    Imf::FrameBuffer frame;
    const auto slice = [](std::vector<float>& plane) {
      return Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(plane.data()), sizeof(float), sizeof(float) * kColumns);
    };
    frame.insert("R", slice(x));
    frame.insert("G", slice(y));
    frame.insert("B", slice(z));
    Imf::StdOSStream stream;
    {
      Imf::OutputFile file(stream, header, 1);
      file.setFrameBuffer(frame);
      file.writePixels(height);
    }  // the file is complete once OutputFile is gone
    bytes = stream.str();
  } catch (const std::exception& error) {
    return SaveFailure(path, QString::fromLocal8Bit(error.what()));
  }
  return WriteFileAtomically(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), path);
}

}  // namespace korvel
