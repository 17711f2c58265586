// The computer player's order steps under test: the small battle (support/battle_setup_fixture.h)
// with countries 0 and 1 at war, fair weather, neither of the player's automatic switches on and
// an empty threat map; the run's unit and target lists are emptied after each test.
#pragma once

#include "platform/win/types.h"
#include "shell/random.h"
#include "support/battle_setup_fixture.h"

namespace qorv::test {

// Every draw answered with the low (or the high) end of its range while the hook lives.
int lowestDraw(int lo, int hi);
int highestDraw(int lo, int hi);
class RangeHook {
  public:
    explicit RangeHook(RandomRangeHook hook) { setRandomRangeHookForTest(hook); }
    ~RangeHook() { setRandomRangeHookForTest(nullptr); }
    RangeHook(const RangeHook&) = delete;
    RangeHook& operator=(const RangeHook&) = delete;
};

// The heavy bomber (combat_unit::kHeavyBomber) bears the name of the special unit type while the
// guard lives: the event references find it, and forget it again afterwards.
class SpecialBomberName {
  public:
    SpecialBomberName();
    ~SpecialBomberName();
    SpecialBomberName(const SpecialBomberName&) = delete;
    SpecialBomberName& operator=(const SpecialBomberName&) = delete;
};

class TacAITest : public BattleSetupTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Country 1's fleet of one squadron of two ships in the battle at {224, 224} (sector 27), in
    // the run's list as class 4; its squadron, and the fleet in *fleet.
    WORD fleetInBattle(WORD* fleet);
    // Country c's carrier (troop 1) with a fighter aboard (troop 2), and two enemies of country e
    // on the map out of sight (troops 5 and 6), so that scouting is wanted.
    void carrierWithFighter(WORD c, WORD e);
    // Whether the troop's new-order bit (status 0x40) is set.
    static bool newOrder(WORD country, WORD troop);
};

} // namespace qorv::test
