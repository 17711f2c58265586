/*
 * Tests the per-country fleet table. Each fleet record's fields must land at fixed offsets,
 * checked through the same bytes saveFleetData writes. Every index and value is range-checked, and
 * a fault is reported under the accessor's name. Speeds and scouting are derived from the fleet's
 * squadrons and troops. Fleets are handed out lowest free number first, with 16 standing for none,
 * and deleting a fleet down takes its squadrons and their troops. Loading a short file changes
 * nothing, and a snapshot restore brings back one country.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;
using namespace qorv::test::force_unit;

class FleetTableTest : public qorv::test::ForceTableTest {
  protected:
    // Records lie country by country, kFleetsPerCountry each, so fleet f of country c is record c
    // * kFleetsPerCountry + f of the saved blocks.
    std::vector<std::uint8_t> rawRecord(WORD country, WORD fleet) {
        return savedRecord(saveFleetData, kFleetBlockSize, kFleetRecordSize,
                           country * kFleetsPerCountry + fleet);
    }
};

using qorv::test::le16At;
using qorv::test::le32At;

TEST_F(FleetTableTest, EveryFieldLandsAtItsOwnOffset) {
    const WORD country = 3, fleet = 14;
    bsetFDstatus(country, fleet, 0x81);
    setFDsName(country, fleet, "Fleet-N");
    setFDmove(country, fleet, 5);
    setFDnoAdmiral(country, fleet, 23);
    setFDtypeSpeed(country, fleet, 2);
    setFDstrDirection(country, fleet, 0x66);
    setFDmaxSpeed(country, fleet, 0x1234);
    setFDlongMove(country, fleet, 0x5678);
    for (WORD i = 0; i < 5; ++i) {
        const DWORD p = 0x01020304u * (i + 1);
        setFDstrTarget(country, fleet, i, &p);
    }
    const DWORD position = 0x00640190;
    setFDposition(country, fleet, &position);
    setFDstrScout(country, fleet, 0x0A0B);
    bsetFDcompThink(country, fleet, 0x12);
    setFDnoFlagship(country, fleet, 95);
    setFDfTroop(country, fleet);
    // Two calls count the troop byte up to 2.
    setFDfTroop(country, fleet);
    setFDfMove(country, fleet, 0x21);
    bsetFDstatusScout(country, fleet, 1);
    // The scout status is a 16-bit bit set: bits 1 and 4 give 2 + 16 = 0x0012.
    bsetFDstatusScout(country, fleet, 4);
    ASSERT_TRUE(reportedErrors().empty());

    // Layout: status at 0 and a 16-byte name at 1; single bytes for move, admiral, type speed and
    // direction at 17 to 20; maximum speed and long move as 16-bit little-endian values at 21 and
    // 23; five 32-bit targets from 25; position at 45, scouting at 49, then single bytes at 51 to
    // 54.
    const auto r = rawRecord(country, fleet);
    EXPECT_EQ(r[0], 0x81);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1]), 8), std::string("Fleet-N\0", 8));
    EXPECT_EQ(r[17], 5);
    EXPECT_EQ(r[18], 23);
    EXPECT_EQ(r[19], 2);
    EXPECT_EQ(r[20], 0x66);
    EXPECT_EQ(le16At(r, 21), 0x1234);
    EXPECT_EQ(le16At(r, 23), 0x5678);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(le32At(r, 25 + 4 * i), 0x01020304u * (i + 1)) << i;
    EXPECT_EQ(le32At(r, 45), position);
    EXPECT_EQ(le16At(r, 49), 0x0A0B);
    EXPECT_EQ(r[51], 0x12);
    EXPECT_EQ(r[52], 95);
    EXPECT_EQ(r[53], 2);
    EXPECT_EQ(r[54], 0x21);
    EXPECT_EQ(le16At(r, 55), 0x0012);
    // The neighbouring record and the next country's first record stay all zero, so nothing
    // spilled over.
    EXPECT_EQ(rawRecord(country, fleet - 1), std::vector<std::uint8_t>(kFleetRecordSize));
    EXPECT_EQ(rawRecord(4, 0), std::vector<std::uint8_t>(kFleetRecordSize));
}

TEST_F(FleetTableTest, IndexesAndValuesReportUnderTheAccessorsName) {
    // Fleet 16 and country 5 are out of range, so getters answer 0 and pointers null. Move 7 and
    // admiral 24 are refused, leaving 6 and 23, and target index 5 leaves the output untouched.
    EXPECT_EQ(getFDstatus(0, 16), 0);
    EXPECT_EQ(getFDstatus(5, 0), 0);
    setFDmove(0, 0, 6);
    setFDmove(0, 0, 7);
    EXPECT_EQ(getFDmove(0, 0), 6);
    setFDnoAdmiral(0, 0, 23);
    setFDnoAdmiral(0, 0, 24);
    EXPECT_EQ(getFDnoAdmiral(0, 0), 23);
    DWORD point = 9;
    getFDstrTarget(0, 0, 5, &point);
    EXPECT_EQ(point, 9u);
    EXPECT_EQ(pgetFDsName(0, 16), nullptr);
    EXPECT_EQ(checkFDstatusScout(0, 0, 5), 0);
    // adjustTacFlCpSpeed checks its second argument as a fleet when the last argument is 1 and as
    // a squadron when it is 0, each with its own message.
    adjustTacFlCpSpeed(0, 16, 1);
    adjustTacFlCpSpeed(0, 96, 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "艦隊番号(getFDstatus)\n",
                                    "国番号(getFDstatus)\n",
                                    "移動方法番号(setFDmove)\n",
                                    "司令官番号(setFDnoAdmiral)\n",
                                    "目標の添え字(getFDstrTarget)\n",
                                    "艦隊番号(pgetFDsName)\n",
                                    "国番号(checkFDstatusScout)\n",
                                    "艦隊番号(adjustTacFlCpSpeed)\n",
                                    "戦隊番号(adjustTacFlCpSpeed)\n",
                                }));
}

TEST_F(FleetTableTest, StatusTestsAndTheMoveCounter) {
    struct Case {
        BYTE bits;
        BYTE exists, stay, nondeploy, command;
    };
    // Bit 0x01 is existence, 0x80 stay and 0x08 nondeployed, while 0x02, 0x04 and 0x10 each count
    // as command; 0x40 answers none of the four.
    const Case cases[] = {
        {0x01, 1, 0, 0, 0}, {0x80, 0, 1, 0, 0}, {0x08, 0, 0, 1, 0}, {0x02, 0, 0, 0, 1},
        {0x04, 0, 0, 0, 1}, {0x10, 0, 0, 0, 1}, {0x40, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bits));
        // Every bit is cleared first, so each case sees only its own.
        bresetFDstatus(2, 3, 0xFF);
        bsetFDstatus(2, 3, c.bits);
        EXPECT_EQ(getFDstatus(2, 3), c.bits);
        EXPECT_EQ(checkFDexistence(2, 3), c.exists);
        EXPECT_EQ(checkFDstay(2, 3), c.stay);
        EXPECT_EQ(checkFDnondeploy(2, 3), c.nondeploy);
        EXPECT_EQ(checkFDcommand(2, 3), c.command);
    }
    // The troop byte works as a counter: checkFDfTroop answers 1 only when it is zero, resetting
    // never goes below 0, and clrFDfTroop zeroes it whatever its value.
    setFDfTroop(2, 3);
    EXPECT_EQ(checkFDfTroop(2, 3), 0);
    resetFDfTroop(2, 3);
    resetFDfTroop(2, 3); // stays at 0 rather than wrapping
    EXPECT_EQ(checkFDfTroop(2, 3), 1);
    setFDfTroop(2, 3);
    clrFDfTroop(2, 3);
    EXPECT_EQ(checkFDfTroop(2, 3), 1);
}

TEST_F(FleetTableTest, SpeedsAndScoutingByTypeAndMoveMethod) {
    struct TypeCase {
        BYTE type;
        WORD speed;
    };
    setFDmaxSpeed(0, 2, 33);
    // With a maximum of 33, type 0 keeps the full speed, 1 gives 19, 2 gives 8 and 3 stops the
    // fleet.
    for (const TypeCase c : {TypeCase{0, 33}, {1, 19}, {2, 8}, {3, 0}}) {
        setFDtypeSpeed(0, 2, c.type);
        EXPECT_EQ(getFDspeed(0, 2), c.speed) << int{c.type};
    }

    struct MoveCase {
        BYTE move;
        WORD cruise, scout;
    };
    setFDmaxSpeed(0, 2, 20);
    setFDtypeSpeed(0, 2, 0);
    setFDstrScout(0, 2, 7);
    // With a maximum of 20 and stored scouting of 7, each move method gives its own cruise speed
    // and shown scouting. Method 1 doubles the scouting to 14, methods 2 to 5 show 3, and methods
    // 0 and 6 show it as stored.
    for (const MoveCase c :
         {MoveCase{0, 28, 7}, {1, 14, 14}, {2, 14, 3}, {3, 48, 3}, {4, 33, 3}, {5, 4, 3}, {6, 48, 7}}) {
        setFDmove(0, 2, c.move);
        EXPECT_EQ(getFDcruiseSpeed(0, 2), c.cruise) << int{c.move};
        EXPECT_EQ(getFDstrScout(0, 2), c.scout) << int{c.move};
    }
}

TEST_F(FleetTableTest, NewFleetsTakeTheLowestFreeNumber) {
    for (WORD f = 0; f < 3; ++f)
        ASSERT_EQ(newFleetData(1), f);
    setFDsName(1, 1, "Old");
    setFDmaxSpeed(1, 1, 17);
    // Killing clears only existence; a new fleet reusing the number starts with status 0x01 and a
    // zeroed record.
    killFleetData(1, 1);
    EXPECT_EQ(checkFDexistence(1, 1), 0);
    EXPECT_EQ(getFDmaxSpeed(1, 1), 17); // the rest of the record stays until reuse
    EXPECT_EQ(newFleetData(1), 1);
    EXPECT_EQ(getFDstatus(1, 1), 0x01);
    EXPECT_EQ(getFDmaxSpeed(1, 1), 0);
    EXPECT_EQ(pgetFDsName(1, 1)[0], 0);

    for (WORD f = 3; f < 16; ++f)
        ASSERT_EQ(newFleetData(1), f);
    // With all 16 taken, newFleetData answers 16 and writes no byte, and getFDnullNo agrees,
    // neither reporting an error.
    const auto before = savedBlocks(saveFleetData, kFleetBlockSize);
    EXPECT_EQ(newFleetData(1), 16);
    EXPECT_EQ(savedBlocks(saveFleetData, kFleetBlockSize), before);
    EXPECT_EQ(getFDnullNo(1), 16);
    EXPECT_TRUE(reportedErrors().empty());

    // Callers test against 16: a bad country gives it too.
    EXPECT_EQ(newFleetData(5), 16);
    EXPECT_EQ(getFDnullNo(5), 16);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"国番号(newFleetData)\n", "国番号(getFDnullNo)\n"}));
}

TEST_F(FleetTableTest, NameOfSixteenBytesHasNoTerminator) {
    // A 20-character name keeps its first 16 bytes, with no zero after them.
    setFDsName(0, 0, "ABCDEFGHIJKLMNOPQRST");
    const BYTE* name = pgetFDsName(0, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(getFDmove(0, 0), 0); // the byte after the name is untouched
    // A shorter name is padded with zeros to 16 bytes.
    setFDsName(0, 0, "AB");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 16),
              std::string("AB\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
}

TEST_F(FleetTableTest, MaximumSpeedAndScoutingOverTheFleetsSquadrons) {
    const WORD fleet = newFleetData(0);
    // fast and slow belong to the fleet, elsewhere to fleet 5, and the last squadron to none, so
    // only the first two count below.
    const WORD fast = putCorps(0, 4, fleet), slow = putCorps(0, 2, fleet), elsewhere = putCorps(0, 2, 5);
    putCorps(0, 2); // stands alone
    setCpDmaxSpeed(0, fast, 35);
    setCpDmaxSpeed(0, slow, 25);
    setCpDmaxSpeed(0, elsewhere, 10);
    // Stored 10 under search movement shows as 20, stored 9 under hidden movement as 4: the fleet
    // takes 10 and 8 back and keeps the larger.
    setCpDstrScout(0, fast, 10);
    setCpDmove(0, fast, 1);
    setCpDstrScout(0, slow, 9);
    setCpDmove(0, slow, 2);
    setCpDstrScout(0, elsewhere, 50);
    compFDmaxSpeed(0, fleet);
    compFDstrScout(0, fleet);
    // The fleet's maximum speed is the lowest of its squadrons', 25, and elsewhere's 10 and 50 are
    // ignored.
    EXPECT_EQ(getFDmaxSpeed(0, fleet), 25);
    EXPECT_EQ(getFDstrScout(0, fleet), 10);
    setCpDmove(0, fast, 0);
    // refreshFDstrScout recomputes from the squadrons as they now stand: fast under move 0 shows
    // its stored 10, and raising it to 30 lifts the fleet to 30.
    refreshFDstrScout(0, fleet);
    EXPECT_EQ(getFDstrScout(0, fleet), 10);
    setCpDstrScout(0, fast, 30);
    refreshFDstrScout(0, fleet);
    EXPECT_EQ(getFDstrScout(0, fleet), 30);

    // A fleet whose squadrons are all gone.
    killCorpsData(0, fast);
    killCorpsData(0, slow);
    compFDmaxSpeed(0, fleet);
    compFDstrScout(0, fleet);
    // With no squadron, the maximum is left at 0xFFFF, the value a minimum starts from, and
    // scouting at 0.
    EXPECT_EQ(getFDmaxSpeed(0, fleet), 0xFFFF);
    EXPECT_EQ(getFDstrScout(0, fleet), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetTableTest, BattleSpeedIsLevelledOverTheShipsThatMoveTogether) {
    const WORD fleet = newFleetData(1);
    const WORD fast = putCorps(1, 4, fleet), slow = putCorps(1, 2, fleet), alone = putCorps(1, 2, fleet);
    setCpDindepend(1, alone);
    setCpDmaxSpeed(1, fast, 35);
    setCpDmaxSpeed(1, slow, 30);
    setCpDspeedType(1, slow, 0x4000); // slowed in battle: 18
    setCpDmaxSpeed(1, alone, 5);
    struct Troop {
        WORD number, unit, corps;
        BYTE type;
    };
    const Troop troops[] = {
        {0, kDestroyer, fast, 0}, {1, kBattleship, slow, 0}, {2, kSubmarine, fast, 0},
        {3, kFighter, fast, 0},   {4, kDestroyer, alone, 0}, {5, kDestroyer, fast, 3},
    };
    for (const Troop& t : troops) {
        putTroop(1, t.number, t.unit, t.corps);
        setTDtype(1, t.number, t.type);
        // Every troop starts at 99, so any troop the levelling skips keeps it.
        setTDspeed(1, t.number, 99);
    }
    adjustTacFlCpSpeed(1, fleet, 1);
    // Surface ships and submarines of the moving squadrons; not aircraft, not new troops, not the
    // independent squadron's.
    const WORD expected[] = {18, 18, 18, 99, 99, 99};
    for (const Troop& t : troops)
        EXPECT_EQ(getTDspeed(1, t.number), expected[t.number]) << t.number;

    // A last argument of 0 levels a single squadron: the independent one takes its own 5, and the
    // fleet's destroyer keeps 18.
    adjustTacFlCpSpeed(1, alone, 0);
    EXPECT_EQ(getTDspeed(1, 4), 5);
    EXPECT_EQ(getTDspeed(1, 0), 18);

    // A power the scenario does not play has no troops to ask about.
    qorv::test::installTroopScenario(1);
    adjustTacFlCpSpeed(1, fleet, 1);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetTableTest, DeletingAFleetTakesItsSquadronsAndLeavesOthers) {
    const WORD fleet = newFleetData(2), other = newFleetData(2);
    const WORD a = putCorps(2, 2, fleet), b = putCorps(2, 4, fleet), c = putCorps(2, 4, other);
    setFDsName(2, fleet, "Gone");
    putTroop(2, 0, kDestroyer, a);
    putTroop(2, 1, kSubmarine, b);
    putTroop(2, 2, kDestroyer, c);
    // killFleetDataDown removes the fleet's squadrons and their troops and clears the name,
    // leaving the other fleet with its squadron and troop.
    killFleetDataDown(2, fleet);
    EXPECT_EQ(checkTDexistence(2, 0), 0);
    EXPECT_EQ(checkTDexistence(2, 1), 0);
    EXPECT_EQ(checkTDexistence(2, 2), 1);
    EXPECT_EQ(checkFDexistence(2, fleet), 0);
    EXPECT_EQ(pgetFDsName(2, fleet)[0], 0);
    EXPECT_EQ(checkCpDexistence(2, a), 0);
    EXPECT_EQ(checkCpDexistence(2, b), 0);
    EXPECT_EQ(checkCpDexistence(2, c), 1);
    EXPECT_EQ(checkFDexistence(2, other), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetTableTest, SaveLoadRoundTripDamagedFilesAndSnapshots) {
    const WORD f = newFleetData(4);
    setFDsName(4, f, "Saved");
    setFDmaxSpeed(4, f, 31);
    const auto saved = qorv::test::saveWith(scratch("fleets.bin"), saveFleetData);
    // The saved bytes are as long as sizeFleetData reports.
    EXPECT_EQ(saved.size(), sizeFleetData());
    allclrFleetData(4);
    EXPECT_EQ(checkFDexistence(4, f), 0);
    ASSERT_EQ(qorv::test::loadWith(scratch("fleets.bin"), loadFleetData), 1);
    EXPECT_EQ(getFDmaxSpeed(4, f), 31);
    EXPECT_STREQ(reinterpret_cast<const char*>(pgetFDsName(4, f)), "Saved");

    setFDmaxSpeed(4, f, 2);
    auto cut = saved;
    cut.resize(saved.size() - 1);
    qorv::test::writeBytes(scratch("short.bin"), cut);
    // A file one byte short is refused with 0, and the table keeps the value set after saving, 2,
    // so nothing is read partly.
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadFleetData), 0);
    EXPECT_EQ(getFDmaxSpeed(4, f), 2);

    // The copy taken here holds country 4 with maximum speed 2. The later restore brings back only
    // country 4, so the fleet that country 0 makes afterwards survives.
    snapshotFleetData(4, 1, 0);
    setFDmaxSpeed(4, f, 3);
    EXPECT_NE(newFleetData(0), kNoFleet);
    snapshotFleetData(0, 0, 1); // goes back to country 4 only
    EXPECT_EQ(getFDmaxSpeed(4, f), 2);
    EXPECT_EQ(checkFDexistence(0, 0), 1);
    snapshotFleetData(4, 0, 1); // no copy left
    EXPECT_EQ(getFDmaxSpeed(4, f), 2);
    EXPECT_TRUE(reportedErrors().empty());
}

} // namespace
