// Target picking: the passages a fleet pick shuts and every end of the pick opens, where an air
// unit's flight starts and which window its end reopens, the cursor lines of the pick's status and
// of the targets under the pointer, the composition line, and the plain clicks that open windows.
#include "strategy/target_picking.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "command/strategic_info_window.h"
#include "command/strategic_side_windows.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/weather_grid.h"
#include "game/strategic_mode.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/day_cycle.h"
#include "strategy/map_commands.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_map_view.h"
#include "strategy/unit_moves.h"
#include "strategy/view_sel_map.h"
#include "support/campaign_fixture.h"
#include "support/map_order_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::MapOrderTest;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

// Cells are 8 pixels square and the map starts 28 pixels down; the extra 3 lands inside the cell.
// For example, at(10, 10) gives (83, 111).
LPARAM at(int x, int y) {
    return MAKELPARAM(8 * x + 3, 8 * y + 28 + 3);
}

std::string line(int n) {
    return cp932ToUtf8(getCursorLine(n));
}

// A stand-in for the main window in slot 0 that keeps what is posted to it.
class TargetPickTest : public MapOrderTest {
  protected:
    // The window procedure is DefWindowProcA, so whatever is posted stays queued for posted() to
    // read. The window is put in slot 0 so code that posts to the main window reaches it.
    void SetUp() override {
        MapOrderTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "QorvTestPickMain";
        RegisterClassA(&wc);
        main_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                nullptr);
        setWindowHandle(0, main_);
        clearCursorLines();
    }
    void TearDown() override {
        setWindowHandle(0, nullptr);
        if (main_ != nullptr) DestroyWindow(main_);
        clearCursorLines();
        setStrMoveMapEditing(0);
        MapOrderTest::TearDown();
    }
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Posted&) const = default;
    };
    // Every message queued for the window is removed, and only those from first to last are kept.
    // Calling it with 0 and 0xFFFF empties the queue before the step under test.
    std::vector<Posted> posted(UINT first, UINT last) {
        std::vector<Posted> out;
        MSG msg;
        while (PeekMessageA(&msg, main_, 0, 0, PM_REMOVE))
            if (msg.message >= first && msg.message <= last)
                out.push_back({msg.message, msg.wParam, msg.lParam});
        return out;
    }
    // The British base becomes the first passage base, owned by the country and related to Japan.
    static void suezHeldBy(BYTE owner, BYTE relation) {
        // The base is given the three-byte name and the event references are resolved again, so
        // the passage lookup finds the base.
        std::memcpy(pgetBDnamebase(base::kBritish), "SEZ", 3);
        resolveEventReferences();
        setBDnoCountry(base::kBritish, owner);
        // Only a real foreign owner gets a relation towards Japan; nobody's base and Japan's own
        // have none to set.
        if (owner < kNoOwner && owner != 0) setCDdiplo(owner, 0, relation);
    }
    // An air unit of the country aboard the ship fleetAt or squadronAt made last (for it).
    WORD airUnitAboard(WORD type, BYTE strength = 1, WORD country = 0) {
        const WORD troop = newTroopData(country, kCorpsOutsideFleet, type);
        setTDtype(country, troop, 2);
        setTDnoCarrier(country, troop, static_cast<WORD>(ship_ + 1));
        setTDnoCorps(country, troop, squadron_);
        setTDfuel(country, troop, 500);
        setTDnum(country, troop, strength);
        return troop;
    }
    // All cells from first to first + count - 1 must be open. Cells 0-1 form the first passage and
    // cells 2-5 the second.
    static bool passageOpen(int first, int count) {
        bool open = true;
        for (int i = first; i < first + count; ++i)
            open = open && checkMoveMapBit(kPassageCells[static_cast<std::size_t>(i)]) == 1;
        return open;
    }
    HWND main_ = nullptr;
};

TEST_F(TargetPickTest, AnUnfriendlyPassageIsShutDuringTheFleetPickAndOpenAfterEveryEnd) {
    struct Case {
        const char* what;
        BYTE owner, relation;
        bool shut;
    };
    const Case cases[] = {
        {"an enemy's", 2, 3, true},
        {"nobody's", kNoOwner, 0, true},
        {"a friend's", 2, 0, false},
        {"Japan's own", 0, 0, false},
    };
    // Route ends the pick by issuing the order and RouteCancel by right clicks. AttackCancel
    // starts at day step 3 and ends only by right clicks, without a click on the map.
    enum class End { Route, RouteCancel, AttackCancel };
    const WORD fleet = fleetAt(0, 136, 190, unit::kBattleship);
    for (const Case& c : cases) {
        for (End end : {End::Route, End::RouteCancel, End::AttackCancel}) {
            SCOPED_TRACE(std::string(c.what) + " end " + std::to_string(static_cast<int>(end)));
            suezHeldBy(c.owner, c.relation);
            setUDdayStep(end == End::AttackCancel ? 3 : 0);
            setSelectedUnit(0, fleet);
            notices.clear();
            startTargetPick();
            EXPECT_EQ(getViewMode(), kViewFleetPick);
            EXPECT_EQ(passageOpen(0, 2), !c.shut);
            // The second passage has no base in this scenario and stays open.
            EXPECT_TRUE(passageOpen(2, 4));
            if (end != End::AttackCancel) {
                // A click east along row 190 has to cross the passage, which gives one notice when
                // it is shut.
                click(142, 190);
                EXPECT_EQ(notices.size(), c.shut ? 1u : 0u);
            }
            if (end == End::Route) {
                issueTargetOrder();
            } else {
                // The right click is repeated until the plain map shows, however many steps the
                // pick takes to unwind.
                while (getViewMode() != kViewPlainMap)
                    onStrMapRightClick();
            }
            // Every end of the pick opens all six passage cells again, whoever holds the base.
            EXPECT_TRUE(passageOpen(0, 6));
            // After the pick the passage takes a route like any sea.
            EXPECT_EQ(checkRouteLine(point(136, 190), point(142, 190)), 1);
        }
    }
}

TEST_F(TargetPickTest, AnAirUnitsFlightStartsAtItsBaseItsCarriersUnitOrThePortThatLiesIn) {
    enum class Holder { Base, FleetAtSea, FleetInPort, SquadronAtSea, SquadronInPort, None };
    struct Case {
        const char* what;
        Holder holder;
        bool scouting;
        BYTE kind;
        bool startsAtPort;
    };
    const Case cases[] = {
        {"a land-based unit", Holder::Base, false, kOriginBase, true},
        {"a fleet at sea", Holder::FleetAtSea, false, kOriginFleet, false},
        {"a fleet in port", Holder::FleetInPort, false, kOriginBase, true},
        {"a squadron at sea", Holder::SquadronAtSea, false, kOriginSquadron, false},
        {"a squadron in port", Holder::SquadronInPort, false, kOriginBase, true},
        // Scouting reopens the carrier's unit, but its marks stand round the port, not round the
        // base number the position holds in port.
        {"scouting from a fleet in port", Holder::FleetInPort, true, kOriginFleet, true},
        {"scouting from a squadron in port", Holder::SquadronInPort, true, kOriginSquadron, true},
        // Neither at a base nor aboard: it starts where it stands, and no window waits for it.
        {"a unit in the air", Holder::None, false, kOriginOwn, false},
        {"scouting from the air", Holder::None, true, kOriginOwn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDdayStep(0);
        WORD troop = 0;
        WORD holder = 0;
        if (c.holder == Holder::Base) {
            troop = airUnitAt(0, unit::kFighter, base::kHome, 500);
        } else if (c.holder == Holder::None) {
            // A carrier field of 0 names no carrier (read as troop 0x7FFF it raised a range error).
            fleetAt(0, 300, 200, unit::kCarrier);
            troop = airUnitAboard(unit::kFighter);
            setTDnoCarrier(0, troop, 0);
            setTDnoCorps(0, troop, kCorpsOutsideFleet);
            const WORD at[2] = {40, 40};
            setTDposition(0, troop, at);
        } else {
            const bool fleet = c.holder == Holder::FleetAtSea || c.holder == Holder::FleetInPort;
            holder = fleet ? fleetAt(0, 40, 40, unit::kCarrier) : squadronAt(0, 40, 40, unit::kCarrier);
            troop = airUnitAboard(unit::kFighter);
            if (c.holder == Holder::FleetInPort) {
                ASSERT_EQ(enterFDport(0, holder, base::kHome), 1);
            }
            if (c.holder == Holder::SquadronInPort) {
                ASSERT_EQ(enterCpDport(0, holder, base::kHome), 1);
            }
        }
        setSelectedUnit(0, troop);
        if (c.scouting)
            startAirScoutPick();
        else
            startAirTargetPick();
        EXPECT_EQ(getViewMode(), c.scouting ? kViewScoutPick : kViewAirPick);
        EXPECT_EQ(getPickOriginKind(), c.kind);
        // A start at a base is reported with the home base's number and a start aboard with the
        // holder's number. A unit in the air has no index to check.
        const WORD expectedIndex = c.kind == kOriginBase ? base::kHome : static_cast<WORD>(holder);
        if (c.kind != kOriginOwn) {
            EXPECT_EQ(getPickOriginIndex(), expectedIndex);
        }
        // In port the flight starts at the port's point, even when scouting reopens the carrier's
        // unit.
        EXPECT_EQ(getAirStartPoint(), c.startsAtPort ? basePoint(base::kHome) : point(40, 40));
        // Only a target pick builds a reach table; scouting has none.
        EXPECT_EQ(getPickReachTable() != nullptr, !c.scouting);
        EXPECT_TRUE(platform::headless::backend().messageBoxLog().empty()) << "no range error on the way";
        posted(0, 0xFFFF);
        onStrMapRightClick();
        EXPECT_EQ(getViewMode(), kViewPlainMap);
        // The array is indexed by the origin kind, so kOriginBase, kOriginFleet and
        // kOriginSquadron must be 0, 1 and 2. For kOriginOwn no window is expected.
        static constexpr UINT kWindowOf[] = {kMsgMapBaseWindow, kMsgMapFleetWindow, kMsgMapSquadronWindow};
        std::vector<Posted> expected;
        if (c.kind != kOriginOwn) expected.push_back({kWindowOf[c.kind], expectedIndex, 1});
        EXPECT_EQ(posted(kMsgMapBaseWindow, kMsgMapSquadronWindow), expected);
    }
}

TEST_F(TargetPickTest, ThePointerOverSeveralTargetsShowsThreeLinePairsTheThirdElidedWhenThereAreMore) {
    struct Case {
        int fleets;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {1, {"鷹ノ浦", "  生産力   100  備蓄Ｐ   100", "第１艦隊", "   戦艦1", "", ""}},
        {2, {"鷹ノ浦", "  生産力   100  備蓄Ｐ   100", "第１艦隊", "   戦艦1", "第２艦隊", "   戦艦1"}},
        {3, {"鷹ノ浦", "  生産力   100  備蓄Ｐ   100", "第１艦隊", "   戦艦1", " ：", " ："}},
    };
    const char* names[] = {"第１艦隊", "第２艦隊", "第３艦隊"};
    setViewMode(kViewPlainMap);
    // The cell gets the several-targets code, so the pointer lists everything at (10, 10). The
    // fleets build up: each case adds one more there.
    code(10, 10, kViewSelSeveral);
    // One more fleet at the base for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fleets);
        const WORD fleet = fleetAt(0, 10, 10, unit::kBattleship);
        setFDsName(0, fleet, sj(names[c.fleets - 1]));
        clearCursorLines();
        onStrMapPointerMove(main_, at(10, 10));
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(line(n), c.lines[static_cast<std::size_t>(n)]) << n;
        EXPECT_EQ(getCursorLineColor(), kCursorWhite);
    }
}

// The status as the information window shows it, whole, the longest among them.
TEST_F(TargetPickTest, TheFleetPicksStatusLineFollowsThePointer) {
    // The settings file is pointed into a scratch directory for the information window.
    gIniPath = utf8ToCp932((qorv::test::makeScratchDir("target_pick_status") / "qorv.ini").string());
    WNDCLASSA wc{};
    // The class is registered with the real procedure and the slot's class name so that
    // openStrInfo can create it.
    wc.lpfnWndProc = strInfoWindowProc;
    wc.lpszClassName = getWindowClassName(kStrInfoSlot);
    RegisterClassA(&wc);
    const HWND info = openStrInfo();
    ASSERT_NE(info, nullptr);
    const WORD fleet = fleetAt(0, 20, 30, unit::kBattleship);
    const WORD enemy = fleetAt(1, 22, 30, unit::kUsDestroyer);
    // The two countries are set hostile in both directions.
    setCDdiplo(0, 1, 3);
    setCDdiplo(1, 0, 3);
    // A wall of closed blocks east of x 40.
    for (int y = 0; y < kStrMapHeight; y += 2)
        resetMoveMapBit(point(40, y));
    code(22, 30, kSelFleet | 1u << kSelCountryShift | enemy);
    code(21, 30, kViewSelSeveral);
    struct Case {
        const char* what;
        BYTE step;
        WORD waypoints;
        int x, y;
        const char* status;
        bool white;
    };
    // A waypoint count of 0 stands for every slot used, and kNoWaypointYet for none placed. Step 3
    // gives the attack lines in place of the movement lines.
    const Case cases[] = {
        {"open sea", 0, kNoWaypointYet, 30, 30, "移動指定可能です", true},
        {"beyond the wall", 0, kNoWaypointYet, 50, 30, "移動不可能な地点が間にあります", false},
        {"every slot used", 0, 0, 30, 30, "これ以上移動地点は指定できません", false},
        {"the enemy in reach", 3, kNoWaypointYet, 22, 30, "攻撃可能です", true},
        {"several targets", 3, kNoWaypointYet, 21, 30, "目標が複数あるため確定できません", false},
        {"out of reach", 3, kNoWaypointYet, 60, 30, "攻撃範囲外です", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDdayStep(c.step);
        setSelectedUnit(0, fleet);
        startTargetPick();
        // This is set after the pick starts, because starting the pick resets the count.
        setPickWaypoints(c.waypoints);
        clearCursorLines();
        // As the map's pointer move tells the window.
        onStrMapPointerMove(main_, at(c.x, c.y));
        // The cursor lines are pushed to the information window the way a pointer move over the
        // map does.
        notifyCursorLines();
        EXPECT_EQ(cp932ToUtf8(getStrInfoShownLine(kCursorStatusLine)), c.status);
        EXPECT_EQ(getStrInfoShownColor(), c.white ? kCursorWhite : kCursorRed);
        // The count is reset before issuing, so each case's order ends its pick.
        setPickWaypoints(kNoWaypointYet);
        issueTargetOrder();
    }
    DestroyWindow(info);
}

TEST_F(TargetPickTest, TheTargetLinesNameTheTargetShowStoresOnlyForFriendlyBasesAndTheAircraftAboard) {
    // Country 1 is set hostile towards Japan and country 2 friendly; bases of the player or a
    // friend get the longer detail line.
    setCDdiplo(1, 0, 3);
    setCDdiplo(2, 0, 0);
    // A division's strength is its men, not its count of one.
    const WORD division = divisionAt(0, unit::kDivision, base::kHome);
    // The line shows endurance slot 0 as the number of men, 500 here, not the division's count of
    // one.
    setTDendurance(0, division, 0, 500);
    // A name that fills its 20 bytes has no terminator: the line takes its first 18.
    const WORD named = divisionAt(0, unit::kDivision, base::kHome);
    const std::string fullName = sj("一二三四五六七八九十");
    // Ten two-byte characters fill all 20 bytes, so the line keeps 18 of them, that is the first
    // nine characters.
    setTDsName(0, named, reinterpret_cast<const BYTE*>(fullName.data()));
    setTDendurance(0, named, 0, 37);
    const WORD fleet = fleetAt(0, 40, 40, unit::kCarrier);
    setFDsName(0, fleet, sj("第１航空艦隊"));
    airUnitAboard(unit::kFighter, 9);
    // Another power's carrier fleet on the same spot, and a carrier squadron of its own: their
    // aircraft are counted by each unit's own country.
    const WORD theirs = fleetAt(1, 40, 40, unit::kCarrier);
    setFDsName(1, theirs, sj("太平洋艦隊"));
    // Both units go aboard the fleet made last, country 1's, giving 7 + 5 = 12 aircraft. The 9
    // aboard Japan's fleet are not added in.
    airUnitAboard(unit::kFighter, 7, 1);
    airUnitAboard(unit::kFighter, 5, 1);
    const WORD lone = squadronAt(1, 60, 40, unit::kCarrier);
    airUnitAboard(unit::kFighter, 4, 1);
    // The buffer is one byte longer than the field and zero-filled, so a full-length name still
    // ends.
    char loneName[kCorpsNameSize + 1] = {};
    getCpDsName(1, lone, loneName);
    const std::string loneText = cp932ToUtf8(loneName);
    // The log is cleared so the final check sees only boxes raised from here on.
    platform::headless::backend().clearMessageBoxLog();
    struct Case {
        const char* what;
        DWORD code;
        const char* name;
        const char* detail;
        const char* aircraft;
    };
    const Case cases[] = {
        {"another power's carrier fleet", kSelFleet | 1u << kSelCountryShift | theirs, "太平洋艦隊",
         "   空母1", "   航空機 12"},
        {"another power's carrier squadron", kSelSquadron | 1u << kSelCountryShift | lone, loneText.c_str(),
         "   空母1", "   航空機 4"},
        {"the player's base", kSelBase | base::kHome, "鷹ノ浦", "  生産力   100  備蓄Ｐ   100", ""},
        {"a friend's base", kSelBase | base::kBritish, "ミルフォード", "  生産力   100  備蓄Ｐ   100", ""},
        {"an enemy's base", kSelBase | base::kHawaii, "ハワイ", "  生産力   100", ""},
        {"nobody's base", kSelBase | base::kEmpty, "無人環礁", "  生産力   100", ""},
        {"a division", kSelArmy | division, "第一歩兵", "  人数 500人", ""},
        {"a division named to the field's end", kSelArmy | named, "一二三四五六七八九", "  人数 37人", ""},
        {"a carrier fleet", kSelFleet | fleet, "第１航空艦隊", "   空母1", "   航空機 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char name[kMapTargetTextBytes], detail[kMapTargetTextBytes], aircraft[kMapTargetTextBytes];
        describeMapTarget(c.code, name, detail, aircraft);
        EXPECT_EQ(cp932ToUtf8(name), c.name);
        EXPECT_EQ(cp932ToUtf8(detail), c.detail);
        EXPECT_EQ(cp932ToUtf8(aircraft), c.aircraft);
        // Under the pointer of the plain map the same lines fill the first two rows, and the
        // aircraft the third (the status line, which only a fleet pick writes otherwise).
        setViewMode(kViewPlainMap);
        // Each case writes its own code at (60, 60), replacing the one from the case before.
        code(60, 60, c.code);
        clearCursorLines();
        onStrMapPointerMove(main_, at(60, 60));
        EXPECT_EQ(line(0), c.name);
        EXPECT_EQ(line(1), c.detail);
        EXPECT_EQ(line(kCursorStatusLine), c.aircraft);
    }
    // Where the two carrier fleets share the spot, both are named.
    code(40, 40, kViewSelSeveral);
    clearCursorLines();
    onStrMapPointerMove(main_, at(40, 40));
    EXPECT_EQ(line(0), "第１航空艦隊");
    EXPECT_EQ(line(2), "太平洋艦隊");
    EXPECT_EQ(line(3), "   空母1");
    const auto& boxes = platform::headless::backend().messageBoxLog();
    EXPECT_TRUE(boxes.empty()) << cp932ToUtf8(boxes.empty() ? std::string() : boxes.front().text);
}

TEST(ShipCountsTest, APieceThatDoesNotFitIsShownAsDotsAndALaterShorterOneMayStillFollow) {
    struct Case {
        std::array<BYTE, 6> counts;
        const char* text;
    };
    // Kinds with a count of 0 are left out, and all zeros leave only the two leading spaces. A
    // count that does not fit the line's width is shown as dots, while a later, shorter one may
    // still be written in full.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, "  "},
        {{0, 1, 0, 0, 0, 0}, "   戦艦1"},
        {{9, 9, 9, 9, 255, 1}, "   空母9 戦艦9 巡洋艦9 駆逐艦9 潜水艦255 ・・"},
        {{9, 9, 99, 99, 255, 1}, "   空母9 戦艦9 巡洋艦99 駆逐艦99 ・・ 輸送艦1"},
        {{255, 255, 255, 255, 255, 255}, "   空母255 戦艦255 巡洋艦255 駆逐艦255 ・・ ・・"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932ToUtf8(formatShipCounts(c.counts).c_str()), c.text);
}

TEST_F(TargetPickTest, APlainClickOpensTheWindowOfWhatLiesUnderThePointer) {
    const WORD fleet = fleetAt(0, 30, 30, unit::kBattleship);
    const WORD squadron = squadronAt(1, 34, 30, unit::kUsDestroyer);
    code(10, 10, kSelBase | base::kHome);
    code(30, 30, kSelFleet | fleet);
    code(34, 30, kSelSquadron | 1u << kSelCountryShift | squadron);
    setViewMode(kViewPlainMap);
    posted(0, 0xFFFF);
    // The pixel 8 * y + 31 is the same as at(x, y), so each click lands inside its cell. The cell
    // at x 50 has no code, so it posts nothing.
    for (int x : {10, 30, 34, 50})
        onStrMapClick(main_, MAKELPARAM(8 * x + 3, 8 * (x == 10 ? 10 : 30) + 31));
    const std::vector<Posted> expected{
        {kMsgMapBaseWindow, base::kHome, 1},
        {kMsgMapFleetWindow, fleet, 1},
        {kMsgMapSquadronWindow, static_cast<WPARAM>(1u << 12 | squadron), 1},
    };
    EXPECT_EQ(posted(kMsgMapBaseWindow, kMsgMapSquadronWindow), expected);
}

TEST_F(TargetPickTest, TheDevelopersMovementMapEditingFlipsTheBlockUnderThePointer) {
    setViewMode(kViewPlainMap);
    setStrMoveMapEditing(1);
    onStrMapClick(main_, at(60, 60));
    EXPECT_EQ(checkMoveMapBit(point(60, 60)), 0);
    // The cell (61, 61) lies in the same block as (60, 60), so the second click flips that block
    // back. No window is opened while editing.
    onStrMapClick(main_, at(61, 61));
    EXPECT_EQ(checkMoveMapBit(point(60, 60)), 1);
    EXPECT_TRUE(posted(kMsgMapBaseWindow, kMsgMapSquadronWindow).empty());
}

TEST_F(TargetPickTest, TheScoutingPickHighlightsTheDirectionUnderThePointerAndOrdersItOnAClick) {
    const WORD troop = airUnitAt(0, unit::kSeaplane, base::kHome, 500);
    setSelectedUnit(0, troop);
    startAirScoutPick();
    code(12, 10, kSelScoutDir | 2);
    code(8, 10, kSelScoutDir | 6);
    onStrMapPointerMove(main_, at(12, 10));
    EXPECT_EQ(getStrMapHighlight(), 2);
    onStrMapPointerMove(main_, at(8, 10));
    EXPECT_EQ(getStrMapHighlight(), 6);
    // Off the marks the highlight stays.
    onStrMapPointerMove(main_, at(30, 30));
    EXPECT_EQ(getStrMapHighlight(), 6);
    // Even with the highlight forgotten, a click on a mark orders its direction and ends the pick.
    forgetStrMapHighlight();
    answers.yes = 0;
    onStrMapClick(main_, at(12, 10));
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    EXPECT_NE(getTDstrAction(0, troop), 0);
}

} // namespace

namespace {

// The division picks over the network bases: a road joins Japan's base 0 to America's 1, and 1 to
// America's 5.
class DivisionTargetPickTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadNavalBases();
    }
    void TearDown() override {
        resetMapOrderState();
        clearWeatherGrid();
        TinyCampaignTest::TearDown();
    }
    // Every base whose reach entry is 1 is collected, in ascending order. Without a table the list
    // is empty.
    static std::vector<WORD> marked() {
        std::vector<WORD> bases;
        const BYTE* reach = getPickReachTable();
        for (WORD b = 0; reach != nullptr && b < kReachTableSize; ++b)
            if (reach[b] == 1) bases.push_back(b);
        return bases;
    }
    // Base b stands at (100 + 10 b, 50 + b), in weather cell (10 + b, 5).
    static void storm(WORD base) { setWeatherCell(10 + base, 5, 5); }
};

TEST_F(DivisionTargetPickTest, TheBasesOfferedLeaveOutThoseUnderStorm) {
    struct Case {
        const char* what;
        WORD country, home;
        DWORD mode;
        int stormAt; // -1 none
        std::vector<WORD> offered;
    };
    // In mode 1, Japan's base 0 offers America's neighbour 1; in mode 0, America's base 1 offers
    // base 5 along the road. A storm over the offered base removes it, while one over base 3
    // changes nothing.
    const Case cases[] = {
        {"a foreign neighbour", 0, 0, 1, -1, {1}}, {"the neighbour under storm", 0, 0, 1, 1, {}},
        {"along the road", 1, 1, 0, -1, {5}},      {"along the road under storm", 1, 1, 0, 5, {}},
        {"a storm elsewhere", 1, 1, 0, 3, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearWeatherGrid();
        if (c.stormAt >= 0) storm(static_cast<WORD>(c.stormAt));
        const WORD troop = newTroopData(c.country, kCorpsOutsideFleet,
                                        c.country == 0 ? qorv::test::campaign_unit::kInfantry
                                                       : qorv::test::campaign_unit::kUsInfantry);
        // Type 4 makes the troop a division, and its corps field holds the home base that the pick
        // starts from.
        setTDtype(c.country, troop, 4);
        setTDnoCorps(c.country, troop, c.home);
        setSelectedUnit(c.country, troop);
        startDivisionTargetPick(c.mode);
        EXPECT_EQ(getViewMode(), kViewDivisionPick);
        EXPECT_EQ(getDivisionPickMode(), c.mode);
        EXPECT_EQ(getPickOriginIndex(), c.home);
        EXPECT_EQ(marked(), c.offered);
        // A right click ends the pick and drops the reach table, so the next case starts without
        // one.
        onStrMapRightClick();
        EXPECT_EQ(getPickReachTable(), nullptr);
    }
}

} // namespace
