#pragma once
// The small dialog that types a point's coordinates (Enter or F2, or a double click on its list row).

#include <QString>
#include <optional>

#include "model/profile.h"

class QWidget;

namespace korvel {

// X and Y of point `number`, starting at `current`. What is typed shows as typed; a value off the canvas
// is refused with a message naming the range, and Enter waits until it is mended. Enter applies, Esc
// cancels (nothing).
std::optional<ProfilePoint> AskPointCoordinates(QWidget* parent, int number, ProfilePoint current);

}  // namespace korvel
