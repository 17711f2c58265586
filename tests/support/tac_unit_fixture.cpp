/*
 * Prepares the tactical unit tests on the combat fixture: a tactical map, a land table written
 * into a scratch directory that is the working directory while a test runs, corps and fleet data,
 * and a day battle in tactical mode. Every placement helper first wipes the troop record and its
 * tactical row, so nothing from an earlier use of the troop number reaches a test. takeEvents
 * reads the backend's debug log from a position kept across calls and reset by SetUp.
 */
#include "support/tac_unit_fixture.h"

#include <algorithm>
#include <array>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "shell/settings.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"

namespace qorv::test {

namespace {

// Index of the first debug-log line takeEvents has not read yet; it is file-level, so it is shared
// by every test object.
std::size_t gEventsRead = 0;

// A troop made again from nothing: nothing of the troop that had its number stays.
void freshTroop(WORD country, WORD troop) {
    // Bound All reaches any country's record; after the zero fill the record is reported as
    // written.
    BYTE* record = troopRecordAt(country, troop, "test", TroopCountryBound::All);
    ASSERT_NE(record, nullptr);
    std::fill_n(record, kTroopRecordSize, BYTE{0});
    troopRecordWritten(country, troop);
}

void freshTacRow(WORD country, WORD troop) {
    BYTE* tac = troopFieldAt(TroopRecordKind::Tactical, 0, country, troop, "test", TroopCountryBound::All);
    ASSERT_NE(tac, nullptr);
    std::fill_n(tac, kTacTroopRecordSize, BYTE{0});
}

} // namespace

void TacUnitTest::SetUp() {
    CombatTest::SetUp();
    ASSERT_EQ(initTacMap(), 1);
    // The guard holds the scratch directory as the working directory until TearDown resets it, so
    // loadLandTable reads the file written there.
    inScratch_ = std::make_unique<CwdGuard>(scratch("").string());
    // All 80 terrain entries are zero, allowing nothing, except sea and beach.
    std::array<std::uint16_t, 80> flags{};
    flags[kSeaTerrain] = kTerrainShips | kTerrainSubmarines | kTerrainAircraft;
    flags[kBeachTerrain] = kTerrainAircraft | kTerrainOthers | kTerrainLanding;
    writeLandFile(scratch(""), {flags});
    loadLandTable(0);
    ASSERT_EQ(allocCorpsData(), 1);
    ASSERT_EQ(allocFleetData(), 1);
    setUDmode(1);
    setUDdayStep(4); // a day battle
    // The notices close themselves and every code is reported.
    setTacMessPause(0);
    setReportMode(0);
    // Taken last, so takeEvents skips whatever SetUp itself logged.
    gEventsRead = platform::headless::backend().debugLog().size();
}

void TacUnitTest::TearDown() {
    setUDmode(0);
    freeFleetData();
    freeCorpsData();
    inScratch_.reset();
    exitTacMap();
    CombatTest::TearDown();
}

void TacUnitTest::enter(WORD country, WORD troop, WORD unit, BYTE num, WORD x, WORD y, BYTE layer) {
    freshTroop(country, troop);
    // Built only after the wipe, so makeTroop starts from an all-zero record.
    makeTroop(country, troop, unit, num);
    bringIn(country, troop, x, y, layer);
}

void TacUnitTest::bringIn(WORD country, WORD troop, WORD x, WORD y, BYTE layer) {
    // The troop enters the tactical troop table before its tactical row is zeroed; status2 bit
    // 0x02, the position and the layer are then written into it.
    ASSERT_EQ(setTTTtroop(country, troop), 1);
    freshTacRow(country, troop);
    bsetTDstatus2(country, troop, 0x02);
    const WORD at[2] = {x, y};
    setTDposition(country, troop, at);
    setLayer(country, troop, layer);
}

void TacUnitTest::embark(WORD country, WORD troop, WORD unit, WORD carrier, BYTE num) {
    freshTroop(country, troop);
    makeTroop(country, troop, unit, num);
    ASSERT_EQ(setTTTtroop(country, troop), 1);
    freshTacRow(country, troop);
    bsetTDstatus2(country, troop, 0x02);
    // Type 2 and the carry flag mark the troop aboard; the carrier is stored one higher, so
    // carrier troop 1 is kept as 2.
    setTDtype(country, troop, 2);
    setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
    setTDfCarry(country, troop);
}

void TacUnitTest::airborne(WORD country, WORD troop, WORD unit, WORD carrier, WORD x, WORD y, BYTE layer,
                           BYTE num) {
    // Embarked first so it keeps its carrier link; the carry flag is then cleared and the troop
    // put in the air with 300 fuel.
    embark(country, troop, unit, carrier, num);
    resetTDfCarry(country, troop);
    const WORD at[2] = {x, y};
    setTDposition(country, troop, at);
    setLayer(country, troop, layer);
    setTDfuel(country, troop, 300);
}

std::vector<WORD> TacUnitTest::positionOf(WORD country, WORD troop) {
    WORD p[2] = {0, 0};
    getTDposition(country, troop, p);
    return {p[0], p[1]};
}

std::vector<WORD> TacUnitTest::targetPointOf(WORD country, WORD troop) {
    WORD p[2] = {0, 0};
    getTDtarget(country, troop, p, 0);
    return {p[0], p[1]};
}

void TacUnitTest::setLayer(WORD country, WORD troop, BYTE layer) {
    *troopFieldAt(TroopRecordKind::Tactical, tac_troop_field::kLayer, country, troop, "test") = layer;
}

BYTE TacUnitTest::layerOrdered(WORD country, WORD troop) {
    // An ordered layer counts only when either of fUpDown1's top two bits (0xC0) is set; otherwise
    // 0xFF is returned for no order.
    return (getTDfUpDown1(country, troop) & 0xC0) != 0 ? getTDfUpDown2(country, troop) : BYTE{0xFF};
}

std::vector<std::string> TacUnitTest::takeEvents() {
    const auto& log = platform::headless::backend().debugLog();
    std::vector<std::string> events;
    const std::string prefix = "unit event: ";
    for (std::size_t i = gEventsRead; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0) events.push_back(cp932ToUtf8(log[i].substr(prefix.size())));
    // The mark moves to the end, so the next call returns only later events.
    gEventsRead = log.size();
    return events;
}

} // namespace qorv::test
