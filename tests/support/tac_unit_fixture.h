// A battle for the unit operation tests: the combat fixture's troops and weapons in a running
// battle with its troop table, its map and terrain rules, and the unit events shown to the player
// read back from the event trace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/combat_fixture.h"
#include "support/env_guard.h"

namespace qorv::test {

// Terrain codes of the battle map's terrain set 0.
inline constexpr BYTE kSeaTerrain = 0;
inline constexpr BYTE kBeachTerrain = 1; // allows a landing

// A day battle at sea (mode 1, day step 4) with the squadron and fleet tables as well.
class TacUnitTest : public CombatTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A troop in the battle, made afresh: in the tactical troop table, entered on the map at
    // {x, y} and class.
    static void enter(WORD country, WORD troop, WORD unit, BYTE num, WORD x, WORD y, BYTE layer);
    // A troop already made (a squadron's ship, say) brought into the battle with a fresh tactical
    // row: in the tactical troop table, entered on the map at {x, y} and class.
    static void bringIn(WORD country, WORD troop, WORD x, WORD y, BYTE layer);
    // An aircraft troop of num aircraft, made afresh, aboard carrier (same country), loaded and in
    // the table.
    static void embark(WORD country, WORD troop, WORD unit, WORD carrier, BYTE num = 1);
    // An aircraft troop of the carrier's in the air at {x, y} and class, with 300 fuel.
    static void airborne(WORD country, WORD troop, WORD unit, WORD carrier, WORD x, WORD y, BYTE layer,
                         BYTE num = 1);
    // The troop's map position and its target point of slot 0, as {x, y}.
    static std::vector<WORD> positionOf(WORD country, WORD troop);
    static std::vector<WORD> targetPointOf(WORD country, WORD troop);
    static void setLayer(WORD country, WORD troop, BYTE layer);
    // The layer the troop was sent to (moveTDcPosition), 0xFF for none.
    static BYTE layerOrdered(WORD country, WORD troop);
    // The unit events traced since the last call, as "line1" or "line1 / line2" (UTF-8).
    static std::vector<std::string> takeEvents();

  private:
    std::unique_ptr<CwdGuard> inScratch_;
};

} // namespace qorv::test
