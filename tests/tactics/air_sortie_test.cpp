// Starting a sortie with its refusals and wait, launching, a change of weapon load, and units
// entering at a map edge.
#include "tactics/air_sortie.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Class/window_handles.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/notices.h"
#include "shell/window_registry.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;
namespace unit = qorv::test::combat_unit;

using Events = std::vector<std::string>;

class AirSortieTest : public qorv::test::TacUnitTest {};

// From a base, the wait drops at experience 50, 100, 200 and 250 (for example, 249 waits 7 and 250
// waits 5); from a carrier the waits differ (0 waits 9, 250 waits 3).
TEST_F(AirSortieTest, TheSortieWaitShortensWithExperience) {
    setUDselBase(1);
    struct Case {
        bool fromBase;
        BYTE experience;
        WORD wait;
    };
    const Case cases[] = {
        {true, 250, 5},  {true, 255, 5},  {true, 249, 7},  {true, 201, 7},  {true, 200, 10},
        {true, 101, 10}, {true, 100, 12}, {true, 51, 12},  {true, 50, 15},  {true, 0, 15},
        {false, 60, 7},  {false, 0, 9},   {false, 101, 6}, {false, 201, 5}, {false, 250, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fromBase ? "base " : "carrier ") << int{c.experience});
        // The carrier and the aircraft are made afresh in every case, because clearTTT at the end
        // of the loop empties the battle rows.
        enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
        embark(1, 2, unit::kTorpedoPlane, 1);
        if (c.fromBase) {
            // These two fields are the only thing that sets the base cases apart from the carrier
            // cases.
            setTDtype(1, 2, 4);
            setTDnoCarrier(1, 2, 0x8002);
        }
        setTDexp(1, 2, c.experience);
        EXPECT_EQ(takeoffTDairUnit(1, 2, 0), 1);
        EXPECT_EQ(checkTDfTakeoff(1, 2), 1);
        EXPECT_EQ(getTDmCount(1, 2), c.wait);
        clearTTT();
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(AirSortieTest, ADamagedOrSubmergedCarrierOrABusyUnitCannotLaunch) {
    struct Case {
        const char* what;
        bool damaged;
        BYTE carrierLayer;
        bool supplied;
    };
    const Case cases[] = {
        {"deck damage", true, 4, false},
        {"submerged", false, 3, false},
        {"being supplied", false, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(0, 1, unit::kDeckCarrier, 2, 100, 100, c.carrierLayer);
        embark(0, 2, unit::kTorpedoPlane, 1);
        // Damage bit 0x10 stands for the deck-damage case.
        if (c.damaged) setTDstatusDamage(0, 1, 0x10);
        if (c.supplied) setTDsupply(0, 2);
        // The wait is preset to 33, so finding 33 afterwards shows that a refusal leaves it
        // untouched.
        setTDmCount(0, 2, 33);
        EXPECT_EQ(takeoffTDairUnit(0, 2, 0), 0);
        EXPECT_EQ(checkTDfTakeoff(0, 2), 0);
        EXPECT_EQ(getTDmCount(0, 2), 33);
        clearTTT();
    }
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

// A carrier field naming a troop past the table (a damaged record) launches nothing: the wait is
// not taken from troop 0's type, and nothing is reported by the accessors.
TEST_F(AirSortieTest, AUnitWhoseCarrierIsPastTheTableDoesNotTakeOff) {
    enter(0, 0, unit::kDeckCarrier, 2, 100, 100, 4); // troop 0: a carrier whose wait must not be read
    enter(0, 1, unit::kDeckCarrier, 2, 100, 100, 4);
    embark(0, 2, unit::kTorpedoPlane, 1);
    // The carrier field is written byte by byte, low byte first, which bypasses setTDnoCarrier.
    BYTE* record = troopRecordOf(0, 2);
    ASSERT_NE(record, nullptr);
    // One past the highest troop number of country 0.
    const WORD past = static_cast<WORD>(getMaxTroop(0) + 1);
    record[troop_field::kNoCarrier] = static_cast<BYTE>(past & 0xFF);
    record[troop_field::kNoCarrier + 1] = static_cast<BYTE>(past >> 8);
    setTDmCount(0, 2, 33);
    EXPECT_EQ(takeoffTDairUnit(0, 2, 0), 0);
    EXPECT_EQ(checkTDfTakeoff(0, 2), 0);
    EXPECT_EQ(getTDmCount(0, 2), 33);
    clearTTT();
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(AirSortieTest, ThePlayersOrderIsToldWhyADamagedCarrierCannotLaunch) {
    // The notice needs a main window registered under handle 0; the window and the registry are
    // released at the end.
    ASSERT_EQ(allocWindowRegistry(), 1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "SortieTestMain";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND main = CreateWindowExA(0, "SortieTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                nullptr, nullptr, nullptr);
    setWindowHandle(0, main);
    auto& headless = platform::headless::backend();
    std::vector<std::string> told;
    for (WORD carrierUnit : {unit::kDeckCarrier, unit::kCatapultShip}) {
        enter(0, 1, carrierUnit, 2, 100, 100, 4);
        setTDstatusDamage(0, 1, 0x10);
        embark(0, 2, unit::kTorpedoPlane, 1);
        // Only debug-log lines written during this case are scanned, starting from this index.
        const std::size_t from = headless.debugLog().size();
        // The click is scheduled before the call, so that it arrives 10 ticks later while the
        // notice is up.
        headless.scheduleAt(headless.now() + 10, [&headless] {
            // A click on the notice's panel acknowledges it.
            RECT r{};
            GetWindowRect(GetActiveWindow(), &r);
            using K = platform::InputEvent::Kind;
            const std::uint64_t t = headless.now();
            headless.injectAt(t, {K::MouseMove, r.left + 12, r.top + 12, 0, 0, {}});
            headless.injectAt(t, {K::MouseDown, r.left + 12, r.top + 12, 0, 0, {}});
            headless.injectAt(t + 1, {K::MouseUp, r.left + 12, r.top + 12, 0, 0, {}});
        });
        // Unlike the refusals above, the last argument here is 1, and a notice is expected.
        EXPECT_EQ(takeoffTDairUnit(0, 2, 1), 0);
        EXPECT_EQ(checkTDfTakeoff(0, 2), 0);
        for (std::size_t i = from; i < headless.debugLog().size(); ++i)
            if (headless.debugLog()[i].rfind("notice: ", 0) == 0)
                told.push_back(cp932ToUtf8(headless.debugLog()[i]));
        clearTTT();
    }
    // One notice per carrier type, in loop order: the deck carrier first, then the catapult ship.
    EXPECT_EQ(told, (std::vector<std::string>{"notice: 飛行甲板損傷のため出撃できません",
                                              "notice: 射出機損傷のため出撃できません"}));
    setWindowHandle(0, nullptr);
    DestroyWindow(main);
    freeWindowRegistry();
}

TEST_F(AirSortieTest, TheWaitCountsDownAndTheUnitLaunchesAtItsCarrier) {
    enter(0, 1, unit::kDeckCarrier, 2, 120, 200, 4);
    setTDfDirection(0, 1, 3);
    embark(0, 2, unit::kTorpedoPlane, 1);
    setTDfTakeoff(0, 2);
    // A wait of 1 reaches 0 on the first step, while the unit is still carried; the launch happens
    // on the next step.
    setTDmCount(0, 2, 1);
    stepTDtakeoff(0, 2);
    EXPECT_EQ(getTDmCount(0, 2), 0);
    EXPECT_EQ(checkTDfCarry(0, 2), 1);
    stepTDtakeoff(0, 2);
    EXPECT_EQ(checkTDfCarry(0, 2), 0);
    EXPECT_EQ(checkTDfTakeoff(0, 2), 0);
    // The unit leaves from the carrier's position with the carrier's heading of 3, at layer 5 and
    // speed 200.
    EXPECT_EQ(positionOf(0, 2), (std::vector<WORD>{120, 200}));
    EXPECT_EQ(getTDcPosition(0, 2), 5);
    EXPECT_EQ(getTDfDirection(0, 2), 3);
    EXPECT_EQ(getTDspeedType(0, 2), 0x8000);
    EXPECT_EQ(getTDspeed(0, 2), 200);
    EXPECT_EQ(takeEvents(), (Events{"全機出撃完了！！"}));

    // The carrier dived meanwhile: the sortie is called off and the unit stays aboard.
    embark(0, 3, unit::kTorpedoPlane, 1);
    setTDfTakeoff(0, 3);
    setLayer(0, 1, 3);
    stepTDtakeoff(0, 3);
    EXPECT_EQ(checkTDfTakeoff(0, 3), 0);
    EXPECT_EQ(checkTDfCarry(0, 3), 1);
    EXPECT_TRUE(takeEvents().empty());

    // The first cancel runs with no sortie pending; the second clears both the flag and the preset
    // wait of 7.
    cancelTDtakeoff(0, 2);
    setTDfTakeoff(0, 2);
    setTDmCount(0, 2, 7);
    cancelTDtakeoff(0, 2);
    EXPECT_EQ(checkTDfTakeoff(0, 2), 0);
    EXPECT_EQ(getTDmCount(0, 2), 0);
}

TEST_F(AirSortieTest, ADivisionGoesAshoreOnTheFirstLandingNeighbourUpRightDownLeft) {
    struct Case {
        const char* what;
        std::vector<std::pair<WORD, WORD>> beaches;
        std::vector<WORD> at;
    };
    // The transport stands at {100, 100}, in cell {12, 12}, and one cell is 8 pixels: the division
    // lands on the first beach found in the order up, right, down, left, so "up and left" lands
    // up, at {100, 92}.
    const Case cases[] = {
        {"up and left", {{12, 11}, {11, 12}}, {100, 92}},
        {"right and down", {{13, 12}, {12, 13}}, {108, 100}},
        {"down and left", {{12, 13}, {11, 12}}, {100, 108}},
        {"left only", {{11, 12}}, {92, 100}},
        {"none", {}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The four neighbours are reset to sea in every case, because terrain set by the previous
        // case would remain otherwise.
        for (const auto& [x, y] : {std::pair<WORD, WORD>{12, 11}, {13, 12}, {12, 13}, {11, 12}})
            setMCcode(x, y, qorv::test::kSeaTerrain);
        for (const auto& [x, y] : c.beaches)
            setMCcode(x, y, qorv::test::kBeachTerrain);
        enter(0, 1, unit::kTransport, 1, 100, 100, 4);
        setTDfDirection(0, 1, 6);
        embark(0, 2, unit::kDivision, 1);
        EXPECT_EQ(launchTDcarried(0, 2), 1);
        EXPECT_EQ(positionOf(0, 2), c.at);
        EXPECT_EQ(getTDcPosition(0, 2), 4);
        EXPECT_EQ(getTDfDirection(0, 2), 6);
        EXPECT_EQ(getTDfOperation(0, 2), 1);
        clearTTT();
    }
    // A transport at the map's edge looks only at the neighbours on the map.
    enter(0, 1, unit::kTransport, 1, 4, 4, 4);
    embark(0, 2, unit::kDivision, 1);
    EXPECT_EQ(launchTDcarried(0, 2), 1);
    EXPECT_EQ(positionOf(0, 2), (std::vector<WORD>{4, 4}));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(AirSortieTest, NoLaunchFromASubmergedCarrierOrOffTheMap) {
    enter(0, 1, unit::kDeckCarrier, 2, 100, 100, 3);
    embark(0, 2, unit::kTorpedoPlane, 1);
    EXPECT_EQ(launchTDcarried(0, 2), 0);
    EXPECT_EQ(checkTDfCarry(0, 2), 1);
    setLayer(0, 1, 4);
    // 64 cells of 8 pixels cover x from 0 to 511, so x = 512 lies off the map.
    const WORD off[2] = {512, 100};
    setTDposition(0, 1, off);
    EXPECT_EQ(launchTDcarried(0, 2), 0);
    EXPECT_EQ(checkTDfCarry(0, 2), 1);
    // With the carrier field cleared there is no carrier to launch from.
    setTDnoCarrier(0, 2, 0);
    EXPECT_EQ(launchTDcarried(0, 2), 0);
}

TEST_F(AirSortieTest, AWeaponChangeInBattleWaitsAndIsRefusedOnceTakenOff) {
    enter(0, 1, unit::kDeckCarrier, 2, 100, 100, 4);
    embark(0, 2, unit::kTorpedoPlane, 1);
    // While a sortie is pending the change is refused, and the load, wait and fuel stay as they
    // were; the change is also refused while the unit is being supplied.
    setTDfTakeoff(0, 2);
    setTDmCount(0, 2, 4);
    EXPECT_EQ(changeTDpack(0, 2, 2), 0);
    EXPECT_EQ(getTDkGunHead(0, 2, 0), 0);
    EXPECT_EQ(getTDmCount(0, 2), 4);
    EXPECT_EQ(checkTDchangePack(0, 2), 0);
    EXPECT_EQ(getTDfuel(0, 2), 0);
    resetTDfTakeoff(0, 2);
    setTDsupply(0, 2);
    EXPECT_EQ(changeTDpack(0, 2, 2), 0);
    resetTDsupply(0, 2);

    // Accepted: a wait of 60 turns, and the supply runs in full meanwhile.
    EXPECT_EQ(changeTDpack(0, 2, 2), 1);
    EXPECT_EQ(getTDkGunHead(0, 2, 0), 2);
    EXPECT_EQ(checkTDchangePack(0, 2), 1);
    EXPECT_EQ(getTDmCount(0, 2), 60);
    EXPECT_EQ(getTDfuel(0, 2), 300);
    EXPECT_EQ(getTDrestGun(0, 2, 2), 1);
    EXPECT_TRUE(takeEvents().empty());

    // As with takeoff, the wait reaches 0 on one step, and the next step ends the change and posts
    // the event.
    setTDmCount(0, 2, 1);
    stepTDchangePack(0, 2);
    EXPECT_EQ(checkTDchangePack(0, 2), 1);
    EXPECT_EQ(getTDmCount(0, 2), 0);
    stepTDchangePack(0, 2);
    EXPECT_EQ(checkTDchangePack(0, 2), 0);
    EXPECT_EQ(takeEvents(), (Events{"兵装交換終了！！"}));
}

TEST_F(AirSortieTest, AWeaponChangeOutsideABattleLoadsAtOnceAndKeepsTheWait) {
    // Mode 0 means outside a battle: the load is fitted at once, no change is left pending, and
    // the preset wait of 7 stays.
    setUDmode(0);
    makeTroop(0, 2, unit::kTorpedoPlane);
    setTDfTakeoff(0, 2);
    setTDmCount(0, 2, 7);
    EXPECT_EQ(changeTDpack(0, 2, 3), 1);
    EXPECT_EQ(getTDkGunHead(0, 2, 0), 3);
    EXPECT_EQ(getTDmCount(0, 2), 7);
    EXPECT_EQ(checkTDchangePack(0, 2), 0);
    EXPECT_EQ(getTDfuel(0, 2), 900); // full, and the extra tank's 600
}

TEST_F(AirSortieTest, AGunHeadLoadsWithAFullReloadCount) {
    makeTroop(1, 4, unit::kShip);
    // The troop must hold a tactical row before a gun head can be loaded into one of its slots.
    EXPECT_EQ(setTTTtroop(1, 4), 1);
    EXPECT_EQ(loadTDgunHead(1, 4, 2, 1), 1);
    EXPECT_EQ(getTDkGunHead(1, 4, 2), 1);
    EXPECT_EQ(getTDcCount(1, 4, 2), 255);
}

TEST_F(AirSortieTest, AUnitEntersAtTheEdgeBehindItsHeading) {
    // Heading d enters at the edge point behind it, 4 pixels inside the 512-pixel map: heading 0
    // at the bottom middle {256, 508}, heading 4 at the top middle {256, 4}.
    const std::vector<WORD> points[8] = {{256, 508}, {4, 508}, {4, 256},   {4, 4},
                                         {256, 4},   {508, 4}, {508, 256}, {508, 508}};
    for (WORD d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        makeTroop(1, static_cast<WORD>(10 + d), unit::kTorpedoPlane);
        EXPECT_EQ(setTTTtroop(1, static_cast<WORD>(10 + d)), 1);
        // Status2 bit 0x08 is set before entry, and entry is expected to clear it.
        bsetTDstatus2(1, static_cast<WORD>(10 + d), 0x08);
        placeTacTroop(1, static_cast<WORD>(10 + d), d);
        EXPECT_EQ(positionOf(1, static_cast<WORD>(10 + d)), points[d]);
        EXPECT_EQ(getTDfDirection(1, static_cast<WORD>(10 + d)), d);
        EXPECT_EQ(getTDstatus2(1, static_cast<WORD>(10 + d)) & 0x08, 0);
        EXPECT_EQ(getTDcPosition(1, static_cast<WORD>(10 + d)), 8);
        EXPECT_EQ(getTDfOperation(1, static_cast<WORD>(10 + d)), 17);
    }
    // Heading 8 is past the eight directions, so it is reported as an error that names
    // placeTacTroop.
    placeTacTroop(1, 10, 8);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"方向(placeTacTroop)\n"});
}

} // namespace
