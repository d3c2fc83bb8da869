#pragma once
// The perspective projection of surface points onto the preview.

#include <cstdint>

#include "model/profile.h"

namespace korvel {

// The eye: azimuth stays 0; elevation from the slider; distance is also the focal length.
struct View {
  double ViewAzimuth = 0.0;
  double ViewElevation = 0.0;
  int16_t ViewDistance = 1000;
};

// The view's sines and cosines, computed once per redraw rather than once per point.
class Projector {
 public:
  explicit Projector(const View& view);
  ProfilePoint operator()(double x, double y, double z) const;

 private:
  double cosPcosT_, cosPsinT_, sinP_, sinPcosT_, sinPsinT_, cosP_, sinT_, cosT_, r_;
};

// Offset from the preview centre of surface point (x, y, z); +Y points down.
ProfilePoint ProjectPoint(double x, double y, double z, const View& view);

// Elevation slider (whole degrees) to radians and back; neither is the exact inverse.
double ElevationFromSlider(int degrees);
int16_t SliderFromElevation(double radians);

}  // namespace korvel
