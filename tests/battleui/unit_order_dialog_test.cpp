// The unit order dialog of the battle: where it opens, the buttons by kind and situation, the
// orders (storm, multi-selection, landing), the carried marks, independence and the flag shown.
#include "battleui/unit_order_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/tactical_list_window.h"
#include "command/damage_status_dialog.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/owner_draw.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/notices.h"
#include "shell/window_placement.h"
#include "support/battle_setup_fixture.h"
#include "support/combat_fixture.h"
#include "support/env_guard.h"
#include "support/menu_clicks.h"
#include "support/tac_order_fixture.h"
#include "support/test_env.h"
#include "tactics/tactical_selection.h"
#include "tactics/unit_operations.h"

namespace {

namespace unit = qorv::test::combat_unit;

using qorv::test::TacAnswer;

// Fixture helpers for placing troops, driving the modal order dialog from callbacks the headless
// backend runs inside its loop, pressing its buttons, holding Shift and reading button lists.
class TacOrderDialogTest : public qorv::test::TacOrderTest {
  protected:
    // A troop in no squadron, its orders its own.
    static void loose(WORD country, WORD troop, WORD unit, WORD x, WORD y, BYTE layer) {
        enter(country, troop, unit, 1, x, y, layer);
        // The type is set after enter, so the troop ends up outside any squadron whatever enter
        // gave it.
        setTDtype(country, troop, kNoSquadronType);
    }
    // Actions on the open order dialog, 30 ms apart inside its loop; the last one closes it.
    static void steps(std::vector<std::function<void(HWND)>> actions) {
        auto& headless = platform::headless::backend();
        // Each action fires 30 ms after the one before it. For example, with now at 1000, three
        // actions run at 1030, 1060 and 1090, and the close runs at 1120.
        std::uint64_t at = headless.now();
        for (auto& a : actions)
            headless.scheduleAt(at += 30, [a = std::move(a)] { a(getTacOrderDialog()); });
        // This close is an extra step after every action. The null check makes it do nothing if an
        // action already ended the dialog.
        headless.scheduleAt(at + 30, [] {
            if (HWND d = getTacOrderDialog()) PostMessageA(d, WM_CLOSE, 0, 0);
        });
    }
    static void press(HWND dialog, WORD id) {
        ASSERT_NE(dialog, nullptr);
        // SendMessageA runs the click synchronously, so a later step already sees its effect. A
        // failed ASSERT here returns only from press.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    static void holdShift(bool down) {
        using K = platform::InputEvent::Kind;
        auto& headless = platform::headless::backend();
        // The key event is injected at the current time and pumped at once, so GetKeyState reports
        // it before the next button query.
        headless.injectAt(headless.now(), {down ? K::KeyDown : K::KeyUp, 0, 0, 0, VK_SHIFT, {}});
        platform::pumpReadyMessages();
    }
    static bool enabledIn(const std::array<TacOrderButton, 16>& buttons, int n, WORD id) {
        // Only the first n entries count, and the first entry with the id decides. A missing id
        // adds a non-fatal failure and is read as disabled.
        for (int i = 0; i < n; ++i)
            if (buttons[static_cast<std::size_t>(i)].id == id)
                return buttons[static_cast<std::size_t>(i)].enabled;
        ADD_FAILURE() << "no button " << id;
        return false;
    }
};

TEST_F(TacOrderDialogTest, TheDialogStaysInsideTheMainClientWithAnEvenTop) {
    struct Case {
        int x, y, wantX, wantY;
    };
    // Taken case by case: the first point is clamped to the right and bottom edges of a 1024 × 768
    // client, negatives go to 0, a top of 11 drops to the even 10, and an inside point is kept.
    const Case cases[] = {{900, 700, 1024 - kTacOrderWidth, 768 - kTacOrderHeight},
                          {-5, -3, 0, 0},
                          {10, 11, 10, 10},
                          {100, 200, 100, 200}};
    for (const Case& c : cases) {
        const POINT at = placeTacOrderDialog(c.x, c.y);
        EXPECT_EQ(at.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(at.y, c.wantY) << c.x << "," << c.y;
    }
    // The dialog itself opens there: its client's corner on the main window's client.
    loose(0, 20, unit::kShip, 100, 100, 4);
    POINT corner{};
    // The sizes are read from inside the dialog's loop, because showTacOrderDialog does not return
    // until the dialog closes.
    steps({[&](HWND d) {
        RECT outer{};
        GetWindowRect(d, &outer);
        POINT p{outer.left, outer.top};
        ScreenToClient(main_, &p);
        corner = p;
        RECT client{};
        GetClientRect(d, &client);
        EXPECT_EQ(client.right, kTacOrderWidth);
        EXPECT_EQ(client.bottom, kTacOrderHeight);
    }});
    // Both 1000 and 765 pass the edges, so the dialog is clamped as in the first case. Closed by
    // WM_CLOSE, the call returns 0.
    EXPECT_EQ(showTacOrderDialog(main_, 1000, 765, 0, 20), 0);
    EXPECT_EQ(corner.x, 1024 - kTacOrderWidth);
    EXPECT_EQ(corner.y, 768 - kTacOrderHeight);
}

TEST_F(TacOrderDialogTest, InAStormOnlyASubmarineTakesOrders) {
    loose(0, 20, unit::kSub, 100, 100, 4);
    loose(0, 21, unit::kShip, 120, 100, 4);
    loose(0, 22, unit::kBomber, 140, 100, 6);
    loose(0, 23, unit::kDivision, 160, 20, 4);
    setUDweather(kStormWeather);
    // One Ok is queued for each of the three storm notices the loop below expects.
    answer({TacAnswer::Ok, TacAnswer::Ok, TacAnswer::Ok});
    setTacOrder(main_, 0, 20, kOpSubmerged);
    EXPECT_EQ(getTDfOperation(0, 20), kOpSubmerged);
    // The submarine's order is taken without any notice.
    EXPECT_TRUE(takeShown().empty());
    for (WORD troop : {WORD{21}, WORD{22}, WORD{23}}) {
        const BYTE before = getTDfOperation(0, troop);
        setTacOrder(main_, 0, troop, kOpStandBy);
        // Every other kind keeps its operation and gets the storm notice instead.
        EXPECT_EQ(getTDfOperation(0, troop), before) << troop;
        EXPECT_EQ(takeShown(), std::vector<std::string>{"notice: 嵐の為操作不能です"}) << troop;
    }
}

TEST_F(TacOrderDialogTest, NormalGoesToEverySelectedTroopAndMarksIt) {
    for (WORD t : {WORD{30}, WORD{31}, WORD{32}}) {
        // The troops are placed at x 220, 224 and 228.
        loose(0, t, unit::kBomber, static_cast<WORD>(100 + 4 * t), 100, 6);
        applyTDoperation(0, t, kOpStandBy);
        // Clearing 0x40 first lets the checks below tell which troops the order marked.
        bresetTDstatus(0, t, 0x40);
    }
    ASSERT_EQ(addTacSelection(0, 30), 1);
    ASSERT_EQ(addTacSelection(0, 31), 1);
    // With multi-selection on, the order given to troop 30 reaches every selected troop. Troop 32
    // was never added, so it stays untouched.
    setMultiSelect(1);
    setTacOrder(main_, 0, 30, kOpAttack);
    // An aircraft unit's normal order is its air attack.
    for (WORD t : {WORD{30}, WORD{31}}) {
        EXPECT_EQ(getTDfOperation(0, t), kOpAirAttack) << t;
        EXPECT_NE(getTDstatus(0, t) & 0x40, 0) << t;
    }
    EXPECT_EQ(getTDfOperation(0, 32), kOpStandBy) << "not selected";
    EXPECT_EQ(getTDstatus(0, 32) & 0x40, 0);
}

TEST_F(TacOrderDialogTest, LandingPressedTwiceReturnsToNormal) {
    loose(0, 20, unit::kShip, 100, 100, 4);
    std::vector<int> ops;
    // Each read is a separate step, so the operation is checked after each press while the dialog
    // is still open.
    steps({[&](HWND d) { press(d, kOrderLanding); }, [&](HWND) { ops.push_back(getTDfOperation(0, 20)); },
           [&](HWND d) { press(d, kOrderLanding); }, [&](HWND) { ops.push_back(getTDfOperation(0, 20)); }});
    showTacOrderDialog(main_, 100, 100, 0, 20);
    // A second Landing press does not keep landing; it puts the ship back on its normal order,
    // kOpAttack.
    EXPECT_EQ(ops, (std::vector<int>{kOpLanding, kOpAttack}));
}

// The list window's fleets page is told when 状況 scuttles the unit, and the dialog ends with 1.
std::vector<std::pair<WPARAM, LPARAM>> gListFleets;
// A plain window procedure can capture nothing, so it records only kMsgTacListFleets into the
// global vector. Every message still goes on to DefWindowProcA.
LRESULT recordList(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgTacListFleets) gListFleets.emplace_back(wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(TacOrderDialogTest, AShipScuttledFromItsStatusRefreshesTheFleetsPage) {
    // The damage dialog draws the hull from the data tree.
    const std::filesystem::path data(QORV_DATA_DIR);
    // Without the data tree the test cannot draw the hull, so it is skipped.
    if (!std::filesystem::exists(data / "game" / "SSTATUS1.KTQ"))
        QORV_MISSING("the build's data tree is not made");
    auto src = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH", data.c_str());
    // The paths are read again under the guard here. At the end the guard is reset and the paths
    // are read once more, so later tests get the old paths back.
    readInstallPaths();
    loose(0, 20, unit::kShip, 100, 100, 4);
    gListFleets.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordList;
    wc.lpszClassName = "TacOrderTestList";
    RegisterClassA(&wc);
    HWND list = CreateWindowExA(0, "TacOrderTestList", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    // Registering the recording window in the list slot is how the dialog finds a fleets page to
    // tell.
    setWindowHandle(kTacListSlot, list);
    auto& headless = platform::headless::backend();
    const std::uint64_t t = headless.now();
    // The clicks are posted, not sent, so each one runs inside whatever modal loop is open at that
    // moment: first the order dialog, then the damage window, then the confirmation.
    headless.scheduleAt(t + 30, [] {
        PostMessageA(getTacOrderDialog(), WM_COMMAND, MAKEWPARAM(kOrderStatus, BN_CLICKED), 0);
    });
    headless.scheduleAt(t + 60, [] {
        PostMessageA(getDamageStatusWindow(), WM_COMMAND, MAKEWPARAM(kScuttleButton, BN_CLICKED), 0);
    });
    headless.scheduleAt(t + 90, [] { PostMessageA(GetActiveWindow(), WM_COMMAND, kYesId, 0); });
    // This close is only a fallback, because the scuttle is expected to end the dialog first.
    headless.scheduleAt(t + 200, [] {
        if (HWND d = getTacOrderDialog()) PostMessageA(d, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(showTacOrderDialog(main_, 100, 100, 0, 20), 1);
    EXPECT_EQ(checkTDexistence(0, 20), 0);
    ASSERT_EQ(gListFleets.size(), 1u);
    EXPECT_EQ(gListFleets[0].first, 96u);
    // The shift binds tighter than the bitwise or, so the expected lParam is 0 in the low word and
    // 16 in the high word.
    EXPECT_EQ(gListFleets[0].second, static_cast<LPARAM>(0 | 16 << 16));
    setWindowHandle(kTacListSlot, nullptr);
    DestroyWindow(list);
    src.reset();
    readInstallPaths();
}

TEST_F(TacOrderDialogTest, FourteenCarriedShowThirteenMarksTheLastTurned) {
    loose(0, 20, unit::kCarrier, 100, 100, 4);
    for (WORD t = 0; t < 14; ++t)
        embark(0, static_cast<WORD>(40 + t), unit::kCarried, 20);
    WORD keys[kOrderCarriedMarks] = {};
    bool turned = false;
    // With 14 carried, the count is capped at kOrderCarriedMarks and the turned flag reports that
    // more are carried than fit.
    EXPECT_EQ(tacOrderCarried(0, 20, keys, &turned), kOrderCarriedMarks);
    EXPECT_TRUE(turned);
    RECT strip{};
    bool armyShown = true;
    steps({[&](HWND d) {
        GetClientRect(GetDlgItem(d, kOrderCarriedAir), &strip);
        armyShown = IsWindowVisible(GetDlgItem(d, kOrderCarriedArmy)) != 0;
    }});
    showTacOrderDialog(main_, 100, 100, 0, 20);
    // Each mark is 16 pixels wide in the air strip.
    EXPECT_EQ(strip.right, 16 * kOrderCarriedMarks);
    EXPECT_FALSE(armyShown);
    // Thirteen are shown unturned.
    for (WORD t = 13; t < 14; ++t)
        killTroopData(0, static_cast<WORD>(40 + t), 0);
    EXPECT_EQ(tacOrderCarried(0, 20, keys, &turned), kOrderCarriedMarks);
    EXPECT_FALSE(turned);
}

TEST_F(TacOrderDialogTest, ExactlyOneOfIndependentAndSubordinateIsPressed) {
    const WORD fleet = fleetOf(0, {unit::kShip}, 0);
    const WORD lead = getFDnoFlagship(0, fleet);
    const WORD second = newCorpsData(0, fleet);
    // The second squadron gets a flagship ship of its own, so its troop, unlike the fleet's lead,
    // can take independence orders.
    bresetCpDstatus(0, second, 0x02);
    const WORD ship = newTroopData(0, second, unit::kShip);
    setCpDnoFlagship(0, second, ship);
    setTDnum(0, ship, 1);
    bringIn(0, getCpDnoFlagship(0, lead), 100, 100, 4);
    bringIn(0, ship, 110, 100, 4);
    int n = 0;
    const auto buttons = tacOrderButtons(0, ship, &n);
    EXPECT_TRUE(enabledIn(buttons, n, kOrderIndependent));
    EXPECT_TRUE(enabledIn(buttons, n, kOrderSubordinate));
    // Three rounds check both directions of the toggle and the return to the start. Exactly one of
    // the two buttons matches the squadron's independence at each step.
    for (int round = 0; round < 3; ++round) {
        const bool alone = checkCpDindepend(0, second) != 0;
        EXPECT_EQ(tacOrderButtonPressed(0, ship, kOrderIndependent), alone) << round;
        EXPECT_EQ(tacOrderButtonPressed(0, ship, kOrderSubordinate), !alone) << round;
        toggleCpDindependent(0, second);
        EXPECT_NE(checkCpDindepend(0, second) != 0, alone) << "both buttons toggle";
    }
    // The fleet's own flagship squadron is neither.
    const WORD flagship = getCpDnoFlagship(0, lead);
    EXPECT_FALSE(tacOrderButtonPressed(0, flagship, kOrderIndependent));
    EXPECT_FALSE(tacOrderButtonPressed(0, flagship, kOrderSubordinate));
    const auto own = tacOrderButtons(0, flagship, &n);
    EXPECT_FALSE(enabledIn(own, n, kOrderIndependent));
}

TEST_F(TacOrderDialogTest, AnEnemyUnitKeepsOnlyItsLookUpsShiftOrNot) {
    loose(1, 20, unit::kShip, 100, 100, 4);
    loose(1, 21, unit::kBomber, 100, 100, 6);
    // Shift held outside the developer mode lets nothing through.
    const qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    // Shift is held for the whole test and released at the end, so the key is not left down
    // afterwards.
    holdShift(true);
    ASSERT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    for (WORD t : {WORD{20}, WORD{21}}) {
        int n = 0;
        const auto buttons = tacOrderButtons(1, t, &n);
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i) {
            const TacOrderButton& b = buttons[static_cast<std::size_t>(i)];
            // Without developer mode, an enemy troop of either kind keeps only Ability and Status
            // enabled.
            EXPECT_EQ(b.enabled, b.id == kOrderAbility || b.id == kOrderStatus) << t << " " << b.id;
        }
    }
    {
        // With the developer mode the key orders the enemy too.
        const qorv::test::EnvGuard on("QORV_DEVELOPER", "1");
        int n = 0;
        const auto buttons = tacOrderButtons(1, 20, &n);
        EXPECT_TRUE(enabledIn(buttons, n, kOrderTarget));
    }
    holdShift(false);
}

TEST_F(TacOrderDialogTest, TheSpeedMenuOffersByKindAndRefusesAMember) {
    loose(0, 20, unit::kShip, 100, 100, 4);
    loose(0, 21, unit::kBomber, 100, 100, 6);
    loose(0, 22, unit::kDivision, 100, 20, 4);
    struct Case {
        WORD troop;
        std::uint32_t mask;
        TacAnswer row;
        WORD speed;
    };
    // Every troop starts at speed 0x1000 and is checked against the menu mask drawn for its kind
    // and the speed of the chosen row.
    const Case cases[] = {{20, 0xD8000000u, TacAnswer::Row1, 0x4000},
                          {21, 0xC0000000u, TacAnswer::Row0, 0x8000},
                          {22, 0xB8000000u, TacAnswer::Row2, 0x4000}};
    for (const Case& c : cases) {
        setTDspeedType(0, c.troop, 0x1000);
        answer({c.row});
        EXPECT_EQ(setTacSpeed(main_, 0, c.troop), 1) << c.troop;
        EXPECT_EQ(qorv::test::lastDrawnMenu().mask, c.mask) << c.troop;
        EXPECT_EQ(getTDspeedType(0, c.troop), c.speed) << c.troop;
    }
    // Cancelled: nothing changes.
    answer({TacAnswer::Dismiss});
    // The dismissed menu returns 0 and keeps the 0x4000 that the first case set.
    EXPECT_EQ(setTacSpeed(main_, 0, 20), 0);
    EXPECT_EQ(getTDspeedType(0, 20), 0x4000);
    // A squadron member is told so.
    setTDtype(0, 20, kMemberType);
    answer({TacAnswer::Ok});
    EXPECT_EQ(setTacSpeed(main_, 0, 20), 0);
    EXPECT_EQ(takeShown().back(), "notice: 従属部隊は設定できません");
    EXPECT_EQ(getTDspeedType(0, 20), 0x4000);
}

TEST_F(TacOrderDialogTest, TheButtonsFollowTheKind) {
    loose(0, 20, unit::kShip, 100, 100, 4);
    loose(0, 21, unit::kSub, 100, 100, 4);
    loose(0, 22, unit::kBomber, 100, 100, 6);
    loose(0, 23, unit::kDivision, 100, 20, 4);
    const struct {
        WORD troop;
        int count;
        WORD last;
    } cases[] = {
        {20, 10, kOrderLanding}, {21, 13, kOrderLanding}, {22, 10, kOrderReturn}, {23, 6, kOrderEmbark}};
    for (const auto& c : cases) {
        int n = 0;
        const auto buttons = tacOrderButtons(0, c.troop, &n);
        EXPECT_EQ(n, c.count) << c.troop;
        EXPECT_EQ(buttons[static_cast<std::size_t>(n - 1)].id, c.last) << c.troop;
    }
    // A division with no transport near cannot embark; no special weapons, no 特殊兵装.
    int n = 0;
    const auto division = tacOrderButtons(0, 23, &n);
    EXPECT_FALSE(enabledIn(division, n, kOrderEmbark));
    // This call reuses n and overwrites the division's count before the submarine's check.
    const auto submarine = tacOrderButtons(0, 21, &n);
    EXPECT_FALSE(enabledIn(submarine, n, kOrderSpecial));
}

TEST_F(TacOrderDialogTest, TheSmallFlagStaysOnTheSheet) {
    struct Case {
        WORD country;
        bool fleetLead;
        int flag;
    };
    // Past country 3 the flag of a squadron that does not lead would be 16 or more: none.
    for (WORD country = 4; country < 10; ++country) {
        // For a leading squadron the flag is twice the country up to country 7; from 8 on there is
        // none.
        EXPECT_EQ(smallFleetFlag(country, true), country < 8 ? 2 * country : -1) << country;
        EXPECT_EQ(smallFleetFlag(country, false), -1) << country;
    }
    // The flag of a squadron that does not lead is twice the country plus 8: country 3 gives 6
    // when leading and 14 otherwise.
    const Case cases[] = {{0, true, 0}, {0, false, 8}, {3, true, 6}, {3, false, 14}};
    for (const Case& c : cases) {
        const WORD fleet = fleetOf(c.country, {unit::kShip}, 0);
        WORD squadron = getFDnoFlagship(c.country, fleet);
        if (!c.fleetLead) {
            // As in the independence test, a second squadron with its own flagship ship stands for
            // a squadron that does not lead.
            squadron = newCorpsData(c.country, fleet);
            bresetCpDstatus(c.country, squadron, 0x02);
            const WORD t = newTroopData(c.country, squadron, unit::kShip);
            setCpDnoFlagship(c.country, squadron, t);
        }
        EXPECT_EQ(tacOrderSmallFlag(c.country, getCpDnoFlagship(c.country, squadron)), c.flag)
            << c.country << (c.fleetLead ? " lead" : " other");
    }
}

} // namespace
