#pragma once
// The screen's twips (1/1440 inch) per pixel, and conversions between the two units.

#include <QRect>

namespace korvel {

double ScreenTwipsPerPixelX();
double ScreenTwipsPerPixelY();

// A rectangle given in twips, in whole pixels of this screen.
QRect TwipsRect(int left, int top, int width, int height);

}  // namespace korvel
