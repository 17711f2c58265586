/*
 * Checks the per-troop status accessors against the raw bytes they touch: single named bits,
 * whole-byte masks, the byte shared by layer flags and layer, and the derived battle-entry,
 * takeoff, damage and remodel checks. SetUp links troop 300 of country 1 to tactical row 40.
 * Accessors that write the tactical side therefore land in a known row, and byteAt reads either
 * that row or the troop record at an offset to prove which bit moved. Each test expects
 * reportedErrors to stay empty for in-range calls. It then makes out-of-range calls and expects
 * one message per call, naming the function.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/troop_records.h"
#include "data/troop_table.h"
#include "support/data_fixture.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::tacRowBytes;
using qorv::test::troopBytes;

constexpr WORD kCountry = 1;
constexpr WORD kTroop = 300;
constexpr WORD kRow = 40;

class TroopStatusTest : public qorv::test::TroopTableTest {
  protected:
    void SetUp() override {
        TroopTableTest::SetUp();
        // Links the troop to tactical row kRow, which is the row byteAt(true, ...) reads, so every
        // tactical case below depends on this running first.
        setTDnoTac(kCountry, kTroop, kRow);
    }
    // Reads one raw byte, either in the linked tactical row or in the troop's own record, so a
    // test can see the exact bits an accessor changed.
    static BYTE byteAt(bool tactical, std::uint32_t offset) {
        return tactical ? tacRowBytes(kRow)[offset] : troopBytes(kCountry, kTroop)[offset];
    }
};

TEST_F(TroopStatusTest, NamedBitsSetClearAndTestOnlyTheirBit) {
    // Each entry pairs a named bit's three accessors with the byte and mask it must touch. Record
    // offsets 0 and 64 are the bytes that bsetTDstatus and bsetTDstatus2 write (see the mask
    // test), and tactical offset 0 is the sAttack byte.
    struct Bit {
        const char* name;
        void (*set)(WORD, WORD);
        void (*reset)(WORD, WORD);
        BYTE (*check)(WORD, WORD);
        bool tactical;
        std::uint32_t offset;
        BYTE bit;
    };
    const Bit bits[] = {
        {"repair", setTDrepair, resetTDrepair, checkTDrepair, false, 0, 0x04},
        {"remodel", setTDremodel, resetTDremodel, checkTDremodel, false, 0, 0x08},
        {"scout", setTDscout, resetTDscout, checkTDscout, false, 0, 0x10},
        {"supply", setTDsupply, resetTDsupply, checkTDsupply, false, 0, 0x20},
        {"fCarry", setTDfCarry, resetTDfCarry, checkTDfCarry, false, 64, 0x01},
        {"statusTurn", setTDstatusTurn, resetTDstatusTurn, checkTDstatusTurn, false, 64, 0x10},
        {"statusMove", setTDstatusMove, resetTDstatusMove, checkTDstatusMove, false, 64, 0x20},
        {"fTakeoff", setTDfTakeoff, resetTDfTakeoff, checkTDfTakeoff, false, 64, 0x40},
        {"changePack", setTDchangePack, resetTDchangePack, checkTDchangePack, false, 64, 0x80},
        {"stayPort", setTDstayPort, resetTDstayPort, checkTDstayPort, false, 110, 0x01},
        {"defrag", setTDdefrag, resetTDdefrag, checkTDdefrag, true, 0, 0x20},
    };
    for (const Bit& b : bits) {
        SCOPED_TRACE(b.name);
        // Among every other bit of its byte set, the bit alone comes and goes.
        if (b.tactical) {
            // For "defrag" the seven other bits go into the sAttack byte, so ~0x20 writes 0xDF.
            bsetTDsAttack(kCountry, kTroop, static_cast<BYTE>(~b.bit));
        } else if (b.offset == 110) {
            // Offset 110 has no mask setter in this test, so the record is written directly; 0xFE
            // is every bit but stayPort's 0x01.
            std::fill_n(troopRecordAt(kCountry, kTroop, "test") + 110, 2, BYTE{0xFE});
        } else {
            (b.offset == 0 ? bsetTDstatus : bsetTDstatus2)(kCountry, kTroop, static_cast<BYTE>(~b.bit));
        }
        // For "scout" (0x10), others is 0xEF. Set must give 0xFF and reset must give back exactly
        // 0xEF, so an accessor that touched a neighbouring bit fails here.
        const BYTE others = static_cast<BYTE>(~b.bit);
        EXPECT_EQ(b.check(kCountry, kTroop), 0);
        b.set(kCountry, kTroop);
        EXPECT_EQ(byteAt(b.tactical, b.offset), 0xFF);
        EXPECT_EQ(b.check(kCountry, kTroop), 1);
        b.reset(kCountry, kTroop);
        EXPECT_EQ(byteAt(b.tactical, b.offset), others);
        EXPECT_EQ(b.check(kCountry, kTroop), 0);
        // Zeroes the tables, so the next entry's first check starts from a clear byte.
        clearTroopTables();
    }
    EXPECT_TRUE(reportedErrors().empty());

    // A troop index equal to kTroopCapacity[kCountry] is rejected with the troop-number text.
    // Country 10 gets the country-number text instead, and checkTDstayPort(4, 400) also fails on
    // its troop and returns 0.
    setTDrepair(kCountry, kTroopCapacity[kCountry]);
    resetTDdefrag(10, 0);
    EXPECT_EQ(checkTDstayPort(4, 400), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"部隊番号(setTDrepair)\n", "国番号(resetTDdefrag)\n",
                                        "部隊番号(checkTDstayPort)\n"}));
}

TEST_F(TroopStatusTest, MaskFieldsSetAndClearTheGivenBits) {
    struct Mask {
        const char* name;
        BYTE (*get)(WORD, WORD);
        void (*set)(WORD, WORD, BYTE);
        void (*reset)(WORD, WORD, BYTE);
        bool tactical;
        std::uint32_t offset;
    };
    const Mask masks[] = {
        {"status", getTDstatus, bsetTDstatus, bresetTDstatus, false, 0},
        {"status2", getTDstatus2, bsetTDstatus2, bresetTDstatus2, false, 64},
        {"status3", getTDstatus3, bsetTDstatus3, bresetTDstatus3, false, 65},
        {"fScout", getTDfScout, bsetTDfScout, bresetTDfScout, false, 108},
        {"sAttack", getTDsAttack, bsetTDsAttack, bresetTDsAttack, true, 0},
        {"fMove", getTDfMove, setTDfMove, resetTDfMove, true, 39},
    };
    for (const Mask& m : masks) {
        SCOPED_TRACE(m.name);
        // Two sets OR together, 0x81 | 0x06 = 0x87. Resetting 0x82 clears only those bits, 0x87 &
        // ~0x82 = 0x05, and get returns the byte as stored. fMove's set and reset follow the same
        // mask rules under other names.
        m.set(kCountry, kTroop, 0x81);
        m.set(kCountry, kTroop, 0x06);
        EXPECT_EQ(byteAt(m.tactical, m.offset), 0x87);
        m.reset(kCountry, kTroop, 0x82);
        EXPECT_EQ(byteAt(m.tactical, m.offset), 0x05);
        EXPECT_EQ(m.get(kCountry, kTroop), 0x05);
    }
    EXPECT_TRUE(reportedErrors().empty());

    // The scout bits are bound by all ten countries, status by the scenario's.
    qorv::test::installTroopScenario(4);
    // Country 9 lies outside the four-country scenario, yet troop 99's fScout byte still takes and
    // returns 0x40, while getTDstatus reports a country error and returns 0.
    bsetTDfScout(9, 99, 0x40);
    EXPECT_EQ(getTDfScout(9, 99), 0x40);
    EXPECT_EQ(getTDstatus(9, 99), 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号(getTDstatus)\n"});
}

TEST_F(TroopStatusTest, LayerMoveFlagsAndLayerShareOneByte) {
    // Layer 7 and flags 0x60 combine to 0x67 in tactical byte 40, and each getter returns only its
    // own part.
    setTDfUpDown2(kCountry, kTroop, 7);
    bsetTDfUpDown1(kCountry, kTroop, 0x40 | 0x20);
    EXPECT_EQ(byteAt(true, 40), 0x67);
    EXPECT_EQ(getTDfUpDown1(kCountry, kTroop), 0x60);
    EXPECT_EQ(getTDfUpDown2(kCountry, kTroop), 7);
    // A new layer keeps the flags; a layer too large does not become a flag.
    setTDfUpDown2(kCountry, kTroop, 0x23);
    // The result is 0x60 | 0x03 = 0x63: layer 7's bits are gone and flags 0x40 and 0x20 remain.
    EXPECT_EQ(byteAt(true, 40), 0x63);
    bresetTDfUpDown1(kCountry, kTroop, 0x20);
    // Clearing flag 0x20 leaves 0x40 | 0x03 = 0x43, so the layer survives a flag reset.
    EXPECT_EQ(byteAt(true, 40), 0x43);
    // Clearing with 0xFF clears the layer as well.
    bresetTDfUpDown1(kCountry, kTroop, 0xFF);
    EXPECT_EQ(byteAt(true, 40), 0x00);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopStatusTest, BattleEntryStates) {
    struct Case {
        BYTE status2;
        BYTE entryMap, enter, nonEnter;
    };
    // Bit 0x02 alone gives entryMap and enter. Adding 0x08 turns enter into nonEnter, while adding
    // 0x04 leaves only entryMap. Bit 0x08 without 0x02 gives nothing, and 0xF3 shows that bit 0x01
    // and the bits above 0x08 do not matter.
    const Case cases[] = {
        {0x00, 0, 0, 0},        {0x02, 1, 1, 0}, {0x02 | 0x08, 1, 0, 1},
        {0x02 | 0x04, 1, 0, 0}, {0x08, 0, 0, 0}, {0xF3, 1, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.status2));
        // Zeroes status2, so each case sees only its own bits.
        bresetTDstatus2(kCountry, kTroop, 0xFF);
        bsetTDstatus2(kCountry, kTroop, k.status2);
        EXPECT_EQ(checkTDentryMap(kCountry, kTroop), k.entryMap);
        EXPECT_EQ(checkTDenter(kCountry, kTroop), k.enter);
        EXPECT_EQ(checkTDnonEnter(kCountry, kTroop), k.nonEnter);
        resetTDenter(kCountry, kTroop);
        // resetTDenter clears 0x0E (bits 0x02, 0x04 and 0x08) and keeps the rest. For example,
        // 0xF3 becomes 0xF1, after which all three checks read 0.
        EXPECT_EQ(getTDstatus2(kCountry, kTroop), k.status2 & ~0x0E);
        EXPECT_EQ(checkTDentryMap(kCountry, kTroop) + checkTDenter(kCountry, kTroop) +
                      checkTDnonEnter(kCountry, kTroop),
                  0);
    }
}

TEST_F(TroopStatusTest, DamageAndTakeoffAndRemodel) {
    // The damage bits live in status3: 0x50 is set there. 0xA0 shares no bit with 0x50 and reads
    // 0, while 0x40 does and reads 1. After the reset, status3 holds 0x10.
    setTDstatusDamage(kCountry, kTroop, 0x40 | 0x10);
    EXPECT_EQ(checkTDstatusDamage(kCountry, kTroop, 0x80 | 0x20), 0);
    EXPECT_EQ(checkTDstatusDamage(kCountry, kTroop, 0x40), 1);
    resetTDstatusDamage(kCountry, kTroop, 0x40);
    EXPECT_EQ(getTDstatus3(kCountry, kTroop), 0x10);

    // Only a loaded troop takes off, and only when nothing else holds it.
    struct Case {
        BYTE status, status2, takeoff;
    };
    // Takeoff needs status2 0x01 (fCarry in the named-bit table). It is blocked by status 0x20
    // (supply), status2 0x40 (fTakeoff) or status2 0x80 (changePack). Case 0xDF/0x3F passes
    // because exactly those three bits are clear.
    const Case cases[] = {
        {0x00, 0x00, 0}, {0x00, 0xFE, 0}, {0xFF, 0xFE, 0}, {0x00, 0x01, 1},
        {0xDF, 0x3F, 1}, {0x20, 0x01, 0}, {0x00, 0x81, 0}, {0x00, 0x41, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.status) + "/" + std::to_string(k.status2));
        // Both bytes are zeroed, so each case starts from its own values only.
        bresetTDstatus(kCountry, kTroop, 0xFF);
        bresetTDstatus2(kCountry, kTroop, 0xFF);
        bsetTDstatus(kCountry, kTroop, k.status);
        bsetTDstatus2(kCountry, kTroop, k.status2);
        EXPECT_EQ(checkTDtakeoff(kCountry, kTroop), k.takeoff);
    }

    // Bit 0 of status3 marks the second engine refit.
    EXPECT_EQ(ableTDremodel(kCountry, kTroop), 1);
    // Bit 0x02 leaves a remodel possible; only 0x01 blocks it.
    bsetTDstatus3(kCountry, kTroop, 0x02);
    EXPECT_EQ(ableTDremodel(kCountry, kTroop), 1);
    bsetTDstatus3(kCountry, kTroop, 0x01);
    EXPECT_EQ(ableTDremodel(kCountry, kTroop), 0);
    EXPECT_TRUE(reportedErrors().empty());

    // Out-of-range calls also return 0 besides adding their message.
    EXPECT_EQ(checkTDtakeoff(kCountry, kTroopCapacity[kCountry]), 0);
    EXPECT_EQ(ableTDremodel(10, 0), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"部隊番号(checkTDtakeoff)\n", "国番号(ableTDremodel)\n"}));
}

} // namespace
