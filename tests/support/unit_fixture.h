// Unit types and armaments for the data tests: a few types of each kind and the guns and weapons
// they carry, written as the game's files and read through the module's loaders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "platform/win/types.h"

namespace qorv::test {

// One record of the unit-type table, filled field by field.
class UnitRecord {
  public:
    UnitRecord(BYTE kind, BYTE country, const char* utf8Name);
    UnitRecord& u8(std::uint32_t offset, BYTE value);
    UnitRecord& u16(std::uint32_t offset, WORD value);
    // Weapon slot: armament number (stored + 1), guns, count and the three direction counts.
    UnitRecord& weapon(int slot, WORD armament, BYTE guns, BYTE count, BYTE ahead = 0, BYTE astern = 0,
                       BYTE side = 0);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Fixture types, by number.
namespace tiny_unit {
inline constexpr WORD kBattleship = 0;  // country 0, 356 mm main guns
inline constexpr WORD kDestroyer = 1;   // country 0, 127/40 and 127/50 guns
inline constexpr WORD kTransportJp = 2; // country 0, kind 144
inline constexpr WORD kDivisionJp = 3;  // country 0, kind 1
inline constexpr WORD kTransportUs = 4; // country 1
inline constexpr WORD kFighter = 5;     // country 0, ceiling 4000
inline constexpr WORD kFlyingBoat = 6;  // country 0, "２式飛行艇", ceiling 50
inline constexpr WORD kSubmarine = 7;   // country 0, depth 150
inline constexpr WORD kSpecialSub = 8;  // country 0, "伊６０１", depth 151, electronics 0x20
inline constexpr WORD kSpecialSubRefit = 9;
inline constexpr WORD kDivisionUk = 10; // country 2, entry 0, then two later types
inline constexpr WORD kDivisionUk300 = 11;
inline constexpr WORD kDivisionUk500 = 12;
inline constexpr WORD kEvolution1 = 13; // country 0 ships with evolution codes 1, 2 and 3
inline constexpr WORD kEvolution2 = 14;
inline constexpr WORD kEvolution3 = 15;
inline constexpr WORD kForeignEvolution3 = 16; // country 1, evolution code 3
inline constexpr WORD kCount = 17;
} // namespace tiny_unit

// Fixture guns (table 1): number, and what they are.
namespace tiny_gun {
inline constexpr WORD k356 = 0; // 356 mm, 45 calibres
inline constexpr WORD k127L40 = 1;
inline constexpr WORD k127L50 = 2;
inline constexpr WORD k150 = 3;
inline constexpr WORD k76L60 = 4;
inline constexpr WORD k130 = 5;
inline constexpr WORD k900 = 6;
inline constexpr WORD kRay = 144;     // table 2: "怪力線", type 8
inline constexpr WORD kTorpedo = 145; // table 2: "45cm魚雷", type 3
} // namespace tiny_gun

std::vector<std::uint8_t> makeTinyUnitFile();
std::vector<std::uint8_t> makeTinyGunFile();
std::vector<std::uint8_t> makeTinyArmamentFile2();

// Allocates the unit tables and loads the three files from dir; frees them again.
void setUpTinyUnits(const std::filesystem::path& dir);
void tearDownTinyUnits();

} // namespace qorv::test
