/*
 * Projects model points to preview offsets by perspective, with ViewDistance as both the eye's
 * distance and the focal length. Projector computes the view's trigonometry once, so each point
 * costs only products. ProjectPoint builds a new Projector per call. A non-finite intermediate or
 * a point in the eye's plane throws, and results round half to even into int16_t, throwing when
 * out of range.
 */
#include "geometry/projection.h"

#include <cmath>
#include <stdexcept>

#include "geometry/numeric.h"

namespace korvel {
namespace {

double Checked(double value) {
  if (!std::isfinite(value)) throw std::domain_error("projection produced a non-finite value");
  return value;
}

}  // namespace

Projector::Projector(const View& view) {
  const double t = view.ViewAzimuth;
  const double p = view.ViewElevation;
  // Same products, in the same order, as evaluating them inside every projection.
  cosPcosT_ = std::cos(p) * std::cos(t);
  cosPsinT_ = std::cos(p) * std::sin(t);
  sinP_ = std::sin(p);
  sinPcosT_ = std::sin(p) * std::cos(t);
  sinPsinT_ = std::sin(p) * std::sin(t);
  cosP_ = std::cos(p);
  sinT_ = std::sin(t);
  cosT_ = std::cos(t);
  r_ = view.ViewDistance;
}

ProfilePoint Projector::operator()(double x, double y, double z) const {
  const double ze = Checked(cosPcosT_ * (-x) - cosPsinT_ * y - sinP_ * z + r_);
  // ze is the depth from the eye; zero would divide xe and ye by zero.
  if (ze == 0.0) throw std::domain_error("projected point lies in the eye's plane");
  const double xe = Checked((-x) * sinT_ + cosT_ * y);
  // Quotient before scaling: (xe / ze) * r, not (xe * r) / ze; the order decides near-ties.
  const double qx = Checked(xe / ze);
  const double ye = Checked(sinPcosT_ * (-x) - sinPsinT_ * y + cosP_ * z);
  const double qy = Checked(ye / ze);
  ProfilePoint result;
  result.X = ToInt16HalfEven(qx * r_);
  result.Y = ToInt16HalfEven(r_ * qy);
  return result;
}

ProfilePoint ProjectPoint(double x, double y, double z, const View& view) { return Projector(view)(x, y, z); }

// This uses kHalfTurn, not pi: 90 gives 1.570795.
double ElevationFromSlider(int degrees) { return static_cast<double>(degrees) / 180.0 * kHalfTurn; }

int16_t SliderFromElevation(double radians) {
  // floor drops toward minus infinity, so a quotient just short of a whole number loses a degree.
  const double degrees = std::floor(radians / kHalfTurn * 180.0);
  // This gives NaN its own domain_error rather than the overflow error ToInt16HalfEven would
  // raise.
  if (std::isnan(degrees)) throw std::domain_error("elevation is not a number");
  return ToInt16HalfEven(degrees);
}

}  // namespace korvel
