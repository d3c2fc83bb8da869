#pragma once
// The about picture's size, shared by the program that draws it, the build step that decodes it and the
// window that shows it.

namespace korvel {

inline constexpr int kAboutPictureWidth = 530;
inline constexpr int kAboutPictureHeight = 478;

}  // namespace korvel
