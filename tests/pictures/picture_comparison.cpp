/*
 * Measures how far another program's picture of a map is from KORVEL's CPU picture, draws that CPU
 * picture, and saves the two side by side. Compare makes one pass over the pixels and returns the
 * three figures that Comparison::Agrees holds to the limits in the header. The figures are the
 * silhouette overlap and two shade measures taken only where both pictures show the surface.
 */
#include "tests/pictures/picture_comparison.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "geometry/texture.h"
#include "preview/cpu_renderer.h"
#include "preview/draw_grid.h"
#include "preview/lighting.h"

namespace korvel {

// Prints each figure beside its limit so a failure message shows the margin.
std::ostream& operator<<(std::ostream& out, const Comparison& c) {
  return out << "silhouette IoU " << c.IoU << " (at least " << kMinSilhouetteIoU << "), mean shade difference "
             << c.MeanShadeDifference << " (at most " << kMaxMeanShadeDifference << "), share off by more than "
             << kShadeStep << ": " << c.ShareOffByAStep << " (at most " << kMaxShareOffByAStep << ")";
}

// The loop takes its size from korvel. A pixel is surface only if it differs from the exact
// background colour. Channel differences of (3, 9, 0) add 4 to the shade sum and count as off by a
// step, since 9 > 8.
Comparison Compare(const QImage& other, const QImage& korvel) {
  const QRgb background = PixelOf(kBackgroundColour);
  int both = 0, either = 0, offByAStep = 0;
  double shadeDifference = 0;
  for (int y = 0; y < korvel.height(); ++y) {
    for (int x = 0; x < korvel.width(); ++x) {
      const QRgb a = other.pixel(x, y), b = korvel.pixel(x, y);
      const bool inA = a != background, inB = b != background;
      either += inA || inB;
      if (!(inA && inB)) continue;
      ++both;
      const int dr = std::abs(qRed(a) - qRed(b)), dg = std::abs(qGreen(a) - qGreen(b)),
                dl = std::abs(qBlue(a) - qBlue(b));
      shadeDifference += (dr + dg + dl) / 3.0;
      offByAStep += std::max({dr, dg, dl}) > kShadeStep;
    }
  }
  Comparison c;
  // With no shared surface the figures are IoU 0, mean 255 and share 1, so Agrees fails rather
  // than dividing by zero.
  c.IoU = either == 0 ? 0 : static_cast<double>(both) / either;
  c.MeanShadeDifference = both == 0 ? 255 : shadeDifference / both;
  c.ShareOffByAStep = both == 0 ? 1 : static_cast<double>(offByAStep) / both;
  return c;
}

QImage ReferencePicture(const std::vector<ProfilePoint>& points, const GridOptions& grid, const OrbitView& view,
                        QSize size) {
  // A grid other than the default becomes an exact surface grid and is drawn through the other
  // overload.
  if (!grid.IsDefault()) return ReferencePicture(MapGrid(points, grid), view, size);
  CpuRenderer renderer;
  return renderer.Render(PositionMap(points), view, size).copy();
}

QImage ReferencePicture(const SurfaceGrid& grid, const OrbitView& view, QSize size) {
  CpuRenderer renderer;
  return renderer.Render(SurfaceDrawGrid(grid), view, size).copy();
}

void SaveSideBySide(const QImage& other, const QImage& korvel, const QString& path) {
  // Twice korvel's width. The other picture is drawn on the left, and the folder of PATH is
  // created if it is missing.
  QImage pair(korvel.width() * 2, korvel.height(), QImage::Format_RGB32);
  QPainter painter(&pair);
  painter.drawImage(0, 0, other);
  painter.drawImage(korvel.width(), 0, korvel);
  painter.end();
  QDir().mkpath(QFileInfo(path).path());
  pair.save(path);
}

}  // namespace korvel
