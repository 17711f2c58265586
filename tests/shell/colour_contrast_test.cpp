/*
 * Checks contrastRatio against known pairs to within 0.01, and checks that contrastingGround picks
 * black or white so that the colour reaches kReadableContrast on it.
 */
#include "shell/colour_contrast.h"

#include <gtest/gtest.h>

#include <ios>

namespace {

// The ratio does not depend on argument order: black on white gives 21 either way round, and a
// colour on itself gives 1.
TEST(ContrastRatioTest, RunsFromOneForAColourOnItselfToTwentyOneForBlackOnWhite) {
    const struct {
        COLORREF a, b;
        double ratio;
    } cases[] = {
        {PALETTERGB(0, 0, 0), PALETTERGB(255, 255, 255), 21.0},
        {PALETTERGB(255, 255, 255), PALETTERGB(0, 0, 0), 21.0},
        {PALETTERGB(200, 20, 20), PALETTERGB(200, 20, 20), 1.0},
        {RGB(128, 128, 128), RGB(255, 255, 255), 3.95},
        {PALETTERGB(200, 20, 20), PALETTERGB(128, 0, 0), 1.86},
    };
    // A failure prints both colours in hex, so the failing pair can be found among the cases.
    for (const auto& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
}

TEST(ContrastRatioTest, AGroundIsBlackOrWhiteWhicheverTheColourReadsOn) {
    const struct {
        COLORREF colour, ground;
    } cases[] = {
        {PALETTERGB(200, 20, 20), PALETTERGB(255, 255, 255)},
        {PALETTERGB(128, 0, 0), PALETTERGB(255, 255, 255)},
        {PALETTERGB(20, 204, 20), PALETTERGB(0, 0, 0)},
        {PALETTERGB(255, 204, 51), PALETTERGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contrastingGround(c.colour), c.ground) << std::hex << c.colour;
        // The chosen ground is also held to kReadableContrast, so the choice is checked against
        // the ratio and not only against the expected colour.
        EXPECT_GE(contrastRatio(c.colour, c.ground), kReadableContrast) << std::hex << c.colour;
    }
}

} // namespace
