// The whole map's layers over six bases of our own and the list fixture's units: supply lines
// across the date line, the base filter's ranges, the hit grid at the map's edges, the view frames
// and the view a press asks for, the descriptions of marks, and the developer key that a player
// holding Shift must not reach.
#include "command/strategic_hq_map.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "shell/colour_contrast.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/list_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::list_unit;

// 0 and 1 are the player's, at the east and west edges, joined by road; 2 is a secret base of
// country 1; 3 is country 1's (at war with the player) with roads to 4 (country 2, at peace with
// country 1) and 5 (the player's); 4 and 5 hold nothing.
enum : WORD { kEast = 0, kWest = 1, kSecret = 2, kHostile = 3, kFriend = 4, kHome = 5 };

const std::vector<qorv::test::BaseSpec> kBases = {
    {0x01, 0, "東端島", "EAS", 1, 799, 100, 600, 12000, {2, 0, 0, 0, 0, 0}, 0x01, {}},
    {0x01, 0, "西端島", "WES", 1, 5, 120, 250, 6000, {}, 0, {}},
    {0x09, 1, "秘密泊地", "SEC", 1, 300, 100, 0, 100, {}, 0, {}},
    {0x01, 1, "敵地", "ENM", 1, 400, 200, 0, 100, {5, 6, 0, 0, 0, 0}, 0x03, {}},
    {0x01, 2, "友邦", "FRN", 1, 420, 210, 0, 0, {}, 0, {}},
    {0x01, 0, "本土", "HOM", 1, 380, 190, 0, 0, {}, 0, {}},
};

constexpr int kWidth = 640;
constexpr int kHeight = 320;

class StrHqMapTest : public qorv::test::UnitListTest {
  protected:
    void SetUp() override {
        UnitListTest::SetUp();
        gIniPath = scratch("qorv.ini").string();
        qorv::test::writeBytes(scratch("hq.bdt"), qorv::test::makeBaseTable(kBases));
        ASSERT_EQ(qorv::test::loadWith(scratch("hq.bdt"), loadBaseData), 1);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        before_ = getDrawDC();
        setDrawDC(dc_);
    }
    void TearDown() override {
        setDrawDC(before_);
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        platform::setKeyDown(VK_SHIFT, false);
        UnitListTest::TearDown();
    }
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        out.reserve(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(GetPixel(dc_, x, y));
        return out;
    }
    void clearPicture() const { fillBox(0, 0, kWidth, kHeight, PALETTERGB(0, 0, 0)); }
    // The bases whose marks the grid holds.
    static std::set<WORD> markedBases(const StrHqHitGrid& grid) {
        std::set<WORD> out;
        for (int y = 0; y < StrHqHitGrid::kRows * 4; y += 4)
            for (int x = 0; x < StrHqHitGrid::kColumns * 4; x += 4)
                if (const HqHit hit = grid.at(x, y); hit.kind == kHqHitBase && hit.code != 0)
                    out.insert(static_cast<WORD>(hit.code - 1));
        return out;
    }

    StrHqHitGrid grid_;

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    HDC before_ = nullptr;
};

// ---- Supply lines across the date line ----

TEST(StrHqSupplySegments, ALinkAcrossTheDateLineIsCutIntoTwoSegmentsMeetingBothEdgesAtOneHeight) {
    struct Case {
        int mode;
        POINT from, to;
    };
    const Case cases[] = {
        {kHqLarge, {790, 100}, {5, 150}},   // the linked base lies west: eastward over the line
        {kHqLarge, {5, 150}, {790, 100}},   // the linked base lies east: westward over the line
        {kHqMedium, {799, 10}, {0, 390}},   // steep, from corner to corner
        {kHqMedium, {20, 300}, {700, 300}}, // level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.from.x << "," << c.from.y << " -> " << c.to.x);
        const HqSize& s = hqSize(c.mode);
        const auto segments = hqSupplySegments(c.mode, c.from, c.to);
        ASSERT_EQ(segments.size(), 2u);
        const POINT a = scaleHqCell(c.mode, c.from.x, c.from.y);
        const POINT b = scaleHqCell(c.mode, c.to.x, c.to.y);
        EXPECT_EQ(segments[0].a.x, a.x);
        EXPECT_EQ(segments[0].a.y, a.y);
        EXPECT_EQ(segments[1].a.x, b.x);
        EXPECT_EQ(segments[1].a.y, b.y);
        // One ends on the east edge, the other on the west edge, at the same height, between the
        // two bases' heights.
        std::set<int> edges{segments[0].b.x, segments[1].b.x};
        EXPECT_EQ(edges, (std::set<int>{0, s.mapWidth - 1}));
        EXPECT_EQ(segments[0].b.y, segments[1].b.y);
        EXPECT_GE(segments[0].b.y, std::min(a.y, b.y));
        EXPECT_LE(segments[0].b.y, std::max(a.y, b.y));
        // Each segment stays on the side of its own base.
        for (const HqSegment& seg : segments)
            EXPECT_LT(std::abs(static_cast<int>(seg.a.x - seg.b.x)), s.mapWidth / 2);
    }
}

TEST(StrHqSupplySegments, AShortOrEvenLinkIsOneStraightSegment) {
    // 400 cells apart is as far one way as the other: going across must be strictly shorter.
    for (const auto& [from, to] :
         {std::pair{POINT{100, 10}, POINT{500, 20}}, std::pair{POINT{300, 10}, POINT{340, 200}}}) {
        const auto segments = hqSupplySegments(kHqLarge, from, to);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0],
                  (HqSegment{scaleHqCell(kHqLarge, from.x, from.y), scaleHqCell(kHqLarge, to.x, to.y)}));
    }
}

TEST_F(StrHqMapTest, TheDrawnLineOfTwoEdgeBasesReachesBothEdgesAtOneHeight) {
    clearPicture();
    HqLayerSwitches sw;
    sw.fleets = sw.air = sw.divisions = sw.bases = 0;
    drawHqLayers(kHqLarge, sw, grid_);
    const auto picture = pixels();
    // The player's colour as the picture holds it.
    fillBox(0, 0, 1, 1, PALETTERGB(0, 200, 0));
    const COLORREF own = GetPixel(getDrawDC(), 0, 0);
    // The line touches the last column and the first one in the same row.
    std::set<int> east, west;
    for (int y = 0; y < kHeight; ++y) {
        if (picture[static_cast<std::size_t>(y * kWidth + kWidth - 1)] == own) east.insert(y);
        if (picture[static_cast<std::size_t>(y * kWidth)] == own) west.insert(y);
    }
    ASSERT_FALSE(east.empty());
    for (int y : east)
        EXPECT_EQ(west.count(y), 1u) << y;
    // Without the bases switch no base is entered in the grid.
    EXPECT_TRUE(markedBases(grid_).empty());
}

// ---- Base filter ----

TEST_F(StrHqMapTest, TheStockpileFilterDrawsOnlyTheTickedRanges) {
    struct Case {
        BYTE filter;
        BYTE ranges;
        std::set<WORD> marked;
    };
    // Stockpiles: east 12000 (range 0), west 6000 (1), hostile 100 (2), friend and home 0 (3);
    // production: east 600 (0), west 250 (1), the rest 0 (3);
    // the secret base is never shown to the player.
    const Case cases[] = {
        {0, 0, {kEast, kWest, kHostile, kFriend, kHome}},
        {1, 0, {}},
        {1, 0x01, {kEast}},
        {1, 0x02, {kWest}},
        {1, 0x04, {kHostile}},
        {1, 0x08, {kFriend, kHome}},
        {1, 0x0F, {kEast, kWest, kHostile, kFriend, kHome}},
        {2, 0, {}},
        {2, 0x01, {kEast}},
        {2, 0x02, {kWest}},
        {2, 0x08, {kHostile, kFriend, kHome}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.filter} << " " << int{c.ranges});
        clearPicture();
        HqLayerSwitches sw;
        sw.filter = c.filter;
        sw.ranges = {c.ranges, c.ranges};
        drawHqLayers(kHqLarge, sw, grid_);
        EXPECT_EQ(markedBases(grid_), c.marked);
    }
}

// The three operation objectives' labels stand over the map picture, which may be of their own
// hue: each label's text reads on the ground inside its frame whatever the picture holds there.
TEST_F(StrHqMapTest, EachObjectiveLabelReadsOnItsGroundOverAMapOfAnyColour) {
    const BYTE plan[6] = {1, kEast, 2, kWest, 3, kHostile};
    setCDplan(0, plan, 0);
    constexpr POINT kLabels[3] = {{144, 300}, {280, 300}, {416, 300}};
    for (const COLORREF map : {PALETTERGB(200, 20, 20), PALETTERGB(128, 0, 0), PALETTERGB(20, 204, 20),
                               PALETTERGB(0, 0, 0), PALETTERGB(255, 255, 255)}) {
        SCOPED_TRACE(testing::Message() << std::hex << map);
        fillBox(0, 0, kWidth, kHeight, map);
        HqLayerSwitches sw;
        sw.fleets = sw.air = sw.divisions = sw.supply = 0;
        drawHqLayers(kHqLarge, sw, grid_);
        if (map == PALETTERGB(200, 20, 20)) {
            EXPECT_TRUE(
                platform::saveDCPng(getDrawDC(), qorv::test::testOutputDir() / "hq_objective_labels.png"));
        }
        const auto shown = pixels();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Inside the frame: the text's colour and one ground.
            std::set<COLORREF> colours;
            for (int y = kLabels[i].y - 1; y < kLabels[i].y + 17; ++y)
                for (int x = kLabels[i].x - 1; x < kLabels[i].x + 129; ++x)
                    colours.insert(shown[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF);
            const COLORREF frame =
                shown[static_cast<std::size_t>((kLabels[i].y - 2) * kWidth + kLabels[i].x)];
            ASSERT_EQ(colours.size(), 2u);
            ASSERT_EQ(colours.count(frame & 0xFFFFFF), 1u);
            colours.erase(frame & 0xFFFFFF);
            EXPECT_GE(contrastRatio(frame, *colours.begin()), kReadableContrast);
        }
    }
}

TEST_F(StrHqMapTest, TheSmallSizeDrawsNothingAndLeavesTheGridEmpty) {
    putFleet(0, 225, 500, 200);
    clearPicture();
    const auto before = pixels();
    drawHqLayers(kHqSmall, HqLayerSwitches{}, grid_);
    EXPECT_EQ(pixels(), before);
    for (BYTE b : grid_.bytes())
        ASSERT_EQ(b, 0);
}

// ---- Hit grid edges ----

TEST_F(StrHqMapTest, AMarkOnTheEastEdgeStaysInItsRowAndReadsOffTheGridAreEmpty) {
    StrHqHitGrid grid;
    grid.mark(639, 10, kHqHitBase, 7);
    // The point right of the mark falls past column 159: it must not wrap into the next row.
    EXPECT_EQ(grid.at(639, 10).code, 7);
    EXPECT_EQ(grid.at(0, 12).code, 0);
    EXPECT_EQ(grid.at(0, 8).code, 0);
    grid.mark(0, 0, kHqHitFleet, 9);
    for (const POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{-3, -3}, POINT{640, 0}, POINT{0, 352},
                          POINT{5000, 9000}, POINT{-5000, 100}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(grid.at(p.x, p.y).code, 0);
    }
    // The east-edge base drawn whole raises no range error.
    clearPicture();
    drawHqLayers(kHqLarge, HqLayerSwitches{}, grid_);
    EXPECT_EQ(markedBases(grid_).count(kEast), 1u);
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << testing::PrintToString(qorv::test::reportedErrors());
}

// ---- Descriptions ----

TEST_F(StrHqMapTest, AFleetUnderTheMouseIsDescribedByItsShipsAndAHostileBaseHidesItsStockpile) {
    const WORD fleet = putFleet(0, 225, 500, 200);
    setFDsName(0, fleet, sj("第一艦隊"));
    const WORD corps = putSquadron(0, 0, fleet, 225, 500, 200);
    putTroop(0, 0, unit::kBigCarrier, corps);
    putTroop(0, 1, unit::kBattleship, corps);
    putTroop(0, 2, unit::kDestroyer, corps);
    putTroop(0, 3, unit::kDestroyer, corps);
    clearPicture();
    drawHqLayers(kHqLarge, HqLayerSwitches{}, grid_);
    const POINT at = scaleHqCell(kHqLarge, 500, 200);
    const HqHit hit = grid_.at(at.x, at.y);
    EXPECT_EQ(hit.kind, kHqHitFleet);
    const HqInfo fleetInfo = hqInfoText(hit);
    EXPECT_STREQ(fleetInfo.text.data(), sj("第一艦隊 空母1  戦艦1  巡洋艦0  駆逐艦2  潜水艦0  輸送艦0"));
    EXPECT_EQ(fleetInfo.country, 0);

    struct Case {
        WORD base;
        bool stockpile;
    };
    for (const Case c : {Case{kEast, true}, Case{kFriend, true}, Case{kHostile, false}}) {
        SCOPED_TRACE(c.base);
        const HqInfo info = hqInfoText(HqHit{kHqHitBase, static_cast<WORD>(c.base + 1)});
        const std::string text = info.text.data();
        EXPECT_NE(text.find(sj("生産力")), std::string::npos);
        EXPECT_EQ(text.find(sj("備蓄Ｐ")) != std::string::npos, c.stockpile);
        EXPECT_EQ(info.country, getBDnoCountry(c.base));
    }
    EXPECT_EQ(hqInfoText(HqHit{}).text[0], '\0');
}

TEST_F(StrHqMapTest, AnEnemyFleetAtSeaIsHiddenUntilScoutedAndAtItsBaseAlways) {
    const WORD atSea = putFleet(1, 225, 200, 100);
    const WORD inPort = putFleet(1, kHostile);
    bsetFDstatusScout(1, inPort, 0);
    clearPicture();
    drawHqLayers(kHqLarge, HqLayerSwitches{}, grid_);
    const POINT sea = scaleHqCell(kHqLarge, 200, 100);
    EXPECT_EQ(grid_.at(sea.x, sea.y).code, 0);
    const POINT port = scaleHqCell(kHqLarge, 400, 200);
    EXPECT_NE(grid_.at(port.x, port.y).kind, kHqHitFleet);
    bsetFDstatusScout(1, atSea, 0);
    drawHqLayers(kHqLarge, HqLayerSwitches{}, grid_);
    EXPECT_EQ(grid_.at(sea.x, sea.y).code, static_cast<WORD>(1 << 12 | (atSea + 1)));
}

// ---- The developer key ----

TEST_F(StrHqMapTest, HoldingShiftOutsideDeveloperModeChangesNoPixel) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    auto render = [&](bool shift) {
        platform::setKeyDown(VK_SHIFT, shift);
        clearPicture();
        drawHqLayers(kHqLarge, HqLayerSwitches{}, grid_);
        return pixels();
    };
    const auto plain = render(false);
    EXPECT_EQ(render(true), plain);
    // The same key in developer mode does show the secret base: the comparison can tell.
    qorv::test::EnvGuard on("QORV_DEVELOPER", "1");
    EXPECT_NE(render(true), plain);
}

// ---- The view frame and the view a press asks for ----

TEST(StrHqViewFrames, AViewPastTheEastEdgeIsFramedTwiceOnceToTheRightEdgeOnceFromTheLeft) {
    struct Case {
        int mode;
        WORD px, w;
        RECT first, second;
    };
    const RECT none{-1, -1, -1, -1};
    const Case cases[] = {
        {kHqLarge, 800, 640, {80, 28, 143, 67}, none},
        {kHqLarge, 6080, 640, {608, 28, 639, 67}, {0, 28, 31, 67}},
        {kHqLarge, 5760, 640, {576, 28, 639, 67}, none}, // ends right at the edge: one frame
        {kHqMedium, 6080, 640, {304, 28, 319, 47}, {0, 28, 15, 47}},
        {kHqSmall, 6320, 640, {158, 28, 159, 37}, {0, 28, 13, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.px);
        const auto frames = hqViewFrames(c.mode, c.px, 0, c.w, 400);
        EXPECT_EQ(frames[0].left, c.first.left);
        EXPECT_EQ(frames[0].top, c.first.top);
        EXPECT_EQ(frames[0].right, c.first.right);
        EXPECT_EQ(frames[0].bottom, c.first.bottom);
        EXPECT_EQ(frames[1].left, c.second.left);
        EXPECT_EQ(frames[1].right, c.second.right);
    }
}

TEST(StrHqViewAt, APressGivesWholeSixteenPixelStepsAndKeepsTheViewOnTheMap) {
    struct Case {
        int mode, x, y, h;
        POINT view;
    };
    const Case cases[] = {
        {kHqLarge, 0, 28, 400, {0, 0}},
        {kHqLarge, 101, 28 + 51, 400, {1008, 496}},
        {kHqLarge, 639, 28 + 319, 400, {6384, 2800}}, // near the bottom: the top held at 3200 − h
        {kHqMedium, 319, 28 + 159, 800, {6368, 2400}},
        {kHqSmall, 10, 28 + 10, 400, {400, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << "," << c.y);
        const POINT v = hqViewAt(c.mode, c.x, c.y, c.h);
        EXPECT_EQ(v.x, c.view.x);
        EXPECT_EQ(v.y, c.view.y);
        EXPECT_EQ(v.x % 16, 0);
        EXPECT_LE(v.y, 3200 - c.h);
    }
}

} // namespace
