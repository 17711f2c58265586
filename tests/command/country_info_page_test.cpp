// The country page: the attitude icons of a major power and of a minor country, what a hostile
// country's page shows without plan intelligence, the objectives on consecutive rows, the
// player's operation deadline before and after the war starts, and the head of state.
#include "command/country_info_page.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/force_counts.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "platform/sys/cp932.h"
#include "support/campaign_fixture.h"
#include "support/list_fixture.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::StrListWindowTest;
using CountryPageTest = StrListWindowTest;

// The flags the page draws besides the country's own at (0, 1).
int attitudeIcons(const PageDrawing& page) {
    // Counts every flag except the one at (0, 1), which is the country's own.
    int n = 0;
    for (const PageFlag& f : page.flags)
        if (!(f.x == 0 && f.y == 1)) ++n;
    return n;
}

std::string textAt(const PageDrawing& page, int x, int y) {
    const PageText* t = page.textAt(x, y);
    // "(none)" marks a missing text so that comparisons read plainly.
    return t != nullptr ? t->text : std::string("(none)");
}

std::string baseObjective(WORD base, const char* word) {
    // Builds the base's name, cut by pageName at 16, followed by の and the objective word.
    return pageName(pgetBDnameBase(base), 16) + sj("の") + sj(word);
}

void setToday(BYTE year, BYTE month, BYTE day) {
    const GameDate date{year, month, day, 6, 0, 0};
    setUDdate(&date);
}

// The cases match one flag per 20 points counted from -101, capped at ten: -82 gives 19/20 = 0,
// -81 gives 1, 98 gives 199/20 = 9, and 127 would give 11 but is held to 10.
TEST_F(CountryPageTest, AttitudeDrawsOneFlagPerTwentyUpToTen) {
    useTenCountries(10);
    // Allied, so that the major power's intelligence is gathered on the paint.
    setCDdiplo(0, 1, kRelationAlliance);
    struct Case {
        signed char conference; // toward the player
        int icons;
    };
    const Case cases[] = {{-100, 0}, {-82, 0}, {-81, 1}, {-61, 2}, {0, 5}, {98, 9}, {99, 10}, {127, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.conference));
        setCDconf(1, 0, c.conference);
        EXPECT_EQ(attitudeIcons(describeCountryPage(1)), c.icons) << "major power";
        setCDconf(5, 0, c.conference);
        const PageDrawing minor = describeCountryPage(5);
        EXPECT_EQ(attitudeIcons(minor), c.icons) << "minor country";
        // A minor country's flags are never drawn below y 86.
        for (const PageFlag& f : minor.flags)
            EXPECT_LE(f.y, 74 + 12);
    }
    // The player's own page has no attitude.
    setCDconf(0, 0, 99);
    EXPECT_EQ(attitudeIcons(describeCountryPage(0)), 0);
}

TEST_F(CountryPageTest, AHostileCountryWithoutPlanIntelligenceShowsOnlyThatNothingIsKnown) {
    setCDdiplo(0, 1, kRelationWar);
    const std::array<BYTE, 6> plan{1, 2, 2, 3, 0, 0};
    setCDplan(1, plan.data(), 0);
    const PageDrawing page = describeCountryPage(1);
    // At war with no plan intelligence, the only text is the line at y 145: nothing is drawn below
    // it and no boxes appear.
    EXPECT_EQ(textAt(page, 0, 145), sj("作戦に関する情報は掴んでいません"));
    for (const PageText& t : page.texts)
        EXPECT_LE(t.y, 145) << t.text;
    EXPECT_TRUE(page.boxes.empty());
    // Allied, the plan is gathered and shown.
    setCDdiplo(0, 1, kRelationAlliance);
    const PageDrawing allied = describeCountryPage(1);
    EXPECT_EQ(textAt(allied, 0, 127), sj("作戦目標"));
    EXPECT_EQ(textAt(allied, 112, 163), baseObjective(2, "占領"));
    EXPECT_EQ(textAt(allied, 112, 181), baseObjective(3, "破壊"));
}

TEST_F(CountryPageTest, ObjectivesFillTheRowsFromTheFirstInSlotOrder) {
    struct Case {
        std::array<BYTE, 6> plan;
        std::array<std::string, 3> rows;
    };
    const std::string none = "(none)";
    // These cases read the six bytes as three kind-and-base pairs; a pair that has nothing to show
    // is skipped and later objectives move up, so the rows are always filled from the first.
    const Case cases[] = {
        {{0, 0, 1, 2, 3, 4}, {baseObjective(2, "占領"), baseObjective(4, "防衛"), none}},
        {{2, 1, 0, 0, 0x81, 5}, {baseObjective(1, "破壊"), baseObjective(5, "占領"), none}},
        {{3, 0, 3, 1, 1, 2}, {baseObjective(0, "防衛"), baseObjective(1, "防衛"), baseObjective(2, "占領")}},
        // A kind without a word and a base the scenario lacks name nothing to show.
        {{5, 1, 1, 200, 2, 3}, {baseObjective(3, "破壊"), none, none}},
    };
    for (const Case& c : cases) {
        setCDplan(0, c.plan.data(), 1);
        const PageDrawing page = describeCountryPage(0);
        // Objective rows are drawn at x 112, starting at y 163 and 18 pixels apart.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(textAt(page, 112, 163 + 18 * row), c.rows[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(textAt(page, 0, 145), sj("陸軍提案"));
    }
}

// Up to 16/11/30 the deadline stays the fixed date and no days-left line appears; from 16/12/1 the
// deadline is the last of the remaining days counting today: 12/1 with 10 left gives 12/10, 12/25
// with 10 left gives 1/3, and 0 left gives today.
TEST_F(CountryPageTest, BeforeTheWarThePlayersDeadlineIsTheFixedDateAfterItTodayPlusTheDaysLeft) {
    struct Case {
        GameDate today;
        BYTE daysLeft;
        const char* deadline; // after the era label
        const char* left;     // at (144, 145), or null
    };
    const Case cases[] = {
        {{16, 11, 20, 0, 0, 0}, 40, "16年11月30日", nullptr},
        {{16, 11, 30, 0, 0, 0}, 5, "16年11月30日", nullptr},
        {{16, 12, 1, 0, 0, 0}, 10, "16年12月10日", "作戦残日数10日"},
        {{16, 12, 25, 0, 0, 0}, 10, "17年 1月 3日", "作戦残日数10日"},
        {{17, 2, 8, 0, 0, 0}, 1, "17年 2月 8日", "作戦残日数1日"},
        {{17, 2, 8, 0, 0, 0}, 0, "17年 2月 8日", "作戦残日数0日"},
    };
    for (const Case& c : cases) {
        setUDdate(&c.today);
        setCDelapsedDate(0, c.daysLeft);
        const PageDrawing page = describeCountryPage(0);
        SCOPED_TRACE(c.deadline);
        // Month and day below ten are padded with a space, as in 17年 1月 3日.
        EXPECT_EQ(textAt(page, 144, 127), std::string(sj("期限  ")) + getEraName() + sj(c.deadline));
        EXPECT_EQ(textAt(page, 144, 145),
                  c.left != nullptr ? std::string(sj(c.left)) : std::string("(none)"));
    }
}

// 16/11/30 is still before the war and 16/12/1 is after it begins, so the name at (88, 19) shows
// up only on the second date, while the label at (0, 19) is drawn either way.
TEST_F(CountryPageTest, TheHeadOfStateIsNamedOnlyOnceTheWarHasBegun) {
    setToday(16, 11, 30);
    EXPECT_EQ(textAt(describeCountryPage(0), 88, 19), "(none)");
    setToday(16, 12, 1);
    EXPECT_NE(textAt(describeCountryPage(0), 88, 19), "(none)");
    EXPECT_EQ(textAt(describeCountryPage(0), 0, 19), sj("国家指導者"));
}

TEST_F(CountryPageTest, ThePlayersMenUnderArmsAreTheReservistsAndTheDivisionsFirstSection) {
    using namespace qorv::test::campaign_unit;
    clearForces();
    struct Troop {
        WORD type;
        WORD endurance; // first section
        bool exists;
    };
    const Troop troops[] = {{kInfantry, 300, true},
                            {kInfantry, 200, true},
                            {kBattleship, 900, true},
                            {kInfantry, 4000, false},
                            {kTransport, 50, true}};
    WORD n = 0;
    for (const Troop& t : troops) {
        qorv::test::placeTroop(0, n, t.type, 225, 10);
        setTDendurance(0, n, 0, t.endurance);
        // Clearing status bit 0x01 makes this infantry count as not existing, so its 4000 is left
        // out.
        if (!t.exists) bresetTDstatus(0, n, 0x01);
        ++n;
    }
    // Only existing infantry first sections count: 300 + 200 = 500; the battleship and the
    // transport add nothing.
    EXPECT_EQ(sumCDgroundStrength(0), 500u);
    setCDreservist(0, 1200000);
    // The line reads reservists over reservists plus strength: 1200000 / (1200000 + 500).
    EXPECT_EQ(textAt(describeCountryPage(0), 152, 91), sj("兵員1200000/1200500"));
}

// The minor country's short form puts its points, padded, at (0, 19) and its attitude label at (0,
// 73), with no text below that.
TEST_F(CountryPageTest, AMinorCountryGetsTheShortLiveForm) {
    useTenCountries(10);
    setCDcPoint(6, 4321);
    const PageDrawing page = describeCountryPage(6);
    EXPECT_EQ(textAt(page, 0, 19), sj("国力Ｐ     4321"));
    EXPECT_EQ(textAt(page, 0, 73), sj("対日感情"));
    for (const PageText& t : page.texts)
        EXPECT_LE(t.y, 73) << t.text;
}

} // namespace
