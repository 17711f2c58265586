// A small battle for the set-up, landing and overrun entry tests: the tiny scenario's countries 0
// and 1 at war on the strategic day, with the base map of base 0 (headquarters at cell (10, 10),
// airfield (20, 12), port (30, 14)) over land and a sea to the south.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/win/types.h"
#include "support/tac_unit_fixture.h"
#include "support/tactical_map_fixture.h"

namespace qorv::test {

// Terrain codes of the small battle map's set.
inline constexpr BYTE kBattleSea = 0;
inline constexpr BYTE kBattleBeach = 1; // allows a landing
inline constexpr BYTE kBattleLand = 2;

// Land above row 12 with a beach cell at (10, 11) that has sea below and to its right; sea from row
// 12 down. Ships come in at (30, 40) from direction 0 (no other ship entry is set); divisions from
// direction 0 on the sea (which they may not enter) and from every other direction at (40, 5).
TacMapSpec smallBattleMap();

class BattleSetupTest : public TacUnitTest {
  protected:
    void SetUp() override;
    // No accessor reported a range error.
    void TearDown() override;

    // Loads the map as the battle's map.
    void useMap(const TacMapSpec& map);
    // A battle at the base, with an empty troop table.
    static void baseBattle(WORD base);
    // A unit stationed at the base with the strategic action.
    static WORD station(WORD country, WORD troop, WORD type, WORD base, BYTE action);
    // A fleet of one squadron of the ships' types at the strategic point.
    static WORD fleetOf(WORD country, std::initializer_list<WORD> types, DWORD at);
    static std::vector<WORD> at(WORD country, WORD troop) { return positionOf(country, troop); }
};

} // namespace qorv::test
