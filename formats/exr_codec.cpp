/*
 * Gives the loader one static table of EXR read and write functions.
 */
#include "formats/exr_codec.h"

extern "C" __attribute__((visibility("default"))) const korvel::ExrCodec* korvel_exr_codec() {
  static constexpr korvel::ExrCodec codec{&korvel::ReadExrMapFile, &korvel::ReadExrMapBytes, &korvel::WriteExrMap};
  return &codec;
}
