// The organisation dialog as the player works it on one port with a few squadrons: the fleet
// combo's new-fleet entry and the naming of a new fleet, squadrons into and out of a fleet and
// reordered by a drag, ships moved between squadrons, scrapped and released, the tab rule, and
// what 決定 and 取消 leave in the tables; a gallery of both pages and the name entry.
#include "command/fleet_organize_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/deployment_frame.h"
#include "command/unit_selection_dialog.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shipyard/base_fleet_choice.h"
#include "shipyard/base_supply_dialog.h"
#include "strategy/fleet_organisation.h"
#include "strategy/map_marks.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/mark_sheets.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

constexpr WORD kHome = 0;
constexpr WORD kAway = 1;
constexpr BYTE kLineKind = 2;       // "第%d戦隊"
constexpr BYTE kTransportCorps = 6; // "第%d輸送船団"

using Step = std::function<void()>;

// Drives the organisation dialog for country 0. Each test builds squadrons, ships and fleets in
// the tables and then calls run, which blocks in the dialog's loop. The scheduled steps fire
// inside that loop and act as the player, while the test records what it needs in variables
// captured by reference. After run returns, the test checks the return value and the tables.
class FleetOrganizeTest : public qorv::test::NoticeTest {
  protected:
    // Each test starts from empty force tables, with kHome set as the base on country 0's record.
    // The home and away cases below depend on that base.
    void SetUp() override {
        NoticeTest::SetUp();
        clearForces();
        setCDnoBase(0, kHome);
    }
    // Steps left unfired can remain when a dialog closes before its script ends. Clearing them
    // stops those steps from running in the next test.
    void TearDown() override {
        headless().clearScheduled();
        NoticeTest::TearDown();
    }

    // The steps run one after another inside the dialog's loop, 30 ms apart.
    static void steps(std::vector<Step> actions) {
        // Delays add up, so the first step fires at 30 ms, the second at 60 ms, and so on. The
        // vector is taken by value, so moving each step into its callback takes nothing from the
        // caller.
        std::uint64_t at = 0;
        for (auto& a : actions)
            later(at += 30, [a = std::move(a)](HWND) { a(); });
    }
    // Tab 0 is the fleet page, which holds the fleet combo and the join and leave buttons. Tab 1
    // is the squadron page, which holds the ship buttons.
    static HWND page(int tab) { return fleetOrganizePage(tab); }
    static Step pressing(int tab, int id) {
        return [tab, id] { pressItem(page(tab), id); };
    }
    // The active window's item (a question, a notice, the name entry).
    static Step answering(int id) {
        return [id] { pressItem(GetActiveWindow(), id); };
    }
    // Sends a real click at the centre of the tab's rectangle instead of setting the selection
    // directly, so the dialog's own rule for refusing a tab is exercised. The rectangle comes in
    // the tab control's coordinates and is mapped into the dialog's client area before the click.
    static Step clickingTab(int tab) {
        return [tab] {
            HWND control = GetDlgItem(fleetOrganizeWindow(), kOrganizeTabControl);
            RECT r{};
            SendMessageA(control, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
            POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            MapWindowPoints(control, fleetOrganizeWindow(), &at, 1);
            clickClient(fleetOrganizeWindow(), at.x, at.y);
        };
    }
    // Aims 20 px inside the chosen column and 9 px below the top of the row. For example, row 2 is
    // at y = kDeployListTop + 2 * kDeployRowHeight + 9.
    static POINT rowPoint(bool left, int row) {
        return {(left ? kOrganizeLeftX : kOrganizeRightX) + 20, kDeployListTop + kDeployRowHeight * row + 9};
    }
    static Step clickingRow(int tab, bool left, int row) {
        return [=] {
            const POINT p = rowPoint(left, row);
            clickClient(page(tab), p.x, p.y);
        };
    }
    // A press on one row, the pointer moved to another of the same list and let go there.
    static Step dragging(int tab, bool left, int from, int to) {
        // Injected pointer events carry screen positions, so both row points are converted first.
        // The sequence is a move and a press at once, a move 5 ms later, and the release at 10 ms,
        // so the release lands on the target row.
        return [=] {
            POINT a = rowPoint(left, from), b = rowPoint(left, to);
            ClientToScreen(page(tab), &a);
            ClientToScreen(page(tab), &b);
            using K = platform::InputEvent::Kind;
            const std::uint64_t t = headless().now();
            headless().injectAt(t, {K::MouseMove, a.x, a.y, 0, 0, {}});
            headless().injectAt(t, {K::MouseDown, a.x, a.y, 0, 0, {}});
            headless().injectAt(t + 5, {K::MouseMove, b.x, b.y, 0, 0, {}});
            headless().injectAt(t + 10, {K::MouseUp, b.x, b.y, 0, 0, {}});
        };
    }
    // The combo's entry chosen as a list pick does it.
    static Step choosing(int tab, int id, int index) {
        // CB_SETCURSEL alone raises no CBN_SELCHANGE, so the notification is sent to the page by
        // hand, as a pick from the list would send it.
        return [=] {
            SendDlgItemMessageA(page(tab), id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            SendMessageA(page(tab), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(page(tab), id)));
        };
    }
    static Step typingName(const char* utf8) {
        // The text goes through sj, the form the tests also use when comparing combo entries,
        // before it reaches the edit box.
        return [utf8] { SetDlgItemTextA(GetActiveWindow(), kNameEdit, sj(utf8)); };
    }
    // Returns the check unchanged; the name only marks script steps that read state instead of
    // acting.
    static Step checking(std::function<void()> check) { return check; }

    static std::vector<std::string> comboTexts(int tab, int id) {
        std::vector<std::string> out;
        HWND box = GetDlgItem(page(tab), id);
        // Reads every entry into a 64-byte buffer, in list order.
        const auto n = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static int comboSelection(int tab, int id) {
        // An empty selection reads as CB_ERR (-1), so the tests preset their result to -2 to tell
        // "the check never ran" apart from "nothing selected".
        return static_cast<int>(SendDlgItemMessageA(page(tab), id, CB_GETCURSEL, 0, 0));
    }
    static std::string itemText(int tab, int id) {
        char text[32] = {};
        GetDlgItemTextA(page(tab), id, text, sizeof text);
        return text;
    }

    // A deployed squadron of the kind in port at the base.
    static WORD squadron(WORD base, BYTE kind = kLineKind) { return squadronInPort(0, base, kind); }
    static WORD ship(WORD corps, WORD type, BYTE seq) {
        // Sequence number 0 makes the ship a flagship and records it as the corps' flagship. Any
        // other number makes a member ship.
        const WORD t = newTroopData(0, corps, type);
        setTDnoCorps(0, t, corps);
        setTDtype(0, t, seq == 0 ? kFlagshipType : kMemberType);
        setTDseqNo(0, t, seq);
        if (seq == 0) setCpDnoFlagship(0, corps, t);
        return t;
    }
    // A deployed fleet in port at the base under the name, with the squadrons in that order.
    static WORD fleet(WORD base, const char* utf8, std::vector<WORD> squadrons) {
        const WORD f = newFleetData(0);
        bresetFDstatus(0, f, 0x08);
        // The base number fills both 16-bit halves of the position; base 1 gives 0x00010001.
        const DWORD point = base | static_cast<DWORD>(base) << 16;
        setFDposition(0, f, &point);
        bsetFDstatus(0, f, kFleetInPort);
        setFDsName(0, f, sj(utf8));
        // Squadrons are appended in the given order. The first becomes the fleet's flagship
        // squadron, as the drag test asserts before it starts.
        for (WORD s : squadrons)
            appendCpDtoFleet(0, s, f);
        return f;
    }
    static std::vector<WORD> shipsOf(WORD corps) { return listTroopsOf(0, corps, 1); }
    static std::vector<WORD> squadronsOf(WORD f) { return listSquadronsOf(0, f, 1); }

    // The tables the dialog may change, in their saved form (the user data hold the ships' formation
    // places).
    std::vector<std::uint8_t> tables() {
        std::vector<std::uint8_t> out;
        // The savers always run in this fixed order and their bytes are concatenated, so two
        // snapshots compare equal only if every one of these tables is unchanged.
        for (auto saver : {saveFleetData, saveCorpsData, saveTroopTables, saveCountryData, saveProductionData,
                           saveUserData}) {
            const auto bytes = qorv::test::saveWith(scratch("tables.bin"), saver);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        return out;
    }

    // Opens the dialog for country 0 on the base. Across these tests it returns 1 after 決定 and 0
    // after 取消 or a close.
    int run(WORD base) { return runFleetOrganizeDialog(main_, 0, kFleetsPerCountry, base); }
};

// The fleet combo offers a new-fleet entry only at the home base and only while a fleet record is
// free. The dispose button reads 解除 at home and 処分 away.
TEST_F(FleetOrganizeTest, TheNewFleetEntryAndTheDisposeButtonFollowTheHomeBase) {
    struct Case {
        const char* name;
        WORD base;
        bool fleetsFull;
        std::vector<std::string> entries;
        const char* dispose;
    };
    const Case kCases[] = {
        {"at home", kHome, false, {sj("新規艦隊"), sj("第一艦隊")}, "解除"},
        {"at home without a free fleet record", kHome, true, {sj("第一艦隊")}, "解除"},
        {"away", kAway, false, {sj("第一艦隊")}, "処分"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        const WORD s = squadron(c.base);
        ship(s, unit::kBattleship, 0);
        fleet(c.base, "第一艦隊", {});
        // Spare fleets are parked at kAway and keep being founded until getFDnullNo reaches
        // kFleetsPerCountry, which leaves no free record.
        if (c.fleetsFull)
            while (getFDnullNo(0) < kFleetsPerCountry)
                fleet(kAway, "予備", {});
        std::vector<std::string> entries;
        int chosen = -2;
        std::string dispose;
        steps({checking([&] {
                   entries = comboTexts(0, kOrganizeFleetBox);
                   chosen = comboSelection(0, kOrganizeFleetBox);
               }),
               clickingTab(1), checking([&] { dispose = itemText(1, kOrganizeShipDispose); }),
               pressing(1, kOrganizeSquadronCancel)});
        EXPECT_EQ(run(c.base), 0);
        EXPECT_EQ(entries, c.entries);
        // The first real fleet is chosen on opening. That is index 1 after the new-fleet entry, or
        // index 0 when there is no new-fleet entry.
        EXPECT_EQ(chosen, static_cast<int>(c.entries.size()) - 1) << "the first real fleet";
        EXPECT_EQ(dispose, sj(c.dispose));
    }
}

// Choosing entry 0 opens the name entry. Accepting a name another fleet already holds raises one
// notice and asks again, and leaving the entry founds nothing.
TEST_F(FleetOrganizeTest, ANewFleetIsNamedAskedAgainForATakenNameAndGoesWhenTheEntryIsLeft) {
    const WORD s = squadron(kHome);
    ship(s, unit::kBattleship, 0);
    // Fleet 0 already bears the name the new fleet 1 would be offered.
    const WORD first = fleet(kHome, "第２艦隊", {});
    struct Case {
        const char* name;
        std::vector<Step> entry;
        bool founded;
    };
    const Case kCases[] = {
        {"named", {typingName("第九艦隊"), answering(kNameAccept)}, true},
        {"the taken name, then another",
         {answering(kNameAccept), answering(kNoticeOkId), typingName("第九艦隊"), answering(kNameAccept)},
         true},
        {"left", {answering(kNameCancel)}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> entries;
        int chosen = -2;
        std::vector<std::string> notices;
        // Each entry step is preceded by a probe that notes whether a notice is the active window.
        // In the taken-name case, that is the moment after the taken name was accepted and before
        // OK is pressed.
        std::vector<Step> script{choosing(0, kOrganizeFleetBox, 0)};
        for (const Step& s : c.entry) {
            script.push_back([&notices] {
                if (dialogTemplateId(GetActiveWindow()) == kNoticeTemplate) notices.push_back("notice");
            });
            script.push_back(s);
        }
        script.push_back(checking([&] {
            entries = comboTexts(0, kOrganizeFleetBox);
            chosen = comboSelection(0, kOrganizeFleetBox);
        }));
        script.push_back(pressing(0, kOrganizeFleetCancel));
        steps(script);
        EXPECT_EQ(run(kHome), 0);
        if (c.founded) {
            EXPECT_EQ(entries, (std::vector<std::string>{sj("新規艦隊"), sj("第２艦隊"), sj("第九艦隊")}));
            // The founded fleet is appended after the existing one and becomes the selection.
            EXPECT_EQ(chosen, 2);
        } else {
            EXPECT_EQ(entries, (std::vector<std::string>{sj("新規艦隊"), sj("第２艦隊")}));
            EXPECT_EQ(chosen, 1) << "the fleet chosen before";
        }
        EXPECT_EQ(notices.size(), std::string(c.name).find("taken") != std::string::npos ? 1u : 0u);
        EXPECT_EQ(fleetsOf(0), std::vector<WORD>{first}) << "取消 takes the new fleet back";
    }
}

// Both joins click left row 0: once a joins, b moves up into that row, so the fleet gets a and
// then b, and c stays outside. The offered default name is accepted unchanged.
TEST_F(FleetOrganizeTest, AFoundedFleetWithTwoSquadronsIsKeptOnDecideAndAnEmptyOneGoes) {
    const WORD a = squadron(kHome), b = squadron(kHome), c = squadron(kHome);
    for (WORD s : {a, b, c})
        ship(s, unit::kBattleship, 0);
    steps({choosing(0, kOrganizeFleetBox, 0), answering(kNameAccept), clickingRow(0, true, 0),
           pressing(0, kOrganizeJoin), clickingRow(0, true, 0), pressing(0, kOrganizeJoin),
           pressing(0, kOrganizeFleetDecide)});
    EXPECT_EQ(run(kHome), 1);
    ASSERT_EQ(fleetsOf(0).size(), 1u);
    const WORD f = fleetsOf(0)[0];
    EXPECT_EQ(fleetName(0, f), "第１艦隊");
    EXPECT_EQ(squadronsOf(f), (std::vector<WORD>{a, b}));
    EXPECT_EQ(getFDnoFlagship(0, f), a);
    EXPECT_EQ(checkFDstay(0, f), 1);
    EXPECT_EQ(getCpDnoFleet(0, c), kCorpsOutsideFleet);

    // A fleet founded and left empty is gone after 決定.
    steps({choosing(0, kOrganizeFleetBox, 0), answering(kNameAccept), pressing(0, kOrganizeFleetDecide)});
    EXPECT_EQ(run(kHome), 1);
    EXPECT_EQ(fleetsOf(0), std::vector<WORD>{f});
}

// Dragging row 0 onto row 2 exchanges the two rows rather than inserting, giving c, b, a instead
// of b, c, a. The flagship role moves to the squadron now at the head.
TEST_F(FleetOrganizeTest, TheFlagshipSquadronDraggedOntoAnotherRowHandsTheRoleOver) {
    const WORD a = squadron(kAway), b = squadron(kAway), c = squadron(kAway);
    for (WORD s : {a, b, c})
        ship(s, unit::kBattleship, 0);
    const WORD f = fleet(kAway, "第一艦隊", {a, b, c});
    ASSERT_EQ(getFDnoFlagship(0, f), a);
    steps({dragging(0, false, 0, 2), pressing(0, kOrganizeFleetDecide)});
    EXPECT_EQ(run(kAway), 1);
    EXPECT_EQ(squadronsOf(f), (std::vector<WORD>{c, b, a}));
    EXPECT_EQ(getFDnoFlagship(0, f), c);
    // The new flagship squadron's flagship heads the fleet's formation.
    WORD place = 0;
    getTDrelaFleet(0, shipsOf(c)[0], &place);
    EXPECT_EQ(place, formationPlace(kFleetSlotX[0], kFleetSlotY[0]));
}

// Clicking the squadron tab with no squadron in port keeps tab 0 selected and the fleet page
// shown. A close then ends the dialog with 0.
TEST_F(FleetOrganizeTest, TheSquadronTabOpensOnlyWithASquadronListed) {
    struct Case {
        const char* name;
        bool squadronInPort;
        int tab;
    };
    const Case kCases[] = {{"nothing in port", false, 0}, {"a squadron in port", true, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        if (c.squadronInPort) ship(squadron(kAway), unit::kBattleship, 0);
        int tab = -1;
        bool fleetPageShown = false;
        steps({clickingTab(1), checking([&] {
                   tab = static_cast<int>(
                       SendDlgItemMessageA(fleetOrganizeWindow(), kOrganizeTabControl, TCM_GETCURSEL, 0, 0));
                   fleetPageShown = IsWindowVisible(page(0)) == TRUE;
               }),
               [] { PostMessageA(fleetOrganizeWindow(), WM_CLOSE, 0, 0); }});
        EXPECT_EQ(run(kAway), 0);
        EXPECT_EQ(tab, c.tab);
        EXPECT_EQ(fleetPageShown, c.tab == 0);
    }
}

TEST_F(FleetOrganizeTest, AnEmptiedSquadronStaysListedUntilDecideDeletesItAndCancelBringsItBack) {
    // The same moves are run twice, ending once with 決定 and once with 取消.
    for (const bool decide : {true, false}) {
        SCOPED_TRACE(decide ? "決定" : "取消");
        clearForces();
        const WORD a = squadron(kAway), b = squadron(kAway);
        const WORD lone = ship(a, unit::kBattleship, 0);
        const WORD other = ship(b, unit::kBattleship, 0);
        std::vector<std::string> leftChoices;
        std::size_t leftShips = 99;
        // Squadron a's only ship goes to the squadron picked first in the right combo, which is b.
        // While the dialog is open, a is empty in the tables yet still offered on the left.
        steps({clickingTab(1), choosing(1, kOrganizeRightSquadronBox, 0), clickingRow(1, true, 0),
               pressing(1, kOrganizeShipRight), checking([&] {
                   leftChoices = comboTexts(1, kOrganizeLeftSquadronBox);
                   leftShips = shipsOf(a).size();
               }),
               pressing(1, decide ? kOrganizeSquadronDecide : kOrganizeSquadronCancel)});
        EXPECT_EQ(run(kAway), decide ? 1 : 0);
        EXPECT_EQ(leftChoices.size(), 2u) << "the emptied squadron is still offered";
        EXPECT_EQ(leftShips, 0u);
        EXPECT_EQ(checkCpDexistence(0, a), decide ? 0 : 1);
        if (decide) {
            // The moved ship is appended after b's own ship. After 取消, it is back in a with its
            // flagship type restored.
            EXPECT_EQ(shipsOf(b), (std::vector<WORD>{other, lone}));
        } else {
            EXPECT_EQ(shipsOf(a), std::vector<WORD>{lone});
            EXPECT_EQ(getTDtype(0, lone), kFlagshipType);
        }
    }
}

TEST_F(FleetOrganizeTest, ShipsMoveBetweenSquadronsWithTheFlagshipRoleAndAreReorderedByADrag) {
    const WORD a = squadron(kAway), b = squadron(kAway);
    const WORD a0 = ship(a, unit::kBattleship, 0), a1 = ship(a, unit::kDestroyer, 1),
               a2 = ship(a, unit::kDestroyer, 2);
    const WORD b0 = ship(b, unit::kBattleship, 0);
    // The flagship of the first squadron goes over: the second ship takes its role.
    steps({clickingTab(1), choosing(1, kOrganizeRightSquadronBox, 0), clickingRow(1, true, 0),
           pressing(1, kOrganizeShipRight), dragging(1, false, 1, 0), pressing(1, kOrganizeSquadronDecide)});
    EXPECT_EQ(run(kAway), 1);
    EXPECT_EQ(shipsOf(a), (std::vector<WORD>{a1, a2}));
    EXPECT_EQ(getCpDnoFlagship(0, a), a1);
    EXPECT_EQ(shipsOf(b), (std::vector<WORD>{a0, b0})) << "dragged to the head";
    EXPECT_EQ(getCpDnoFlagship(0, b), a0);
    EXPECT_EQ(getTDtype(0, b0), kMemberType);
}

// Away, the chosen ship is scrapped. At home it is released from its squadron, and any division
// aboard goes ashore. A released transport is scrapped and goes back into the transport stock,
// raising it from 5 to 6.
TEST_F(FleetOrganizeTest, TheDisposeButtonScrapsAwayAndReleasesAtHome) {
    struct Case {
        const char* name;
        WORD base;
        bool transport;
    };
    const Case kCases[] = {
        {"a destroyer scrapped away", kAway, false},
        {"a destroyer released at home, its division put ashore", kHome, false},
        {"a transport released at home into the stock", kHome, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        setPNnum(0, unit::kTransport, 5);
        const WORD s = squadron(c.base, c.transport ? kTransportCorps : kLineKind);
        const WORD head = ship(s, c.transport ? unit::kTransport : unit::kBattleship, 0);
        const WORD second = ship(s, c.transport ? unit::kTransport : unit::kDestroyer, 1);
        const WORD division = newTroopData(0, kAboardCorps, unit::kInfantry);
        setTDtype(0, division, kAboardType);
        setTDnoCorps(0, division, kAboardCorps);
        // The division rides on the second ship: its carrier field is set to that ship's number
        // plus one. Once ashore, the field is expected to read 0.
        setTDnoCarrier(0, division, static_cast<WORD>(second + 1));
        int asked = 0;
        // Left row 1 is the second ship. Dispose asks a yes/no question first, and the answer is
        // yes.
        steps({clickingTab(1), clickingRow(1, true, 1), pressing(1, kOrganizeShipDispose),
               checking([&] { asked = dialogTemplateId(GetActiveWindow()); }), answering(kYesId),
               pressing(1, kOrganizeSquadronDecide)});
        EXPECT_EQ(run(c.base), 1);
        EXPECT_EQ(asked, kYesNoTemplate);
        EXPECT_EQ(shipsOf(s), std::vector<WORD>{head});
        // A line ship released at home stays in the troop table with the no-squadron type.
        const bool scrapped = c.base == kAway || c.transport;
        EXPECT_EQ(checkTDexistence(0, second), scrapped ? 0 : 1);
        if (!scrapped) {
            EXPECT_EQ(getTDtype(0, second), kNoSquadronType);
        }
        EXPECT_EQ(getPNnum(0, unit::kTransport), c.transport ? 6 : 5);
        if (c.base == kHome) {
            EXPECT_EQ(getTDtype(0, division), kAtBaseType);
            EXPECT_EQ(getTDnoCorps(0, division), kHome);
            EXPECT_EQ(getTDnoCarrier(0, division), 0);
        }
    }
}

// Founding, joining, moving, disposing and leaving all change the tables while the dialog is open.
// Closing without 決定 must restore every saved table byte for byte.
TEST_F(FleetOrganizeTest, CancelLeavesEveryTableAsItWas) {
    const WORD a = squadron(kHome), b = squadron(kHome), c = squadron(kHome);
    ship(a, unit::kBattleship, 0);
    ship(a, unit::kDestroyer, 1);
    ship(b, unit::kBattleship, 0);
    ship(c, unit::kBattleship, 0);
    fleet(kHome, "第一艦隊", {c});
    const std::vector<std::uint8_t> before = tables();
    std::vector<std::uint8_t> during;
    steps({choosing(0, kOrganizeFleetBox, 0), answering(kNameAccept), clickingRow(0, true, 0),
           pressing(0, kOrganizeJoin), clickingTab(1), choosing(1, kOrganizeRightSquadronBox, 0),
           clickingRow(1, true, 0), pressing(1, kOrganizeShipRight), clickingRow(1, false, 0),
           pressing(1, kOrganizeShipDispose), answering(kYesId), clickingTab(0), clickingRow(0, false, 0),
           pressing(0, kOrganizeLeave), [&] { during = tables(); },
           [] { PostMessageA(fleetOrganizeWindow(), WM_CLOSE, 0, 0); }});
    EXPECT_EQ(run(kHome), 0);
    EXPECT_NE(during == before, true) << "the moves changed the tables";
    EXPECT_EQ(tables() == before, true);
}

} // namespace

namespace {

// A page's client pixels, and where two of them differ.
struct PageShot {
    std::vector<COLORREF> pixels;
    int width = 0;
};
// UpdateWindow runs first so pending paints are finished before the client pixels are read.
PageShot shotOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    UpdateWindow(window);
    return {qorv::test::windowPixels(window, 0, 0, r.right, r.bottom), r.right};
}
// The changed pixels, and how many of them lie outside the rectangles.
std::pair<int, int> changes(const PageShot& a, const PageShot& b, const std::vector<RECT>& allowed) {
    int changed = 0, outside = 0;
    // Pixel index i maps to x = i % width and y = i / width; with width 400, index 1205 is (5, 3).
    // Only the length common to both shots is compared.
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        ++changed;
        const int x = static_cast<int>(i) % a.width, y = static_cast<int>(i) / a.width;
        bool in = false;
        for (const RECT& r : allowed)
            in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
        if (!in) ++outside;
    }
    return {changed, outside};
}

// Adds the mark sheets to the fixture. They are written to the scratch folder, which becomes the
// working directory so the relative STRMARK.KTQ name loads.
class FleetOrganizeGallery : public FleetOrganizeTest {
  protected:
    void SetUp() override {
        FleetOrganizeTest::SetUp();
        qorv::test::writeMarkSheets(scratch(""));
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
        ASSERT_EQ(loadStrMarkSheet("STRMARK.KTQ"), 1);
    }
    void TearDown() override {
        // The bitmaps are freed before the working directory is restored.
        freeMarkBitmaps();
        cwd_.reset();
        FleetOrganizeTest::TearDown();
    }
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
};

// The list columns of a page, where a move may change pixels.
const std::vector<RECT> kFleetLists = {
    {kOrganizeLeftX, kDeployListTop, kOrganizeLeftX + 200, kDeployListTop + 108},
    {kOrganizeRightX, kDeployListTop, kOrganizeRightX + 200, kDeployListTop + 108}};
// The ship lists are allowed 216 px of width, against 200 px for the fleet lists; both are 108 px
// tall.
const std::vector<RECT> kShipLists = {
    {kOrganizeLeftX, kDeployListTop, kOrganizeLeftX + 216, kDeployListTop + 108},
    {kOrganizeRightX, kDeployListTop, kOrganizeRightX + 216, kDeployListTop + 108}};

TEST_F(FleetOrganizeGallery, AFleetFoundedFilledReorderedAndAShipMovedChangeOnlyTheListRows) {
    // Skipped when the pictures cannot be made.
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    const WORD a = squadron(kHome), b = squadron(kHome), c = squadron(kHome), d = squadron(kHome);
    ship(a, unit::kBattleship, 0);
    ship(a, unit::kDestroyer, 1);
    ship(b, unit::kBattleship, 0);
    ship(b, unit::kBattleship, 1);
    ship(c, unit::kDestroyer, 0);
    ship(d, unit::kBattleship, 0);
    fleet(kHome, "第一艦隊", {d});
    PageShot before, after;
    std::vector<std::pair<int, int>> seen;
    // mark and compare capture the shots and the results by reference. That holds because run
    // blocks until every step has fired.
    auto mark = [&](int tab) { return [&, tab] { before = shotOf(page(tab)); }; };
    auto compare = [&](int tab, const std::vector<RECT>& allowed) {
        return [&, tab] {
            after = shotOf(page(tab));
            seen.push_back(changes(before, after, allowed));
        };
    };
    // The four compare steps give the four entries checked below. The member-info window is closed
    // through the active window before the tab is changed.
    steps({[] { picture("organize_fleet_page"); },
           choosing(0, kOrganizeFleetBox, 0),
           [] { picture("organize_name_entry"); },
           answering(kNameAccept),
           mark(0),
           clickingRow(0, true, 0),
           pressing(0, kOrganizeJoin),
           compare(0, kFleetLists),
           mark(0),
           clickingRow(0, true, 0),
           pressing(0, kOrganizeJoin),
           compare(0, kFleetLists),
           mark(0),
           dragging(0, false, 1, 0),
           compare(0, kFleetLists),
           [] { picture("organize_fleet_page_formed"); },
           pressing(0, kOrganizeInfo),
           [] { picture("organize_member_info"); },
           [] { PostMessageA(GetActiveWindow(), WM_CLOSE, 0, 0); },
           clickingTab(1),
           [] { picture("organize_squadron_page"); },
           choosing(1, kOrganizeRightSquadronBox, 0),
           mark(1),
           clickingRow(1, true, 1),
           pressing(1, kOrganizeShipRight),
           compare(1, kShipLists),
           [] { picture("organize_squadron_page_moved"); },
           pressing(1, kOrganizeSquadronDecide)});
    EXPECT_EQ(run(kHome), 1);
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(seen[i].first, 0) << "the rows changed";
        EXPECT_EQ(seen[i].second, 0) << "nothing changed outside the lists";
    }
    // b joined second and was dragged to the head of the new fleet, and so opened the squadron
    // page; its second battleship went over to a.
    const WORD founded = fleetsOf(0).back();
    // Founding gives a then b. Dragging row 1 to row 0 puts b at the head, so b is what the
    // squadron page's left list shows first.
    EXPECT_EQ(squadronsOf(founded), (std::vector<WORD>{b, a}));
    EXPECT_EQ(shipsOf(b).size(), 1u);
    EXPECT_EQ(shipsOf(a).size(), 3u);
}

} // namespace

namespace {

// With 12 squadrons in port, a line moves the top row by 1 and a page by 5. A second page stops at
// 6, so the list still shows its last six. A thumb drag moves straight to the position in the high
// word.
TEST_F(FleetOrganizeTest, ThePortListScrollsByALineFiveRowsOrToTheThumb) {
    struct Case {
        const char* name;
        std::vector<WPARAM> moves;
        std::size_t top; // the squadron the first row then shows
    };
    const Case kCases[] = {
        {"a line", {SB_LINEDOWN}, 1},
        {"a page", {SB_PAGEDOWN}, 5},
        {"two pages, held to the last six", {SB_PAGEDOWN, SB_PAGEDOWN}, 6},
        {"the thumb dragged", {static_cast<WPARAM>(SB_THUMBTRACK | 2u << 16)}, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        std::vector<WORD> inPort;
        // Each squadron gets one destroyer so it is listed in port.
        for (int i = 0; i < 12; ++i) {
            inPort.push_back(squadron(kAway));
            ship(inPort.back(), unit::kDestroyer, 0);
        }
        const WORD f = fleet(kAway, "第一艦隊", {});
        std::vector<Step> script;
        for (WPARAM move : c.moves)
            script.push_back([move] {
                // The scroll message carries the left scroll bar's handle, as a message from a
                // scroll-bar control does.
                SendMessageA(page(0), WM_VSCROLL, move,
                             reinterpret_cast<LPARAM>(GetDlgItem(page(0), kOrganizeLeftScroll)));
            });
        // The squadron now shown in the first row is joined, so the fleet reveals where the list
        // had scrolled.
        script.push_back(clickingRow(0, true, 0));
        script.push_back(pressing(0, kOrganizeJoin));
        script.push_back(pressing(0, kOrganizeFleetDecide));
        steps(script);
        EXPECT_EQ(run(kAway), 1);
        EXPECT_EQ(squadronsOf(f), std::vector<WORD>{inPort[c.top]});
    }
}

} // namespace

namespace {

// The list of the forces at the home port, as the base supply dialog opens it: 編成 on its
// "新規艦隊" row opens the organisation dialog on the port.
TEST_F(FleetOrganizeTest, OrganizingTheNewFleetRowOfThePortListOpensTheDialogOnThePort) {
    // The base gets the three-letter name and the references are resolved, so the lookup by that
    // name finds kHome.
    std::memcpy(pgetBDnamebase(kHome), "KRE", 3);
    resolveEventReferences();
    ASSERT_EQ(getEventBaseRef("KRE"), kHome);
    ship(squadron(kHome), unit::kBattleship, 0);
    fleet(kHome, "第一艦隊", {});
    setSupplyDialogBase(kHome);
    unitSelectSettings().fleetOrderMode = 1;
    std::vector<std::string> entries;
    // The click lands mid-height in the first row of the selection list, which is the 新規艦隊 row.
    later(30, [](HWND d) { clickClient(d, 40, 8 + kUnitSelectRowHeight / 2); });
    later(60, [](HWND d) { pressItem(d, kUnitSelectOrganize); });
    // This step fires inside the organisation dialog opened by 編成. It reads the fleet combo, then
    // cancels.
    later(120, [&](HWND) {
        entries = comboTexts(0, kOrganizeFleetBox);
        pressItem(page(0), kOrganizeFleetCancel);
    });
    // After the organisation dialog is cancelled, the supply selection reports no choice and the
    // organisation window is gone.
    EXPECT_EQ(selectFleetForFuelLoad(main_), kNoChosenKey);
    EXPECT_EQ(entries, (std::vector<std::string>{sj("新規艦隊"), sj("第一艦隊")}));
    EXPECT_EQ(fleetOrganizeWindow(), nullptr);
}

} // namespace
