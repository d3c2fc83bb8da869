/*
 * Builds the vertex grids the render paths draw: Sized allocates positions and normals for columns
 * by rows and stamps a fresh serial, then one builder fills them from an 8-bit map texel for texel
 * and the other from a surface grid after choosing rows with DrawnRows and capping the columns.
 * Both write through IndexOf, so positions and normals stay row-major and aligned index for index.
 */
#include "preview/draw_grid.h"

#include <algorithm>
#include <atomic>

#include "geometry/surface_normals.h"
#include "preview/surface_mesh.h"

namespace korvel {
namespace {

QVector3D ToQt(Vec3 v) { return QVector3D(static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Z)); }

DrawGrid Sized(int columns, int rows) {
  // Atomic and shared by every call, so grids built on different threads still get distinct
  // serials; the first grid gets 1, never the default 0.
  static std::atomic<uint64_t> serial{0};
  DrawGrid grid;
  grid.Columns = columns;
  grid.Rows = rows;
  grid.Positions.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  grid.Normals.resize(grid.Positions.size());
  grid.Serial = ++serial;
  return grid;
}

}  // namespace

std::vector<int> DrawnRows(int rows) {
  // Example: 300 rows draw 256; draw row 1 is (1 * 299 + 127) / 255 = 1 and draw row 255 is (255 *
  // 299 + 127) / 255 = 299, the last row.
  const int drawn = std::min(rows, kMaxDrawRows);
  std::vector<int> kept(static_cast<size_t>(std::max(drawn, 0)));
  // Fewer than two drawn rows give no spread and would divide by zero below; a single row keeps
  // row 0, and zero or negative counts give an empty list.
  if (drawn < 2) {
    if (drawn == 1) kept[0] = 0;
    return kept;
  }
  // round(i (rows - 1) / (drawn - 1)) in integers, halves up; exact, so the ends land on the ends.
  for (int i = 0; i < drawn; ++i)
    kept[static_cast<size_t>(i)] = static_cast<int>((int64_t{i} * (rows - 1) + (drawn - 1) / 2) / (drawn - 1));
  return kept;
}

DrawGrid MapDrawGrid(const Texture& map) {
  DrawGrid grid = Sized(map.Width, map.Height);
  const std::vector<PlanarNormal> normals = MapNormals(map);
  for (int row = 0; row < map.Height; ++row) {
    for (int column = 0; column < map.Width; ++column) {
      // Each texel's position and normal go to the same index, so the two arrays describe the same
      // vertex.
      grid.Positions[grid.IndexOf(column, row)] = SurfacePosition(map, {column, row});
      grid.Normals[grid.IndexOf(column, row)] = SurfaceNormal(normals, {column, row});
    }
  }
  return grid;
}

DrawGrid SurfaceDrawGrid(const SurfaceGrid& surface) {
  std::vector<ProfileSample> samples;
  for (const int row : DrawnRows(static_cast<int>(surface.Rows.size())))
    samples.push_back(surface.Rows[static_cast<size_t>(row)]);
  // Only a grid wider than the cap switches to evenly spaced multiples; a narrower one keeps its
  // own angle scheme.
  const bool reduced = surface.Columns > kMaxDrawColumns;
  const int columns = reduced ? kMaxDrawColumns : surface.Columns;
  const GridTrig trig = GridColumnTrig(columns, reduced ? ColumnAngles::Multiples : surface.Angles);
  // Normals come from the kept samples only, so a dropped row never shapes the shading of the
  // drawn ones.
  const std::vector<PlanarNormal> normals = ProfileNormals(samples);
  const int rows = static_cast<int>(samples.size());
  DrawGrid grid = Sized(columns, rows);
  for (int row = 0; row < rows; ++row) {
    const auto sample = static_cast<size_t>(rows - 1 - row);  // row 0 on top holds the last sample
    for (int column = 0; column < columns; ++column) {
      const auto j = static_cast<size_t>(column);
      grid.Positions[grid.IndexOf(column, row)] = ToQt(GridModelPoint(samples[sample], trig.Cos[j], trig.Sin[j]));
      grid.Normals[grid.IndexOf(column, row)] = ToQt(TurnedNormal(normals[sample], trig.Cos[j], trig.Sin[j]));
    }
  }
  return grid;
}

}  // namespace korvel
