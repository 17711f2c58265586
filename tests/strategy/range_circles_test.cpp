// Range circles: the map circle, the reach of a troop's weapons by target class, and the circles
// drawn round it on the tactical view at both view sizes.
#include "strategy/range_circles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi_fixtures.h"
#include "shell/drawing.h"
#include "support/data_fixture.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::MemoryDC;
namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;

TEST(RangeCirclesTest, TheMapCircleIsHollowInTheBoxOfItsRadiusRoundItsCentre) {
    constexpr std::uint32_t kBackground = 7;
    MemoryDC target = MemoryDC::indexed(64, 64);
    target.fill(kBackground);
    setDrawDC(target.dc());
    drawMapCircle(32, 30, 10, 0x02FFFFFF);
    setDrawDC(nullptr);

    int left = 64, right = -1, top = 64, bottom = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (target.at(x, y) == kBackground) continue;
            EXPECT_EQ(target.at(x, y), 255u) << "white, at " << x << "," << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The box from (x - r, y - r) to (x + r, y + r), its right and bottom edges outside.
    EXPECT_EQ(left, 22);
    EXPECT_EQ(right, 41);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(bottom, 39);
    EXPECT_EQ(target.at(32, 30), kBackground) << "hollow";
}

// The box a colour covers on a DC, right and bottom edges inside; empty when it is not there.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// The box of every colour drawn on the DC but the black it was cleared to.
std::map<COLORREF, Box> boxesByColour(const MemoryDC& target, int width, int height) {
    std::map<COLORREF, Box> boxes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(target.dc(), x, y);
            if (c == RGB(0, 0, 0)) continue;
            Box& b = boxes[c];
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
    return boxes;
}

// The box of a circle of radius r pixels round (x, y) as drawCircle draws it.
Box circleBox(int x, int y, int r) {
    return {x - r, y - r, x + r - 1, y + r - 1};
}

constexpr COLORREF kDarkRed = RGB(102, 0, 0);
constexpr COLORREF kBrown = RGB(170, 68, 0);
constexpr COLORREF kOrange = RGB(255, 153, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

constexpr int kWidth = 320;
constexpr int kHeight = 320;

// A battle at sea with the tactical view's origin at cell (2, 3); the circles are drawn on a black
// picture of kWidth x kHeight that stands for the main window's back buffer.
class RangeCirclesBattleTest : public qorv::test::TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        const BYTE origin[2] = {2, 3};
        setViewOrigin(origin);
    }
    void TearDown() override {
        setDrawDC(nullptr);
        TacUnitTest::TearDown();
    }

    // The fixture's guns given new reaches: each its range in cells and the target classes it hits.
    struct Reach {
        WORD gun;
        BYTE range;
        std::initializer_list<int> classes;
    };
    void refitGuns(std::initializer_list<Reach> reaches) {
        const std::string bytes = qorv::test::readFileBytes(scratch("combat.arm"));
        std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
        for (const Reach& r : reaches) {
            const std::size_t at = r.gun * kGunRecordSize;
            file[at + 4] = r.range;
            for (std::size_t k = 0; k < kWarheadKinds; ++k)
                for (int c = 0; c < kHitTargetClasses; ++c)
                    file[at + 6 + k * 8 + 2 + static_cast<std::size_t>(c)] =
                        std::count(r.classes.begin(), r.classes.end(), c) != 0 ? 50 : 0;
        }
        qorv::test::writeBytes(scratch("reach.arm"), file);
        ASSERT_EQ(loadArmamentFile(scratch("reach.arm").c_str()), kGunTableSize);
    }

    // The picture with the given drawing done on it at the view size index.
    MemoryDC draw(WORD scale, const std::function<void()>& paint) {
        setViewScale(scale);
        MemoryDC target = MemoryDC::rgb(kWidth, kHeight);
        setDrawDC(target.dc());
        paint();
        setDrawDC(nullptr);
        return target;
    }
};

// The ship's slots: the main gun (0), the sure gun (1) and the deck gun (2), loaded with the
// ammunition the reach asks for.
void loadSlots(WORD troop, std::initializer_list<WORD> slots) {
    for (const WORD slot : slots)
        setTDrestGun(0, troop, static_cast<WORD>(slot * 3), 10);
}

TEST_F(RangeCirclesBattleTest, EachClassTakesTheLongestReachOfTheWeaponsThatCanHitIt) {
    // The main gun fires at ships, the sure gun at the ground and at low aircraft, the deck gun
    // at high aircraft only.
    refitGuns({{gun::kMain, 12, {0}}, {gun::kSure, 9, {1, 3}}, {gun::kDeck, 5, {5}}});
    struct Case {
        const char* what;
        WORD unit;
        std::initializer_list<WORD> loaded;
        WORD surface, ground, air;
    };
    const Case cases[] = {
        {"every slot loaded", unit::kShip, {0, 1, 2}, 96, 72, 72},
        // The air reach falls back on the highest air class; nothing else reaches the ground.
        {"the sure gun empty", unit::kShip, {0, 2}, 96, 0, 40},
        {"nothing loaded", unit::kShip, {}, 0, 0, 0},
        {"an aircraft unit", unit::kBomber, {0, 1}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(0, 1, c.unit, 1, 100, 100, 4);
        loadSlots(1, c.loaded);
        gRangeSurface = gRangeGround = gRangeAir = 999;
        computeRangeCircles(0, 1);
        EXPECT_EQ(gRangeSurface, c.surface);
        EXPECT_EQ(gRangeGround, c.ground);
        EXPECT_EQ(gRangeAir, c.air);
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

TEST_F(RangeCirclesBattleTest, TheThreeCirclesStandRoundTheShipInTheirColoursAndNotRoundAircraftOrDivisions) {
    gRangeSurface = 24;
    gRangeGround = 16;
    gRangeAir = 8;
    // The ship at (60, 70): 44 and 46 units into the view, which starts at pixel (0, 28).
    enter(0, 1, unit::kShip, 1, 60, 70, 4);
    const MemoryDC small = draw(1, [] { drawRangeCircles(0, 1); });
    const std::map<COLORREF, Box> expected = {{kDarkRed, circleBox(88, 120, 48)},
                                              {kBrown, circleBox(88, 120, 32)},
                                              {kOrange, circleBox(88, 120, 16)}};
    EXPECT_EQ(boxesByColour(small, kWidth, kHeight), expected);

    for (const WORD u : {unit::kBomber, unit::kDivision}) {
        SCOPED_TRACE(u);
        enter(0, 2, u, 1, 60, 70, u == unit::kBomber ? 7 : 4);
        EXPECT_TRUE(boxesByColour(draw(1, [] { drawRangeCircles(0, 2); }), kWidth, kHeight).empty());
    }
}

TEST_F(RangeCirclesBattleTest, ARadiusDoublesInPixelsFromTheSmallViewToTheLarge) {
    const auto paint = [] { drawTacCircle(40, 50, 10, PALETTERGB(255, 255, 255)); };
    // (40 - 16, 50 - 24) units from the origin, 2 pixels a unit in the small view and 4 in the
    // large, from the view's place at (0, 28).
    EXPECT_EQ(boxesByColour(draw(1, paint), kWidth, kHeight)[kWhite], circleBox(48, 80, 20));
    EXPECT_EQ(boxesByColour(draw(0, paint), kWidth, kHeight)[kWhite], circleBox(96, 132, 40));
}

TEST_F(RangeCirclesBattleTest, TheSpecialWeaponCircleShowsTheReachOfTheLaunchSlot) {
    // The ship's slot 2 holds the deck gun, 6 cells; the ship stands at pixel (168, 120).
    enter(0, 3, unit::kShip, 1, 100, 70, 4);
    const auto paint = [] { drawSpecialWeaponRange(); };
    EXPECT_TRUE(boxesByColour(draw(1, paint), kWidth, kHeight).empty()) << "no launch pending";
    setSpecialLaunchUnit(0, 3, 2);
    const std::map<COLORREF, Box> expected = {{kWhite, circleBox(168, 120, 96)}};
    EXPECT_EQ(boxesByColour(draw(1, paint), kWidth, kHeight), expected);
    // An empty slot reaches nowhere: the circle shrinks to nothing.
    setSpecialLaunchUnit(0, 3, 5);
    EXPECT_TRUE(boxesByColour(draw(1, paint), kWidth, kHeight).empty());
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
