/*
 * Computes the relative luminance and contrast ratio of COLORREF colours and picks black or white
 * as a ground.
 */
#include "shell/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(BYTE channel) {
    const double c = channel / 255.0;
    // Undoes the sRGB transfer curve: a channel of 128 gives about 0.216.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(COLORREF colour) {
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
           0.0722 * linear(GetBValue(colour));
}

double contrastRatio(COLORREF a, COLORREF b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF contrastingGround(COLORREF colour) {
    constexpr COLORREF kBlack = PALETTERGB(0, 0, 0), kWhite = PALETTERGB(255, 255, 255);
    // On a tie black wins.
    return contrastRatio(colour, kBlack) >= contrastRatio(colour, kWhite) ? kBlack : kWhite;
}
