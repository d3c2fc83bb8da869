#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>

#include <QFile>
#include <exception>
#include <memory>
#include <vector>

#include "formats/texture_image.h"

namespace korvel {

bool LooksLikeExr(const QByteArray& bytes) { return bytes.startsWith(QByteArrayLiteral("\x76\x2f\x31\x01")); }

TextureImageResult ProfileFromExrFile(const QString& path, const std::optional<QByteArray>& sidecar) {
  try {
    Imf::InputFile file(QFile::encodeName(path).constData(), 1);
    const Imf::Header& header = file.header();
    const Imath::Box2i window = header.dataWindow();
    const long long width = static_cast<long long>(window.max.x) - window.min.x + 1;
    const long long height = static_cast<long long>(window.max.y) - window.min.y + 1;
    // Checked before any pixel is read, so a header claiming a huge picture costs nothing.
    if (width < 1 || height < 1 || width > kMaxGridColumns || height > kMaxGridRows)
      return {{}, {}, QStringLiteral("not a position map: %1 x %2 texels").arg(width).arg(height)};
    for (const char* name : {"R", "G", "B"}) {
      const Imf::Channel* channel = header.channels().findChannel(name);
      if (channel == nullptr || channel->type != Imf::FLOAT || channel->xSampling != 1 || channel->ySampling != 1)
        return {{}, {}, QStringLiteral("not a position map: the EXR has no 32-bit float %1 channel").arg(QLatin1String(name))};
    }
    // One row that every scanline of the frame buffer lands in (a y stride of 0).
    std::vector<float> row(3 * static_cast<size_t>(width));
    Imf::FrameBuffer frame;
    const char* names[] = {"R", "G", "B"};
    for (size_t c = 0; c < 3; ++c) {
      char* origin = reinterpret_cast<char*>(row.data() + c) - static_cast<std::ptrdiff_t>(window.min.x) * 3 * static_cast<std::ptrdiff_t>(sizeof(float));
      frame.insert(names[c], Imf::Slice(Imf::FLOAT, origin, 3 * sizeof(float), 0));
    }
    file.setFrameBuffer(frame);
    StoredMap map{"exr", MapSampleType::Float32, static_cast<int>(width), static_cast<int>(height),
                  [&](int y, std::vector<double>& rgb) {
                    file.readPixels(window.min.y + y);
                    for (size_t i = 0; i < row.size(); ++i) rgb[i] = row[i];
                  }};
    if (sidecar) return FromReopened(ReopenWithSidecar(std::string_view(sidecar->constData(), static_cast<size_t>(sidecar->size())), map));
    return FromReopened(ReopenDefaultMap(map));
  } catch (const std::exception& error) {
    return {{}, {}, QStringLiteral("the EXR cannot be read: %1").arg(QString::fromLocal8Bit(error.what()))};
  }
}

}  // namespace korvel
