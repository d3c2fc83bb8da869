// Draws the about picture: the product name over a column of revolution, split down its axis into
// a hidden-line wireframe on the left and a lit stone surface on the right. The surface comes from
// the editor's own geometry, so the picture shows what the tool makes. The application icon is the
// same stone column beside its own position-map texture.
//
// Usage: korvel_about_picture OUTPUT.jpg
//        korvel_about_picture --icon SIZE OUTPUT.png

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "geometry/angles.h"
#include "geometry/numeric.h"
#include "geometry/projection.h"
#include "geometry/texture.h"
#include "geometry/wireframe.h"
#include "model/profile.h"
#include "assets/about_picture.h"
#include "stone.h"

namespace korvel {
namespace {

constexpr int kWidth = kAboutPictureWidth;
constexpr int kHeight = kAboutPictureHeight;
// Drawn this many times larger and reduced at the end: smooth edges without anti-aliasing each pixel.
constexpr int kScale = 3;
constexpr int kBigWidth = kWidth * kScale;
constexpr int kBigHeight = kHeight * kScale;
constexpr int kAxisX = kBigWidth / 2;

// ---- The column's profile, in picture pixels: radius from the axis, height above the base. ----

struct RadiusAtHeight {
  double Radius;
  double Height;
};

struct ProfilePiece {
  double From, To;               // heights
  double (*Radius)(double t);    // t runs 0..1 over the piece
};

constexpr double kColumnHeight = 318.0;

constexpr double kBaseRadius = 100.0;

double Plinth(double) { return kBaseRadius; }
double Torus(double t) { return 88.0 + 8.0 * std::sin(kHalfTurn * t); }
double Fillet(double) { return 79.0; }
// Waisted shaft: narrowest a little below the middle, wider at the foot than under the capital.
double Shaft(double t) {
  constexpr double waist = 0.45;
  return t < waist ? 46.0 + 32.0 * std::pow((waist - t) / waist, 2.0)
                   : 46.0 + 14.0 * std::pow((t - waist) / (1.0 - waist), 2.0);
}
double Astragal(double t) { return 60.0 + 5.0 * std::sin(kHalfTurn * t); }
double Echinus(double t) { return 60.0 + 36.0 * t * t; }
double Abacus(double) { return 102.0; }

constexpr std::array<ProfilePiece, 7> kPieces{{
    {0, 14, Plinth},
    {14, 34, Torus},
    {34, 40, Fillet},
    {40, 254, Shaft},
    {254, 263, Astragal},
    {263, 302, Echinus},
    {302, kColumnHeight, Abacus},
}};

// The outline from the bottom centre round to the top centre, a point about every `spacing` pixels
// of its length and at every corner, so steps between pieces stay sharp.
std::vector<RadiusAtHeight> Outline(double spacing) {
  std::vector<RadiusAtHeight> out{{0.0, 0.0}};
  for (const ProfilePiece& piece : kPieces) {
    out.push_back({piece.Radius(0.0), piece.From});
    constexpr int fine = 400;
    double run = 0.0;
    RadiusAtHeight last = out.back();
    for (int k = 1; k < fine; ++k) {
      const double t = static_cast<double>(k) / fine;
      const RadiusAtHeight p{piece.Radius(t), piece.From + t * (piece.To - piece.From)};
      run += std::hypot(p.Radius - last.Radius, p.Height - last.Height);
      last = p;
      if (run >= spacing) {
        out.push_back(p);
        run = 0.0;
      }
    }
    out.push_back({piece.Radius(1.0), piece.To});
  }
  // Rings across the top face too, so the wireframe shows it as a disc rather than a fan of spokes.
  const double topRadius = kPieces.back().Radius(1.0);
  const int topRings = static_cast<int>(std::ceil(topRadius / (2.0 * spacing)));
  for (int k = topRings - 1; k >= 0; --k) out.push_back({topRadius * k / topRings, kColumnHeight});
  // Corners shared by two pieces appear twice.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const RadiusAtHeight& a, const RadiusAtHeight& b) {
                          return std::abs(a.Radius - b.Radius) < 0.1 && std::abs(a.Height - b.Height) < 0.1;
                        }),
            out.end());
  return out;
}

// Shrinks the outline so that, seen in perspective, it fits between the title and the bottom edge.
constexpr double kFit = 0.96;

// Canvas convention of the editor: X from the axis, Y growing downwards; centred on the origin.
std::vector<ProfilePoint> ToProfile(const std::vector<RadiusAtHeight>& outline, double scale = kFit * kScale) {
  std::vector<ProfilePoint> profile;
  for (const RadiusAtHeight& p : outline)
    profile.push_back({ToInt16HalfEven(p.Radius * scale), ToInt16HalfEven((kColumnHeight / 2.0 - p.Height) * scale)});
  return profile;
}

// ---- The view ----

struct Vec3 {
  double X = 0, Y = 0, Z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vec3 operator*(double s, Vec3 a) { return {s * a.X, s * a.Y, s * a.Z}; }
double Dot(Vec3 a, Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vec3 Normalized(Vec3 a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }

// Seen from a little above (the editor's elevations look from below: its Y axis points down), at the
// same angle whatever the column's size in pixels.
View PictureView(double scale = kFit * kScale) {
  View view;
  view.ViewElevation = -0.27;
  view.ViewDistance = ToInt16HalfEven(1500 * scale / kFit);
  return view;
}

// Distance from the eye along the line of sight; the projection divides by the same value.
double Depth(const View& view, Vec3 p) {
  return view.ViewDistance - p.X * std::cos(view.ViewElevation) - p.Z * std::sin(view.ViewElevation);
}

Vec3 EyeDirection(const View& view) {
  return {std::cos(view.ViewElevation), 0.0, std::sin(view.ViewElevation)};
}

// One surface point: where it lies, where it shows, how far it is.
struct SurfacePoint {
  Vec3 World;
  double ScreenX, ScreenY, Depth;
};

struct Frame {
  View view;
  Projector project{view};
  ProfilePoint center{};

  explicit Frame(double scale = kFit * kScale) : view(PictureView(scale)) {}

  SurfacePoint At(ProfilePoint p, int column) const {
    const ColumnTrig& trig = AngleTrig();
    const Vec3 world{p.X * trig.Cos[column], p.X * trig.Sin[column], static_cast<double>(p.Y)};
    const ProfilePoint q = project(world.X, world.Y, world.Z);
    return {world, static_cast<double>(center.X + q.X), static_cast<double>(center.Y + q.Y),
            Depth(view, world)};
  }
};

// Centres the column's projected bounding box between the given rows and on column axisX (big pixels).
Frame PlaceColumn(const std::vector<ProfilePoint>& profile, double scale, int axisX, double top, double bottom) {
  Frame frame(scale);
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (ProfilePoint p : profile)
    for (int j = 0; j < kColumns; ++j) {
      const SurfacePoint s = frame.At(p, j);
      low = std::min(low, s.ScreenY);
      high = std::max(high, s.ScreenY);
    }
  frame.center = {static_cast<int16_t>(axisX), ToInt16HalfEven((top + bottom - low - high) / 2.0)};
  return frame;
}

// ---- Depth and stone: a small rasteriser over the revolved mesh ----

struct MeshVertex {
  SurfacePoint Point;
  Vec3 Normal;
  double Open;  // share of the sky the surface sees: 1 in the open, less under an overhang
};

// Normals of the outline's segments in the (radius, height) plane, smoothed across gentle bends only.
struct SegmentNormals {
  Vec3 AtStart, AtEnd;  // (radial, 0, up)
  double OpenAtStart = 1, OpenAtEnd = 1;
};

// How much of the half plane in front of a point of the outline is not blocked by the outline itself:
// darkens the hollows under the capital and above the base the way soft daylight would.
double Openness(const std::vector<RadiusAtHeight>& outline, RadiusAtHeight at, Vec3 normal) {
  constexpr int rays = 17;
  constexpr double reach = 45.0;
  double open = 0.0, total = 0.0;
  for (int k = 0; k < rays; ++k) {
    const double turn = (k / (rays - 1.0) - 0.5) * 2.6;  // about +-75 degrees off the normal
    const double dr = normal.X * std::cos(turn) - normal.Z * std::sin(turn);
    const double dh = normal.X * std::sin(turn) + normal.Z * std::cos(turn);
    const double weight = std::cos(turn);
    const double r0 = at.Radius + dr * 0.5, h0 = at.Height + dh * 0.5;
    bool blocked = false;
    for (size_t s = 0; s + 1 < outline.size() && !blocked; ++s) {
      const RadiusAtHeight a = outline[s], b = outline[s + 1];
      const double er = b.Radius - a.Radius, eh = b.Height - a.Height;
      const double denom = dr * eh - dh * er;
      if (std::abs(denom) < 1e-12) continue;
      const double t = ((a.Radius - r0) * eh - (a.Height - h0) * er) / denom;  // along the ray
      const double u = ((a.Radius - r0) * dh - (a.Height - h0) * dr) / denom;  // along the outline
      blocked = t > 0 && t < reach && u >= 0 && u <= 1;
    }
    open += blocked ? 0.0 : weight;
    total += weight;
  }
  return open / total;
}

// From the exact outline, not the rounded points: rounding would show as rings of light on the shaft.
std::vector<SegmentNormals> OutlineNormals(const std::vector<RadiusAtHeight>& outline) {
  const size_t segments = outline.size() - 1;
  std::vector<Vec3> flat(segments);
  for (size_t k = 0; k < segments; ++k)
    flat[k] = Normalized({outline[k + 1].Height - outline[k].Height, 0.0, outline[k].Radius - outline[k + 1].Radius});
  const double smoothLimit = std::cos(0.6);
  auto blend = [&](size_t k, size_t other) {
    return Dot(flat[k], flat[other]) > smoothLimit ? Normalized(flat[k] + flat[other]) : flat[k];
  };
  std::vector<SegmentNormals> out(segments);
  for (size_t k = 0; k < segments; ++k) {
    out[k].AtStart = k > 0 ? blend(k, k - 1) : flat[k];
    out[k].AtEnd = k + 1 < segments ? blend(k, k + 1) : flat[k];
    out[k].OpenAtStart = Openness(outline, outline[k], out[k].AtStart);
    out[k].OpenAtEnd = Openness(outline, outline[k + 1], out[k].AtEnd);
  }
  return out;
}

// The solid column: its points for the projection and its normals for the light.
struct Solid {
  std::vector<ProfilePoint> Profile;
  std::vector<SegmentNormals> Normals;
};

Solid MakeSolid(const std::vector<RadiusAtHeight>& outline, double scale = kFit * kScale) {
  return {ToProfile(outline, scale), OutlineNormals(outline)};
}

Vec3 Revolved(Vec3 n, int column) {
  const ColumnTrig& trig = AngleTrig();
  // World Z points down, the outline's "up" component points up.
  return {n.X * trig.Cos[column], n.X * trig.Sin[column], -n.Z};
}

class DepthImage {
 public:
  DepthImage(int width = kBigWidth, int height = kBigHeight)
      : width_(width), height_(height), depth_(static_cast<size_t>(width) * height, std::numeric_limits<float>::infinity()) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  float& At(int x, int y) { return depth_[static_cast<size_t>(y) * width_ + x]; }
  float At(int x, int y) const { return depth_[static_cast<size_t>(y) * width_ + x]; }

 private:
  int width_, height_;
  std::vector<float> depth_;
};

// Fills one triangle, nearest wins; `shade` (if any) colours the pixels at or right of minX.
template <typename Shade>
void FillTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, int minX, DepthImage& depth,
                  Shade&& shade) {
  const double area = (b.Point.ScreenX - a.Point.ScreenX) * (c.Point.ScreenY - a.Point.ScreenY) -
                      (b.Point.ScreenY - a.Point.ScreenY) * (c.Point.ScreenX - a.Point.ScreenX);
  if (std::abs(area) < 1e-9) return;
  const int x0 = std::max(minX, static_cast<int>(std::floor(std::min({a.Point.ScreenX, b.Point.ScreenX, c.Point.ScreenX}))));
  const int x1 = std::min(depth.Width() - 1, static_cast<int>(std::ceil(std::max({a.Point.ScreenX, b.Point.ScreenX, c.Point.ScreenX}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.Point.ScreenY, b.Point.ScreenY, c.Point.ScreenY}))));
  const int y1 = std::min(depth.Height() - 1, static_cast<int>(std::ceil(std::max({a.Point.ScreenY, b.Point.ScreenY, c.Point.ScreenY}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double wa = ((b.Point.ScreenX - px) * (c.Point.ScreenY - py) - (b.Point.ScreenY - py) * (c.Point.ScreenX - px)) / area;
      const double wb = ((c.Point.ScreenX - px) * (a.Point.ScreenY - py) - (c.Point.ScreenY - py) * (a.Point.ScreenX - px)) / area;
      const double wc = 1.0 - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      const double z = wa * a.Point.Depth + wb * b.Point.Depth + wc * c.Point.Depth;
      float& stored = depth.At(x, y);
      if (z >= stored) continue;
      stored = static_cast<float>(z);
      shade(x, y, wa * a.Point.World + wb * b.Point.World + wc * c.Point.World,
            Normalized(wa * a.Normal + wb * b.Normal + wc * c.Normal), wa * a.Open + wb * b.Open + wc * c.Open);
    }
}

template <typename Shade>
void FillSurface(const Frame& frame, const Solid& solid, int minX, DepthImage& depth, Shade&& shade) {
  const std::vector<ProfilePoint>& profile = solid.Profile;
  for (size_t k = 0; k + 1 < profile.size(); ++k)
    for (int j = 0; j < kColumns; ++j) {
      const int next = (j + 1) % kColumns;
      const SegmentNormals& n = solid.Normals[k];
      const MeshVertex v00{frame.At(profile[k], j), Revolved(n.AtStart, j), n.OpenAtStart};
      const MeshVertex v01{frame.At(profile[k], next), Revolved(n.AtStart, next), n.OpenAtStart};
      const MeshVertex v10{frame.At(profile[k + 1], j), Revolved(n.AtEnd, j), n.OpenAtEnd};
      const MeshVertex v11{frame.At(profile[k + 1], next), Revolved(n.AtEnd, next), n.OpenAtEnd};
      FillTriangle(v00, v01, v11, minX, depth, shade);
      FillTriangle(v00, v11, v10, minX, depth, shade);
    }
}

QRgb Pack(Vec3 colour) {
  auto channel = [](double v) { return std::clamp(static_cast<int>(RoundHalfEven(v * 255.0)), 0, 255); };
  return qRgb(channel(colour.X), channel(colour.Y), channel(colour.Z));
}

// Grey-green backdrop, lighter behind the column, with a faint grain.
void PaintBackdrop(QImage& image) {
  for (int y = 0; y < kBigHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = kAxisX; x < kBigWidth; ++x) {
      const double u = (x - kAxisX) / static_cast<double>(kBigWidth - kAxisX);
      const double v = y / static_cast<double>(kBigHeight);
      const double glow = std::exp(-((u - 0.25) * (u - 0.25) * 2.5 + (v - 0.55) * (v - 0.55) * 3.0));
      const double grain = 0.012 * ValueNoise(x * 0.9, y * 0.9, 7.0);
      const double light = 0.62 + 0.22 * glow + grain;
      row[x] = Pack({0.58 * light, 0.66 * light, 0.55 * light});
    }
    for (int x = 0; x < kAxisX; ++x) row[x] = qRgb(0, 0, 0);
  }
}

// A soft shadow on the floor behind and right of the base (the light comes from the front left).
void PaintFloorShadow(QImage& image, const Frame& frame) {
  const SurfacePoint centre = frame.At({0, static_cast<int16_t>(kColumnHeight / 2.0 * kFit * kScale)}, 0);
  const SurfacePoint side = frame.At({static_cast<int16_t>(kBaseRadius * kFit * kScale), static_cast<int16_t>(kColumnHeight / 2.0 * kFit * kScale)}, 16);
  const SurfacePoint front = frame.At({static_cast<int16_t>(kBaseRadius * kFit * kScale), static_cast<int16_t>(kColumnHeight / 2.0 * kFit * kScale)}, 0);
  const double rx = (side.ScreenX - centre.ScreenX) * 1.45;
  const double ry = (front.ScreenY - centre.ScreenY) * 1.25;
  const double cx = centre.ScreenX + rx * 0.18, cy = centre.ScreenY - ry * 0.05;
  for (int y = 0; y < kBigHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = kAxisX; x < kBigWidth; ++x) {
      const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
      const double dark = 0.55 * std::exp(-d * d * 1.6);
      if (dark < 0.004) continue;
      const QRgb c = row[x];
      row[x] = qRgb(static_cast<int>(qRed(c) * (1 - dark)), static_cast<int>(qGreen(c) * (1 - dark)),
                    static_cast<int>(qBlue(c) * (1 - dark)));
    }
  }
}

// The lit stone right of column minX; `scale` is big pixels per picture pixel, so the grain keeps its size.
void PaintStone(QImage& image, const Frame& frame, const Solid& solid, int minX, double scale) {
  DepthImage depth(image.width(), image.height());
  const Vec3 eye = EyeDirection(frame.view);
  const Vec3 light = Normalized({0.8, -0.45, -0.55});
  const Vec3 halfway = Normalized(light + eye);
  FillSurface(frame, solid, minX, depth, [&](int x, int y, Vec3 world, Vec3 normal, double open) {
    const Vec3 p = (1.0 / scale) * world;
    const std::array<double, 3> albedo = StoneColour(p.X, p.Y, p.Z);
    const double diffuse = std::max(0.0, (Dot(normal, light) + 0.15) / 1.15);
    const double sky = (0.20 + 0.12 * std::max(0.0, -normal.Z)) * open;
    const double gloss = 0.10 * open * std::pow(std::max(0.0, Dot(normal, halfway)), 18.0);
    const double light_ = sky + 0.92 * diffuse * (0.35 + 0.65 * open);
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
        Pack({albedo[0] * light_ + gloss, albedo[1] * light_ + gloss, albedo[2] * light_ + gloss});
  });
}

// ---- The wireframe, hidden lines dimmed ----

// Which ring point each end of each segment is, in the order the segment list gives them.
struct SegmentEnds {
  int FromRing, FromColumn, ToRing, ToColumn;
  bool Meridian;
};

std::vector<SegmentEnds> SegmentOrder(int rings) {
  std::vector<SegmentEnds> order;
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      order.push_back({i, j == 0 ? 0 : j - 1, i, j, false});
      if (i > 0) order.push_back({i - 1, j, i, j, true});
    }
    order.push_back({i, 0, i, kColumns - 1, false});
  }
  return order;
}

void PaintWireframe(QImage& image, const Frame& frame, const Solid& solid,
                    const std::vector<ProfilePoint>& rings) {
  DepthImage depth;
  FillSurface(frame, solid, 0, depth, [](int, int, Vec3, Vec3, double) {});

  const std::vector<Segment> segments = WireframeSegments(rings, frame.view, frame.center);
  const std::vector<SegmentEnds> order = SegmentOrder(static_cast<int>(rings.size()));
  assert(segments.size() == order.size() && "segment list and its reading must agree");

  struct Piece {
    QLineF Line;
    bool Meridian, Visible;
  };
  std::vector<Piece> pieces;
  for (size_t s = 0; s < segments.size(); ++s) {
    const SegmentEnds& ends = order[s];
    const SurfacePoint a = frame.At(rings[static_cast<size_t>(ends.FromRing)], ends.FromColumn);
    const SurfacePoint b = frame.At(rings[static_cast<size_t>(ends.ToRing)], ends.ToColumn);
    const QPointF from(segments[s].From.X, segments[s].From.Y), to(segments[s].To.X, segments[s].To.Y);
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    if (length < 0.5) continue;
    // Split where the segment passes behind the solid.
    const int steps = std::max(1, static_cast<int>(length / 2.0));
    int runStart = 0;
    bool runVisible = true;
    for (int k = 0; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const QPointF p = from + t * (to - from);
      const int x = std::clamp(static_cast<int>(p.x()), 0, kBigWidth - 1);
      const int y = std::clamp(static_cast<int>(p.y()), 0, kBigHeight - 1);
      const double z = a.Depth + t * (b.Depth - a.Depth);
      const bool visible = z <= depth.At(x, y) + 4.0 * kScale;
      if (k == 0) runVisible = visible;
      if (visible != runVisible || k == steps) {
        const double t0 = static_cast<double>(runStart) / steps;
        pieces.push_back({QLineF(from + t0 * (to - from), p), ends.Meridian, runVisible});
        runStart = k;
        runVisible = visible;
      }
    }
  }

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(0, 0, kAxisX, kBigHeight);
  const QColor orange(255, 138, 28), white(250, 246, 236);
  auto draw = [&](bool visible, bool meridian, QColor colour, double width) {
    painter.setPen(QPen(colour, width * kScale, Qt::SolidLine, Qt::RoundCap));
    for (const Piece& piece : pieces)
      if (piece.Visible == visible && piece.Meridian == meridian) painter.drawLine(piece.Line);
  };
  draw(false, true, QColor(150, 70, 10, 150), 0.7);
  draw(false, false, QColor(150, 140, 130, 110), 0.7);
  draw(true, true, QColor(255, 120, 20, 60), 3.0);  // glow
  draw(true, true, orange, 1.1);
  draw(true, false, white, 1.1);
}

// ---- The name ----

QString BoldSansFamily() {
  for (const char* file : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                           "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    if (id >= 0) return QFontDatabase::applicationFontFamilies(id).value(0);
  }
  return QStringLiteral("Sans Serif");
}

void PaintTitle(QImage& image) {
  QFont font(BoldSansFamily());
  font.setBold(true);
  font.setPixelSize(86 * kScale);
  font.setLetterSpacing(QFont::PercentageSpacing, 112);
  QPainterPath path;
  path.addText(0, 0, font, QStringLiteral("KORVEL"));
  const QRectF box = path.boundingRect();
  path.translate(kBigWidth / 2.0 - box.center().x(), 20.0 * kScale - box.top());

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (int k = 6; k >= 1; --k) {  // soft shadow
    painter.setBrush(QColor(0, 0, 0, 18));
    painter.drawPath(path.translated(k * 0.6 * kScale, k * 0.8 * kScale));
  }
  painter.setBrush(Qt::white);
  painter.drawPath(path);
}

// ---- The icon: the stone column and, in front of its foot, its own position map ----

// The column as the editor holds it: 64 points of its outline, evenly spaced along it, in the
// 128 x 256 profile canvas (X from the axis, Y down).
std::vector<ProfilePoint> ColumnInCanvas() {
  const std::vector<RadiusAtHeight> outline = Outline(1.0);
  std::vector<double> along{0.0};
  for (size_t k = 1; k < outline.size(); ++k)
    along.push_back(along.back() + std::hypot(outline[k].Radius - outline[k - 1].Radius,
                                              outline[k].Height - outline[k - 1].Height));
  std::vector<ProfilePoint> points;
  size_t k = 1;
  for (int i = 0; i < kColumns; ++i) {
    const double at = along.back() * i / (kColumns - 1);
    while (k + 1 < outline.size() && along[k] < at) ++k;
    const double t = std::clamp((at - along[k - 1]) / std::max(along[k] - along[k - 1], 1e-9), 0.0, 1.0);
    const double radius = outline[k - 1].Radius + t * (outline[k].Radius - outline[k - 1].Radius);
    const double height = outline[k - 1].Height + t * (outline[k].Height - outline[k - 1].Height);
    points.push_back({ToInt16HalfEven(radius * 127.0 / kPieces.back().Radius(1.0)),
                      ToInt16HalfEven(255.0 - height * 255.0 / kColumnHeight)});
  }
  return points;
}

QImage PositionMapImage(const Texture& texture) {
  QImage image(texture.Width, texture.Height, QImage::Format_RGB32);
  for (int row = 0; row < texture.Height; ++row)
    for (int column = 0; column < texture.Width; ++column) {
      const Rgb pixel = texture.At(column, row);
      image.setPixel(column, row, qRgb(pixel.R, pixel.G, pixel.B));
    }
  return image;
}

QImage DrawIcon(int size) {
  constexpr int oversample = 4;
  const int big = size * oversample;
  QImage image(big, big, QImage::Format_ARGB32);
  image.fill(Qt::transparent);

  // The column's projected height is about 360 outline units per unit of scale (as in the about picture).
  const double scale = 0.94 * big / 360.0;
  const Solid solid = MakeSolid(Outline(1.0), scale);
  const Frame frame = PlaceColumn(solid.Profile, scale, ToInt16HalfEven(0.34 * big), 0.0, big);
  PaintStone(image, frame, solid, 0, scale);

  // The map's pixels stay square: scaled without smoothing, its rows and columns read as texels.
  const QRectF card(0.53 * big, 0.49 * big, 0.45 * big, 0.45 * big);
  const QImage map = PositionMapImage(PositionMap(ColumnInCanvas()));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double corner = 0.04 * big;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawRoundedRect(card.translated(0.012 * big, 0.018 * big), corner, corner);
  QPainterPath rounded;
  rounded.addRoundedRect(card, corner, corner);
  painter.setClipPath(rounded);
  painter.drawImage(card, map);
  painter.setClipping(false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(30, 30, 30), 0.012 * big));
  painter.drawRoundedRect(card, corner, corner);
  painter.end();
  return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PrintUsage(const char* program) {
  std::fprintf(stderr, "usage: %s OUTPUT.jpg\n       %s --icon SIZE OUTPUT.png\n", program, program);
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  using namespace korvel;
  const bool icon = argc == 4 && std::strcmp(argv[1], "--icon") == 0;
  const int iconSize = icon ? std::atoi(argv[2]) : 0;
  if (!(argc == 2 || (icon && iconSize >= 16 && iconSize <= 1024))) {
    PrintUsage(argv[0]);
    return 2;
  }
  // Text needs a GUI application, but never a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  if (icon) {
    if (!DrawIcon(iconSize).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
      std::fprintf(stderr, "could not write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }

  const Solid solid = MakeSolid(Outline(1.5));
  const std::vector<ProfilePoint> rings = ToProfile(Outline(16.0));
  const Frame frame = PlaceColumn(solid.Profile, kFit * kScale, kAxisX, 116.0 * kScale, 470.0 * kScale);

  QImage big(kBigWidth, kBigHeight, QImage::Format_RGB32);
  PaintBackdrop(big);
  PaintFloorShadow(big, frame);
  PaintStone(big, frame, solid, kAxisX, kScale);
  PaintWireframe(big, frame, solid, rings);
  PaintTitle(big);

  const QImage picture = big.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
  if (!picture.save(QString::fromLocal8Bit(argv[1]), "JPG", 95)) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  std::printf("wrote %s (%d x %d, %zu wireframe rings)\n", argv[1], picture.width(), picture.height(), rings.size());
  return 0;
}
