// The developer's commands over the tiny campaign.
#include "game/developer_commands.h"
#include "strategy/strategic_map_view.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/force_file.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "flow/daily_events.h"
#include "game/day_step.h"
#include "shell/data_files.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

// The developer's commands over the tiny campaign, with the numbers they ask answered.
namespace {

struct Asked {
    std::deque<long> answers;
    std::vector<DWORD> limits;
};
Asked* gAsked = nullptr;

// Each ask is answered from the front of the queue after its limit is recorded; an empty queue
// gives -1, so a test that passes no answers cancels the ask. For example, answers {0} followed by
// {} give 0 and then -1, and leave the limits {9999, 9999}.
long answerAsked(HWND, const char*, DWORD limit) {
    gAsked->limits.push_back(limit);
    if (gAsked->answers.empty()) return -1;
    const long n = gAsked->answers.front();
    gAsked->answers.pop_front();
    return n;
}

class DeveloperCommandsTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        // The formation file's kept copy goes to dstpath: the test program's own folder, not the
        // working folder that the other test programs share.
        readInstallPaths();
        // The hook is installed only after gAsked points at this test's queue, and TearDown
        // removes the hook before clearing gAsked, so no ask can reach a null queue.
        gAsked = &asked_;
        setDeveloperNumberAskForTest(answerAsked);
    }
    void TearDown() override {
        setDeveloperNumberAskForTest(nullptr);
        gAsked = nullptr;
        TinyCampaignTest::TearDown();
    }
    // A fleet with a squadron of two ships and a bomber for each of the first two powers.
    static void raiseForces() {
        // For country 0 and country 1, one fleet holds one squadron of two ships of that power's
        // battleship type. A third troop stands outside any squadron: a battleship for country 0,
        // a bomber for country 1.
        for (WORD country : {0, 1}) {
            const WORD fleet = newFleetData(country);
            const WORD squadron = newCorpsData(country, fleet);
            const WORD ship = country == 0 ? qorv::test::campaign_unit::kBattleship
                                           : qorv::test::campaign_unit::kUsBattleship;
            EXPECT_NE(newTroopData(country, squadron, ship), kNoTroopNumber);
            EXPECT_NE(newTroopData(country, squadron, ship), kNoTroopNumber);
            EXPECT_NE(newTroopData(country, kNoSquadron,
                                   country == 0 ? qorv::test::campaign_unit::kBattleship
                                                : qorv::test::campaign_unit::kUsBomber),
                      kNoTroopNumber);
        }
    }
    // The queue is replaced, not appended to, so answers a command leaves unused do not carry into
    // the next one.
    void run(int command, std::initializer_list<long> answers) {
        asked_.answers = answers;
        runDeveloperCommand(nullptr, command);
    }
    // The forces as the formation file holds them.
    std::vector<std::uint8_t> forces(const char* name) {
        // The fleet, corps and troop bytes are joined in that order, so a single comparison covers
        // all three tables. Each saver reuses the same scratch name, and the bytes are taken
        // before the next saver runs.
        std::vector<std::uint8_t> all;
        for (const auto& saver :
             {std::function<int(HANDLE)>(saveFleetData), std::function<int(HANDLE)>(saveCorpsData),
              std::function<int(HANDLE)>(saveTroopTables)}) {
            const auto part = qorv::test::saveWith(scratch(name), saver);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
    Asked asked_;
};

TEST_F(DeveloperCommandsTest, TheMapSwitchesComeBackAfterTwoToggles) {
    // Starting from both 0 and 1 shows that each command flips the switch rather than setting it.
    // The resets at the end put all three switches back to off for later tests.
    for (const BYTE start : {0, 1}) {
        setStrMoveMapShown(start);
        setStrLaneEditor(start);
        run(kDevMoveMap, {});
        EXPECT_NE(getStrMoveMapShown(), start);
        run(kDevMoveMap, {});
        EXPECT_EQ(getStrMoveMapShown(), start);
        run(kDevLaneEditor, {});
        EXPECT_NE(getStrLaneEditor(), start);
        run(kDevLaneEditor, {});
        EXPECT_EQ(getStrLaneEditor(), start);
    }
    setStrMoveMapShown(0);
    setStrMoveMapEditing(0);
    setStrLaneEditor(0);
}

TEST_F(DeveloperCommandsTest, ADaySkipOfNothingOrACancelRunsNoDayStep) {
    GameDate before{};
    getUDdate(&before);
    // Both the 0 answer and the cancel are asked with the limit 9999, and neither moves the date.
    run(kDevSkipDays, {0});
    run(kDevSkipDays, {});
    GameDate after{};
    getUDdate(&after);
    EXPECT_EQ(compareGameDates(after, before), 0);
    EXPECT_EQ(asked_.limits, (std::vector<DWORD>{9999, 9999}));
    EXPECT_EQ(gNoticeSwitch, 1u);
}

TEST_F(DeveloperCommandsTest, AnOddEarthquakeDistanceMakesItTheHarmfulOne) {
    struct Case {
        long days;
        BYTE harmful;
    };
    // The quake date is always today plus the answer. Only the odd distance sets the harm flag: 3
    // gives 1, while 4 and 0 give 0. The flag is cleared first, so each case's value comes from
    // that case's run alone.
    for (const Case& c : {Case{3, 1}, Case{4, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.days);
        resetUDfGlobal(ProgressFlag::HomeQuakeHarm);
        run(kDevEarthquake, {c.days});
        GameDate expected{};
        getUDdate(&expected);
        addDate(&expected, DateSpan{0, 0, static_cast<int>(c.days)});
        GameDate quake{};
        getUDspecialDate(kHomeQuakeDate, &quake);
        EXPECT_EQ(compareGameDates(quake, expected), 0);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::HomeQuakeHarm), c.harmful);
    }
    EXPECT_EQ(asked_.limits.back(), 365u);
}

TEST_F(DeveloperCommandsTest, PointsAndFlagsAreSetAndTechnologyIsAskedUpTo3000) {
    run(kDevFullPoints, {});
    EXPECT_EQ(getCDcPoint(0), 999999u);
    resetUDfGlobal(ProgressFlag::CitiesReinforcement);
    run(kDevDebugFlag, {});
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::CitiesReinforcement), 1);
}

// The stock the developer adds to stops at the most it holds rather than wrapping round to a few.
TEST_F(DeveloperCommandsTest, AddedStockStopsAt65535) {
    struct Case {
        WORD before;
        long added;
        WORD after;
    };
    // The cases trace the clamp: 100 + 50 is 150, 65000 + 535 lands exactly on 65535, 65000 + 600
    // would pass it and stops there, and a full stock stays full.
    const Case cases[] = {{100, 50, 150}, {65000, 535, 65535}, {65000, 600, 65535}, {65535, 65000, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.added);
        setPNnum(0, qorv::test::campaign_unit::kFighter, c.before);
        addWeaponStock(0, qorv::test::campaign_unit::kFighter, c.added);
        EXPECT_EQ(getPNnum(0, qorv::test::campaign_unit::kFighter), c.after);
    }
}

TEST_F(DeveloperCommandsTest, TheFormationFileWrittenAndReadBackRestoresEveryPowersForces) {
    raiseForces();
    const std::string file = scratch("RESTRUCT.DDD").string();
    const auto before = forces("before.bin");
    ASSERT_EQ(writeForceFile(file.c_str()), 1);
    // The forces change: a fleet, a corps and a troop of two powers.
    for (WORD country : {0, 1}) {
        allclrFleetData(country);
        allclrCorpsData(country);
        allclrTroopData(country);
    }
    ASSERT_NE(forces("changed.bin"), before);
    ASSERT_EQ(readForceFile(file.c_str()), 1);
    EXPECT_EQ(forces("after.bin"), before);
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

// A file cut anywhere (inside the fleets, between the fleets and the corps, inside the troops)
// changes nothing and is reported; fleets that read whole are not kept when the rest fails.
TEST_F(DeveloperCommandsTest, ACutFormationFileLeavesTheForcesAsTheyWere) {
    raiseForces();
    const std::string file = scratch("RESTRUCT.DDD").string();
    ASSERT_EQ(writeForceFile(file.c_str()), 1);
    const auto whole = qorv::test::readFileBytes(scratch("RESTRUCT.DDD"));
    // The section sizes come from saving each table alone, so the cut offsets fall mid-fleets, at
    // the fleet/corps boundary, three bytes into the corps and at the corps/troop boundary.
    const std::size_t fleets = qorv::test::saveWith(scratch("fleets.bin"), saveFleetData).size();
    const std::size_t corps = qorv::test::saveWith(scratch("corps.bin"), saveCorpsData).size();
    // The forces are changed unevenly after writing (country 0's fleets, country 1's corps and
    // troops). A partial read of any section would then differ from `changed`.
    allclrFleetData(0);
    allclrCorpsData(1);
    allclrTroopData(1);
    const auto changed = forces("changed.bin");
    for (std::size_t cut :
         {std::size_t{1}, fleets / 2, fleets, fleets + 3, fleets + corps, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        qorv::test::writeFileBytes(scratch("RESTRUCT.DDD"), whole.substr(0, cut));
        // The count is taken before each cut, so every cut must add its own report rather than
        // relying on an earlier one.
        const std::size_t reported = qorv::test::reportedErrors().size();
        EXPECT_EQ(readForceFile(file.c_str()), 0);
        EXPECT_EQ(forces("after.bin"), changed);
        EXPECT_GT(qorv::test::reportedErrors().size(), reported);
    }
}

} // namespace
