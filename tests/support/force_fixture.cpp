/*
 * Sets up fleets and squadrons over the troop fixture: SetUp allocates the user, corps and fleet
 * tables and writes the fixture unit types, and TearDown frees them in the reverse order.
 * savedBlocks runs a saver into a scratch file and unpacks its u16-length blocks into one buffer,
 * which savedRecord cuts into fixed-size records.
 */
#include "support/force_fixture.h"

#include <span>

#include <gtest/gtest.h>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/block_packing.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace qorv::test {

std::vector<UnitRecord> forceUnitRecords() {
    // Both speed fields get the same value; the search value goes to kScWat.
    auto unit = [](BYTE kind, const char* name, WORD speed, BYTE search) {
        return UnitRecord(kind, 0, name)
            .u16(unit_field::kSpeedHigh, speed)
            .u16(unit_field::kSpeedLow, speed)
            .u8(unit_field::kScWat, search);
    };
    // The order matches the force_unit indices.
    return {
        unit(0x87, "疾風型駆逐艦", 35, 20), unit(0x80, "岩戸型戦艦", 25, 30), unit(0x45, "烈風改", 300, 90),
        unit(0x20, "潮騒型潜水艦", 12, 5),  unit(1, "第一歩兵", 2, 0),
    };
}

void ForceTableTest::SetUp() {
    TroopTableTest::SetUp();
    ASSERT_EQ(allocUserData(), 1);
    clearUserData();
    ASSERT_EQ(allocCorpsData(), 1);
    ASSERT_EQ(allocFleetData(), 1);
    setUpUnitTypes(scratch(""), forceUnitRecords());
    freshHeadless();
}

void ForceTableTest::TearDown() {
    tearDownTinyUnits();
    freeFleetData();
    freeCorpsData();
    freeUserData();
    TroopTableTest::TearDown();
}

WORD ForceTableTest::putCorps(WORD country, WORD kind, WORD fleet) {
    const WORD corps = newCorpsData(country, fleet);
    // The squadron's kind is set after it is made, so putCorps returns a squadron of the asked
    // kind.
    setCpDkind(country, corps, kind);
    return corps;
}

std::vector<std::uint8_t> ForceTableTest::savedBlocks(const std::function<int(HANDLE)>& saver,
                                                      std::uint32_t blockSize) {
    const std::vector<std::uint8_t> file = saveWith(scratch("blocks.bin"), saver);
    std::vector<std::uint8_t> blocks;
    std::span<const std::uint8_t> rest(file);
    while (!rest.empty()) {
        // Each block is unpacked into a fresh buffer of blockSize bytes, so the result grows by
        // blockSize per block.
        std::vector<std::uint8_t> block(blockSize);
        const std::size_t used = unpackBlock(rest, block, BlockLength::U16);
        // The failure names the offset of the bad block: with a 10-byte file and 4 bytes left,
        // offset 6.
        if (used == 0) {
            ADD_FAILURE() << "damaged block at " << file.size() - rest.size();
            return {};
        }
        blocks.insert(blocks.end(), block.begin(), block.end());
        rest = rest.subspan(used);
    }
    return blocks;
}

std::vector<std::uint8_t> ForceTableTest::savedRecord(const std::function<int(HANDLE)>& saver,
                                                      std::uint32_t blockSize, std::uint32_t recordSize,
                                                      std::uint32_t index) {
    const auto blocks = savedBlocks(saver, blockSize);
    // With recordSize 32 and index 3 the record starts at 96 and needs at least 128 bytes of
    // blocks.
    const std::size_t at = static_cast<std::size_t>(index) * recordSize;
    if (at + recordSize > blocks.size()) {
        ADD_FAILURE() << "record " << index << " past the saved blocks";
        return {};
    }
    return {blocks.begin() + static_cast<std::ptrdiff_t>(at),
            blocks.begin() + static_cast<std::ptrdiff_t>(at + recordSize)};
}

} // namespace qorv::test
