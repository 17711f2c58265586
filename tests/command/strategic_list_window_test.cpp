// The strategic list window as the player drives it: the selector bar for the countries in play,
// the pages offered per country and the fall-back when a page is no longer offered, a country
// falling while the window is open, the notices reaching only the page shown, and the developer
// key's extra pages.
#include "command/strategic_list_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "command/owned_ship_page.h"
#include "command/sightings_page.h"
#include "command/status_notices.h"
#include "command/strategic_side_windows.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "strategy/status_windows.h"
#include "support/campaign_fixture.h"
#include "support/env_guard.h"
#include "support/list_fixture.h"

namespace {

using qorv::test::StrListWindowTest;

int comboCount() {
    return static_cast<int>(SendDlgItemMessageA(getStrListSelector(), kListPageCombo, CB_GETCOUNT, 0, 0));
}

SIZE clientOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

TEST_F(StrListWindowTest, TheBarHoldsAButtonForEachCountryInPlayInOneRowOfFiveOrTwo) {
    struct Case {
        int inPlay;
        int bar;
        std::vector<POINT> buttons;
    };
    const Case cases[] = {
        {3, 28, {{120, 8}, {152, 8}, {184, 8}}},
        {5, 28, {{120, 8}, {152, 8}, {184, 8}, {216, 8}, {248, 8}}},
        {6, 36, {{120, 4}, {152, 4}, {184, 4}, {216, 4}, {248, 4}, {120, 20}}},
        {10,
         36,
         {{120, 4},
          {152, 4},
          {184, 4},
          {216, 4},
          {248, 4},
          {120, 20},
          {152, 20},
          {184, 20},
          {216, 20},
          {248, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inPlay);
        useTenCountries(c.inPlay);
        open();
        EXPECT_EQ(getStrListBarHeight(), c.bar);
        const std::vector<POINT> buttons = shownButtons();
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].x, c.buttons[i].x) << i;
            EXPECT_EQ(buttons[i].y, c.buttons[i].y) << i;
        }
        // The country page of a major power under the bar; the selector spans it.
        EXPECT_EQ(clientOf(window_).cx, 320);
        EXPECT_EQ(clientOf(window_).cy, 216 + c.bar);
        EXPECT_EQ(clientOf(getStrListSelector()).cy, c.bar);
        EXPECT_EQ(clientOf(getStrListPageWindow(kListPageCountry)).cy, 216);
        DestroyWindow(window_);
    }
}

TEST_F(StrListWindowTest, ChoosingACountryOffersItsPagesAndFallsBackToTheCountryPage) {
    useTenCountries(10);
    struct Case {
        const char* what;
        int entry; // chosen for country 0 first
        WORD country;
        int page;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"sightings, then a major power", 3, 2, kListPageCountry, {0, 1, 2}},
        {"fleets, then country 4", 2, 4, kListPageCountry, {0, 1}},
        {"fleets, then another major power", 2, 3, kListPageFleet, {0, 1, 2}},
        {"bases, then a minor country", 1, 7, kListPageBase, {0, 1}},
        {"owned ships, then a minor country", 4, 6, kListPageCountry, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        chooseEntry(c.entry);
        ASSERT_EQ(getStrListPage(), c.entry);
        chooseCountry(c.country);
        EXPECT_EQ(getStrListCountry(), c.country);
        EXPECT_EQ(getStrListPage(), c.page);
        EXPECT_EQ(getStrListComboPages(), c.offered);
        EXPECT_EQ(comboCount(), static_cast<int>(c.offered.size()));
        EXPECT_NE(getStrListPageWindow(c.page), nullptr);
        const SIZE page = strListPageSize(c.page, c.country);
        EXPECT_EQ(clientOf(window_).cx, page.cx);
        EXPECT_EQ(clientOf(window_).cy, page.cy + getStrListBarHeight());
        DestroyWindow(window_);
    }
}

TEST_F(StrListWindowTest, AFallenCountryLeavesTheBarAndTheShownOneGivesWayToTheCountryPageOfCountry0) {
    useTenCountries(4);
    open();
    chooseCountry(1);
    chooseEntry(2);
    ASSERT_EQ(getStrListComboPages(), (std::vector<int>{0, 1, 2}));

    // Not the one shown: the bar loses its button, the page stays, and every page is offered again.
    setCDstatus(2, 2);
    resetStrListCountry(2);
    pump();
    EXPECT_EQ(shownButtons().size(), 3u);
    EXPECT_EQ(IsWindowVisible(GetDlgItem(getStrListSelector(), kListCountryButton + 2)), FALSE);
    EXPECT_EQ(getStrListCountry(), 1);
    EXPECT_EQ(getStrListPage(), kListPageFleet);
    EXPECT_NE(getStrListPageWindow(kListPageFleet), nullptr);
    EXPECT_EQ(getStrListComboPages(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(comboCount(), 5);
    // Until a country is chosen again.
    chooseCountry(3);
    EXPECT_EQ(getStrListComboPages(), (std::vector<int>{0, 1, 2}));

    // The one shown: back to country 0's own page.
    setCDstatus(3, 2);
    resetStrListCountry(3);
    pump();
    EXPECT_EQ(getStrListCountry(), 0);
    EXPECT_EQ(getStrListPage(), kListPageCountry);
    EXPECT_NE(getStrListPageWindow(kListPageCountry), nullptr);
    EXPECT_EQ(shownButtons().size(), 2u);
}

TEST_F(StrListWindowTest, ANoticeReachesOnlyThePageShownAndOnlyForItsCountry) {
    // The player is allied with America, so its page gathers intelligence whenever it is painted:
    // the intelligence date tells whether the page was told to paint.
    setCDdiplo(0, 1, kRelationAlliance);
    open();
    chooseCountry(1);
    struct Case {
        const char* what;
        void (*notice)();
        bool painted;
    };
    const Case cases[] = {
        {"another country", [] { notifyStrListCountry(2); }, false},
        {"the shown country", [] { notifyStrListCountry(1); }, true},
        {"any country", [] { notifyStrListCountry(10); }, true},
        {"every page's notice", [] { notifyStrListAll(); }, true},
        {"the sightings page", [] { notifyStrListSighting(); }, false},
        {"the owned-ship page", [] { notifyStrListShips(10, 225); }, false},
    };
    BYTE day = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDate today{16, 12, day++, 6, 0, 0};
        setUDdate(&today);
        c.notice();
        GameDate gathered{};
        getAddIntelDate(1, &gathered);
        EXPECT_EQ(gathered.day == today.day, c.painted);
    }

    // The owned-ship page counts anew only when told about the shown country.
    chooseCountry(0);
    chooseEntry(4);
    ASSERT_EQ(getStrListPage(), kListPageShips);
    const std::size_t before = getOwnedShipRows().size();
    newReserveShip(0, qorv::test::campaign_unit::kDestroyer);
    notifyStrListShips(1, 225);
    EXPECT_EQ(getOwnedShipRows().size(), before);
    notifyStrListShips(0, 225);
    EXPECT_EQ(getOwnedShipRows().size(), before + 1);

    // Closed, every notice is dropped.
    DestroyWindow(window_);
    notifyStrListAll();
    notifyStrListShips(10, 225);
    resetStrListCountry(1);
    pump();
    EXPECT_EQ(getWindowHandle(kStrListSlot), nullptr);
}

TEST_F(StrListWindowTest, WithTheDeveloperKeyEachEntryOfAMinorCountryOpensThePageItNames) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", "1");
    useTenCountries(10);
    open();
    holdShift(true);
    chooseCountry(5);
    holdShift(false);
    ASSERT_EQ(getStrListComboPages(), (std::vector<int>{0, 1, 3, 4}));
    const int pages[] = {kListPageSighting, kListPageShips, kListPageBase, kListPageCountry};
    const int entries[] = {2, 3, 1, 0};
    for (int i = 0; i < 4; ++i) {
        chooseEntry(entries[i]);
        EXPECT_EQ(getStrListPage(), pages[i]) << "entry " << entries[i];
        EXPECT_NE(getStrListPageWindow(pages[i]), nullptr);
    }
}

TEST_F(StrListWindowTest, WithoutDeveloperModeShiftChangesNeitherTheOfferNorTheIntelligence) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    setCDdiplo(0, 1, kRelationWar);
    GameDate before{};
    getAddIntelDate(1, &before);
    open();
    holdShift(true);
    chooseCountry(1);
    UpdateWindow(getStrListPageWindow(kListPageCountry));
    holdShift(false);
    EXPECT_EQ(getStrListComboPages(), (std::vector<int>{0, 1, 2}));
    GameDate after{};
    getAddIntelDate(1, &after);
    EXPECT_EQ(compareGameDates(before, after), 0);
}

// A page wider or taller than the last keeps the window's corner where the desktop has room for
// it, and otherwise moves the window back only so far that it ends at the desktop's edge.
TEST_F(StrListWindowTest, AWiderOrTallerPageKeepsTheWindowOnTheDesktop) {
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    // The sightings page is the widest, the country page of a major power the tallest.
    const struct {
        const char* what;
        int from, to;
        int spareRight;  // desktop pixels right of the window before the change
        int spareBottom; // and below it
    } cases[] = {
        {"wider, with room", kListPageCountry, kListPageSighting, 400, 200},
        {"wider, close to the right edge", kListPageCountry, kListPageSighting, 20, 200},
        {"taller, with room", kListPageSighting, kListPageCountry, 20, 100},
        {"taller, close to the bottom edge", kListPageSighting, kListPageCountry, 20, 2},
        {"wider, in the bottom right corner", kListPageCountry, kListPageSighting, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        chooseEntry(c.from);
        ASSERT_EQ(getStrListPage(), c.from);
        RECT before{};
        GetWindowRect(window_, &before);
        const int width = before.right - before.left, height = before.bottom - before.top;
        const int left = static_cast<int>(desktop.right) - width - c.spareRight;
        const int top = static_cast<int>(desktop.bottom) - height - c.spareBottom;
        MoveWindow(window_, left, top, width, height, TRUE);
        chooseEntry(c.to);
        ASSERT_EQ(getStrListPage(), c.to);
        RECT at{};
        GetWindowRect(window_, &at);
        const int grownWidth = at.right - at.left, grownHeight = at.bottom - at.top;
        EXPECT_EQ(clientOf(window_).cx, strListPageSize(c.to, 0).cx);
        EXPECT_LE(at.right, desktop.right);
        EXPECT_LE(at.bottom, desktop.bottom);
        EXPECT_EQ(at.left, std::min(left, static_cast<int>(desktop.right) - grownWidth));
        EXPECT_EQ(at.top, std::min(top, static_cast<int>(desktop.bottom) - grownHeight));
        DestroyWindow(window_);
    }
}

TEST_F(StrListWindowTest, TheWindowKeepsItsOpenFlagAndPlaceInTheSettings) {
    open();
    MoveWindow(window_, 40, 60, 100, 100, TRUE);
    EXPECT_EQ(readIniInt("WINDOW", "LISTPOSX", -1), -1);
    toggleStrList();
    EXPECT_EQ(getWindowHandle(kStrListSlot), nullptr);
    char open[16] = {};
    readIniString("WINDOW", "LIST", "", open, sizeof open);
    EXPECT_STREQ(open, "FALSE");
    EXPECT_EQ(readIniInt("WINDOW", "LISTPOSX", -1), 40);
    EXPECT_EQ(readIniInt("WINDOW", "LISTPOSY", -1), 60);
    toggleStrList();
    window_ = getWindowHandle(kStrListSlot);
    ASSERT_NE(window_, nullptr);
    RECT at{};
    GetWindowRect(window_, &at);
    EXPECT_EQ(at.left, 40);
    EXPECT_EQ(at.top, 60);
    readIniString("WINDOW", "LIST", "", open, sizeof open);
    EXPECT_STREQ(open, "TRUE");
}

} // namespace
