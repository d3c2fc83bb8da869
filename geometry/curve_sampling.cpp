#include "geometry/curve_sampling.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "geometry/numeric.h"
#include "geometry/resample.h"

namespace korvel {
namespace {

constexpr double kCanvasRight = 127;
constexpr double kCanvasBottom = 255;
// A span of the smooth curve is measured as chords of at most about half a pixel (at least 8 of them): a
// sample placed within one by the span's parameter is then off its arc length by a hundredth of a pixel or so.
constexpr double kPiecesPerPixel = 2;
constexpr double kMinPiecesPerSpan = 8;

ProfileSample AsSample(ProfilePoint point) { return {static_cast<double>(point.X), static_cast<double>(point.Y)}; }

double Distance(ProfileSample a, ProfileSample b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

// count samples evenly spaced along a chain of pieces, from first to last. along[i] is the length up to the
// start of piece i and along.back() the whole length; pointOn(i, t) is the point a fraction t along piece i.
template <typename PointOn>
std::vector<ProfileSample> EvenlyAlong(const std::vector<double>& along, int count, ProfileSample first,
                                       ProfileSample last, PointOn pointOn) {
  assert(along.size() >= 2 && count >= 2 && "a chain of at least one piece sampled at both ends");
  const double total = along.back();
  std::vector<ProfileSample> samples;
  samples.reserve(static_cast<std::size_t>(count));
  samples.push_back(first);
  std::size_t end = 1;  // the piece ending at along[end]; samples only move forward
  for (int k = 1; k < count - 1; ++k) {
    const double distance = total * k / (count - 1);
    while (end + 1 < along.size() && along[end] < distance) ++end;
    const double length = along[end] - along[end - 1];
    // A piece of zero length (or a chain of it) has nowhere to go but its start.
    const double t = length > 0 ? std::clamp((distance - along[end - 1]) / length, 0.0, 1.0) : 0.0;
    samples.push_back(pointOn(end - 1, t));
  }
  samples.push_back(last);
  return samples;
}

// One coordinate of a cubic span, u from 0 to 1.
struct Cubic {
  double A = 0, B = 0, C = 0, D = 0;
  double At(double u) const { return ((A * u + B) * u + C) * u + D; }
};

struct Span {
  Cubic X, Y;
  ProfileSample At(double u) const { return {X.At(u), Y.At(u)}; }
  // The length of its Bezier control polygon, which the curve never exceeds.
  double LengthBound() const {
    const auto control = [](const Cubic& c) {
      return std::array{c.D, c.D + c.C / 3, c.D + 2 * c.C / 3 + c.B / 3, c.D + c.C + c.B + c.A};
    };
    const auto x = control(X), y = control(Y);
    double length = 0;
    for (std::size_t i = 1; i < 4; ++i) length += std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    return length;
  }
};

// One coordinate of the Catmull-Rom span from v1 to v2, with knot intervals d0, d1, d2 before, on and
// after it: the Hermite cubic whose end tangents are those of the non-uniform spline.
Cubic SpanCoordinate(double v0, double v1, double v2, double v3, double d0, double d1, double d2) {
  const double m1 = ((v1 - v0) / d0 - (v2 - v0) / (d0 + d1) + (v2 - v1) / d1) * d1;
  const double m2 = ((v2 - v1) / d1 - (v3 - v1) / (d1 + d2) + (v3 - v2) / d2) * d1;
  return {2 * (v1 - v2) + m1 + m2, 3 * (v2 - v1) - 2 * m1 - m2, m1, v1};
}

// The spans of the centripetal spline through the points; none when they are all one point.
std::vector<Span> SmoothSpans(std::span<const ProfilePoint> profile) {
  // A repeated point makes a span of no length and no direction: the curve passes it once.
  std::vector<ProfileSample> knots;
  knots.reserve(profile.size() + 2);
  for (const ProfilePoint point : profile)
    if (knots.empty() || AsSample(point) != knots.back()) knots.push_back(AsSample(point));
  if (knots.size() < 2) return {};
  // Phantom points reflected through the ends, so the curve leaves each end without bending.
  const auto reflected = [](ProfileSample end, ProfileSample next) {
    return ProfileSample{2 * end.X - next.X, 2 * end.Y - next.Y};
  };
  knots.insert(knots.begin(), reflected(knots[0], knots[1]));
  knots.push_back(reflected(knots.back(), knots[knots.size() - 2]));

  std::vector<Span> spans;
  spans.reserve(knots.size() - 3);
  for (std::size_t i = 1; i + 2 < knots.size(); ++i) {
    // Centripetal: knot intervals are square roots of the chord lengths, all nonzero here.
    const double d0 = std::sqrt(Distance(knots[i - 1], knots[i]));
    const double d1 = std::sqrt(Distance(knots[i], knots[i + 1]));
    const double d2 = std::sqrt(Distance(knots[i + 1], knots[i + 2]));
    spans.push_back({SpanCoordinate(knots[i - 1].X, knots[i].X, knots[i + 1].X, knots[i + 2].X, d0, d1, d2),
                     SpanCoordinate(knots[i - 1].Y, knots[i].Y, knots[i + 1].Y, knots[i + 2].Y, d0, d1, d2)});
  }
  return spans;
}

}  // namespace

std::vector<ProfileSample> SampleByArcLength(std::span<const ProfilePoint> profile, int count, ProfileCurve curve) {
  if (profile.empty()) return {};
  const ProfileSample first = AsSample(profile.front());
  const ProfileSample last = AsSample(profile.back());

  if (curve == ProfileCurve::Polyline) {
    if (profile.size() == 1) return std::vector<ProfileSample>(static_cast<std::size_t>(count), first);
    std::vector<double> along(profile.size(), 0.0);
    for (std::size_t i = 1; i < profile.size(); ++i)
      along[i] = along[i - 1] + Distance(AsSample(profile[i - 1]), AsSample(profile[i]));
    return EvenlyAlong(along, count, first, last, [&](std::size_t segment, double t) {
      const ProfileSample from = AsSample(profile[segment]);
      const ProfileSample to = AsSample(profile[segment + 1]);
      return ProfileSample{from.X + t * (to.X - from.X), from.Y + t * (to.Y - from.Y)};
    });
  }

  const std::vector<Span> spans = SmoothSpans(profile);
  if (spans.empty()) return std::vector<ProfileSample>(static_cast<std::size_t>(count), first);
  // spanStart[i] is the first piece of span i, and spanStart.back() the number of pieces.
  std::vector<std::size_t> spanStart{0};
  spanStart.reserve(spans.size() + 1);
  for (const Span& span : spans) {
    const double pieces = std::max(kMinPiecesPerSpan, std::ceil(kPiecesPerPixel * span.LengthBound()));
    spanStart.push_back(spanStart.back() + static_cast<std::size_t>(pieces));
  }
  std::vector<double> along;
  along.reserve(spanStart.back() + 1);
  along.push_back(0.0);
  ProfileSample previous = first;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const std::size_t pieces = spanStart[i + 1] - spanStart[i];
    for (std::size_t k = 1; k <= pieces; ++k) {
      const ProfileSample next = spans[i].At(static_cast<double>(k) / static_cast<double>(pieces));
      along.push_back(along.back() + Distance(previous, next));
      previous = next;
    }
  }
  return EvenlyAlong(along, count, first, last, [&](std::size_t piece, double t) {
    const auto next = std::upper_bound(spanStart.begin(), spanStart.end(), piece);
    const auto span = static_cast<std::size_t>(next - spanStart.begin() - 1);
    const auto pieces = static_cast<double>(spanStart[span + 1] - spanStart[span]);
    return spans[span].At((static_cast<double>(piece - spanStart[span]) + t) / pieces);
  });
}

std::optional<std::vector<ProfilePoint>> SmoothProfile(std::span<const ProfilePoint> profile, std::optional<int> count) {
  const int pointCount = static_cast<int>(profile.size());
  if (pointCount < 3) return std::nullopt;
  // min(2n - 1, 64) always has a valid size.
  const int target = count.value_or(*NextValidTextureSize(std::min(2 * pointCount - 1, kMaxPoints)));
  if (target < 2 || target > kMaxPoints) return std::nullopt;

  const std::vector<ProfileSample> samples = SampleByArcLength(profile, target, ProfileCurve::Smooth);
  std::vector<ProfilePoint> points;
  points.reserve(samples.size());
  points.push_back(profile.front());
  // The curve may swing a little past the points; the canvas is where a profile can live.
  for (std::size_t i = 1; i + 1 < samples.size(); ++i)
    points.push_back({ToInt16HalfEven(std::clamp(samples[i].X, 0.0, kCanvasRight)),
                      ToInt16HalfEven(std::clamp(samples[i].Y, 0.0, kCanvasBottom))});
  points.push_back(profile.back());
  return points;
}

}  // namespace korvel
