// Fleets and squadrons for the data tests: the troop tables of a ten-country scenario, the game
// state, the fleet and corps tables, and a few unit types whose speeds and search values differ,
// with helpers to place troops under squadrons and to read the tables' saved blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/types.h"
#include "support/troop_fixture.h"

namespace qorv::test {

// Fixture unit types: strategic speed and surface search value.
namespace force_unit {
inline constexpr WORD kDestroyer = 0;  // kind 0x87, speed 35, search 20
inline constexpr WORD kBattleship = 1; // kind 0x80, speed 25, search 30
inline constexpr WORD kFighter = 2;    // kind 0x45, speed 300, search 90
inline constexpr WORD kSubmarine = 3;  // kind 0x20, speed 12, search 5
inline constexpr WORD kDivision = 4;   // kind 1, speed 2, search 0
} // namespace force_unit

// The records of the fixture unit types, in that order.
std::vector<UnitRecord> forceUnitRecords();

class ForceTableTest : public TroopTableTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    static void putTroop(WORD country, WORD troop, WORD unit, WORD corps, BYTE num = 1) {
        placeTroop(country, troop, unit, corps, num);
    }
    // A new squadron of the kind in the fleet (96 for none).
    static WORD putCorps(WORD country, WORD kind, WORD fleet = 96);

    // The blocks a saver writes, each behind its u16 length, unpacked and laid end to end.
    std::vector<std::uint8_t> savedBlocks(const std::function<int(HANDLE)>& saver, std::uint32_t blockSize);
    // Record number `index` (counted across the blocks) of what the saver writes.
    std::vector<std::uint8_t> savedRecord(const std::function<int(HANDLE)>& saver, std::uint32_t blockSize,
                                          std::uint32_t recordSize, std::uint32_t index);
};

// Little-endian fields of a record read back from a file.
inline WORD le16At(const std::vector<std::uint8_t>& r, std::size_t at) {
    return static_cast<WORD>(r[at] | r[at + 1] << 8);
}
inline DWORD le32At(const std::vector<std::uint8_t>& r, std::size_t at) {
    return le16At(r, at) | static_cast<DWORD>(le16At(r, at + 2)) << 16;
}

} // namespace qorv::test
