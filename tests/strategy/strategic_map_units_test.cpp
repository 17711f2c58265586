// The units layer of the strategic map: where bases, border flags, links, fleets, squadrons,
// advancing armies and the marks of a pick are drawn, which are left out, and the code each
// registers in the view selection map. The sheets are pictures whose pixels name their place, so
// a pixel of the target tells which cell of which sheet was drawn there.
#include "strategy/strategic_map_units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "game/scenario_loading.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi_fixtures.h"
#include "platform/win/input.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_map_view.h"
#include "strategy/view_sel_map.h"
#include "support/campaign_fixture.h"
#include "support/env_guard.h"
#include "support/main_window_fixture.h"
#include "support/mark_sheets.h"

namespace {

using qorv::test::markSheetValue;
using qorv::test::reportedErrors;

constexpr WORD kJapan = 0;
constexpr WORD kAmerica = 1;
constexpr WORD kBritain = 2;
// Base status bytes as the cases use them: an entered base is drawn, a secret one only for the
// player, a not-entered one not at all.
constexpr BYTE kEntered = 0x01;
constexpr BYTE kSecret = 0x09;
constexpr BYTE kNotEntered = 0x03;

// Client pixels.
struct Place {
    // Map rows start 28 pixels below the client area's top, as cell() shows.
    int x, y;
};

// Writes the mark sheets to scratch, draws into an indexed memory DC filled with the background
// index, and starts with the view at cell (100, 50) and support and scout modes off.
class StrategicMapUnitsTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        if (HasFatalFailure()) return;
        qorv::test::writeMarkSheets(scratch(""));
        // The bitmap loaders below read the sheets from the working directory, so it moves to
        // scratch for the test and back in TearDown.
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
        ASSERT_EQ(loadCommonBitmaps(), 1);
        ASSERT_EQ(loadCountryMarks(kMarkModeStrategic), kMarkModeStrategic);
        clearMovRouteTable();
        target_.fill(kBackground);
        setDrawDC(target_.dc());
        setView(100, 50);
        // America at war with the player, Britain its ally.
        setCDdiplo(kAmerica, kJapan, 3);
        setCDdiplo(kBritain, kJapan, 0);
        setSupportMode(0);
        setScoutMode(0);
    }
    void TearDown() override {
        // The drawing DC is let go before the bitmaps are freed and the working directory
        // restored, the reverse of SetUp.
        setDrawDC(nullptr);
        freeCommonBitmaps();
        cwd_.reset();
        TinyCampaignTest::TearDown();
    }

    // The view's first cell; 448 x 224 pixels, the smallest view.
    void setView(int column, int row) {
        x0_ = column;
        y0_ = row;
        // The view position is kept in pixels, 8 per cell: (100, 50) becomes (800, 400).
        const WORD at[2] = {static_cast<WORD>(column * 8), static_cast<WORD>(row * 8)};
        // 448 x 224 pixels is 56 x 28 cells, so a view at column 100 shows columns 100 to 155.
        const WORD size[2] = {448, 224};
        setUDviewPos(at);
        setMapViewPixelSize(size);
    }

    // Replaces the bases (ten countries, as the game's scenarios have, so that nobody's flag is
    // there to draw).
    void loadBases(const std::vector<qorv::test::BaseSpec>& bases) {
        // The scenario record is changed and installed before the base table is written and
        // loaded, so the load sees the new base count; the count's high byte is 0, so fewer than
        // 256 bases fit.
        const auto view = viewSDrecord();
        std::vector<BYTE> record(view.begin(), view.end());
        record[scenario_field::kNumCountry] = 10;
        record[scenario_field::kNumBase] = static_cast<BYTE>(bases.size());
        record[scenario_field::kNumBase + 1] = 0;
        ASSERT_TRUE(installSDrecord(record));
        qorv::test::writeBytes(scratch("units.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("units.bdt"), loadBaseData), 1);
    }
    static qorv::test::BaseSpec base(BYTE status, BYTE owner, WORD x, WORD y) {
        // Only status, owner and cell vary; each base gets the same name and figures.
        return {status, owner, "基地", "BAS", 1, x, y, 100, 100, {}, 0, {}};
    }

    void draw() {
        // Cleared first, so cellsWith counts only the codes this draw registers.
        clearViewSelMap();
        drawStrMapUnits();
    }

    // The cell's top-left pixel in the client area.
    Place cell(int column, int row) const { return {(column - x0_) * 8, (row - y0_) * 8 + 28}; }

    // How many cells of the view selection map hold the code.
    static int cellsWith(DWORD code) {
        // Scans the whole square selection map, so a code registered twice anywhere shows up as
        // more than 16.
        int n = 0;
        for (WORD y = 0; y < kViewSelSide; ++y)
            for (WORD x = 0; x < kViewSelSide; ++x)
                n += getViewSelMap(x, y) == code ? 1 : 0;
        return n;
    }
    // The code fills the 4 x 4 block of the mark at the place, and nothing else.
    static void expectHotSpot(Place at, DWORD code) {
        // Selection cells are 4 pixels square and begin at client row 28: the cell at (160, 108)
        // is selection cell (40, 20). Checks two corners of the block, then that the code holds
        // exactly 16 cells.
        EXPECT_EQ(getViewSelMap(static_cast<WORD>(at.x / 4), static_cast<WORD>((at.y - 28) / 4)), code);
        EXPECT_EQ(getViewSelMap(static_cast<WORD>(at.x / 4 + 3), static_cast<WORD>((at.y - 28) / 4 + 3)),
                  code);
        EXPECT_EQ(cellsWith(code), 16) << std::hex << code;
    }

    // A w x h cell of a sheet (source (sx, sy)) copied to the place.
    void expectSheetCell(Place at, int sx, int sy, int w, int h) {
        // Each sheet pixel encodes its own place, so two corners tell which cell was copied and
        // whether it was cut.
        EXPECT_EQ(target_.at(at.x, at.y), markSheetValue(sx, sy)) << "top-left at " << at.x << "," << at.y;
        EXPECT_EQ(target_.at(at.x + w - 1, at.y + h - 1), markSheetValue(sx + w - 1, sy + h - 1))
            << "bottom-right";
    }
    bool untouched(Place at) { return target_.at(at.x, at.y) == kBackground; }
    // A hollow circle's left side: drawn at x - r beside the centre row, nothing two pixels further.
    bool circleLeftEdge(int cx, int cy, int r) {
        // Looks two rows either side of the centre row so a circle's edge that falls a pixel off
        // is still found; the pixel two to the left must stay background, which tells this radius
        // from a larger one.
        bool drawn = false;
        for (int y = cy - 2; y <= cy + 2; ++y)
            drawn = drawn || target_.at(cx - r, y) != kBackground;
        return drawn && untouched({cx - r - 2, cy});
    }

    // The palette index the target is filled with; any other value is a drawn pixel.
    static constexpr std::uint32_t kBackground = 7;
    // Holds the 448 x 224 view below its 28-pixel strip (252 rows) with room to spare.
    qorv::test::MemoryDC target_ = qorv::test::MemoryDC::indexed(464, 268);
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
    int x0_ = 0, y0_ = 0;
};

TEST_F(StrategicMapUnitsTest, BasesInTheViewHaveFlagsAndHotSpotsAndThoseOneCellOutsideABorderPart) {
    // The view's cells run from (100, 50) to (154, 76).
    struct Case {
        const char* what;
        BYTE status, owner;
        WORD x, y;
        bool drawn;
        Place at;         // where the flag or its part lands
        int sx, sy, w, h; // its cell, from the owner's flag at (16 owner, 0)
        bool hotSpot;
    };
    // Flags land 2 pixels below their cell's top: base (120, 60) has cell (160, 108) and flag
    // (160, 110). Row 49 lies above the view, so only the flag's lower 6 rows show, at y 28;
    // column 99 shows the right 8 columns at x 0. Only bases in the view get hot spots.
    const Case cases[] = {
        {"inside", kEntered, 0, 120, 60, true, {160, 110}, 0, 0, 16, 12, true},
        {"the last visible column", kEntered, 2, 154, 70, true, {432, 190}, 0, 0, 16, 12, true},
        {"the last visible row", kEntered, 2, 110, 76, true, {80, 238}, 0, 0, 16, 12, true},
        {"above: bottom half", kEntered, 1, 130, 49, true, {240, 28}, 0, 6, 16, 6, false},
        {"below: top half at the view's bottom", kEntered, 1, 130, 77, true, {240, 246}, 0, 0, 16, 6, false},
        {"left: right half", kEntered, 2, 99, 60, true, {0, 108}, 8, 0, 8, 12, false},
        {"right: left half", kEntered, 2, 155, 60, true, {440, 108}, 0, 0, 8, 12, false},
        {"above-left", kEntered, 3, 99, 49, true, {0, 28}, 8, 6, 8, 6, false},
        {"above-right", kEntered, 3, 155, 49, true, {440, 28}, 0, 6, 8, 6, false},
        {"below-left", kEntered, 3, 99, 77, true, {0, 246}, 8, 0, 8, 6, false},
        {"below-right", kEntered, 3, 155, 77, true, {440, 246}, 0, 0, 8, 6, false},
        {"two cells left", kEntered, 1, 98, 70, false, {0, 188}, 0, 0, 0, 0, false},
        {"another country's secret base", kSecret, 1, 140, 65, false, {320, 150}, 0, 0, 0, 0, false},
        {"the player's secret base", kSecret, 0, 140, 70, true, {320, 190}, 0, 0, 16, 12, true},
        {"not entered", kNotEntered, 0, 145, 60, false, {360, 110}, 0, 0, 0, 0, false},
        {"nobody's", kEntered, kNoOwner, 120, 70, true, {160, 190}, 0, 0, 16, 12, true},
    };
    std::vector<qorv::test::BaseSpec> bases;
    for (const Case& c : cases)
        bases.push_back(base(c.status, c.owner, c.x, c.y));
    loadBases(bases);
    draw();
    // Base number b is the case's index, since the bases were pushed in case order; the hot spot
    // code carries it.
    for (WORD b = 0; b < std::size(cases); ++b) {
        const Case& c = cases[b];
        SCOPED_TRACE(c.what);
        if (c.drawn)
            expectSheetCell(c.at, 16 * c.owner + c.sx, c.sy, c.w, c.h);
        else
            EXPECT_TRUE(untouched(c.at));
        if (c.hotSpot)
            expectHotSpot(cell(c.x, c.y), 0x4000000u | b);
        else
            EXPECT_EQ(cellsWith(0x4000000u | b), 0);
    }
    // No case may report an error while drawing.
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StrategicMapUnitsTest, AViewAcrossTheSeamShowsTheCellsPastItFurtherEast) {
    // Columns wrap at 800: the view from 790 to 846 shows column 5 as 805 and column 795 as
    // itself.
    loadBases({base(kEntered, 0, 5, 60), base(kEntered, 1, 795, 60), base(kEntered, 1, 60, 60)});
    setView(790, 50); // 448 pixels: the view ends at cell 846
    draw();
    expectSheetCell({(805 - 790) * 8, 110}, 0, 0, 16, 12);
    expectHotSpot({120, 108}, 0x4000000u);
    expectSheetCell({(795 - 790) * 8, 110}, 16, 0, 16, 12);
    expectHotSpot({40, 108}, 0x4000001u);
    EXPECT_EQ(cellsWith(0x4000002u), 0) << "cell 60 is 860 past the seam, beyond the view";

    // A view that does not reach the seam counts no cell past it.
    setView(0, 50);
    draw();
    EXPECT_EQ(cellsWith(0x4000001u), 0);
    expectHotSpot({40, 108}, 0x4000000u);
}

TEST_F(StrategicMapUnitsTest, SupportModeLinksAreWhiteLinesTheShortWayRoundCutAtTheViewsEdge) {
    // Base 0's links: to base 1 east (not a road), to base 2 south (a road), to base 3 across the
    // seam, which is nearer going west (not a road). The lane table joins base 0 to base 2 only.
    auto own = base(kEntered, 0, 120, 60);
    // The nodes hold base numbers plus one, as the links in the comment above show: 2, 3 and 4 are
    // bases 1, 2 and 3; roads bit 1 marks the second link, to base 2.
    own.nodes[0] = 2;
    own.nodes[1] = 3;
    own.nodes[2] = 4;
    own.roads = 0b010;
    loadBases({own, base(kEntered, 0, 130, 60), base(kEntered, 0, 120, 70), base(kEntered, 1, 795, 60)});
    setLane(0, 0, 2);
    struct Case {
        const char* what;
        int support;
        BYTE laneEditor;
        bool east, south, west;
    };
    const Case cases[] = {
        {"support mode off", 0, 0, false, false, false},
        {"the links that are not roads", 1, 0, true, false, true},
        {"the lane editor's lanes, roads or not", 1, 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target_.fill(kBackground);
        setSupportMode(c.support);
        setStrLaneEditor(c.laneEditor);
        draw();
        // From the middle of base 0's mark (168, 116).
        EXPECT_EQ(!untouched({208, 116}), c.east);
        EXPECT_EQ(!untouched({168, 160}), c.south);
        EXPECT_EQ(!untouched({0, 116}), c.west) << "cut at the view's left edge";
        EXPECT_TRUE(untouched({300, 116})) << "never the long way east";
    }
    setStrLaneEditor(0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StrategicMapUnitsTest, BasesAPickCannotReachShowTheirFlagsDimmed) {
    loadBases({base(kEntered, 0, 120, 60), base(kEntered, 1, 130, 60), base(kEntered, 1, 130, 49)});
    allocPickReachTable();
    // Only base 0 is reachable; bases 1 and 2 are not.
    getPickReachTable()[0] = 1;
    draw();
    expectSheetCell({160, 110}, 0, 0, 16, 12);
    // A dimmed flag is the cell 12 rows below the plain one; base 2's lower half, above the view,
    // comes from row 18 = 12 + 6.
    expectSheetCell({240, 110}, 16, 12, 16, 12);
    expectSheetCell({240, 28}, 16, 18, 16, 6);

    // Without a pick every flag is plain.
    freePickReachTable();
    draw();
    expectSheetCell({240, 110}, 16, 0, 16, 12);
}

TEST_F(StrategicMapUnitsTest, ScoutModeCirclesTheBasesOfThePlayerAndItsAllies) {
    loadBases({base(kEntered, kJapan, 120, 60), base(kEntered, kBritain, 140, 60),
               base(kEntered, kAmerica, 120, 70), base(kEntered, kNoOwner, 140, 70),
               base(kEntered, kJapan, 99, 60)});
    // Each base's scouting is computed before the draw reads it.
    for (WORD b = 0; b < 5; ++b)
        compBDstrScout(b);
    setScoutMode(1);
    draw();
    // Scouting 50 (no radar): 50 x 10 / 28 = 17 pixels round the middle of the mark.
    EXPECT_TRUE(circleLeftEdge(168, 116, 17)) << "the player's";
    EXPECT_TRUE(circleLeftEdge(328, 116, 17)) << "an ally's";
    EXPECT_TRUE(untouched({168 - 17, 196})) << "an enemy's";
    EXPECT_TRUE(untouched({328 - 17, 196})) << "nobody's";
    // The base at column 99 would have its middle at x 0; nothing is drawn for it.
    EXPECT_TRUE(untouched({8 + 16, 116})) << "one cell outside";
    EXPECT_TRUE(reportedErrors().empty());
}

// Adds one player base at cell (110, 70) and helpers that place a new fleet or squadron at a cell,
// x in the low word and y in the high.
class StrategicForcesTest : public StrategicMapUnitsTest {
  protected:
    void SetUp() override {
        StrategicMapUnitsTest::SetUp();
        if (HasFatalFailure()) return;
        loadBases({base(kEntered, kJapan, 110, 70)});
    }
    static WORD fleetAt(WORD country, WORD x, WORD y) {
        const WORD f = newFleetData(country);
        const DWORD point = x | DWORD{y} << 16;
        setFDposition(country, f, &point);
        return f;
    }
    static WORD squadronAt(WORD country, WORD fleet, WORD x, WORD y) {
        const WORD s = newCorpsData(country, fleet);
        const DWORD point = x | DWORD{y} << 16;
        setCpDposition(country, s, &point);
        return s;
    }
};

TEST_F(StrategicForcesTest,
       AnotherPowersFleetsAndSquadronsShowOnlyWhereDetectedUnlessTheDeveloperHoldsShift) {
    struct Case {
        const char* what;
        WORD country;
        bool detected;
        const char* developer;
        bool shift;
        bool drawn, circled;
    };
    const Case cases[] = {
        {"the player's", kJapan, false, nullptr, false, true, true},
        {"an ally's", kBritain, false, nullptr, false, true, true},
        {"an enemy's undetected", kAmerica, false, nullptr, false, false, false},
        {"an enemy's detected", kAmerica, true, nullptr, false, true, false},
        {"undetected, Shift in developer mode", kAmerica, false, "1", true, true, true},
        {"undetected, Shift alone", kAmerica, false, nullptr, true, false, false},
        {"undetected, developer mode without Shift", kAmerica, false, "1", false, false, false},
    };
    setScoutMode(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForces();
        target_.fill(kBackground);
        const WORD f = fleetAt(c.country, 120, 60);
        setFDstrDirection(c.country, f, 3);
        // 56 × 10 / 28 = 20 pixels, the scale the base scouting test uses.
        setFDstrScout(c.country, f, 56); // 20 pixels
        const WORD s = squadronAt(c.country, kCorpsOutsideFleet, 130, 60);
        setCpDkind(c.country, s, 1);
        setCpDstrDirection(c.country, s, 2);
        setCpDstrScout(c.country, s, 56);
        if (c.detected) {
            bsetFDstatusScout(c.country, f, kJapan);
            bsetCpDstatusScout(c.country, s, kJapan);
        }
        // The developer variable holds the case's value for this iteration only.
        qorv::test::EnvGuard developer("QORV_DEVELOPER", c.developer);
        // Shift is held only for the draw and let go before the checks, so the next case starts
        // without it.
        platform::setKeyDown(VK_SHIFT, c.shift);
        draw();
        platform::setKeyDown(VK_SHIFT, false);

        // The country goes in bits 12 and up of each hot spot code.
        const DWORD country = DWORD{c.country} << 12;
        if (c.drawn) {
            // A fleet's mark by its direction, a squadron's eight columns further.
            expectSheetCell({160, 108}, 16 * 3, 16 * c.country, 16, 16);
            expectHotSpot({160, 108}, 0x8000000u | country | f);
            expectSheetCell({240, 108}, 16 * (2 + 8), 16 * c.country, 16, 16);
            expectHotSpot({240, 108}, 0x2000000u | country | s);
        } else {
            EXPECT_TRUE(untouched({160, 108}));
            EXPECT_TRUE(untouched({240, 108}));
            EXPECT_EQ(cellsWith(0x8000000u | country | f), 0);
            EXPECT_EQ(cellsWith(0x2000000u | country | s), 0);
        }
        EXPECT_EQ(circleLeftEdge(168, 116, 20), c.circled) << "the fleet's scouting circle";
        EXPECT_EQ(circleLeftEdge(248, 116, 20), c.circled) << "the squadron's";
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StrategicForcesTest, UnitsInPortNotDeployedOrUnderAFleetAreNotDrawnAndTheBottomRowShowsAboveIt) {
    struct Case {
        const char* what;
        std::function<void()> make; // a unit at cell (120, 60)
    };
    const Case hidden[] = {
        {"a fleet in port", [] { bsetFDstatus(kJapan, fleetAt(kJapan, 120, 60), kFleetInPort); }},
        {"a fleet not deployed", [] { bsetFDstatus(kJapan, fleetAt(kJapan, 120, 60), kFleetNotDeployed); }},
        {"a squadron under a fleet", [] { squadronAt(kJapan, fleetAt(kJapan, 10, 10), 120, 60); }},
        {"a squadron in port",
         [] { bsetCpDstatus(kJapan, squadronAt(kJapan, kCorpsOutsideFleet, 120, 60), kCorpsInPort); }},
        {"a squadron not deployed",
         [] { bsetCpDstatus(kJapan, squadronAt(kJapan, kCorpsOutsideFleet, 120, 60), kCorpsNotDeployed); }},
    };
    for (const Case& c : hidden) {
        SCOPED_TRACE(c.what);
        clearForces();
        target_.fill(kBackground);
        c.make();
        draw();
        EXPECT_TRUE(untouched({160, 108}));
        // Selection cell (40, 20) is where a mark at cell (120, 60) would register.
        EXPECT_EQ(getViewSelMap(40, 20), 0u);
    }

    // The view's last row of marks is the map's row 398; a unit on row 399 shows there.
    clearForces();
    // The view covers rows 372 to 399. A mark on row 398 starts at y 236 and ends at 252, the
    // view's bottom, so a unit on row 399 is drawn and registered one row up.
    setView(100, 400 - 28);
    const WORD f = fleetAt(kJapan, 120, 399);
    const WORD s = squadronAt(kJapan, kCorpsOutsideFleet, 130, 399);
    draw();
    expectHotSpot(cell(120, 398), 0x8000000u | f);
    expectHotSpot(cell(130, 398), 0x2000000u | s);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StrategicForcesTest, AdvancingArmiesStandTwoCellsFromTheirBaseInTheirDirection) {
    setView(100, 60); // base 0 at cell (110, 70)
    struct Case {
        BYTE direction;
        int dx, dy;
    };
    // Direction 0 is two cells south, and the directions turn through west (2), north (4) and east
    // (6).
    const Case cases[] = {{0, 0, 2},  {1, -2, 2}, {2, -2, 0}, {3, -2, -2},
                          {4, 0, -2}, {5, 2, -2}, {6, 2, 0},  {7, 2, 2}};
    std::vector<WORD> troops;
    for (const Case& c : cases) {
        // Each troop advances from the one base in the case's direction.
        const WORD t = newTroopData(kAmerica, kNoSquadron, qorv::test::campaign_unit::kUsInfantry);
        setTDarmyOverrun(kAmerica, t, 0, c.direction, 100);
        troops.push_back(t);
    }
    draw();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(int{c.direction});
        const Place at = cell(110 + c.dx, 70 + c.dy);
        expectSheetCell(at, 16 * kAmerica, 64, 16, 16);
        // 0x1000 is America's country number, 1, in bits 12 and up.
        expectHotSpot(at, 0x1000000u | 0x1000u | troops[i]);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StrategicForcesTest, TheScoutingPickDrawsEightDirectionMarksAndKeepsTheirPlaces) {
    setViewMode(8);
    // Three cells below the view's top row: the northern marks fall above the view.
    setAirStartPoint(120 | DWORD{53} << 16);
    // Directions 2 and 5 are marked as already having scouting targets.
    clearActionTargetMarks();
    setActionTargetMark(2);
    setActionTargetMark(5);
    const struct {
        int dx, dy;
        bool inside;
    } marks[] = {{0, -5, false}, {4, -4, false}, {5, 0, true},  {4, 4, true},
                 {0, 5, true},   {-4, 4, true},  {-5, 0, true}, {-4, -4, false}};
    draw();
    for (WORD d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        const Place at = cell(120 + marks[d].dx, 53 + marks[d].dy);
        // The kept place is set for all eight directions, including those outside the view.
        const POINT kept = getScoutDirMarkPos(d);
        EXPECT_EQ(kept.x, at.x);
        EXPECT_EQ(kept.y, at.y);
        if (!marks[d].inside) {
            EXPECT_EQ(cellsWith(0x800000u | d), 0);
            continue;
        }
        // Direction d's mark comes from column 16 × d + 160 of sheet row 96.
        expectSheetCell(at, 16 * d + 160, 96, 16, 16);
        expectHotSpot(at, 0x800000u | d);
        // A direction already given a scouting target is boxed in red.
        EXPECT_EQ(!untouched({at.x - 1, at.y - 1}), d == 2 || d == 5);
    }
    setViewMode(0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StrategicForcesTest, TheAirPickCirclesTheFuelRangeRoundTheStartPoint) {
    const WORD fighter = newTroopData(kJapan, kNoSquadron, qorv::test::campaign_unit::kFighter);
    // The selection is set as the air handlers set it, the troop's number with 0x4000.
    setSelectedUnit(kJapan, static_cast<WORD>(fighter | 0x4000));
    setViewMode(7);
    setAirStartPoint(120 | DWORD{60} << 16); // the middle of its mark at (168, 116)
    struct Case {
        const char* what;
        BYTE dayStep;
        WORD fuel;
        int radius; // 0: no circle
    };
    const Case cases[] = {
        {"a move", 0, 280, 100},
        {"an attack flies out and back", 3, 280, 40},
        {"unlimited fuel", 0, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target_.fill(kBackground);
        setUDdayStep(c.dayStep);
        setTDfuel(kJapan, fighter, c.fuel);
        draw();
        // With unlimited fuel no circle is drawn: the whole centre row stays background.
        if (c.radius != 0)
            EXPECT_TRUE(circleLeftEdge(168, 116, c.radius));
        else
            for (int x = 0; x < 448; ++x)
                ASSERT_TRUE(untouched({x, 116})) << x;
    }
    setViewMode(0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StrategicForcesTest, TheAttackPickCirclesTheSelectedFleetOrItsPort) {
    setViewMode(1);
    setUDdayStep(3);
    struct Case {
        const char* what;
        bool inPort;
        int cx, cy; // the middle of the unit's cell
    };
    const Case cases[] = {
        {"at sea", false, 168, 116},
        {"in port at base 0", true, (110 - 100) * 8 + 8, (70 - 50) * 8 + 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForces();
        target_.fill(kBackground);
        const WORD f = fleetAt(kJapan, 120, 60);
        if (c.inPort) {
            const DWORD port = 0; // base 0 in both halves
            setFDposition(kJapan, f, &port);
            bsetFDstatus(kJapan, f, kFleetInPort);
        }
        setSelectedUnit(kJapan, f);
        draw();
        EXPECT_TRUE(circleLeftEdge(c.cx, c.cy, 16));
    }
    setViewMode(0);
    EXPECT_TRUE(reportedErrors().empty());
}

// The game's first scenario round the player's capital, with the links and scouting circles on,
// kept as a picture; the capital's mark is where a click finds it.
class StrategicMapUnitsGallery : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        // Calls WindowTest::SetUp directly, then opens the main window and loads the first
        // scenario.
        WindowTest::SetUp();
        openMainWindow("strategic_map_units_gallery");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(loadScenarioNo(1));
        gMainMode = 1;
    }
    void TearDown() override {
        // The map view is closed before the main window it draws into.
        closeStrMapView();
        closeMainWindow();
        WindowTest::TearDown();
    }
};

TEST_F(StrategicMapUnitsGallery, TheMapAroundThePlayersCapitalWithItsUnits) {
    // The size is written to the ini file before the view opens, so the view can read it.
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCW", 896));
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCH", 640));
    openStrMapView();
    createBackBitmap(main_);
    ASSERT_EQ(loadCountryMarks(kMarkModeStrategic), kMarkModeStrategic);
    const WORD capital = getCDnoCapital(0);
    WORD at[2] = {};
    getBDposition(capital, at);
    centerStrategicView(POINT{at[0], at[1]}, 0);
    setSupportMode(1);
    setScoutMode(1);
    // The map is drawn between getMemDC and releaseMemDC into the back bitmap the PNG is saved
    // from.
    getMemDC(0);
    redrawStrMap(0);
    releaseMemDC(0);

    WORD view[2] = {};
    getUDviewPos(view);
    // The capital's column relative to the view, wrapped into 0 to 799 so that a view across the
    // seam still finds it; each map cell is two selection cells.
    const int column = ((at[0] - view[0] / 8) % 800 + 800) % 800;
    const DWORD code =
        getViewSelMap(static_cast<WORD>(column * 2), static_cast<WORD>((at[1] - view[1] / 8) * 2));
    // Marks that overlap register kViewSelSeveral, so either code is accepted.
    EXPECT_TRUE(code == (0x4000000u | capital) || code == kViewSelSeveral) << std::hex << code;

    const auto out = qorv::test::testOutputDir() / "strategic_map";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(platform::savePng(*platform::bitmapSurface(getBackBitmap()), out / "units.png"));
    // The whole draw must show no message box.
    EXPECT_TRUE(headless().messageBoxLog().empty());
}

} // namespace
