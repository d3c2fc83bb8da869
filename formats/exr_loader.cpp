// The editor's EXR reader and writer: the module korvel-exr's, loaded the first time a map is read or
// written (exr_codec.h).
#include "formats/exr_codec.h"
#include "modules/module_loader.h"

namespace korvel {
namespace {

struct LoadedCodec {
  const ExrCodec* Codec = nullptr;
  std::string Error;  // why there is none
};

LoadedCodec Load() {
  const LoadedModule module = LoadModule("EXR", KORVEL_EXR_MODULE, "korvel_exr_codec");
  if (module.Entry == nullptr) return {nullptr, module.Error};
  return {reinterpret_cast<decltype(&korvel_exr_codec)>(module.Entry)(), {}};
}

const LoadedCodec& Exr() {
  static const LoadedCodec loaded = Load();
  return loaded;
}

}  // namespace

std::optional<std::string> ReadExrMapFile(const char* path, const std::function<void(const StoredMap&)>& use) {
  if (Exr().Codec == nullptr) return "the EXR cannot be read: " + Exr().Error;
  return Exr().Codec->ReadMapFile(path, use);
}

std::optional<std::string> ReadExrMapBytes(std::span<const char> bytes, const char* name, const std::function<void(const StoredMap&)>& use) {
  if (Exr().Codec == nullptr) return "the EXR cannot be read: " + Exr().Error;
  return Exr().Codec->ReadMapBytes(bytes, name, use);
}

QString WriteExrMap(const MapTexels& texels, QIODevice& device) {
  if (Exr().Codec == nullptr) return QString::fromStdString(Exr().Error);
  return Exr().Codec->WriteMap(texels, device);
}

}  // namespace korvel
