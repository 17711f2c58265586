/*
 * Sets up and tears down the troop, force and save-related tables for the data tests, and reads
 * their raw records. Each setUp function builds on the next smaller one, and its tearDown frees in
 * the reverse order, so a test must pair the two at the same level. The byte helpers index the
 * shared record stores by the country's first troop index plus the troop number. TroopTableTest
 * combines these with a per-test scratch folder and a reset message-box log.
 */
#include "support/troop_fixture.h"

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/scenario_record.h"
#include "data/ship_designs.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "strategy/strategic_result_log.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "tactics/tactical_result_log.h"

namespace qorv::test {

void installTroopScenario(std::uint8_t countries) {
    TinyScenario spec;
    spec.countries = countries;
    ASSERT_TRUE(installSDrecord(makeScenarioRecord(spec)));
}

void setUpTroopTables() {
    ASSERT_EQ(allocTroopTables(), 1);
    // Clearing after allocation gives every test empty tables.
    clearTroopTables();
}

void tearDownTroopTables() {
    freeTroopTables();
}

void setUpForceTables() {
    setUpTroopTables();
    ASSERT_EQ(allocCorpsData(), 1);
    ASSERT_EQ(allocFleetData(), 1);
}

void tearDownForceTables() {
    // Freed in the reverse of allocation: fleet data, then corps data, then the troop tables.
    freeFleetData();
    freeCorpsData();
    tearDownTroopTables();
}

void setUpSavedForceTables() {
    setUpForceTables();
    ASSERT_EQ(allocUnitTables(), 1);
    ASSERT_EQ(allocStrResultLog(), 1);
    ASSERT_EQ(allocTTT(), 1);
    ASSERT_EQ(initTacResultLog(), 1);
    ASSERT_EQ(allocShipDesigns(), 1);
}

void tearDownSavedForceTables() {
    // Each table is freed in the reverse of the order in which setUpSavedForceTables allocated it.
    freeShipDesigns();
    exitTacResultLog();
    freeTTT();
    freeStrResultLog();
    freeUnitTables();
    tearDownForceTables();
}

std::vector<std::uint8_t> troopBytes(WORD country, WORD troop) {
    const auto record = troopRecords().bytes().subspan(
        (static_cast<std::size_t>(kTroopFirstIndex[country]) + troop) * kTroopRecordSize, kTroopRecordSize);
    return {record.begin(), record.end()};
}

void putTacRow(WORD country, WORD troop, WORD row) {
    // Each index entry is a little-endian word, so the troop's slot starts at twice its global
    // index.
    storeLe16(troopTacIndexTable().data() + (static_cast<std::size_t>(kTroopFirstIndex[country]) + troop) * 2,
              row);
}

void placeTroop(WORD country, WORD troop, WORD unit, WORD corps, BYTE num) {
    // Status bit 0x01 is what makes the troop count as existing here; the other three setters fill
    // its type, corps and strength.
    bsetTDstatus(country, troop, 0x01);
    setTDnoUnit(country, troop, unit);
    setTDnoCorps(country, troop, corps);
    setTDnum(country, troop, num);
}

std::span<const std::uint8_t> tacRowBytes(WORD row) {
    return tacTroopRecords().bytes().subspan(static_cast<std::size_t>(row) * kTacTroopRecordSize,
                                             kTacTroopRecordSize);
}

void setUpUnitTypes(const std::filesystem::path& dir, const std::vector<UnitRecord>& records) {
    ASSERT_EQ(allocUnitTables(), 1);
    std::vector<std::uint8_t> file;
    for (const UnitRecord& r : records)
        file.insert(file.end(), r.bytes().begin(), r.bytes().end());
    const std::filesystem::path name = dir / "troop.unt";
    writeBytes(name, file);
    // The loader's return value is compared with the file size, so a short load fails the test.
    ASSERT_EQ(loadUnitTypeFile(name.c_str()), file.size());
}

void TroopTableTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Naming the folder suite.test gives every test its own folder, which makeScratchDir empties
    // first.
    dir_ = makeScratchDir(std::string(info->test_suite_name()) + "." + info->name());
    ASSERT_EQ(allocScenarioData(), 1);
    installTroopScenario(countries_);
    setUpTroopTables();
    // Clears the message-box answers and the log, so each test starts with no shown boxes.
    freshHeadless();
}

void TroopTableTest::TearDown() {
    // Torn down in the reverse of SetUp: the troop tables first, then the scenario data.
    tearDownTroopTables();
    freeScenarioData();
}

} // namespace qorv::test
