#pragma once
// Readable failure messages; found by argument lookup, so it lives in the type's namespace.

#include <ostream>

#include "model/profile.h"

namespace korvel {

inline void PrintTo(const ProfilePoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

}  // namespace korvel
