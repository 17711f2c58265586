// Battle maps for tests: map entries in the container form the game loads, the terrain flag file,
// and a fixture that holds both tables of the battle map for one test.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/data_fixture.h"
#include "support/env_guard.h"

namespace qorv::test {

struct TacMapSpec {
    std::uint16_t terrainSet = 0;
    std::array<std::uint16_t, 8> shipEntries{};
    std::array<std::uint16_t, 8> divisionEntries{};
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(64 * 64, 0);

    void set(int x, int y, std::uint8_t code) { cells[static_cast<std::size_t>(y * 64 + x)] = code; }
};

// The 4,130 bytes of one map entry.
std::vector<std::uint8_t> makeTacMapEntry(const TacMapSpec& map);
// "TACMAP.KTQ" holding the given maps as entries 0, 1, ...
void writeTacMapFile(const std::filesystem::path& dir, const std::vector<TacMapSpec>& maps);
// "LAND.KTQ": one record of 80 flag words per terrain set, in order.
void writeLandFile(const std::filesystem::path& dir, const std::vector<std::array<std::uint16_t, 80>>& sets);

// The tiny scenario with the battle map's tables allocated and the scratch folder as the
// current folder, so that the game finds the map files written there.
class TacMapTest : public TinyScenarioTest {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    std::unique_ptr<CwdGuard> inScratch_;
};

} // namespace qorv::test
