#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfOutputFile.h>

#include <Iex.h>
#include <exception>
#include <vector>

#include "formats/texture_writers.h"

namespace korvel {
namespace {

// OpenEXR's output stream onto the atomic file's device; OpenEXR reports failures by throwing.
class DeviceStream final : public Imf::OStream {
 public:
  explicit DeviceStream(QIODevice& device) : Imf::OStream("map"), device_(device) {}
  void write(const char c[], int n) override {
    if (device_.write(c, n) != n) throw Iex::IoExc(device_.errorString().toStdString());
  }
  uint64_t tellp() override { return static_cast<uint64_t>(device_.pos()); }
  void seekp(uint64_t pos) override {
    if (!device_.seek(static_cast<qint64>(pos))) throw Iex::IoExc(device_.errorString().toStdString());
  }

 private:
  QIODevice& device_;
};

}  // namespace

QString WriteExrMap(const MapTexels& texels, QIODevice& device) {
  const int width = texels.Width();
  const int height = texels.Height();
  try {
    Imf::Header header(width, height);
    header.compression() = Imf::ZIP_COMPRESSION;
    for (const char* name : {"R", "G", "B"}) header.channels().insert(name, Imf::Channel(Imf::FLOAT));
    // One row of interleaved R, G, B that every scanline reads (a y stride of 0): the encoder copies
    // each row as it is written, so the map is never whole in memory.
    std::vector<float> row(3 * static_cast<size_t>(width));
    Imf::FrameBuffer frame;
    const char* names[] = {"R", "G", "B"};
    for (size_t c = 0; c < 3; ++c)
      frame.insert(names[c], Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(row.data() + c), 3 * sizeof(float), 0));
    DeviceStream stream(device);
    Imf::OutputFile file(stream, header, 1);
    file.setFrameBuffer(frame);
    for (int y = 0; y < height; ++y) {
      texels.Row(y, row);
      file.writePixels(1);
    }
    return QString();
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  }
}

}  // namespace korvel
