// The base list page: which units show as marks on a country's bases and whose mark stands for
// ships of two countries, the damage of a base from its buildings and the row's colour, out of
// range bases in the records, and the fortify button's rule in the open window.
#include "command/base_list_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/status_notices.h"
#include "command/strategic_list_window.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/list_fixture.h"
#include "support/troop_fixture.h"

namespace {

using namespace qorv::test;
using namespace qorv::test::list_unit;

constexpr WORD kGreyHaven = 1; // the tiny scenario's base of country 1

// Fixture on top of UnitListTest that fills the unit tables for one base and turns the summary and
// drawing steps into the list of marks a page would draw.
class BaseListTest : public UnitListTest {
  protected:
    // Country 1's ships in a squadron at its base, an air unit and a division stationed there.
    static void garrison() {
        // The squadron is put at the base itself, so its destroyer is counted there as country 1's
        // ships.
        const WORD squadron = putSquadron(1, 0, 96, kGreyHaven);
        putTroop(1, 0, kDestroyer, squadron);
        putStationed(1, 1, kForeignFighter, kGreyHaven);
        putStationed(1, 2, kDivision, kGreyHaven);
    }
    // The order matters: the enterable bases are listed first, then summarised for the given
    // developer-key setting, and only then described, so each mark reflects both the diplomacy and
    // the key.
    static std::vector<PageMark> marksOf(WORD country, bool developerKey) {
        // The 225-byte buffer is filled by getBDlistEnterable and then cut to the count it
        // returns, so no unused trailing slots reach the summary.
        std::vector<BYTE> bases(225);
        bases.resize(static_cast<std::size_t>(getBDlistEnterable(country, bases)));
        return describeBaseList(bases, summariseBases(country, developerKey, bases), 0, 0, -1).marks;
    }
};

// Marks stay hidden from a hostile or neutral owner, but an ally's units or the developer key
// reveal all three.
TEST_F(BaseListTest, UnitsShowForThePlayerAnAllyOrUnderTheDeveloperKeyOnly) {
    garrison();
    struct Case {
        const char* what;
        BYTE relation; // of country 1 toward the player
        bool developerKey;
        bool marks;
    };
    const Case cases[] = {
        {"hostile", kRelationWar, false, false},
        {"neutral", kRelationNeutral, false, false},
        {"allied", kRelationAlliance, false, true},
        {"hostile, developer key", kRelationWar, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The relation set here is country 1's toward the player, country 0, which is the side the
        // summary checks.
        setCDdiplo(1, 0, c.relation);
        const std::vector<PageMark> marks = marksOf(1, c.developerKey);
        if (!c.marks) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        // One mark per kind of unit in the garrison, ordered ships, air, army, 16 pixels apart
        // from x 168: the destroyer's squadron, the stationed fighter and the stationed division.
        ASSERT_EQ(marks.size(), 3u);
        EXPECT_EQ(marks[0].kind, PageMarkKind::Ships);
        EXPECT_EQ(marks[0].x, 168);
        EXPECT_EQ(marks[1].kind, PageMarkKind::Air);
        EXPECT_EQ(marks[1].x, 184);
        EXPECT_EQ(marks[2].kind, PageMarkKind::Army);
        EXPECT_EQ(marks[2].x, 200);
        for (const PageMark& m : marks)
            EXPECT_EQ(m.country, 1);
    }
}

// The ship count adds up every country's ships at the base, but the mark names the owner whenever
// the owner has ships there; with only countries 0 and 2 present, country 0's mark is shown.
TEST_F(BaseListTest, WhereTheOwnersShipsStayWithOthersTheOwnersMarkShows) {
    struct Case {
        const char* what;
        std::vector<WORD> countries; // with ships at country 1's base
        WORD mark;
        WORD ships;
    };
    const Case cases[] = {
        {"the owner's alone", {1}, 1, 1},
        {"another country's alone", {2}, 2, 1},
        {"the owner's among lower and higher numbered ones", {0, 1, 2}, 1, 3},
        {"two others", {0, 2}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty forces for each case.
        tearDownForceTables();
        setUpForceTables();
        // Troop numbers rise from 10, so each country's destroyer gets its own slot.
        WORD troop = 10;
        for (WORD country : c.countries) {
            // One of them in a fleet staying there, the squadron itself at sea.
            const WORD fleet = putFleet(country, kGreyHaven);
            const WORD squadron = putSquadron(country, 0, fleet, 225, 40, 40);
            putTroop(country, troop++, kDestroyer, squadron);
        }
        // The summary is indexed by base number rather than by list position, so base 1 can be
        // read even though the list passed in is empty.
        const std::vector<BaseSummary> s = summariseBases(0, false, {});
        EXPECT_EQ(s[kGreyHaven].ships, c.ships);
        EXPECT_EQ(s[kGreyHaven].shipsCountry, c.mark);
    }
}

// Damage is 0 when every building is at its maximum, 1 when any is short but none is below half,
// and 2 when any falls strictly below half; for example, 500 of 1000 is still 1, while 99 of 200
// is 2 because it is under 100.
TEST_F(BaseListTest, OneBuildingBelowHalfItsMaximumMakesTheRowRed) {
    // Base 0's standing buildings, maximum endurance first.
    const std::vector<WORD> maxima = {400, 600, 500, 1000, 200};
    struct Case {
        const char* what;
        std::vector<WORD> endurance;
        WORD damage;
        COLORREF colour;
    };
    const Case cases[] = {
        {"all whole", {400, 600, 500, 1000, 200}, 0, PALETTERGB(255, 255, 255)},
        {"one a point short", {400, 599, 500, 1000, 200}, 1, PALETTERGB(204, 102, 0)},
        {"one at exactly half", {400, 600, 500, 500, 200}, 1, PALETTERGB(204, 102, 0)},
        {"one below half, the rest whole", {400, 600, 500, 499, 200}, 2, PALETTERGB(200, 20, 20)},
        {"one below half after a damaged one", {399, 600, 500, 1000, 99}, 2, PALETTERGB(200, 20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The maximum is written before the endurance for each of base 0's five buildings.
        for (WORD b = 0; b < maxima.size(); ++b) {
            setBdDmaxEndu(0, b, maxima[b]);
            setBdDendurance(0, b, c.endurance[b]);
        }
        EXPECT_EQ(getBaseDamage(0), c.damage);
        const std::vector<BYTE> bases = {0};
        const PageDrawing d = describeBaseList(bases, summariseBases(0, false, bases), 0, 0, -1);
        // The base's row is the text drawn at x 0, y 37, and its colour follows the damage level.
        const PageText* row = d.textAt(0, 37);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text, sj("TKN 鷹ノ浦"));
        EXPECT_EQ(row->colour, c.colour);
    }
}

// The records point at bases 225 and 230, which lie outside the table, so they must be skipped
// without growing the summary or reporting an error; only the division at base 0 is counted.
TEST_F(BaseListTest, ABaseNumberOutOfTheTableInTheRecordsIsLeftOutWithoutAnError) {
    // A squadron "staying" at base 230, and troops stationed at 225.
    const WORD squadron = putSquadron(0, 0, 96, 230);
    putTroop(0, 0, kDestroyer, squadron);
    putStationed(0, 1, kFighter, 225);
    putStationed(0, 2, kDivision, 225);
    putStationed(0, 3, kDivision, 0);
    const std::vector<BaseSummary> s = summariseBases(0, false, {0});
    ASSERT_EQ(s.size(), kBaseSummaryCount);
    EXPECT_EQ(s[0].divisions, 1);
    EXPECT_EQ(s[0].ships, 0);
    // Any error collected during the summary fails the test and prints its text.
    for (const std::string& e : reportedErrors())
        ADD_FAILURE() << e;
}

// Fixture that opens the strategic list window at the base page for a chosen country and keeps the
// page's window handle for clicks and button checks.
class BaseListWindowTest : public StrListWindowTest {
  protected:
    // The steps run in a fixed order: open, choose the country, choose the base entry, then fetch
    // the page window; the ASSERT stops the helper if the page is absent.
    void showBases(WORD country) {
        open();
        chooseCountry(country);
        chooseEntry(kListPageBase);
        page_ = getStrListPageWindow(kListPageBase);
        ASSERT_NE(page_, nullptr);
    }
    bool fortifyEnabled() const { return IsWindowEnabled(GetDlgItem(page_, kBaseFortifyButton)) != FALSE; }
    // Rows are 18 pixels tall and start at y 36, and each click lands 5 pixels into its row, so
    // row 0 is clicked at y 41 and row 1 at y 59.
    void clickRow(int row) { SendMessageA(page_, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 36 + 18 * row + 5)); }
    HWND page_ = nullptr;
};

TEST_F(BaseListWindowTest, FortifyingIsOfferedOnThePlayersIntactBasesAlone) {
    // Base 0 of the player: whole, then damaged.
    for (WORD b = 0; b < 8; ++b)
        setBdDendurance(0, b, getBdDmaxEndu(0, b));
    // All eight buildings of base 0 are first raised to their maximum so the base counts as
    // intact.
    showBases(0);
    ASSERT_FALSE(getBaseListBases().empty());
    EXPECT_TRUE(fortifyEnabled());
    clickRow(0);
    EXPECT_EQ(getBaseListSelection(), 0);
    EXPECT_TRUE(fortifyEnabled());
    // The building is damaged by a single point and the page is told that base 0 changed; the
    // click afterwards sees the damage and turns the fortify button off.
    setBdDendurance(0, 0, static_cast<WORD>(getBdDmaxEndu(0, 0) - 1));
    notifyStrListBase(0, 0);
    clickRow(0);
    EXPECT_FALSE(fortifyEnabled());
    // The window is destroyed so the next showBases opens a fresh one for the other country.
    DestroyWindow(window_);

    // Another country's whole base.
    for (WORD b = 0; b < 8; ++b)
        setBdDendurance(kGreyHaven, b, getBdDmaxEndu(kGreyHaven, b));
    showBases(1);
    // The button stays off for a whole base that belongs to another country, both before and after
    // its row is selected.
    EXPECT_FALSE(fortifyEnabled());
    clickRow(0);
    EXPECT_EQ(getBaseListSelection(), 0);
    EXPECT_FALSE(fortifyEnabled());
}

TEST_F(BaseListWindowTest, WithoutDeveloperModeShiftShowsNoUnitsOnAHostileBase) {
    // QORV_DEVELOPER is unset for the duration of this test, so holding Shift while the page opens
    // gives no developer view.
    EnvGuard developer("QORV_DEVELOPER", nullptr);
    setCDdiplo(1, 0, kRelationWar);
    // A division stationed at America's base.
    placeTroop(1, 0, campaign_unit::kUsInfantry, kGreyHaven, 10);
    setTDtype(1, 0, 4);
    holdShift(true);
    showBases(1);
    holdShift(false);
    ASSERT_FALSE(getBaseListBases().empty());
    // The hostile base's division count is reported as zero, while divisionsCountry still reads
    // 10.
    EXPECT_EQ(getBaseListSummaries()[kGreyHaven].divisions, 0);
    EXPECT_EQ(getBaseListSummaries()[kGreyHaven].divisionsCountry, 10);

    // An ally's base shows it.
    DestroyWindow(window_);
    // Under an alliance the same division is counted with no Shift held.
    setCDdiplo(1, 0, kRelationAlliance);
    showBases(1);
    EXPECT_EQ(getBaseListSummaries()[kGreyHaven].divisions, 1);
}

} // namespace
