#pragma once
// An animation baked as one output: the frames stacked in one map, its normal map, its sidecar and an
// animated glTF, committed together.

#include <QString>
#include <optional>

#include "formats/export_formats.h"
#include "geometry/map_grid.h"
#include "model/animation.h"

namespace korvel {

// Rows a texture may have on common GPUs.
inline constexpr int kMaxAnimationMapRows = 16384;

// Why frames of rowsPerFrame rows cannot be stacked in one map, with what gets the user through; or nothing.
std::optional<QString> AnimationHeightProblem(int frames, int rowsPerFrame);

class OutputCommit;

// Stages the map of a valid animation (model/animation.h's limits) at mapPath in format (png16 or exr), its
// sidecar PATH.json, the normal map when normals (else the removal of an old one), and NAME.glb beside it.
// grid: the options the keyframes are sampled with (AnimationGridOptions applies). False after a
// failure, which commit.Failure() names; a map taller than kMaxAnimationMapRows fails before anything is staged.
bool StageAnimation(OutputCommit& commit, const Animation& animation, const GridOptions& grid, ExportFormat format,
                    const QString& mapPath, bool normals);

}  // namespace korvel
