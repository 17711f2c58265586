#include "data/troop_lifecycle.h"

#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"

BYTE getTDmaxScoutSkil(WORD country, WORD troop) {
    constexpr BYTE kFixedSurfaceSearch = 0x40;
    constexpr BYTE kFixedSurfaceSkill = 60;
    if (!checkTroopIndex(country, troop, "getTDmaxScoutSkil", TroopCountryBound::All)) return 0;
    if ((getTDfScout(country, troop) & kFixedSurfaceSearch) != 0) return kFixedSurfaceSkill;
    return getUDscWat(getTDnoUnit(country, troop));
}

// Destroying a troop needs the carried-troop lists, the loss rules of a battle and the squadron
// refresh, none of which is built yet: until then the troop is left as it is.
void killTroopData(WORD, WORD, int) {}
