// The rules of the working design on the fixture hull, grown by the funnels, a turbine, an aft
// bridge, torpedoes and a catapult: where a part may stand, adding entries, the funnels the boiler
// runs make, the parts that go with what they need, the part list stepped through, and the
// completion check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/palette.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_parameters.h"
#include "shipyard/design_readout.h"
#include "shipyard/design_rules.h"
#include "support/design_fixture.h"
#include "support/design_samples.h"
#include "support/test_env.h"

namespace {

using namespace qorv::test;

enum RuleRow : WORD {
    kFunnelRow = kFixtureRows, // grades 0-4 in rows 6-10
    kTurbineRow = kFixtureRows + 5,
    kAftBridgeRow,
    kTorpedoRow,
    kCatapultRow,
    kRuleRows,
};

constexpr BYTE kFunnelShape = 5;
constexpr BYTE kTurbineShape = 6;

PartCode code(BYTE group, BYTE kind, BYTE grade, BYTE slot = 255) {
    PartCode c = blankPartCode();
    c[0] = group;
    c[1] = kind;
    c[2] = grade;
    c[9] = slot;
    return c;
}

PartListRow listRow(PartCode c, BYTE shape, BYTE view, BYTE classes, BYTE place) {
    PartListRow r;
    r.code = c;
    r.shape = shape;
    r.viewFlags = view;
    r.classBits = classes;
    r.placeFlags = place;
    return r;
}

std::uint32_t cells(int first, int last) {
    std::uint32_t bits = 0;
    for (int c = first; c <= last; ++c)
        bits |= 0x80000000u >> c;
    return bits;
}

struct Prompts {
    std::vector<std::string> notices;
    int answer = 0;
    int asked = 0;
};
Prompts* gPrompts = nullptr;

class DesignRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gPrompts = &prompts_;
        setDesignPrompts({
            .notice = [](const char* text) { gPrompts->notices.push_back(text); },
            .yesNo =
                [](const char*) {
                    ++gPrompts->asked;
                    return gPrompts->answer;
                },
            .menu = [](const std::vector<std::string>&, DWORD) { return -1; },
            .number = [](const char*, long, long) { return -1L; },
        });
    }
    void TearDown() override {
        resetDesignPrompts();
        freeWorkingDesign();
        gPrompts = nullptr;
    }

    qorv::test::NoGameReadout noGame_;

    // The fixture hull of the kind with the rows the rules need.
    static WorkingDesign& begin(BYTE hullKind = 6) {
        DesignHull hull = fixtureHull(hullKind);
        PartShapeRow funnel;
        funnel.length = 4;
        funnel.upperHeight = 3;
        funnel.lowerHeight = 2;
        funnel.lx = 4;
        funnel.ly = 3;
        funnel.lz = 2;
        hull.shapes[kFunnelShape] = funnel;
        hull.shapes[kTurbineShape] = hull.shapes[2];
        constexpr BYTE kDeck = 0x48, kInner = 0x45;
        for (BYTE g = 0; g < 5; ++g)
            hull.partList[kFunnelRow + g] =
                listRow(code(4, 19, g, 19), kFunnelShape, kViewOnDeck, kDeck, kPlaceCentreLine);
        hull.partList[kTurbineRow] =
            listRow(code(2, 12, 0, 12), kTurbineShape, kViewNotInPreview, kInner, kPlaceMiddlePlane);
        hull.partList[kAftBridgeRow] = listRow(code(3, 17, 0, 17), 4, kViewOnDeck, kDeck, kPlaceCentreLine);
        hull.partList[kTorpedoRow] =
            listRow(code(0, 4, 3), 1, kViewOnDeck | kViewHitLower, kDeck, kPlacePaired);
        hull.partList[kCatapultRow] = listRow(code(2, 18, 0, 18), 1, kViewOnDeck, kDeck, kPlaceCentreLine);
        hull.listRows = kRuleRows;
        std::vector<ShapePattern> patterns = fixturePatterns();
        patterns.resize(7);
        for (int r = 0; r < 3; ++r)
            patterns[kFunnelShape].upper[static_cast<std::size_t>(r)] = cells(0, 3);
        patterns[kFunnelShape].lower = {cells(0, 3), cells(0, 3)};
        patterns[kTurbineShape] = patterns[2];
        return beginWorkingDesign(hull, patterns);
    }

    // The row's candidate pointed at in the upper view with its anchor at column x.
    static PlacedPart at(WORD row, int x, BYTE slot = 0) {
        const WorkingDesign& d = *getWorkingDesign();
        const PartShapeRow& s = d.hull.shapes[d.hull.partList[row].shape];
        PlacedPart p = fixtureCandidate(row, 8 + 4 * (x + s.length / 2) + 1, 60, slot);
        // Torpedoes inside the side masks, where both of their layers stand on the hull.
        if (row == kTorpedoRow) p.z = p.boxZ = 20;
        return p;
    }
    static int add(WORD row, int x, BYTE slot = 0) {
        const PlacedPart p = at(row, x, slot);
        EXPECT_EQ(p.x, x);
        return addPlacedPart(p);
    }

    Prompts prompts_;
};

TEST_F(DesignRulesTest, PartsStandOnlyWhereTheHullAndTheirNeighboursLetThem) {
    struct Case {
        const char* what;
        BYTE hull;
        std::vector<std::pair<WORD, int>> placed; // rows already added, by anchor x
        WORD row;
        int x;
        void (*change)(PlacedPart&);
        bool allowed;
    };
    const auto none = [](PlacedPart&) {};
    const Case cases[] = {
        {"a turret on the deck's centre line", 6, {}, kTurretRow, 40, none, true},
        {"off the hull's length", 6, {}, kTurretRow, 2, none, false},
        {"hanging past y + ly = 28", 6, {}, kTurretRow, 40, [](PlacedPart& p) { p.boxY = 26; }, false},
        {"hanging past z + lz = 28", 6, {}, kTurretRow, 40, [](PlacedPart& p) { p.boxZ = 25; }, false},
        {"a centre-line part off the line", 6, {}, kTurretRow, 40, [](PlacedPart& p) { p.boxZ = 13; }, false},
        {"a paired part below the middle plane",
         6,
         {},
         kSideMountRow,
         40,
         [](PlacedPart& p) { p.boxZ = 14; },
         true},
        {"a paired part straddling z = 14",
         6,
         {},
         kSideMountRow,
         40,
         [](PlacedPart& p) { p.boxZ = 13; },
         false},
        {"on a cell another part fills", 6, {{kTurretRow, 40}}, kTurretRow, 44, none, false},
        {"clear of it", 6, {{kTurretRow, 40}}, kTurretRow, 48, none, true},
        {"a forward bridge ahead of the aft bridge", 6, {{kAftBridgeRow, 30}}, kBridgeRow, 60, none, true},
        {"a forward bridge behind the aft bridge", 6, {{kAftBridgeRow, 60}}, kBridgeRow, 30, none, false},
        {"an aft bridge ahead of the forward bridge", 6, {{kBridgeRow, 30}}, kAftBridgeRow, 60, none, false},
        {"a forward bridge behind a funnel", 6, {{kFunnelRow, 60}}, kBridgeRow, 30, none, false},
        {"a turbine with no machinery ahead", 6, {}, kTurbineRow, 40, none, false},
        {"a turbine with machinery ahead", 6, {{kBoilerRow, 60}}, kTurbineRow, 40, none, true},
        {"a turbine with machinery only behind", 6, {{kBoilerRow, 20}}, kTurbineRow, 40, none, false},
        {"torpedoes two cells apart on a heavy cruiser",
         14,
         {{kTorpedoRow, 40}},
         kTorpedoRow,
         44,
         none,
         true},
        {"torpedoes closer on a heavy cruiser", 14, {{kTorpedoRow, 40}}, kTorpedoRow, 43, none, false},
        {"as close on a battleship", 6, {{kTorpedoRow, 40}}, kTorpedoRow, 43, none, true},
        {"a submarine's catapult behind its bridge", 27, {{kBridgeRow, 60}}, kCatapultRow, 40, none, true},
        {"a submarine's catapult with no bridge ahead",
         27,
         {{kBridgeRow, 30}},
         kCatapultRow,
         40,
         none,
         false},
        {"a submarine's bridge further ahead of its catapult",
         27,
         {{kBridgeRow, 60}, {kCatapultRow, 40}},
         kBridgeRow,
         70,
         none,
         true},
        {"a submarine's bridge behind its catapult",
         27,
         {{kBridgeRow, 60}, {kCatapultRow, 40}},
         kBridgeRow,
         20,
         none,
         false},
    };
    for (const Case& c : cases) {
        begin(c.hull);
        for (const auto& [row, x] : c.placed)
            ASSERT_GE(add(row, x, 1), 0) << c.what;
        PlacedPart p = at(c.row, c.x, 2);
        c.change(p);
        EXPECT_EQ(checkPlacement(p), c.allowed) << c.what;
    }
}

TEST_F(DesignRulesTest, APartBeingMovedDoesNotStandInItsOwnWay) {
    begin();
    const int n = add(kTurretRow, 40);
    ASSERT_GE(n, 0);
    const PlacedPart nudged = at(kTurretRow, 42);
    EXPECT_FALSE(checkPlacement(nudged));
    EXPECT_TRUE(checkPlacement(nudged, static_cast<WORD>(n)));
}

// Opens the hull's masks to every class from row `firstRow` down and across the whole breadth, so
// that parts reach each edge of the grid.
void openHull(WorkingDesign& d, int firstRow) {
    d.hull.planMask.fill(0);
    std::fill(d.hull.planMask.begin() + firstRow * kGridLength, d.hull.planMask.end(), BYTE{0xFF});
    d.hull.sideMask.fill(0xFF);
}

// Marks a cell filled by entry n (a part of the code) without laying the design out.
void fill(WorkingDesign& d, BYTE n, int x, int y, int z, const PartCode& c) {
    d.parts()[n] = emptyPlacedPart();
    d.parts()[n].row = kTurretRow;
    d.parts()[n].code = c;
    d.parts()[n].boxX = static_cast<BYTE>(x);
    d.grid[gridIndex(x, y, z)] = n;
}

TEST_F(DesignRulesTest, OnHeavyCruisersTorpedoesAndMachineryMayShareCells) {
    struct Case {
        const char* what;
        BYTE hull;
        PartCode inTheWay;
        bool allowed;
    };
    const Case cases[] = {
        {"torpedoes on a heavy cruiser", 14, code(0, 4, 3), true},
        {"torpedoes on a battleship", 6, code(0, 4, 3), false},
        {"a gun on a heavy cruiser", 14, code(0, 0, 3), false},
    };
    for (const Case& c : cases) {
        WorkingDesign& d = begin(c.hull);
        const PlacedPart boiler = at(kBoilerRow, 40, 8);
        fill(d, 10, 41, 25, 15, c.inTheWay);
        EXPECT_EQ(checkPlacement(boiler), c.allowed) << c.what;
    }
}

TEST_F(DesignRulesTest, AtTheGridsEdgesNothingIsReadOutsideIt) {
    // Each case puts a part where a read past the edge would land in the flat grid, so that a
    // read outside it would refuse the placement.
    struct Case {
        const char* what;
        BYTE hull;
        int firstRow; // of the opened masks
        WORD row;
        int x, y, z;
        std::vector<std::pair<std::array<int, 3>, PartCode>> filled;
        bool allowed;
        int sideClearFrom = kGridRows; // the side mask's layers from this one on admit nothing
        int view = -1, place = -1;     // the row's flags in place of its own
    };
    const Case cases[] = {
        // An inset hangar in the top row: the row above it is no hull and no part (read in the flat
        // grid, it would be the keel row of the layer before).
        {"a hangar in the top row", 6, 0, kHangarRow, 40, 0, 10, {{{40, 27, 9}, code(1, 8, 0)}}, true},
        // Torpedoes of a heavy cruiser at either end: two cells past them would be the far end of
        // the rows above and below.
        {"torpedoes at the stern", 14, 6, kTorpedoRow, 0, 5, 20, {{{154, 4, 20}, code(0, 4, 3)}}, true},
        {"torpedoes at the bow", 14, 6, kTorpedoRow, 154, 5, 20, {{{1, 6, 20}, code(0, 4, 3)}}, true},
        {"torpedoes at the bow with others beside them",
         14,
         6,
         kTorpedoRow,
         150,
         5,
         20,
         {{{148, 5, 20}, code(0, 4, 3)}},
         false},
        // A part hung over the side needs hull in the layer under it and none in its own: in layer
        // 0 the layer under it is outside (read in the flat mask, it would be the plan mask's last
        // row, all hull).
        {"hung over the side in layer 0", 6, 5, kSideMountRow, 40, 5, 0, {}, false, 0, kViewOutboard, 0},
        {"hung over the side in layer 1", 6, 5, kSideMountRow, 40, 5, 1, {}, true, 1, kViewOutboard, 0},
        // A part under the deck needs no hull in the layer past it: past the last layer there is
        // none.
        {"under the deck against the last layer",
         6,
         5,
         kSideMountRow,
         40,
         5,
         26,
         {},
         true,
         kGridRows,
         0,
         kPlaceUnderDeck},
        {"under the deck a layer short of it",
         6,
         5,
         kSideMountRow,
         40,
         5,
         25,
         {},
         false,
         kGridRows,
         0,
         kPlaceUnderDeck},
    };
    for (const Case& c : cases) {
        WorkingDesign& d = begin(c.hull);
        openHull(d, c.firstRow);
        std::fill(d.hull.sideMask.begin() + c.sideClearFrom * kGridLength, d.hull.sideMask.end(), BYTE{0});
        if (c.view >= 0) d.hull.partList[c.row].viewFlags = static_cast<BYTE>(c.view);
        if (c.place >= 0) d.hull.partList[c.row].placeFlags = static_cast<BYTE>(c.place);
        BYTE n = 10;
        for (const auto& [cell, partCode] : c.filled)
            fill(d, n++, cell[0], cell[1], cell[2], partCode);
        PlacedPart p = at(c.row, std::min(c.x, 100));
        const int dx = c.x - p.x;
        p.x = static_cast<BYTE>(c.x);
        p.boxX = static_cast<BYTE>(p.boxX + dx);
        p.y = p.boxY = static_cast<BYTE>(c.y);
        p.z = p.boxZ = static_cast<BYTE>(c.z);
        EXPECT_EQ(checkPlacement(p), c.allowed) << c.what;
    }
}

TEST_F(DesignRulesTest, AddingAPartIsRefusedPastItsShapesLimitOrTheLastFreeEntry) {
    WorkingDesign& d = begin();
    EXPECT_EQ(add(kBridgeRow, 60), 0);
    EXPECT_EQ(add(kBridgeRow, 90), -1);
    ASSERT_EQ(prompts_.notices.size(), 1u);
    EXPECT_EQ(prompts_.notices[0], sj("現部品はこれ以上配置できません"));

    // Entries 0-112 all taken: the 114th part finds no entry, whatever its shape.
    for (WORD n = 1; n < kHandPlacedParts; ++n)
        d.parts()[n] = at(kSideMountRow, 20 + n % 100);
    EXPECT_EQ(findFreePartEntry(), -1);
    EXPECT_EQ(add(kTurretRow, 40), -1);
    ASSERT_EQ(prompts_.notices.size(), 2u);
    EXPECT_EQ(prompts_.notices[1], sj("搭載個数を超えました"));
    d.parts()[57] = emptyPlacedPart();
    EXPECT_EQ(findFreePartEntry(), 57);
    EXPECT_EQ(add(kTurretRow, 40), 57);
}

TEST_F(DesignRulesTest, ASubmarinesTorpedoesKeepToOneRoomAtEachEnd) {
    struct Case {
        const char* what;
        int first, second;
        bool allowed;
    };
    // The fixture's plan mask admits class bit 0 from x 78 on (the bow), bit 2 before it.
    const Case cases[] = {
        {"bow and stern", 40, 100, true},
        {"two in the bow", 90, 100, false},
        {"two in the stern", 30, 50, false},
    };
    for (const Case& c : cases) {
        begin(27);
        prompts_.notices.clear();
        PlacedPart first = at(kTorpedoRow, c.first);
        PlacedPart second = at(kTorpedoRow, c.second);
        // Down in the hull, where the masks tell the rooms apart.
        first.y = second.y = 20;
        ASSERT_EQ(addPlacedPart(first), 0) << c.what;
        EXPECT_EQ(addPlacedPart(second) >= 0, c.allowed) << c.what;
        if (!c.allowed) {
            EXPECT_EQ(prompts_.notices, std::vector<std::string>{sj("その区画には既に配置されています")});
        }
    }
}

TEST_F(DesignRulesTest, FunnelGradesFollowTheBoilerCountByHull) {
    struct Case {
        BYTE hull;
        int count;
        BYTE grade;
    };
    const Case cases[] = {
        {4, 4, 0},   {4, 5, 1},  {6, 2, 0},  {6, 3, 1},  {6, 8, 1},   {6, 9, 2},
        {6, 14, 3},  {6, 15, 4}, {14, 4, 0}, {14, 5, 1}, {20, 10, 2}, {20, 12, 3},
        {20, 13, 4}, {23, 1, 0}, {23, 2, 1}, {23, 4, 2}, {23, 5, 3},  {26, 20, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(funnelGrade(c.hull, c.count), c.grade) << int(c.hull) << " " << c.count;
}

TEST_F(DesignRulesTest, EachBoilerRunRaisesOneFunnelOverIt) {
    struct Case {
        const char* what;
        BYTE hull;
        std::vector<int> boilers;                // anchor x, in the order added
        std::vector<std::array<int, 3>> funnels; // grade, first x, end x
    };
    const Case cases[] = {
        // Paired boilers count two each: four in a run make 8 on a battleship.
        {"a battleship's run of four", 6, {20, 26, 32, 38}, {{1, 20, 44}}},
        {"a battleship's two runs", 6, {20, 26, 60}, {{1, 20, 32}, {0, 60, 66}}},
        {"a destroyer's single boiler", 23, {30}, {{1, 30, 36}}},
        {"a destroyer's run of three", 23, {30, 36, 42}, {{3, 30, 48}}},
        {"no funnels on a submarine", 27, {30}, {}},
    };
    for (const Case& c : cases) {
        WorkingDesign& d = begin(c.hull);
        for (int x : c.boilers)
            ASSERT_GE(add(kBoilerRow, x, 8), 0) << c.what;
        std::vector<std::array<int, 3>> made;
        for (WORD n = kFirstFunnelPart; n < kFirstFunnelPart + kFunnelParts; ++n) {
            const PlacedPart& f = d.parts()[n];
            if (f.empty()) continue;
            EXPECT_EQ(f.code[1], 19) << c.what;
            EXPECT_EQ(f.row, kFunnelRow + f.code[2]) << c.what;
            EXPECT_EQ(d.cell(f.boxX, f.boxY, f.boxZ), n) << c.what << ": laid out";
            made.push_back({f.code[2], f.code[3], f.code[4]});
        }
        EXPECT_EQ(made, c.funnels) << c.what;
        EXPECT_TRUE(prompts_.notices.empty()) << c.what;
    }
}

TEST_F(DesignRulesTest, ABoilerWhoseFunnelCannotStandIsRefusedAndUndone) {
    WorkingDesign& d = begin();
    ASSERT_EQ(add(kBoilerRow, 20, 8), 0);
    ASSERT_EQ(add(kTurretRow, 40), 1); // on the deck where the next run's funnel would stand
    const PlacedParts before = d.parts();
    EXPECT_EQ(add(kBoilerRow, 40, 8), -1);
    EXPECT_EQ(prompts_.notices, std::vector<std::string>{sj("煙突配置ができません")});
    for (WORD n = 0; n < kPlacedParts; ++n)
        EXPECT_EQ(d.parts()[n].row, before[n].row) << n;
    EXPECT_EQ(d.parts()[kFirstFunnelPart].code[3], 20);
    EXPECT_EQ(d.cell(40, 24, 14), kEmptyCell);
    EXPECT_EQ(d.equipment[8].count, 2);

    // Moving the boiler there is refused alike: it stays where it was, its funnel over it.
    prompts_.notices.clear();
    EXPECT_EQ(addPlacedPart(at(kBoilerRow, 40, 8), 0), -1);
    EXPECT_EQ(prompts_.notices, std::vector<std::string>{sj("煙突配置ができません")});
    EXPECT_EQ(d.parts()[0].x, 20);
    EXPECT_EQ(d.parts()[kFirstFunnelPart].code[3], 20);
    EXPECT_EQ(d.cell(40, 24, 14), kEmptyCell);
    EXPECT_EQ(d.cell(20, 24, 14), 0);
}

TEST_F(DesignRulesTest, TurbinesGoWhenTheMachineryAheadOfThemMovesBehind) {
    WorkingDesign& d = begin();
    const int boiler = add(kBoilerRow, 60, 8);
    ASSERT_GE(boiler, 0);
    const int behind = add(kTurbineRow, 10);
    const int between = add(kTurbineRow, 40);
    ASSERT_GE(behind, 0);
    ASSERT_GE(between, 0);
    EXPECT_EQ(d.equipment[12].count, 2);
    // The boiler moves between them: the turbine left without machinery ahead goes.
    PlacedPart moved = at(kBoilerRow, 20, 8);
    ASSERT_EQ(addPlacedPart(moved, static_cast<WORD>(boiler)), boiler);
    EXPECT_EQ(d.equipment[12].count, 1);
    EXPECT_FALSE(d.parts()[static_cast<std::size_t>(behind)].empty());
    EXPECT_TRUE(d.parts()[static_cast<std::size_t>(between)].empty());
    EXPECT_EQ(d.parts()[static_cast<std::size_t>(boiler)].x, 20);
}

TEST_F(DesignRulesTest, ASubmarinesLastForwardBridgeTakesItsCatapultsWithIt) {
    WorkingDesign& d = begin(27);
    const int bridge = add(kBridgeRow, 60);
    const int catapult = add(kCatapultRow, 40);
    ASSERT_GE(bridge, 0);
    ASSERT_GE(catapult, 0);
    removePlacedPart(static_cast<WORD>(bridge));
    EXPECT_TRUE(d.parts()[static_cast<std::size_t>(catapult)].empty());
    EXPECT_EQ(d.equipment[18].count, 0);
    // On a surface ship the catapult stays.
    WorkingDesign& s = begin(6);
    const int b2 = add(kBridgeRow, 60);
    const int c2 = add(kCatapultRow, 40);
    removePlacedPart(static_cast<WORD>(b2));
    EXPECT_FALSE(s.parts()[static_cast<std::size_t>(c2)].empty());
}

TEST_F(DesignRulesTest, ThePartListStepsToTheNextMatchingRowAndStopsAtItsEnds) {
    begin();
    const PartCode funnels = code(4, 19, 255);
    struct Case {
        WORD from, button, to;
    };
    const Case cases[] = {
        {kFunnelRow, kPartListDown, kFunnelRow + 1},
        {kFunnelRow + 4, kPartListDown, kFunnelRow + 4},
        {kFunnelRow + 2, kPartListUp, kFunnelRow + 1},
        {kFunnelRow, kPartListUp, kFunnelRow},
        {0, kPartListDown, kFunnelRow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchDesignPartList(funnels, c.from, c.button), c.to) << c.from << " " << c.button;
}

// Slots counted as the layout would count them, and the hull's weight limit.
void equip(WorkingDesign& d, std::initializer_list<std::pair<BYTE, BYTE>> slotKinds) {
    for (auto& row : d.equipment) {
        row.code = blankPartCode();
        row.count = 0;
    }
    for (const auto& [slot, kind] : slotKinds) {
        d.equipment[slot].code = code(1, kind, 0, slot);
        d.equipment[slot].count = 1;
    }
}

void nameDesign(WorkingDesign& d, const char* utf8) {
    d.hull.name.fill(0);
    const std::string text = sj(utf8);
    std::copy_n(text.begin(), std::min(text.size(), d.hull.name.size()), d.hull.name.begin());
}

TEST_F(DesignRulesTest, TheCompletionCheckNamesTheFirstThingTheDesignLacks) {
    struct Case {
        const char* what;
        BYTE hull;
        std::initializer_list<std::pair<BYTE, BYTE>> slots; // slot, kind
        DWORD weight, cost;
        const char* name;
        int fault;
    };
    const auto surface = {std::pair<BYTE, BYTE>{8, 8}, {12, 12}, {16, 16}, {17, 17}, {20, 20}};
    const Case cases[] = {
        {"a complete battleship", 6, surface, 5000, 40000, "大和型", kDesignPasses},
        {"no engine", 6, {{12, 12}, {16, 16}}, 0, 0, "大和型", kDesignNoEngine},
        {"no turbine", 6, {{8, 8}, {16, 16}, {17, 17}, {20, 20}}, 0, 0, "大和型", kDesignNoTurbine},
        {"a Walter engine needs no turbine",
         23,
         {{9, 9}, {16, 16}, {17, 17}, {20, 20}},
         0,
         0,
         "甲型",
         kDesignPasses},
        {"no forward bridge", 6, {{8, 8}, {12, 12}, {17, 17}}, 0, 0, "大和型", kDesignNoForwardBridge},
        {"no aft bridge", 14, {{8, 8}, {12, 12}, {16, 16}}, 0, 0, "大和型", kDesignNoAftBridge},
        {"no searchlight", 20, {{8, 8}, {12, 12}, {16, 16}, {17, 17}}, 0, 0, "大和型", kDesignNoSearchlight},
        {"an aviation battleship without a hangar",
         12,
         {{8, 8}, {12, 12}, {14, 14}, {16, 16}, {17, 17}, {20, 20}},
         0,
         0,
         "伊勢型",
         kDesignNoHangar},
        {"a carrier without a bridge",
         0,
         {{8, 8}, {12, 12}, {14, 14}, {15, 15}},
         0,
         0,
         "赤城型",
         kDesignNoBridge},
        {"a light carrier on boilers needs none",
         4,
         {{8, 8}, {12, 12}, {14, 14}, {15, 15}},
         0,
         0,
         "鳳翔型",
         kDesignPasses},
        {"a carrier without an elevator", 0, {{8, 8}, {12, 12}, {16, 16}}, 0, 0, "赤城型", kDesignNoElevator},
        {"a diesel submarine without a motor",
         27,
         {{8, 8}, {13, 13}, {16, 16}},
         0,
         0,
         "伊型",
         kDesignNoMotor},
        {"without a battery", 27, {{8, 8}, {11, 11}, {16, 16}}, 0, 0, "伊型", kDesignNoBattery},
        {"a nuclear submarine without a turbine", 27, {{10, 10}, {16, 16}}, 0, 0, "伊型", kDesignNoTurbine},
        {"at the weight limit", 6, surface, 9000, 0, "大和型", kDesignPasses},
        {"over it", 6, surface, 9001, 0, "大和型", kDesignOverweight},
        {"a cost above 40,000", 6, surface, 0, 40001, "大和型", kDesignTooCostly},
        {"an empty name", 6, surface, 0, 0, "", kDesignNoName},
        {"a name of full-width spaces", 6, surface, 0, 0, "　　　　　　　　　　", kDesignNoName},
        {"full-width spaces before a character", 6, surface, 0, 0, "　　甲", kDesignPasses},
    };
    for (const Case& c : cases) {
        WorkingDesign& d = begin(c.hull);
        equip(d, c.slots);
        const std::size_t limitAt = hullParameterAt(c.hull) + kHullLimitAt;
        d.parameters[limitAt] = 9000 & 0xFF;
        d.parameters[limitAt + 1] = 9000 >> 8;
        nameDesign(d, c.name);
        EXPECT_EQ(findDesignFault(d, c.weight, c.cost), c.fault) << c.what;
    }
}

TEST_F(DesignRulesTest, AFailedCheckShowsItsMessageAndMayGiveTheDesignUp) {
    struct Case {
        bool mayAsk;
        int answer;
        int result;
        int asked;
    };
    const Case cases[] = {{false, 1, 0, 0}, {true, 0, 0, 1}, {true, 1, -1, 1}};
    for (const Case& c : cases) {
        WorkingDesign& d = begin();
        equip(d, {{8, 8}, {12, 12}, {16, 16}, {17, 17}, {20, 20}});
        nameDesign(d, "大和型");
        setDesignTotals(0, 40001);
        prompts_ = Prompts{};
        prompts_.answer = c.answer;
        EXPECT_EQ(checkDesign(c.mayAsk), c.result);
        EXPECT_EQ(prompts_.notices, std::vector<std::string>{sj("この様な艦は我が国力では建造できません")});
        EXPECT_EQ(prompts_.asked, c.asked);
        setDesignTotals(0, 100);
        EXPECT_EQ(checkDesign(c.mayAsk), 1);
    }
}

} // namespace

namespace {

// On the build's design data: every part of a hull's list placed where the pointer first stands it
// on the hull, alone on the design, passes the rules (but those that need another part first), and
// a boiler raises its funnel.
class DesignRulesOnHullsTest : public ::testing::TestWithParam<int> {
  protected:
    void TearDown() override {
        resetDesignPrompts();
        freeWorkingDesign();
    }

    qorv::test::NoGameReadout noGame_;
};

TEST_P(DesignRulesOnHullsTest, EveryPartStandsWhereThePointerPutsIt) {
    const BYTE hullKind = static_cast<BYTE>(GetParam());
    readInstallPaths();
    if (findGameFile("hlg55.ktq").empty() || findGameFile("PAL.KTQ").empty())
        QORV_MISSING("the design data set in the build's data tree");
    ASSERT_EQ(loadGamePalette(), 1);
    loadDesignHull(hullKind);
    const WorkingDesign& d = *getWorkingDesign();
    const bool submarine = hullClassOf(hullKind) == HullClass::Submarine;
    int tried = 0;
    for (WORD r = 0; r < d.hull.listRows; ++r) {
        const PartCode& c = d.hull.partList[r].code;
        // Turbines and motors need machinery ahead, a submarine's catapult its bridge.
        if ((c[0] == 2 && (c[1] == 11 || c[1] == 12)) || (submarine && c[1] == 18)) continue;
        const PlacedPart p = standingCandidate(r, midshipsOutward());
        if (p.empty()) continue;
        ++tried;
        EXPECT_TRUE(checkPlacement(p)) << "hull " << int(hullKind) << " row " << r << " kind " << int(c[1])
                                       << " at " << int(p.x) << "," << int(p.y) << "," << int(p.z);
    }
    EXPECT_GT(tried, 10);
}

TEST_P(DesignRulesOnHullsTest, ABoilerRaisesItsFunnel) {
    const BYTE hullKind = static_cast<BYTE>(GetParam());
    if (hullKind < 4 || hullKind > 26) return; // fleet carriers and submarines have no funnels
    readInstallPaths();
    if (findGameFile("hlg55.ktq").empty() || findGameFile("PAL.KTQ").empty())
        QORV_MISSING("the design data set in the build's data tree");
    ASSERT_EQ(loadGamePalette(), 1);
    loadDesignHull(hullKind);
    WorkingDesign& d = *getWorkingDesign();
    std::vector<std::string> notices;
    static std::vector<std::string>* gNotices = nullptr;
    gNotices = &notices;
    setDesignPrompts({
        .notice = [](const char* t) { gNotices->push_back(t); },
        .yesNo = [](const char*) { return 0; },
        .menu = [](const std::vector<std::string>&, DWORD) { return -1; },
        .number = [](const char*, long, long) { return -1L; },
    });
    WORD boiler = 0;
    while (boiler < d.hull.listRows && d.hull.partList[boiler].code[1] != 8)
        ++boiler;
    ASSERT_LT(boiler, d.hull.listRows);
    const PlacedPart p = standingCandidate(boiler, midshipsOutward());
    ASSERT_FALSE(p.empty());
    ASSERT_GE(addPlacedPart(p), 0) << (notices.empty() ? "" : notices[0]);
    const PlacedPart& funnel = d.parts()[kFirstFunnelPart];
    ASSERT_FALSE(funnel.empty());
    EXPECT_EQ(funnel.code[1], 19);
    EXPECT_EQ(funnel.code[3], p.boxX);
    EXPECT_EQ(d.equipment[19].count, 1);
    gNotices = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Hulls, DesignRulesOnHullsTest, ::testing::Values(0, 4, 6, 12, 14, 20, 23, 27, 31));

} // namespace
