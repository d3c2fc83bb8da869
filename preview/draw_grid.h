#pragma once
// The vertices a render path draws: each with its model-space position and unit normal, rows as a map
// stores them (row 0 on top holds the last profile sample), cells split as surface_mesh.h says, the last
// column joined back to the first. An 8-bit map is drawn texel for texel. A surface grid is drawn as its
// exact surface (unrounded positions, normals by surface_normals.h), reduced so that a dense map orbits
// as smoothly as a small one:
// - rows: a grid of at most kMaxDrawRows rows is drawn whole. Of R > kMaxDrawRows rows, kMaxDrawRows of
//   its own are drawn, draw row i (profile order) at row round(i (R - 1) / (kMaxDrawRows - 1)): the first
//   and last kept, the others evenly spread.
// - columns: a grid of at most kMaxDrawColumns columns is drawn at its own angles. A wider one is drawn at
//   the angles 2 pi k / kMaxDrawColumns, which are its own whenever kMaxDrawColumns divides its columns
//   (every power of two from 512 to 4096), and points of the same surface otherwise.
// - normals: the definition applied to the drawn rows, which is what the GPU path's shader computes.
// 256 x 256 vertices put about one cell on a pixel at the preview's default size; more only cost time.

#include <QVector3D>
#include <cstdint>
#include <vector>

#include "geometry/surface_grid.h"
#include "geometry/texture.h"

namespace korvel {

inline constexpr int kMaxDrawRows = 256;
inline constexpr int kMaxDrawColumns = 256;

struct DrawGrid {
  int Rows = 0;
  int Columns = 0;
  std::vector<QVector3D> Positions;  // row-major, Columns a row
  std::vector<QVector3D> Normals;
  // Differs between any two grids built in one run, so a render path can keep what it uploaded.
  uint64_t Serial = 0;
  size_t IndexOf(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(Columns) + static_cast<size_t>(column);
  }
};

// Which rows of a grid of `rows` rows are drawn, in profile order (indices into SurfaceGrid::Rows).
std::vector<int> DrawnRows(int rows);

// The 8-bit map's surface: every texel decoded (SurfacePosition), with its normal (SurfaceNormal).
DrawGrid MapDrawGrid(const Texture& map);

// A surface grid's exact surface, reduced as above.
DrawGrid SurfaceDrawGrid(const SurfaceGrid& grid);

}  // namespace korvel
