#include "formats/profile_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>

#include "geometry/animation_frames.h"

namespace korvel {
namespace {

// Spelled out rather than isspace(): no locale, no surprises with bytes above 127.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits on blanks, so "  12\t40 " gives "12" and "40"; runs of blanks and blanks at either end
// never make empty fields.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // The guard skips the empty stretch left when the line ends in blanks.
    if (i > start) fields.push_back(line.substr(start, i - start));
    // Three fields already make the line wrong; no need to split a huge line further.
    if (fields.size() > 2) break;
  }
  return fields;
}

// Kept apart so that the caller can say "not an integer" or "out of range" for each axis.
enum class Coordinate { Ok, NotInteger, OutOfRange };

// An optional sign and decimal digits. Values too large for any integer type are simply out of range.
Coordinate ReadCoordinate(std::string_view field, int low, int high, int16_t& value) {
  std::string_view digits = field;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return Coordinate::NotInteger;
  for (char c : digits)
    if (!IsDigit(c)) return Coordinate::NotInteger;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Anything longer than three digits is past 255 already; from_chars then never sees a huge number.
  if (digits.size() > 3) return Coordinate::OutOfRange;
  int magnitude = 0;
  // Only one to three validated digits reach this call, so it cannot fail or overflow; "-000"
  // becomes 0 and is accepted.
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const int number = negative ? -magnitude : magnitude;
  if (number < low || number > high) return Coordinate::OutOfRange;
  value = static_cast<int16_t>(number);
  return Coordinate::Ok;
}

// Points stay empty on failure; only Error is set.
ProfileTextResult Fail(std::size_t line, std::string message) {
  ProfileTextResult result;
  result.Error = ProfileTextError{line, std::move(message)};
  return result;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The version a "# KORVEL profile N" line names, capped so a long number cannot overflow; nothing when the
// line is any other comment or text.
std::optional<int> HeaderVersion(std::string_view line) {
  constexpr std::string_view kPrefix = "KORVEL profile";
  line = Trimmed(line);
  if (line.empty() || line.front() != '#') return std::nullopt;
  line = Trimmed(line.substr(1));
  if (!line.starts_with(kPrefix)) return std::nullopt;
  line.remove_prefix(kPrefix.size());
  // A blank must follow the prefix, so "# KORVEL profile2" or "# KORVEL profiles 2" is just a
  // comment.
  if (line.empty() || !IsBlank(line.front())) return std::nullopt;
  line = Trimmed(line);
  if (line.empty()) return std::nullopt;
  int version = 0;
  for (char c : line) {
    if (!IsDigit(c)) return std::nullopt;
    // "99999999" saturates at 1000000, which is still above kProfileDocumentVersion and so is
    // refused as newer.
    version = std::min(version * 10 + (c - '0'), 1000000);
  }
  return version;
}

// Matched at the very start of the line, unlike the header, which is trimmed first.
constexpr std::string_view kReferencePrefix = "# reference picture:";

// The first blank-separated word of text, which loses it and the blanks before it.
std::string_view TakeWord(std::string_view& text) {
  text = Trimmed(text);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// The whole word must parse as a finite number within [low, high], bounds included; an empty word
// fails in from_chars, and "inf" or "nan" fail the finiteness test.
std::optional<double> ReadNumber(std::string_view word, double low, double high) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Any deviation from the keyword order gives nothing, so a malformed line stays an ordinary
// comment rather than an error.
std::optional<ReferencePictureLine> ReadReferenceLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.starts_with(kReferencePrefix)) return std::nullopt;
  line.remove_prefix(kReferencePrefix.size());
  ReferencePictureLine reference;
  if (TakeWord(line) != "scale") return std::nullopt;
  const auto scale = ReadNumber(TakeWord(line), kMinReferenceScale, kMaxReferenceScale);
  if (!scale || TakeWord(line) != "offset") return std::nullopt;
  const auto offsetX = ReadNumber(TakeWord(line), -kMaxReferenceOffset, kMaxReferenceOffset);
  const auto offsetY = ReadNumber(TakeWord(line), -kMaxReferenceOffset, kMaxReferenceOffset);
  if (!offsetX || !offsetY || TakeWord(line) != "file") return std::nullopt;
  // One blank after "file"; the rest, blanks included, is the path.
  if (line.size() < 2 || !IsBlank(line.front())) return std::nullopt;
  line.remove_prefix(1);
  return ReferencePictureLine{std::string(line), *scale, *offsetX, *offsetY};
}

constexpr std::string_view kGridPrefix = "# map grid:";

// A count is 0, meaning the default, or a whole number from low to high; "3.5" is refused, and so
// is a nonzero count below low.
std::optional<int> ReadCount(std::string_view word, int low, int high) {
  const std::optional<double> value = ReadNumber(word, 0, high);
  if (!value || *value != std::floor(*value) || (*value != 0 && *value < low)) return std::nullopt;
  return static_cast<int>(*value);
}

// "# map grid: rows R columns C curve polyline|smooth", R and C 0 for the default's.
std::optional<GridOptions> ReadGridLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.starts_with(kGridPrefix)) return std::nullopt;
  line.remove_prefix(kGridPrefix.size());
  if (TakeWord(line) != "rows") return std::nullopt;
  const std::optional<int> rows = ReadCount(TakeWord(line), kMinGridRows, kMaxGridRows);
  if (!rows || TakeWord(line) != "columns") return std::nullopt;
  const std::optional<int> columns = ReadCount(TakeWord(line), kMinGridColumns, kMaxGridColumns);
  if (!columns || TakeWord(line) != "curve") return std::nullopt;
  const std::string_view curve = TakeWord(line);
  // Extra words after the curve name make the whole line an ordinary comment.
  if ((curve != "polyline" && curve != "smooth") || !TakeWord(line).empty()) return std::nullopt;
  return GridOptions{*rows, *columns, curve == "smooth" ? ProfileCurve::Smooth : ProfileCurve::Polyline};
}

// to_chars writes the shortest text that reads back as the same double, which Writable relies on;
// on an error "0" is written.
std::string NumberText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

constexpr std::string_view kAnimationPrefix = "# animation:";
constexpr std::string_view kKeyframePrefix = "# keyframe:";

// What follows prefix on a line that starts with it, without the line's CR.
std::optional<std::string_view> AfterPrefix(std::string_view line, std::string_view prefix) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.starts_with(prefix)) return std::nullopt;
  return line.substr(prefix.size());
}

// "fps F loop yes|no interpolation linear|smooth", or why not.
std::variant<AnimationSettings, std::string> ReadAnimationLine(std::string_view rest) {
  const std::string usage = "the animation line must read \"# animation: fps F loop yes|no interpolation linear|smooth\"";
  if (TakeWord(rest) != "fps") return usage;
  const std::string_view fps = TakeWord(rest);
  if (TakeWord(rest) != "loop") return usage;
  const std::string_view loop = TakeWord(rest);
  if ((loop != "yes" && loop != "no") || TakeWord(rest) != "interpolation") return usage;
  const std::string_view interpolation = TakeWord(rest);
  if ((interpolation != "linear" && interpolation != "smooth") || !TakeWord(rest).empty()) return usage;
  const std::optional<double> rate = ReadNumber(fps, 0, kMaxFps);
  // ReadNumber lets 0 through at its lower bound, so zero and negatives are refused here, leaving
  // (0, kMaxFps].
  if (!rate || *rate <= 0) return "fps must be a number above 0, at most " + NumberText(kMaxFps);
  return AnimationSettings{*rate, loop == "yes",
                           interpolation == "smooth" ? TimeInterpolation::Smooth : TimeInterpolation::Linear};
}

// "time T", T in seconds, or why not.
std::variant<double, std::string> ReadKeyframeLine(std::string_view rest) {
  if (TakeWord(rest) != "time") return "a keyframe line must read \"# keyframe: time T\", T in seconds";
  const std::string_view word = TakeWord(rest);
  double time = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), time);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || !TakeWord(rest).empty())
    return "a keyframe line must read \"# keyframe: time T\", T in seconds";
  if (!std::isfinite(time)) return "the keyframe's time is not a finite number of seconds";
  return time;
}

// Only the lower bound is tested; the upper bound is enforced in the parser as each point is
// added.
std::optional<std::string> KeyframeCountProblem(const Keyframe& keyframe) {
  if (keyframe.Points.size() >= static_cast<std::size_t>(kMinKeyframePoints)) return std::nullopt;
  return "a keyframe needs 2 to 64 points; the one at " + NumberText(keyframe.Time) + " s has " +
         std::to_string(keyframe.Points.size());
}

// Written only if it reads back: a path with a line break or blank ends, or a value out of range, is left out.
bool Writable(const ReferencePictureLine& reference) {
  // Numbers are written with NumberText and read back with ReadNumber, so a NaN or an out-of-range
  // scale or offset drops the whole line instead of writing one that would not parse.
  const std::string_view path = reference.Path;
  return !path.empty() && path.find_first_of("\n\r") == std::string_view::npos && !IsBlank(path.front()) &&
         !IsBlank(path.back()) && ReadNumber(NumberText(reference.Scale), kMinReferenceScale, kMaxReferenceScale) &&
         ReadNumber(NumberText(reference.OffsetX), -kMaxReferenceOffset, kMaxReferenceOffset) &&
         ReadNumber(NumberText(reference.OffsetY), -kMaxReferenceOffset, kMaxReferenceOffset);
}

// The reference picture and map grid lines a document has after its header.
std::string SettingLines(const ReferencePictureLine* reference, const GridOptions& grid) {
  std::string text;
  if (reference != nullptr && Writable(*reference))
    text += std::string(kReferencePrefix) + " scale " + NumberText(reference->Scale) + " offset " +
            NumberText(reference->OffsetX) + " " + NumberText(reference->OffsetY) + " file " + reference->Path + "\n";
  // A default grid is not written, and an invalid one is dropped silently.
  if (!grid.IsDefault() && IsValidGridOptions(grid))
    text += std::string(kGridPrefix) + " rows " + std::to_string(grid.Rows) + " columns " + std::to_string(grid.Columns) +
            " curve " + (grid.Curve == ProfileCurve::Smooth ? "smooth" : "polyline") + "\n";
  return text;
}

void AppendPoints(std::string& text, std::span<const ProfilePoint> points) {
  for (const ProfilePoint& p : points) text += std::to_string(p.X) + " " + std::to_string(p.Y) + "\n";
}

}  // namespace

// Writes any number of points, none included; SaveProfileDocument is what refuses an empty
// profile.
std::string ProfileDocumentText(std::span<const ProfilePoint> points, const ReferencePictureLine* reference,
                                const GridOptions& grid) {
  std::string text = std::string(kProfileDocumentHeader) + "\n" + SettingLines(reference, grid);
  AppendPoints(text, points);
  return text;
}

std::string AnimatedDocumentText(const Animation& animation, const ReferencePictureLine* reference,
                                 const GridOptions& grid) {
  // With fewer than two keyframes the output is format 1, and the keyframe's time and the
  // animation settings are not written.
  if (animation.Keyframes.size() < 2)
    return ProfileDocumentText(animation.Keyframes.empty() ? std::span<const ProfilePoint>()
                                                           : std::span<const ProfilePoint>(animation.Keyframes.front().Points),
                               reference, grid);
  const AnimationSettings& settings = animation.Settings;
  std::string text = std::string(kAnimatedDocumentHeader) + "\n" + SettingLines(reference, grid) +
                     std::string(kAnimationPrefix) + " fps " + NumberText(settings.Fps) + " loop " +
                     (settings.Loop ? "yes" : "no") + " interpolation " +
                     (settings.Interpolation == TimeInterpolation::Smooth ? "smooth" : "linear") + "\n";
  for (const Keyframe& keyframe : animation.Keyframes) {
    text += std::string(kKeyframePrefix) + " time " + NumberText(keyframe.Time) + "\n";
    AppendPoints(text, keyframe.Points);
  }
  return text;
}

ProfileTextResult ParseProfileDocument(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  ProfileTextResult result;
  bool animated = false;
  Animation animation;
  // Errors about a keyframe's point count are reported at that keyframe's own line, not where the
  // problem is found.
  std::size_t keyframeLine = 0;  // the current keyframe's line
  std::size_t lineNumber = 0;
  std::size_t position = 0;
  while (position < text.size()) {
    ++lineNumber;
    const std::size_t end = text.find('\n', position);
    // A final line without LF is still read, and a trailing LF adds no empty line; a CR is left in
    // the line, and both Fields and the prefix readers treat it as a blank or strip it.
    std::string_view line = text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
    position = end == std::string_view::npos ? text.size() : end + 1;

    if (lineNumber == 1) {
      const std::optional<int> version = HeaderVersion(line);
      if (version && *version > kProfileDocumentVersion)
        return Fail(1, "written in profile format " + std::to_string(*version) +
                           ", newer than this KORVEL reads (format " + std::to_string(kProfileDocumentVersion) + ")");
      // Only a header naming exactly version 2 switches on keyframes; version 1, an unknown
      // comment or no header reads as a still.
      animated = version == 2;
    }

    if (animated) {
      // An animation line may stand anywhere after the header, and a later one replaces an earlier
      // one.
      if (const std::optional<std::string_view> rest = AfterPrefix(line, kAnimationPrefix)) {
        std::variant<AnimationSettings, std::string> settings = ReadAnimationLine(*rest);
        if (const std::string* problem = std::get_if<std::string>(&settings)) return Fail(lineNumber, *problem);
        animation.Settings = std::get<AnimationSettings>(settings);
        continue;
      }
      if (const std::optional<std::string_view> rest = AfterPrefix(line, kKeyframePrefix)) {
        // The previous keyframe is complete once the next keyframe line arrives, so its point
        // count is checked now.
        if (!animation.Keyframes.empty())
          if (const std::optional<std::string> problem = KeyframeCountProblem(animation.Keyframes.back()))
            return Fail(keyframeLine, *problem);
        const std::variant<double, std::string> time = ReadKeyframeLine(*rest);
        if (const std::string* problem = std::get_if<std::string>(&time)) return Fail(lineNumber, *problem);
        const double seconds = std::get<double>(time);
        // Written as !(seconds > last) so that equal times fail too; for example, 0.5 after 0.5 is
        // refused.
        if (!animation.Keyframes.empty() && !(seconds > animation.Keyframes.back().Time))
          return Fail(lineNumber, "keyframe times must increase: " + NumberText(seconds) + " s is not after " +
                                      NumberText(animation.Keyframes.back().Time) + " s");
        animation.Keyframes.push_back(Keyframe{seconds, {}});
        keyframeLine = lineNumber;
        continue;
      }
    }
    // Recognised in either format and on any line, with the last well-formed one kept; the line
    // then falls through and yields no fields because of its '#'.
    if (auto reference = ReadReferenceLine(line)) result.Reference = std::move(reference);
    if (const std::optional<GridOptions> grid = ReadGridLine(line)) result.Grid = *grid;
    // Anything from the first '#' on is dropped, so "12 40 # note" is a point; in format 1 the
    // keyframe and animation lines are ordinary comments.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty()) continue;
    // One field, or three or more, is an error; Fields stops splitting after three.
    if (fields.size() != 2) return Fail(lineNumber, "expected two integers \"X Y\"");

    ProfilePoint point;
    switch (ReadCoordinate(fields[0], 0, 127, point.X)) {
      case Coordinate::NotInteger: return Fail(lineNumber, "X is not an integer");
      case Coordinate::OutOfRange: return Fail(lineNumber, "X must be 0 to 127");
      case Coordinate::Ok: break;
    }
    switch (ReadCoordinate(fields[1], 0, 255, point.Y)) {
      case Coordinate::NotInteger: return Fail(lineNumber, "Y is not an integer");
      case Coordinate::OutOfRange: return Fail(lineNumber, "Y must be 0 to 255");
      case Coordinate::Ok: break;
    }
    // In format 2 every point must belong to a keyframe.
    if (animated && animation.Keyframes.empty()) return Fail(lineNumber, "a point before the first keyframe line");
    std::vector<ProfilePoint>& points = animated ? animation.Keyframes.back().Points : result.Points;
    // The kMaxPoints cap applies to each keyframe separately, or to the single list of a still.
    if (points.size() == static_cast<std::size_t>(kMaxPoints)) return Fail(lineNumber, "more than 64 points");
    points.push_back(point);
  }
  // A format 2 text with no keyframe lines has no points at all, because any point there already
  // failed above, so it ends at the "no points" check.
  if (animated && !animation.Keyframes.empty()) {
    if (const std::optional<std::string> problem = KeyframeCountProblem(animation.Keyframes.back()))
      return Fail(keyframeLine, *problem);
    // An empty result from FrameCount is reported as too many frames, at the last keyframe's line.
    if (!FrameCount(animation.Keyframes, animation.Settings))
      return Fail(keyframeLine, "the animation makes more than " + std::to_string(kMaxAnimationFrames) +
                                    " frames; give it fewer seconds or a lower fps");
    // Points gets a copy of the first keyframe, so code that reads only Points still sees a
    // profile.
    result.Points = animation.Keyframes.front().Points;
    result.Animated = std::move(animation);
  }
  if (result.Points.empty()) return Fail(0, "no points");
  return result;
}

}  // namespace korvel
