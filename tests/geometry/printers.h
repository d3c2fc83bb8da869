#pragma once
// Readable failure messages; found by argument lookup, so they live in the types' namespace.

#include <ostream>

#include "geometry/texture.h"
#include "geometry/wireframe.h"

namespace korvel {

inline void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "RGB(" << int{c.R} << ", " << int{c.G} << ", " << int{c.B} << ")";
}

inline void PrintTo(const ProfilePoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

inline void PrintTo(const Segment& s, std::ostream* os) {
  PrintTo(s.From, os);
  *os << " -> ";
  PrintTo(s.To, os);
}

}  // namespace korvel
