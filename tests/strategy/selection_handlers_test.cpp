// The selection handlers called as the strategic windows call them: the closing buttons of the list
// of fleets and squadrons at a base, the air squadron lists' scouting, cover and move or attack
// picks, and the aircraft a fleet carries.
#include "strategy/selection_handlers.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command/unit_selection_dialog.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "platform/sys/cp932.h"
#include "shipyard/base_supply_dialog.h"
#include "strategy/map_orders.h"
#include "strategy/unit_moves.h"
#include "support/map_order_fixture.h"

namespace {

using qorv::test::MapOrderTest;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

constexpr WORD kHere = base::kHome;

std::string hex(WORD key) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", key);
    return text;
}

class SelectionHandlersTest : public MapOrderTest {
  public:
    // One opening of the unit selection dialog: what the player chooses and the button he closes
    // it with.
    struct Opening {
        std::vector<WORD> keys;
        int button;
    };
    static std::deque<Opening> openings;
    static int menuAnswer;
    static int yes;
    static std::vector<std::string> calls;

  protected:
    void SetUp() override {
        MapOrderTest::SetUp();
        openings.clear();
        calls.clear();
        menuAnswer = -1;
        yes = 1;
        setSupplyDialogBase(kHere);
        static const SelectionCalls recorder{
            [](HWND, const char* text) { calls.push_back("notice " + cp932ToUtf8(text)); },
            [](HWND, const char* question) {
                calls.push_back("ask " + cp932ToUtf8(question));
                return yes;
            },
            [](HWND, const char* title, int, int, WORD at, WORD* keys, int* button) {
                calls.push_back("list " + cp932ToUtf8(title) + " " + std::to_string(at));
                if (openings.empty()) {
                    *button = kUnitSelectCancel;
                    return 0;
                }
                const Opening o = openings.front();
                openings.pop_front();
                for (std::size_t i = 0; i < o.keys.size(); ++i)
                    keys[i] = o.keys[i];
                *button = o.button;
                return static_cast<int>(o.keys.size());
            },
            [](HWND, int, int) {
                calls.push_back("repair or refit");
                return menuAnswer;
            },
            [](HWND, WORD key, WORD at) { calls.push_back("fuel " + hex(key) + " " + std::to_string(at)); },
            [](HWND, WORD c, WORD f, WORD at, int mode) {
                calls.push_back("fleet " + std::to_string(c) + ":" + std::to_string(f) + " " +
                                std::to_string(at) + " mode " + std::to_string(mode));
            },
            [](HWND, WORD c, WORD s, WORD at, int mode) {
                calls.push_back("squadron " + std::to_string(c) + ":" + std::to_string(s) + " " +
                                std::to_string(at) + " mode " + std::to_string(mode));
            },
            [](HWND, WORD c, WORD fleets, WORD at) {
                calls.push_back("organize " + std::to_string(c) + " " + std::to_string(fleets) + " " +
                                std::to_string(at));
                return 1;
            },
            [](HWND, int) { calls.push_back("refresh"); },
            [](WORD c, WORD b) {
                calls.push_back("list base " + std::to_string(c) + " " + std::to_string(b));
            },
            [](WORD c, WORD first, WORD count) {
                calls.push_back("list fleet " + std::to_string(c) + " " + std::to_string(first) + " " +
                                std::to_string(count));
            },
            [] { calls.push_back("view"); },
        };
        setSelectionCallsForTest(&recorder);
    }
};

std::deque<SelectionHandlersTest::Opening> SelectionHandlersTest::openings;
int SelectionHandlersTest::menuAnswer = -1;
int SelectionHandlersTest::yes = 1;
std::vector<std::string> SelectionHandlersTest::calls;

using Strings = std::vector<std::string>;

TEST_F(SelectionHandlersTest, EveryClosingButtonOfTheListAtTheBase) {
    constexpr WORD kFleet = 0x0003;
    constexpr WORD kSquadron = 0x0100 | 7;
    constexpr WORD kOther = 0x0004;
    const std::string list = "list 艦隊戦隊選択 0";
    const Strings told = {"list base 0 225", "list fleet 0 16 96"};
    auto with = [](Strings a, const Strings& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<Opening> openings;
        int menu;
        WORD result;
        Strings calls;
    };
    const Case cases[] = {
        {"取消", {{{kFleet}, kUnitSelectCancel}}, -1, kNoChosenKey, {list}},
        {"編成 with two hands none back",
         {{{kFleet, kOther}, kUnitSelectOrganize}},
         -1,
         kNoChosenKey,
         {list}},
        {"編成 with one", {{{kSquadron}, kUnitSelectOrganize}}, -1, kSquadron, {list}},
        {"編成 with none", {{{}, kUnitSelectOrganize}}, -1, kNoChosenKey, {list}},
        {"編成 on the entry for a new formation",
         {{{kNoFormationKey}, kUnitSelectOrganize}},
         -1,
         kNoChosenKey,
         with({list, "organize 0 16 0"}, told)},
        {"補給 for each but the new-formation entry",
         {{{kFleet, kNoFormationKey, kSquadron}, kUnitSelectSupply}},
         -1,
         kNoChosenKey,
         {list, "fuel 0003 0", "fuel 0107 0", "refresh"}},
        {"修理",
         {{{kFleet, kSquadron, kNoFormationKey}, kUnitSelectRepair}},
         -1,
         kNoChosenKey,
         with({list, "fleet 0:3 0 mode 0", "squadron 0:7 0 mode 0", "view", "refresh"}, told)},
        {"改装",
         {{{kSquadron}, kUnitSelectRefit}},
         -1,
         kNoChosenKey,
         with({list, "squadron 0:7 0 mode 1", "view", "refresh"}, told)},
        {"the repair menu, refit chosen",
         {{{kFleet}, kUnitSelectRepairMenu}},
         1,
         kNoChosenKey,
         with({list, "repair or refit", "fleet 0:3 0 mode 1", "view", "refresh"}, told)},
        {"the repair menu closed",
         {{{kFleet}, kUnitSelectRepairMenu}},
         -1,
         kNoChosenKey,
         {list, "repair or refit"}},
        {"a button the list does not act on", {{{kFleet}, kUnitSelectDecide}}, -1, kNoChosenKey, {list}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openings.assign(c.openings.begin(), c.openings.end());
        calls.clear();
        menuAnswer = c.menu;
        EXPECT_EQ(selectFleetForFuelLoad(nullptr), c.result);
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(openings.empty());
    }
}

TEST_F(SelectionHandlersTest, LeavingPortPutsTheChosenOutAtTheirBase) {
    const WORD fleet = fleetAt(0, 20, 12, unit::kBattleship);
    const WORD fleetSquadron = squadron_;
    putFDinPort(0, fleet, kHere);
    const WORD alone = squadronAt(0, 20, 12, unit::kSubmarine, 5);
    putCpDinPort(0, alone, kHere);
    const WORD staying = squadronAt(0, 20, 12, unit::kSubmarine, 5);
    putCpDinPort(0, staying, kHere);
    ASSERT_EQ(checkFDstay(0, fleet), 1);
    openings.push_back(
        {{fleet, static_cast<WORD>(kSquadronKeyBit | alone), kNoFormationKey}, kUnitSelectLeavePort});
    EXPECT_EQ(selectFleetForFuelLoad(nullptr), kNoChosenKey);
    const DWORD harbour = basePoint(kHere);
    DWORD at = 0;
    EXPECT_EQ(checkFDstay(0, fleet), 0);
    getFDposition(0, fleet, &at);
    EXPECT_EQ(at, harbour);
    EXPECT_EQ(checkCpDstay(0, fleetSquadron), 0) << "a fleet's squadrons leave with it";
    EXPECT_EQ(checkCpDstay(0, alone), 0);
    getCpDposition(0, alone, &at);
    EXPECT_EQ(at, harbour);
    EXPECT_EQ(checkCpDstay(0, staying), 1);
    EXPECT_EQ(calls,
              (Strings{"list 艦隊戦隊選択 0", "refresh", "view", "list base 0 225", "list fleet 0 16 96"}));
}

TEST_F(SelectionHandlersTest, SeveralAirUnitsForAMoveFollowTheOneWithTheLeastFuel) {
    setUDdayStep(0);
    const WORD a = airUnitAt(0, unit::kFighter, kHere, 900);
    const WORD b = airUnitAt(0, unit::kFighter, kHere, 300);
    const WORD c = airUnitAt(0, unit::kFighter, kHere, 600);
    const WORD busy = airUnitAt(0, unit::kFighter, kHere, 100);
    setTDstrAction(0, busy, kActionScout);
    struct Case {
        const char* what;
        std::vector<WORD> chosen;
        WORD selected; // 2040: no pick
        std::vector<WORD> listed;
    };
    const Case cases[] = {
        {"one chosen leads whatever its fuel", {a}, a, {}},
        {"the least fuel of several", {a, b, c}, b, {a, b, c}},
        {"the least fuel among the idle ones", {a, busy, c}, c, {a, c}},
        {"every one busy: no pick", {busy, busy}, 2040, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        setViewMode(kViewPlainMap);
        setSelectedUnit(255, 255);
        calls.clear();
        applyAirCorpsSelection(nullptr, static_cast<int>(k.chosen.size()), k.chosen);
        WORD country = 0, selected = 0;
        getSelectedUnit(&country, &selected);
        if (k.selected == 2040) {
            EXPECT_EQ(getViewMode(), kViewPlainMap);
            EXPECT_EQ(selected, 255);
            EXPECT_EQ(checkMultiSelect(), 0u);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        EXPECT_EQ(getViewMode(), kViewAirPick);
        EXPECT_EQ(country, 0);
        EXPECT_EQ(selected, k.selected | 0x4000);
        EXPECT_EQ(checkMultiSelect(), k.listed.empty() ? 0u : 1u);
        ASSERT_EQ(getUnitRefCount(), k.listed.size());
        for (std::size_t i = 0; i < k.listed.size(); ++i)
            EXPECT_EQ(getUnitRef(static_cast<WORD>(i)), k.listed[i]);
        EXPECT_EQ(calls, Strings{"view"});
        stepBackTargetPick();
    }
}

TEST_F(SelectionHandlersTest, ScoutingMarksTheDirectionsTakenAndSelectsTheFirstChosen) {
    setUDdayStep(0);
    const WORD north = airUnitAt(0, unit::kSeaplane, kHere, 500);
    setTDactionScout(0, north, 0);
    const WORD west = airUnitAt(0, unit::kSeaplane, kHere, 500);
    setTDactionScout(0, west, 6);
    const WORD idle = airUnitAt(0, unit::kSeaplane, kHere, 500);
    const WORD second = airUnitAt(0, unit::kSeaplane, kHere, 500);
    const std::vector<WORD> listed{north, idle, west, second};
    const std::vector<WORD> chosen{idle, second};
    applyAirScoutSelection(nullptr, 2, chosen, 4, listed);
    for (WORD d = 0; d < 8; ++d)
        EXPECT_EQ(getActionTargetMark(d), d == 0 || d == 6 ? d : 8) << d;
    WORD country = 9, selected = 0;
    getSelectedUnit(&country, &selected);
    EXPECT_EQ(country, 0);
    EXPECT_EQ(selected, idle | 0x4000);
    EXPECT_EQ(getViewMode(), kViewScoutPick);
    EXPECT_EQ(checkMultiSelect(), 1u);
    ASSERT_EQ(getUnitRefCount(), 2);
    EXPECT_EQ(getUnitRef(1), second);

    // An empty choice changes nothing.
    stepBackTargetPick();
    setSelectedUnit(255, 255);
    applyAirScoutSelection(nullptr, 0, chosen, 4, listed);
    getSelectedUnit(&country, &selected);
    EXPECT_EQ(selected, 255);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
}

TEST_F(SelectionHandlersTest, DirectCoverAsksOnceForAll) {
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        yes = answer;
        calls.clear();
        const WORD a = airUnitAt(0, unit::kFighter, kHere, 500);
        const WORD b = airUnitAt(0, unit::kFighter, kHere, 500);
        const std::vector<WORD> chosen{a, b};
        confirmDirectCover(nullptr, 2, chosen);
        EXPECT_EQ(calls, Strings{"ask 直接援護を継続させますか"});
        for (WORD t : chosen) {
            EXPECT_EQ(getTDstrAction(0, t), kActionCover);
            EXPECT_EQ(checkTDstrActionContinue(0, t), answer);
        }
    }
    calls.clear();
    confirmDirectCover(nullptr, 0, {});
    EXPECT_TRUE(calls.empty());
}

TEST_F(SelectionHandlersTest, TheAircraftAboardAFleetOrASquadron) {
    const WORD fleet = fleetAt(0, 20, 12, unit::kCarrier);
    const WORD carrier = ship_;
    const WORD first = squadron_;
    const WORD second = newCorpsData(0, fleet);
    const WORD tender = newTroopData(0, second, unit::kTender);
    std::vector<WORD> planes;
    for (BYTE strength : {3, 4, 5}) {
        const WORD t = airUnitAt(0, unit::kFighter, kHere, 500, strength);
        loadTDonCarrier(0, t, carrier);
        planes.push_back(t);
    }
    const WORD seaplane = airUnitAt(0, unit::kSeaplane, kHere, 500, 2);
    loadTDonCarrier(0, seaplane, tender);
    const WORD ashore = airUnitAt(0, unit::kFighter, kHere, 500, 7);
    (void)ashore;

    EXPECT_EQ(countFDaircraft(0, fleet, 1), 3u + 4 + 5 + 2);
    EXPECT_EQ(countFDaircraft(0, first, 0), 3u + 4 + 5);
    EXPECT_EQ(countFDaircraft(0, second, 0), 2u);
    // The keys only while there is room; the count is whole.
    std::array<WORD, 2> keys{};
    int written = -1;
    EXPECT_EQ(countFDaircraft(0, first, 0, keys, &written), 12u);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(keys[0], planes[0]);
    EXPECT_EQ(keys[1], planes[1]);
}

} // namespace
