// How well one colour stands out from another: the contrast ratio of their relative luminances,
// (lighter + 0.05) / (darker + 0.05), from 1 (the same colour) to 21 (black on white), for sRGB
// colours. A palette colour (0x02bbggrr) counts as the colour it names. Text that must be read
// needs at least kReadableContrast against what it stands on.
#pragma once

#include "platform/gdi/gdi_types.h"

inline constexpr double kReadableContrast = 4.5;

double relativeLuminance(COLORREF colour);
double contrastRatio(COLORREF a, COLORREF b);
// Of palette black and palette white, the one that stands out more from the colour: the ground
// to give a label in that colour.
COLORREF contrastingGround(COLORREF colour);
