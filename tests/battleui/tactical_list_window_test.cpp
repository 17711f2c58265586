// The tactical list window over a small battle at base 0 under the notice fixture's main window:
// its selector, its three pages and the squadron member list the fleets page opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/corps_member_list.h"
#include "battleui/tactical_fleet_page.h"
#include "battleui/tactical_list_window.h"
#include "battleui/tactical_side_windows.h"
#include "battleui/tactical_unit_pages.h"
#include "command/damage_status_dialog.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "game/tactical_mode.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/status_windows.h"
#include "support/battle_setup_fixture.h"
#include "support/data_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"
#include "tactics/unit_operations.h"

namespace {

namespace unit = qorv::test::combat_unit;

// Sent as the squadron argument of a kMsgTacListFleets notice; in
// TheBattlesNoticesReachOnlyThePageShown a newly made squadron still appears after such a notice,
// so the notice rebuilds the rows for the whole filter rather than for one squadron.
constexpr WORD kAllSquadrons = 96;

// Each test starts on a ten-country scenario with the notice window open, an empty scratch ini
// file, the list window's class registered and a battle at base 0 between countries 0 and 1.
class TacListTest : public qorv::test::BattleSetupTest {
  protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        // Stops before the scenario is installed and the window opened if the base fixture already
        // failed.
        if (HasFatalFailure()) return;
        // Ten countries, so that the filter of the minor countries has troops to list.
        qorv::test::TinyScenario ten = spec_;
        ten.countries = 10;
        // The copied spec differs from the fixture's only in its country count.
        ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(ten)));
        window_.open();
        // The ini file goes to the scratch directory and is deleted, so no LIST setting from an
        // earlier run reaches the toggle test, which reads WINDOW/LIST back.
        gIniPath = scratch("qorv.ini").string();
        std::filesystem::remove(gIniPath);
        WNDCLASSA wc{};
        wc.lpfnWndProc = tacListWindowProc;
        wc.lpszClassName = getWindowClassName(kTacListSlot);
        // Registered under the slot's class name with tacListWindowProc, so the window openTacList
        // creates uses the list's own procedure.
        RegisterClassA(&wc);
        baseBattle(0);
        // One bit per country: 0x0003 is countries 0 and 1; the selector cases use 0x0045 for
        // countries 0, 2 and 6 and 0x000A for countries 1 and 3.
        setUDbattleCountries(0x0003);
    }
    void TearDown() override {
        // Side panels are closed while the notice window still exists; teardown runs in the
        // reverse order of SetUp.
        closeTacSidePanels();
        window_.close();
        BattleSetupTest::TearDown();
    }

    // A squadron of the country, in the fleet (16 for none).
    static WORD squadron(WORD country, WORD fleet) { return newCorpsData(country, fleet); }
    // A ship of the unit type in the battle, in the squadron (225: in none).
    static void ship(WORD country, WORD troop, WORD squadron, WORD type = unit::kShip) {
        // x is 40 + troop, so each ship stands on its own column at y 100; troop 50, for example,
        // is at (90, 100), the point the double-click test expects for its carrier.
        enter(country, troop, type, 1, static_cast<WORD>(40 + troop), 100, 4);
        setTDnoCorps(country, troop, squadron);
        // A squadron number below kSquadronsPerPower gives type 1; anything else, such as 225 or
        // 96 in the tests below, gives type 3.
        setTDtype(country, troop, squadron < kSquadronsPerPower ? 1 : 3);
    }
    static HWND open() {
        HWND window = openTacList();
        // EXPECT rather than ASSERT because ASSERT cannot return a value; callers get a null
        // handle and go on.
        EXPECT_NE(window, nullptr);
        return window;
    }
    static HWND page() { return getTacListPageWindow(); }
    static void command(HWND window, int id, int code) {
        // The control id goes in the low word and the notification code in the high word; lParam
        // is 0, so no control handle goes with it.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    static void choosePage(int page) {
        HWND combo = GetDlgItem(getTacListSelector(), kTacListPageCombo);
        // CB_SETCURSEL alone sends no CBN_SELCHANGE under Win32, so the next line sends the
        // notification to the list window by hand.
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(page), 0);
        command(getWindowHandle(kTacListSlot), kTacListPageCombo, CBN_SELCHANGE);
    }
    static void chooseFilter(WORD filter) {
        // Filter n is the button at kTacListCountryButton + n; the buttons' ids are consecutive.
        command(getWindowHandle(kTacListSlot), kTacListCountryButton + filter, BN_CLICKED);
    }
    static void click(HWND window, int x, int y) {
        // Only a button-down with no key flags, in the window's client coordinates; no button-up
        // follows.
        SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    }
    // Clicks the n-th shown row of the fleets page.
    static void clickFleetRow(int n) { click(page(), 8, 36 + 36 * n + 8); }
    // Unit pages have 18-pixel rows under the same 36-pixel header; n = 0 clicks at y 40.
    static void clickUnitRow(int n) { click(page(), 8, 36 + 18 * n + 4); }
    // Runs the messages already posted, so the effects of PostMessageA are in place before the
    // checks.
    static void pump() { platform::pumpReadyMessages(); }
    // Keys come out in the order the troops are given, matching the row vectors the getters
    // return.
    static std::vector<WORD> keysOf(WORD country, std::initializer_list<WORD> troops) {
        std::vector<WORD> keys;
        for (WORD t : troops)
            keys.push_back(makeUnitKey(country, t));
        return keys;
    }

    // Opened in SetUp and closed in TearDown; the list windows are opened over it.
    qorv::test::NoticeWindow window_;
};

// ---- Window and selector ----

using TacListWindowTest = TacListTest;

TEST_F(TacListWindowTest, TheSelectorOffersThePagesAndTheCountriesOfTheBattle) {
    struct Case {
        const char* what;
        bool shipTest;
        WORD mask;
        std::vector<std::string> pages;
        std::vector<std::pair<int, int>> shown; // button and its left edge
    };
    const Case cases[] = {
        {"the ship test battle", true, 0x0003, {"艦隊"}, {{1061, 104}, {1062, 136}}},
        {"countries 0, 2 and 6",
         false,
         0x0045,
         {"艦隊", "航空隊", "師団"},
         {{1061, 104}, {1063, 136}, {1065, 168}}},
        {"countries 1 and 3", false, 0x000A, {"艦隊", "航空隊", "師団"}, {{1062, 104}, {1064, 136}}},
    };
    // Each case opens the window afresh and closes it at the end, so the selector is rebuilt for
    // that case's mask and ship-test flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the ship-test flag the combo offers only the fleets page, as the first case
        // expects.
        if (c.shipTest)
            setUDfGlobal(ProgressFlag::ShipTest);
        else
            resetUDfGlobal(ProgressFlag::ShipTest);
        setUDbattleCountries(c.mask);
        HWND window = open();
        HWND selector = getTacListSelector();
        ASSERT_NE(selector, nullptr);
        HWND combo = GetDlgItem(selector, kTacListPageCombo);
        std::vector<std::string> pages;
        // Reads back every entry of the page combo, converted from CP932 so it can be compared
        // with the UTF-8 literals.
        for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
            char text[32] = {};
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            pages.push_back(cp932ToUtf8(text));
        }
        EXPECT_EQ(pages, c.pages);
        std::vector<std::pair<int, int>> shown;
        // Hidden buttons are skipped; in the cases, country n from 0 to 3 has button 1061 + n,
        // country 6 falls on 1065, and the shown buttons are packed from x 104 in steps of 32.
        for (int id = kTacListCountryButton; id <= kTacListOthersButton; ++id) {
            HWND button = GetDlgItem(selector, id);
            if (!IsWindowVisible(button)) continue;
            RECT r{};
            GetWindowRect(button, &r);
            POINT at{r.left, r.top};
            // The left edge is measured in the selector's client coordinates, not on the screen.
            ScreenToClient(selector, &at);
            shown.emplace_back(id, at.x);
        }
        EXPECT_EQ(shown, c.shown);
        // Country 0's button is checked exactly when bit 0 of the mask is set, so it is unchecked
        // in the countries 1 and 3 case.
        EXPECT_EQ(SendMessageA(GetDlgItem(selector, kTacListCountryButton), BM_GETCHECK, 0, 0),
                  (c.mask & 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
        // Sent rather than posted, so the window is gone before the next case opens another.
        SendMessageA(window, WM_CLOSE, 0, 0);
    }
}

TEST_F(TacListWindowTest, EachPageSizesTheWindowAndTheWindowReopensOnTheFleetsOfCountryZero) {
    HWND window = open();
    // Ends on the air page again so the filter and the reopen below start from a page other than
    // fleets; the client width is 672 for air, 440 for divisions and 480 for fleets.
    const struct {
        int page;
        LONG width;
    } pages[] = {{kTacListAir, 672}, {kTacListDivisions, 440}, {kTacListFleets, 480}, {kTacListAir, 672}};
    // A new window opens on the fleets page, 480 wide.
    EXPECT_EQ(qorv::test::NoticeWindow::clientSize(window).cx, 480);
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        choosePage(p.page);
        EXPECT_EQ(getTacListPage(), p.page);
        EXPECT_EQ(dialogTemplateId(page()), p.page == kTacListFleets ? kTacFleetPageDialog
                                            : p.page == kTacListAir  ? kTacAirPageDialog
                                                                     : kTacDivisionPageDialog);
        const SIZE client = qorv::test::NoticeWindow::clientSize(window);
        EXPECT_EQ(client.cx, p.width);
        // Only the width follows the page; the height is always the strip plus the page height.
        EXPECT_EQ(client.cy, kTacListStripHeight + kTacListPageHeight);
        EXPECT_EQ(qorv::test::NoticeWindow::clientSize(page()).cx, p.width);
    }
    // Filter 1 is chosen while the air page is shown, and the page stays.
    chooseFilter(1);
    EXPECT_EQ(getTacListFilter(), 1);
    EXPECT_EQ(getTacListPage(), kTacListAir);
    // Closing through the toggle records LIST=FALSE in the WINDOW section of the ini file.
    toggleTacList();
    EXPECT_EQ(getWindowHandle(kTacListSlot), nullptr);
    char shown[16] = {};
    readIniString("WINDOW", "LIST", "", shown, sizeof shown);
    EXPECT_STREQ(shown, "FALSE");
    // Reopening shows that neither the page nor the filter outlives a close: fleets, filter 0,
    // width 480.
    toggleTacList();
    ASSERT_NE(getWindowHandle(kTacListSlot), nullptr);
    EXPECT_EQ(getTacListPage(), kTacListFleets);
    EXPECT_EQ(getTacListFilter(), 0);
    EXPECT_EQ(qorv::test::NoticeWindow::clientSize(getWindowHandle(kTacListSlot)).cx, 480);
}

TEST_F(TacListWindowTest, TheBattlesNoticesReachOnlyThePageShown) {
    const WORD s = squadron(0, kNoFleet);
    ship(0, 1, s);
    open();
    ASSERT_EQ(getTacFleetTables().rows.size(), 1u);
    // The new squadron is not listed until the next notice; the page does not rebuild by itself.
    ship(0, 2, squadron(0, kNoFleet));
    notifyTacListAll();
    EXPECT_EQ(getTacFleetTables().rows.size(), 2u);
    // Another country's notice passes the filter by.
    ship(0, 3, squadron(0, kNoFleet));
    // The notice's low word names country 1, which filter 0 does not show, so the third squadron
    // stays unlisted; the same notice for country 0 adds it.
    SendMessageA(page(), kMsgTacListFleets, kAllSquadrons, 1 | 16 << 16);
    EXPECT_EQ(getTacFleetTables().rows.size(), 2u);
    SendMessageA(page(), kMsgTacListFleets, kAllSquadrons, 0 | 16 << 16);
    EXPECT_EQ(getTacFleetTables().rows.size(), 3u);
    // After switching to the air page, a notice rebuilds the air rows, which list the bomber alone
    // and none of the ships.
    choosePage(kTacListAir);
    enter(0, 10, unit::kBomber, 3, 50, 50, 6);
    notifyTacListAll();
    EXPECT_EQ(getTacUnitRows(), keysOf(0, {10}));
}

// ---- Fleets page ----

class TacFleetPageTest : public TacListTest {
  protected:
    // Builds the tables for a filter directly, with no window, so two builds can be compared.
    static TacFleetTables tables(WORD filter) {
        TacFleetTables t;
        buildTacFleetTables(filter, t);
        return t;
    }
    static bool sameCounts(const TacShipCounts& a, const TacShipCounts& b) {
        return a.classes == b.classes && a.aircraft == b.aircraft && a.divisions == b.divisions;
    }
    // Compares every fleet and squadron count of each major power and then the row list, stopping
    // at the first difference.
    static bool sameTables(const TacFleetTables& a, const TacFleetTables& b) {
        for (WORD c = 0; c < kMajorPowerCount; ++c) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f)
                if (!sameCounts(a.fleets[c][f], b.fleets[c][f])) return false;
            for (WORD s = 0; s < kSquadronsPerPower; ++s)
                if (!sameCounts(a.squadrons[c][s], b.squadrons[c][s])) return false;
        }
        return a.rows == b.rows;
    }
};

// Maps a unit kind byte to one of the six class columns, or to -1 for kinds with no column, such
// as 0x94, 0xC0, 0x05 and 0x01.
TEST_F(TacFleetPageTest, EachShipKindHasItsClassColumn) {
    const struct {
        BYTE kind;
        int slot;
    } cases[] = {{0x80, 1}, {0x82, 0}, {0x85, 2},  {0x87, 3},  {0x8F, 0},  {0x90, 5}, {0x91, 1},
                 {0x21, 4}, {0x26, 4}, {0x94, -1}, {0xC0, -1}, {0x05, -1}, {0x01, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(tacShipClassSlot(c.kind), c.slot);
    }
}

TEST_F(TacFleetPageTest, RowsAndCountsFollowTheFleetsAndSquadronsOfTheBattle) {
    const WORD fleet = newFleetData(0);
    const WORD inFleet = squadron(0, fleet);
    const WORD free = squadron(0, kNoFleet);
    ship(0, 1, inFleet);                 // a battleship: class 1
    ship(0, 2, inFleet, unit::kSub);     // class 4
    ship(0, 3, free, unit::kTransport);  // class 5
    ship(0, 4, inFleet, unit::kCarrier); // class 1, carrying
    // A damaged ship is counted apart: the expected column 4 holds 0x100 for the one damaged
    // submarine, where each sound ship adds 1.
    setTDendurance(0, 2, 0, 1);          // damaged
    embark(0, 5, unit::kCarried, 4, 7);  // 7 aircraft aboard troop 4
    embark(0, 6, unit::kDivision, 3, 1); // a division aboard the transport
    // An air unit of a base building counts nowhere.
    embark(0, 7, unit::kCarried, 4, 9);
    // Troop 7 is at a base with kAtBaseType and troop 8 is held by building 1 with type 2; neither
    // counts, so the fleet's aircraft stay at the 7 aboard troop 4.
    setTDtype(0, 7, kAtBaseType);
    setTDnoCarrier(0, 7, static_cast<WORD>((kCarrierIsBuilding | 0) + 1));
    embark(0, 8, unit::kCarried, 4, 5);
    setTDnoCarrier(0, 8, static_cast<WORD>((kCarrierIsBuilding | 1) + 1));
    setTDtype(0, 8, 2);
    const TacFleetTables t = tables(0);
    // A squadron inside a fleet gets no row of its own; the free squadron's row carries
    // kTacSquadronRow.
    EXPECT_EQ(t.rows, (std::vector<WORD>{fleet, static_cast<WORD>(kTacSquadronRow | free)}));
    const TacShipCounts& f = t.fleets[0][fleet];
    EXPECT_EQ(f.classes, (std::array<WORD, 6>{0, 2, 0, 0, 0x100, 0}));
    EXPECT_EQ(f.aircraft, 7);
    EXPECT_EQ(f.divisions, 0);
    // The fleet has only this squadron, so both count the same ships, carried aircraft included.
    EXPECT_TRUE(sameCounts(t.squadrons[0][inFleet], f));
    const TacShipCounts& s = t.squadrons[0][free];
    EXPECT_EQ(s.classes, (std::array<WORD, 6>{0, 0, 0, 0, 0, 1}));
    // The division aboard the transport counts for the transport's free squadron.
    EXPECT_EQ(s.divisions, 1);
    EXPECT_EQ(s.aircraft, 0);
}

// Whether each spot of the page was painted since the last mark(): a pixel changed by hand stays
// as it is until a paint covers it.
class PaintedSpots {
  public:
    // Takes the client points to watch; mark() must run before repainted(), which indexes the
    // saved colours by spot.
    explicit PaintedSpots(std::vector<POINT> spots) : spots_(std::move(spots)) {}
    void mark(HWND window) {
        // Saves each spot's colour and then inverts its RGB, so the spot shows the saved colour
        // again only if a paint covers it.
        painted_.clear();
        HDC dc = GetDC(window);
        for (const POINT& p : spots_) {
            const COLORREF was = GetPixel(dc, p.x, p.y);
            painted_.push_back(was);
            SetPixel(dc, p.x, p.y, was ^ 0x00FFFFFF);
        }
        ReleaseDC(window, dc);
    }
    // True for a spot whose colour is the saved one again, that is, painted since mark().
    std::vector<bool> repainted(HWND window) const {
        std::vector<bool> again;
        HDC dc = GetDC(window);
        for (std::size_t i = 0; i < spots_.size(); ++i)
            again.push_back(GetPixel(dc, spots_[i].x, spots_[i].y) == painted_[i]);
        ReleaseDC(window, dc);
        return again;
    }

  private:
    std::vector<POINT> spots_;
    // The colours from before the inversion, one per spot.
    std::vector<COLORREF> painted_;
};

TEST_F(TacFleetPageTest, ShipsThePageCannotShowChangeNothing) {
    const WORD fleet = newFleetData(0);
    ship(0, 1, squadron(0, fleet));
    ship(4, 1, squadron(4, kNoFleet));
    // Countries 0 and 4 each have one ship in a squadron; the tables built here are the reference
    // for the checks after the ships below enter.
    const TacFleetTables before0 = tables(0);
    const TacFleetTables before4 = tables(kTacListOthers);
    // A ship of country 5 under the filter of the minor countries, one outside any squadron of
    // country 0, and one whose squadron number is past the table.
    ship(5, 1, 0);
    ship(5, 2, 95);
    ship(0, 2, 225);
    ship(0, 3, 96);
    // None of the four ships changes a count or adds a row under either filter.
    EXPECT_TRUE(sameTables(tables(0), before0));
    EXPECT_TRUE(sameTables(tables(kTacListOthers), before4));
    // Under the others filter a row carries its country from bit 12 up: country 4's squadron 0 is
    // 0x4000 | kTacSquadronRow.
    EXPECT_EQ(before4.rows, (std::vector<WORD>{static_cast<WORD>(4 << 12 | kTacSquadronRow | 0)}));
}

TEST_F(TacFleetPageTest, TheOthersFilterListsCountriesFourToNineTogether) {
    enter(4, 1, unit::kBomber, 1, 50, 50, 6);
    enter(6, 1, unit::kBomber, 1, 60, 50, 6);
    enter(9, 2, unit::kBomber, 1, 70, 50, 6);
    enter(3, 1, unit::kBomber, 1, 80, 50, 6);
    enter(4, 3, unit::kDivision, 1, 50, 60, 1);
    enter(7, 3, unit::kDivision, 1, 50, 70, 1);
    // Air rows come in country order and skip country 3, which lies outside the others filter but
    // has a filter of its own.
    EXPECT_EQ(buildTacAirRows(kTacListOthers, 0),
              (std::vector<WORD>{makeUnitKey(4, 1), makeUnitKey(6, 1), makeUnitKey(9, 2)}));
    EXPECT_EQ(buildTacAirRows(3, 0), keysOf(3, {1}));
    EXPECT_EQ(buildTacDivisionRows(kTacListOthers),
              (std::vector<WORD>{makeUnitKey(4, 3), makeUnitKey(7, 3)}));
    ship(4, 5, squadron(4, kNoFleet));
    ship(6, 5, 0);
    EXPECT_EQ(tables(kTacListOthers).rows.size(), 1u);
    // Only country 4's ship, in a squadron made for it, gives a row, and the row's top bits name
    // country 4.
    EXPECT_EQ(tables(kTacListOthers).rows[0] >> 12, 4);
}

TEST_F(TacFleetPageTest, AClickOpensTheMemberListAndTheRowsScroll) {
    for (WORD n = 0; n < 7; ++n)
        ship(0, static_cast<WORD>(1 + n), squadron(0, kNoFleet));
    open();
    ASSERT_EQ(getTacFleetTables().rows.size(), 7u);
    HWND bar = GetDlgItem(page(), kTacFleetScrollBar);
    int lo = -1, hi = -1;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    // Seven rows on a page of five lines give a scroll range up to 7 - 5 = 2.
    EXPECT_EQ(hi, 2);
    SendMessageA(page(), WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    // A page down from 0 stops at the end of the range, 2.
    EXPECT_EQ(getTacFleetScrollPos(), 2);
    // Shown row 4 at scroll 2 is row 6, the seventh squadron; member keys name squadrons, so the
    // list holds squadron 6 of country 0.
    clickFleetRow(4);
    EXPECT_EQ(getTacFleetSelection(), kTacSquadronRow | 6);
    ASSERT_NE(getTacFleetMemberList(), nullptr);
    EXPECT_EQ(getCorpsMemberKeys(), keysOf(0, {6}));
    // The header is no row.
    click(page(), 8, 20);
    EXPECT_EQ(getTacFleetSelection(), kTacSquadronRow | 6);
    // The member list goes with the page.
    choosePage(kTacListAir);
    EXPECT_EQ(getTacFleetMemberList(), nullptr);
}

// ---- Air units and divisions pages ----

using TacUnitPageTest = TacListTest;

TEST_F(TacUnitPageTest, AShipsFirstCarriedUnitIsShownSelectedLowOnTheLastPage) {
    const WORD s = squadron(0, kNoFleet);
    ship(0, 50, s, unit::kCarrier);
    ship(0, 51, s, unit::kCarrier);
    // Twelve aircraft of carrier 50 in the air, then two aboard carrier 51: by carrier they come
    // last of fourteen.
    for (WORD n = 0; n < 12; ++n)
        airborne(0, static_cast<WORD>(1 + n), unit::kCarried, 50, 60, 60, 6);
    embark(0, 20, unit::kCarried, 51, 2);
    embark(0, 21, unit::kCarried, 51, 2);
    HWND window = open();
    // Posted, so pump() is needed before the window has switched to the air page and selected the
    // carried unit.
    PostMessageA(window, kMsgTacListShowCarried, 0, 51);
    pump();
    ASSERT_EQ(getTacListPage(), kTacListAir);
    ASSERT_EQ(getTacUnitRows().size(), 14u);
    const int selected = getTacUnitSelection();
    EXPECT_EQ(getTacUnitRows()[static_cast<std::size_t>(selected)], makeUnitKey(0, 20));
    // Carrier 51's two units are rows 12 and 13 of fourteen, so the list scrolls to its end.
    EXPECT_EQ(getTacUnitScrollPos(), 4) << "the end of the list";
    EXPECT_GT(selected - getTacUnitScrollPos(), 0) << "lower on the page";
    // A ship that carries nothing leaves the window as it is.
    ship(0, 52, s, unit::kCarrier);
    // Carrier 52 carries nothing: the page and the selection stay as they were.
    PostMessageA(window, kMsgTacListShowCarried, 0, 52);
    pump();
    EXPECT_EQ(getTacListPage(), kTacListAir);
    EXPECT_EQ(getTacUnitSelection(), selected);
}

TEST_F(TacUnitPageTest, ToTheCarrierOnlyFromAShipOnTheMap) {
    const WORD s = squadron(0, kNoFleet);
    ship(0, 50, s, unit::kCarrier);
    struct Case {
        const char* what;
        std::function<void(WORD)> make;
        bool toSquadron;
    };
    const Case cases[] = {
        {"aboard a carrier on the map", [](WORD t) { embark(0, t, unit::kCarried, 50, 1); }, true},
        {"held by a base building",
         [](WORD t) {
             embark(0, t, unit::kCarried, 50, 1);
             setTDnoCarrier(0, t, static_cast<WORD>((kCarrierIsBuilding | 0) + 1));
         },
         false},
        {"aboard a carrier off the map",
         [](WORD t) {
             embark(0, t, unit::kCarried, 50, 1);
             resetTDenter(0, 50);
         },
         false},
        {"of no carrier", [](WORD t) { enter(0, t, unit::kBomber, 1, 60, 60, 6); }, false},
    };
    WORD troop = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a new troop number; the previous one is taken off the battle at the end
        // of the case, so the air page lists only this one.
        c.make(troop);
        open();
        choosePage(kTacListAir);
        ASSERT_EQ(getTacUnitRows(), keysOf(0, {troop}));
        clickUnitRow(0);
        EXPECT_EQ(getTacUnitSelection(), 0);
        // Sent to the page, as the carrier button's click would be.
        command(page(), kTacAirCarrierButton, BN_CLICKED);
        pump();
        // Only a unit aboard a carrier that is on the map switches the window to the fleets page,
        // selecting the carrier's squadron and its member row.
        EXPECT_EQ(getTacListPage(), c.toSquadron ? kTacListFleets : kTacListAir);
        if (c.toSquadron) {
            EXPECT_EQ(getTacFleetSelection(), kTacSquadronRow | s);
            EXPECT_EQ(getCorpsMemberRows().at(static_cast<std::size_t>(getCorpsMemberSelection())).troop, 50);
        }
        closeTacSidePanels();
        // Takes this case's troop off the battle and brings carrier 50 back at (90, 100), since
        // the third case took it off the map.
        resetTDenter(0, troop++);
        bringIn(0, 50, 90, 100, 4);
    }
}

TEST_F(TacUnitPageTest, DivisionActionsNameTheirTargetOrTheirState) {
    enter(0, 1, unit::kDivision, 1, 50, 60, 1);
    enter(1, 2, unit::kShip, 1, 60, 60, 4);
    // Troop 2 of country 1 is a ship, not a division, and gets empty text.
    EXPECT_EQ(divisionActionText(1, 2), "");
    // Both sides are converted from CP932 so the operation name compares as UTF-8.
    EXPECT_EQ(cp932ToUtf8(divisionActionText(0, 1).c_str()),
              cp932ToUtf8(getOpeTypeName(getTDfOperation(0, 1))));
    setTDfCarry(0, 1);
    // Once the carry flag is set, the fixed text replaces the operation name.
    EXPECT_EQ(cp932ToUtf8(divisionActionText(0, 1).c_str()), "待機(乗船)");
}

TEST_F(TacUnitPageTest, ADoubleClickGoesWhereTheUnitIsSeen) {
    const WORD s = squadron(0, kNoFleet);
    ship(0, 50, s, unit::kCarrier);
    ship(0, 51, s, unit::kCarrier);
    // Carrier 51 is off the map for the "aboard a carrier off the map" case.
    resetTDenter(0, 51);
    struct Case {
        const char* what;
        std::function<void(WORD)> make;
        std::optional<POINT> point;
    };
    const Case cases[] = {
        {"in the air", [](WORD t) { airborne(0, t, unit::kCarried, 50, 60, 70, 6); }, POINT{60, 70}},
        {"aboard a carrier on the map", [](WORD t) { embark(0, t, unit::kCarried, 50, 1); }, POINT{90, 100}},
        {"aboard a carrier off the map", [](WORD t) { embark(0, t, unit::kCarried, 51, 1); }, std::nullopt},
        {"carried by nothing",
         [](WORD t) {
             embark(0, t, unit::kCarried, 50, 1);
             setTDnoCarrier(0, t, 0);
         },
         std::nullopt},
        {"held by the airfield",
         [](WORD t) {
             embark(0, t, unit::kCarried, 50, 1);
             setTDnoCarrier(0, t, static_cast<WORD>((kCarrierIsBuilding | 1) + 1));
         },
         POINT{20 * 8 + 4, 12 * 8 + 4}},
        {"out of the battle",
         [](WORD t) {
             airborne(0, t, unit::kCarried, 50, 60, 70, 6);
             resetTDenter(0, t);
         },
         std::nullopt},
    };
    WORD troop = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(troop);
        // An airborne unit gives its own position; a unit aboard carrier 50 gives the carrier's
        // (90, 100); the airfield, building 1, gives the middle of cell (20, 12), that is (164,
        // 100); the other cases give none.
        const std::optional<POINT> point = tacTroopViewPoint(0, troop);
        ASSERT_EQ(point.has_value(), c.point.has_value());
        if (point) {
            EXPECT_EQ(point->x, c.point->x);
            EXPECT_EQ(point->y, c.point->y);
        }
        // The map scrolls exactly when a point exists.
        EXPECT_EQ(scrollTacMapToTroop(0, troop), c.point.has_value());
        ++troop;
    }
}

// ---- Squadron member list ----

class CorpsMemberListTest : public TacListTest {
  protected:
    // The member list of the n-th fleets row.
    static HWND membersOfRow(int n) {
        clickFleetRow(n);
        HWND list = getTacFleetMemberList();
        // EXPECT rather than ASSERT because ASSERT cannot return a value; callers get a null
        // handle on failure.
        EXPECT_NE(list, nullptr);
        return list;
    }
};

TEST_F(CorpsMemberListTest, AFleetOffersEachOfItsSquadronsAFreeSquadronItself) {
    const WORD fleet = newFleetData(0);
    const WORD a = squadron(0, fleet), b = squadron(0, fleet), c = squadron(0, fleet);
    const WORD free = squadron(0, kNoFleet);
    ship(0, 1, a);
    ship(0, 2, b);
    ship(0, 3, c);
    ship(0, 4, free);
    ship(0, 5, free);
    open();
    HWND list = membersOfRow(0);
    // A fleet's list offers the fleet's three squadrons, keyed like units with the squadron
    // number, and shows the first.
    EXPECT_EQ(getCorpsMemberKeys(), keysOf(0, {a, b, c}));
    EXPECT_EQ(SendMessageA(GetDlgItem(list, kCorpsMemberCombo), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(getCorpsMemberShown(), a);
    // Another squadron of the combo.
    SendMessageA(GetDlgItem(list, kCorpsMemberCombo), CB_SETCURSEL, 2, 0);
    // The combo change needs the notification sent by hand, as in choosePage.
    command(list, kCorpsMemberCombo, CBN_SELCHANGE);
    EXPECT_EQ(getCorpsMemberShown(), c);
    ASSERT_EQ(getCorpsMemberRows().size(), 1u);
    EXPECT_EQ(getCorpsMemberRows()[0].troop, 3);
    // The free squadron's row refreshes the same list.
    EXPECT_EQ(membersOfRow(1), list);
    EXPECT_EQ(getCorpsMemberKeys(), keysOf(0, {free}));
    ASSERT_EQ(getCorpsMemberRows().size(), 2u);
    const SIZE client = qorv::test::NoticeWindow::clientSize(list);
    EXPECT_EQ(client.cx, kCorpsMemberWidth);
    EXPECT_EQ(client.cy, kCorpsMemberHeight);
}

TEST_F(CorpsMemberListTest, SevenMembersShowSixRows) {
    const WORD s = squadron(0, kNoFleet);
    for (WORD n = 1; n <= 7; ++n)
        ship(0, n, s);
    open();
    HWND list = membersOfRow(0);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(getCorpsMemberRows().size(), 7u);
    // The client has room for six rows under the header; a click below the sixth finds no row.
    EXPECT_EQ(kCorpsMemberHeader + kCorpsMemberRows * kCorpsMemberRowHeight, kCorpsMemberHeight);
    click(list, 8, kCorpsMemberHeight - 1);
    // The click is in the sixth shown row at scroll 0, index 5.
    EXPECT_EQ(getCorpsMemberSelection(), 5);
    click(list, 8, kCorpsMemberHeight + 10);
    // A point below the client finds no row, and the selection stays at 5.
    EXPECT_EQ(getCorpsMemberSelection(), 5);
}

// Counts the refresh notices an open window takes, passing them on.
DLGPROC gDamageProc = nullptr;
// The number of kMsgDamageRefresh messages the subclassed damage window has seen.
int gDamageRefreshes = 0;
// A plain function, since DLGPROC cannot capture; it counts refreshes and hands every message to
// the saved procedure, which must be stored before this procedure is installed.
INT_PTR countingDamageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgDamageRefresh) ++gDamageRefreshes;
    return gDamageProc(window, message, wParam, lParam);
}

TEST_F(CorpsMemberListTest, ARefreshForAnotherSquadronKeepsTheRowsButRefreshesTheDamageWindow) {
    const std::filesystem::path game = std::filesystem::path(QORV_DATA_DIR) / "game";
    // Needs the game data tree for the damage window; without SSTATUS1.KTQ the test reports it
    // missing.
    if (!std::filesystem::exists(game / "SSTATUS1.KTQ")) QORV_MISSING("the build's data tree is not made");
    const WORD s = squadron(0, kNoFleet);
    const WORD other = squadron(0, kNoFleet);
    ship(0, 1, s);
    ship(0, 2, s);
    ship(0, 3, other);
    open();
    HWND list = membersOfRow(0);
    // Two pixels under the header is the first member's row.
    click(list, 8, kCorpsMemberHeader + 2);
    ASSERT_EQ(getCorpsMemberSelection(), 0);
    command(list, kCorpsMemberStateButton, BN_CLICKED);
    HWND damage = getCorpsMemberDamageWindow();
    ASSERT_NE(damage, nullptr);
    gDamageRefreshes = 0;
    gDamageProc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(damage, DWLP_DLGPROC));
    // Installed after gDamageProc holds the old procedure, so messages go on to it.
    SetWindowLongPtrA(damage, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&countingDamageProc));
    // Ship 2 leaves the squadron; a notice for the other squadron keeps the rows.
    setTDnoCorps(0, 2, 225);
    // The notice names the other squadron: the rows stay at two although ship 2 has already left,
    // but the damage window is refreshed.
    SendMessageA(page(), kMsgTacListFleets, other, 0 | 16 << 16);
    EXPECT_EQ(getCorpsMemberRows().size(), 2u);
    EXPECT_EQ(gDamageRefreshes, 1);
    // The notice for the shown squadron rebuilds the rows without ship 2.
    SendMessageA(page(), kMsgTacListFleets, s, 0 | 16 << 16);
    EXPECT_EQ(getCorpsMemberRows().size(), 1u);
    EXPECT_EQ(gDamageRefreshes, 2);
    // The rows were made afresh, without a selection; a second "状況" replaces the window.
    EXPECT_EQ(getCorpsMemberSelection(), -1);
    click(list, 8, kCorpsMemberHeader + 2);
    command(list, kCorpsMemberStateButton, BN_CLICKED);
    // A second press of the state button destroys the first damage window.
    EXPECT_FALSE(IsWindow(damage));
    // The list closes with the page, and its damage window with it.
    damage = getCorpsMemberDamageWindow();
    ASSERT_NE(damage, nullptr);
    // The member list and its damage window both go when the page changes.
    choosePage(kTacListDivisions);
    EXPECT_FALSE(IsWindow(damage));
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(CorpsMemberListTest, ACarriedMemberShowsADashAndNoAction) {
    const WORD s = squadron(0, kNoFleet);
    ship(0, 1, s);
    ship(0, 2, s);
    setTDfCarry(0, 2);
    open();
    HWND list = membersOfRow(0);
    ASSERT_EQ(getCorpsMemberRows().size(), 2u);
    char action[kActionTextSize] = "x";
    // The buffer starts non-empty so the check proves that the carried member's action text was
    // written empty.
    getTDactionText(0, 2, action);
    EXPECT_STREQ(action, "");
    // The pixel comparison runs only when the notice window can show pictures.
    if (!window_.pictures()) return;
    pump();
    const int y = kCorpsMemberHeader + kCorpsMemberRowHeight;
    // From the position column to the right edge: a dash at 448, nothing carried, no action.
    const auto shown = qorv::test::windowPixels(list, 424, y, kCorpsMemberWidth - 424, kCorpsMemberRowHeight);
    const auto want =
        qorv::test::referencePixels(list, 424, y, kCorpsMemberWidth - 424, kCorpsMemberRowHeight, [=] {
            // The reference row, in the colours given here: background, a line along its bottom
            // edge and the dash at x 448.
            fillBox(424, y, kCorpsMemberWidth - 424, kCorpsMemberRowHeight, 0x02800000);
            drawLine(424, y + kCorpsMemberRowHeight - 1, kCorpsMemberWidth - 1, y + kCorpsMemberRowHeight - 1,
                     0x02FF0000);
            drawText(448, y + 1, "-", kPaletteWhite);
        });
    EXPECT_EQ(shown, want);
}

TEST_F(CorpsMemberListTest, ToTheCarriedUnitsSwitchesTheWindowToTheirPage) {
    const WORD s = squadron(0, kNoFleet);
    ship(0, 1, s);
    ship(0, 2, s, unit::kCarrier);
    // The three bombers of their own make the air page list more than the carried unit, so the
    // selection has to pick it out.
    for (WORD n = 0; n < 3; ++n)
        enter(0, static_cast<WORD>(10 + n), unit::kBomber, 1, 60, 60, 6);
    embark(0, 20, unit::kCarried, 2, 4);
    open();
    HWND list = membersOfRow(0);
    // The carrier is the second member, one row below the first.
    click(list, 8, kCorpsMemberHeader + kCorpsMemberRowHeight + 2);
    ASSERT_EQ(getCorpsMemberSelection(), 1);
    command(list, kCorpsMemberCarriedButton, BN_CLICKED);
    pump();
    ASSERT_EQ(getTacListPage(), kTacListAir);
    ASSERT_GE(getTacUnitSelection(), 0);
    EXPECT_EQ(getTacUnitRows()[static_cast<std::size_t>(getTacUnitSelection())], makeUnitKey(0, 20));
    // The window has taken the air page's width, 672.
    EXPECT_EQ(qorv::test::NoticeWindow::clientSize(getWindowHandle(kTacListSlot)).cx, 672);
}

} // namespace

// The air page paints again only the line of a unit whose figures changed.
TEST_F(TacListWindowTest, TheAirPageRepaintsOnlyTheLinesThatChanged) {
    enter(0, 10, unit::kBomber, 3, 50, 50, 6);
    enter(0, 11, unit::kBomber, 4, 60, 50, 6);
    open();
    choosePage(kTacListAir);
    pump();
    ASSERT_EQ(getTacUnitRows(), keysOf(0, {10, 11}));
    PaintedSpots spots({{300, 2}, {300, 36 + 16}, {300, 54 + 16}}); // header, lines 0-1
    spots.mark(page());
    notifyTacListAll();
    // A notice with nothing changed repaints no spot.
    EXPECT_EQ(spots.repainted(page()), (std::vector<bool>{false, false, false})) << "nothing changed";
    setTDnum(0, 11, 2);
    notifyTacListAll();
    // Only unit 11's count changed, so only its line, the second, is repainted.
    EXPECT_EQ(spots.repainted(page()), (std::vector<bool>{false, false, true})) << "the second unit's line";
}

namespace {

// The fleets page's rows [36, 216) x [0, 464), row by row.
std::vector<COLORREF> fleetLines(HWND page) {
    // Row-major and 464 wide, starting at the first line under the header: pixel (x, y) of the
    // rows is at y * 464 + x.
    return qorv::test::windowPixels(page, 0, kTacFleetHeader, 464, kTacFleetRowHeight * kTacFleetRows);
}

// A spot of each line of the fleets page, changed by hand (what it was, what it is): a paint of
// the line covers it.
struct FlippedSpot {
    COLORREF was = 0;
    COLORREF is = 0;
};
std::vector<FlippedSpot> flipFleetSpots(HWND page) {
    std::vector<FlippedSpot> flipped;
    HDC dc = GetDC(page);
    for (int line = 0; line < kTacFleetRows; ++line) {
        const int y = kTacFleetHeader + kTacFleetRowHeight * line + 10;
        const COLORREF was = GetPixel(dc, 300, y);
        SetPixel(dc, 300, y, was ^ 0x00FFFFFF);
        // What the spot reads after the inversion is kept in is, so a colour the device cannot
        // show exactly still compares right.
        flipped.push_back({was, GetPixel(dc, 300, y)});
    }
    ReleaseDC(page, dc);
    return flipped;
}

} // namespace

// The fleets page paints again only the lines whose figures changed, and what it paints is what a
// paint of the whole page shows.
// A fleet's name leaves a blank cell before the state column, so that "ヴェルトラ
// 艦隊" and "正常" do not read as one word, and is shown whole.
TEST_F(TacListWindowTest, ANameOnTheFleetsPageEndsBeforeTheStateColumn) {
    // The state column starts at x 112; the six pixels just before it must hold no ink.
    constexpr int kStateX = 112, kGutter = 6;
    const WORD fleet = newFleetData(0);
    setFDsName(0, fleet, sj("ヴェルトラ艦隊"));
    ship(0, 1, squadron(0, fleet));
    open();
    pump();
    ASSERT_EQ(getTacListPage(), kTacListFleets);
    ASSERT_EQ(getTacFleetTables().rows.size(), 1u);
    const std::vector<COLORREF> shown = fleetLines(page());
    // Pixel (111, 0) of the rows, on the name line's top, gives the background colour.
    const COLORREF ground = shown[static_cast<std::size_t>(kStateX - 1)]; // the name line's top
    bool ink = false;
    for (int y = 0; y < 16; ++y) {
        const std::size_t row = static_cast<std::size_t>(y * 464);
        // In the first 16 pixel rows, columns 106 to 111 must match the background.
        for (int x = kStateX - kGutter; x < kStateX; ++x)
            ASSERT_EQ(shown[row + static_cast<std::size_t>(x)], ground) << "ink at " << x << ", " << y;
        for (int x = 0; x < kStateX - kGutter; ++x)
            ink = ink || shown[row + static_cast<std::size_t>(x)] != ground;
    }
    // The name itself left ink somewhere left of the gap.
    EXPECT_TRUE(ink);
}

TEST_F(TacListWindowTest, TheFleetsPageRepaintsOnlyTheLinesThatChanged) {
    const WORD first = squadron(0, kNoFleet);
    const WORD second = squadron(0, kNoFleet);
    ship(0, 1, first);
    ship(0, 2, second);
    open();
    pump();
    ASSERT_EQ(getTacListPage(), kTacListFleets);
    ASSERT_EQ(getTacFleetTables().rows.size(), 2u);
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<bool> repainted; // by line
    } steps[] = {
        {"nothing changed", [] {}, {false, false, false, false, false}},
        {"a ship joins the second squadron", [=] { ship(0, 3, second); }, {false, true, false, false, false}},
        {"the first squadron's ship is damaged",
         [] { setTDendurance(0, 1, 0, 1); },
         {true, false, false, false, false}},
        {"a third squadron enters",
         [] { ship(0, 4, squadron(0, kNoFleet)); },
         {false, false, true, false, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Each step inverts a spot on every line first, so the lines the notice paints can be told
        // apart afterwards.
        const std::vector<FlippedSpot> flipped = flipFleetSpots(page());
        step.change();
        notifyTacListAll();
        std::vector<COLORREF> shown = fleetLines(page());
        std::vector<bool> repainted;
        for (int line = 0; line < kTacFleetRows; ++line) {
            const auto at = static_cast<std::size_t>((kTacFleetRowHeight * line + 10) * 464 + 300);
            const FlippedSpot& spot = flipped[static_cast<std::size_t>(line)];
            // A spot counts as kept only if the inversion changed it and it still reads inverted;
            // a spot the inversion left unchanged counts as repainted.
            const bool kept = spot.was != spot.is && shown[at] == spot.is;
            repainted.push_back(!kept);
            // Kept spots get their painted colour back, so shown is what the page would look like
            // without the inversion.
            if (kept) shown[at] = spot.was; // the line as it was painted
        }
        EXPECT_EQ(repainted, step.repainted);
        // A paint of the whole page must match what the partial repaints left.
        InvalidateRect(page(), nullptr, FALSE);
        UpdateWindow(page());
        EXPECT_TRUE(shown == fleetLines(page())) << "the page differs from a paint of the whole page";
    }
    // More rows than lines: the scroll bar takes its new range.
    HWND bar = GetDlgItem(page(), kTacFleetScrollBar);
    ASSERT_NE(bar, nullptr);
    RECT r{};
    GetClientRect(bar, &r);
    pump();
    // The scroll bar as painted while the two or three squadrons fit on the five lines.
    const std::vector<COLORREF> fiveOrFewer = qorv::test::windowPixels(bar, 0, 0, r.right, r.bottom);
    for (WORD troop = 5; troop < 9; ++troop)
        ship(0, troop, squadron(0, kNoFleet));
    notifyTacListAll();
    pump();
    const std::vector<COLORREF> more = qorv::test::windowPixels(bar, 0, 0, r.right, r.bottom);
    // The bar looks different once it has its new range.
    EXPECT_NE(more, fiveOrFewer);
    InvalidateRect(bar, nullptr, FALSE);
    UpdateWindow(bar);
    // A forced repaint leaves the bar unchanged, so the new range was already painted.
    EXPECT_EQ(more, qorv::test::windowPixels(bar, 0, 0, r.right, r.bottom));
}
