/*
 * Builds the animated glb with tinygltf. The first keyframe's grid vertices are the base POSITION
 * accessor, and each later keyframe becomes a morph target holding offsets from those positions.
 * Indices join neighbouring rows into quads, wrapping the last column to the first. A single
 * double-sided material and a scene are added. When there is more than one keyframe, a weights
 * animation is sampled at WeightSampleTimes, and GlbOf serializes the model.
 */
#include "formats/animation_gltf.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "formats/gltf_buffers.h"

namespace korvel {
namespace {

// x, y, z of every texel of the grid, row by row (profile order), then column by column.
std::vector<float> Positions(const SurfaceGrid& grid) {
  // Each column's cos and sin are computed once and reused for every row.
  const GridTrig trig = GridColumnTrig(grid.Columns, grid.Angles);
  std::vector<float> positions;
  positions.reserve(grid.Rows.size() * static_cast<std::size_t>(grid.Columns) * 3);
  for (const ProfileSample& sample : grid.Rows)
    for (std::size_t c = 0; c < static_cast<std::size_t>(grid.Columns); ++c) {
      const Vec3 p = GridModelPoint(sample, trig.Cos[c], trig.Sin[c]);
      positions.insert(positions.end(), {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)});
    }
  return positions;
}

// A VEC3 float accessor with the bounds glTF asks of positions.
int AddVectors(tinygltf::Model& model, const std::vector<float>& values) {
  // Bounds start at plus and minus infinity so the first value replaces them. i % 3 selects the x,
  // y or z component.
  std::vector<double> low(3, std::numeric_limits<double>::infinity());
  std::vector<double> high(3, -std::numeric_limits<double>::infinity());
  for (std::size_t i = 0; i < values.size(); ++i) {
    low[i % 3] = std::min(low[i % 3], static_cast<double>(values[i]));
    high[i % 3] = std::max(high[i % 3], static_cast<double>(values[i]));
  }
  const int accessor = AddAccessor(model, AddView(model, values.data(), values.size() * sizeof(float), kArrayBuffer),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, values.size() / 3);
  model.accessors[static_cast<std::size_t>(accessor)].minValues = low;
  model.accessors[static_cast<std::size_t>(accessor)].maxValues = high;
  return accessor;
}

// Two triangles per quad, facing out for a profile drawn upwards.
std::vector<uint32_t> Triangles(std::size_t rows, std::size_t columns) {
  std::vector<uint32_t> indices;
  // rows - 1 strips are made, so a grid of zero or one row gives no triangles.
  for (std::size_t r = 0; r + 1 < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c) {
      // column % columns wraps the last column's right neighbour to column 0. With 4 columns, r =
      // 0 and c = 3, the triangles are (3, 7, 0) and (7, 4, 0).
      const auto at = [columns](std::size_t row, std::size_t column) { return static_cast<uint32_t>(row * columns + column % columns); };
      indices.insert(indices.end(), {at(r, c), at(r + 1, c), at(r, c + 1), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1)});
    }
  return indices;
}

// Weights of the morph targets (keyframes 1 to n - 1) at t.
void AppendWeights(std::vector<float>& weights, const AnimationGrids& grids, double time) {
  // Each sample time appends one weight per morph target, defaulting to 0. Keyframe 0 is the base
  // and has no target, so keyframe k's weight lands at k - 1. For example, with 3 keyframes,
  // weights of 0.25 for keyframe 1 and 0.75 for keyframe 2 append [0.25, 0.75].
  const std::size_t first = weights.size();
  weights.resize(first + grids.Keyframes.size() - 1, 0.0f);
  for (const KeyframeWeight& w : KeyframeWeights(grids, time))
    if (w.Keyframe > 0) weights[first + static_cast<std::size_t>(w.Keyframe) - 1] = static_cast<float>(w.Weight);
}

void AddWeightsAnimation(tinygltf::Model& model, const AnimationGrids& grids) {
  const std::vector<double> times = WeightSampleTimes(grids);
  std::vector<float> inputs;
  std::vector<float> weights;
  for (const double time : times) {
    inputs.push_back(static_cast<float>(time));
    AppendWeights(weights, grids, time);
  }
  const int input = AddAccessor(model, AddView(model, inputs.data(), inputs.size() * sizeof(float), 0),
                                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, inputs.size());
  // The sampler's input accessor carries min and max, as glTF asks of animation inputs. The times
  // are ascending, so front and back are those bounds.
  model.accessors[static_cast<std::size_t>(input)].minValues = {inputs.front()};
  model.accessors[static_cast<std::size_t>(input)].maxValues = {inputs.back()};
  // The output holds one run of weights per time, so its count is times × targets.
  const int output = AddAccessor(model, AddView(model, weights.data(), weights.size() * sizeof(float), 0),
                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, weights.size());
  tinygltf::AnimationSampler sampler;
  sampler.input = input;
  sampler.output = output;
  sampler.interpolation = "LINEAR";
  tinygltf::AnimationChannel channel;
  // This is the index of the only sampler pushed into this animation below.
  channel.sampler = 0;
  channel.target_node = 0;
  channel.target_path = "weights";
  tinygltf::Animation animation;
  animation.name = "profile";
  animation.samplers.push_back(sampler);
  animation.channels.push_back(channel);
  model.animations.push_back(animation);
}

}  // namespace

// With Linear interpolation, the keyframe times are shifted so the first is 0. Otherwise there is
// one time per baked frame, plus the animation's end when it does not loop and the last frame
// falls short of it. A loop appends its period. For example, Linear keyframes at 1 s and 3 s give
// {0, 2}; looping with Period 2.5 gives {0, 2, 2.5}.
std::vector<double> WeightSampleTimes(const AnimationGrids& grids) {
  std::vector<double> times;
  const bool loop = grids.Settings.Loop;
  if (grids.Settings.Interpolation == TimeInterpolation::Linear) {
    for (const double time : grids.Times) times.push_back(time - grids.Times.front());
  } else {
    for (int f = 0; f < grids.FrameCount; ++f) times.push_back(FrameTime(grids, f));
    const double last = grids.Times.back() - grids.Times.front();
    if (!loop && times.back() < last) times.push_back(last);
  }
  if (loop) times.push_back(grids.Period);
  return times;
}

std::optional<QByteArray> AnimatedGlbBytes(const AnimationGrids& grids) {
  const SurfaceGrid& base = grids.Keyframes.front();
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "KORVEL";
  model.buffers.resize(1);

  tinygltf::Primitive primitive;
  const std::vector<float> basePositions = Positions(base);
  primitive.attributes = {{"POSITION", AddVectors(model, basePositions)}};
  for (std::size_t k = 1; k < grids.Keyframes.size(); ++k) {
    std::vector<float> offsets = Positions(grids.Keyframes[k]);
    // Morph targets store displacements, so the base positions are subtracted element by element.
    for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] -= basePositions[i];
    primitive.targets.push_back({{"POSITION", AddVectors(model, offsets)}});
  }
  const std::vector<uint32_t> indices = Triangles(base.Rows.size(), static_cast<std::size_t>(base.Columns));
  primitive.indices = AddAccessor(model, AddView(model, indices.data(), indices.size() * sizeof(uint32_t), kElementArrayBuffer),
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
  primitive.material = 0;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;

  tinygltf::Material material;
  material.name = "surface";
  material.doubleSided = true;  // a profile drawn downwards turns the quads inside out
  material.pbrMetallicRoughness.metallicFactor = 0;
  material.pbrMetallicRoughness.roughnessFactor = 1;
  model.materials.push_back(material);
  tinygltf::Mesh mesh;
  mesh.primitives.push_back(primitive);
  // Every weight starts at 0, so a player without the animation shows the first keyframe. A single
  // keyframe gives no targets, no weights and no animation.
  mesh.weights.assign(grids.Keyframes.size() - 1, 0.0);
  AddSurfaceScene(model, std::move(mesh));
  if (grids.Keyframes.size() > 1) AddWeightsAnimation(model, grids);
  return GlbOf(model);
}

}  // namespace korvel
