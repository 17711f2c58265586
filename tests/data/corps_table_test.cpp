/*
 * Tests the squadron (corps) table: where each field lands in a saved record, value and index
 * bounds with their messages, status bits, the packed speed word, and derived speeds. It also
 * covers number allocation, display names, deletion, save and load, and snapshots. ForceTableTest
 * supplies the scratch directory, putCorps and putTroop, and savedRecord, which saves the whole
 * table and cuts one record out of it. Every test ends with the errors it expects in
 * reportedErrors, so an unexpected message fails the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "platform/sys/cp932.h"
#include "shell/block_packing.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;
using namespace qorv::test::force_unit;

class CorpsTableTest : public qorv::test::ForceTableTest {
  protected:
    // Records are laid out country after country. The flat index is country * kSquadronsPerPower +
    // corps, so country 2, squadron 41 sits at 2 * kSquadronsPerPower + 41.
    std::vector<std::uint8_t> rawRecord(WORD country, WORD corps) {
        return savedRecord(saveCorpsData, kCorpsBlockSize, kCorpsRecordSize,
                           country * kSquadronsPerPower + corps);
    }
};

using qorv::test::le16At;
using qorv::test::le32At;

// Each setter is given a distinct value, so a field written to the wrong offset or with the wrong
// width shows up as a mismatch below.
TEST_F(CorpsTableTest, EveryFieldLandsAtItsOwnOffset) {
    const WORD country = 2, corps = 41;
    setCpDkind(country, corps, 5);
    setCpDnoFleet(country, corps, 7);
    setCpDfMove(country, corps, 0x33);
    setCpDnoFlagship(country, corps, 0x1234);
    setCpDseqNo(country, corps, 9);
    setCpDfDirection(country, corps, 6);
    setCpDfOperation(country, corps, 19);
    setCpDspeed(country, corps, 0x0ABC);
    setCpDmaxSpeed(country, corps, 0x4321);
    for (WORD i = 0; i < 4; ++i) {
        const DWORD t = 0x01010101u * (i + 1);
        setCpDtarget(country, corps, i, &t);
    }
    setCpDfTroop(country, corps, 0);
    setCpDindepend(country, corps);
    setCpDlongMove(country, corps, 0x5566);
    for (WORD i = 0; i < 5; ++i) {
        const DWORD p = 0x11111111u * (i + 1);
        setCpDstrTarget(country, corps, i, &p);
    }
    setCpDstrDirection(country, corps, 0x44);
    const DWORD position = 0x00C80123;
    setCpDposition(country, corps, &position);
    setCpDwWork(country, corps, 0x77);
    setCpDstrScout(country, corps, 0x0102);
    setCpDmove(country, corps, 4);
    setCpDtypeSpeed(country, corps, 2);
    const WORD relation = 0x80FF;
    setCpDrela(country, corps, &relation);
    bsetCpDcompThink(country, corps, 0x90);
    bsetCpDstatusScout(country, corps, 3);
    bsetCpDstatus(country, corps, 0x21);
    ASSERT_TRUE(reportedErrors().empty());

    const auto r = rawRecord(country, corps);
    // Byte 0 is the status byte written by bsetCpDstatus.
    EXPECT_EQ(r[0], 0x21);
    EXPECT_EQ(r[1], 5);
    EXPECT_EQ(r[2], 7);
    EXPECT_EQ(r[3], 0x33);
    EXPECT_EQ(le16At(r, 4), 0x1234);
    EXPECT_EQ(r[6], 9);
    EXPECT_EQ(r[7], 6);
    EXPECT_EQ(r[8], 19);
    EXPECT_EQ(le16At(r, 9), 0x0ABC);
    EXPECT_EQ(le16At(r, 11), 0x4321);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(le32At(r, 13 + 4 * i), 0x01010101u * (i + 1)) << i;
    EXPECT_EQ(r[29], 1);
    // Independence is bit 0x80 of byte 30.
    EXPECT_EQ(r[30], 0x80);
    EXPECT_EQ(le16At(r, 31), 0x5566);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(le32At(r, 33 + 4 * i), 0x11111111u * (i + 1)) << i;
    EXPECT_EQ(r[53], 0x44);
    EXPECT_EQ(le32At(r, 54), position);
    EXPECT_EQ(r[58], 0x77);
    EXPECT_EQ(le16At(r, 59), 0x0102);
    EXPECT_EQ(r[61], 4);
    EXPECT_EQ(r[62], 2);
    EXPECT_EQ(le16At(r, 63), 0x80FF);
    EXPECT_EQ(r[65], 0x90);
    // Observer 3 sets bit 1 << 3 of the little-endian word at 66, giving 0x0008.
    EXPECT_EQ(le16At(r, 66), 0x0008);

    // Nothing spilled into the neighbours.
    EXPECT_EQ(rawRecord(country, corps - 1), std::vector<std::uint8_t>(kCorpsRecordSize));
    EXPECT_EQ(rawRecord(country, corps + 1), std::vector<std::uint8_t>(kCorpsRecordSize));
}

// For each setter, the last allowed value is stored and read back. The first value past it is
// rejected, which leaves the stored value and reports under the setter's own name.
TEST_F(CorpsTableTest, ValueBoundsReportUnderTheSettersName) {
    struct Case {
        void (*set)(WORD, WORD, WORD);
        BYTE (*get)(WORD, WORD);
        WORD last, firstBad;
        const char* message;
    };
    const Case cases[] = {
        {setCpDkind, getCpDkind, 6, 7, "戦隊種類(setCpDkind)\n"},
        {setCpDfOperation, getCpDfOperation, 20, 21, "命令(setCpDfOperation)\n"},
        {setCpDfDirection, getCpDfDirection, 7, 8, "向き(setCpDfDirection)\n"},
        {setCpDnoFleet, getCpDnoFleet, 96, 97, "艦隊番号(setCpDnoFleet)\n"},
        {setCpDmove, getCpDmove, 6, 7, "移動方法番号(setCpDmove)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The state is reset so each case starts with no messages.
        qorv::test::freshHeadless();
        c.set(1, 3, c.last);
        EXPECT_EQ(c.get(1, 3), c.last);
        c.set(1, 3, c.firstBad);
        EXPECT_EQ(c.get(1, 3), c.last);
        EXPECT_EQ(reportedErrors(), std::vector<std::string>{c.message});
    }
}

// Countries run 0 to 4 and squadrons 0 to 95. When both indexes are bad, as in setCpDmaxSpeed(5,
// 96), only the country message appears. Target slots run 0 to 3, and strategic target slots 0 to
// 4.
TEST_F(CorpsTableTest, IndexesAreCheckedCountryFirst) {
    EXPECT_EQ(getCpDkind(5, 0), 0);
    EXPECT_EQ(getCpDstatus(0, 96), 0);
    setCpDmaxSpeed(5, 96, 3);
    DWORD point = 7;
    getCpDtarget(0, 0, 4, &point);
    setCpDstrTarget(0, 0, 5, &point);
    EXPECT_EQ(point, 7u);
    setCpDfTroop(0, 0, 850); // country 0 has 850 troop numbers
    EXPECT_EQ(checkCpDstatusScout(0, 0, 5), 0);
    // On a bad squadron number the name buffer is emptied rather than left as it was.
    char name[kCorpsNameSize] = "x";
    getCpDsName(0, 96, name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(searchCpDseqNo(5, 0), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "国番号(getCpDkind)\n",
                                    "戦隊番号(getCpDstatus)\n",
                                    "国番号(setCpDmaxSpeed)\n",
                                    "目標の添え字(getCpDtarget)\n",
                                    "目標の添え字(setCpDstrTarget)\n",
                                    "部隊番号(setCpDfTroop)\n",
                                    "国番号(checkCpDstatusScout)\n",
                                    "戦隊番号が範囲外です(getCpDsName)\n",
                                    "国番号が範囲外です(searchCpDseqNo)\n",
                                }));
    // The rejected troop number left the move flag clear.
    EXPECT_EQ(checkCpDfTroop(0, 0), 1);
}

TEST_F(CorpsTableTest, StatusTestsAndFlags) {
    struct Case {
        BYTE bits;
        BYTE exists, stay, nondeploy, command;
    };
    // Bit 0x01 means the squadron exists, 0x10 that it stays, and 0x02 that it is not deployed.
    // Any of 0x04, 0x20 or 0x40 counts as command, and 0x08 affects none of these tests.
    const Case cases[] = {
        {0x01, 1, 0, 0, 0}, {0x10, 0, 1, 0, 0}, {0x02, 0, 0, 1, 0}, {0x04, 0, 0, 0, 1},
        {0x20, 0, 0, 0, 1}, {0x40, 0, 0, 0, 1}, {0x08, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bits));
        // Every bit is cleared first so each case is judged on its own bits only.
        bresetCpDstatus(0, 5, 0xFF);
        bsetCpDstatus(0, 5, c.bits);
        EXPECT_EQ(getCpDstatus(0, 5), c.bits);
        EXPECT_EQ(checkCpDexistence(0, 5), c.exists);
        EXPECT_EQ(checkCpDstay(0, 5), c.stay);
        EXPECT_EQ(checkCpDnondeploy(0, 5), c.nondeploy);
        EXPECT_EQ(checkCpDcommand(0, 5), c.command);
    }

    // The tactical move counter never wraps below 0.
    setCpDfTroop(0, 5, 1);
    setCpDfTroop(0, 5, 2);
    resetCpDfTroop(0, 5, 1);
    EXPECT_EQ(checkCpDfTroop(0, 5), 0);
    resetCpDfTroop(0, 5, 2);
    resetCpDfTroop(0, 5, 2);
    EXPECT_EQ(checkCpDfTroop(0, 5), 1);
    setCpDfTroop(0, 5, 1);
    EXPECT_EQ(checkCpDfTroop(0, 5), 0);
    clrCpDfTroop(0, 5);
    EXPECT_EQ(checkCpDfTroop(0, 5), 1);

    // Independence and the scouted-by bits touch only their own bits.
    setCpDindepend(0, 5);
    EXPECT_EQ(checkCpDindepend(0, 5), 1);
    resetCpDindepend(0, 5);
    EXPECT_EQ(checkCpDindepend(0, 5), 0);
    bsetCpDstatusScout(0, 5, 0);
    bsetCpDstatusScout(0, 5, 4);
    bresetCpDstatusScout(0, 5, 0);
    EXPECT_EQ(checkCpDstatusScout(0, 5, 0), 0);
    EXPECT_EQ(checkCpDstatusScout(0, 5, 4), 1);
    // Observer 40 is out of range, yet no message is expected in the check at the end of this
    // test.
    bsetCpDstatusScout(0, 5, 40); // no such observer: nothing to set, nothing undefined
    initCpDstatusScout(0, 5);
    EXPECT_EQ(checkCpDstatusScout(0, 5, 4), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, SpeedWordHalvesStayApart) {
    // The speed word keeps a type half and a speed half. For example, type 0x8000 with speed 50
    // reads back as 0x8032.
    setCpDspeedType(0, 0, 0x8000);
    setCpDspeed(0, 0, 50);
    EXPECT_EQ(getCpDspeed(0, 0), 0x8032);
    setCpDspeedType(0, 0, 0x2000);
    EXPECT_EQ(getCpDspeed(0, 0), 0x2032);
    // A value past its half cannot reach into the other one.
    setCpDspeed(0, 0, 0x1005);
    EXPECT_EQ(getCpDspeed(0, 0), 0x2005);
    setCpDspeedType(0, 0, 0x4123);
    EXPECT_EQ(getCpDspeed(0, 0), 0x4005);
}

TEST_F(CorpsTableTest, BattleSpeedTakesTheFirstStateBit) {
    struct Case {
        WORD word, speed;
    };
    // The maximum speed is 30 throughout. 0x6000 gives the same 18 as 0x4000, so 0x4000 is checked
    // first. 0x3000 gives 7 rather than 0, so 0x2000 comes before 0x1000. 0x8000 and no bit both
    // give the full 30.
    const Case cases[] = {{0x6000, 18}, {0x4000, 18}, {0x3000, 7}, {0x1000, 0}, {0x8000, 30}, {0x0000, 30}};
    setCpDmaxSpeed(1, 2, 30);
    for (const Case& c : cases) {
        setCpDspeedType(1, 2, c.word);
        EXPECT_EQ(compTacCpDspeed(1, 2), c.speed) << std::hex << c.word;
    }
}

TEST_F(CorpsTableTest, StrategicSpeedsAndScouting) {
    struct TypeCase {
        BYTE type;
        WORD speed;
    };
    setCpDmaxSpeed(0, 1, 33);
    // Type 0 and the unknown type 9 give the full 33, while types 1, 2 and 3 give 19, 8 and 0.
    for (const TypeCase c : {TypeCase{0, 33}, {1, 19}, {2, 8}, {3, 0}, {9, 33}}) {
        setCpDtypeSpeed(0, 1, c.type);
        EXPECT_EQ(compCpDtypeSpeed(0, 1), c.speed) << int{c.type};
    }

    struct MoveCase {
        BYTE move;
        WORD cruise, scout;
    };
    setCpDmaxSpeed(0, 1, 20);
    setCpDtypeSpeed(0, 1, 0);
    setCpDstrScout(0, 1, 7);
    // The cruise speed depends on the move method alone, since move 0 gives 28 with a maximum
    // speed of 20. The scout range of 7 is doubled by move 1, cut to 3 by moves 2 to 5, and kept
    // as it is by moves 0 and 6.
    for (const MoveCase c :
         {MoveCase{0, 28, 7}, {1, 14, 14}, {2, 14, 3}, {3, 48, 3}, {4, 33, 3}, {5, 4, 3}, {6, 48, 7}}) {
        setCpDmove(0, 1, c.move);
        EXPECT_EQ(getCpDcruiseSpeed(0, 1), c.cruise) << int{c.move};
        EXPECT_EQ(getCpDstrScout(0, 1), c.scout) << int{c.move};
    }

    // The bad country is reported under getCpDspeed, the getter this computation reads through.
    compCpDtypeSpeed(5, 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号(getCpDspeed)\n"});
}

TEST_F(CorpsTableTest, CutTargetShiftsAndEmptiesTheLast) {
    for (WORD i = 0; i < 4; ++i) {
        const DWORD t = 0x00010001u * (i + 10);
        setCpDtarget(3, 9, i, &t);
    }
    // Slots 1 to 3 move down one place, and the freed last slot is filled with 0xF0C0F0C0.
    cutCpDtarget(3, 9);
    for (WORD i = 0; i < 4; ++i) {
        DWORD t = 0;
        getCpDtarget(3, 9, i, &t);
        EXPECT_EQ(t, i < 3 ? 0x00010001u * (i + 11) : 0xF0C0F0C0u) << i;
    }
}

TEST_F(CorpsTableTest, NewSquadronsTakeTheLowestFreeNumber) {
    // newCorpsData(country, fleet) returns the lowest free number. Fleet 96 is accepted and, as
    // the checks below show, means no fleet.
    EXPECT_EQ(newCorpsData(1, 96), 0);
    EXPECT_EQ(newCorpsData(1, 4), 1);
    EXPECT_EQ(newCorpsData(1, 96), 2);
    killCorpsData(1, 1);
    EXPECT_EQ(getCpDnullNo(1), 1);

    // The reused number starts from a clean record.
    setCpDmaxSpeed(1, 1, 9); // on a gone record, as a stale value
    EXPECT_EQ(newCorpsData(1, 3), 1);
    // The reused record has only the existence bit, takes its fleet from the call, and has no
    // flagship.
    EXPECT_EQ(getCpDstatus(1, 1), 0x01);
    EXPECT_EQ(getCpDkind(1, 1), 0);
    EXPECT_EQ(getCpDnoFleet(1, 1), 3);
    EXPECT_EQ(getCpDnoFlagship(1, 1), kNoTroopNumber);
    EXPECT_EQ(getCpDmaxSpeed(1, 1), 0);
    EXPECT_EQ(checkCpDsubord(1, 1), 1);
    EXPECT_EQ(checkCpDsubordFor(1, 1, 3), 1);
    EXPECT_EQ(checkCpDsubordFor(1, 1, 4), 0);
    // Squadron 0 was made with fleet 96, so it belongs to no fleet.
    EXPECT_EQ(checkCpDsubord(1, 0), 0);

    for (WORD i = 3; i < 96; ++i)
        ASSERT_EQ(newCorpsData(1, 96), i);
    // With all 96 numbers taken, 96 is returned and getCpDnullNo also gives 96.
    EXPECT_EQ(newCorpsData(1, 96), 96);
    EXPECT_EQ(getCpDnullNo(1), 96);
    EXPECT_TRUE(reportedErrors().empty());

    EXPECT_EQ(newCorpsData(2, 97), 96);
    EXPECT_EQ(newCorpsData(5, 0), 96);
    EXPECT_EQ(getCpDnullNo(5), 96);
    // Fleet 16 is rejected here, although newCorpsData accepted fleets up to 96.
    EXPECT_EQ(checkCpDsubordFor(1, 1, 16), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"艦隊番号(newCorpsData)\n", "国番号(newCorpsData)\n",
                                        "国番号(getCpDnullNo)\n", "艦隊番号(checkCpDsubordFor)\n"}));
    // The call rejected for fleet 97 created no squadron.
    EXPECT_EQ(checkCpDexistence(2, 0), 0);
}

TEST_F(CorpsTableTest, SequenceNumbersAreFreePerKindGroup) {
    auto squadron = [](WORD kind, BYTE seq) {
        const WORD s = putCorps(0, kind);
        setCpDseqNo(0, s, seq);
        return s;
    };
    squadron(3, 1);
    squadron(3, 2);
    squadron(4, 3);
    const WORD asking = squadron(2, 1); // its own number does not count
    // Kinds 2 and 3 share one group and kind 4 is counted apart. The asking squadron sees 1 and 2
    // taken and gets 3, while the kind 4 squadron sees only 3 taken and gets 1.
    EXPECT_EQ(searchCpDseqNo(0, asking), 3);
    EXPECT_EQ(searchCpDseqNo(0, squadron(4, 0)), 1);

    // Numbers a damaged save may hold (0 and past 96) mark nothing.
    squadron(5, 0);
    squadron(5, 200);
    squadron(5, 97);
    const WORD sub = squadron(5, 1);
    EXPECT_EQ(searchCpDseqNo(0, sub), 1);

    // A squadron that is gone frees its number.
    killCorpsData(0, 0);
    // Squadron 0 held number 1 of the group, so deleting it frees 1.
    EXPECT_EQ(searchCpDseqNo(0, asking), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, TheLastSquadronOfAFullGroupTakes96) {
    for (BYTE seq = 1; seq <= 95; ++seq)
        setCpDseqNo(4, putCorps(4, 6), seq);
    const WORD last = putCorps(4, 6);
    // 95 squadrons of kind 6 hold 1 to 95, so the 96th gets 96. Moved to kind 1, it is in a group
    // where 1 is free.
    EXPECT_EQ(searchCpDseqNo(4, last), 96);
    setCpDkind(4, last, 1);
    EXPECT_EQ(searchCpDseqNo(4, last), 1);
}

TEST_F(CorpsTableTest, DisplayNameByKindInFullWidth) {
    struct Case {
        BYTE kind, seq;
        const char* name;
    };
    // Digits are printed full width, and 255 shows all three digits. Kinds 0, 9 and 255 give an
    // empty name.
    const Case cases[] = {
        {1, 1, "第１航空戦隊"},
        {2, 7, "第７戦隊"},
        {3, 10, "第１０戦隊"},
        {4, 12, "第１２水雷戦隊"},
        {5, 3, "第３潜水戦隊"},
        {6, 255, "第２５５輸送船団"},
        {7, 8, "第８航空隊"},
        {8, 21, "第２１師団"},
        {0, 4, ""},
        {9, 4, ""},
        {255, 4, ""},
    };
    // Kinds past 6 come only from a loaded block: write them through the file.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        setCpDseqNo(3, static_cast<WORD>(i), cases[i].seq);
    // Byte 1 of each record is the kind, as the layout test showed. Country 3's kinds are patched
    // in the saved image, and each country block is repacked with a 16-bit length frame before
    // loading.
    auto blocks = savedBlocks(saveCorpsData, kCorpsBlockSize);
    std::vector<std::uint8_t> file;
    for (WORD c = 0; c < 5; ++c) {
        if (c == 3)
            for (std::size_t i = 0; i < std::size(cases); ++i)
                blocks[(3 * kSquadronsPerPower + i) * kCorpsRecordSize + 1] = cases[i].kind;
        const auto framed =
            packBlock(std::span(blocks).subspan(c * kCorpsBlockSize, kCorpsBlockSize), BlockLength::U16);
        file.insert(file.end(), framed.begin(), framed.end());
    }
    qorv::test::writeBytes(scratch("kinds.bin"), file);
    ASSERT_EQ(qorv::test::loadWith(scratch("kinds.bin"), loadCorpsData), 1);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        char name[kCorpsNameSize];
        // The buffer is filled with 'x', so an empty name must still be written as a terminated
        // string.
        std::memset(name, 'x', sizeof name);
        getCpDsName(3, static_cast<WORD>(i), name);
        EXPECT_EQ(cp932ToUtf8(name), cases[i].name);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, SpeedAndScoutingComeFromTheSquadronsOwnShips) {
    const WORD corps = putCorps(0, 2);
    putTroop(0, 10, kDestroyer, corps);
    putTroop(0, 11, kBattleship, corps);
    putTroop(0, 12, kFighter, corps);   // aircraft are not led by the squadron
    putTroop(0, 13, kDivision, corps);  // nor divisions
    putTroop(0, 14, kSubmarine, 7);     // another squadron's
    putTroop(0, 15, kSubmarine, corps); // new, not yet in service
    setTDtype(0, 15, 3);
    bsetTDfScout(0, 10, 0x40); // fixed surface search
    compCpDmaxSpeed(0, corps);
    compCpDstrScout(0, corps);
    // Only the surface ships of this squadron count: the fighter, the division, the other
    // squadron's submarine and the type 3 submarine are left out. The maximum speed is the slowest
    // of the ships, 25 here.
    EXPECT_EQ(getCpDmaxSpeed(0, corps), std::min(compTDmaxSpeed(0, 10), compTDmaxSpeed(0, 11)));
    EXPECT_EQ(getCpDmaxSpeed(0, corps), 25);
    // The fixed surface search bit gives 60, and without it the range is 30.
    EXPECT_EQ(getCpDstrScout(0, corps), 60);

    bresetTDfScout(0, 10, 0x40);
    compCpDstrScout(0, corps);
    EXPECT_EQ(getCpDstrScout(0, corps), 30);

    const WORD empty = putCorps(0, 4);
    setCpDstrScout(0, empty, 9);
    compCpDmaxSpeed(0, empty);
    compCpDstrScout(0, empty);
    // With no ship to lower it the maximum speed stays 0xFFFF, and the scout range drops from 9 to
    // 0.
    EXPECT_EQ(getCpDmaxSpeed(0, empty), 0xFFFF);
    EXPECT_EQ(getCpDstrScout(0, empty), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, APowerOutsideTheScenarioHasNoShipsToAsk) {
    qorv::test::installTroopScenario(4);
    const WORD corps = putCorps(4, 2);
    setCpDmaxSpeed(4, corps, 7);
    // No message is expected for country 4 here, and after deletion its record reads 0.
    compCpDmaxSpeed(4, corps);
    compCpDstrScout(4, corps);
    killCorpsDataDown(4, corps);
    EXPECT_EQ(getCpDmaxSpeed(4, corps), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, DeletingASquadronCountsLossesOnlyInBattle) {
    constexpr WORD kSubmarineLosses = 7;
    for (BYTE mode : {BYTE{0}, BYTE{1}}) {
        SCOPED_TRACE(int{mode});
        clearTacParticipation();
        setUDmode(mode);
        const WORD corps = putCorps(0, 5);
        const WORD other = putCorps(0, 5);
        setCpDseqNo(0, corps, 4);
        putTroop(0, 20, kSubmarine, corps, 3);
        putTroop(0, 21, kSubmarine, corps, 2);
        putTroop(0, 22, kSubmarine, other, 5);
        killCorpsDataDown(0, corps);
        // Slot 7 counts lost submarines only in mode 1. Its 5 is 3 + 2, from the two troops of the
        // deleted squadron, and the other squadron's 5 is not counted.
        EXPECT_EQ(getUDlossCount(0, kSubmarineLosses), mode == 1 ? 5 : 0);
        EXPECT_EQ(checkCpDexistence(0, corps), 0);
        EXPECT_EQ(pgetCpDseqNo(0, corps), 0);
        EXPECT_EQ(checkCpDexistence(0, other), 1);
        EXPECT_EQ(checkTDexistence(0, 20), 0);
        EXPECT_EQ(checkTDexistence(0, 21), 0);
        EXPECT_EQ(checkTDexistence(0, 22), 1);
        // The other squadron is removed so the second pass does not see it.
        killCorpsData(0, other);
    }
    setUDmode(0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, SaveLoadRoundTripAndDamagedFiles) {
    // Squadron b belongs to country 4 and fleet 2.
    const WORD a = putCorps(0, 1), b = putCorps(4, 6, 2);
    setCpDseqNo(0, a, 3);
    setCpDmaxSpeed(4, b, 28);
    const auto saved = qorv::test::saveWith(scratch("corps.bin"), saveCorpsData);
    EXPECT_EQ(saved.size(), sizeCorpsData());

    allclrCorpsData(0);
    allclrCorpsData(4);
    EXPECT_EQ(checkCpDexistence(0, a), 0);
    ASSERT_EQ(qorv::test::loadWith(scratch("corps.bin"), loadCorpsData), 1);
    EXPECT_EQ(pgetCpDseqNo(0, a), 3);
    EXPECT_EQ(getCpDmaxSpeed(4, b), 28);
    EXPECT_EQ(getCpDnoFleet(4, b), 2);

    // A file cut short, or one whose length promises more than a block, changes nothing.
    setCpDmaxSpeed(4, b, 5);
    auto cut = saved;
    cut.resize(saved.size() - 3);
    qorv::test::writeBytes(scratch("short.bin"), cut);
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadCorpsData), 0);
    auto bad = saved;
    // The first two bytes are the 16-bit length frame. 0xFFFF promises more than a block, so the
    // load fails.
    bad[0] = 0xFF;
    bad[1] = 0xFF;
    qorv::test::writeBytes(scratch("bad.bin"), bad);
    EXPECT_EQ(qorv::test::loadWith(scratch("bad.bin"), loadCorpsData), 0);
    // Neither failed load changed the table: b still has 5 and a still has 3.
    EXPECT_EQ(getCpDmaxSpeed(4, b), 5);
    EXPECT_EQ(pgetCpDseqNo(0, a), 3);
}

TEST_F(CorpsTableTest, SnapshotGoesBackToItsOwnCountry) {
    const WORD a = putCorps(1, 2);
    const WORD b = putCorps(2, 2);
    snapCorpsData(1, 1, 0);
    setCpDmaxSpeed(1, a, 40);
    setCpDmaxSpeed(2, b, 41);
    // The restore writes back into country 1 only, undoing a's 40 and leaving b's 41.
    snapCorpsData(2, 0, 1); // the copy is of country 1's block, whatever the call names
    EXPECT_EQ(getCpDmaxSpeed(1, a), 0);
    EXPECT_EQ(getCpDmaxSpeed(2, b), 41);

    // A minor power has no squadrons: its backup drops a major power's copy.
    snapCorpsData(1, 1, 0);
    // Taking a copy of minor power 7 drops country 1's copy, so the restore below does nothing and
    // 42 stays.
    snapCorpsData(7, 1, 0);
    setCpDmaxSpeed(1, a, 42);
    snapCorpsData(1, 0, 1);
    EXPECT_EQ(getCpDmaxSpeed(1, a), 42);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, EnteringTheBattleFollowsTheFlagship) {
    const WORD corps = putCorps(1, 2);
    putTroop(1, 6, kDestroyer, corps);
    setCpDnoFlagship(1, corps, 6);
    EXPECT_EQ(checkCpDenter(1, corps), 1);
    // Bit 0x04 of the flagship's second status byte keeps the squadron out of battle. A deleted
    // squadron never enters.
    bsetTDstatus2(1, 6, 0x04);
    EXPECT_EQ(checkCpDenter(1, corps), 0);
    bresetTDstatus2(1, 6, 0x04);
    killCorpsData(1, corps);
    EXPECT_EQ(checkCpDenter(1, corps), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CorpsTableTest, TroopLabelsNameTheSquadronOrItsFleet) {
    const WORD alone = putCorps(0, 4);
    setCpDseqNo(0, alone, 12);
    putTroop(0, 1, kDestroyer, alone);
    BYTE name[kTroopNameSize] = {};
    const std::string cp = utf8ToCp932("疾風");
    std::memcpy(name, cp.data(), cp.size());
    setTDsName(0, 1, name);
    char label[kTroopFullNameSize];
    buildTDfullName(0, 1, label, " ");
    // The label is the squadron's display name, the separator, then the troop's name.
    EXPECT_EQ(cp932ToUtf8(label), "第１２水雷戦隊 疾風");

    const WORD fleet = newFleetData(0);
    setFDsName(0, fleet, sj("第二艦隊"));
    setCpDnoFleet(0, alone, fleet);
    buildTDfullName(0, 1, label, " ");
    // Once the squadron belongs to a fleet, the fleet's name replaces the squadron's.
    EXPECT_EQ(cp932ToUtf8(label), "第二艦隊 疾風");
    EXPECT_TRUE(reportedErrors().empty());
}

} // namespace
