// Rectangles as the window tests compare and report them.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace qorv::test {

// Whether the two rectangles share a pixel (right and bottom edges outside).
inline bool rectsOverlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// "(left, top) - (right, bottom)".
inline std::string rectText(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

} // namespace qorv::test
