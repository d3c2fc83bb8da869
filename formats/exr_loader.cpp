// The editor's EXR reader and writer: the module korvel-exr's, loaded the first time a map is read or
// written (exr_codec.h).
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "formats/exr_codec.h"

namespace korvel {
namespace {

struct LoadedCodec {
  const ExrCodec* Codec = nullptr;
  std::string Error;  // why there is none
};

// Found from the program's own file, never through the environment or the input: KORVEL_EXR_MODULE is its
// path relative to the program's folder, the same in the build tree and in the package.
LoadedCodec Load() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {nullptr, "KORVEL's EXR module cannot be found: /proc/self/exe: " + error.message()};
  const std::string module = (program.parent_path() / KORVEL_EXR_MODULE).lexically_normal();
  // Never closed: OpenEXR keeps its threads and caches for the life of the process.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, std::string("KORVEL's EXR module cannot be loaded: ") + dlerror()};
  const auto entry = reinterpret_cast<decltype(&korvel_exr_codec)>(dlsym(handle, "korvel_exr_codec"));
  if (entry == nullptr) return {nullptr, "KORVEL's EXR module " + module + " has no codec: " + dlerror()};
  return {entry(), {}};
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
