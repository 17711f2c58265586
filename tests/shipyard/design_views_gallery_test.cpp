// The two grid views of a sample design on one hull of each picture group, drawn from the build's
// design data by the layout's rebuild, for a person to look at (test-output/design_views_<hull>_
// upper.png and _lower.png); and checked: every cell a part fills shows its kind's colour in both
// views, its outline runs round it, and nothing but the parts is drawn, and that only on the hull.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "shell/data_files.h"
#include "shell/palette.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_views.h"
#include "support/design_fixture.h"
#include "support/design_samples.h"
#include "support/test_env.h"

namespace {

struct SampleHull {
    BYTE hull;
    const char* name;
};
void PrintTo(const SampleHull& sample, std::ostream* out) {
    *out << sample.name;
}

// One hull of each picture group: battleships, cruisers, destroyers, carriers, submarines.
constexpr SampleHull kSamples[] = {
    {6, "battleship"}, {14, "heavy_cruiser"}, {23, "destroyer"}, {0, "carrier"}, {27, "submarine"}};

BYTE gameIndex(COLORREF colour) {
    return static_cast<BYTE>(platform::nearestColourIndex(std::span<const RGBQUAD>(gGameColors, 256),
                                                          platform::pixelFromColorref(colour & 0xFFFFFF)));
}

// A view's pixels (624 × 112 colour indices, top-down) and which entry's picture covers each.
struct ViewPicture {
    const char* name;
    std::vector<BYTE> pixels;
    std::vector<BYTE> bare; // the hull alone
    std::vector<BYTE> owner =
        std::vector<BYTE>(static_cast<std::size_t>(kHullPictureWidth * kHullViewHeight), kEmptyCell);

    BYTE at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kHullPictureWidth + x)]; }
    // Marks the picture of entry n at cell (x, row), length × height cells.
    void cover(BYTE n, int x, int row, int length, int height) {
        for (int py = row * kCellPixels; py < (row + height) * kCellPixels && py < kHullViewHeight; ++py)
            for (int px = x * kCellPixels; px < (x + length) * kCellPixels && px < kHullPictureWidth; ++px)
                owner[static_cast<std::size_t>(py * kHullPictureWidth + px)] = n;
    }
};

std::vector<BYTE> pixelsOf(const BYTE* view) {
    return {view, view + kHullPictureWidth * kHullViewHeight};
}

void savePicture(const ViewPicture& view, const std::string& file) {
    platform::Surface out(platform::PixelFormat::Indexed8, kHullPictureWidth, kHullViewHeight, true);
    out.setColourTable(std::span<const RGBQUAD>(gGameColors, 256));
    for (int y = 0; y < kHullViewHeight; ++y)
        for (int x = 0; x < kHullPictureWidth; ++x)
            out.setValue(x, y, view.at(x, y));
    ASSERT_TRUE(platform::savePng(out, qorv::test::testOutputDir() / file));
}

class DesignViewsGallery : public ::testing::TestWithParam<SampleHull> {
  protected:
    qorv::test::NoGameReadout noGame_;
};

TEST_P(DesignViewsGallery, ASampleDesignShowsItsPartsOnTheHullInBothViews) {
    const SampleHull sample = GetParam();
    readInstallPaths();
    if (findGameFile("hlg55.ktq").empty() || findGameFile("PAL.KTQ").empty())
        QORV_MISSING("the design data set in the build's data tree");
    ASSERT_EQ(loadGamePalette(), 1);
    loadDesignHull(sample.hull);
    WorkingDesign& d = *getWorkingDesign();
    rebuildDesignLayout();
    ViewPicture upper{"upper", {}, pixelsOf(d.upperPixels)};
    ViewPicture lower{"lower", {}, pixelsOf(d.lowerPixels)};

    const int placed = qorv::test::placeSampleDesign(12);
    ASSERT_GE(placed, 6) << "too few of the hull's parts stand on it for a sample";
    rebuildDesignLayout();
    upper.pixels = pixelsOf(d.upperPixels);
    lower.pixels = pixelsOf(d.lowerPixels);
    const std::string stem = "design_views_" + std::string(sample.name);
    ASSERT_NO_FATAL_FAILURE(savePicture(upper, stem + "_upper.png"));
    ASSERT_NO_FATAL_FAILURE(savePicture(lower, stem + "_lower.png"));

    const BYTE outline = gameIndex(kPartOutlineColour);
    const BYTE box = gameIndex(kPartBoxColour);
    for (BYTE n = 0; n < placed; ++n) {
        const PlacedPart& part = d.parts()[n];
        const PartListRow& row = d.rowOf(part);
        const BYTE colour = gameIndex(d.partColours[part.code[1]]);
        const std::string what = std::string(sample.name) + " entry " + std::to_string(n) + " kind " +
                                 std::to_string(part.code[1]);
        upper.cover(n, part.x, part.y, part.length, part.upperHeight);
        lower.cover(n, part.x, part.z, part.length, part.lowerHeight);
        if ((row.placeFlags & kPlacePaired) != 0)
            lower.cover(n, part.x, kGridRows - (part.z + part.lowerHeight), part.length, part.lowerHeight);

        // The cells the part fills, seen from the side (x, y) and from above (x, z).
        std::vector<bool> side(kGridLayerSize, false), plan(kGridLayerSize, false);
        int filled = 0;
        for (int z = 0; z < kGridRows; ++z)
            for (int y = 0; y < kGridRows; ++y)
                for (int x = 0; x < kGridLength; ++x)
                    if (d.cell(x, y, z) == n) {
                        ++filled;
                        side[static_cast<std::size_t>(y * kGridLength + x)] = true;
                        plan[static_cast<std::size_t>(z * kGridLength + x)] = true;
                    }
        ASSERT_GT(filled, 0) << what;
        struct Projection {
            const ViewPicture& view;
            const std::vector<bool>& cells;
            BYTE noOutline;
        };
        for (const Projection& p :
             {Projection{upper, side, kViewNoUpperOutline}, Projection{lower, plan, kViewNoLowerOutline}}) {
            for (int r = 0; r < kGridRows; ++r)
                for (int x = 0; x < kGridLength; ++x) {
                    if (!p.cells[static_cast<std::size_t>(r * kGridLength + x)]) continue;
                    const int cx = x * kCellPixels, cy = r * kCellPixels + kCellPixels / 2;
                    EXPECT_EQ(p.view.at(cx + kCellPixels / 2, cy), colour)
                        << what << ": the " << p.view.name << " view at cell " << x << "," << r;
                    // The left edge of a run of the part's cells: its outline, or the box drawn over it.
                    if (x > 0 && p.cells[static_cast<std::size_t>(r * kGridLength + x - 1)]) continue;
                    if ((row.placeFlags & kPlaceBoxOutline) != 0 && x == part.boxX) {
                        EXPECT_EQ(p.view.at(cx, cy), box)
                            << what << ": the " << p.view.name << " box at " << x << "," << r;
                    } else if ((row.viewFlags & p.noOutline) == 0) {
                        EXPECT_EQ(p.view.at(cx, cy), outline)
                            << what << ": the " << p.view.name << " outline at " << x << "," << r;
                    }
                }
        }
    }

    // Every pixel the parts changed lies in a part's picture, over a column the hull stands in.
    std::vector<bool> hullColumn(kGridLength, false);
    for (int x = 0; x < kGridLength; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (d.hull.plan(y, x) != 0 || d.hull.side(y, x) != 0)
                hullColumn[static_cast<std::size_t>(x)] = true;
    for (const ViewPicture* view : {&upper, &lower}) {
        int changed = 0, astray = 0;
        for (int y = 0; y < kHullViewHeight; ++y)
            for (int x = 0; x < kHullPictureWidth; ++x) {
                const auto i = static_cast<std::size_t>(y * kHullPictureWidth + x);
                if (view->pixels[i] == view->bare[i]) continue;
                ++changed;
                if (view->owner[i] == kEmptyCell || !hullColumn[static_cast<std::size_t>(x / kCellPixels)])
                    ++astray;
            }
        EXPECT_GT(changed, 0) << sample.name << " " << view->name;
        EXPECT_EQ(astray, 0) << sample.name << ": pixels of the " << view->name
                             << " view drawn off the parts";
    }
    std::printf("the views of a sample %s are drawn in %s\n", sample.name,
                qorv::test::testOutputDir().c_str());
    freeWorkingDesign();
}

INSTANTIATE_TEST_SUITE_P(Hulls, DesignViewsGallery, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleHull>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
