// The animated glb read back by tinygltf and Assimp: the morph weights a player blends at any time give
// the baked in-betweens (linear exactly, smooth at every frame and within a measured distance between).
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <tiny_gltf.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/animation_export.h"
#include "formats/output_commit.h"
#include "geometry/animation_frames.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;

const Points kClosed{{0, 250}, {40, 200}, {30, 90}, {0, 20}};
const Points kOpen{{5, 240}, {90, 180}, {70, 60}, {10, 10}};
const Points kSix{{0, 250}, {50, 230}, {60, 160}, {30, 120}, {45, 50}, {2, 30}};

std::vector<float> Floats(const tinygltf::Model& model, int index) {
  const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  const std::size_t perElement = accessor.type == TINYGLTF_TYPE_VEC3 ? 3 : 1;
  std::vector<float> values(accessor.count * perElement);
  std::memcpy(values.data(), model.buffers[static_cast<std::size_t>(view.buffer)].data.data() + view.byteOffset + accessor.byteOffset,
              values.size() * sizeof(float));
  return values;
}

// What a glTF player shows: the weights sampled linearly at t (held past the ends), blended into positions.
struct Player {
  std::vector<float> Base;
  std::vector<std::vector<float>> Targets;
  std::vector<float> Times;
  std::vector<float> Weights;

  std::vector<double> At(double t) const {
    const std::size_t targets = Targets.size();
    std::vector<double> w(targets, 0);
    const auto after = std::upper_bound(Times.begin(), Times.end(), static_cast<float>(t)) - Times.begin();
    const std::size_t i = static_cast<std::size_t>(std::clamp<long>(after - 1, 0, static_cast<long>(Times.size()) - 1));
    const std::size_t j = std::min(i + 1, Times.size() - 1);
    const double u = j == i ? 0 : std::clamp((t - Times[i]) / (Times[j] - Times[i]), 0.0, 1.0);
    for (std::size_t k = 0; k < targets; ++k) w[k] = (1 - u) * Weights[i * targets + k] + u * Weights[j * targets + k];
    std::vector<double> positions(Base.begin(), Base.end());
    for (std::size_t k = 0; k < targets; ++k)
      for (std::size_t v = 0; v < positions.size(); ++v) positions[v] += w[k] * Targets[k][v];
    return positions;
  }
};

// The exact positions of the in-between, vertex by vertex as the glb orders them.
std::vector<double> Exact(const AnimationGrids& grids, double t) {
  const SurfaceGrid grid = GridAtTime(grids, t);
  const GridTrig trig = GridColumnTrig(grid.Columns, grid.Angles);
  std::vector<double> positions;
  for (const ProfileSample& sample : grid.Rows)
    for (std::size_t c = 0; c < static_cast<std::size_t>(grid.Columns); ++c)
      positions.insert(positions.end(), {sample.X * trig.Cos[c], 255 - sample.Y, sample.X * trig.Sin[c]});
  return positions;
}

double Farthest(const std::vector<double>& a, const std::vector<double>& b) {
  double farthest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) farthest = std::max(farthest, std::abs(a[i] - b[i]));
  return farthest;
}

class AnimationGltfTest : public ::testing::Test {
 protected:
  // Bakes the animation and reads its glb back into a player.
  Player Bake(const Animation& animation, const GridOptions& grid) {
    const QString mapPath = QDir(dir_.path()).filePath("anim.exr");
    OutputCommit commit;
    EXPECT_TRUE(StageAnimation(commit, animation, grid, ExportFormat::Exr, mapPath, false));
    EXPECT_TRUE(commit.Commit().Ok);
    glb_ = QDir(dir_.path()).filePath("anim.glb").toStdString();
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error;
    std::string warning;
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, glb_)) << error;
    Player player;
    const tinygltf::Primitive& primitive = model.meshes.at(0).primitives.at(0);
    player.Base = Floats(model, primitive.attributes.at("POSITION"));
    for (const auto& target : primitive.targets) player.Targets.push_back(Floats(model, target.at("POSITION")));
    EXPECT_EQ(player.Targets.size(), animation.Keyframes.size() - 1);
    const tinygltf::Animation& weights = model.animations.at(0);
    EXPECT_EQ(weights.channels.at(0).target_path, "weights");
    EXPECT_EQ(weights.samplers.at(0).interpolation, "LINEAR");
    player.Times = Floats(model, weights.samplers.at(0).input);
    player.Weights = Floats(model, weights.samplers.at(0).output);
    return player;
  }
  QTemporaryDir dir_;
  std::string glb_;
};

TEST_F(AnimationGltfTest, LinearWeightsBlendIntoTheBakedInBetweensAtAnyTime) {
  const Animation animations[] = {
      {{{0, kClosed}, {0.5, kOpen}, {1.25, kClosed}}, {30, false, TimeInterpolation::Linear}},
      {{{0, kSix}, {0.3, kOpen}, {0.9, kClosed}}, {24, true, TimeInterpolation::Linear}},
  };
  for (const Animation& animation : animations) {
    const GridOptions grid{0, 24, ProfileCurve::Polyline};
    const Player player = Bake(animation, grid);
    const AnimationGrids grids = KeyframeGrids(animation, grid);
    for (int f = 0; f < grids.FrameCount; ++f)
      for (const double step : {0.0, 0.37}) {
        const double t = (f + step) / animation.Settings.Fps;
        EXPECT_LT(Farthest(player.At(t), Exact(grids, t)), 1e-3) << "t " << t;
      }
    // The comparison can fail: one frame off is far off.
    EXPECT_GT(Farthest(player.At(FrameTime(grids, 3)), Exact(grids, FrameTime(grids, 4))), 0.1);
  }
}

// Smooth: the Catmull-Rom weights at every frame; between frames the player blends them linearly, which
// strays from the spline by at most the figure measured here. (Keyframes clear of the canvas' edges: an
// overshoot past one is clamped in the maps, which weights cannot do.)
TEST_F(AnimationGltfTest, SmoothWeightsAreExactAtFramesAndCloseBetween) {
  const Points narrow{{20, 240}, {60, 200}, {50, 100}, {25, 20}};
  const Points wide{{30, 230}, {100, 180}, {70, 60}, {15, 15}};
  const Points tall{{25, 245}, {50, 230}, {60, 160}, {30, 120}, {45, 50}, {12, 12}};
  const Animation animation{{{0, narrow}, {0.4, wide}, {0.7, tall}, {1.5, narrow}}, {30, true, TimeInterpolation::Smooth}};
  const Player player = Bake(animation, {});
  const AnimationGrids grids = KeyframeGrids(animation, {});
  double between = 0;
  for (int f = 0; f < grids.FrameCount; ++f) {
    const double t = FrameTime(grids, f);
    EXPECT_LT(Farthest(player.At(t), Exact(grids, t)), 1e-3) << "frame " << f;
    between = std::max(between, Farthest(player.At(t + 0.5 / 30), Exact(grids, t + 0.5 / 30)));
  }
  RecordProperty("smooth_between_frames_canvas_pixels", std::to_string(between));
  std::printf("smooth mode, 30 fps: the player strays at most %.4f canvas pixels from the spline between frames\n", between);
  EXPECT_GT(between, 1e-4);  // not exact: the spline is not linear between frames
  EXPECT_LT(between, 0.5);
}

// A reader nobody here wrote sees the morph targets and their animation.
TEST_F(AnimationGltfTest, AssimpReadsTheMorphTargetsAndTheirAnimation) {
  const Animation animation{{{0, kClosed}, {0.5, kOpen}, {1, kSix}}, {10, false, TimeInterpolation::Linear}};
  Bake(animation, {});
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(glb_, 0);
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  ASSERT_EQ(scene->mNumMeshes, 1u);
  const aiMesh* mesh = scene->mMeshes[0];
  EXPECT_EQ(mesh->mNumVertices, 6u * 64u);  // six rows (the largest keyframe's points) of 64 columns
  EXPECT_EQ(mesh->mNumAnimMeshes, 2u);
  ASSERT_EQ(scene->mNumAnimations, 1u);
  EXPECT_EQ(scene->mAnimations[0]->mNumMorphMeshChannels, 1u);
}

}  // namespace
}  // namespace korvel
