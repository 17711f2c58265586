// The window shows the desktop sharp (whole-number scales where they fit, letter-boxed) and a click
// comes back as the desktop pixel shown under it.
#include "platform/backend/desktop_scaling.h"

#include <gtest/gtest.h>

namespace {

using platform::DesktopView;

constexpr int kDesktopW = 1280, kDesktopH = 1024;

struct ViewCase {
    const char* what;
    int outputW, outputH;
    RECT picture;
    int scale;
};

const ViewCase kViews[] = {
    {"the desktop's own size", 1280, 1024, {0, 0, 1280, 1024}, 1},
    {"a little larger: one step, banded", 1400, 1100, {60, 38, 1340, 1062}, 1},
    {"twice as large", 2560, 2048, {0, 0, 2560, 2048}, 2},
    {"wide full screen: the height decides", 3840, 2160, {640, 56, 3200, 2104}, 2},
    {"just short of two steps", 2559, 2100, {639, 538, 1919, 1562}, 1},
    {"smaller: shrunk, the width decides", 960, 900, {0, 66, 960, 834}, 0},
    {"smaller: shrunk, the height decides", 1920, 1000, {335, 0, 1585, 1000}, 0},
};

TEST(DesktopScaling, PicksTheLargestWholeScaleThatFitsAndBandsTheRest) {
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.what);
        DesktopView v = platform::fitDesktopView(c.outputW, c.outputH, kDesktopW, kDesktopH);
        const RECT& expected = c.picture;
        EXPECT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.picture.left, expected.left);
        EXPECT_EQ(v.picture.top, expected.top);
        EXPECT_EQ(v.picture.right, expected.right);
        EXPECT_EQ(v.picture.bottom, expected.bottom);
    }
}

// A click anywhere on the output pixels that show a desktop pixel lands on that pixel, at every
// view above, on a plain and on a double-density display; a click on a band lands on no pixel.
TEST(DesktopScaling, ClicksLandOnThePixelShownUnderThem) {
    const POINT targets[] = {{0, 0}, {1279, 1023}, {640, 512}, {13, 1000}, {1000, 7}, {417, 333}};
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.what);
        const DesktopView v = platform::fitDesktopView(c.outputW, c.outputH, kDesktopW, kDesktopH);
        const int pw = v.picture.right - v.picture.left, ph = v.picture.bottom - v.picture.top;
        for (int density : {1, 2}) {
            if (c.outputW % density != 0 || c.outputH % density != 0) continue;
            const int windowW = c.outputW / density, windowH = c.outputH / density;
            for (POINT t : targets) {
                // The first and last output pixels that show the target, as nearest-neighbour
                // drawing samples: the desktop pixel under each output pixel's centre.
                for (int ox = v.picture.left; ox < v.picture.right; ++ox) {
                    const int sx =
                        static_cast<int>((2LL * (ox - v.picture.left) + 1) * kDesktopW / (2LL * pw));
                    if (sx != t.x) continue;
                    const int oy = v.picture.top + static_cast<int>((2LL * t.y + 1) * ph / (2LL * kDesktopH));
                    if (ox % density != 0 || oy % density != 0) continue;
                    bool inside = false;
                    const POINT d =
                        platform::windowPointToDesktop(v, windowW, windowH, c.outputW, c.outputH, kDesktopW,
                                                       kDesktopH, ox / density, oy / density, &inside);
                    EXPECT_TRUE(inside);
                    EXPECT_EQ(d.x, t.x) << "output " << ox << "," << oy << " density " << density;
                    EXPECT_EQ(d.y, t.y) << "output " << ox << "," << oy << " density " << density;
                }
            }
            // The window's corners, on a band where there is one (a window pixel of a dense display
            // covers two output pixels, so its corner is checked on the plain one only).
            if (density == 1 && (v.picture.left > 0 || v.picture.top > 0)) {
                bool inside = true;
                const POINT d = platform::windowPointToDesktop(v, windowW, windowH, c.outputW, c.outputH,
                                                               kDesktopW, kDesktopH, 0, 0, &inside);
                EXPECT_FALSE(inside);
                EXPECT_EQ(d.x, 0);
                EXPECT_EQ(d.y, 0);
                const POINT far =
                    platform::windowPointToDesktop(v, windowW, windowH, c.outputW, c.outputH, kDesktopW,
                                                   kDesktopH, windowW - 1, windowH - 1, &inside);
                EXPECT_FALSE(inside);
                EXPECT_EQ(far.x, kDesktopW - 1);
                EXPECT_EQ(far.y, kDesktopH - 1);
            }
        }
    }
}

} // namespace
