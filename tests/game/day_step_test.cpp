// The day step over the tiny campaign: production lines counted out, building repair paid from
// the owner's points, isolated bases, the stations' stock use and refill, the yard countdowns,
// experience on the first of the month, plan counters, the end of the war on the second date
// itself, and the faults it must not make (a wrapped plan counter, a refill from no country).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/event_table.h"
#include "flow/game_end.h"
#include "game/day_step.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/day_fixture.h"
#include "support/message_answers.h"

namespace {

using namespace qorv::test::campaign_unit;
using qorv::test::reportedErrors;

constexpr WORD kHome = 0;    // the player's base
constexpr WORD kGrey = 1;    // America's
constexpr WORD kMilford = 2; // Britain's, out of play until a test brings it in
constexpr WORD kAtoll = 4;   // nobody's

class DayStepTest : public qorv::test::TinyDayTest {
  protected:
    void SetUp() override {
        qorv::test::TinyDayTest::SetUp();
        // The messages draw their speakers' portraits from the data files.
        readInstallPaths();
        qorv::test::answerMessageDialogs();
    }
    static void setDate(BYTE year, BYTE month, BYTE day) {
        const GameDate d{year, month, day, 6, 0, 0};
        setUDdate(&d);
    }
    static GameDate today() {
        GameDate d{};
        getUDdate(&d);
        return d;
    }
    // A troop of the type stationed at the base (troop type 4).
    static WORD stationed(WORD country, WORD type, WORD base) {
        const WORD troop = newTroopData(country, kNoSquadron, type);
        setTDtype(country, troop, kAtBaseType);
        setTDnoCorps(country, troop, base);
        return troop;
    }
};

TEST_F(DayStepTest, TheDateMovesOnAndTheStepGoesOn) {
    EXPECT_EQ(runDayStep(), 0);
    const GameDate d = today();
    EXPECT_EQ(compareGameDates(d, GameDate{16, 12, 9, 0, 0, 0}), 0);
    EXPECT_EQ(d.hour, 6); // the time of day is kept
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(DayStepTest, ATransportLineCountsOutOneADayAndClearsWithTheLast) {
    setPLno(0, 0, 3, kTransport + 1);
    setPLday(0, 0, 3, 3);
    const std::array<WORD, 3> stock = {1, 2, 3};
    const std::array<WORD, 3> left = {2, 1, 0};
    for (std::size_t day = 0; day < 3; ++day) {
        runDayStep();
        EXPECT_EQ(getPNnum(0, kTransport), stock[day]) << "day " << day + 1;
        EXPECT_EQ(getPLday(0, 0, 3), left[day]) << "day " << day + 1;
    }
    EXPECT_EQ(getPLno(0, 0, 3), 0);
    // A stock at its limit takes nothing more, and the line waits rather than losing transports.
    setPLno(0, 0, 3, kTransport + 1);
    setPLday(0, 0, 3, 2);
    setPNnum(0, kTransport, 0xFFFF);
    runDayStep();
    EXPECT_EQ(getPLday(0, 0, 3), 2);
}

TEST_F(DayStepTest, AShipLineCompletesAtItsLastDayIntoANewTroop) {
    setPLno(0, 0, 0, kBattleship + 1);
    setPLday(0, 0, 0, 2);
    setPLname(0, 0, reinterpret_cast<const BYTE*>(sj("大和")));
    runDayStep();
    EXPECT_EQ(getPLday(0, 0, 0), 1);
    EXPECT_TRUE(troopsOfType(0, kBattleship).empty());

    runDayStep();
    const auto built = troopsOfType(0, kBattleship);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(getTDtype(0, built[0]), kNoSquadronType);
    EXPECT_EQ(getTDnum(0, built[0]), 1);
    EXPECT_EQ(troopName(0, built[0]), "大和");
    EXPECT_EQ(getPLno(0, 0, 0), 0);
    EXPECT_EQ(getPLday(0, 0, 0), 0);
    EXPECT_EQ(checkUDfProductUnit(kBattleship), 1);
}

TEST_F(DayStepTest, AShipWaitsForRoomInAFullTroopTableAndCompletesWhenThereIsSome) {
    std::vector<WORD> filler;
    for (WORD t = newTroopData(0, kNoSquadron, kDestroyer); t != kNoTroopNumber;
         t = newTroopData(0, kNoSquadron, kDestroyer))
        filler.push_back(t);
    ASSERT_FALSE(filler.empty());
    setPLno(0, 0, 0, kBattleship + 1);
    setPLday(0, 0, 0, 1);
    runDayStep();
    EXPECT_TRUE(troopsOfType(0, kBattleship).empty());
    EXPECT_EQ(getPLno(0, 0, 0), kBattleship + 1);
    EXPECT_EQ(getPLday(0, 0, 0), 1);

    killTroopData(0, filler.back(), 0);
    runDayStep();
    EXPECT_EQ(troopsOfType(0, kBattleship).size(), 1u);
    EXPECT_EQ(getPLno(0, 0, 0), 0);
}

TEST_F(DayStepTest, AircraftGoToTheStockUpToItsLimit) {
    setPLno(0, 1, 2, kFighter + 1);
    setPLday(0, 1, 2, 1);
    setPLnum(0, 2, 5);
    setPNnum(0, kFighter, 0xFFFD);
    runDayStep();
    EXPECT_EQ(getPNnum(0, kFighter), 0xFFFF);
    EXPECT_EQ(getPLno(0, 1, 2), 0);
    EXPECT_EQ(getPLnum(0, 2), 0);
    EXPECT_EQ(checkUDfProductUnit(kFighter), 1);
}

TEST_F(DayStepTest, ABaseCutOffFromItsCountryLosesFiveOfItsStock) {
    // The atoll taken by America has no road to America's home.
    setBDnoCountry(kAtoll, 1);
    for (const auto [before, after] : {std::array<WORD, 2>{4, 0}, {12, 7}, {5, 0}}) {
        setBDcts(kAtoll, before);
        setBDcts(kGrey, 100);
        runDayStep();
        EXPECT_EQ(getBDcts(kAtoll), after) << before;
        EXPECT_EQ(getBDcts(kGrey), 100) << "America's home is reached";
    }
    // Nobody's base is not anybody's to lose.
    setBDnoCountry(kAtoll, kNoOwner);
    setBDcts(kAtoll, 12);
    runDayStep();
    EXPECT_EQ(getBDcts(kAtoll), 12);
}

TEST_F(DayStepTest, BuildingsUnderRepairShareTheOwnersCapacityAndCostATenthOfIt) {
    struct Case {
        DWORD points;
        WORD first, second;
        DWORD left;
    };
    // America repairs 1,200 a day, 600 each for two buildings at 60 points each.
    for (const Case& c : {Case{1000, 1600, 1600, 880}, Case{100, 1600, 1000, 40}, Case{59, 1000, 1000, 59}}) {
        for (WORD slot = 0; slot < 2; ++slot) {
            setBdDmaxEndu(kGrey, slot, 5000);
            setBdDendurance(kGrey, slot, 1000);
            setBdDrepair(kGrey, slot, 1);
        }
        setCDcPoint(1, c.points);
        runDayStep();
        EXPECT_EQ(getBdDendurance(kGrey, 0), c.first) << c.points;
        EXPECT_EQ(getBdDendurance(kGrey, 1), c.second) << c.points;
        EXPECT_EQ(getCDcPoint(1), c.left) << c.points;
    }
}

TEST_F(DayStepTest, ARepairEndsAtTheMaximumAndAnOrderedOneStartsTheNextDay) {
    setBdDmaxEndu(kGrey, 0, 1000);
    setBdDendurance(kGrey, 0, 900);
    setBdDrepair(kGrey, 0, 1); // under repair, 100 short
    setBdDrepair(kGrey, 1, 0); // ordered
    setCDcPoint(1, 1000);
    const WORD ordered = getBdDendurance(kGrey, 1);
    runDayStep();
    EXPECT_EQ(getBdDendurance(kGrey, 0), 1000);
    EXPECT_EQ(checkBdDrepair(kGrey, 0), 1);
    EXPECT_EQ(getCDcPoint(1), 990u); // only the 100 points of endurance it needed
    EXPECT_EQ(checkBdDrepair(kGrey, 1), 0);
    EXPECT_EQ(getBdDendurance(kGrey, 1), ordered);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(DayStepTest, AnOrderedLockWaitsWhileItsFlagIsSetAndNothingIsSharedByNone) {
    // America's port gets a lock in slot 3; only ordered repairs stand at the base, so nothing is
    // under repair that day and the capacity is shared by no building at all.
    std::vector<qorv::test::BaseSpec> bases = qorv::test::kTinyBases;
    bases[kGrey].buildings.push_back({2, BuildingKind::Lock, 20, 500, 8, 8});
    qorv::test::writeBytes(scratch("locks.bdt"), qorv::test::makeBaseTable(bases));
    ASSERT_EQ(qorv::test::loadWith(scratch("locks.bdt"), loadBaseData), 1);
    setBdDrepair(kGrey, 3, 0);
    setBdDrepair(kGrey, 2, 0);
    setUDfGlobal(ProgressFlag::PanamaClosed);
    runDayStep();
    EXPECT_EQ(checkBdDrepair(kGrey, 3), 2) << "the lock stays ordered while flag 137 holds it";
    EXPECT_EQ(checkBdDrepair(kGrey, 2), 0) << "a factory is not held by the lock's flag";
    EXPECT_EQ(getBdDendurance(kGrey, 2), 80) << "an ordered repair starts the next day";
    resetUDfGlobal(ProgressFlag::PanamaClosed);
    runDayStep();
    EXPECT_EQ(checkBdDrepair(kGrey, 3), 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(DayStepTest, AnUnownedBaseRepairsForFree) {
    // The atoll has no buildings in the fixture: give it one through the base next door.
    copyBdD(kAtoll, kGrey);
    setBdDmaxEndu(kAtoll, 0, 1000);
    setBdDendurance(kAtoll, 0, 500);
    setBdDrepair(kAtoll, 0, 1);
    runDayStep();
    EXPECT_EQ(getBdDendurance(kAtoll, 0), 700); // entry 0 of the table, 200 a day
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

// The day clears every troop carrying the delete mark, of every country, and no other; the
// existing troops' walk sees the cleared ones gone.
TEST_F(DayStepTest, TheTroopsMarkedForDeletionAndOnlyTheyAreCleared) {
    struct Case {
        WORD country;
        WORD type;
    };
    const Case cases[] = {{0, kInfantry}, {2, kUkInfantry}};
    std::vector<std::array<WORD, 3>> troops;
    for (const Case& c : cases) {
        const std::array<WORD, 3> made = {stationed(c.country, c.type, kHome),
                                          stationed(c.country, c.type, kHome),
                                          stationed(c.country, c.type, kHome)};
        setTDdeleteFlag(c.country, made[0]);
        setTDdeleteFlag(c.country, made[2]);
        troops.push_back(made);
    }
    runDayStep();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const WORD c = cases[i].country;
        const std::array<WORD, 3>& made = troops[i];
        SCOPED_TRACE(c);
        EXPECT_EQ(checkTDexistence(c, made[0]), 0);
        EXPECT_EQ(getTDnoUnit(c, made[0]), 0);
        EXPECT_EQ(checkTDexistence(c, made[1]), 1);
        EXPECT_EQ(getTDnoUnit(c, made[1]), cases[i].type);
        EXPECT_EQ(checkTDexistence(c, made[2]), 0);
        EXPECT_NE(nextExistingTroop(c, made[0]), made[0]);
        EXPECT_NE(nextExistingTroop(c, made[2]), made[2]);
    }
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(DayStepTest, StationedTroopsUseTheStockAndForeignBasesAreRefilledByTheirOwner) {
    setBDstatus(kMilford, 0x01);
    setCDnoBase(2, kMilford); // Britain's home, reached by its own network
    for (WORD i = 0; i < 3; ++i) {
        stationed(0, kInfantry, kHome);
        stationed(0, kInfantry, kMilford);
        stationed(0, kInfantry, kAtoll);
    }
    setBDcts(kHome, 0);
    setBDcts(kMilford, 0);
    setBDcts(kAtoll, 0);
    const DWORD britain = getCDcPoint(2);
    runDayStep();
    // The player's own base is not refilled, and neither is nobody's.
    EXPECT_EQ(getBDcts(kHome), 0);
    EXPECT_EQ(getBDcts(kAtoll), 0);
    const WORD given = getBDcts(kMilford);
    EXPECT_GE(given, 300);
    EXPECT_LE(given, 600);
    EXPECT_EQ(getCDcPoint(2), britain - given);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});

    // In phase 1 the player's troops use three times as much at home; abroad every troop one.
    setBDcts(kHome, 100);
    setBDcts(kMilford, 100);
    runDayStep();
    EXPECT_EQ(getBDcts(kHome), 100 - 12);
    EXPECT_EQ(getBDcts(kMilford), 100 - 3);

    // An owner short of points gives what he has.
    setBDcts(kMilford, 0);
    setCDcPoint(2, 50);
    runDayStep();
    EXPECT_EQ(getBDcts(kMilford), 50);
    EXPECT_EQ(getCDcPoint(2), 0u);
}

TEST_F(DayStepTest, ADockBaseIsRefilledWithTheDockAmounts) {
    setCDnoBase(2, kMilford);
    stationed(0, kInfantry, kMilford);
    const struct {
        BYTE status;
        WORD least, most;
    } kCases[] = {{0x01, 300, 600}, {0x01 | kBaseStatusDock, 500, 1000}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.status);
        setBDstatus(kMilford, c.status);
        WORD highest = 0;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            setRandomSeed(seed);
            setDate(16, 12, 10); // no month's refill on top
            setBDcts(kMilford, 0);
            setCDcPoint(2, 100000);
            runDayStep();
            const WORD given = getBDcts(kMilford);
            EXPECT_GE(given, c.least);
            EXPECT_LE(given, c.most);
            highest = std::max(highest, given);
        }
        // Forty draws reach past the plain amounts' top when the base has a dock.
        EXPECT_EQ(highest > 600, (c.status & kBaseStatusDock) != 0);
    }
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(DayStepTest, ExperienceRisesByTenOnTheFirstOfTheMonthUpTo150) {
    setDate(16, 12, 30);
    const WORD veteran = stationed(0, kInfantry, kHome);
    const WORD recruit = stationed(1, kUsInfantry, kGrey);
    const WORD reserve = newReserveShip(0, kDestroyer);
    setTDexp(0, veteran, 145);
    setTDexp(1, recruit, 100);
    setTDexp(0, reserve, 100);
    runDayStep(); // the 31st
    EXPECT_EQ(getTDexp(0, veteran), 145);
    setDate(16, 12, 31);
    runDayStep(); // 1 January
    EXPECT_EQ(getTDexp(0, veteran), 150);
    EXPECT_EQ(getTDexp(1, recruit), 110);
    EXPECT_EQ(getTDexp(0, reserve), 100) << "a new troop not yet deployed does not train";
}

TEST_F(DayStepTest, PlanCountersCountDownAndStopAtNoOperation) {
    setCDelapsedDate(1, 3);
    setCDelapsedDate(2, 0);
    setCDelapsedDate(0, 5);
    runDayStep();
    EXPECT_EQ(getCDelapsedDate(1), 2);
    EXPECT_EQ(getCDelapsedDate(2), 0);
    EXPECT_EQ(getCDelapsedDate(0), 4); // December of year 16: the player's counts too
    // Before December 1941 the player's counter rests.
    setDate(16, 11, 20);
    runDayStep();
    EXPECT_EQ(getCDelapsedDate(0), 4);
}

TEST_F(DayStepTest, ARepairCountsDownAndThenRestoresTheShip) {
    const WORD corps = newCorpsData(0, kNoFleet);
    ASSERT_LT(corps, kSquadronsPerPower);
    const WORD ship = newTroopData(0, corps, kBattleship);
    setTDtype(0, ship, kFlagshipType);
    for (WORD s = 0; s < 5; ++s)
        setTDendurance(0, ship, s, 100);
    setTDdecSpeed(0, ship, 5);
    setTDdecSpeed2(0, ship, 4);
    setTDstatusDamage(0, ship, 0xC0 | 0x20);
    startTDrepair(0, ship, 0, 0x0003); // sections 0 and 1, not the engine
    setTDmCount(0, ship, 2);
    bresetCpDstatus(0, corps, kCorpsUnderRepair);

    runDayStep();
    EXPECT_EQ(getTDmCount(0, ship), 1);
    EXPECT_NE(getCpDstatus(0, corps) & kCorpsUnderRepair, 0) << "the squadron is marked as in the yard";
    EXPECT_EQ(checkTDrepair(0, ship), 1);

    runDayStep();
    EXPECT_EQ(getTDmCount(0, ship), 0);
    EXPECT_EQ(checkTDrepair(0, ship), 0);
    EXPECT_EQ(getTDendurance(0, ship, 0), getUDendurance(kBattleship));
    EXPECT_EQ(getTDendurance(0, ship, 1), getUDendurance(kBattleship));
    EXPECT_EQ(getTDendurance(0, ship, 2), 100) << "a section not in the repair stays as it was";
    EXPECT_EQ(checkTDstatusDamage(0, ship, 0xC0), 0);
    EXPECT_NE(checkTDstatusDamage(0, ship, 0x20), 0) << "the engine was not repaired";
    EXPECT_EQ(getTDdecSpeed(0, ship), 0);
    EXPECT_EQ(getTDdecSpeed2(0, ship), 4);
}

TEST_F(DayStepTest, ARefitCountsDownAndEnds) {
    const WORD corps = newCorpsData(0, kNoFleet);
    const WORD ship = newTroopData(0, corps, kDestroyer);
    setTDtype(0, ship, kFlagshipType);
    setTDremodel(0, ship);
    setTDmCount(0, ship, 2);
    runDayStep();
    EXPECT_EQ(checkTDremodel(0, ship), 1);
    EXPECT_NE(getCpDstatus(0, corps) & kCorpsUnderRepair, 0);
    setCpDmaxSpeed(0, corps, 0);
    runDayStep();
    EXPECT_EQ(checkTDremodel(0, ship), 0);
    EXPECT_EQ(getTDmCount(0, ship), 0);
    EXPECT_EQ(getCpDmaxSpeed(0, corps), 35) << "the squadron's speed is worked out again";
}

TEST_F(DayStepTest, AStationedShipInTheYardMarksNoSquadron) {
    // Its corps field names base 1; squadron 1 must not be marked for it.
    EXPECT_NE(newCorpsData(0, kNoFleet), kNoSquadron);
    const WORD other = newCorpsData(0, kNoFleet);
    const WORD ship = stationed(0, kBattleship, kGrey);
    ASSERT_EQ(other, kGrey) << "the squadron the base's number would hit";
    setTDrepair(0, ship);
    setTDmCount(0, ship, 3);
    runDayStep();
    EXPECT_EQ(getCpDstatus(0, other) & kCorpsUnderRepair, 0);
    EXPECT_EQ(getTDmCount(0, ship), 2);
}

TEST_F(DayStepTest, ScoutingUnitsLiveOnTheirBasesStock) {
    const WORD scout = stationed(0, kFighter, kHome);
    setTDstrAction(0, scout, 15);
    setTDexp(0, scout, 149);
    setBDcts(kHome, 1);
    supplyScoutingUnits();
    EXPECT_EQ(getBDcts(kHome), 0);
    EXPECT_EQ(getTDexp(0, scout), 150);
    supplyScoutingUnits();
    EXPECT_EQ(getTDstrAction(0, scout), 1);
    EXPECT_EQ(getTDudCount(0, scout), kHome);
    EXPECT_EQ(getTDexp(0, scout), 150);
}

TEST_F(DayStepTest, TheHintNamesOneHiddenEnemyFleetAmongMoreThanItsListHolds) {
    // Three enemies with sixteen unscouted fleets each: 48, more than the 40 the list keeps.
    setCDstatus(3, 1);
    for (WORD c = 1; c <= 3; ++c) {
        relation(0, c, 3);
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            ASSERT_EQ(newFleetData(c), f);
            const DWORD point = static_cast<DWORD>(100 * c + f) | DWORD{7} << 16;
            setFDposition(c, f, &point);
        }
    }
    hintHiddenEnemy();
    DWORD point = 0;
    WORD country = 0;
    ASSERT_EQ(getScoutInfo(0, 0, nullptr, &point, &country, nullptr), 1);
    const DWORD x = point & 0xFFFF;
    EXPECT_EQ(x / 100, country);
    EXPECT_LT(x % 100, kFleetsPerCountry);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(DayStepTest, TheHintFallsBackOnAStandAloneSquadronAndSkipsWhatIsScouted) {
    relation(0, 1, 3);
    const WORD fleet = newFleetData(1);
    bsetFDstatusScout(1, fleet, 0); // already seen by the player
    const WORD squadron = newCorpsData(1, kNoSquadron);
    const DWORD point = 321 | DWORD{45} << 16;
    setCpDposition(1, squadron, &point);
    hintHiddenEnemy();
    DWORD seen = 0;
    ASSERT_EQ(getScoutInfo(0, 0, nullptr, &seen, nullptr, nullptr), 1);
    EXPECT_EQ(seen, point);
    // With the squadron seen too there is nothing left to hint at.
    bsetCpDstatusScout(1, squadron, 0);
    GameDate later{17, 2, 2, 0, 0, 0};
    setUDdate(&later);
    hintHiddenEnemy();
    BYTE date[3] = {};
    ASSERT_EQ(getScoutInfo(0, 0, date, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(date[0], 17) << "no new report";
}

TEST_F(DayStepTest, TheStoryFlagsFollowTheLostCommandersAndTheDatedEffects) {
    resolveEventReferences();
    ASSERT_NE(getCommanderRef(1), kNoCommanderRef);
    setADstatus(getCommanderRef(1), 3);
    runDayStep();
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::StaffOfficerLost), 0) << "only while Japan and Germany are at war";
    relation(0, 3, 3);
    runDayStep();
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::StaffOfficerLost), 1);

    setUDfGlobal(ProgressFlag::RaidBombersBased);
    runDayStep();
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::CapitalTargeted), 0);
    setUDfGlobal(ProgressFlag::SpecialRaidFlown);
    runDayStep();
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::CapitalTargeted), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::RaidEnded), 1);
}

class DayStepEndTest : public DayStepTest {
  protected:
    void SetUp() override {
        // The war ends on 1 January 1942, the first of a month.
        spec_.second = GameDate{17, 1, 1, 0, 0, 0};
        DayStepTest::SetUp();
    }
};

TEST_F(DayStepEndTest, OnTheSecondDateTheWarEndsWithoutStoringTheDateOrTheMonth) {
    struct Case {
        BYTE germanyStatus;
        BYTE relation;
        WORD result;
    };
    for (const Case& c : {Case{0, 1, 4}, Case{1, 1, 3}, Case{1, 0, 5}}) {
        setCDstatus(3, c.germanyStatus);
        setCDdiplo(0, 3, c.relation);
        setCDdiplo(3, 0, c.relation);
        setGameResult(0);
        setDate(16, 12, 31);
        const DWORD points = getCDcPoint(0);
        EXPECT_EQ(runDayStep(), 1);
        EXPECT_EQ(compareGameDates(today(), GameDate{16, 12, 31, 0, 0, 0}), 0);
        EXPECT_EQ(getCDcPoint(0), points) << "no monthly income";
        EXPECT_EQ(getGameResult(), c.result);
    }
    // The day before it the war goes on.
    setGameResult(0);
    setDate(16, 12, 30);
    EXPECT_EQ(runDayStep(), 0);
    EXPECT_EQ(getGameResult(), 0);
}

} // namespace
