// libFuzzer target for the profile document reader: no input may crash it, what it accepts is a profile
// of 1 to 64 points on the canvas that writes and reads back the same, and the texture reader agrees. An
// animation it accepts is within the limits and writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/profile_document.h"
#include "formats/profile_text.h"
#include "fuzz/properties.h"
#include "geometry/animation_frames.h"
#include "geometry/texture.h"

using korvel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const korvel::ProfileTextResult result = korvel::ParseProfileDocument(text);
  const korvel::ProfileTextResult forTexture = korvel::ParseProfileText(text);

  if (!result.Ok()) {
    korvel::fuzz::CheckProfileRefusal(result, text, "no points");
    // The texture reader refuses too: for the same line, or for the count when there are no points.
    Check(!forTexture.Ok() && (forTexture.Error == result.Error || result.Error->Line == 0), "the texture reader agrees");
    return 0;
  }

  Check(!result.Points.empty() && result.Points.size() <= 64, "1 to 64 points");
  for (const korvel::ProfilePoint& p : result.Points) Check(p.X >= 0 && p.X <= 127 && p.Y >= 0 && p.Y <= 255, "coordinates in range");
  const korvel::ProfileTextResult again = korvel::ParseProfileDocument(korvel::ProfileDocumentText(result.Points));
  Check(again.Ok() && again.Points == result.Points, "written back, the document reads the same");
  if (result.Reference) {
    const korvel::ProfileTextResult withReference =
        korvel::ParseProfileDocument(korvel::ProfileDocumentText(result.Points, &*result.Reference));
    // A path with a carriage return or blank ends is read but not written (the line would not read back).
    const std::string& path = result.Reference->Path;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    const bool pathFits = path.find('\r') == std::string::npos && !blank(path.front()) && !blank(path.back());
    Check(withReference.Ok() && withReference.Points == result.Points &&
              (withReference.Reference == result.Reference || !pathFits),
          "a reference picture line read is written back the same");
  }
  if (result.Animated) {
    const korvel::Animation& animation = *result.Animated;
    Check(!animation.Keyframes.empty() && animation.Keyframes.front().Points == result.Points, "points are the first keyframe's");
    for (std::size_t k = 0; k < animation.Keyframes.size(); ++k) {
      const korvel::Keyframe& keyframe = animation.Keyframes[k];
      Check(keyframe.Points.size() >= 2 && keyframe.Points.size() <= 64, "a keyframe of 2 to 64 points");
      Check(k == 0 || keyframe.Time > animation.Keyframes[k - 1].Time, "times increase");
    }
    Check(animation.Settings.Fps > 0 && animation.Settings.Fps <= korvel::kMaxFps, "fps in range");
    Check(korvel::FrameCount(animation.Keyframes, animation.Settings).has_value(), "at most 10000 frames");
    const korvel::ProfileTextResult back = korvel::ParseProfileDocument(korvel::AnimatedDocumentText(animation));
    Check(back.Ok() && (animation.Keyframes.size() < 2 ? back.Points == result.Points : back.Animated == result.Animated),
          "written back, the animation reads the same");
  }
  if (korvel::IsValidTextureSize(static_cast<int>(result.Points.size())))
    Check(forTexture.Ok() && forTexture.Points == result.Points, "the texture reader takes a valid count");
  else
    Check(!forTexture.Ok() && forTexture.Error->Line == 0, "the texture reader refuses only for the count");
  return 0;
}
