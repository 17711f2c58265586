/*
 * Checks the troop record accessors (the getTD and setTD pairs and their relatives) against the
 * raw bytes of the troop table, the tactical troop table and the index that links them. A Field
 * table describes each accessor pair. Two generic tests walk that table: one writes a value
 * through each accessor and checks that exactly that field's bytes change, little-endian, and read
 * back; the other calls each accessor with refused countries, troops, indices and values and
 * expects one error per call and untouched tables. The remaining tests cover fields that share
 * bytes, the name, two-word points and rows past the tactical table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "data/runtime_state.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::tacRowBytes;
using qorv::test::troopBytes;
using Bytes = std::vector<std::uint8_t>;

// Scenario-bound accessors refuse country 4 and up, while accessors bound by all countries take 0
// to 9. Country 9 therefore separates the two kinds, which would not happen if the scenario had
// ten countries.
constexpr WORD kCountries = 4; // fewer than ten, so that the two country bounds differ

// The range test takes kCountries as the first refused country for Scenario and 10 for All.
enum class Bound { Scenario, All };

// One accessor pair, as the record layout gives it: where its bytes are, what it checks, a value
// it must accept (at the edge of its bound where it has one) and one it must refuse.
struct Field {
    const char* name;
    // True when the field lies in the troop's tactical row, which is reached through the tactical
    // index, and false when it lies in the troop record itself.
    bool tactical;
    // Byte offset of element 0 in its record; element i starts at offset + i * width.
    std::uint32_t offset;
    std::uint32_t width; // bytes of one element
    WORD count;          // elements of an indexed field; 0 for a single one
    Bound bound;
    // Each accessor is wrapped to this one signature. Single-field wrappers ignore the index.
    std::uint32_t (*get)(WORD country, WORD troop, WORD index);
    void (*set)(WORD country, WORD troop, WORD index, std::uint32_t value);
    // A value that must be accepted for the given country; the write test also expects it back
    // from get.
    std::uint32_t (*good)(WORD country);
    std::uint32_t (*bad)(WORD country); // null: every value is taken
    // Error kind expected when index equals count; null for single fields.
    const char* indexKind;
    // Error kind expected when the setter gets bad(1); null when bad is null.
    const char* valueKind;
};

// Builds a Field for getTD<name>/setTD<name> by token pasting, with count 0 and no index kind. The
// value is narrowed to WORD before the setter sees it, so a one-byte field's setter must drop the
// high byte itself.
#define ONE(name, tac, off, width, bound, good, bad, valueKind)                                              \
    Field {                                                                                                  \
#name,                                                                                             \
          tac,                                                                                               \
          off,                                                                                               \
          width,                                                                                             \
          0,                                                                                                 \
          Bound::bound,                                                                                      \
          [](WORD c, WORD t, WORD) -> std::uint32_t { return getTD##name(c, t); },                           \
          [](WORD c, WORD t, WORD, std::uint32_t v) { setTD##name(c, t, static_cast<WORD>(v)); },            \
          good,                                                                                              \
          bad,                                                                                               \
          nullptr,                                                                                           \
          valueKind         \
    }
// An indexed accessor pair, always bound by the scenario. Its good value follows its width and it
// has no bad value, so the range test checks its index only.
#define MANY(name, tac, off, width, count, kind)                                                             \
    Field {                                                                                                  \
#name,                                                                                             \
          tac,                                                                                               \
          off,                                                                                               \
          width,                                                                                             \
          count,                                                                                             \
          Bound::Scenario,                                                                                   \
          [](WORD c, WORD t, WORD i) -> std::uint32_t { return getTD##name(c, t, i); },                      \
          [](WORD c, WORD t, WORD i, std::uint32_t v) { setTD##name(c, t, i, static_cast<WORD>(v)); },       \
          width == 1 ? kByte : kWord,                                                                        \
          nullptr,                                                                                           \
          kind,                                                                                              \
          nullptr         \
    }

// Neither 0xA5 nor 0xA55A has a zero byte, so after a write the non-zero bytes across both tables
// number exactly the field's width.
std::uint32_t kByte(WORD) {
    return 0xA5;
}
std::uint32_t kWord(WORD) {
    return 0xA55A;
}

// Where a bound exists, the good value sits at its edge and the bad value one past it. For
// example, noUnit takes 689 and refuses 690, and noCarrier takes 0x8000 | getMaxTroop(c) but
// refuses one more in the low bits.
const Field kFields[] = {
    ONE(
        noUnit, false, 1, 2, Scenario, [](WORD) -> std::uint32_t { return 689; },
        [](WORD) -> std::uint32_t { return 690; }, "兵器番号"),
    ONE(
        noCorps, false, 24, 1, Scenario, [](WORD) -> std::uint32_t { return 225; },
        [](WORD) -> std::uint32_t { return 226; }, "戦隊番号"),
    ONE(num, false, 49, 1, All, kByte, nullptr, nullptr),
    ONE(speed, false, 50, 2, All, kWord, nullptr, nullptr),
    ONE(fFlagship, false, 52, 2, Scenario, kWord, nullptr, nullptr),
    ONE(exp, false, 54, 1, All, kByte, nullptr, nullptr),
    ONE(morale, false, 55, 1, All, kByte, nullptr, nullptr),
    ONE(elec, false, 60, 2, Scenario, kWord, nullptr, nullptr),
    ONE(mCount, false, 62, 2, Scenario, kWord, nullptr, nullptr),
    // Bit 15 marks a holder given by number; the low 15 bits may equal the block size.
    ONE(
        noCarrier, false, 66, 2, Scenario, [](WORD c) -> std::uint32_t { return 0x8000u | getMaxTroop(c); },
        [](WORD c) -> std::uint32_t { return 0x8000u | (getMaxTroop(c) + 1u); }, "搭載部隊番号"),
    ONE(decSpeed, false, 68, 1, All, kByte, nullptr, nullptr),
    ONE(decSpeed2, false, 69, 1, All, kByte, nullptr, nullptr),
    ONE(upSpeed, false, 70, 1, All, kByte, nullptr, nullptr),
    ONE(udCount, false, 71, 2, Scenario, kWord, nullptr, nullptr),
    ONE(wWork, false, 109, 1, Scenario, kByte, nullptr, nullptr),
    MANY(endurance, false, 25, 2, 12, "区画番号"),
    MANY(kGunHead, false, 73, 1, 7, "砲種別"),
    MANY(parGun, false, 80, 1, 7, "武器番号"),
    MANY(restGun, false, 87, 1, 21, "武器番号"),
    ONE(fOperation, true, 1, 1, All, kByte, nullptr, nullptr),
    ONE(
        cPosition, true, 2, 1, All, [](WORD) -> std::uint32_t { return 10; },
        [](WORD) -> std::uint32_t { return 11; }, "高度"),
    ONE(
        fDirection, true, 3, 1, Scenario, [](WORD) -> std::uint32_t { return 7; },
        [](WORD) -> std::uint32_t { return 8; }, "向き"),
    // The scenario's count + 1 is the code of a building of the battle's base.
    ONE(
        tCountry, true, 24, 1, Scenario, [](WORD) -> std::uint32_t { return kCountries + 1; },
        [](WORD) -> std::uint32_t { return kCountries + 2; }, "攻撃目標国番号"),
    ONE(tTroop, true, 25, 2, Scenario, kWord, nullptr, nullptr),
    ONE(cTakeoff, true, 27, 1, Scenario, kByte, nullptr, nullptr),
    ONE(
        mCountry, true, 36, 1, Scenario, [](WORD) -> std::uint32_t { return 11; },
        [](WORD) -> std::uint32_t { return 12; }, "移動目標国番号"),
    ONE(mTroop, true, 37, 2, Scenario, kWord, nullptr, nullptr),
    MANY(wMove, true, 28, 2, 4, "移動ワークのインデックス"),
    MANY(cCount, true, 41, 1, 7, "武器番号"),
};

// The text a refused call is expected to report, such as the kind followed by "(getTDnum)" and a
// newline.
std::string message(const char* kind, const std::string& accessor) {
    return std::string(kind) + "(" + accessor + ")\n";
}

// After clearTroopTables this equals the number of bytes that writes made non-zero.
std::size_t nonZero(std::span<const std::uint8_t> bytes) {
    return static_cast<std::size_t>(std::ranges::count_if(bytes, [](auto b) { return b != 0; }));
}

class TroopAccessorTest : public qorv::test::TroopTableTest {
  protected:
    TroopAccessorTest() : TroopTableTest(kCountries) {}

    // Every table byte set, and every troop at a valid tactical row, so that a getter's 0 and a
    // setter's silence are seen for what they are.
    static void fillAll() {
        // A fixed seed gives the same fill on every run. The OR with 1 makes every byte odd and so
        // non-zero; a getter that returns 0 has therefore refused, not read.
        std::mt19937 rng(77);
        for (auto* t : {&troopRecords(), &tacTroopRecords()})
            for (auto& b : t->bytes())
                b = static_cast<std::uint8_t>(rng() | 1);
        // Entry e points to row e % kTacTroopCount, which is always inside the tactical table.
        // Tactical accessors then get past the row check and reach the check under test.
        for (WORD e = 0; e < kTroopCount; ++e)
            storeLe16(troopTacIndexTable().data() + e * 2, static_cast<WORD>(e % kTacTroopCount));
    }
};

TEST_F(TroopAccessorTest, EveryAccessorWritesExactlyItsOwnBytes) {
    struct Troop {
        WORD country, troop;
    };
    // First and last troops of blocks; country 9 lies outside the scenario and is reachable only
    // by the accessors bound by all ten countries.
    const Troop troops[] = {{0, 0}, {1, 2039}, {3, 1549}, {9, 99}};
    // putTacRow links the troop to this row, so a tactical field's bytes are expected in
    // tacRowBytes(kRow).
    constexpr WORD kRow = 999;
    for (const Field& f : kFields) {
        for (const Troop& t : troops) {
            // Country 9 is out of the scenario, so only All-bound accessors are tried with it.
            if (t.country >= kCountries && f.bound == Bound::Scenario) continue;
            // Indexed fields try their first and last elements. Single fields try index 0 twice,
            // since lastIndex is 0 for them.
            const WORD lastIndex = f.count == 0 ? 0 : static_cast<WORD>(f.count - 1);
            for (WORD index : {WORD{0}, lastIndex}) {
                SCOPED_TRACE(std::string(f.name) + " of " + std::to_string(t.country) + "/" +
                             std::to_string(t.troop) + " [" + std::to_string(index) + "]");
                // Tables are cleared before each write, so the non-zero count below sees this
                // write only.
                clearTroopTables();
                qorv::test::putTacRow(t.country, t.troop, kRow);
                const std::uint32_t value = f.good(t.country);
                f.set(t.country, t.troop, index, value);

                Bytes expected(f.tactical ? kTacTroopRecordSize : kTroopRecordSize, 0);
                // Little-endian layout: noUnit's 689 (0x02B1) at offset 1 puts 0xB1 at byte 1 and
                // 0x02 at byte 2. The last element of endurance (index 11, width 2) lands at bytes
                // 47 and 48.
                for (std::uint32_t b = 0; b < f.width; ++b)
                    expected[f.offset + index * f.width + b] = static_cast<std::uint8_t>(value >> (8 * b));
                if (f.tactical) {
                    EXPECT_TRUE(std::ranges::equal(tacRowBytes(kRow), expected));
                } else {
                    EXPECT_EQ(troopBytes(t.country, t.troop), expected);
                }
                // Nothing else anywhere: the value's bytes are all non-zero.
                EXPECT_EQ(nonZero(troopRecords().bytes()) + nonZero(tacTroopRecords().bytes()), f.width);
                EXPECT_EQ(f.get(t.country, t.troop, index), value);
            }
        }
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopAccessorTest, RangeErrorsReportOnceAndChangeNothing) {
    // With every byte non-zero, a refused getter's 0 cannot come from the data, and any stray
    // write by a refused setter would show in the final comparison.
    fillAll();
    const Bytes troopsBefore(troopRecords().bytes().begin(), troopRecords().bytes().end());
    const Bytes tacBefore(tacTroopRecords().bytes().begin(), tacTroopRecords().bytes().end());
    for (const Field& f : kFields) {
        const std::string get = std::string("getTD") + f.name;
        const std::string set = std::string("setTD") + f.name;
        struct Case {
            WORD country, troop, index;
            const char* kind;
        };
        // Troop getMaxTroop(c) is the first refused troop of country c. Country 0xFFFF checks that
        // a large country number is refused too.
        std::vector<Case> cases = {
            {1, getMaxTroop(1), 0, "部隊番号"},
            {0, getMaxTroop(0), 0, "部隊番号"},
            {f.bound == Bound::Scenario ? kCountries : WORD{10}, 0, 0, "国番号"},
            {0xFFFF, 0, 0, "国番号"},
        };
        // Index count is one past the last element.
        if (f.count != 0) cases.push_back({2, 5, f.count, f.indexKind});
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(k.country) + "/" +
                         std::to_string(k.troop) + "[" + std::to_string(k.index) + "]");
            // Resets state so that reportedErrors holds only this case's two messages, one for get
            // and one for set.
            qorv::test::freshHeadless();
            EXPECT_EQ(f.get(k.country, k.troop, k.index), 0u);
            // The good value keeps the value check from adding a message, so only the range check
            // is seen.
            f.set(k.country, k.troop, k.index, f.good(0));
            EXPECT_EQ(reportedErrors(),
                      (std::vector<std::string>{message(k.kind, get), message(k.kind, set)}));
        }
        // A refused value with an in-range country and troop: only the setter is called, so
        // exactly one message is expected.
        if (f.bad != nullptr) {
            SCOPED_TRACE(f.name);
            qorv::test::freshHeadless();
            f.set(1, 7, 0, f.bad(1));
            EXPECT_EQ(reportedErrors(), std::vector<std::string>{message(f.valueKind, set)});
        }
    }
    // The fill must survive every refused call of every field.
    EXPECT_TRUE(std::ranges::equal(troopRecords().bytes(), troopsBefore));
    EXPECT_TRUE(std::ranges::equal(tacTroopRecords().bytes(), tacBefore));
}

TEST_F(TroopAccessorTest, CountriesOutsideTheScenarioAreReadOnlyByTheirAllCountryMembers) {
    // exp is All-bound and so serves country 5. fuel and transFuel refuse it, each returning 0 and
    // reporting once.
    setTDexp(5, 0, 42);
    EXPECT_EQ(getTDexp(5, 0), 42);
    EXPECT_EQ(getTDfuel(5, 0), 0);
    EXPECT_EQ(getTDtransFuel(5, 0), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"国番号(getTDfuel)\n", "国番号(getTDtransFuel)\n"}));
}

TEST_F(TroopAccessorTest, TypeSequenceAndSpeedTypeShareTheirBytes) {
    // type takes the low four bits of byte 23 and seqNo the high four: type 5 and seqNo 3 give
    // 0x35.
    setTDtype(2, 10, 5);
    setTDseqNo(2, 10, 3);
    EXPECT_EQ(troopBytes(2, 10)[23], 0x35);
    EXPECT_EQ(getTDtype(2, 10), 5);
    EXPECT_EQ(getTDseqNo(2, 10), 3);
    setTDtype(2, 10, 2);
    EXPECT_EQ(troopBytes(2, 10)[23], 0x32);
    // A value too wide for its four bits does not spill into the neighbour.
    setTDtype(2, 10, 0x1F);
    setTDseqNo(2, 11, 0x1F);
    EXPECT_EQ(troopBytes(2, 10)[23], 0x3F);
    EXPECT_EQ(troopBytes(2, 11)[23], 0xF0);

    // The speed type stays in the top four bits of the word it shares with stay-in-port.
    setTDstayPort(2, 10);
    setTDspeedType(2, 10, 0x4000);
    EXPECT_EQ(getTDspeedType(2, 10), 0x4000);
    setTDspeedType(2, 10, 0x2000);
    const Bytes r = troopBytes(2, 10);
    EXPECT_EQ(r[110] | (r[111] << 8), 0x2001);
    EXPECT_EQ(getTDspeedType(2, 10), 0x2000);
    EXPECT_EQ(checkTDstayPort(2, 10), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopAccessorTest, NameIsTwentyBytesOfTheRecord) {
    // A 24-byte source checks that only 20 bytes are copied. Bytes 3 to 22 change, while bytes 2
    // and 23 stay 0.
    Bytes name(24, 'N');
    setTDsName(3, 1549, name.data());
    const Bytes r = troopBytes(3, 1549);
    EXPECT_TRUE(std::all_of(r.begin() + 3, r.begin() + 23, [](auto b) { return b == 'N'; }));
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[23], 0);
    // The pointer addresses the record itself, so a write through it shows in the table.
    BYTE* p = pgetTDsName(3, 1549);
    ASSERT_NE(p, nullptr);
    p[0] = 'X';
    EXPECT_EQ(troopBytes(3, 1549)[3], 'X');

    EXPECT_EQ(pgetTDsName(3, kTroopCapacity[3]), nullptr);
    setTDsName(kCountries, 0, name.data());
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"部隊番号(pgetTDsName)\n", "国番号(setTDsName)\n"}));
}

TEST_F(TroopAccessorTest, PointsAreCopiedWhole) {
    // The troop's tactical row is 12, so both points land in tacRowBytes(12).
    setTDnoTac(1, 3, 12);
    const WORD position[2] = {0x1234, 0x5678};
    const WORD target[2] = {0x9ABC, 0xDEF0};
    setTDposition(1, 3, position);
    setTDtarget(1, 3, target, 3);
    const auto row = tacRowBytes(12);
    // The position occupies row bytes 4 to 7, each WORD stored little-endian. Target index 3 lands
    // at bytes 20 to 23.
    EXPECT_EQ(Bytes(row.begin() + 4, row.begin() + 8), (Bytes{0x34, 0x12, 0x78, 0x56}));
    EXPECT_EQ(Bytes(row.begin() + 20, row.begin() + 24), (Bytes{0xBC, 0x9A, 0xF0, 0xDE}));
    WORD out[2] = {};
    getTDposition(1, 3, out);
    EXPECT_EQ(out[0], 0x1234);
    EXPECT_EQ(out[1], 0x5678);
    getTDtarget(1, 3, out, 3);
    EXPECT_EQ(out[0], 0x9ABC);
    EXPECT_EQ(out[1], 0xDEF0);
    EXPECT_TRUE(reportedErrors().empty());

    // A refused call leaves the caller's point as it was.
    WORD untouched[2] = {7, 7};
    // Target index 4 is refused by both get and set, and a troop at capacity is refused by
    // getTDposition. None of these writes to the caller's array.
    getTDtarget(1, 3, untouched, 4);
    setTDtarget(1, 3, target, 4);
    getTDposition(1, kTroopCapacity[1], untouched);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[1], 7);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"移動目標の添え字(getTDtarget)\n", "移動目標の添え字(setTDtarget)\n",
                                        "部隊番号(getTDposition)\n"}));
}

TEST_F(TroopAccessorTest, TacticalIndexEntryLiesAtTheTroopsRecordNumber) {
    setTDnoTac(1, 5, 0x1234);
    // Index entries are two bytes each, numbered across countries. Country 1's entries follow
    // country 0's 850, so troop 5 of country 1 is entry 855.
    const std::size_t entry = (850 + 5) * 2;
    EXPECT_EQ(troopTacIndexTable().data()[entry], 0x34);
    EXPECT_EQ(troopTacIndexTable().data()[entry + 1], 0x12);
    // Only the two bytes of that entry may change.
    EXPECT_EQ(nonZero(troopTacIndexTable().bytes()), 2u);
    EXPECT_EQ(getTDnoTac(1, 5), 0x1234);
    EXPECT_EQ(getTDnoTac(1, kTroopCapacity[1]), 0);
    setTDnoTac(kCountries, 0, 1);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"部隊番号(getTDnoTac)\n", "国番号(setTDnoTac)\n"}));
}

TEST_F(TroopAccessorTest, TacticalRowPastTheTableIsReportedAndIgnored) {
    // A damaged save, or a battle long past, can leave any number in the index.
    setTDnoTac(2, 4, 1000);
    setTDnoTac(2, 5, 0xFFFF);
    const Bytes tacBefore(tacTroopRecords().bytes().begin(), tacTroopRecords().bytes().end());
    setTDtTroop(2, 4, 77);
    WORD point[2] = {3, 3};
    setTDposition(2, 5, point);
    bsetTDsAttack(2, 4, 0x20);
    EXPECT_EQ(getTDtTroop(2, 4), 0);
    getTDposition(2, 5, point);
    EXPECT_EQ(point[0], 3);
    EXPECT_TRUE(std::ranges::equal(tacTroopRecords().bytes(), tacBefore));
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"戦術部隊番号(setTDtTroop)\n", "戦術部隊番号(setTDposition)\n",
                                        "戦術部隊番号(bsetTDsAttack)\n", "戦術部隊番号(getTDtTroop)\n",
                                        "戦術部隊番号(getTDposition)\n"}));
}

} // namespace
