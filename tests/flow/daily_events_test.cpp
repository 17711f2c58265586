// The day step's fixed story effects over the tiny scenario: the earthquake days and their damage,
// the defection of distrustful neutrals, and the effects of the story's progress flags.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/daily_events.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "support/combat_fixture.h"
#include "support/message_answers.h"
#include "support/progress_flag_text.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::ScriptedRandom;
using namespace qorv::test::combat_unit;

// The tiny bases: 0 the player's (HQ, airfield, port, factory, radar), 1 America's (port, radar,
// factory), 2 Britain's out of play, 3 Germany's secret, 4 nobody's.
constexpr WORD kHome = 0;
constexpr WORD kGrey = 1;
constexpr WORD kMilford = 2;
constexpr WORD kSecret = 3;

class DailyEventsTest : public qorv::test::CombatTest {
  protected:
    void SetUp() override {
        qorv::test::CombatTest::SetUp();
        readInstallPaths();
        qorv::test::answerMessageDialogs();
    }
    // Sets the current date at 06:00, so a test only chooses the day.
    static void setDate(BYTE year, BYTE month, BYTE day) {
        const GameDate d{year, month, day, 6, 0, 0};
        setUDdate(&d);
    }
    // Reads one of the special date slots. The earthquake tests use slot 6 for the home earthquake
    // day and slot 7 for the foreign one.
    static GameDate special(WORD n) {
        GameDate d{};
        getUDspecialDate(n, &d);
        return d;
    }
    // Writes a special date slot with its time zeroed. This lets a test make today the earthquake
    // day without drawing it first.
    static void setSpecial(WORD n, BYTE year, BYTE month, BYTE day) {
        const GameDate d{year, month, day, 0, 0, 0};
        setUDspecialDate(n, &d);
    }
    // Copies exactly three characters into the base's name field, with no terminator, and then
    // re-resolves the event references. The event code finds its bases by these codes, so every
    // code change is followed by a re-resolve.
    static void setCode(WORD base, const char* code) {
        std::copy_n(code, 3, pgetBDnamebase(base));
        resolveEventReferences();
    }
    // Each setCDdiplo call sets one direction only, so both are written to keep the pair
    // symmetric.
    static void relation(WORD a, WORD b, BYTE r) {
        setCDdiplo(a, b, r);
        setCDdiplo(b, a, r);
    }
    // An air group of the type stationed at the base: 40 aircraft of 30 endurance points each.
    static WORD stationed(WORD country, WORD type, WORD base) {
        const WORD troop = newTroopData(country, base, type);
        // Marks the group as being at the base. The earthquake and raid code look for groups in
        // this state.
        setTDtype(country, troop, kAtBaseType);
        setTDnum(country, troop, 40);
        // Endurance slot 0 holds the group's total: 40 aircraft × 30 = 1200.
        setTDendurance(country, troop, 0, 1200);
        return troop;
    }
    // Collects the endurance of every building slot, in slot order, so that a whole base can be
    // compared at once.
    static std::vector<WORD> buildingEndurance(WORD base) {
        std::vector<WORD> out;
        for (WORD b = 0; b < kBuildingsPerBase; ++b)
            out.push_back(getBdDendurance(base, b));
        return out;
    }
    // Collects the maximum endurance of every building slot, in slot order.
    static std::vector<WORD> buildingMaxima(WORD base) {
        std::vector<WORD> out;
        for (WORD b = 0; b < kBuildingsPerBase; ++b)
            out.push_back(getBdDmaxEndu(base, b));
        return out;
    }
};

// ---- the calendar of the earthquakes ----

TEST(NewYearDays, CountFromTheFirstOfJanuaryWithTheLeapRule) {
    struct Case {
        BYTE year;
        int days;
        GameDate expected;
    };
    const Case cases[] = {
        {16, 1, {16, 1, 2, 0, 0, 0}},     {16, 58, {16, 2, 28, 0, 0, 0}},   {16, 59, {16, 3, 1, 0, 0, 0}},
        {19, 59, {19, 2, 29, 0, 0, 0}},   {16, 364, {16, 12, 31, 0, 0, 0}}, {16, 365, {17, 1, 1, 0, 0, 0}},
        {19, 365, {19, 12, 31, 0, 0, 0}}, {75, 59, {75, 2, 29, 0, 0, 0}},   {175, 59, {175, 3, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << 1925 + c.year << " +" << c.days);
        const GameDate got = addDaysToNewYear(GameDate{c.year, 7, 14, 9, 30, 0}, c.days);
        EXPECT_EQ(compareGameDates(got, c.expected), 0)
            << int(got.year) << "-" << int(got.month) << "-" << int(got.day);
        EXPECT_EQ(got.hour, 9);
    }
}

// On 1 January the event draws two days in 1..365, in order: the home earthquake day goes to slot
// 6 and the foreign one to slot 7. Both flags are reset before each case so that nothing carries
// over. The pair 365/58 must set only the harm flag, and 100/7 only the odd flag.
TEST_F(DailyEventsTest, NewYearDrawsTheTwoDaysAndMarksTheOddDraws) {
    struct Case {
        int first, second;
        bool harm, odd;
    };
    for (const Case& c : {Case{365, 58, true, false}, Case{100, 7, false, true}}) {
        resetUDfGlobal(ProgressFlag::HomeQuakeHarm);
        resetUDfGlobal(ProgressFlag::ForeignQuakeOdd);
        setDate(16, 1, 1);
        ScriptedRandom draws{c.first, c.second};
        doEarthquakeEvent();
        EXPECT_EQ(draws.asked(), (std::vector<std::pair<int, int>>{{1, 365}, {1, 365}}));
        EXPECT_EQ(compareGameDates(special(6), addDaysToNewYear(GameDate{16, 1, 1, 0, 0, 0}, c.first)), 0);
        EXPECT_EQ(compareGameDates(special(7), addDaysToNewYear(GameDate{16, 1, 1, 0, 0, 0}, c.second)), 0);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::HomeQuakeHarm) == 1, c.harm);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::ForeignQuakeOdd) == 1, c.odd);
    }
    // Drawing the days shows no message.
    EXPECT_TRUE(qorv::test::shownMessages().empty());
}

// A draw of 365 in a common year falls on the next 1 January, which draws anew instead of shaking.
TEST_F(DailyEventsTest, ADrawOfTheYearsLengthGivesNoEarthquakeThatYear) {
    setCode(kHome, "TKY");
    setDate(16, 1, 1);
    {
        // In 1941, 365 days from New Year lands on 1 January 1942, so slot 6 falls in year 17.
        ScriptedRandom draws{365, 365};
        doEarthquakeEvent();
    }
    EXPECT_EQ(special(6).year, 17);
    setDate(17, 1, 1);
    // On that new 1 January the pair is drawn again. 1 January + 100 days is 11 April: 90 days
    // reach 1 April, and 10 more reach the 11th.
    ScriptedRandom draws{100, 200};
    doEarthquakeEvent();
    // Both scripted draws are consumed, and no earthquake message appears on the day that only
    // redraws.
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_TRUE(qorv::test::shownMessages().empty());
    EXPECT_EQ(compareGameDates(special(6), GameDate{17, 4, 11, 0, 0, 0}), 0);
}

// ---- the damage ----

TEST_F(DailyEventsTest, AHomeEarthquakeDamagesTheAircraftOfEveryCountryNotAtWarWithTheOwner) {
    setCode(kHome, "TKY");
    relation(0, 1, kRelationWar);
    relation(0, 2, kRelationNeutral);
    const WORD own = stationed(0, kTorpedoPlane, kHome);
    const WORD seaplane = stationed(0, kSeaplane, kHome);
    const WORD friendly = stationed(2, kTorpedoPlane, kHome);
    const WORD hostile = stationed(1, kTorpedoPlane, kHome);
    const std::vector<WORD> before = buildingEndurance(kHome);
    setUDfGlobal(ProgressFlag::HomeQuakeHarm);
    setDate(16, 5, 3);
    setSpecial(6, 16, 5, 3);
    ScriptedRandom draws{0, 10};
    doEarthquakeEvent();
    // The first draw, over 0..0, picks the only candidate base. The second draws the damage
    // percent in 5..20, scripted here as 10.
    EXPECT_EQ(draws.asked(), (std::vector<std::pair<int, int>>{{0, 0}, {5, 20}}));
    EXPECT_EQ(getUDselBase(), kHome + 1) << "the event's base, kept as its number + 1";

    // The airfield (600) and the port (500) lose 60 and 50: the aircraft take both.
    std::vector<WORD> expected = before;
    for (WORD& e : expected)
        e = static_cast<WORD>(e - e * 10 / 100);
    EXPECT_EQ(buildingEndurance(kHome), expected);
    // The aircraft lose the sum of the airfield's and port's losses: 1200 − (60 + 50) = 1090. A
    // neutral country's group at the base takes the same loss.
    EXPECT_EQ(getTDendurance(0, own, 0), 1200 - 110);
    EXPECT_EQ(getTDendurance(2, friendly, 0), 1200 - 110);
    EXPECT_EQ(getTDendurance(1, hostile, 0), 1200) << "at war with the owner";
    EXPECT_EQ(getTDendurance(0, seaplane, 0), 1200) << "air kind 1";
    const auto shown = qorv::test::shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("鷹ノ浦基地で地震により、基地施設に若干の被害がでました。"), std::string::npos)
        << shown[0];
}

// Without the harm flag only the base is drawn. The buildings stay as they were and one message is
// still shown.
TEST_F(DailyEventsTest, AHarmlessHomeEarthquakeOnlySpeaks) {
    setCode(kHome, "TKY");
    const std::vector<WORD> before = buildingEndurance(kHome);
    setDate(16, 5, 3);
    setSpecial(6, 16, 5, 3);
    ScriptedRandom draws{0};
    doEarthquakeEvent();
    EXPECT_EQ(buildingEndurance(kHome), before);
    const auto shown = qorv::test::shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("地震が発生しましたが"), std::string::npos) << shown[0];
}

// With the owner cleared, the buildings still lose 20 percent, but the player's group is no longer
// the owner's, and no group loses endurance.
TEST_F(DailyEventsTest, AnEarthquakeAtABaseWithoutOwnerSparesEveryAircraft) {
    setCode(kHome, "TKY");
    const WORD plane = stationed(0, kTorpedoPlane, kHome);
    setBDnoCountry(kHome, kNoOwner);
    const WORD airfield = searchBdDkind(kHome, BuildingKind::Airfield);
    const WORD before = getBdDendurance(kHome, airfield);
    setUDfGlobal(ProgressFlag::HomeQuakeHarm);
    setDate(16, 5, 3);
    setSpecial(6, 16, 5, 3);
    ScriptedRandom draws{0, 20};
    doEarthquakeEvent();
    // For example, an airfield of 600 would drop to 600 − 120 = 480.
    EXPECT_EQ(getBdDendurance(kHome, airfield), before - before * 20 / 100);
    EXPECT_EQ(getTDendurance(0, plane, 0), 1200);
}

// Only bases in play, not secret, held by another country than the player's are drawn.
TEST_F(DailyEventsTest, AForeignEarthquakeStrikesAQualifyingBaseOnly) {
    // Today is the foreign earthquake day held in slot 7.
    setDate(16, 8, 20);
    setSpecial(7, 16, 8, 20);
    {
        ScriptedRandom draws{0, 16};
        doEarthquakeEvent();
        // The base draw ranges over two candidates (0..1), and the damage draw over 0..25.
        EXPECT_EQ(draws.asked(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 25}}));
    }
    EXPECT_EQ(getUDselBase(), kGrey + 1);
    // Pick 0 is base 1. The scripted 16 comes out as a 21 percent loss on building 0: 125 − 26 =
    // 99.
    EXPECT_EQ(getBdDendurance(kGrey, 0), 125 - 125 * 21 / 100);
    {
        // Pick 1 is base 2. The damage draw of 0 still yields a message, with different wording
        // from the first.
        ScriptedRandom draws{1, 0};
        doEarthquakeEvent();
    }
    EXPECT_EQ(getUDselBase(), kMilford + 1);
    // Each message names the struck base's country and base. Both are checked against their full
    // text.
    const auto shown = qorv::test::shownMessages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(
        shown[0].find("アメリカのグレイヘイヴン基地で地震が発生、基地施設にかなりの被害がでたようです。"),
        std::string::npos)
        << shown[0];
    EXPECT_NE(shown[1].find("イギリスのミルフォード基地で地震が発生、基地施設に被害がでたようです。"),
              std::string::npos)
        << shown[1];
}

// Giving bases 1 and 2 to the player, with base 3 secret, leaves no candidate at all.
TEST_F(DailyEventsTest, AWorldWithoutAQualifyingForeignBaseHasNoForeignEarthquake) {
    setBDnoCountry(kGrey, 0);
    setBDnoCountry(kMilford, 0);
    ASSERT_EQ(checkBDscecret(kSecret), 1);
    setDate(16, 8, 20);
    setSpecial(7, 16, 8, 20);
    // The script is empty: the event must finish without any draw and without any message.
    ScriptedRandom none{};
    doEarthquakeEvent();
    EXPECT_TRUE(qorv::test::shownMessages().empty());
}

// ---- defection ----

TEST_F(DailyEventsTest, ADistrustfulNeutralJoinsCountryOneAndItsAlliesBothWays) {
    setCDstatus(3, 1);
    struct Case {
        const char* name;
        BYTE war;
        BYTE towardPlayer;
        signed char conf;
        bool defects;
    };
    // Trust -82 defects while -81 does not, so the trust must be below -81. The event also needs a
    // war between the player and country 1, and country 2 neutral toward the player.
    const Case cases[] = {
        {"defects", kRelationWar, kRelationNeutral, -82, true},
        {"trust at the limit", kRelationWar, kRelationNeutral, -81, false},
        {"no war", kRelationNeutral, kRelationNeutral, -99, false},
        {"not neutral toward the player", kRelationWar, kRelationAlliance, -99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relation(0, 1, c.war);
        relation(2, 1, kRelationNeutral);
        relation(2, 3, kRelationNeutral);
        relation(3, 1, kRelationAlliance);
        relation(3, 0, kRelationWar);
        relation(2, 0, c.towardPlayer);
        setCDconf(2, 0, c.conf);
        checkCDdefection();
        // A defector becomes allied, in both directions, with country 1 and with its ally 3.
        // Otherwise both relations stay neutral.
        const BYTE joined = c.defects ? kRelationAlliance : kRelationNeutral;
        for (WORD j : {1, 3}) {
            EXPECT_EQ(getCDdiplo(2, j), joined) << j;
            EXPECT_EQ(getCDdiplo(j, 2), joined) << j;
        }
        EXPECT_EQ(getCDdiplo(2, 0), c.towardPlayer) << "the player is not an ally of country 1";
    }
}

// ---- the progress flags ----

// One flag strengthens six coastal bases of country 1, another its cities; each once.
TEST_F(DailyEventsTest, RepairFlagsStrengthenCountryOnesNamedBasesOnce) {
    constexpr ProgressFlag kCoast = ProgressFlag::WestCoastReinforcement;
    constexpr ProgressFlag kCities = ProgressFlag::CitiesReinforcement;
    struct Case {
        ProgressFlag flag;
        const char* code;
        BYTE owner;
        bool raised;
    };
    const Case cases[] = {
        {kCoast, "ANC", 1, true},   {kCoast, "SFC", 2, false}, {kCoast, "NOL", 1, false},
        {kCities, "NOL", 1, true},  {kCities, "ANC", 1, true}, {kCities, "TKY", 1, false},
        {kCities, "PNM", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.code << " owner " << int(c.owner));
        setBDnoCountry(kGrey, c.owner);
        setCode(kGrey, c.code);
        setBdDmaxEndu(kGrey, 0, 500);
        setBdDmaxEndu(kGrey, 1, 11000);
        // A repair mark is set on building 0 in advance. It must stay only where the base is
        // raised, and end cleared everywhere else.
        setBdDrepair(kGrey, 0, 1);
        const std::vector<WORD> before = buildingMaxima(kGrey);
        setUDfGlobal(c.flag);
        doDailyEventEffects();
        // Every flag is cleared after a single day, whether or not its base qualified.
        EXPECT_EQ(checkUDfGlobal(c.flag), 0);
        std::vector<WORD> expected = before;
        if (c.raised) {
            // A raise adds 3000 to building 0 (500 → 3500) and to building 2. Building 1's 11000
            // ends at 12500, not 14000.
            expected[0] = 3500;
            expected[1] = 12500;
            expected[2] = static_cast<WORD>(before[2] + 3000);
        }
        EXPECT_EQ(buildingMaxima(kGrey), expected);
        EXPECT_EQ(checkBdDrepair(kGrey, 0), c.raised ? 1 : 0);
    }
}

// Building 0 starts at 100 and gains 76 a day: 176, 252, 328, 404, 480. The next step is held at
// its maximum of 500.
TEST_F(DailyEventsTest, PanamaRepairsDayByDayAndTheFlagClearsOnceWhole) {
    setCode(kGrey, "PNM");
    setBdDendurance(kGrey, 0, 100);
    setBdDendurance(kGrey, 1, getBdDmaxEndu(kGrey, 1));
    setBdDendurance(kGrey, 2, getBdDmaxEndu(kGrey, 2));
    ASSERT_EQ(getBdDmaxEndu(kGrey, 0), 500);
    setUDfGlobal(ProgressFlag::PanamaRepair);
    const WORD days[] = {176, 252, 328, 404, 480, 500};
    for (WORD want : days) {
        doDailyEventEffects();
        EXPECT_EQ(getBdDendurance(kGrey, 0), want);
        // The flag stays set through the day the last repair lands.
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::PanamaRepair), 1);
    }
    doDailyEventEffects();
    // Only the following day, finding everything whole, clears the flag.
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::PanamaRepair), 0) << "the day every building stood whole";
}

// When every existing building is already at its maximum, the flag clears on the first day.
TEST_F(DailyEventsTest, PanamaAlreadyWholeClearsTheFlagTheSameDay) {
    setCode(kGrey, "PNM");
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (checkBdDexisntece(kGrey, b) == 1) setBdDendurance(kGrey, b, getBdDmaxEndu(kGrey, b));
    setUDfGlobal(ProgressFlag::PanamaRepair);
    doDailyEventEffects();
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::PanamaRepair), 0);
}

TEST_F(DailyEventsTest, FlagTwoThirtyWithholdsTheFujiOnlyFromAPoorPlayer) {
    // The unit's fixed-size name is zero-filled and then overwritten with the CP932 bytes of the
    // name the event looks for.
    const std::string fuji = utf8ToCp932("富士改");
    BYTE* name = pgetUDsName(kDodger);
    std::fill_n(name, kUnitNameSize, BYTE{0});
    std::copy(fuji.begin(), fuji.end(), name);
    // The player's points decide the outcome. At 599 the unit's entry value becomes 60000, while
    // at 600 it stays 120. The withheld flag is set either way.
    for (WORD points : {599, 600}) {
        SCOPED_TRACE(points);
        setUDnEnter(kDodger, 120);
        resetUDfGlobal(ProgressFlag::FujiClassWithheld);
        setUDfGlobal(ProgressFlag::FujiClassAnnounced);
        setCDsPoint(0, points);
        doDailyEventEffects();
        EXPECT_EQ(getUDnEnter(kDodger), points < 600 ? 60000 : 120);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::FujiClassWithheld), 1);
        // Dropping the points to 0 on a later day changes nothing, because the withheld flag keeps
        // the effect to one day.
        setCDsPoint(0, 0);
        doDailyEventEffects();
        EXPECT_EQ(getUDnEnter(kDodger), points < 600 ? 60000 : 120) << "once only";
    }
}

// Running 30 April and then 1 May 1942 must leave all three raid flags set.
TEST_F(DailyEventsTest, TheRaidWindowClosesAfterTheLastDayOfApril) {
    for (const GameDate& d : {GameDate{17, 4, 30, 0, 0, 0}, GameDate{17, 5, 1, 0, 0, 0}}) {
        setDate(d.year, d.month, d.day);
        doDailyEventEffects();
    }
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::RaidBombersBased), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::SpecialRaidFlown), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::RaidEnded), 1);
}

// Five bombers at "KSH" on the day, only at war, with an ally of country 1 holding a standing
// airfield there.
TEST_F(DailyEventsTest, TheDatedRaidSendsFiveBombersOnlyFromAnAlliedStandingAirfield) {
    // The bomber unit's name is written the same way, as zero-filled CP932 bytes.
    const std::string b30 = utf8ToCp932("B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ");
    BYTE* name = pgetUDsName(kHeavyBomber);
    std::fill_n(name, kUnitNameSize, BYTE{0});
    std::copy(b30.begin(), b30.end(), name);
    setCode(kHome, "KSH");
    const WORD airfield = searchBdDkind(kHome, BuildingKind::Airfield);
    const WORD airfieldEndurance = getBdDendurance(kHome, airfield);
    struct Case {
        const char* name;
        BYTE owner;
        BYTE war;
        GameDate date;
        bool broken;
        bool raid;
    };
    // A base held by country 1 or its ally qualifies, and one held by the player does not. A
    // zero-endurance airfield, peace, or 16 April 1942 instead of the 17th each cancel the raid.
    const Case cases[] = {
        {"Britain holds it", 2, kRelationWar, {17, 4, 17, 0, 0, 0}, false, true},
        {"America holds it", 1, kRelationWar, {17, 4, 17, 0, 0, 0}, false, true},
        {"the player holds it", 0, kRelationWar, {17, 4, 17, 0, 0, 0}, false, false},
        {"the airfield is broken", 2, kRelationWar, {17, 4, 17, 0, 0, 0}, true, false},
        {"no war", 2, kRelationNeutral, {17, 4, 17, 0, 0, 0}, false, false},
        {"another day", 2, kRelationWar, {17, 4, 16, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The troop tables and the raid flag are cleared each case, so the bomber count reflects
        // that case alone.
        clearTroopTables();
        resetUDfGlobal(ProgressFlag::RaidBombersBased);
        relation(0, 1, c.war);
        relation(2, 1, kRelationAlliance);
        setBDnoCountry(kHome, c.owner);
        setBdDendurance(kHome, airfield, c.broken ? 0 : airfieldEndurance);
        setDate(c.date.year, c.date.month, c.date.day);
        doDailyEventEffects();
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::RaidBombersBased), c.raid ? 1 : 0);
        int bombers = 0;
        // Every existing country 1 group must be a heavy bomber group of 10 aircraft, at the base,
        // with full endurance of 10 × the unit's endurance.
        for (WORD t = 0; t < getMaxTroop(1); ++t) {
            if (checkTDexistence(1, t) != 1) continue;
            ++bombers;
            EXPECT_EQ(getTDnoUnit(1, t), kHeavyBomber);
            EXPECT_EQ(getTDnum(1, t), 10);
            EXPECT_EQ(getTDendurance(1, t, 0), 10 * getUDendurance(kHeavyBomber));
            EXPECT_EQ(getTDtype(1, t), kAtBaseType);
            EXPECT_EQ(getTDnoCorps(1, t), kHome);
        }
        EXPECT_EQ(bombers, c.raid ? 5 : 0);
    }
}

} // namespace
