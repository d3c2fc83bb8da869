#include "preview/cpu_renderer.h"

#include <QVector4D>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "preview/draw_grid.h"
#include "preview/lighting.h"

namespace korvel {
namespace {

constexpr int64_t kSubpixels = 256;  // screen positions snap to 1/256 pixel, so edges are exact integers

// Twice the signed area of (a, b, p); positive when p lies on the inner side of
// edge a -> b.
int64_t Edge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top-left rule: a pixel centre exactly on an edge belongs to one of the two
// triangles sharing it, never to neither, so neighbouring triangles leave no
// crack. With y down and positive area, top edges run in +x and left edges run
// upwards.
int64_t EdgeBias(const CpuRenderer::ScreenVertex& from, const CpuRenderer::ScreenVertex& to) {
  const bool top = to.Y == from.Y && to.X > from.X;
  const bool left = to.Y < from.Y;
  return top || left ? 0 : -1;
}

}  // namespace

QImage CpuRenderer::Render(const Texture& map, const OrbitView& view, QSize size) {
  return Render(MapDrawGrid(map), view, size);
}

QImage CpuRenderer::Render(const DrawGrid& grid, const OrbitView& view, QSize size) {
  if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(PixelOf(kBackgroundColour));
  if (grid.Rows < 2 || size.isEmpty()) return image_;

  const Camera camera = CameraFor(view, size);
  const float width = static_cast<float>(size.width());
  const float height = static_cast<float>(size.height());
  vertices_.resize(grid.Positions.size());
  for (size_t k = 0; k < grid.Positions.size(); ++k) {
    const QVector3D& position = grid.Positions[k];
    const QVector4D clip = camera.ViewProjection * QVector4D(position, 1.0f);
    const float inverseW = 1.0f / clip.w();  // > 0: the camera stays outside the frame sphere
    ScreenVertex& vertex = vertices_[k];
    vertex.X = std::lround((clip.x() * inverseW + 1.0f) * 0.5f * width * kSubpixels);
    vertex.Y = std::lround((1.0f - clip.y() * inverseW) * 0.5f * height * kSubpixels);
    vertex.Depth = clip.z() * inverseW;
    vertex.InverseW = inverseW;
    vertex.NormalOverW = grid.Normals[k] * inverseW;
    vertex.ToEyeOverW = (camera.Eye - position) * inverseW;
  }

  depth_.assign(static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()),
                std::numeric_limits<float>::infinity());
  // Cell by cell in GridTexel's order and split, so the GPU path breaks depth ties the same way.
  for (int band = 0; band + 1 < grid.Rows; ++band) {
    for (int column = 0; column < grid.Columns; ++column) {
      const int next = column + 1 == grid.Columns ? 0 : column + 1;
      const ScreenVertex& corner = vertices_[grid.IndexOf(column, band)];
      const ScreenVertex& below = vertices_[grid.IndexOf(column, band + 1)];
      const ScreenVertex& diagonal = vertices_[grid.IndexOf(next, band + 1)];
      const ScreenVertex& beside = vertices_[grid.IndexOf(next, band)];
      DrawTriangle(corner, below, diagonal);
      DrawTriangle(corner, diagonal, beside);
    }
  }
  return image_;
}

void CpuRenderer::DrawTriangle(const ScreenVertex& a, const ScreenVertex& first, const ScreenVertex& second) {
  const int64_t signedArea = Edge(a.X, a.Y, first.X, first.Y, second.X, second.Y);
  if (signedArea == 0) return;  // seen edge-on, or collapsed on the axis
  // Wind every triangle the same way on screen so one inside test serves both
  // faces.
  const ScreenVertex& b = signedArea > 0 ? first : second;
  const ScreenVertex& c = signedArea > 0 ? second : first;
  const int64_t area = std::abs(signedArea);

  const int width = image_.width();
  const int height = image_.height();
  // Pixels whose centres (x + 1/2, y + 1/2) can lie inside.
  const auto firstPixel = [](int64_t low) {
    return static_cast<int>((low - kSubpixels / 2 + kSubpixels - 1) / kSubpixels);
  };
  const auto lastPixel = [](int64_t high) { return static_cast<int>((high - kSubpixels / 2) / kSubpixels); };
  const int64_t lowX = std::min({a.X, b.X, c.X});
  const int64_t lowY = std::min({a.Y, b.Y, c.Y});
  const int64_t highX = std::max({a.X, b.X, c.X});
  const int64_t highY = std::max({a.Y, b.Y, c.Y});
  if (highX < kSubpixels / 2 || highY < kSubpixels / 2) return;
  const int x0 = std::max(firstPixel(std::max<int64_t>(lowX, 0)), 0);
  const int y0 = std::max(firstPixel(std::max<int64_t>(lowY, 0)), 0);
  const int x1 = std::min(lastPixel(highX), width - 1);
  const int y1 = std::min(lastPixel(highY), height - 1);
  if (x0 > x1 || y0 > y1) return;

  const int64_t startX = x0 * kSubpixels + kSubpixels / 2;
  const int64_t startY = y0 * kSubpixels + kSubpixels / 2;
  // Edge values at the first pixel centre, and their steps per pixel in x and
  // y.
  const int64_t biasA = EdgeBias(b, c), biasB = EdgeBias(c, a);
  int64_t rowA = Edge(b.X, b.Y, c.X, c.Y, startX, startY) + biasA;
  int64_t rowB = Edge(c.X, c.Y, a.X, a.Y, startX, startY) + biasB;
  int64_t rowC = Edge(a.X, a.Y, b.X, b.Y, startX, startY) + EdgeBias(a, b);
  const int64_t stepAX = -(c.Y - b.Y) * kSubpixels, stepAY = (c.X - b.X) * kSubpixels;
  const int64_t stepBX = -(a.Y - c.Y) * kSubpixels, stepBY = (a.X - c.X) * kSubpixels;
  const int64_t stepCX = -(b.Y - a.Y) * kSubpixels, stepCY = (b.X - a.X) * kSubpixels;
  const float inverseArea = 1.0f / static_cast<float>(area);

  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = y0; y <= y1; ++y, rowA += stepAY, rowB += stepBY, rowC += stepCY) {
    int64_t edgeA = rowA, edgeB = rowB, edgeC = rowC;
    auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
    float* depthLine = depth_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = x0; x <= x1; ++x, edgeA += stepAX, edgeB += stepBX, edgeC += stepCX) {
      if ((edgeA | edgeB | edgeC) < 0) continue;
      // Barycentric weights from the unbiased edge values.
      const float weightA = static_cast<float>(edgeA - biasA) * inverseArea;
      const float weightB = static_cast<float>(edgeB - biasB) * inverseArea;
      const float weightC = 1.0f - weightA - weightB;
      const float depth = weightA * a.Depth + weightB * b.Depth + weightC * c.Depth;
      if (!(depth < depthLine[x])) continue;
      depthLine[x] = depth;
      const float w = 1.0f / (weightA * a.InverseW + weightB * b.InverseW + weightC * c.InverseW);
      const QVector3D normal = (weightA * a.NormalOverW + weightB * b.NormalOverW + weightC * c.NormalOverW) * w;
      const QVector3D toEye = (weightA * a.ToEyeOverW + weightB * b.ToEyeOverW + weightC * c.ToEyeOverW) * w;
      line[x] = PixelOf(ShadedColour(normal, toEye));
    }
  }
}

}  // namespace korvel
