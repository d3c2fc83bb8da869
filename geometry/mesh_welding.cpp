/*
 * Closes a revolved surface mesh by index and repairs its flat triangles. CoincidentPositions
 * groups rings by exact height and maps each position whose bits repeat another's to the first one
 * scanned. DropFolds removes opposite-wound pairs over the same three positions, and MendSlivers
 * splits the neighbour across each sliver's long edge. The functions share no state. DropFolds and
 * MendSlivers compare corners only by Position index, so two places count as one there only once
 * their indices are equal.
 */
#include "geometry/mesh_welding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace korvel {
namespace {

// Rounding moves each point by at most sqrt(0.5), so points further apart than sqrt(2) stay apart.
constexpr double kRoundingReach = 1.5;

// Y is left out because CoincidentPositions compares positions only among rings of equal Height.
struct PlaceKey {
  uint64_t X = 0;
  uint64_t Z = 0;
  friend bool operator==(const PlaceKey&, const PlaceKey&) = default;
};

struct PlaceHash {
  // X is multiplied before the XOR, so swapping X and Z does not give the same hash.
  size_t operator()(const PlaceKey& key) const { return std::hash<uint64_t>{}(key.X * 0x9E3779B97F4A7C15ull ^ key.Z); }
};

// Adding 0 turns -0 into the 0 it equals, so the two meet.
PlaceKey PlaceOf(const Vec3& position) {
  // Keys are exact bit patterns, so two points meet only when their coordinates are bit-identical.
  return {std::bit_cast<uint64_t>(position.X + 0.0), std::bit_cast<uint64_t>(position.Z + 0.0)};
}

// The distance is left squared because MiddleCorner only compares these values.
double SquaredDistance(const Vec3& a, const Vec3& b) {
  const double x = a.X - b.X, y = a.Y - b.Y, z = a.Z - b.Z;
  return x * x + y * y + z * z;
}

// On a line, the corner opposite the longest edge lies between the other two.
size_t MiddleCorner(const MeshTriangle& sliver, std::span<const Vec3> positions) {
  const Vec3& p0 = positions[sliver[0].Position];
  const Vec3& p1 = positions[sliver[1].Position];
  const Vec3& p2 = positions[sliver[2].Position];
  const double d12 = SquaredDistance(p1, p2), d20 = SquaredDistance(p2, p0), d01 = SquaredDistance(p0, p1);
  // Example: points at 0, 1 and 3 on a line give d12 = 4, d20 = 9 and d01 = 1. The edge opposite
  // corner 1 is the longest, so corner 1, at 1, is returned. Ties go to the lower corner.
  if (d12 >= d20 && d12 >= d01) return 0;
  return d20 >= d01 ? 1 : 2;
}

// A triangle's positions turned so the smallest comes first: one key per winding.
std::array<uint32_t, 3> WindingKey(uint32_t a, uint32_t b, uint32_t c) {
  // Example: (5, 2, 7) and its rotation (7, 5, 2) both give {2, 7, 5}, while the reversed winding
  // (5, 7, 2) gives {2, 5, 7}.
  if (b < a && b < c) return {b, c, a};
  if (c < a && c < b) return {c, a, b};
  return {a, b, c};
}

struct WindingHash {
  size_t operator()(const std::array<uint32_t, 3>& key) const {
    // The three indices are packed 21 bits apart before hashing. Equality on the whole array still
    // settles collisions.
    return std::hash<uint64_t>{}((static_cast<uint64_t>(key[0]) << 42) ^ (static_cast<uint64_t>(key[1]) << 21) ^ key[2]);
  }
};

// This is a directed edge, with from in the high half. The same edge wound the other way is
// EdgeKey(to, from), which is how a neighbour is found.
uint64_t EdgeKey(uint32_t from, uint32_t to) { return (static_cast<uint64_t>(from) << 32) | to; }

}  // namespace

std::vector<uint32_t> CoincidentPositions(std::span<const Vec3> positions, std::span<const RingPositions> rings,
                                          double minChord, bool rounded) {
  // These are indices into rings, sorted so that rings of equal Height sit next to each other.
  std::vector<size_t> order(rings.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so a group lists its rings, and so its positions, in index order: the first stays.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rings[a].Height < rings[b].Height; });
  // This stays empty until a repeat is found, so a mesh without coincidences allocates no map.
  std::vector<uint32_t> first;
  std::unordered_map<PlaceKey, uint32_t, PlaceHash> places;
  for (size_t begin = 0; begin < order.size();) {
    size_t end = begin + 1;
    while (end < order.size() && rings[order[end]].Height == rings[order[begin]].Height) ++end;
    const RingPositions& only = rings[order[begin]];
    // A lone ring can meet itself only if rounding may bring neighbouring columns together. With
    // minChord 0.1, Radius 10 gives 1 < 1.5 and is checked, while Radius 20 gives 2 and is
    // skipped.
    const bool crowded = rounded && only.Count > 1 && only.Radius * minChord < kRoundingReach;
    if (end - begin > 1 || crowded) {
      // The map is cleared per height run, so rings of different heights never match.
      places.clear();
      for (size_t k = begin; k < end; ++k) {
        const RingPositions& ring = rings[order[k]];
        for (uint32_t index = ring.First; index < ring.First + ring.Count; ++index) {
          // try_emplace keeps the index already stored, so the first position scanned at a place
          // stays its representative.
          const auto [found, added] = places.try_emplace(PlaceOf(positions[index]), index);
          if (added) continue;
          // This builds the identity map on the first repeat, so every position that meets nothing
          // maps to itself.
          if (first.empty()) {
            first.resize(positions.size());
            std::iota(first.begin(), first.end(), 0u);
          }
          first[index] = found->second;
        }
      }
    }
    begin = end;
  }
  return first;
}

void DropFolds(std::vector<MeshTriangle>& triangles) {
  // This maps a winding key to the one triangle still waiting for its opposite.
  std::unordered_map<std::array<uint32_t, 3>, size_t, WindingHash> unpaired;
  std::vector<bool> dropped(triangles.size(), false);
  bool any = false;
  for (size_t t = 0; t < triangles.size(); ++t) {
    const uint32_t a = triangles[t][0].Position, b = triangles[t][1].Position, c = triangles[t][2].Position;
    const auto mirror = unpaired.find(WindingKey(a, c, b));
    if (mirror == unpaired.end()) {
      // emplace does not overwrite, so a second triangle with the same winding leaves the earlier
      // entry in place.
      unpaired.emplace(WindingKey(a, b, c), t);
      continue;
    }
    // The pair is erased so each triangle pairs once; a third opposite one starts a new entry.
    dropped[t] = dropped[mirror->second] = any = true;
    unpaired.erase(mirror);
  }
  if (!any) return;
  // This compacts the vector in place and keeps the survivors in their order.
  size_t kept = 0;
  for (size_t t = 0; t < triangles.size(); ++t)
    if (!dropped[t]) triangles[kept++] = triangles[t];
  triangles.resize(kept);
}

void MendSlivers(std::vector<MeshTriangle>& triangles, std::span<const Vec3> positions,
                 std::span<const MeshTriangle> slivers) {
  if (slivers.empty()) return;
  // This maps each directed edge to the triangle holding it. A later record of the same edge
  // overwrites the earlier one.
  std::unordered_map<uint64_t, size_t> edges;
  const auto record = [&](size_t t) {
    const MeshTriangle& triangle = triangles[t];
    for (size_t k = 0; k < 3; ++k) edges[EdgeKey(triangle[k].Position, triangle[(k + 1) % 3].Position)] = t;
  };
  for (size_t t = 0; t < triangles.size(); ++t) record(t);
  // A sliver's neighbour may be a half made by mending another, so go round until nothing changes.
  std::vector<MeshTriangle> pending(slivers.begin(), slivers.end());
  // Passes stop when every sliver is mended or a pass mends none. Slivers still waiting at that
  // point are never added.
  for (bool mended = true; mended && !pending.empty();) {
    mended = false;
    std::vector<MeshTriangle> waiting;
    for (const MeshTriangle& sliver : pending) {
      const size_t m = MiddleCorner(sliver, positions);
      const MeshCorner& middle = sliver[m];
      const uint32_t from = sliver[(m + 1) % 3].Position;
      const uint32_t to = sliver[(m + 2) % 3].Position;
      // The long edge runs from→to in the sliver's winding, so the neighbour holds it as to→from.
      const auto neighbour = edges.find(EdgeKey(to, from));
      if (neighbour == edges.end()) {
        waiting.push_back(sliver);
        continue;
      }
      const size_t t = neighbour->second;
      // The triangle is copied because triangles[t] is overwritten below and push_back may
      // reallocate.
      MeshTriangle whole = triangles[t];
      while (whole[0].Position != to) std::rotate(whole.begin(), whole.begin() + 1, whole.end());
      edges.erase(neighbour);
      // Example: whole = (4, 7, 9) with middle 5 gives (4, 5, 9) and (5, 7, 9). The halves take
      // over the sliver's two short edges, and the edge 4→7 disappears.
      triangles[t] = {whole[0], middle, whole[2]};
      triangles.push_back({middle, whole[1], whole[2]});
      // Both halves are recorded so that later slivers, this pass or the next, can find them.
      record(t);
      record(triangles.size() - 1);
      mended = true;
    }
    pending = std::move(waiting);
  }
}

}  // namespace korvel
