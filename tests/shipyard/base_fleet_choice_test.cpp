// The list of the fleets and squadrons at the supply dialog's base, called as the dialog calls it:
// every closing button, and the chosen leaving port.
#include "shipyard/base_fleet_choice.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command/unit_selection_dialog.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/unit_lists.h"
#include "platform/sys/cp932.h"
#include "shipyard/base_supply_dialog.h"
#include "strategy/unit_moves.h"
#include "support/map_order_fixture.h"

namespace {

using qorv::test::MapOrderTest;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

// The base the supply dialog is set to, which the list reports as 0 in every recorded call.
constexpr WORD kHere = base::kHome;

// Formats a key as four uppercase hex digits, e.g. 0x0107 gives "0107".
std::string hex(WORD key) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", key);
    return text;
}

// The suite keeps the name it had beside the air squadron lists' handlers.
class SelectionHandlersTest : public MapOrderTest {
  public:
    // One opening of the unit selection dialog: what the player chooses and the button he closes
    // it with.
    struct Opening {
        // Keys the player chooses and the button that closes the list.
        std::vector<WORD> keys;
        int button;
    };
    // Static so the captureless callbacks in the recorder can reach them. Each test resets them in
    // SetUp.
    static std::deque<Opening> openings;
    static int menuAnswer;
    static std::vector<std::string> calls;

  protected:
    void SetUp() override {
        MapOrderTest::SetUp();
        openings.clear();
        calls.clear();
        menuAnswer = -1;
        setSupplyDialogBase(kHere);
        // Every callback appends one line to calls, so a test can compare the exact order of what
        // the list did.
        static const BaseFleetCalls recorder{
            .selectFleetsAtBase =
                [](HWND, const char* title, int, int, WORD at, WORD* keys, int* button) {
                    calls.push_back("list " + cp932ToUtf8(title) + " " + std::to_string(at));
                    // With no opening scripted, the list acts as if closed with Cancel, returning
                    // no keys.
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
            .repairOrRefit =
                [](HWND, int, int) {
                    calls.push_back("repair or refit");
                    // menuAnswer -1 stands for the menu being closed; 1 chooses refit.
                    return menuAnswer;
                },
            .loadFuel = [](HWND, WORD key,
                           WORD at) { calls.push_back("fuel " + hex(key) + " " + std::to_string(at)); },
            .repairFleet =
                [](HWND, WORD c, WORD f, WORD at, int mode) {
                    calls.push_back("fleet " + std::to_string(c) + ":" + std::to_string(f) + " " +
                                    std::to_string(at) + " mode " + std::to_string(mode));
                },
            .repairSquadron =
                [](HWND, WORD c, WORD s, WORD at, int mode) {
                    calls.push_back("squadron " + std::to_string(c) + ":" + std::to_string(s) + " " +
                                    std::to_string(at) + " mode " + std::to_string(mode));
                },
            .organize =
                [](HWND, WORD c, WORD fleets, WORD at) {
                    calls.push_back("organize " + std::to_string(c) + " " + std::to_string(fleets) + " " +
                                    std::to_string(at));
                    // Organizing reports success, which leads to the list base and list fleet
                    // notices.
                    return 1;
                },
            .refreshSupply = [](HWND, int) { calls.push_back("refresh"); },
            .notifyListBase =
                [](WORD c, WORD b) {
                    calls.push_back("list base " + std::to_string(c) + " " + std::to_string(b));
                },
            .notifyListFleet =
                [](WORD c, WORD first, WORD count) {
                    calls.push_back("list fleet " + std::to_string(c) + " " + std::to_string(first) + " " +
                                    std::to_string(count));
                },
            .resetMapView = [] { calls.push_back("view"); },
        };
        // Installs the recorder in place of the real dialogs.
        setBaseFleetCallsForTest(&recorder);
    }
};

std::deque<SelectionHandlersTest::Opening> SelectionHandlersTest::openings;
int SelectionHandlersTest::menuAnswer = -1;
std::vector<std::string> SelectionHandlersTest::calls;

using Strings = std::vector<std::string>;

TEST_F(SelectionHandlersTest, EveryClosingButtonOfTheListAtTheBase) {
    constexpr WORD kFleet = 0x0003;
    // The 0x0100 bit marks a squadron key: fuel reports it as 0107 and repair as squadron 7.
    constexpr WORD kSquadron = 0x0100 | 7;
    constexpr WORD kOther = 0x0004;
    const std::string list = "list 艦隊戦隊選択 0";
    // Notices sent after organizing, repairing or refitting.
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
    // Only one closing button returns a key: 編成 with a single squadron chosen. Supply fuels every
    // chosen key but the new-formation entry. Repair and refit give modes 0 and 1; the repair menu
    // answer 1 means refit. Cancel, a closed menu, an empty or double 編成 choice, and Decide call
    // nothing more.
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
    // The script and the recorded calls are reset for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openings.assign(c.openings.begin(), c.openings.end());
        calls.clear();
        menuAnswer = c.menu;
        EXPECT_EQ(selectFleetForFuelLoad(nullptr), c.result);
        EXPECT_EQ(calls, c.calls);
        // Every scripted opening must be used up, so the list opened exactly as often as scripted.
        EXPECT_TRUE(openings.empty());
    }
}

TEST_F(SelectionHandlersTest, LeavingPortPutsTheChosenOutAtTheirBase) {
    // fleetAt leaves the fleet's squadron in squadron_, and leaving port must take that squadron
    // along too.
    const WORD fleet = fleetAt(0, 20, 12, unit::kBattleship);
    const WORD fleetSquadron = squadron_;
    putFDinPort(0, fleet, kHere);
    const WORD alone = squadronAt(0, 20, 12, unit::kSubmarine, 5);
    putCpDinPort(0, alone, kHere);
    const WORD staying = squadronAt(0, 20, 12, unit::kSubmarine, 5);
    putCpDinPort(0, staying, kHere);
    // The fleet must really be in port before the test, or its leaving proves nothing.
    ASSERT_EQ(checkFDstay(0, fleet), 1);
    // The lone squadron's key carries kSquadronKeyMark. The new-formation entry among the chosen
    // keys must be ignored.
    openings.push_back(
        {{fleet, static_cast<WORD>(kSquadronKeyMark | alone), kNoFormationKey}, kUnitSelectLeavePort});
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
    // The squadron that was not chosen stays in port.
    EXPECT_EQ(checkCpDstay(0, staying), 1);
    EXPECT_EQ(calls,
              (Strings{"list 艦隊戦隊選択 0", "refresh", "view", "list base 0 225", "list fleet 0 16 96"}));
}

} // namespace
