#pragma once
// The about panel's picture.

#include <QImage>

namespace korvel {

// The picture's pixels where they lie in the binary, as the build decoded them; nothing is copied.
QImage AboutPicture();

}  // namespace korvel
