/*
 * Builds the small battle's world for the set-up, landing and overrun tests: a 64 by 64 map of
 * land over sea with one beach, a terrain rules file giving each code the kinds of unit it lets
 * in, and the strategic day with countries 0 and 1 at diplomatic value 3 towards each other. SetUp
 * writes the rules before loading the map, then sets the day's mode, diplomacy, weather and day
 * step. The helpers then pick the battle's base with an empty troop table, station units there or
 * build a fleet of one squadron. TearDown fails the test when any accessor reported an error.
 */
#include "support/battle_setup_fixture.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "support/test_env.h"

namespace qorv::test {

TacMapSpec smallBattleMap() {
    TacMapSpec map;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            map.set(x, y, y >= 12 ? kBattleSea : kBattleLand);
    // The beach sits in the last land row, directly above the sea.
    map.set(10, 11, kBattleBeach);
    // Turning the cell right of the beach into sea gives the beach sea on two sides.
    map.set(11, 11, kBattleSea);
    // Each entry packs x in its low byte and y in its high byte: 30 | 40 << 8 = 0x281E is the cell
    // (30, 40).
    map.shipEntries = {static_cast<std::uint16_t>(30 | 40 << 8), 0, 0, 0, 0, 0, 0, 0};
    map.divisionEntries.fill(static_cast<std::uint16_t>(40 | 5 << 8));
    // Written after the fill, so only direction 0 differs: (20, 50) lies in the sea, since every
    // row from 12 down is sea.
    map.divisionEntries[0] = static_cast<std::uint16_t>(20 | 50 << 8);
    return map;
}

void BattleSetupTest::SetUp() {
    TacUnitTest::SetUp();
    std::array<std::uint16_t, 80> flags{};
    // Only the sea takes ships and submarines, and only the beach allows a landing; aircraft may
    // use every code.
    flags[kBattleSea] = kTerrainShips | kTerrainSubmarines | kTerrainAircraft;
    flags[kBattleBeach] = kTerrainAircraft | kTerrainOthers | kTerrainLanding;
    flags[kBattleLand] = kTerrainAircraft | kTerrainOthers;
    // The same rules by night (sets 4-7) as by day.
    writeLandFile(scratch(""), std::vector<std::array<std::uint16_t, 80>>(8, flags));
    useMap(smallBattleMap());
    // The set-up runs from the strategic day, before the battle mode.
    setUDmode(0);
    // Set in both directions, one value for each country's side of the pair.
    setCDdiplo(0, 1, 3);
    setCDdiplo(1, 0, 3);
    setUDweather(0);
    setUDdayStep(4);
}

void BattleSetupTest::TearDown() {
    EXPECT_TRUE(reportedErrors().empty()) << ::testing::PrintToString(reportedErrors());
    TacUnitTest::TearDown();
}

void BattleSetupTest::useMap(const TacMapSpec& map) {
    writeTacMapFile(scratch(""), {map});
    loadTacMap(0);
    // A failed assertion here leaves only this helper, not the calling test, which keeps running
    // on an unloaded map.
    ASSERT_EQ(checkMCmapLoaded(), 1);
}

void BattleSetupTest::baseBattle(WORD base) {
    // The base is stored one above its number, so base 0 is written as 1.
    setUDselBase(static_cast<BYTE>(base + 1));
    clearTTT();
}

// The troop number given is made, set to troop type 4 with the base in its corps field, and
// returned unchanged.
WORD BattleSetupTest::station(WORD country, WORD troop, WORD type, WORD base, BYTE action) {
    makeTroop(country, troop, type);
    setTDtype(country, troop, 4);
    setTDnoCorps(country, troop, base);
    setTDstrAction(country, troop, action);
    return troop;
}

// The fleet and its one squadron share the strategic point; each listed type becomes one troop of
// number 1 in that squadron.
WORD BattleSetupTest::fleetOf(WORD country, std::initializer_list<WORD> types, DWORD at) {
    const WORD fleet = newFleetData(country);
    bresetFDstatus(country, fleet, 0x08);
    setFDposition(country, fleet, &at);
    const WORD corps = newCorpsData(country, fleet);
    bresetCpDstatus(country, corps, 0x02);
    setCpDposition(country, corps, &at);
    for (WORD type : types) {
        const WORD troop = newTroopData(country, corps, type);
        setTDnum(country, troop, 1);
        // Only the first troop made becomes the flagship: once it is recorded, the value is below
        // kNoSquadron.
        if (getCpDnoFlagship(country, corps) >= kNoSquadron) setCpDnoFlagship(country, corps, troop);
    }
    setFDnoFlagship(country, fleet, static_cast<BYTE>(corps));
    return fleet;
}

} // namespace qorv::test
