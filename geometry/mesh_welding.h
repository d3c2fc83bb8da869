#pragma once
// Closing a surface mesh by index: positions at the same place become one, and a flat sliver (three
// distinct corners on one line) gives way to a split of its neighbour, so no edge is left open.

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/mesh.h"

namespace korvel {

// One ring's positions: Count consecutive indices from First, all at one height, Radius from the axis.
struct RingPositions {
  uint32_t First = 0;
  uint32_t Count = 0;
  double Height = 0;
  double Radius = 0;
};

// For every position, the first index at the same place; empty when no two positions coincide. Only
// rings of one height can meet. Within a ring, exact positions on distinct angles never do; rounded ones
// only where neighbouring columns lie closer than 1.5 (minChord is the closest two columns of a unit
// ring), since rounding moves a point by at most sqrt(0.5).
std::vector<uint32_t> CoincidentPositions(std::span<const Vec3> positions, std::span<const RingPositions> rings,
                                          double minChord, bool rounded);

// Drops each pair of triangles on the same three positions wound opposite ways: the fin a rounded ring
// makes where it steps out to a position and straight back (35, 36, 35 at a radius of 35.5).
void DropFolds(std::vector<MeshTriangle>& triangles);

// Each sliver's neighbour across its long edge is split at the sliver's middle corner; both halves keep
// its winding. A sliver still without a neighbour there once no other can be mended (an open end) is
// dropped.
void MendSlivers(std::vector<MeshTriangle>& triangles, std::span<const Vec3> positions,
                 std::span<const MeshTriangle> slivers);

}  // namespace korvel
