// The unit selection dialog as the player works it: ticking rows by click and by drag, the refusals
// of each list, 全選択, scrolling, the order buttons and the 編成 rule; the grouped air view; and
// the front ends with their lists, sizes and buttons.
#include "command/unit_selection_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/surface.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/notices.h"
#include "shipyard/base_supply_dialog.h"
#include "strategy/troop_action_popup.h"
#include "support/data_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

constexpr WORD kHome = 0;    // Japan's base
constexpr WORD kForeign = 1; // America's base

// A fleet's key is the plain unit key of country and fleet number; squadronKey below ORs
// kSquadronKeyMark into the same key, so fleet 3 and squadron 3 of one country give two different
// rows.
WORD fleetKey(WORD country, WORD fleet) {
    return makeUnitKey(country, fleet);
}
WORD squadronKey(WORD country, WORD squadron) {
    return static_cast<WORD>(makeUnitKey(country, squadron) | kSquadronKeyMark);
}

// Each test builds its forces from nothing: SetUp empties them and puts the day step, mode,
// weather, supply base and the dialog's settings back to their defaults, so a layout or order mode
// set by one test never reaches the next.
class UnitSelectTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        clearForces();
        setUDdayStep(0);
        setUDmode(0);
        setUDweather(0);
        setSupplyDialogBase(kHome);
        // The settings hold the layout, fleet order mode, sortie mode and grouped view the front
        // ends read, so they are reset wholesale here rather than field by field.
        unitSelectSettings() = UnitSelectSettings{};
    }
    void TearDown() override {
        // Steps still scheduled, for instance because the dialog they were meant for never opened,
        // are dropped so they cannot act on a window of the next test; Shift is released too,
        // since several tests hold it.
        headless().clearScheduled();
        platform::setKeyDown(VK_SHIFT, false);
        NoticeTest::TearDown();
    }

    // The steps run one after another inside the dialog's loops, 20 ms apart.
    void steps(std::vector<std::function<void(HWND)>> actions) {
        // Each action is scheduled 20 ms after the one before, counted from zero: three actions
        // run at 20, 40 and 60 ms, each handed the window that is up at that moment, which is why
        // the lambdas name it d, popup, menu or question.
        std::uint64_t at = 0;
        for (auto& a : actions)
            later(at += 20, std::move(a));
    }
    static POINT centreOf(HWND dialog, int id) {
        // The control's screen rectangle is halved to its centre and then made relative to the
        // dialog's client area: a button whose screen rectangle runs from x 100 to 180 and y 50 to
        // 74 gives the screen point (140, 62) before conversion.
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dialog, &c);
        return c;
    }
    static void press(HWND dialog, int id) {
        // The button is reached by a click at its place rather than a posted command, so it must
        // actually sit at that point of the dialog for the press to land.
        const POINT c = centreOf(dialog, id);
        clickClient(dialog, c.x, c.y);
    }
    // Row r of the eight, in the client area.
    static POINT row(int r) { return {40, 8 + kUnitSelectRowHeight * r + 9}; }
    static void clickRow(HWND dialog, int r) {
        const POINT p = row(r);
        clickClient(dialog, p.x, p.y);
    }
    // Packs a client point as mouse messages carry it, y in the high word and x in the low 16
    // bits: (40, 35) becomes 0x00230028.
    static LPARAM at(POINT p) { return static_cast<LPARAM>((p.y << 16) | (p.x & 0xFFFF)); }
    // Reads the tick of rows 0 to n - 1 as isUnitSelRowTicked numbers them, so a test can compare
    // the whole state in one expectation.
    static std::vector<bool> ticks(int n) {
        std::vector<bool> out;
        for (int i = 0; i < n; ++i)
            out.push_back(isUnitSelRowTicked(i));
        return out;
    }
    // Each entry names its kind before the text, as in "notice: 補給中" or "question: 出撃を中止しますか", and
    // the tests compare the full sequence, so an extra or missing popup fails them.
    static std::vector<std::string> shown() { return shownNotices(); }
    // Answers the notice or question that is up.
    static void acknowledge(HWND popup) {
        // A notice carries an OK button and is closed with it; any other popup is taken as a
        // question and answered Yes, which is what lets the take-off test cancel a take-off.
        if (GetDlgItem(popup, kNoticeOkId) != nullptr)
            press(popup, kNoticeOkId);
        else
            press(popup, kYesId);
    }
    // Posting, not sending, lets the dialog's own loop handle the close after the step returns;
    // the tests treat a closed dialog as ending with command 0 and an empty result.
    static void closeDialog(HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }

    // A fleet of Japan's at the base with one squadron of a battleship.
    static WORD fleetAt(WORD country, WORD base) {
        // The position is handed over by pointer as a DWORD holding the base number; status bit
        // 0x08 is cleared and 0x80 set before the fleet number is returned, and the home port
        // tests expect a fleet made this way to be listed at that base.
        const WORD fleet = newFleetData(country);
        bresetFDstatus(country, fleet, 0x08);
        const DWORD point = base;
        setFDposition(country, fleet, &point);
        bsetFDstatus(country, fleet, 0x80);
        return fleet;
    }
    static WORD airUnit(WORD country, WORD type, BYTE aircraft) {
        // The unit is made outside any fleet, and its aircraft count is set with setTDnum; the
        // troop number returned is what makeUnitKey takes for the list.
        const WORD troop = newTroopData(country, kCorpsOutsideFleet, type);
        setTDnum(country, troop, aircraft);
        return troop;
    }
    static WORD stationed(WORD country, WORD type, WORD base, BYTE strength) {
        // Beyond airUnit, the troop type is set to 4 and the base stored with setTDnoCorps; the
        // grouped-view and front-end tests rely on units made this way being listed among the
        // base's units.
        const WORD troop = airUnit(country, type, strength);
        setTDtype(country, troop, 4);
        setTDnoCorps(country, troop, base);
        return troop;
    }

    // Runs the dialog over the list with the settings' layout.
    int run(const std::vector<WORD>& list, std::vector<WORD>& result, int& command) {
        // The result buffer is one longer than the list and filled with 0xFFFF, so entries past
        // the count returned keep a value no test expects; the return value is how many keys were
        // written, and command receives the button that ended the dialog.
        result.assign(list.size() + 1, 0xFFFF);
        return runUnitSelectDialog(main_, 100, 100, list.data(), static_cast<int>(list.size()), result.data(),
                                   &command);
    }
    // Clicks the first row of the list, answers the notice or question that click brings when
    // popup, and closes: whether the row was ticked.
    bool clickFirstRow(const std::vector<WORD>& list, bool popup) {
        // Three steps are always scheduled: the click, then the answer to the popup or nothing,
        // then the read and close; the empty middle step keeps the read at the same time after the
        // click whether or not a popup came up.
        bool ticked = false;
        steps({[](HWND d) { clickRow(d, 0); },
               [popup](HWND w) {
                   if (popup) acknowledge(w);
               },
               [&](HWND d) {
                   ticked = isUnitSelRowTicked(0);
                   closeDialog(d);
               }});
        std::vector<WORD> result;
        int command = 0;
        run(list, result, command);
        return ticked;
    }
    // The fighter may carry torpedoes in slot 2 and the ray in slot 4: its load list shows them in
    // that order.
    static void giveTheFighterLoads() {
        // Loads the small armament table first, then writes into the fighter's unit record: slot i
        // = 0 goes to weapon slot 2 and i = 1 to slot 4, each holding the weapon number plus one
        // as a little-endian word with the second value of the pair in byte 2 of the slot.
        const auto dir = qorv::test::makeScratchDir("unit_select_loads");
        qorv::test::writeBytes(dir / "tiny2.arm", qorv::test::makeTinyArmamentFile2());
        // ASSERT_EQ in this void helper returns only from the helper, so a failed load stops the
        // writes but the calling test goes on and fails on its own checks.
        ASSERT_EQ(loadArmamentFile2((dir / "tiny2.arm").c_str()), kOtherArmamentTableSize);
        BYTE* record = pgetUDrecord(unit::kFighter);
        const std::pair<WORD, BYTE> loads[] = {{qorv::test::tiny_gun::kTorpedo, 2},
                                               {qorv::test::tiny_gun::kRay, 1}};
        for (std::size_t i = 0; i < 2; ++i) {
            BYTE* weapon = record + unit_field::kWeapons + (2 + 2 * i) * kWeaponSlotSize;
            storeLe16(weapon, static_cast<WORD>(loads[i].first + 1));
            weapon[2] = loads[i].second;
        }
    }
    static void fleetList(BYTE orders = 1) {
        // Fleet layout with the fleet order mode given, on by default; airList below sets the air
        // layout with orders on.
        unitSelectSettings().layout = kUnitSelFleetLayout;
        unitSelectSettings().fleetOrderMode = orders;
    }
    static void airList() {
        unitSelectSettings().layout = kUnitSelAirLayout;
        unitSelectSettings().fleetOrderMode = 1;
    }
};

TEST_F(UnitSelectTest, OrganisingWithTwoTickedIsRefusedAndTheListReopensEmptyWithOneItEnds) {
    // The steps tick rows 0 and 2, press 編成 and answer the notice, read the ticks of the reopened
    // list, then tick row 1 alone and press 編成 again, which ends the dialog with that one key.
    const std::vector<WORD> list = {fleetKey(0, 0), fleetKey(0, 1), fleetKey(0, 2)};
    fleetList();
    std::vector<bool> reopened;
    steps({[](HWND d) { clickRow(d, 0); }, [](HWND d) { clickRow(d, 2); },
           [](HWND d) { press(d, kUnitSelectOrganize); }, [](HWND n) { acknowledge(n); },
           [&](HWND) { reopened = ticks(3); }, [](HWND d) { clickRow(d, 1); },
           [](HWND d) { press(d, kUnitSelectOrganize); }});
    std::vector<WORD> result;
    int command = -1;
    EXPECT_EQ(run(list, result, command), 1);
    EXPECT_EQ(command, kUnitSelectOrganize);
    EXPECT_EQ(result[0], list[1]);
    EXPECT_EQ(reopened, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"notice: 編成は１艦隊（戦隊）だけ選択してください"}));
}

TEST_F(UnitSelectTest, OrderButtonsEndWithTheTickedInListOrderAndClosingWithNothing) {
    const std::vector<WORD> list = {fleetKey(0, 0), fleetKey(0, 1), fleetKey(0, 2), fleetKey(0, 3)};
    // The same four fleets run once a case; a button of 0 closes the window instead, which must
    // yield no keys and command 0.
    struct Case {
        const char* what;
        int button; // 0 closes the window
        std::vector<WORD> expected;
        int command;
    };
    const Case cases[] = {
        {"出港", kUnitSelectLeavePort, {list[1], list[3]}, kUnitSelectLeavePort},
        {"補給", kUnitSelectSupply, {list[1], list[3]}, kUnitSelectSupply},
        {"closed", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fleetList();
        // Ticked bottom-up: the result keeps the list's order.
        steps({[](HWND d) { clickRow(d, 3); }, [](HWND d) { clickRow(d, 1); },
               [&c](HWND d) {
                   if (c.button == 0)
                       closeDialog(d);
                   else
                       press(d, c.button);
               }});
        std::vector<WORD> result;
        int command = -1;
        const int n = run(list, result, command);
        EXPECT_EQ(std::vector<WORD>(result.begin(), result.begin() + n), c.expected);
        EXPECT_EQ(command, c.command);
    }
}

TEST_F(UnitSelectTest, TheScrollRangeFollowsTheListAndScrollingMovesTheRowsClicked) {
    struct Case {
        const char* what;
        int count;
        std::vector<WPARAM> scrolls;
        int range;
        int top; // the list row under the first row after the scrolls
    };
    // Eight rows fit, so the range is the count less eight: 20 rows give 12. A line moves one row
    // and, as the third case traces, a page moves four: page down to 4 and a line up gives 3. Four
    // pages would reach 16 and are held at 12; a thumb position of 7 scrolls to row 7.
    const Case cases[] = {
        {"eight rows do not scroll", 8, {SB_LINEDOWN, SB_PAGEDOWN}, 0, 0},
        {"twenty: one line", 20, {SB_LINEDOWN}, 12, 1},
        {"twenty: a page and a line back", 20, {SB_PAGEDOWN, SB_LINEUP}, 12, 3},
        {"twenty: past the end is held at the range",
         20,
         {SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN},
         12,
         12},
        {"twenty: the thumb", 20, {static_cast<WPARAM>(SB_THUMBPOSITION | (7 << 16))}, 12, 7},
        {"twenty: above the start is held at 0", 20, {SB_LINEUP}, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WORD> list;
        // Fleet numbers wrap at 16 and the rows from 16 on carry the squadron mark, so the 20 keys
        // stay distinct and each top row is found by its key.
        for (int i = 0; i < c.count; ++i)
            list.push_back(fleetKey(0, static_cast<WORD>(i % 16)) |
                           static_cast<WORD>(i >= 16 ? kSquadronKeyMark : 0));
        fleetList();
        int low = -1, high = -1;
        steps({[&](HWND d) { GetScrollRange(GetDlgItem(d, kUnitSelectScrollBar), SB_CTL, &low, &high); },
               [&c](HWND d) {
                   for (WPARAM s : c.scrolls)
                       SendMessageA(d, WM_VSCROLL, s,
                                    reinterpret_cast<LPARAM>(GetDlgItem(d, kUnitSelectScrollBar)));
               },
               [](HWND d) { clickRow(d, 0); }, [](HWND d) { press(d, kUnitSelectLeavePort); }});
        std::vector<WORD> result;
        int command = 0;
        ASSERT_EQ(run(list, result, command), 1);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, c.range);
        EXPECT_EQ(result[0], list[static_cast<std::size_t>(c.top)]);
    }
}

TEST_F(UnitSelectTest, ADragTicksEachRowEnteredOnceAndGoingBackFlipsThePreviousRow) {
    const std::vector<WORD> list = {fleetKey(0, 0), fleetKey(0, 1), fleetKey(0, 2), fleetKey(0, 3)};
    fleetList();
    std::vector<bool> across, back, released;
    steps({[](HWND d) {
               // The drag is sent as messages straight to the dialog: a press on row 0, moves
               // within row 0, into row 1, within row 1 and into row 2, so only each entry into a
               // new row may tick.
               SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, at(row(0)));
               // Moves inside one row tick nothing more.
               SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, at({60, row(0).y + 3}));
               SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, at(row(1)));
               SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, at({50, row(1).y + 2}));
               SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, at(row(2)));
           },
           [&](HWND d) {
               across = ticks(4);
               // Moving back into row 1 unticks it while row 2 stays ticked, as the expectations
               // for back show.
               SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, at(row(1)));
               back = ticks(4);
               // After the button comes up, a move over row 3 still reports no button, and the
               // ticks must stay as they were.
               SendMessageA(d, WM_LBUTTONUP, 0, at(row(1)));
               SendMessageA(d, WM_MOUSEMOVE, 0, at(row(3)));
               released = ticks(4);
           },
           [](HWND d) { closeDialog(d); }});
    std::vector<WORD> result;
    int command = 0;
    run(list, result, command);
    EXPECT_EQ(across, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(back, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(released, back) << "a move after the release ticks nothing";
}

TEST_F(UnitSelectTest, TheFleetListRefusesForeignAndBusyRowsButTicksTheNewFleetRow) {
    // Two idle fleets of Japan's at home; the second gets status bit 0x10 as well, and the
    // squadron made below gets bit 0x04, the two rows expected to bring 補給中.
    const WORD idle = fleetAt(0, kHome);
    const WORD supplying = fleetAt(0, kHome);
    bsetFDstatus(0, supplying, 0x10);
    const WORD squadron = newCorpsData(0, 96);
    bsetCpDstatus(0, squadron, 0x04);
    struct Case {
        const char* what;
        WORD key;
        bool developer;
        bool ticked;
        std::vector<std::string> notices;
    };
    // Each case puts its key in the first row with an idle fleet behind it; the case's name
    // decides Shift, since any name containing "Shift" holds the key, and the developer case also
    // sets QORV_DEVELOPER.
    const Case cases[] = {
        {"the new fleet row", kNoFormationKey, false, true, {}},
        {"an idle fleet", fleetKey(0, idle), false, true, {}},
        {"a foreign fleet", fleetKey(1, 0), false, false, {}},
        {"a foreign fleet, Shift held without developer mode", fleetKey(1, 0), false, false, {}},
        {"a foreign fleet with the developer's Shift", fleetKey(1, 0), true, true, {}},
        {"a squadron numbered as the new fleet row", squadronKey(0, kNoFormationKey), false, false, {}},
        {"a fleet being supplied", fleetKey(0, supplying), false, false, {"notice: 補給中"}},
        {"a squadron being supplied", squadronKey(0, squadron), false, false, {"notice: 補給中"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless().clearDebugLog();
        if (c.developer) ::setenv("QORV_DEVELOPER", "1", 1);
        platform::setKeyDown(VK_SHIFT, c.developer || std::strstr(c.what, "Shift") != nullptr);
        const std::vector<WORD> list = {c.key, fleetKey(0, idle)};
        fleetList();
        const bool ticked = clickFirstRow(list, !c.notices.empty());
        ::unsetenv("QORV_DEVELOPER");
        platform::setKeyDown(VK_SHIFT, false);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(shown(), c.notices);
    }
}

TEST_F(UnitSelectTest, SelectAllClearsATickedListAndOtherwiseTicksEveryEligibleRow) {
    const WORD idle = fleetAt(0, kHome);
    const WORD supplying = fleetAt(0, kHome);
    bsetFDstatus(0, supplying, 0x10);
    // Row by row: the new fleet row, an idle fleet, a foreign fleet and a fleet being supplied;
    // the last two are the rows 全選択 must leave unticked.
    const std::vector<WORD> list = {kNoFormationKey, fleetKey(0, idle), fleetKey(1, 0),
                                    fleetKey(0, supplying)};
    fleetList();
    std::vector<bool> first, second;
    // With row 1 ticked, the first 全選択 clears every tick; the second, on an empty list, ticks only
    // the new fleet row and the idle fleet.
    steps({[](HWND d) { clickRow(d, 1); }, [](HWND d) { press(d, kUnitSelectAll); },
           [&](HWND d) {
               first = ticks(4);
               press(d, kUnitSelectAll);
           },
           [&](HWND d) {
               second = ticks(4);
               closeDialog(d);
           }});
    std::vector<WORD> result;
    int command = 0;
    run(list, result, command);
    EXPECT_EQ(first, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(second, (std::vector<bool>{true, true, false, false}));
}

TEST_F(UnitSelectTest, TheTakeOffListRefusesUnitsBeingSuppliedOrReArmedAndOffersToCancelATakeOff) {
    struct Case {
        const char* what;
        std::function<void(WORD)> state;
        BYTE weather;
        bool ticked;
        std::vector<std::string> shown;
        bool stillTakingOff;
    };
    // Every case starts from no forces with a fighter of 12 aircraft; a ready unit ticks, supply
    // and re-arming refuse with a notice, a unit that has taken off brings a question whose Yes
    // clears the take-off, and weather 2 refuses without any popup.
    const Case cases[] = {
        {"ready", [](WORD t) { setTDfCarry(0, t); }, 0, true, {}, false},
        {"being supplied", [](WORD t) { setTDsupply(0, t); }, 0, false, {"notice: 補給中です"}, false},
        {"changing its load",
         [](WORD t) { setTDchangePack(0, t); },
         0,
         false,
         {"notice: 兵装交換中です"},
         false},
        {"taken off", [](WORD t) { setTDfTakeoff(0, t); }, 0, false, {"question: 出撃を中止しますか"}, false},
        {"in fog", [](WORD t) { setTDfCarry(0, t); }, 2, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless().clearDebugLog();
        clearForces();
        const WORD troop = airUnit(0, unit::kFighter, 12);
        c.state(troop);
        setUDweather(c.weather);
        const std::vector<WORD> list = {makeUnitKey(0, troop)};
        airList();
        // The take-off list is the air layout with the sortie mode on and fleet orders off;
        // resetUnitSelectModes puts the modes back after each case.
        unitSelectSettings().sortieMode = 1;
        unitSelectSettings().fleetOrderMode = 0;
        const bool ticked = clickFirstRow(list, !c.shown.empty());
        resetUnitSelectModes();
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(checkTDfTakeoff(0, troop) != 0, c.stillTakingOff) << "yes cancels the take-off";
    }
}

TEST_F(UnitSelectTest, WithoutDeveloperModeShiftLeavesAForeignAirUnitUntickedAndItsOrdersOff) {
    // A foreign fighter above one of Japan's; with Shift held but no developer mode the foreign
    // row must stay unticked, and even with the own row ticked the move, cover and scout buttons
    // are off.
    const WORD foreign = airUnit(1, unit::kUsFighter, 10);
    const WORD own = airUnit(0, unit::kFighter, 10);
    const std::vector<WORD> list = {makeUnitKey(1, foreign), makeUnitKey(0, own)};
    airList();
    platform::setKeyDown(VK_SHIFT, true);
    std::vector<bool> ticked;
    std::array<BOOL, 3> enabled{};
    steps({[](HWND d) { clickRow(d, 0); }, [](HWND d) { clickRow(d, 1); },
           [&](HWND d) {
               ticked = ticks(2);
               enabled = {IsWindowEnabled(GetDlgItem(d, kUnitSelectMove)),
                          IsWindowEnabled(GetDlgItem(d, kUnitSelectCover)),
                          IsWindowEnabled(GetDlgItem(d, kUnitSelectScout))};
               closeDialog(d);
           }});
    std::vector<WORD> result;
    int command = 0;
    run(list, result, command);
    EXPECT_EQ(ticked, (std::vector<bool>{false, true}));
    EXPECT_EQ(enabled, (std::array<BOOL, 3>{FALSE, FALSE, FALSE}));
}

TEST_F(UnitSelectTest, AUnitWithAnOrderShowsItsActionAndCancellingItFreesTheUnitUnticked) {
    const WORD troop = airUnit(0, unit::kFighter, 10);
    setUDdayStep(0);
    // Action 1 aimed at the foreign base gives the unit an order, so clicking its row opens the
    // troop action popup; its cancel button must clear both the action and the target to 0 and
    // leave the row unticked.
    setTDstrAction(0, troop, 1);
    setTDstrActionTarget(0, troop, kForeign);
    const std::vector<WORD> list = {makeUnitKey(0, troop)};
    airList();
    bool ticked = true;
    steps({[](HWND d) { clickRow(d, 0); }, [](HWND popup) { press(popup, kTroopActionCancelId); },
           [&](HWND d) {
               ticked = isUnitSelRowTicked(0);
               closeDialog(d);
           }});
    std::vector<WORD> result;
    int command = 0;
    run(list, result, command);
    EXPECT_FALSE(ticked);
    EXPECT_EQ(getTDstrAction(0, troop), 0);
    EXPECT_EQ(getTDstrActionTarget(0, troop), 0);
}

TEST_F(UnitSelectTest, SortingOrdersByCountryThenKindOrDescendingLoadName) {
    const auto dir = qorv::test::makeScratchDir("unit_select_sort");
    qorv::test::writeBytes(dir / "tiny2.arm", qorv::test::makeTinyArmamentFile2());
    ASSERT_EQ(loadArmamentFile2((dir / "tiny2.arm").c_str()), kOtherArmamentTableSize);
    // Writes the torpedo into weapon slot 2 of the fighter's record directly, as the number plus
    // one in a little-endian word, so a unit whose load is slot 2 shows that name.
    BYTE* weapon = pgetUDrecord(unit::kFighter) + unit_field::kWeapons + 2 * kWeaponSlotSize;
    storeLe16(weapon, static_cast<WORD>(qorv::test::tiny_gun::kTorpedo + 1)); // "45cm魚雷" in slot 2
    const WORD foreign = airUnit(1, unit::kUsFighter, 5);
    const WORD bomber = airUnit(0, unit::kUsBomber, 5);
    const WORD plain = airUnit(0, unit::kFighter, 5);
    const WORD armed = airUnit(0, unit::kFighter, 5);
    // The armed fighter's load is slot 2 and the plain one's slot 0, so the two fighters differ
    // only in the name of their load.
    setTDkGunHead(0, armed, 0, 2);
    setTDkGunHead(0, plain, 0, 0); // "なし"
    const WORD ship = newTroopData(0, kCorpsOutsideFleet, unit::kDestroyer);
    const WORD f = makeUnitKey(1, foreign), bo = makeUnitKey(0, bomber), p = makeUnitKey(0, plain),
               a = makeUnitKey(0, armed), s = makeUnitKey(0, ship);
    struct Case {
        const char* what;
        std::vector<WORD> list;
        int mode;
        std::vector<WORD> expected;
    };
    // Kinds: the fighter 0x45, the bomber 0x48, the destroyer 0x87.
    const Case cases[] = {
        {"by country, then kind", {f, s, bo, p}, 0, {p, bo, s, f}},
        {"by country, then the load's name descending", {f, a, p}, 1, {p, a, f}},
        {"another mode orders by country alone", {f, s, p}, 2, {s, p, f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WORD> list = c.list;
        // The list is sorted in place; the count passed is the whole vector.
        sortUnitSelList(list.data(), static_cast<int>(list.size()), c.mode);
        EXPECT_EQ(list, c.expected);
    }
}

// ---- the grouped air view ----

TEST_F(UnitSelectTest, GroupingCountsTheIdleUnitsOfEachTypeAndSkipsATypeBeyondTheTable) {
    // Six units: two idle fighters of 12 and 9, an idle bomber of 4, a fighter with an order, a
    // foreign fighter and a fighter whose type is past the table. Only the first three may be
    // counted.
    const WORD a = airUnit(0, unit::kFighter, 12);
    const WORD b = airUnit(0, unit::kFighter, 9);
    const WORD bomber = airUnit(0, unit::kUsBomber, 4);
    const WORD busy = airUnit(0, unit::kFighter, 30);
    setTDstrAction(0, busy, 1);
    const WORD foreign = airUnit(1, unit::kUsFighter, 8);
    const WORD broken = airUnit(0, unit::kFighter, 5);
    // A damaged record: the setter refuses a type beyond the table, so the bytes are written.
    storeLe16(troopRecordOf(0, broken) + troop_field::kNoUnit, 700);
    // The second fighter's load is slot 3 while the first keeps its own, so the group's slot shows
    // which unit was read last.
    setTDkGunHead(0, b, 0, 3);
    const std::vector<WORD> list = {makeUnitKey(0, a),    makeUnitKey(0, b),       makeUnitKey(0, bomber),
                                    makeUnitKey(0, busy), makeUnitKey(1, foreign), makeUnitKey(0, broken)};
    unitSelectSettings().layout = kUnitSelAirLayout;
    unitSelectSettings().grouped = 1;
    std::array<WORD, kUnitTypeCount> groups{};
    const std::size_t errorsBefore = qorv::test::reportedErrors().size();
    // Groups come back in the order their type is first met, fighter then bomber; the fighter
    // group totals 12 + 9 = 21 aircraft over 2 units.
    const int n = groupUnitSelByType(list.data(), static_cast<int>(list.size()), groups.data());
    ASSERT_EQ(n, 2);
    EXPECT_EQ(groups[0], unit::kFighter);
    EXPECT_EQ(groups[1], unit::kUsBomber);
    EXPECT_EQ(getUnitSelGroupTotal(unit::kFighter), 21);
    EXPECT_EQ(getUnitSelGroupUnits(unit::kFighter), 2);
    EXPECT_EQ(getUnitSelGroupSlot(unit::kFighter), 3) << "the last unit read gives the slot";
    EXPECT_EQ(getUnitSelGroupTotal(unit::kUsBomber), 4);
    // The error count is read before and after, so the broken type must be passed over without
    // reporting anything.
    EXPECT_EQ(qorv::test::reportedErrors().size(), errorsBefore) << "no error box for the type 700";
    unitSelectSettings().grouped = 0;
    EXPECT_EQ(groupUnitSelByType(list.data(), static_cast<int>(list.size()), groups.data()), 0)
        << "only the grouped view groups";
}

TEST_F(UnitSelectTest, MovingOneGroupOfTheBaseHandsOnEveryUnitOfItsType) {
    const WORD a = stationed(0, unit::kFighter, kHome, 12);
    const WORD bomber = stationed(0, unit::kUsBomber, kHome, 4);
    const WORD b = stationed(0, unit::kFighter, kHome, 9);
    std::string groupRow;
    // 集合 switches the air list of the base to the grouped view, whose window title is read back;
    // the first row is then the fighter group, since a fighter was stationed first, and 移動 is
    // pressed on it.
    steps({[](HWND d) { press(d, kUnitSelectGather); },
           [&](HWND d) {
               char title[64] = {};
               GetWindowTextA(d, title, sizeof title);
               groupRow = cp932ToUtf8(title);
               clickRow(d, 0);
           },
           [](HWND d) { press(d, kUnitSelectMove); }});
    EXPECT_EQ(selectAirCorps(main_, 1, kHome, 0, 0, kHome), 0) << "an order from the groups";
    EXPECT_EQ(groupRow, "一括航空隊選択");
    std::vector<WORD> refs;
    // The unit references handed on are read back in order; both fighters must be there and the
    // bomber, in its own group, must not.
    for (WORD i = 0; i < getUnitRefCount(); ++i)
        refs.push_back(getUnitRef(i));
    EXPECT_EQ(refs, (std::vector<WORD>{makeUnitKey(0, a), makeUnitKey(0, b)}));
    (void)bomber;
    // After the dialog ends, the grouped view and its group count are put back to 0.
    EXPECT_EQ(unitSelectSettings().grouped, 0);
    EXPECT_EQ(unitSelectSettings().groupCount, 0) << "the modes are put back";
}

// In a battle the take-off list's load button re-arms a unit only while it is neither being supplied
// nor taking off; a refused unit keeps its load and the notice says why.
TEST_F(UnitSelectTest, InABattleARowsLoadIsRefusedWithANoticeWhileTheUnitIsSuppliedOrTakingOff) {
    // Written before any case, since clearForces between cases leaves the unit records' weapon
    // slots as they are here.
    giveTheFighterLoads();
    struct Case {
        const char* what;
        void (*state)(WORD, WORD);
        BYTE load;
        std::vector<std::string> shown;
    };
    // Each case re-arms a fighter in a battle with the second entry of the load list; the question
    // is always asked and answered Yes, then a unit being supplied or taking off keeps slot 2 with
    // a notice, while a ready one takes slot 4.
    const Case cases[] = {
        {"ready", [](WORD, WORD) {}, 4, {"question: 換装には１時間要しますがよろしいですか"}},
        {"being supplied",
         setTDsupply,
         2,
         {"question: 換装には１時間要しますがよろしいですか", "notice: 補給中のため兵装を交換できません"}},
        {"taking off",
         setTDfTakeoff,
         2,
         {"question: 換装には１時間要しますがよろしいですか",
          "notice: 出撃準備中のため兵装を交換できません"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless().clearDebugLog();
        clearForces();
        // Mode 1 is what makes the load button ask the battle question; it is reset to 0 after the
        // dialog.
        setUDmode(1);
        const WORD troop = airUnit(0, unit::kFighter, 12);
        ASSERT_EQ(getTDkGunHead(0, troop, 0), 2) << "a new unit carries its first load";
        setTDfCarry(0, troop);
        c.state(0, troop);
        const std::vector<WORD> list = {makeUnitKey(0, troop)};
        airList();
        unitSelectSettings().sortieMode = 1;
        unitSelectSettings().fleetOrderMode = 0;
        std::vector<std::function<void(HWND)>> actions = {
            [](HWND d) { press(d, kUnitSelectRowButton); },
            // The load list: the ray below the torpedoes carried; re-arming in a battle is asked first.
            [](HWND menu) { clickClient(menu, 40, 8 + 16 + 8); },
            [](HWND question) { acknowledge(question); }};
        // Only the refused cases bring a notice after the question, so only they get a step to
        // close it before the dialog is closed.
        if (c.shown.size() > 1) actions.push_back([](HWND notice) { acknowledge(notice); });
        actions.push_back([](HWND d) { closeDialog(d); });
        steps(std::move(actions));
        std::vector<WORD> result;
        int command = 0;
        run(list, result, command);
        // Any step left unused by a case is dropped before the next case schedules its own.
        headless().clearScheduled();
        resetUnitSelectModes();
        setUDmode(0);
        EXPECT_EQ(getTDkGunHead(0, troop, 0), c.load);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(UnitSelectTest, AGroupsRowButtonGivesTheChosenLoadToEveryUnitOfItsType) {
    giveTheFighterLoads();
    const WORD a = stationed(0, unit::kFighter, kHome, 12);
    const WORD b = stationed(0, unit::kFighter, kHome, 9);
    const WORD bomber = stationed(0, unit::kUsBomber, kHome, 4);
    setTDkGunHead(0, bomber, 0, 2);
    BYTE groupSlot = 0;
    // 集合 first shows the groups; the row button of the first row, the fighters, opens the load
    // list, where the second entry is the ray.
    steps({[](HWND d) { press(d, kUnitSelectGather); }, [](HWND d) { press(d, kUnitSelectRowButton); },
           // The load list: torpedoes, then the ray.
           [](HWND menu) { clickClient(menu, 40, 8 + 16 + 8); },
           [&](HWND d) {
               // The group's slot is read while the dialog is still up, after the load was given.
               groupSlot = getUnitSelGroupSlot(unit::kFighter);
               closeDialog(d);
           }});
    EXPECT_EQ(selectAirCorps(main_, 1, kHome, 0, 0, kHome), 0);
    EXPECT_EQ(getTDkGunHead(0, a, 0), 4);
    EXPECT_EQ(getTDkGunHead(0, b, 0), 4);
    // The bomber was set to slot 2 by hand and must keep it, as the load goes only to units of the
    // group's type.
    EXPECT_EQ(getTDkGunHead(0, bomber, 0), 2) << "another type keeps its load";
    EXPECT_EQ(groupSlot, 4) << "the group shows its new load";
}

// ---- the front ends ----

TEST_F(UnitSelectTest, EmptyListsOpenNothingAndSomeSaySo) {
    // With no forces at all, every front end must return 0 without opening a list; the take-off
    // list and the air units list without the base flag each show one notice, which a step at 20
    // ms closes.
    std::vector<WORD> result(kFleetsAtBaseCapacity);
    int button = -1;
    struct Case {
        const char* what;
        std::function<int()> run;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"divisions", [&] { return selectDivisionsAtBase(main_, "", 0, 0, kHome, result.data()); }, {}},
        {"fleets", [&] { return selectFleetsAtBase(main_, "", 0, 0, kHome, result.data(), &button); }, {}},
        {"not entered", [&] { return selectTacUnitsAtCell(main_, 0, 0, result.data()); }, {}},
        {"take-off",
         [&] { return selectAirSortieUnits(main_, 0, 0, 0, 0, result.data()); },
         {"notice: 航空部隊はいません"}},
        {"air units",
         [&] { return selectAirCorps(main_, 0, kHome, 0, 0, kHome); },
         {"notice: 航空隊はいません"}},
        {"air units of the base", [&] { return selectAirCorps(main_, 1, kHome, 0, 0, kHome); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless().clearDebugLog();
        if (!c.shown.empty()) later(20, [](HWND w) { acknowledge(w); });
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(shown(), c.shown);
        // A notice step left unused, for a front end that showed nothing, is dropped here so it
        // cannot answer a popup of the next case.
        headless().clearScheduled();
    }
}

TEST_F(UnitSelectTest, TheSinglePickAnswersTheIndexOfTheOneChosenWithOrganise) {
    // A fleet, a squadron and a fleet; the pick returns the index within this list, so ticking row
    // 1 and pressing 編成 answers 1, while no tick or a closed window answers -1.
    const std::vector<WORD> list = {fleetKey(0, 3), squadronKey(0, 7), fleetKey(0, 5)};
    struct Case {
        const char* what;
        std::vector<int> rows;
        bool organise;
        int expected;
    };
    const Case cases[] = {
        {"one chosen", {1}, true, 1},
        {"none chosen", {}, true, -1},
        {"closed", {2}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::function<void(HWND)>> actions;
        for (int r : c.rows)
            actions.push_back([r](HWND d) { clickRow(d, r); });
        actions.push_back([&c](HWND d) {
            if (c.organise)
                press(d, kUnitSelectOrganize);
            else
                closeDialog(d);
        });
        steps(actions);
        EXPECT_EQ(pickOneFleetOrSquadron(main_, 50, 50, list.data(), static_cast<int>(list.size())),
                  c.expected);
    }
}

TEST_F(UnitSelectTest, TheHomePortListPutsTheNewFleetRowFirstWhileFleetOrdersAreOn) {
    // Names the home base "KRE" and resolves the event references, checking that the name now
    // leads to the home base before its fleets are listed.
    std::memcpy(pgetBDnamebase(kHome), "KRE", 3);
    resolveEventReferences();
    ASSERT_EQ(getEventBaseRef("KRE"), kHome);
    const WORD fleet = fleetAt(0, kHome);
    struct Case {
        const char* what;
        BYTE orders;
        std::vector<WORD> expected;
    };
    const Case cases[] = {
        {"orders off before", 0, {fleetKey(0, fleet)}},
        {"orders already on", 1, {kNoFormationKey, fleetKey(0, fleet)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unitSelectSettings().fleetOrderMode = c.orders;
        // 全選択 then 出港 returns every row that can be ticked, so the result shows whether the new
        // fleet row was in the list at all.
        steps({[](HWND d) { press(d, kUnitSelectAll); }, [](HWND d) { press(d, kUnitSelectLeavePort); }});
        std::vector<WORD> keys(kFleetsAtBaseCapacity);
        int button = 0;
        // The title is passed through sj, and the keys vector is as long as the largest list the
        // front end may return.
        const int n = selectFleetsAtBase(main_, sj("艦隊戦隊選択"), 10, 10, kHome, keys.data(), &button);
        EXPECT_EQ(std::vector<WORD>(keys.begin(), keys.begin() + n), c.expected);
        EXPECT_EQ(button, kUnitSelectLeavePort);
    }
}

TEST_F(UnitSelectTest, AFullHomePortListKeepsEveryForceBehindTheNewFleetRow) {
    // Five allied powers, each with every fleet and every squadron at the home port: 560 forces.
    const auto view = viewSDrecord();
    std::vector<BYTE> record(view.begin(), view.end());
    record[70] = kMajorPowerCount;
    ASSERT_TRUE(installSDrecord(record));
    std::memcpy(pgetBDnamebase(kHome), "KRE", 3);
    resolveEventReferences();
    for (WORD c = 0; c < kMajorPowerCount; ++c) {
        setCDstatus(c, 1);
        setCDdiplo(0, c, 0);
        setCDdiplo(c, 0, 0);
        // Fleet numbers are handed out from 0 upwards, so each power's fleets fill the numbers 0
        // to kFleetsPerCountry - 1; the squadrons likewise, each cleared of status bit 0x02,
        // placed at the home base and given bit 0x10.
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            ASSERT_EQ(fleetAt(c, kHome), f);
        for (WORD s = 0; s < kSquadronsPerPower; ++s) {
            ASSERT_EQ(newCorpsData(c, kCorpsOutsideFleet), s);
            bresetCpDstatus(c, s, 0x02);
            const DWORD point = kHome;
            setCpDposition(c, s, &point);
            bsetCpDstatus(c, s, 0x10);
        }
    }
    ::setenv("QORV_DEVELOPER", "1", 1);
    platform::setKeyDown(VK_SHIFT, true);
    unitSelectSettings().fleetOrderMode = 1;
    int high = -1;
    // The range is read and the list scrolled to its end by the thumb, so rows 6 and 7 are the
    // last two forces; they are ticked bottom-up and come back in list order.
    steps({[&](HWND d) {
               int low = 0;
               HWND bar = GetDlgItem(d, kUnitSelectScrollBar);
               GetScrollRange(bar, SB_CTL, &low, &high);
               SendMessageA(d, WM_VSCROLL, static_cast<WPARAM>(SB_THUMBPOSITION | (high << 16)),
                            reinterpret_cast<LPARAM>(bar));
           },
           [](HWND d) { clickRow(d, 7); }, [](HWND d) { clickRow(d, 6); },
           [](HWND d) { press(d, kUnitSelectSupply); }});
    std::vector<WORD> keys(kFleetsAtBaseCapacity);
    int button = 0;
    const int n = selectFleetsAtBase(main_, sj("艦隊戦隊選択"), 10, 10, kHome, keys.data(), &button);
    ::unsetenv("QORV_DEVELOPER");
    // The scroll range is the row count less the eight rows shown, which puts the row count at the
    // capacity: 560 forces plus the new fleet row.
    EXPECT_EQ(high, kFleetsAtBaseCapacity - kUnitSelectRows) << "561 rows";
    ASSERT_EQ(n, 2);
    EXPECT_EQ(keys[0], squadronKey(4, 94));
    EXPECT_EQ(keys[1], squadronKey(4, 95)) << "the last force of the 560";
}

// The buttons as the desktop shows them, by the letters of the table: a button is shown when its
// place lies in the client area with the face of one the table says is shown, and enabled when its
// label has ink darker than its bevel's shadow.
std::string drawnButtons(HWND dialog, std::span<const int> ids, const std::string& expected) {
    // The desktop is composed once, and every colour is read from that one picture.
    const platform::Surface& desktop = platform::composeDesktop();
    auto rectOf = [dialog](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        return r;
    };
    auto darkness = [&desktop](int x, int y) {
        const std::uint32_t c = desktop.colourAt(x, y);
        // Darkness sums the three colour bytes and subtracts from 3 * 255: white gives 0, black
        // 765, so a larger value is a darker pixel.
        return 3 * 255 - static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
    };
    RECT client{};
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    // The face colour comes from the first button the expected string shows, sampled two pixels
    // inside its top-left corner; if none is expected shown, the message returned cannot equal the
    // expected string and the case fails.
    const std::size_t reference = expected.find_first_not_of('-');
    if (reference == std::string::npos) return "no shown button to compare with";
    const RECT ref = rectOf(ids[reference]);
    const std::uint32_t face = desktop.colourAt(ref.left + 2, ref.top + 2);
    std::string out;
    for (int id : ids) {
        const RECT r = rectOf(id);
        // A button counts as shown only if its whole rectangle lies within the client area, in
        // screen coordinates, and its corner has the reference face colour; otherwise it gets '-'.
        const bool inside = r.left >= origin.x && r.top >= origin.y && r.right <= origin.x + client.right &&
                            r.bottom <= origin.y + client.bottom;
        if (!inside || desktop.colourAt(r.left + 2, r.top + 2) != face) {
            out += '-';
            continue;
        }
        // The bottom-right inner pixel serves as the bevel's shadow; any interior pixel darker
        // than that is taken as label ink and gives 'o', none gives 'x'.
        const int shadow = darkness(r.right - 1, r.bottom - 1);
        bool inked = false;
        for (int y = r.top + 1; y < r.bottom - 1 && !inked; ++y)
            for (int x = r.left + 1; x < r.right - 1 && !inked; ++x)
                inked = darkness(x, y) > shadow;
        out += inked ? 'o' : 'x';
    }
    return out;
}

// The division pick stands a quarter inside the window it is opened from, wherever the main
// window stands on the screen.
TEST_F(UnitSelectTest, TheDivisionPickStandsAQuarterInsideTheWindowItIsOpenedFrom) {
    stationed(0, unit::kInfantry, kHome, 1);
    // The main window is moved away from the origin so a placement measured from it would not
    // match the owner's numbers.
    MoveWindow(main_, 64, 48, 1024, 768, TRUE);
    HWND owner = CreateWindowExA(0, "NoticeTestMain", "", WS_POPUP | WS_VISIBLE, 300, 200, 584, 230, main_,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    RECT shown{};
    steps({[&](HWND d) {
        GetWindowRect(d, &shown);
        closeDialog(d);
    }});
    pickDivisionsAtBase(owner, kHome);
    // For the 584 by 230 owner at (300, 200) the pick opens at 300 + 146 = 446 and 200 + 57 = 257,
    // integer division dropping the half.
    EXPECT_EQ(shown.left, 300 + 584 / 4);
    EXPECT_EQ(shown.top, 200 + 230 / 4);
    DestroyWindow(owner);
}

// What each front end opens: client size and its order buttons, shown and enabled.
TEST_F(UnitSelectTest, EachFrontEndOpensItsSizeAndButtons) {
    const WORD division = stationed(0, unit::kInfantry, kHome, 1);
    // Forces for every front end: a division at the base, a fleet, a fighter at the base, a
    // fighter aboard a carrier and a division aboard a transport, each of the last two stored with
    // the carrier's number plus one.
    setTDtype(0, division, 4);
    const WORD fleet = fleetAt(0, kHome);
    const WORD fighter = stationed(0, unit::kFighter, kHome, 12);
    const WORD carrier = newTroopData(0, kCorpsOutsideFleet, unit::kCarrier);
    const WORD aboard = airUnit(0, unit::kFighter, 6);
    setTDtype(0, aboard, 2);
    setTDnoCarrier(0, aboard, static_cast<WORD>(carrier + 1));
    setTDfCarry(0, aboard);
    const WORD transport = newTroopData(0, kCorpsOutsideFleet, unit::kTransport);
    const WORD carried = newTroopData(0, kCorpsOutsideFleet, unit::kInfantry);
    setTDtype(0, carried, 2);
    setTDnoCarrier(0, carried, static_cast<WORD>(transport + 1));
    // A fighter still to enter the battle.
    ASSERT_EQ(allocTTT(), 1);
    const WORD waiting = airUnit(0, unit::kFighter, 8);
    bsetTDstatus2(0, waiting, 0x0A);
    EXPECT_EQ(setTTTtroop(0, waiting), 1);
    (void)fighter;
    (void)fleet;
    constexpr int kButtons[] = {
        kUnitSelectMove,      kUnitSelectCover,    kUnitSelectScout,  kUnitSelectGather, kUnitSelectAll,
        kUnitSelectLeavePort, kUnitSelectOrganize, kUnitSelectSupply, kUnitSelectRepair, kUnitSelectRefit};
    // One letter a button in the order above: '-' hidden, 'o' shown and enabled, 'x' shown and off.
    struct Case {
        const char* what;
        BYTE step;
        std::function<void()> open;
        SIZE size;
        const char* buttons;
    };
    std::vector<WORD> result(kUnitSelectListCapacity);
    int button = 0;
    const std::vector<WORD> pickList = {fleetKey(0, fleet)};
    // As the information window's 師団 opens it: the list's own order buttons whatever ran before.
    auto divisions = [&] { pickDivisionsAtBase(main_, kHome); };
    auto fleets = [&] { selectFleetsAtBase(main_, sj("艦隊戦隊選択"), 0, 0, kHome, result.data(), &button); };
    auto pick = [&] { pickOneFleetOrSquadron(main_, 0, 0, pickList.data(), 1); };
    auto air = [&] { selectAirCorps(main_, 1, kHome, 0, 0, kHome); };
    auto notEntered = [&] { selectTacUnitsAtCell(main_, 0, 0, result.data()); };
    auto takeOff = [&] { selectAirSortieUnits(main_, 0, 0, 0, carrier, result.data()); };
    auto carriedDivisions = [&] {
        // Whatever the strategic lists left.
        unitSelectSettings().fleetOrderMode = 0;
        selectCarriedDivisions(main_, 0, 0, 0, transport, result.data());
    };
    // The order of cases matters: the divisions list runs again after the battle lists to show it
    // still sets its own buttons, and the dock case comes last because it ORs kBaseStatusDock into
    // the base for good.
    const Case cases[] = {
        {"divisions at a base", 0, divisions, {240, 178}, "----oxo---"},
        {"divisions at a base, step 3", 3, divisions, {240, 178}, "----oxo---"},
        {"fleets at a base", 0, fleets, {176, 200}, "----ooooxx"},
        {"fleets at a base, step 3", 3, fleets, {176, 200}, "----xxxxxx"},
        {"single pick", 0, pick, {176, 178}, "----xxo---"},
        {"single pick, step 3", 3, pick, {176, 178}, "----xxx---"},
        {"air units of a base", 0, air, {584, 178}, "oooooxx---"},
        {"air units of a base, step 3", 3, air, {584, 178}, "oxxooxx---"},
        {"not-entered air units", 0, notEntered, {584, 178}, "oxxxoxx---"},
        {"take-off list", 0, takeOff, {584, 178}, "oxxxoxx---"},
        // The battle lists just run leave the order buttons off.
        {"divisions at a base after a battle list", 0, divisions, {240, 178}, "----oxo---"},
        {"carried divisions", 0, carriedDivisions, {240, 178}, "----xxo---"},
        // A dock is a bit of the base's status among others: 修理 and 改装 open there.
        {"fleets at a base with a dock",
         0,
         [&] {
             setBDstatus(kHome, static_cast<BYTE>(getBDstatus(kHome) | kBaseStatusDock));
             fleets();
         },
         {176, 200},
         "----oooooo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The day step is set per case, so step 3 and step 0 runs of the same front end differ
        // only in it.
        setUDdayStep(c.step);
        SIZE size{};
        std::string seen, drawn;
        // One step reads the client size and each button's state, reads the same buttons from the
        // desktop's pixels, records a picture named by the case's index, such as unit_select_0 for
        // the first case, and closes the dialog.
        steps({[&](HWND d) {
            size = clientSize(d);
            for (int id : kButtons) {
                HWND item = GetDlgItem(d, id);
                // Hidden gives '-', visible and enabled 'o', visible but disabled 'x', the same
                // letters drawnButtons derives from pixels.
                seen += IsWindowVisible(item) == FALSE ? '-' : IsWindowEnabled(item) != FALSE ? 'o' : 'x';
            }
            drawn = drawnButtons(d, kButtons, c.buttons);
            picture(std::string("unit_select_") + std::to_string(&c - cases));
            closeDialog(d);
        }});
        // Opening the front end runs the scheduled step inside its dialog loop; the expectations
        // check what that step saw once it returns.
        c.open();
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        EXPECT_EQ(seen, c.buttons);
        EXPECT_EQ(drawn, c.buttons) << "as the picture shows them";
        headless().clearScheduled();
    }
    freeTTT();
}

} // namespace
