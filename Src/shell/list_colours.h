// The colours of the game's lists beside the panel colours of shell/drawing.h: the amber of a
// chosen row and of a lit title, the blue rule between rows and the maroon band behind a head.
#pragma once

#include "platform/win/types.h"

inline constexpr COLORREF kHighlight = 0x0233CCFF;
inline constexpr COLORREF kRowRule = 0x02FF0000;
inline constexpr COLORREF kMaroonBand = 0x02000080;
