/*
 * Builds the computer-player order tests on the battle fixture. SetUp puts countries 0 and 1 at
 * relation 3 toward each other and empties the AI memory, and TearDown empties the run's unit and
 * target lists before the base fixture's own teardown. The helpers place troops through the base
 * fixture's enter and embark, and a guard renames the heavy bomber for as long as it lives.
 */
#include "support/tac_ai_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "tactics/tactical_ai.h"
#include "tactics/tactical_ai_memory.h"

namespace qorv::test {

namespace {

void nameHeavyBomber(const std::string& utf8) {
    BYTE* name = pgetUDsName(combat_unit::kHeavyBomber);
    const std::string bytes = utf8ToCp932(utf8);
    // Zero-filled first so no byte of a longer earlier name stays; the CP932 bytes are cut at
    // kUnitNameSize.
    std::fill_n(name, kUnitNameSize, BYTE{0});
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), kUnitNameSize), name);
    // The event references are resolved again so they look the type up by its new name.
    resolveEventReferences();
}

} // namespace

int lowestDraw(int lo, int) {
    return lo;
}

int highestDraw(int, int hi) {
    return hi;
}

SpecialBomberName::SpecialBomberName() {
    nameHeavyBomber("B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ");
}

SpecialBomberName::~SpecialBomberName() {
    // Setting the other name and resolving again is what makes the references forget the special
    // type.
    nameHeavyBomber("重酉");
}

void TacAITest::SetUp() {
    BattleSetupTest::SetUp();
    setUDselBase(0);
    setUDweather(0);
    setUDflag8(0);
    setUDflag15(0);
    setCDdiplo(0, 1, 3);
    setCDdiplo(1, 0, 3);
    clearTacAIMemory();
}

void TacAITest::TearDown() {
    clearTacAIUnits();
    setTacAITargets({});
    BattleSetupTest::TearDown();
}

WORD TacAITest::fleetInBattle(WORD* fleet) {
    *fleet = fleetOf(1, {combat_unit::kShip, combat_unit::kShip}, 0);
    const WORD corps = getFDnoFlagship(1, *fleet);
    std::vector<TacAIUnit> units;
    for (const WORD t : listTroopsOf(1, corps, 0)) {
        // Each troop of the squadron must enter the tactical troop table; status2 bit 0x02 and the
        // position then put it in the battle.
        EXPECT_EQ(setTTTtroop(1, t), 1);
        bsetTDstatus2(1, t, 0x02);
        const WORD at[2] = {224, 224};
        setTDposition(1, t, at);
        units.push_back({4, t});
    }
    setTacAIUnits(units);
    return corps;
}

void TacAITest::carrierWithFighter(WORD c, WORD e) {
    enter(c, 1, combat_unit::kDeckCarrier, 2, 100, 100, 4);
    embark(c, 2, combat_unit::kCarried, 1);
    for (WORD t : {5, 6}) {
        enter(e, t, combat_unit::kShip, 1, 400, 400, 4);
        bsetTDsAttack(e, t, 0x08);
    }
}

bool TacAITest::newOrder(WORD country, WORD troop) {
    return (getTDstatus(country, troop) & 0x40) != 0;
}

} // namespace qorv::test
