/*
 * Stages every file of an animation into one OutputCommit: the stacked positions map, the normal
 * map or the removal of an old one, the sidecar, and a .glb beside the map. The height limit is
 * checked before anything is staged. Each later step returns false at its first failure, leaving
 * the reason in the commit.
 */
#include "formats/animation_export.h"

#include <QFileInfo>
#include <cassert>

#include "formats/animation_gltf.h"
#include "formats/animation_texels.h"
#include "formats/output_commit.h"
#include "formats/sidecar.h"
#include "geometry/animation_frames.h"

namespace korvel {

std::optional<QString> AnimationHeightProblem(int frames, int rowsPerFrame) {
  // The product is taken in long long so it cannot overflow int. For example, 200 frames of 100
  // rows give 20000 rows, which is refused, while 160 frames give 16000, which passes.
  if (static_cast<long long>(frames) * rowsPerFrame <= kMaxAnimationMapRows) return std::nullopt;
  return QStringLiteral("%1 frames of %2 rows make a map %3 rows tall, more than the %4 a texture may have on common "
                        "GPUs; give fewer frames (a lower --fps or a shorter animation) or fewer rows (--rows)")
      .arg(frames)
      .arg(rowsPerFrame)
      .arg(static_cast<long long>(frames) * rowsPerFrame)
      .arg(kMaxAnimationMapRows);
}

bool StageAnimation(OutputCommit& commit, const Animation& animation, const GridOptions& grid, ExportFormat format,
                    const QString& mapPath, bool normals) {
  assert((format == ExportFormat::Png16 || format == ExportFormat::Exr) && "animations are stored unrounded");
  const AnimationGrids grids = KeyframeGrids(animation, grid);
  assert(grids.FrameCount > 0 && "a valid animation");
  // Rows per frame come from the first keyframe's grid, the same count FrameStackTexels uses to
  // stack frames.
  const int rows = static_cast<int>(grids.Keyframes.front().Rows.size());
  if (const std::optional<QString> problem = AnimationHeightProblem(grids.FrameCount, rows))
    return commit.Refuse(mapPath, *problem);
  if (!StageMapFile(commit, FrameStackTexels(grids, FrameTexelKind::Positions), format, mapPath)) return false;
  const QString normalPath = NormalMapPath(mapPath);
  // Without normals, a normal map left at this path by an earlier write is removed in the same
  // commit.
  if (!normals) commit.Remove(normalPath);
  else if (!StageMapFile(commit, FrameStackTexels(grids, FrameTexelKind::Normals), format, normalPath)) return false;
  ExportOptions options;
  options.Grid = AnimationGridOptions(animation.Keyframes, grid);
  options.Normals = normals;
  if (!commit.Stage(SidecarPath(mapPath), AnimationSidecarText(animation, grids, format, mapPath, options))) return false;
  // The glb takes the map's name without its last suffix: dir/walk.png gives walk.glb beside it.
  const QString glbPath = PathBeside(mapPath, QFileInfo(mapPath).completeBaseName() + QStringLiteral(".glb"));
  const std::optional<QByteArray> glb = AnimatedGlbBytes(grids);
  if (!glb) return commit.Refuse(glbPath, QStringLiteral("the glTF library refused the model"));
  return commit.Stage(glbPath, *glb);
}

}  // namespace korvel
