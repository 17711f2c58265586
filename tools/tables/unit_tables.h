// The unit-type and armament tables of the scenarios, read from content/units/ (unit_types.tsv,
// guns.tsv, armaments.tsv) into the byte layouts the game reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tables {

inline constexpr const char* kUnitSource = "units/unit_types.tsv";
inline constexpr const char* kGunSource = "units/guns.tsv";
inline constexpr const char* kOtherSource = "units/armaments.tsv";

// Where the sources come from and where their faults go: read gives a source's text (reporting a
// source it cannot read itself), report takes each fault found, with its file and line.
struct UnitSources {
    std::function<bool(const char* path, std::string& text)> read;
    std::function<void(const std::string& message)> report;
};

struct UnitTables {
    std::vector<std::uint8_t> units;  // rows 0-524, 130 bytes each
    std::vector<std::uint8_t> guns;   // armaments 0-143, 30 bytes each
    std::vector<std::uint8_t> others; // armaments 144-267, 28 bytes each
};

// Reads and checks the three sources; false, after reporting every problem, when any source is
// missing or wrong.
bool readUnitTables(const UnitSources& sources, UnitTables& out);

} // namespace tables
