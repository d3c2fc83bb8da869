#pragma once
// The EXR map's reader and writer (exr_map.h, WriteExrMap in texture_writers.h) are the only code that
// calls OpenEXR. Every program links them but the editor: its binary loads them from the module korvel-exr
// the first time a map is read or written (exr_loader.cpp), so OpenEXR's libraries cost its start-up
// nothing. This is what the module hands over.

#include "formats/exr_map.h"
#include "formats/texture_writers.h"

namespace korvel {

struct ExrCodec {
  decltype(&ReadExrMapFile) ReadMapFile;
  decltype(&ReadExrMapBytes) ReadMapBytes;
  decltype(&WriteExrMap) WriteMap;
};

}  // namespace korvel

// The module's one exported symbol.
extern "C" const korvel::ExrCodec* korvel_exr_codec();
