// The troop tables for the data tests: a scenario record of a chosen country count, the three
// troop tables allocated and cleared, and helpers to place troops and read their raw bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/types.h"
#include "support/unit_fixture.h"

namespace qorv::test {

// Installs a scenario record with the given country count (no other module needed).
void installTroopScenario(std::uint8_t countries);

// Allocates and clears the troop tables; frees them again.
void setUpTroopTables();
void tearDownTroopTables();

// The troop tables with the squadron and fleet tables, allocated; freed again.
void setUpForceTables();
void tearDownForceTables();

// The troop tables and every other force table a save file carries (squadrons, fleets, unit
// tables, the strategic result log, the tactical troop table, the battle log, ship designs),
// allocated; freed again in the reverse order.
void setUpSavedForceTables();
void tearDownSavedForceTables();

// The raw strategic record of a troop and the whole tactical record at a row, read past every
// range check.
std::vector<std::uint8_t> troopBytes(WORD country, WORD troop);
std::span<const std::uint8_t> tacRowBytes(WORD row);
// Puts a troop's tactical row into the index directly, for countries no accessor reaches.
void putTacRow(WORD country, WORD troop, WORD row);
// Makes troop an existing troop of the unit type under corps, with strength num.
void placeTroop(WORD country, WORD troop, WORD unit, WORD corps, BYTE num = 1);

// Unit types from the given records, written as a unit-type file in dir and loaded; the tables
// are allocated here and freed by tearDownTinyUnits.
void setUpUnitTypes(const std::filesystem::path& dir, const std::vector<UnitRecord>& records);

// A scenario of countries_ countries with empty troop tables. Boxes start from an empty log.
class TroopTableTest : public ::testing::Test {
  protected:
    explicit TroopTableTest(std::uint8_t countries = 10) : countries_(countries) {}
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path scratch(const std::string& name) const { return dir_ / name; }

    std::uint8_t countries_;

  private:
    std::filesystem::path dir_;
};

} // namespace qorv::test
