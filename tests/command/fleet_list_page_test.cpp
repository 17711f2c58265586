// The fleet list page and the composition list: which fleets and squadrons a country's page lists,
// the place column at sea, the members' rows (six at most, morale for the player alone, the
// load), and the composition window opened from the page, its combo and its damage window.
#include "command/fleet_list_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/composition_list.h"
#include "command/damage_status_dialog.h"
#include "command/strategic_list_window.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "support/campaign_fixture.h"
#include "support/env_guard.h"
#include "support/list_fixture.h"
#include "support/troop_fixture.h"

namespace {

using namespace qorv::test;
using namespace qorv::test::list_unit;

// Adds nothing to UnitListTest; it only gives these tests their own suite name on top of that
// fixture's setup.
class FleetListTest : public UnitListTest {};

TEST_F(FleetListTest, AHostilePageListsOnlyScoutedUnitsAndNeverAFleetsSquadron) {
    // Country 1: fleet 0 scouted, fleet 1 not; a squadron in fleet 0; two free squadrons, the
    // second scouted.
    const WORD scoutedFleet = putFleet(1, 225, 10, 10);
    const WORD hiddenFleet = putFleet(1, 225, 20, 20);
    const WORD member = putSquadron(1, 0, scoutedFleet, 225, 10, 10);
    const WORD hiddenFree = putSquadron(1, 0, 96, 225, 30, 30);
    const WORD scoutedFree = putSquadron(1, 0, 96, 225, 40, 40);
    // The squadron inside the scouted fleet is scouted too, yet no case lists it. A squadron that
    // belongs to a fleet never gets a row of its own, whatever the relation or key.
    bsetFDstatusScout(1, scoutedFleet, 0);
    bsetCpDstatusScout(1, scoutedFree, 0);
    bsetCpDstatusScout(1, member, 0);
    struct Case {
        const char* what;
        BYTE relation;
        bool developerKey;
        std::vector<WORD> entries;
    };
    // Entries come fleets first, then free squadrons, each in creation order. Under war only
    // scouted units pass. An alliance or the developer key shows the hidden ones as well.
    const Case cases[] = {
        {"hostile", kRelationWar, false, {fleetEntry(1, scoutedFleet), squadronEntry(1, scoutedFree)}},
        {"allied",
         kRelationAlliance,
         false,
         {fleetEntry(1, scoutedFleet), fleetEntry(1, hiddenFleet), squadronEntry(1, hiddenFree),
          squadronEntry(1, scoutedFree)}},
        {"hostile, developer key",
         kRelationWar,
         true,
         {fleetEntry(1, scoutedFleet), fleetEntry(1, hiddenFleet), squadronEntry(1, hiddenFree),
          squadronEntry(1, scoutedFree)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the player's (country 0) relation toward country 1, which decides whether the scout
        // filter applies.
        setCDdiplo(0, 1, c.relation);
        EXPECT_EQ(listFleetPageUnits(1, c.developerKey), c.entries);
    }
}

TEST_F(FleetListTest, AUnitAtSeaShowsItsTwoCellsThreeWideAndAtABaseTheBaseName) {
    const WORD atSea = putFleet(0, 225, 7, 123);
    const WORD inPort = putFleet(0, 0);
    const WORD free = putSquadron(0, 0, 96, 225, 45, 6);
    const PageDrawing d =
        describeFleetList({fleetEntry(0, atSea), fleetEntry(0, inPort), squadronEntry(0, free)}, 0, -1);
    struct Case {
        int row;
        std::string place;
    };
    const Case cases[] = {
        {0, sj("航海中[  7,123]")},
        {1, sj("鷹ノ浦")},
        {2, sj("航海中[ 45,  6]")},
    };
    for (const Case& c : cases) {
        // Rows are 18 pixels tall and start under an 18-pixel header, with the place column at x
        // 128. Row 2, for example, is looked up at y 18 + 36 + 1 = 55.
        const PageText* place = d.textAt(128, 18 + 18 * c.row + 1);
        ASSERT_NE(place, nullptr) << c.row;
        EXPECT_EQ(place->text, c.place) << c.row;
    }
    // A fleet's name is cyan, a squadron's white.
    EXPECT_EQ(d.textAt(0, 19)->colour, PALETTERGB(0, 255, 255));
    EXPECT_EQ(d.textAt(0, 55)->colour, PALETTERGB(255, 255, 255));
}

TEST_F(FleetListTest, TheRowsShowSixMembersMoraleForThePlayerAloneAndTheLoad) {
    struct Case {
        const char* what;
        WORD country;
        WORD members;
        int rows;
        bool morale;
    };
    const Case cases[] = {
        {"seven of the player's", 0, 7, 6, true},
        {"two of another country", 1, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own squadron, with members numbered 20 and up.
        const WORD squadron = putSquadron(c.country, 0, 96, 225, 5, 5);
        for (WORD t = 0; t < c.members; ++t) {
            putTroop(c.country, static_cast<WORD>(20 + t), kDestroyer, squadron);
            setTDmorale(c.country, static_cast<WORD>(20 + t), 50);
        }
        const std::vector<MemberRow> members = listCompositionMembers(c.country, squadron);
        // The member list itself is not capped: all seven come back, and only the drawing stops at
        // six.
        ASSERT_EQ(members.size(), c.members);
        const PageDrawing d = describeComposition(c.country, members, -1);
        int names = 0;
        int morale = 0;
        for (const PageText& t : d.texts) {
            // Names sit at x 0, and anything above y 43 belongs to the header, so only member rows
            // are counted.
            names += t.x == 0 && t.y > 42 ? 1 : 0;
            // Morale is drawn at x 352 and only on the player's own page.
            morale += t.x == 352 ? 1 : 0;
        }
        EXPECT_EQ(names, c.rows);
        EXPECT_EQ(morale, c.morale ? c.rows : 0);
    }
}

TEST_F(FleetListTest, TheLoadCountsWhatIsAboardAsDivisionsOrAircraft) {
    const WORD squadron = putSquadron(0, 0, 96, 225, 5, 5);
    putTroop(0, 0, kBigCarrier, squadron);
    putTroop(0, 1, kTransport, squadron);
    putTroop(0, 2, kTender, squadron);
    putTroop(0, 3, kDestroyer, squadron);
    for (WORD t = 10; t < 13; ++t) {
        putTroop(0, t, kFighter, 225);
        // The third argument is the member that carries the unit. Here the three fighters board
        // troop 0, the big carrier.
        putAboard(0, t, 0);
    }
    putTroop(0, 13, kDivision, 225);
    putAboard(0, 13, 1);
    // The tender's carrier flag is 0x08 alone: its aircraft are still aircraft.
    putTroop(0, 14, kFighter, 225);
    putAboard(0, 14, 2);
    struct Case {
        WORD divisions;
        WORD air;
    };
    // Expected loads per member, in order: the carrier holds 3 aircraft, the transport 1 division,
    // the tender 1 aircraft, and the destroyer nothing.
    const Case cases[] = {{0, 3}, {1, 0}, {0, 1}, {0, 0}};
    const std::vector<MemberRow> members = listCompositionMembers(0, squadron);
    ASSERT_EQ(members.size(), 4u);
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].divisions, cases[i].divisions) << i;
        EXPECT_EQ(members[i].air, cases[i].air) << i;
    }
    const PageDrawing d = describeComposition(0, members, -1);
    // Row 0 is at y 43 and row 2 at 43 + 36 = 79. Both show aircraft counts in the load column at
    // x 504.
    EXPECT_EQ(d.textAt(504, 43)->text, sj("×3"));
    EXPECT_EQ(d.textAt(504, 79)->text, sj("×1"));
    // One mark is drawn per member that carries something, so the empty destroyer adds none. Air
    // marks sit at x 488 and army marks at x 480.
    ASSERT_EQ(d.marks.size(), 3u);
    EXPECT_EQ(d.marks[0].kind, PageMarkKind::Air);
    EXPECT_EQ(d.marks[0].x, 488);
    EXPECT_EQ(d.marks[1].kind, PageMarkKind::Army);
    EXPECT_EQ(d.marks[1].x, 480);
}

// Builds a player fleet whose two squadrons hold one and two ships, so switching squadrons visibly
// changes the member count.
class FleetPageWindowTest : public StrListWindowTest {
  protected:
    void SetUp() override {
        StrListWindowTest::SetUp();
        // A fleet of two squadrons, one ship and two ships, at sea.
        fleet_ = newFleetData(0);
        bresetFDstatus(0, fleet_, 0x08);
        for (int s = 0; s < 2; ++s) {
            squadrons_[s] = newCorpsData(0, fleet_);
            bresetCpDstatus(0, squadrons_[s], 0x02);
        }
        placeTroop(0, 0, campaign_unit::kDestroyer, squadrons_[0]);
        placeTroop(0, 1, campaign_unit::kBattleship, squadrons_[1]);
        placeTroop(0, 2, campaign_unit::kDestroyer, squadrons_[1]);
    }
    // The composition list is closed before the base teardown destroys the list window it hangs
    // from.
    void TearDown() override {
        closeCompositionList();
        StrListWindowTest::TearDown();
    }
    // Opens the list window, switches it to the fleet page and returns that page's window.
    HWND showFleets() {
        open();
        chooseEntry(kListPageFleet);
        return getStrListPageWindow(kListPageFleet);
    }
    WORD fleet_ = 0;
    WORD squadrons_[2] = {};
};

TEST_F(FleetPageWindowTest, TheStatusButtonOpensTheCompositionWhoseComboPicksTheSquadron) {
    HWND page = showFleets();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(getFleetListUnits(), (std::vector<WORD>{fleetEntry(0, fleet_)}));
    // y 23 falls inside the first 18-pixel row below the header, so the one fleet is selected.
    SendMessageA(page, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 18 + 5));
    ASSERT_EQ(getFleetListSelection(), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kFleetStatusButton, BN_CLICKED), 0);
    HWND list = getCompositionWindow();
    ASSERT_NE(list, nullptr);
    HWND combo = GetDlgItem(list, kCompositionCombo);
    // The combo holds one item per squadron of the chosen fleet.
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    const WORD first = getCompositionSquadron();
    const std::size_t firstCount = getCompositionMembers().size();
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand to make the list
    // reload.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    SendMessageA(list, WM_COMMAND, MAKEWPARAM(kCompositionCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    EXPECT_NE(getCompositionSquadron(), first);
    // The two squadrons hold one and two ships, so the member count must change.
    EXPECT_NE(getCompositionMembers().size(), firstCount);

    // A fleet notice keeps the squadron chosen by its name.
    const WORD chosen = getCompositionSquadron();
    SendMessageA(page, kMsgListFleet, 96, MAKELPARAM(0, 16));
    EXPECT_EQ(getCompositionSquadron(), chosen);

    // Closing the page closes the list and saves its place.
    DestroyWindow(window_);
    EXPECT_EQ(getCompositionWindow(), nullptr);
    // -9999 is only the fallback for a missing key. Any other value means the position was written
    // when the window closed.
    EXPECT_NE(readIniInt("WINDOW", "StrListConstiDetailX", -9999), -9999);
}

TEST_F(FleetPageWindowTest, WithoutDeveloperModeShiftShowsNoUnscoutedHostileFleet) {
    // Clears the developer variable for the test's scope, so only the held shift key could unlock
    // hidden units.
    EnvGuard developer("QORV_DEVELOPER", nullptr);
    const WORD hidden = newFleetData(1);
    bresetFDstatus(1, hidden, 0x08);
    setCDdiplo(0, 1, kRelationWar);
    // Shift is held while the list opens and the page is chosen, then released.
    holdShift(true);
    open();
    chooseCountry(1);
    chooseEntry(kListPageFleet);
    holdShift(false);
    ASSERT_NE(getStrListPageWindow(kListPageFleet), nullptr);
    // Without developer mode the unscouted hostile fleet stays hidden, unlike with the developer
    // key in the list-only test.
    EXPECT_TRUE(getFleetListUnits().empty());
}

} // namespace
