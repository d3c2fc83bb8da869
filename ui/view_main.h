#pragma once
// `korvel view`: the shaded preview as a program of its own.

#include <QString>
#include <vector>

#include "model/profile.h"

namespace korvel {

// Shows the shaded preview of points until its window is closed; name goes into the title. Returns the
// process exit code.
int ViewMain(int argc, char** argv, const std::vector<ProfilePoint>& points, const QString& name);

}  // namespace korvel
