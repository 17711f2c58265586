/*
 * Tests the saved game's global record and the per-troop attack tables kept beside it, pinning
 * their byte layout through record() and their rules through the accessors. Each test starts from
 * the tiny scenario fixture. Bad arguments must leave the data untouched and add exactly the
 * listed messages to reportedErrors(), in call order. The save tests write to scratch files and
 * load from them to check that the packed and raw block formats round-trip byte for byte, and that
 * a damaged file is rejected before anything is applied.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "support/data_fixture.h"
#include "support/progress_flag_text.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

// The flag of a number: the bits' layout is the saved game's, so the tests name flags by number.
constexpr ProgressFlag flagNo(int n) {
    // No range check happens here. Numbers past 1023 reach the flag calls, which report them and
    // ignore them.
    return scriptFlag(static_cast<WORD>(n));
}

// record() steps back from the name field's address by that field's offset, so record()[n] is byte
// n of the saved record.
class GameStateTest : public qorv::test::TinyScenarioTest {
  protected:
    // The record's bytes as the save writes them (the first packed block, unpacked).
    static const BYTE* record() { return pgetUDname() - user_field::kName; }
};

TEST_F(GameStateTest, ProgressFlagsAreMostSignificantBitFirst) {
    struct FlagCase {
        WORD flag;
        int byte;
        BYTE bit;
    };
    // Flag n lives in byte n / 8 under mask 0x80 >> (n % 8). For flag 146 that is byte 18 and 0x80
    // >> 2 = 0x20, and flag 1023 is the last bit of the 128 bytes.
    const FlagCase cases[] = {{0, 0, 0x80}, {1, 0, 0x40},    {7, 0, 0x01},
                              {8, 1, 0x80}, {146, 18, 0x20}, {1023, 127, 0x01}};
    for (const FlagCase& c : cases) {
        setUDfGlobal(flagNo(c.flag));
        EXPECT_EQ(record()[c.byte], c.bit) << "flag " << c.flag;
        EXPECT_EQ(checkUDfGlobal(flagNo(c.flag)), 1);
        // Only that bit of the 128 bytes is set.
        EXPECT_EQ(std::count_if(record(), record() + 128, [](BYTE b) { return b != 0; }), 1);
        resetUDfGlobal(flagNo(c.flag));
        EXPECT_EQ(checkUDfGlobal(flagNo(c.flag)), 0);
        EXPECT_EQ(record()[c.byte], 0);
    }
    EXPECT_TRUE(reportedErrors().empty());

    // 1024 is one past the last flag, so set and reset must each report it and leave every byte
    // clear.
    setUDfGlobal(flagNo(1024));
    resetUDfGlobal(flagNo(1024));
    EXPECT_EQ(checkUDfGlobal(flagNo(0xFFFF)), 0);
    EXPECT_EQ(std::count_if(record(), record() + 128, [](BYTE b) { return b != 0; }), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"進行フラグの番号が範囲外です(setUDfGlobal)\n",
                                                          "進行フラグの番号が範囲外です(resetUDfGlobal)\n",
                                                          "進行フラグの番号が範囲外です(checkUDfGlobal)\n"}));
}

TEST_F(GameStateTest, EveryPhaseReadsBackAsItself) {
    struct PhaseCase {
        BYTE phase;
        int flag; // -1: none of the nine
    };
    // Phase 2 is the state with all eight flags clear, which is why every pass reads 2 after the
    // reset loop. Each other phase sets exactly one flag and clears the rest.
    const PhaseCase cases[] = {{0, 144}, {1, 145}, {2, -1},  {3, 146}, {4, 154},
                               {5, 155}, {6, 156}, {7, 157}, {8, 158}};
    const WORD phaseFlags[] = {144, 145, 146, 154, 155, 156, 157, 158};
    for (const PhaseCase& c : cases) {
        for (WORD f : phaseFlags)
            resetUDfGlobal(flagNo(f));
        EXPECT_EQ(getUDphase(), 2);
        setUDphase(c.phase);
        EXPECT_EQ(getUDphase(), c.phase);
        for (WORD f : phaseFlags)
            EXPECT_EQ(checkUDfGlobal(flagNo(f)), f == c.flag ? 1 : 0)
                << "phase " << int(c.phase) << " flag " << f;
    }
    // An earlier phase flag wins over a later one, and 146 only decides between 2 and 3.
    setUDphase(0);
    EXPECT_EQ(getUDphase(), 0);
}

TEST_F(GameStateTest, FlagGroupsTouchOnlyTheirFlags) {
    // The neighbours sit just outside each diplomacy run (100 and 109 around 101 to 108, 151 and
    // 154 around 152 and 153, 262 and 265 around 263 and 264), so a range that is one too wide
    // shows up.
    const WORD diplomacy[] = {101, 102, 103, 104, 105, 106, 107, 108, 152, 153, 263, 264};
    const WORD neighbours[] = {100, 109, 151, 154, 262, 265};
    for (WORD f : diplomacy)
        setUDfGlobal(flagNo(f));
    for (WORD f : neighbours)
        setUDfGlobal(flagNo(f));
    resetDiplomacyFlags();
    for (WORD f : diplomacy)
        EXPECT_EQ(checkUDfGlobal(flagNo(f)), 0) << f;
    for (WORD f : neighbours)
        EXPECT_EQ(checkUDfGlobal(flagNo(f)), 1) << f;

    setUDfGlobal(flagNo(139));
    setUDfGlobal(flagNo(143));
    // Bit i of the argument goes to flag 139 + i. 0x0A is binary 1010, so 140 and 142 are set and
    // the flag 139 set above is cleared, while 143 is left as it was.
    setProgressFlags139(0x0A | 0xF0); // only bits 0-3 count
    EXPECT_EQ(std::make_tuple(checkUDfGlobal(flagNo(139)), checkUDfGlobal(flagNo(140)),
                              checkUDfGlobal(flagNo(141)), checkUDfGlobal(flagNo(142))),
              std::make_tuple(0, 1, 0, 1));
    EXPECT_EQ(checkUDfGlobal(flagNo(143)), 1);
    EXPECT_EQ(checkUDfGlobal(flagNo(138)), 0);
    EXPECT_EQ(getProgressFlags139(), 0x0A);
}

TEST_F(GameStateTest, UnitTypeNibblesSitInTheirHalfByte) {
    // Two units share a byte from offset 195. Unit n is in byte 195 + n / 2, in the high nibble
    // when n is odd. Within a nibble, useable is its top bit (0x08 or 0x80).
    setUDfUseableUnit(0);
    EXPECT_EQ(record()[195], 0x08);
    setUDfInfoUnit(0);
    setUDfProductUnit(0);
    EXPECT_EQ(record()[195], 0x0E);
    setUDfUseableUnit(1);
    EXPECT_EQ(record()[195], 0x8E);

    // Unit 689 is the last one: byte 195 + 344 = 539, high nibble, so useable plus info gives
    // 0xC0.
    setUDfUseableUnit(689);
    setUDfInfoUnit(689);
    EXPECT_EQ(record()[539], 0xC0);
    resetUDfUseableUnit(689);
    EXPECT_EQ(record()[539], 0x40);
    EXPECT_EQ(checkUDfUseableUnit(689), 0);
    EXPECT_EQ(checkUDfInfoUnit(689), 1);
    EXPECT_EQ(checkUDfProductUnit(0), 1);
    EXPECT_EQ(record()[540], 0); // the field after the nibbles is untouched
    EXPECT_TRUE(reportedErrors().empty());

    // Each of the four calls with unit 690 reports once and changes nothing.
    setUDfUseableUnit(690);
    setUDfInfoUnit(690);
    setUDfProductUnit(690);
    EXPECT_EQ(checkUDfUseableUnit(690), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"兵器番号が範囲外です(setUDfUseableUnit)\n",
                                                          "兵器番号が範囲外です(setUDfInfoUnit)\n",
                                                          "兵器番号が範囲外です(setUDfProductUnit)\n",
                                                          "兵器番号が範囲外です(checkUDfUseableUnit)\n"}));
}

TEST_F(GameStateTest, FieldsAndTheirChecks) {
    GameDate d{};
    getUDdate(&d);
    // The tiny scenario starts on 8 December of year 16 at hour 6.
    EXPECT_EQ(std::make_tuple(d.year, d.month, d.day, d.hour), std::make_tuple(16, 12, 8, 6));

    // Out-of-range values are refused, so the earlier accepted value stays, and every refusal is
    // checked in the list below.
    setUDmode(1);
    setUDmode(2);
    EXPECT_EQ(getUDmode(), 1);
    setUDatlong(2);
    setUDatlong(3);
    EXPECT_EQ(getUDatlong(), 2);
    setUDatRank(6, 3);
    EXPECT_EQ(getUDatRank(6), 3);
    // An out-of-range rank index reports and reads as 1.
    EXPECT_EQ(getUDatRank(7), 1);
    GameDate special{20, 1, 2, 0, 0, 0};
    setUDspecialDate(9, &special);
    setUDspecialDate(10, &special);
    GameDate back{};
    getUDspecialDate(9, &back);
    EXPECT_EQ(back.year, 20);
    getUDspecialDate(10, &back);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "ゲームモード(setUDmode)\n",
                                    "戦闘距離が範囲外です(setUDatlong)\n",
                                    "攻撃優先順位のインデックスが範囲外です(getUDatRank)\n",
                                    "最大値超過(getUDspecialDate)\n",
                                    "最大値超過(getUDspecialDate)\n",
                                }));

    setUDflag15(1);
    EXPECT_EQ(std::make_tuple(checkUDflag8(), checkUDflag15()), std::make_tuple(0, 1));
    // Flag 15 is the top bit of byte 168. Flag 8 stays clear, so the two flags do not share that
    // bit.
    EXPECT_EQ(record()[168], 0x80);
    setUDbattlePos(0x01020304);
    // The battle position is stored little-endian from offset 540, the byte just after the unit
    // nibbles.
    EXPECT_EQ(record()[540], 0x04);
    EXPECT_EQ(getUDbattlePos(), 0x01020304u);
}

TEST_F(GameStateTest, NewGameRecordIsZeroAndWeatherSettingBackAtOne) {
    setUDfGlobal(flagNo(500));
    setUDmode(1);
    setWeatherMode(0);
    // clearUserData zeroes all kUserDataSize bytes of the record and puts the weather mode, which
    // is kept outside the record, back to 1.
    clearUserData();
    EXPECT_TRUE(std::all_of(record(), record() + kUserDataSize, [](BYTE b) { return b == 0; }));
    EXPECT_EQ(getWeatherMode(), 1);
}

TEST_F(GameStateTest, EventCounterSaturates) {
    for (int i = 0; i < 65535; ++i)
        incUDeventCounter();
    // The counter stops at 65535, the largest 16-bit value, instead of wrapping to 0.
    EXPECT_EQ(getUDeventCounter(), 65535);
    incUDeventCounter();
    EXPECT_EQ(getUDeventCounter(), 65535);
}

TEST_F(GameStateTest, AttackSettingsBelongToThePlayerOnly) {
    // An untouched row holds the default rank 2 in every class and a long-range setting of 0.
    EXPECT_EQ(getTDrankAttack(0, 949, 15), 2);
    EXPECT_EQ(getTDlongAttack(0, 949), 0);
    setTDrankAttack(0, 5, 3, 1);
    // Writes for any country but the player are dropped without a report, so country 3 keeps the
    // defaults.
    setTDrankAttack(3, 5, 3, 3);
    EXPECT_EQ(getTDrankAttack(0, 5, 3), 1);
    EXPECT_EQ(getTDrankAttack(3, 5, 3), 2);
    setTDlongAttack(3, 5, 2);
    EXPECT_EQ(getTDlongAttack(3, 5), 0);

    // The player's priorities by target kind.
    setUDatRank(2, 5);
    setUDatRank(4, 6);
    setUDatRank(5, 7);
    setUDatRank(6, 8);
    EXPECT_EQ(getUDatRankOfKind(0x85), 5); // heavy cruiser: class 2
    EXPECT_EQ(getUDatRankOfKind(0x25), 6); // submarine: class 4
    EXPECT_EQ(getUDatRankOfKind(0x48), 7); // aircraft: class 5
    EXPECT_EQ(getUDatRankOfKind(0x90), 8); // transport: class 6
    EXPECT_EQ(getUDatRankOfKind(0x01), 8); // division: class 6

    // The index map reaches class 13 for entry 3 and class 0 for entry 39.
    setTDrankAttack(0, 7, 13, 3);
    // Entry 3 maps to class 13 and so reads the rank 3 just set. Entry 39 maps to class 0, which
    // is still at the default 2.
    EXPECT_EQ(getTDrankAttackMapped(7, 3), 3);
    EXPECT_EQ(getTDrankAttackMapped(7, 39), 2);
    // Kinds: a heavy cruiser (0x85) is class 2, a submarine class 4, an aircraft class 6.
    setTDrankAttack(0, 7, 2, 1);
    EXPECT_EQ(getTDrankAttackOfKind(7, 0x85), 1);
    // initTDattack puts the troop's whole row back to the default, so class 13 reads 2 again.
    initTDattack(0, 7);
    EXPECT_EQ(getTDrankAttack(0, 7, 13), 2);
    EXPECT_TRUE(reportedErrors().empty());

    // Entries go up to 39, countries up to 3, troops up to 949 and classes up to 15. Each call
    // past a limit reports once and the getters return 0.
    EXPECT_EQ(getTDrankAttackMapped(7, 40), 0);
    EXPECT_EQ(getDefaultRankMapped(40), 0);
    EXPECT_EQ(getTDrankAttack(4, 0, 0), 0); // the tiny scenario has 4 countries
    EXPECT_EQ(getTDrankAttack(0, 950, 0), 0);
    EXPECT_EQ(getTDrankAttack(0, 0, 16), 0);
    setTDlongAttack(0, 950, 1);
    initTDattack(10, 0);
    initTDattack(5, 145);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "インデックスが範囲外です(getTDrankAttackMapped)\n",
                                    "インデックスが範囲外です(getDefaultRankMapped)\n",
                                    "国番号(getTDrankAttack)\n",
                                    "部隊番号(getTDrankAttack)\n",
                                    "攻撃目標種別(getTDrankAttack)\n",
                                    "戦隊番号(setTDlongAttack)\n",
                                    "国番号(initTDattack)\n",
                                    "部隊番号(initTDattack)\n",
                                }));
}

TEST_F(GameStateTest, DefaultRanksComeFromOneOfTheTwoRows) {
    // Class 7 is 0 in row 0 and 2 in row 1; class 0 is 2 in both.
    setRandomSeed(1);
    bool seen[3] = {};
    for (int i = 0; i < 64; ++i) {
        const BYTE rank = getDefaultRankOfKind(0x02); // no kind bit: class 7
        ASSERT_TRUE(rank == 0 || rank == 2);
        seen[rank] = true;
        // Class 0 holds 2 in both rows, so the random row choice cannot change this result.
        EXPECT_EQ(getDefaultRankOfKind(0x82), 2);
    }
    EXPECT_TRUE(seen[0] && seen[2]);
}

TEST_F(GameStateTest, CooperationRequestFallsDueOnTheSecondCount) {
    // Setting a request starts a wait. The first count returns 0, the second returns 1 and sets
    // the wait to 0, and later counts return 0 again.
    setUDcoopRequest(2, 7, 9);
    EXPECT_EQ(countUDcoopRequest(2), 0);
    EXPECT_EQ(countUDcoopRequest(2), 1);
    EXPECT_EQ(getUDcoopRequestWait(2), 0);
    EXPECT_EQ(countUDcoopRequest(2), 0);
    BYTE a = 0, b = 0;
    // While a request is pending, getUDcoopRequest returns 1 and fills the two values. Null
    // outputs are accepted, as the calls below show.
    EXPECT_EQ(getUDcoopRequest(2, &a, &b), 1);
    EXPECT_EQ(std::make_tuple(a, b), std::make_tuple(7, 9));
    clearUDcoopRequest(2);
    EXPECT_EQ(getUDcoopRequest(2, &a, nullptr), 0);
    EXPECT_EQ(getUDcoopRequest(1, nullptr, nullptr), 0);
    setUDcoopRequest(5, 1, 1);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号(setUDcoopRequest)\n"});
}

TEST_F(GameStateTest, LossesCountByClassForThePlayer) {
    struct LossCase {
        BYTE kind;
        WORD cls;
    };
    // Each kind byte is paired with the loss class it must count under. The counts are checked as
    // differences, so earlier cases do not matter.
    const LossCase cases[] = {{0x80, 3}, {0x83, 1}, {0x84, 2}, {0x87, 6},
                              {0x90, 8}, {0x22, 7}, {0x45, 9}, {0x01, 10}};
    for (const LossCase& c : cases) {
        const WORD before = getUDlossCount(0, c.cls);
        addUDlossCount(0, c.kind, 2);
        EXPECT_EQ(getUDlossCount(0, c.cls), before + 2) << "kind " << int(c.kind);
    }
    // A country not at war with the player adds nothing.
    addUDlossCount(3, 0x80, 5);
    EXPECT_EQ(getUDlossCount(1, 3), 0);
    // Clearing the battle participation also zeroes the player's loss counts in all 11 classes.
    clearTacParticipation();
    for (WORD cls = 0; cls < 11; ++cls)
        EXPECT_EQ(getUDlossCount(0, cls), 0);
}

TEST_F(GameStateTest, BattleParticipationFlags) {
    // A fleet's flag is 300 + country * 16 + fleet: (4, 15) gives 379 and (2, 3) gives 335. An
    // admiral's flag is 400 + admiral, so 22 gives 422.
    setTacFleet(4, 15);
    EXPECT_EQ(checkUDfGlobal(flagNo(379)), 1);
    setTacFleet(2, 3);
    EXPECT_EQ(checkUDfGlobal(flagNo(300 + 32 + 3)), 1);
    setTacAdmiral(22);
    EXPECT_EQ(checkUDfGlobal(flagNo(422)), 1);
    EXPECT_EQ(checkTacAdmiral(22), 1);
    clearTacFleets();
    clearTacAdmirals();
    EXPECT_EQ(checkTacFleet(4, 15), 0);
    EXPECT_EQ(checkTacAdmiral(22), 0);
    EXPECT_TRUE(reportedErrors().empty());

    // Country 5, fleet 16 and admiral 23 are each one past a limit. Flags 380 and 423 are checked
    // to make sure that no bit past the last valid one was set.
    setTacFleet(5, 0);
    setTacFleet(0, 16);
    setTacAdmiral(23);
    EXPECT_EQ(checkUDfGlobal(flagNo(380)), 0);
    EXPECT_EQ(checkUDfGlobal(flagNo(423)), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"国番号(setTacFleet)\n", "艦隊番号(setTacFleet)\n",
                                                          "司令官番号(setTacAdmiral)\n"}));
}

TEST_F(GameStateTest, FleetRelationsAndTheirBounds) {
    const WORD fleet = 12;
    // Troop 2039 is valid for country 1, while 850 is out of range for country 0 and 1550 for
    // country 3, so each country has its own troop limit.
    setTDrelaFleet(1, 2039, &fleet);
    WORD back = 0;
    getTDrelaFleet(1, 2039, &back);
    EXPECT_EQ(back, 12);
    EXPECT_TRUE(reportedErrors().empty());
    getTDrelaFleet(4, 0, &back); // beyond the tiny scenario's 4 countries
    getTDrelaFleet(0, 850, &back);
    setTDrelaFleet(3, 1550, &fleet);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"国番号(getTDrelaFleet)\n", "戦隊番号(getTDrelaFleet)\n",
                                        "戦隊番号(setTDrelaFleet)\n"}));
}

// Fills the tables with values that exercise every block.
void fillGameState(bool incompressible) {
    // The values touch the record, a special date, the battle word, a cooperation request, every
    // attack row and the fleet relations. incompressible chooses between repeating values and
    // values that change with every entry.
    setUDfGlobal(flagNo(3));
    setUDfGlobal(flagNo(1000));
    setUDfUseableUnit(600);
    GameDate special{22, 6, 30, 12, 0, 9};
    setUDspecialDate(4, &special);
    setUDbattleWord(0xBEEF);
    setUDcoopRequest(4, 1, 2);
    for (WORD t = 0; t < 950; ++t) {
        for (WORD cls = 0; cls < 16; ++cls) {
            // A pattern with no two equal neighbours gives the coder nothing to gain.
            const BYTE v =
                incompressible ? static_cast<BYTE>((t * 16 + cls) * 37 + (t >> 3)) : BYTE(1 + (t % 3 == 0));
            setTDrankAttack(0, t, cls, v);
        }
        setTDlongAttack(0, t, incompressible ? static_cast<BYTE>(t * 7 + 1) : 1);
    }
    for (WORD c = 0; c < 4; ++c) {
        // The repeating fill sets only every 97th troop, which keeps most relations zero.
        for (WORD t = 0; t < getMaxTroop(c); t += incompressible ? 1 : 97) {
            const WORD f = static_cast<WORD>(incompressible ? t * 13 + c : 3);
            setTDrelaFleet(c, t, &f);
        }
    }
}

std::uint16_t lengthAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Reads the 16-bit block length stored little-endian at offset at.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

TEST_F(GameStateTest, SaveBlocksRoundTripPackedAndRaw) {
    for (bool incompressible : {false, true}) {
        SCOPED_TRACE(incompressible ? "raw attack rows" : "packed attack rows");
        clearUserData();
        fillGameState(incompressible);
        const auto saved = qorv::test::saveWith(scratch("ud.bin"), saveUserData);
        // The file size does not depend on how the blocks packed.
        EXPECT_EQ(saved.size(), sizeUserData());

        // The record packs (mostly zero); the attack rows pack or go raw by their contents.
        const std::uint16_t recordLength = lengthAt(saved, 0);
        ASSERT_GT(recordLength, 0);
        ASSERT_LT(recordLength, kUserDataSize);
        const std::size_t rowsAt = 2u + recordLength;
        if (incompressible) {
            // A length of 0 marks the rows as stored raw, so the first byte after it is troop 0's
            // class 0 rank.
            EXPECT_EQ(lengthAt(saved, rowsAt), 0);
            EXPECT_EQ(saved[rowsAt + 2], getTDrankAttack(0, 0, 0));
        } else {
            EXPECT_GT(lengthAt(saved, rowsAt), 0);
        }

        // Load into cleared tables and save again: the same bytes.
        clearUserData();
        // The rows are reset to defaults before loading, so a load that skipped them would make
        // the second save differ.
        for (WORD t = 0; t < 950; ++t)
            initTDattack(0, t);
        ASSERT_EQ(qorv::test::loadWith(scratch("ud.bin"), loadUserData), 1);
        EXPECT_EQ(checkUDfGlobal(flagNo(1000)), 1);
        EXPECT_EQ(getUDbattleWord(), 0xBEEF);
        EXPECT_EQ(qorv::test::saveWith(scratch("again.bin"), saveUserData), saved);
        EXPECT_TRUE(reportedErrors().empty());
    }
}

TEST_F(GameStateTest, DamagedSaveChangesNothing) {
    // After this save, the live state is set apart from the file (flag 77, troop 0's fleet 5,
    // country 4's request cleared), so any partial load would be visible.
    fillGameState(false);
    const auto saved = qorv::test::saveWith(scratch("ud.bin"), saveUserData);
    clearUserData();
    clearUDcoopRequest(4);
    setUDfGlobal(flagNo(77));
    const WORD fleet = 5;
    setTDrelaFleet(0, 0, &fleet);

    struct Damage {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Damage> damages;
    damages.push_back({"cut in the cooperation table", {saved.begin(), saved.end() - 1}});
    damages.push_back({"cut in the record", {saved.begin(), saved.begin() + 40}});
    auto longLength = saved;
    // A length of 0xFFFF is larger than kUserDataSize, the record's own size, so no packed record
    // could need it.
    longLength[0] = 0xFF; // a packed length longer than the record could ever pack to
    longLength[1] = 0xFF;
    damages.push_back({"impossible packed length", longLength});
    for (const Damage& d : damages) {
        qorv::test::writeBytes(scratch("bad.bin"), d.bytes);
        // Each damaged file must make the load return 0 with none of the file's values applied.
        EXPECT_EQ(qorv::test::loadWith(scratch("bad.bin"), loadUserData), 0) << d.what;
        EXPECT_EQ(checkUDfGlobal(flagNo(77)), 1) << d.what;
        EXPECT_EQ(checkUDfGlobal(flagNo(1000)), 0) << d.what;
        WORD back = 0;
        getTDrelaFleet(0, 0, &back);
        EXPECT_EQ(back, 5) << d.what;
        EXPECT_EQ(getUDcoopRequest(4, nullptr, nullptr), 0) << d.what;
    }
}

TEST_F(GameStateTest, SnapshotCoversTheAttackRowsOnly) {
    // snapUserData(1, 0) takes the copy and snapUserData(0, 1) restores it. The restore brings the
    // attack rank back to 2 but leaves flag 5 as it was, because flags are outside the copy.
    snapUserData(1, 0);
    setTDrankAttack(0, 3, 3, 1);
    setUDfGlobal(flagNo(5));
    snapUserData(0, 1);
    EXPECT_EQ(getTDrankAttack(0, 3, 3), 2);
    EXPECT_EQ(checkUDfGlobal(flagNo(5)), 1);
}

// Today is 8 December of year 16; the date codes compare it with days around it.
TEST(GameDateCheckTest, TodayStandsInEachRelationToTheGivenDay) {
    // This test has no fixture, so it builds the record itself and must free it at the end.
    qorv::test::freshHeadless();
    ASSERT_EQ(allocUserData(), 1);
    const GameDate today{16, 12, 8, 6, 30, 0};
    setUDdate(&today);
    struct Case {
        int op;
        BYTE year, month, day;
        BYTE expected;
    };
    // Op 0 means today equals the day, 2 means today is after it, 3 before it, 4 on or after and 5
    // on or before. The hour of today plays no part.
    const Case cases[] = {
        {0, 16, 12, 8, 1},  {0, 16, 12, 9, 0}, {2, 16, 12, 7, 1},  {2, 16, 12, 8, 0}, {3, 17, 1, 1, 1},
        {3, 16, 12, 8, 0},  {4, 16, 12, 8, 1}, {4, 15, 12, 31, 1}, {4, 16, 12, 9, 0}, {5, 16, 12, 8, 1},
        {5, 16, 11, 30, 0}, {1, 16, 12, 9, 0}, {1, 16, 12, 8, 0},  {6, 16, 12, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkGameDate(c.op, c.year, c.month, c.day), c.expected)
            << "op " << c.op << " against " << int{c.year} << "/" << int{c.month} << "/" << int{c.day};
    freeUserData();
}

} // namespace
