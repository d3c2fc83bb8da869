#pragma once
// KORVEL's own picture of a map, and how closely another program's picture of it agrees: the tests that
// draw KORVEL's maps in other programs (a browser, a game engine) hold their pictures to these.

#include <QImage>
#include <QSize>
#include <QString>
#include <ostream>
#include <vector>

#include "geometry/map_grid.h"
#include "geometry/surface_grid.h"
#include "model/profile.h"
#include "preview/orbit_camera.h"

namespace korvel {

// The silhouettes must agree this well (intersection over union of the pixels that are not background).
inline constexpr double kMinSilhouetteIoU = 0.98;
// Where both pictures show the surface, the mean difference per channel (0..255) and the share of
// pixels off by more than kShadeStep in any channel. Both light in single precision with the same
// formula, and a 16-bit or float map moves the surface by up to half a unit against the 8-bit one the
// CPU renderer draws, so single pixels along creases and silhouettes shade differently.
inline constexpr double kMaxMeanShadeDifference = 1.5;
inline constexpr int kShadeStep = 8;
inline constexpr double kMaxShareOffByAStep = 0.03;

struct Comparison {
  double IoU = 0;
  double MeanShadeDifference = 0;
  double ShareOffByAStep = 0;
  bool Agrees() const {
    return IoU >= kMinSilhouetteIoU && MeanShadeDifference <= kMaxMeanShadeDifference &&
           ShareOffByAStep <= kMaxShareOffByAStep;
  }
};

std::ostream& operator<<(std::ostream& out, const Comparison& c);

// `other` against `korvel`, pixel for pixel; a pixel is background when it has exactly the preview's
// background colour. Both pictures must have one size.
Comparison Compare(const QImage& other, const QImage& korvel);

// KORVEL's CPU picture of the map these points and grid options make: the 8-bit map texel for texel on
// the default grid, the exact surface on any other.
QImage ReferencePicture(const std::vector<ProfilePoint>& points, const GridOptions& grid, const OrbitView& view,
                        QSize size);

// KORVEL's CPU picture of a surface given by its grid (an animation's exact in-between, say).
QImage ReferencePicture(const SurfaceGrid& grid, const OrbitView& view, QSize size);

// Both pictures side by side (the other left, KORVEL's right) as PATH, for a person to look at.
void SaveSideBySide(const QImage& other, const QImage& korvel, const QString& path);

}  // namespace korvel
