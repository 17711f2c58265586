/*
 * Exercises the storage of the troop tables: the record table split into per-country blocks, the
 * tactical record table and the tactical index table. Helpers find a country's block from
 * kTroopFirstIndex and getMaxTroop. fillTables writes seeded data into every block and both
 * tactical tables, and tables() copies all three so a save, load, snapshot or clear can be
 * compared byte for byte. Tests set gSaveVersion before each load, because it picks between the
 * u32 and u16 length frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "data/data_module.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "shell/block_packing.h"
#include "shell/data_files.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::le32At;
using qorv::test::loadWith;
using qorv::test::reportedErrors;
using qorv::test::saveWith;
using qorv::test::writeBytes;
using Bytes = std::vector<std::uint8_t>;

// Bytes in one country's block: its troop count times kTroopRecordSize, for example 1550 records
// for country 3.
std::uint32_t blockSizeOf(WORD country) {
    return static_cast<std::uint32_t>(getMaxTroop(country)) * kTroopRecordSize;
}
// Byte offset of the block. For example, country 4 starts at record 5040 = 3490 + 1550, right
// after country 3 ends.
std::size_t blockStart(WORD country) {
    return static_cast<std::size_t>(kTroopFirstIndex[country]) * kTroopRecordSize;
}
std::span<std::uint8_t> block(WORD country) {
    return troopRecords().bytes().subspan(blockStart(country), blockSizeOf(country));
}

// Bytes that the run-length code cannot shorten.
void fillNoise(std::span<std::uint8_t> bytes, unsigned seed) {
    // Seeded, so every run produces the same bytes. fillTables gives each country seed 100 +
    // country, so no two blocks repeat.
    std::mt19937 rng(seed);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
}
// Noise over the first third, zero after it: packs, yet country 1's code still needs more than
// 16 bits of length.
void fillPackable(std::span<std::uint8_t> bytes, unsigned seed) {
    std::fill(bytes.begin(), bytes.end(), 0);
    fillNoise(bytes.first(bytes.size() / 3), seed);
}

// Only the country blocks take the given fill. The tactical records are always packable and the
// index is always noise, because the index is stored raw.
void fillTables(const std::function<void(std::span<std::uint8_t>, unsigned)>& fill) {
    for (WORD c = 0; c < kTroopCountryCount; ++c)
        fill(block(c), 100 + c);
    fillPackable(tacTroopRecords().bytes(), 7);
    fillNoise(troopTacIndexTable().bytes(), 9);
}

struct Tables {
    Bytes troops, tac, index;
    bool operator==(const Tables&) const = default;
};
// Full copies taken before a change, so equality afterwards shows that nothing else moved.
Tables tables() {
    auto copy = [](std::span<const std::uint8_t> s) { return Bytes(s.begin(), s.end()); };
    return {copy(troopRecords().bytes()), copy(tacTroopRecords().bytes()),
            copy(troopTacIndexTable().bytes())};
}

class TroopStorageTest : public qorv::test::TroopTableTest {};

TEST_F(TroopStorageTest, AllocationClearingAndRelease) {
    // A second release has nothing to free, and neither has a release before any allocation.
    EXPECT_EQ(freeTroopTables(), 1);
    EXPECT_EQ(freeTroopTables(), 0);
    EXPECT_EQ(allocTroopTables(), 1);
    EXPECT_EQ(troopRecords().size(), 683220u);
    EXPECT_EQ(tacTroopRecords().size(), 48000u);
    // The index's 11580 bytes are the raw tail that the save-frame test below expects.
    EXPECT_EQ(troopTacIndexTable().size(), 11580u);

    fillTables(fillNoise);
    // Copied before clearing, to show that the clear leaves the index as it was.
    const Bytes index(troopTacIndexTable().bytes().begin(), troopTacIndexTable().bytes().end());
    clearTroopTables();
    EXPECT_TRUE(std::ranges::all_of(troopRecords().bytes(), [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::ranges::all_of(tacTroopRecords().bytes(), [](auto b) { return b == 0; }));
    // The index is left for the next battle to overwrite.
    EXPECT_TRUE(std::ranges::equal(troopTacIndexTable().bytes(), index));
}

TEST_F(TroopStorageTest, BlocksLieInCountryOrderAtTheirFirstIndexes) {
    // The blocks tile the table exactly: each starts where the one before it ends.
    std::uint32_t next = 0;
    // Each first index must equal the running sum of the earlier countries' getMaxTroop, and the
    // sum over all countries must be kTroopCount.
    for (WORD c = 0; c < kTroopCountryCount; ++c) {
        EXPECT_EQ(kTroopFirstIndex[c], next) << "country " << c;
        next += getMaxTroop(c);
    }
    EXPECT_EQ(next, kTroopCount);
    // The last troop of country 3 and the first of country 4 are neighbouring records.
    setTDexp(3, 1549, 0x33);
    setTDexp(4, 0, 0x44);
    EXPECT_EQ(troopRecords().data()[(3490u + 1549) * kTroopRecordSize + 54], 0x33);
    EXPECT_EQ(troopRecords().data()[5040u * kTroopRecordSize + 54], 0x44);
}

TEST_F(TroopStorageTest, EveryCountryBlockRoundTripsRawAndPacked) {
    struct Case {
        const char* name;
        void (*fill)(std::span<std::uint8_t>, unsigned);
        bool packed;
    };
    // Raw noise must produce length 0 and a copied block; packable data must produce a code
    // shorter than its block.
    for (const Case& k : {Case{"raw", fillNoise, false}, Case{"packed", fillPackable, true}}) {
        SCOPED_TRACE(k.name);
        fillTables(k.fill);
        const Tables before = tables();
        // sizeTroopTables has to predict the exact file length for both kinds of fill.
        const std::uint32_t expectedSize = sizeTroopTables();
        const Bytes file = saveWith(scratch("troops.sav"), saveTroopTables);
        EXPECT_EQ(file.size(), expectedSize);

        // The frame of each country block: a u32 length, then the code or (length 0) the raw block.
        std::size_t at = 0;
        for (WORD c = 0; c < kTroopCountryCount; ++c) {
            ASSERT_LE(at + 4, file.size());
            const std::uint32_t length = le32At(file, at);
            if (k.packed) {
                EXPECT_GT(length, 0u) << "country " << c;
                // Packed lengths lie strictly between 0 and the block size, which leaves 0 free to
                // mark a raw block.
                EXPECT_LT(length, blockSizeOf(c)) << "country " << c;
                if (c == 1) {
                    // Country 1's block holds 240,720 bytes, and its noisy third alone is 80,240
                    // bytes, over 65535. Only a u32 frame can hold that length.
                    EXPECT_GT(length, 0xFFFFu);
                }
                at += 4 + length;
            } else {
                EXPECT_EQ(length, 0u) << "country " << c;
                EXPECT_TRUE(std::equal(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                       file.begin() + static_cast<std::ptrdiff_t>(at + 4 + blockSizeOf(c)),
                                       before.troops.begin() + static_cast<std::ptrdiff_t>(blockStart(c))))
                    << "country " << c;
                at += 4 + blockSizeOf(c);
            }
        }
        at += 4 + le32At(file, at); // the packed tactical table
        // After the tactical code only the index remains, as 11580 raw bytes.
        ASSERT_EQ(file.size() - at, 11580u);
        EXPECT_TRUE(
            std::equal(file.begin() + static_cast<std::ptrdiff_t>(at), file.end(), before.index.begin()));

        clearTroopTables();
        // clearTroopTables keeps the index, so it is zeroed by hand to show that the load writes
        // it back.
        std::ranges::fill(troopTacIndexTable().bytes(), 0);
        // Version 5 reads the u32 frames that the save just wrote.
        gSaveVersion = 5;
        EXPECT_EQ(loadWith(scratch("troops.sav"), loadTroopTables), 1);
        EXPECT_TRUE(tables() == before);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopStorageTest, OlderSaveVersionsLoad) {
    fillTables(fillPackable);
    fillNoise(block(1), 5); // country 1 raw: 240,720 bytes behind a u16 length of 0
    const Tables expected = tables();
    const Bytes marker = {'N', 'E', 'X', 'T'};

    // Version 3 frames every block with a u16 length; version 1 also pads the index to 80,000 bytes.
    for (BYTE version : {BYTE{3}, BYTE{1}}) {
        SCOPED_TRACE(static_cast<int>(version));
        Bytes file;
        for (WORD c = 0; c < kTroopCountryCount; ++c) {
            // Builds version-3 frames with u16 lengths. Country 1 is noise here, so its frame is a
            // u16 length of 0 followed by the raw block, which is larger than a u16 could count.
            const Bytes framed = packBlock(block(c), BlockLength::U16);
            file.insert(file.end(), framed.begin(), framed.end());
        }
        const Bytes tac = packBlock(tacTroopRecords().bytes(), BlockLength::U16);
        file.insert(file.end(), tac.begin(), tac.end());
        file.insert(file.end(), expected.index.begin(), expected.index.end());
        // For version 1, 80000 - 11580 = 68420 bytes of 0xEE pad the index out to 80,000.
        if (version == 1) file.resize(file.size() + 80000 - 11580, 0xEE);
        // Bytes placed after the module, so the test can see where the loader stopped.
        file.insert(file.end(), marker.begin(), marker.end());
        writeBytes(scratch("old.sav"), file);

        clearTroopTables();
        std::ranges::fill(troopTacIndexTable().bytes(), 0);
        gSaveVersion = version;
        Bytes after(4);
        EXPECT_EQ(loadWith(scratch("old.sav"),
                           [&](HANDLE h) {
                               const int result = loadTroopTables(h);
                               // Reading the marker straight after shows the loader consumed
                               // exactly its frames and, for version 1, all of the padding.
                               readDataFile(h, after.data(), 4); // the next module's bytes
                               return result;
                           }),
                  1);
        // Puts back the version the fixture's other loads use.
        gSaveVersion = 5;
        EXPECT_TRUE(tables() == expected);
        EXPECT_EQ(after, marker);
    }
}

TEST_F(TroopStorageTest, ScenarioCountriesOnlyAreSavedAndLoaded) {
    // With three scenario countries only blocks 0 to 2 are written, and sizeTroopTables must
    // shrink to match.
    qorv::test::installTroopScenario(3);
    fillTables(fillPackable);
    const Tables before = tables();
    const Bytes file = saveWith(scratch("three.sav"), saveTroopTables);
    EXPECT_EQ(file.size(), sizeTroopTables());

    // Countries 3-9 are not in the file: a load leaves whatever they hold.
    fillNoise(troopRecords().bytes(), 1);
    const Bytes outside(troopRecords().bytes().begin() + static_cast<std::ptrdiff_t>(blockStart(3)),
                        troopRecords().bytes().end());
    EXPECT_EQ(loadWith(scratch("three.sav"), loadTroopTables), 1);
    // Blocks 0 to 2 come back from the file over the noise.
    EXPECT_TRUE(std::equal(before.troops.begin(),
                           before.troops.begin() + static_cast<std::ptrdiff_t>(blockStart(3)),
                           troopRecords().bytes().begin()));
    EXPECT_TRUE(std::ranges::equal(troopRecords().bytes().subspan(blockStart(3)), outside));
}

TEST_F(TroopStorageTest, DamagedBlocksFailTheLoadAndChangeNothing) {
    fillTables(fillPackable);
    const Bytes good = saveWith(scratch("good.sav"), saveTroopTables);
    // Country 0's frame is 4 bytes of length plus its code, so country 1's frame begins at
    // country1At.
    const std::uint32_t country0Length = le32At(good, 0);
    const std::size_t country1At = 4 + country0Length;

    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // Stores v little-endian in the four length bytes at at.
    auto putLength = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const Case cases[] = {
        // A length as large as the block cannot be a code of it; nothing so large is allocated.
        {"length of the whole block", [&](Bytes& b) { putLength(b, 0, blockSizeOf(0)); }},
        {"length near 4 GB", [&](Bytes& b) { putLength(b, country1At, 0xFFFFFFF0u); }},
        {"code cut short", [&](Bytes& b) { putLength(b, 0, country0Length - 1); }},
        {"file ends inside country 1", [&](Bytes& b) { b.resize(country1At + 1000); }},
        {"file ends inside the index", [&](Bytes& b) { b.resize(b.size() - 1); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bytes bad = good;
        k.damage(bad);
        writeBytes(scratch("bad.sav"), bad);
        // Fresh noise before each load, so a load that wrote anything at all would differ from the
        // copy.
        fillTables(fillNoise);
        const Tables before = tables();
        // Every damage must fail the whole load with 0 and leave all three tables byte-identical.
        EXPECT_EQ(loadWith(scratch("bad.sav"), loadTroopTables), 0);
        EXPECT_TRUE(tables() == before);
    }
}

TEST_F(TroopStorageTest, SnapshotRestoresTheCountryItWasTakenFrom) {
    fillTables(fillNoise);
    const Tables taken = tables();
    auto scribble = [] {
        for (WORD c : {WORD{2}, WORD{3}})
            std::ranges::fill(block(c), static_cast<std::uint8_t>(0xC0 + c));
        std::ranges::fill(tacTroopRecords().bytes(), 0xAB);
    };

    // The restore names another country: the copy still goes back to country 2 only.
    snapTroopTables(2, 1, 0);
    scribble();
    snapTroopTables(3, 0, 1);
    EXPECT_TRUE(std::ranges::equal(block(2), std::span(taken.troops).subspan(blockStart(2), blockSizeOf(2))));
    EXPECT_TRUE(std::ranges::all_of(block(3), [](auto b) { return b == 0xC3; }));
    EXPECT_TRUE(std::ranges::equal(tacTroopRecords().bytes(), taken.tac));

    // Nothing held: a restore does nothing.
    scribble();
    const Tables scribbled = tables();
    // The earlier restore left nothing held, so this one changes nothing.
    snapTroopTables(2, 0, 1);
    EXPECT_TRUE(tables() == scribbled);

    // A second take replaces the first; dropping without restore keeps the changes.
    snapTroopTables(2, 1, 0);
    std::ranges::fill(block(2), 0x11);
    // The block was taken, filled with 0x11, taken again, then filled with 0x22. The restore
    // yields 0x11, so the second take replaced the first.
    snapTroopTables(2, 1, 0);
    std::ranges::fill(block(2), 0x22);
    snapTroopTables(2, 0, 1);
    EXPECT_TRUE(std::ranges::all_of(block(2), [](auto b) { return b == 0x11; }));
    snapTroopTables(2, 1, 0);
    std::ranges::fill(block(2), 0x33);
    // Arguments 0, 0 drop the held copy, so the restore after it leaves the 0x33 fill.
    snapTroopTables(2, 0, 0);
    snapTroopTables(2, 0, 1);
    EXPECT_TRUE(std::ranges::all_of(block(2), [](auto b) { return b == 0x33; }));

    EXPECT_TRUE(reportedErrors().empty());
    // Country 10 is reported under mappingTroop's name, not snapTroopTables'.
    snapTroopTables(10, 1, 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号(mappingTroop)\n"});
}

TEST_F(TroopStorageTest, ClearingOneCountryLeavesTheOthers) {
    fillTables(fillNoise);
    const Tables before = tables();
    // Zeroes country 9's block only; every block before it is checked unchanged.
    allclrTroopData(9);
    EXPECT_TRUE(std::ranges::all_of(block(9), [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(before.troops.begin(),
                           before.troops.begin() + static_cast<std::ptrdiff_t>(blockStart(9)),
                           troopRecords().bytes().begin()));
    allclrTroopData(10);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号(allclrTroopData)\n"});
}

// A scenario of four countries: the blocks of countries 4-9 exist but are no troop's.
class FourCountryTroopsTest : public qorv::test::TroopTableTest {
  protected:
    // Passes 4 to the base fixture as the scenario's country count.
    FourCountryTroopsTest() : TroopTableTest(4) {}
};

TEST_F(FourCountryTroopsTest, ARecordInRangeIsTheBlocksOnlyForAScenarioCountryAndATroopOfItsBlock) {
    // Country 0 owns records 0 to 849, so troop 850 has none, and country 1 starts at record 850.
    // Country 3's troop 1549 is record 5039, while country 4 and above, and troop 0xFFFF, give
    // none.
    const struct {
        WORD country, troop;
        long record; // the record's number in the table, -1 for none
    } kCases[] = {
        {0, 0, 0},  {0, 849, 849}, {0, 850, -1}, {1, 0, 850},     {3, 1549, 3490 + 1549}, {3, 1550, -1},
        {4, 0, -1}, {9, 0, -1},    {10, 0, -1},  {0xFFFF, 0, -1}, {1, 0xFFFF, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.country << "/" << c.troop);
        const BYTE* expected =
            c.record < 0 ? nullptr
                         : troopRecords().data() + static_cast<std::size_t>(c.record) * kTroopRecordSize;
        EXPECT_EQ(troopRecordInRange(c.country, c.troop), expected);
    }
    // Gives a scenario country's block, 1550 records for country 3, and an empty span for a
    // country outside the scenario.
    EXPECT_EQ(troopBlockInRange(3).size(), std::size_t{1550} * kTroopRecordSize);
    EXPECT_TRUE(troopBlockInRange(4).empty());
    // Without the scenario record there is no scenario country; without the tables, no record.
    EXPECT_EQ(freeScenarioData(), 1);
    EXPECT_EQ(getSDnumCountry(), 0);
    EXPECT_EQ(getSDnumBase(), 0);
    EXPECT_EQ(troopRecordInRange(0, 0), nullptr);
    // The scenario is restored before the tables are freed, so the null after the free comes from
    // the missing tables alone.
    ASSERT_EQ(allocScenarioData(), 1);
    qorv::test::installTroopScenario(4);
    EXPECT_NE(troopRecordInRange(0, 0), nullptr);
    EXPECT_EQ(freeTroopTables(), 1);
    EXPECT_EQ(troopRecordInRange(0, 0), nullptr);
    EXPECT_TRUE(reportedErrors().empty());
}

} // namespace
