// libFuzzer target for an EXR map read from bytes, as standard input brings one: any bytes are either
// refused with a reason or handed over as a map of a size a grid can have, which then reopens as a default
// map or is refused as no position map. A damaged file must not crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "formats/exr_map.h"
#include "fuzz/properties.h"
#include "geometry/map_grid.h"

using korvel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<korvel::ReopenedMap> opened;
  int height = 0;
  const std::optional<std::string> failure =
      korvel::ReadExrMapBytes(std::span(reinterpret_cast<const char*>(data), size), "input", [&](const korvel::StoredMap& map) {
        Check(map.Width >= 1 && map.Width <= korvel::kMaxGridColumns && map.Height >= 1 && map.Height <= korvel::kMaxGridRows,
              "only a map's size is handed over");
        height = map.Height;
        opened = korvel::ReopenDefaultMap(map);
      });
  if (failure) {
    Check(failure->starts_with("not a position map: ") || failure->starts_with("the EXR cannot be read: "), "a refusal says what is wrong");
    return 0;
  }
  Check(opened.has_value(), "what is read is handed over");
  if (!opened->Ok()) {
    Check(opened->Points.empty() && opened->Error->starts_with("not a position map: "), "a refused map says why");
    return 0;
  }
  Check(opened->Points.size() == static_cast<size_t>(height), "a default map has one point per row");
  return 0;
}
