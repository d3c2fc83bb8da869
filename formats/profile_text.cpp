#include "formats/profile_text.h"

#include "geometry/texture.h"

namespace korvel {

ProfileTextResult ParseProfileText(std::string_view text) {
  ProfileTextResult result = ParseProfileDocument(text);
  // The document's only whole-text error is "no points", which is a wrong count here too.
  if (!result.Ok() && result.Error->Line != 0) return result;
  if (!IsValidTextureSize(static_cast<int>(result.Points.size()))) return ProfileTextResult{{}, ProfileTextError{0, kBinarySizeMessage}, std::nullopt, {}};
  return result;
}

}  // namespace korvel
