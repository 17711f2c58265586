#include "strategy/unit_settings.h"

#include <algorithm>
#include <array>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "strategy/movement_map.h"

namespace {

constexpr WORD kUnlimitedFuel = 0xFFFF;

// The smallest range over the troops the test picks.
template <typename Picks>
DWORD smallestRange(WORD country, BYTE speedType, bool lowUse, DWORD cap, Picks picks) {
    const WORD selector = fuelSelector(speedType);
    DWORD best = kUnlimitedRange;
    const WORD troops = getMaxTroop(country);
    for (WORD troop = 0; troop < troops; ++troop) {
        if (!picks(troop)) continue;
        const WORD fuel = getTDfuel(country, troop);
        if (fuel == kUnlimitedFuel) continue;
        DWORD rate = getUDfconv(getTDnoUnit(country, troop), selector);
        if (lowUse) rate >>= 1;
        if (rate == 0) rate = 1;
        best = std::min(best, std::min(cap, (static_cast<DWORD>(fuel) * 10 + rate - 1) / rate));
    }
    return best;
}

} // namespace

WORD fuelSelector(BYTE speedType) {
    if (speedType == 2) return 0x2000;
    if (speedType == 0) return 0x8000;
    return 0x4000;
}

DWORD compFDrange(WORD country, WORD fleet) {
    std::array<bool, kSquadronsPerPower> marked{};
    bool any = false;
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
        marked[corps] =
            checkCpDexistence(country, corps) == 1 && checkCpDsubordFor(country, corps, fleet) == 1;
        any = any || marked[corps];
    }
    if (!any) return kUnlimitedRange;
    return smallestRange(country, getFDtypeSpeed(country, fleet), checkFDlowFuelUse(country, fleet) == 1,
                         kUnlimitedRange, [&](WORD troop) {
                             if (checkTDsubord(country, troop) != 1) return false;
                             const BYTE corps = getTDnoCorps(country, troop);
                             return corps < kSquadronsPerPower && marked[corps];
                         });
}

DWORD compCpDrange(WORD country, WORD corps) {
    return smallestRange(country, getCpDtypeSpeed(country, corps), checkCpDlowFuelUse(country, corps) == 1,
                         kSquadronRangeCap,
                         [&](WORD troop) { return checkTDsubordFor(country, troop, corps) == 1; });
}

// The fleet settings dialog is not written yet: nothing is shown.
void openFDinfoFromMap(HWND, WORD, LPARAM) {}

// The squadron settings dialog is not written yet: nothing is shown.
void openCpDinfoFromMap(HWND, WORD, LPARAM) {}

// The overrun dialog is not written yet: the division is given no order.
int openOverrunDialog(HWND, WORD, WORD) {
    return 0;
}
