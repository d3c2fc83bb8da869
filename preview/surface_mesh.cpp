#include "preview/surface_mesh.h"

#include <algorithm>
#include <array>

#include "geometry/angles.h"
#include "geometry/model_space.h"

namespace korvel {
namespace {

// The profile point of a row, from column 0 where it is stored exactly.
ProfileSample ProfileOfRow(const Texture& map, int row) {
  const Rgb texel = map.At(0, row);
  return {texel.R - kRadialOffset, static_cast<double>(texel.B)};
}

}  // namespace

QVector3D SurfacePosition(const Texture& map, Texel texel) {
  const Vec3 point = ModelPointFromTexel(map.At(texel.Column, texel.Row));
  return QVector3D(static_cast<float>(point.X), static_cast<float>(point.Y), static_cast<float>(point.Z));
}

std::vector<PlanarNormal> MapNormals(const Texture& map) {
  // Profile order runs up the map: row 0 on top holds the last point.
  std::vector<ProfileSample> rows(static_cast<size_t>(map.Height));
  for (int row = 0; row < map.Height; ++row) rows[static_cast<size_t>(map.Height - 1 - row)] = ProfileOfRow(map, row);
  std::vector<PlanarNormal> normals = ProfileNormals(rows);
  std::reverse(normals.begin(), normals.end());
  return normals;
}

QVector3D SurfaceNormal(const std::vector<PlanarNormal>& normals, Texel texel) {
  const ColumnTrig& trig = AngleTrig();
  const auto column = static_cast<size_t>(texel.Column);
  const Vec3 n = TurnedNormal(normals.at(static_cast<size_t>(texel.Row)), trig.Cos.at(column), trig.Sin.at(column));
  return QVector3D(static_cast<float>(n.X), static_cast<float>(n.Y), static_cast<float>(n.Z));
}

int GridVertexCount(int columns, int rows) { return rows < 2 ? 0 : 6 * columns * (rows - 1); }

Texel GridTexel(int vertex, int columns) {
  // (column step, row step) of each corner of a cell.
  static constexpr std::array<Texel, 6> kCorners{{{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}}};
  const int cell = vertex / 6;
  const Texel corner = kCorners[static_cast<size_t>(vertex % 6)];
  return {(cell % columns + corner.Column) % columns, cell / columns + corner.Row};
}

int SurfaceVertexCount(int rows) { return GridVertexCount(kColumns, rows); }

Texel SurfaceTexel(int vertex) { return GridTexel(vertex, kColumns); }

}  // namespace korvel
