/*
 * Converts twips to whole pixels of the primary screen: each axis gets its own twips-per-pixel
 * factor from that screen's logical DPI, and TwipsRect divides each of the rectangle's four values
 * by its axis's factor before rounding.
 */
#include "ui/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include "geometry/numeric.h"

namespace korvel {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// Stored in single precision, as the screen metrics of the layout come.
double TwipsPerPixel(double dotsPerInch) {
  // A missing screen, or a DPI that is zero, negative or NaN, falls back to 96 DPI, which gives 15
  // twips per pixel.
  if (!(dotsPerInch > 0.0)) dotsPerInch = 96.0;
  return static_cast<float>(kTwipsPerInch / dotsPerInch);
}

int ToPixels(int twips, double twipsPerPixel) { return static_cast<int>(RoundHalfEven(twips / twipsPerPixel)); }

}  // namespace

double ScreenTwipsPerPixelX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchX() : 0.0);
}

double ScreenTwipsPerPixelY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 0.0);
}

QRect TwipsRect(int left, int top, int width, int height) {
  const double x = ScreenTwipsPerPixelX();
  const double y = ScreenTwipsPerPixelY();
  // Width and height are converted on their own, not from converted edges.
  return QRect(ToPixels(left, x), ToPixels(top, y), ToPixels(width, x), ToPixels(height, y));
}

}  // namespace korvel
