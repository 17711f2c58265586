// The computer's landing search on the small battle map (support/battle_setup_fixture.h), its
// landing orders and the defence of the base's headquarters.
#include "tactics/tactical_ground_orders.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "platform/backend/headless/headless_backend.h"
#include "support/battle_setup_fixture.h"
#include "support/scripted_random.h"
#include "support/tac_ai_fixture.h"
#include "tactics/tactical_ai.h"
#include "tactics/unit_operations.h"

namespace {

using qorv::test::BattleSetupTest;
using qorv::test::ScriptedRandom;

// Mode 0 lands on the beach cell itself. Mode 1 takes a sea cell beside the beach, and its second
// draw picks the direction the search starts from: draws 0 and 3 both end on the right-hand sea
// cell (11, 11), and draw 2 ends on the one below, (10, 12).
TEST_F(BattleSetupTest, TheLandingSearchFindsTheBeachAndTheSeaBesideIt) {
    struct Case {
        int mode;
        std::vector<int> draws;
        BYTE x, y;
    };
    // The beach (10, 11) has sea to its right and below: the start direction picks one.
    const Case cases[] = {{0, {0}, 10, 11}, {1, {0, 0}, 11, 11}, {1, {0, 2}, 10, 12}, {1, {0, 3}, 11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.draws.back());
        setUDselBase(1);
        // The cell is cleared for every case because a cell set earlier is used as it stands, as
        // the known-cell case of the transport test shows, so a leftover cell would replace the
        // search.
        resetTacLandingCell();
        ScriptedRandom draws({});
        for (int d : c.draws)
            draws.add({d});
        searchLandingPoint(c.mode);
        EXPECT_EQ(draws.left(), 0u);
        // The first draw spans (0, 0), so the small map offers exactly one beach candidate and
        // that draw can only be 0.
        EXPECT_EQ(draws.asked().front(), std::make_pair(0, 0)) << "one candidate";
        BYTE cell[2] = {0, 0};
        getTacLandingCell(cell);
        EXPECT_EQ(cell[0], c.x);
        EXPECT_EQ(cell[1], c.y);
    }
}

TEST_F(BattleSetupTest, NoShipEntryCellNoLandingCell) {
    qorv::test::TacMapSpec map = qorv::test::smallBattleMap();
    // With every ship entry cell zeroed, the search sets no cell, and the cell reads back as
    // kLandingUnsearched, the value resetTacLandingCell leaves.
    map.shipEntries.fill(0);
    useMap(map);
    setUDselBase(1);
    resetTacLandingCell();
    ScriptedRandom draws({});
    searchLandingPoint(1);
    BYTE cell[2] = {0, 0};
    getTacLandingCell(cell);
    EXPECT_EQ(cell[0], kLandingUnsearched);
}

} // namespace

namespace {

using qorv::test::RangeHook;
using qorv::test::ScriptedRandom;
using qorv::test::TacAITest;
namespace unit = qorv::test::combat_unit;

// The tests expect this value in an unused target slot; the landing order writes it into squadron
// slots 2 and 3.
constexpr WORD kNone = 0xF0C0;

// Packs a point the way a squadron slot holds it, with x in the low 16 bits and y in the high
// ones, so packed(240, 400) is 240 + 400 × 65536.
DWORD packed(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

// Reads one squadron target slot as a single packed DWORD, so it can be compared with packed()
// directly.
DWORD corpsSlot(WORD country, WORD corps, WORD slot) {
    DWORD point = 0;
    getCpDtarget(country, corps, slot, &point);
    return point;
}

// Transports with troops aboard sail for the landing cell beside the beach nearest the
// headquarters: their squadron leaves the fleet, takes the cell's centre and its own place as
// target points and order 2, and its flagship's landing point is the centre + 1 on each axis.
TEST_F(TacAITest, TransportsSailForTheLandingCell) {
    // The order of these values matters because they index kSelBase below, giving base numbers 1,
    // 2, 5 and 0.
    enum class Base { Hostile, Own, UnownedWithoutHeadquarters, AtSea };
    // Where the transport stands: in its squadron, in none (225), or stationed at a base whose
    // number is also another squadron's.
    enum class Placed { InSquadron, NoSquadron, Stationed };
    // A cell (n, n) has centre 8n + 4, so (11, 11) gives 92 with landing point 93, while the known
    // edge cell (63, 63) gives 508 and its landing point stays 508.
    struct Case {
        const char* what;
        Base base;
        bool shipEntries;
        int knownCell; // -1: not searched yet; else the cell (n, n)
        BYTE weather;
        WORD type;
        bool aboard;
        BYTE order;
        WORD centre; // both axes; 0: no landing
        WORD landingPoint;
        Placed placed = Placed::InSquadron;
    };
    // The small map's beach (10, 11) lies next to the headquarters at (10, 10) with sea to its right:
    // with the lowest draws the landing cell is (11, 11), centre (92, 92).
    const Case cases[] = {
        {"a hostile base", Base::Hostile, true, -1, 0, unit::kTransport, true, 0, 92, 93},
        {"every ship entry cell 0", Base::Hostile, false, -1, 0, unit::kTransport, true, 0, 0, 0},
        {"a cell known at the map's edge", Base::Hostile, false, 63, 0, unit::kTransport, true, 0, 508, 508},
        {"the country's own base", Base::Own, true, -1, 0, unit::kTransport, true, 0, 0, 0},
        {"a base without headquarters", Base::UnownedWithoutHeadquarters, true, -1, 0, unit::kTransport, true,
         0, 0, 0},
        {"at sea", Base::AtSea, true, -1, 0, unit::kTransport, true, 0, 0, 0},
        {"a storm", Base::Hostile, true, -1, 5, unit::kTransport, true, 0, 0, 0},
        {"a storm, kind bit 0x20", Base::Hostile, true, -1, 5, unit::kSub, true, 0, 92, 93},
        {"nothing aboard", Base::Hostile, true, -1, 0, unit::kTransport, false, 0, 0, 0},
        {"landing already", Base::Hostile, true, -1, 0, unit::kTransport, true, kOpLanding, 0, 0},
        {"in no squadron", Base::Hostile, true, -1, 0, unit::kTransport, true, 0, 0, 0, Placed::NoSquadron},
        {"stationed", Base::Hostile, true, -1, 0, unit::kTransport, true, 0, 0, 0, Placed::Stationed},
    };
    // A squadron the stationed transport's base number also names.
    const WORD other = getFDnoFlagship(1, fleetOf(1, {unit::kTransport}, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorv::test::TacMapSpec map = qorv::test::smallBattleMap();
        if (!c.shipEntries) map.shipEntries.fill(0);
        useMap(map);
        constexpr std::array<BYTE, 4> kSelBase = {1, 2, 5, 0};
        setUDselBase(kSelBase[static_cast<std::size_t>(c.base)]);
        setUDweather(c.weather);
        resetTacLandingCell();
        // A known cell is used without a search, so the edge case still lands even though every
        // ship entry cell is zeroed.
        if (c.knownCell >= 0)
            setTacLandingCell(static_cast<BYTE>(c.knownCell), static_cast<BYTE>(c.knownCell));

        // The squadron is the one named as flagship of the fleet that fleetOf returns, and the
        // transport is that squadron's own flagship.
        const WORD fleet = fleetOf(1, {c.type}, 0);
        const WORD corps = getFDnoFlagship(1, fleet);
        const WORD transport = getCpDnoFlagship(1, corps);
        // (240, 400) is the transport's place, which a landing order must copy into squadron slot
        // 1.
        bringIn(1, transport, 240, 400, 4);
        ASSERT_EQ(setTTTcorps(1, corps), 1);
        if (c.order != 0) setTDfOperation(1, transport, c.order);
        if (c.aboard) embark(1, 50, unit::kDivision, transport);
        // Both squadrons start with (300, 300) in slot 0, so a slot rewritten when no order should
        // be given shows up as a change.
        const DWORD before = packed(300, 300);
        setCpDtarget(1, corps, 0, &before);
        setCpDtarget(1, other, 0, &before);
        // The other squadron's order is cleared so that any order written to it by mistake is
        // caught at the check below.
        setCpDfOperation(1, other, 0);
        if (c.placed == Placed::NoSquadron) setTDnoCorps(1, transport, kNoSquadron);
        // A stationed transport has type 4 and carries its base number in the squadron field; that
        // number equals the other squadron's, and that squadron must stay untouched.
        if (c.placed == Placed::Stationed) {
            setTDtype(1, transport, 4);
            setTDnoCorps(1, transport, other);
        }
        // The message box log is emptied so the check after the order sees only messages the order
        // itself raised, such as a range error.
        platform::headless::backend().clearMessageBoxLog();
        const std::array<TacAIUnit, 1> units = {{{kTacClassTransport, transport}}};
        setTacAIUnits(units);
        {
            // Every draw returns the lowest value of its range, and with this small map that leads
            // the search to cell (11, 11).
            RangeHook hook(qorv::test::lowestDraw);
            orderTacLanding(1);
        }
        WORD landingPoint[2] = {0, 0};
        getTDlandinPoint(1, transport, landingPoint);
        EXPECT_TRUE(platform::headless::backend().messageBoxLog().empty()) << "no range error";
        EXPECT_EQ(getCpDfOperation(1, other), 0) << "no order for an unrelated squadron";
        EXPECT_EQ(corpsSlot(1, other, 0), before);
        // When there is no landing, the squadron stays in its fleet with order 0 and slot 0 still
        // at (300, 300).
        if (c.centre == 0) {
            EXPECT_EQ(checkCpDindepend(1, corps), 0);
            EXPECT_EQ(getCpDfOperation(1, corps), 0);
            EXPECT_EQ(corpsSlot(1, corps, 0), before);
            // With no ship entries and no known cell, the cell must still read as unsearched after
            // the order.
            if (!c.shipEntries) {
                BYTE cell[2] = {0, 0};
                getTacLandingCell(cell);
                EXPECT_EQ(cell[0], kLandingUnsearched);
            }
        } else {
            EXPECT_EQ(checkCpDindepend(1, corps), 1) << "out of its fleet";
            EXPECT_EQ(getCpDfOperation(1, corps), kOpLanding);
            EXPECT_EQ(getTDfOperation(1, transport), kOpLanding) << "applied to the members";
            // Slot 0 holds the landing cell's centre and slot 1 the transport's own place, while
            // slots 2 and 3 are emptied.
            EXPECT_EQ(corpsSlot(1, corps, 0), packed(c.centre, c.centre));
            EXPECT_EQ(corpsSlot(1, corps, 1), packed(240, 400));
            EXPECT_EQ(corpsSlot(1, corps, 2), packed(kNone, kNone));
            EXPECT_EQ(corpsSlot(1, corps, 3), packed(kNone, kNone));
            EXPECT_EQ(landingPoint[0], c.landingPoint);
            EXPECT_EQ(landingPoint[1], c.landingPoint);
        }
        clearTTT();
    }
    setUDweather(0);
}

// Defending the base, ground troops away from the headquarters' cell and not already headed there
// go to its centre: base 0's headquarters stands at cell (10, 10), units 80 to 87.
TEST_F(TacAITest, DefendersGoToTheHeadquartersCell) {
    // Cell (10, 10) spans units 80 to 87 on each axis, so (87, 80) is inside, (88, 84) lies one
    // unit past the edge, and the centre is (84, 84).
    struct Case {
        const char* what;
        BYTE selBase;
        BYTE cls;
        WORD x, y;
        // This is the unit's slot 0 before the order; a point inside the cell, such as (81, 86),
        // counts as already headed there.
        std::array<WORD, 2> slot0;
        bool aboard;
        bool sent;
    };
    const Case cases[] = {
        {"far, no target", 1, kTacClassGround, 300, 60, {kNone, kNone}, false, true},
        {"far, another target", 1, kTacClassGround, 300, 60, {200, 200}, false, true},
        {"in the cell", 1, kTacClassGround, 84, 84, {kNone, kNone}, false, false},
        {"on the cell's far corner", 1, kTacClassGround, 87, 80, {kNone, kNone}, false, false},
        {"one unit past it", 1, kTacClassGround, 88, 84, {kNone, kNone}, false, true},
        {"headed for the cell", 1, kTacClassGround, 300, 60, {81, 86}, false, false},
        {"aboard", 1, kTacClassGround, 300, 60, {kNone, kNone}, true, false},
        {"not a ground troop", 1, kTacClassTransport, 300, 60, {kNone, kNone}, false, false},
        {"at sea", 0, kTacClassGround, 300, 60, {kNone, kNone}, false, false},
        {"a base without headquarters", 2, kTacClassGround, 300, 60, {kNone, kNone}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Base number 0 is the at-sea case and 2 is a base without headquarters; neither sends a
        // defender.
        setUDselBase(c.selBase);
        enter(1, 3, unit::kDivision, 1, c.x, c.y, 0);
        if (c.aboard) setTDfCarry(1, 3);
        // Slot 0 is written in every case, as kNone when there is no target, so nothing carries
        // over from the previous case.
        setTDtarget(1, 3, c.slot0.data(), 0);
        const std::array<TacAIUnit, 1> units = {{{c.cls, 3}}};
        setTacAIUnits(units);
        ScriptedRandom draws({});
        orderTacGroundDefence(1);
        WORD slot0[2] = {0, 0};
        getTDtarget(1, 3, slot0, 0);
        // A unit that is sent goes to the centre (84, 84); any other unit keeps its slot 0 exactly
        // as written.
        const std::array<WORD, 2> expected = c.sent ? std::array<WORD, 2>{84, 84} : c.slot0;
        EXPECT_EQ(slot0[0], expected[0]);
        EXPECT_EQ(slot0[1], expected[1]);
        // newOrder is raised exactly when the unit was sent and stays clear otherwise.
        EXPECT_EQ(newOrder(1, 3), c.sent);
        clearTTT();
    }
}

} // namespace
