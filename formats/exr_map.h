#pragma once
// The texels of an EXR map, read row by row from a file or from bytes in memory. Standard library and
// OpenEXR only (the fuzz build uses it).

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "formats/map_reopen.h"

namespace korvel {

// Accepts only a scanline EXR of 32-bit float R, G and B of at most 4096 x 4096 texels, and hands its
// texels to use, which may read any row; or says why not ("not a position map: …" for another picture,
// "the EXR cannot be read: …" for a damaged file, also when a row fails while use reads it).
std::optional<std::string> ReadExrMapFile(const char* path, const std::function<void(const StoredMap&)>& use);
// name: what OpenEXR's messages call the bytes.
std::optional<std::string> ReadExrMapBytes(std::span<const char> bytes, const char* name, const std::function<void(const StoredMap&)>& use);

}  // namespace korvel
