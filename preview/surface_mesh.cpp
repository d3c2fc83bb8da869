#include "preview/surface_mesh.h"

#include <QVector2D>
#include <array>

#include "geometry/angles.h"
#include "geometry/model_space.h"

namespace korvel {
namespace {

// The profile point of a row in the (radius, height) plane.
QVector2D ProfileOfRow(const Texture& map, int row) {
  const Vec3 point = ModelPointFromTexel(map.At(0, row));
  return QVector2D(static_cast<float>(point.X), static_cast<float>(point.Y));
}

// The unit vector along a segment, or nothing for a segment of zero length.
QVector2D Direction(QVector2D from, QVector2D to) { return (to - from).normalized(); }

}  // namespace

QVector3D SurfacePosition(const Texture& map, Texel texel) {
  const Vec3 point = ModelPointFromTexel(map.At(texel.Column, texel.Row));
  return QVector3D(static_cast<float>(point.X), static_cast<float>(point.Y), static_cast<float>(point.Z));
}

QVector3D SurfaceNormal(const Texture& map, Texel texel) {
  // Profile order runs up the map: the row below holds the previous point, the
  // row above the next.
  const QVector2D here = ProfileOfRow(map, texel.Row);
  QVector2D tangent;
  if (texel.Row + 1 < map.Height) tangent += Direction(ProfileOfRow(map, texel.Row + 1), here);
  if (texel.Row > 0) tangent += Direction(here, ProfileOfRow(map, texel.Row - 1));
  QVector2D normal = QVector2D(tangent.y(), -tangent.x()).normalized();
  if (normal.isNull()) normal = QVector2D(1, 0);
  const ColumnTrig& trig = AngleTrig();
  const auto column = static_cast<size_t>(texel.Column);
  const auto cosine = static_cast<float>(trig.Cos.at(column));
  const auto sine = static_cast<float>(trig.Sin.at(column));
  return QVector3D(normal.x() * cosine, normal.y(), normal.x() * sine);
}

int SurfaceVertexCount(int rows) { return rows < 2 ? 0 : 6 * kColumns * (rows - 1); }

Texel SurfaceTexel(int vertex) {
  // (column step, row step) of each corner of a cell.
  static constexpr std::array<Texel, 6> kCorners{{{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}}};
  const int cell = vertex / 6;
  const Texel corner = kCorners[static_cast<size_t>(vertex % 6)];
  return {(cell % kColumns + corner.Column) % kColumns, cell / kColumns + corner.Row};
}

}  // namespace korvel
