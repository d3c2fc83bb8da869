#pragma once
// The small dialog that types a point's coordinates (Enter or F2, or a double click on its list row).

#include <optional>

#include "model/profile.h"

class QWidget;

namespace korvel {

// X and Y of point `number` in spin boxes limited to the canvas, starting at `current`. Enter applies, Esc
// cancels (nothing).
std::optional<ProfilePoint> AskPointCoordinates(QWidget* parent, int number, ProfilePoint current);

}  // namespace korvel
