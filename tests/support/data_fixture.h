// A tiny scenario for the data tests: the data modules allocated, a scenario record of a few
// countries and bases, a handful of commanders and a game state at a fixed date, all made through
// the modules' own loaders and accessors. The other tables (units, troops, fleets, squadrons …) are
// left to the fixtures and tests that need them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/game_date.h"
#include "platform/win/types.h"

namespace qorv::test {

struct TinyScenario {
    std::uint8_t countries = 4;
    std::uint16_t bases = 6;
    GameDate start{16, 12, 8, 6, 0, 0};  // 8 December 1941, 06:00
    GameDate second{20, 8, 15, 0, 0, 0}; // 15 August 1945
};

// The 343 bytes of a scenario record with the given counts and dates and the fixture's file names.
std::vector<std::uint8_t> makeScenarioRecord(const TinyScenario& spec);

// The strategic map picture the record names ("TMAP.KTQ"): its 80 pieces of one pixel, so that the
// map view draws without the build's pictures.
std::vector<std::uint8_t> makeTinyMapPicture();

// The fixture's commanders: number, country, name (UTF-8), type and the five bonuses.
struct CommanderSpec {
    std::uint8_t status;
    std::uint8_t country;
    const char* name;
    std::uint8_t type;
    std::uint8_t bonus[5];
    std::uint8_t special;
};
extern const std::vector<CommanderSpec> kTinyCommanders;
std::vector<std::uint8_t> makeCommanderTable(const std::vector<CommanderSpec>& commanders);

// The fixture's bases: head fields and up to eight buildings each (maximum endurance in steps of 50).
struct BuildingSpec {
    std::uint8_t status;
    BuildingKind kind;
    std::uint8_t maxSteps;
    std::uint16_t endurance;
    std::uint8_t x, y;
};
struct BaseSpec {
    std::uint8_t status;
    std::uint8_t owner;
    const char* name;
    const char* code;
    std::uint8_t map;
    std::uint16_t x, y;
    std::uint16_t points;
    std::uint16_t cts;
    std::uint8_t nodes[6];
    std::uint8_t roads;
    std::vector<BuildingSpec> buildings;
};
extern const std::vector<BaseSpec> kTinyBases;
std::vector<std::uint8_t> makeBaseTable(const std::vector<BaseSpec>& bases);
// Allocates the base table and loads kTinyBases into it through its loader; frees it again.
void setUpTinyBases(const std::filesystem::path& dir);
void tearDownTinyBases();

// The fixture's countries: the record fields; side tables and production start empty.
struct CountrySpec {
    std::uint8_t status;
    const char* name;
    std::uint8_t capital, keyBase, president;
    std::uint32_t cPoint;
    std::uint16_t sPoint, mPoint, profPoint, maxFPoint;
    std::uint32_t reservist;
    std::uint8_t relations[10];
    std::int8_t conf[10];
    std::uint8_t status2;
};
extern const std::vector<CountrySpec> kTinyCountries;
// The country group in its saved form: the records, then empty side tables, production lines
// and stock.
std::vector<std::uint8_t> makeCountryGroup(const std::vector<CountrySpec>& countries);
// Allocates the country group and loads kTinyCountries into it through its loader; frees it again.
void setUpTinyCountries(const std::filesystem::path& dir);
void tearDownTinyCountries();

// Files of the data tests: write with a saver, read with a loader, through the game's file layer.
std::vector<std::uint8_t> saveWith(const std::filesystem::path& file,
                                   const std::function<int(HANDLE)>& saver);
int loadWith(const std::filesystem::path& file, const std::function<int(HANDLE)>& loader);
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// The range and data errors shown since the last freshHeadless(), as the texts handed to
// showErrorMessage (UTF-8, without the "ERROR:" frame and its added line feed). A test that reads
// them has noticed the error boxes shown so far (fresh_state.h).
std::vector<std::string> reportedErrors();

// Allocates every data module built so far, loads the tiny scenario into them and frees them
// after the test. Tests shown boxes start from an empty log.
class TinyScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path scratch(const std::string& name) const { return dir_ / name; }

    TinyScenario spec_;

  private:
    std::filesystem::path dir_;
};

} // namespace qorv::test
