#pragma once
// The angles of one turn, shared by the texture and the preview.

#include <array>

namespace korvel {

inline constexpr int kColumns = 64;

// a0 = 0, a(k+1) = a(k) + kFullTurn/64 while <= kFullTurn. Exactly 64 values (checked when built).
const std::array<double, kColumns>& AngleSequence();

// cos and sin of each angle, computed once.
struct ColumnTrig {
  std::array<double, kColumns> Cos;
  std::array<double, kColumns> Sin;
};
const ColumnTrig& AngleTrig();

}  // namespace korvel
