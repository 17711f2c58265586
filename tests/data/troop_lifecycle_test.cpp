#include <gtest/gtest.h>

#include <vector>

#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"

namespace {

using qorv::test::reportedErrors;
using namespace qorv::test::force_unit;

// Loss classes of the player's side.
constexpr WORD kAircraftLosses = 9;
constexpr WORD kDivisionLosses = 10;

constexpr WORD kCarrier = 30;
struct Aboard {
    WORD troop, unit;
    BYTE battleEntry; // second status bits: 0x02 on the map, 0x08 with it not active
    bool loaded;
    BYTE num;
    bool survivesBattle;
};
const Aboard kAboard[] = {
    {31, kFighter, 0x02, false, 2, true},   // took off: goes on alone
    {32, kDivision, 0x00, false, 1, false}, // never on the map: lost with the ship
    {33, kFighter, 0x0A, false, 4, true},   // on the map but not active: goes on alone
    {34, kFighter, 0x02, true, 3, false},   // still on deck: lost with the ship
};

class TroopLifecycleTest : public qorv::test::ForceTableTest {
  protected:
    static void loadCarrier() {
        putTroop(0, kCarrier, kBattleship, 0);
        for (const Aboard& a : kAboard) {
            putTroop(0, a.troop, a.unit, 225, a.num);
            setTDnoCarrier(0, a.troop, kCarrier + 1);
            bsetTDstatus2(0, a.troop, a.battleEntry);
            if (a.loaded) setTDfCarry(0, a.troop);
        }
        setTDendurance(0, 32, 0, 500);
    }
};

TEST_F(TroopLifecycleTest, OnTheMapAShipGoesDownWithAllItCarries) {
    loadCarrier();
    killTroopData(0, kCarrier, 0);
    EXPECT_EQ(checkTDexistence(0, kCarrier), 0);
    for (const Aboard& a : kAboard)
        EXPECT_EQ(checkTDexistence(0, a.troop), 0) << a.troop;
    EXPECT_EQ(getUDlossCount(0, kAircraftLosses), 0);
    EXPECT_EQ(getUDlossCount(0, kDivisionLosses), 0);

    // Marked for the day step, which wipes the records.
    checkprocTDdeleteFlag(0, kCarrier);
    checkprocTDdeleteFlag(0, 31);
    EXPECT_EQ(qorv::test::troopBytes(0, kCarrier), std::vector<std::uint8_t>(kTroopRecordSize));
    EXPECT_EQ(qorv::test::troopBytes(0, 31), std::vector<std::uint8_t>(kTroopRecordSize));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopLifecycleTest, InBattleWhatLeftTheShipSurvivesAndTheRestCountsAsLost) {
    loadCarrier();
    setUDmode(1);
    killTroopData(0, kCarrier, 0);
    EXPECT_EQ(getUDmode(), 1);
    EXPECT_EQ(checkTDexistence(0, kCarrier), 0);
    for (const Aboard& a : kAboard) {
        SCOPED_TRACE(a.troop);
        EXPECT_EQ(checkTDexistence(0, a.troop), a.survivesBattle ? 1 : 0);
        if (a.survivesBattle) {
            EXPECT_EQ(getTDnoCarrier(0, a.troop), 0);
        }
    }
    // Aircraft count by strength, divisions by the men left in them.
    EXPECT_EQ(getUDlossCount(0, kAircraftLosses), 3);
    EXPECT_EQ(getUDlossCount(0, kDivisionLosses), 500);
    setUDmode(0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopLifecycleTest, ATroopOutsideASquadronLeavesTheSquadronOfItsNumberAlone) {
    // A stationed troop (type 4) keeps its base in the squadron field, and type 3 leads no
    // squadron: destroying either with the refresh must not treat that number as a squadron (an
    // empty one would be dropped).
    struct Case {
        const char* what;
        WORD unit;
        BYTE type;
    };
    const Case cases[] = {
        {"a stationed ship", kDestroyer, 4},
        {"a stationed division", kDivision, 4},
        {"a type 3 ship", kDestroyer, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD squadron = putCorps(0, 0);
        ASSERT_EQ(checkCpDexistence(0, squadron), 1);
        putTroop(0, 40, c.unit, squadron);
        setTDtype(0, 40, c.type);
        killTroopData(0, 40, 1);
        EXPECT_EQ(checkTDexistence(0, 40), 0);
        EXPECT_EQ(checkCpDexistence(0, squadron), 1);
    }
}

TEST_F(TroopLifecycleTest, SurfaceSearchSkill) {
    putTroop(0, 3, kBattleship, 0);
    EXPECT_EQ(getTDmaxScoutSkil(0, 3), 30);
    bsetTDfScout(0, 3, 0x40);
    EXPECT_EQ(getTDmaxScoutSkil(0, 3), 60);
    EXPECT_EQ(getTDmaxScoutSkil(10, 0), 0);
    killTroopData(0, 850, 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"国番号(getTDmaxScoutSkil)\n", "部隊番号(killTroopData)\n"}));
}

} // namespace
