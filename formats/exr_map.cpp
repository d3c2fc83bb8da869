#include "formats/exr_map.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>
#include <ImfStdIO.h>

#include <Iex.h>
#include <cstring>
#include <exception>
#include <fstream>
#include <vector>

#include "formats/exr_header.h"
#include "geometry/map_grid.h"

namespace korvel {
namespace {

// OpenEXR's input stream over bytes in memory; OpenEXR expects failures to be thrown.
class MemoryStream final : public Imf::IStream {
 public:
  MemoryStream(std::span<const char> bytes, const char* name) : Imf::IStream(name), bytes_(bytes) {}
  bool read(char c[], int n) override {
    if (n < 0 || position_ > bytes_.size() || static_cast<size_t>(n) > bytes_.size() - position_)
      throw Iex::InputExc("It is cut short.");
    if (n > 0) std::memcpy(c, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += static_cast<size_t>(n);
    return position_ < bytes_.size();
  }
  uint64_t tellg() override { return position_; }
  void seekg(uint64_t position) override { position_ = position; }

 private:
  std::span<const char> bytes_;
  uint64_t position_ = 0;
};

// Reads a map from an opened file; the header is checked before any pixel is read, so a header claiming
// a huge picture costs nothing.
std::optional<std::string> ReadOpened(Imf::InputFile& file, const std::function<void(const StoredMap&)>& use) {
  const Imf::Header& header = file.header();
  const Imath::Box2i window = header.dataWindow();
  const long long width = static_cast<long long>(window.max.x) - window.min.x + 1;
  const long long height = static_cast<long long>(window.max.y) - window.min.y + 1;
  if (std::optional<std::string> problem = MapSizeProblem(width, height)) return problem;
  const char* names[] = {"R", "G", "B"};
  for (const char* name : names) {
    const Imf::Channel* channel = header.channels().findChannel(name);
    if (channel == nullptr || channel->type != Imf::FLOAT || channel->xSampling != 1 || channel->ySampling != 1)
      return std::string("not a position map: the EXR has no 32-bit float ") + name + " channel";
  }
  // One row that every scanline of the frame buffer lands in (a y stride of 0).
  std::vector<float> row(3 * static_cast<size_t>(width));
  Imf::FrameBuffer frame;
  for (size_t c = 0; c < 3; ++c) {
    char* origin = reinterpret_cast<char*>(row.data() + c) - static_cast<std::ptrdiff_t>(window.min.x) * 3 * static_cast<std::ptrdiff_t>(sizeof(float));
    frame.insert(names[c], Imf::Slice(Imf::FLOAT, origin, 3 * sizeof(float), 0));
  }
  file.setFrameBuffer(frame);
  use(StoredMap{"exr", MapSampleType::Float32, static_cast<int>(width), static_cast<int>(height),
                [&](int y, std::vector<double>& rgb) {
                  file.readPixels(window.min.y + y);
                  for (size_t i = 0; i < row.size(); ++i) rgb[i] = row[i];
                }});
  return std::nullopt;
}

// OpenEXR then refuses a larger picture or tile itself, before it allocates tables and buffers for it.
void LimitImageSize() {
  static const bool limited = (Imf::Header::setMaxImageSize(kMaxGridColumns, kMaxGridRows),
                               Imf::Header::setMaxTileSize(kMaxGridColumns, kMaxGridRows), true);
  (void)limited;
}

template <typename Source>
std::optional<std::string> ReadExrMap(Source& source, const std::function<void(const StoredMap&)>& use) {
  LimitImageSize();
  try {
    Imf::InputFile file(source, 1);
    return ReadOpened(file, use);
  } catch (const std::exception& error) {
    return std::string("the EXR cannot be read: ") + error.what();
  }
}

}  // namespace

std::optional<std::string> ReadExrMapFile(const char* path, const std::function<void(const StoredMap&)>& use) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return ReadExrMap(path, use);  // OpenEXR's own message says why the file cannot be opened
  const auto size = static_cast<uint64_t>(file.tellg());
  const ByteSource read = [&file](uint64_t offset, std::span<char> out) {
    file.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(file.read(out.data(), static_cast<std::streamsize>(out.size())));
  };
  if (std::optional<std::string> problem = ExrHeaderProblem(size, read)) return problem;
  // The file the header was checked in, not the path opened again.
  file.clear();
  file.seekg(0);
  Imf::StdIFStream stream(file, path);
  return ReadExrMap(stream, use);
}

std::optional<std::string> ReadExrMapBytes(std::span<const char> bytes, const char* name, const std::function<void(const StoredMap&)>& use) {
  if (std::optional<std::string> problem = ExrHeaderProblem(bytes)) return problem;
  MemoryStream stream(bytes, name);
  return ReadExrMap(stream, use);
}

}  // namespace korvel
