#pragma once
// Reads a profile that a texture can be made from. Standard library only (the fuzz build uses it).

#include <string_view>

#include "formats/profile_document.h"

namespace korvel {

// A profile document (see ParseProfileDocument) whose count is 2, 4, 8, 16, 32 or 64; any other count,
// none included, gets the binary-size message with line 0.
ProfileTextResult ParseProfileText(std::string_view text);

}  // namespace korvel
