/*
 * Builds the byte images of battle maps and terrain flag sets that the game's loaders read, and
 * the fixture that brings up the battle map's tables. makeTacMapEntry lays out one map as
 * little-endian words followed by raw cell bytes. writeTacMapFile packs those entries into the
 * archive container, and writeLandFile writes flag words back to back. TacMapTest allocates the
 * map tables before changing into the scratch folder, and undoes both in the reverse order.
 */
#include "support/tactical_map_fixture.h"

#include "data/tactical_map.h"
#include "shell/reder_archive.h"
#include "support/env_guard.h"

namespace qorv::test {

std::vector<std::uint8_t> makeTacMapEntry(const TacMapSpec& map) {
    std::vector<std::uint8_t> bytes;
    // Little-endian, low byte first: 0x1234 is pushed as 0x34 then 0x12.
    auto word = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // The entry holds 8 ship words, 8 division words, the terrain-set word and then 64 × 64 cell
    // bytes, giving 16 + 16 + 2 + 4096 = 4130 bytes.
    for (std::uint16_t v : map.shipEntries)
        word(v);
    for (std::uint16_t v : map.divisionEntries)
        word(v);
    word(map.terrainSet);
    bytes.insert(bytes.end(), map.cells.begin(), map.cells.end());
    return bytes;
}

void writeTacMapFile(const std::filesystem::path& dir, const std::vector<TacMapSpec>& maps) {
    std::vector<std::vector<std::uint8_t>> entries;
    for (const TacMapSpec& map : maps)
        entries.push_back(makeTacMapEntry(map));
    std::vector<std::uint8_t> file;
    // If encoding fails, the assertion returns from the function before any file is written.
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
    writeBytes(dir / "TACMAP.KTQ", file);
}

void writeLandFile(const std::filesystem::path& dir, const std::vector<std::array<std::uint16_t, 80>>& sets) {
    std::vector<std::uint8_t> file;
    for (const auto& flags : sets) {
        for (std::uint16_t v : flags) {
            file.push_back(static_cast<std::uint8_t>(v));
            file.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    }
    writeBytes(dir / "LAND.KTQ", file);
}

void TacMapTest::SetUp() {
    TinyScenarioTest::SetUp();
    ASSERT_EQ(initTacMap(), 1);
    // The folder is switched only after the tables exist, and TearDown restores it before the
    // tables are freed.
    inScratch_ = std::make_unique<CwdGuard>(scratch("").string());
}

void TacMapTest::TearDown() {
    inScratch_.reset();
    exitTacMap();
    TinyScenarioTest::TearDown();
}

} // namespace qorv::test
