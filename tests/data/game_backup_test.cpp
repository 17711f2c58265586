#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::reportedErrors;

// The tiny scenario with every table a force-organisation dialog can change.
class GameBackupTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        qorv::test::setUpForceTables();
    }
    void TearDown() override {
        qorv::test::tearDownForceTables();
        TinyScenarioTest::TearDown();
    }

    // Everything the backup covers, table by table, as the save file would hold it.
    using Image = std::map<std::string, std::vector<std::uint8_t>>;
    Image image() {
        const std::pair<const char*, std::function<int(HANDLE)>> savers[] = {
            {"countries", saveCountryData}, {"commanders", saveCommanderData}, {"fleets", saveFleetData},
            {"corps", saveCorpsData},       {"troops", saveTroopTables},       {"game state", saveUserData}};
        Image all;
        for (const auto& [name, saver] : savers)
            all[name] = qorv::test::saveWith(scratch("part.bin"), saver);
        return all;
    }

    static void expectSame(const Image& now, const Image& expected) {
        for (const auto& [name, bytes] : expected)
            EXPECT_TRUE(now.at(name) == bytes) << name;
    }

    // Some forces of country 1 and of its neighbours to start from.
    static void putForces() {
        for (WORD country : {WORD{1}, WORD{2}}) {
            const WORD fleet = newFleetData(country);
            const WORD corps = newCorpsData(country, fleet);
            setCpDkind(country, corps, 2);
            bsetTDstatus(country, 3, 0x01);
            setTDnoCorps(country, 3, corps);
            setTDnum(country, 3, 4);
        }
        setPNnum(0, 40, 3);
        setPNnum(1, 41, 2);
    }

    // What a dialog may do to country 1: reorganise its forces, build, scrap, spend.
    static void reorganise() {
        setCDcPoint(1, 4321);
        setPLno(1, 0, 2, 17);
        setPNnum(0, 40, 0); // the stock is shared: a scrapped transport goes back into it
        setPNnum(1, 41, 9);
        setADstatus(2, 3);
        setFDmaxSpeed(1, 0, 22);
        EXPECT_NE(newFleetData(1), kNoFleet);
        const WORD corps = newCorpsData(1, 96);
        setCpDkind(1, corps, 6);
        killCorpsData(1, 0);
        setTDnum(1, 3, 1);
        bsetTDstatus(1, 8, 0x01);
        setTDnoCorps(1, 8, corps);
        setTDlongAttack(0, 5, 3); // the player's attack settings are kept whole
    }
};

TEST_F(GameBackupTest, CancelPutsEveryTableBackByteForByte) {
    putForces();
    const auto before = image();
    backupGameData(1);
    reorganise();
    // Every table was changed, so that each one's restore is seen.
    const Image changed = image();
    for (const auto& [name, bytes] : before)
        EXPECT_FALSE(changed.at(name) == bytes) << name;
    endBackupGameData(1, 1);
    expectSame(image(), before);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(GameBackupTest, ConfirmKeepsTheChangesAndDropsTheCopies) {
    putForces();
    backupGameData(1);
    reorganise();
    const auto changed = image();
    endBackupGameData(1, 0);
    expectSame(image(), changed);
    // No copy is left for a later cancel to put back.
    endBackupGameData(1, 1);
    expectSame(image(), changed);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(GameBackupTest, ASecondBackupReplacesTheFirst) {
    putForces();
    backupGameData(2);
    setFDmaxSpeed(2, 0, 11);
    backupGameData(1);
    const auto before = image();
    reorganise();
    setFDmaxSpeed(2, 0, 12); // after the copy of country 1 was taken: not part of it
    endBackupGameData(1, 1);
    EXPECT_EQ(getFDmaxSpeed(2, 0), 12);
    setFDmaxSpeed(2, 0, 11);
    expectSame(image(), before);
}

} // namespace
