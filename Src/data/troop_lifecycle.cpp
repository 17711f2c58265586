#include "data/troop_lifecycle.h"

#include <algorithm>
#include <vector>

#include "command/fleet_organisation.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"

namespace {

constexpr WORD kCarriedListSize = 2040;
constexpr BYTE kShipKinds = 0xA0; // surface ships and submarines

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// The record stays until the day step wipes it; only its state goes now.
void destroyTroop(WORD country, WORD troop) {
    bresetTDstatus(country, troop, 0xFF);
    bresetTDstatus2(country, troop, 0xFF);
    bresetTDstatus3(country, troop, 0xFF);
    setTDdeleteFlag(country, troop);
}

} // namespace

BYTE getTDmaxScoutSkil(WORD country, WORD troop) {
    constexpr BYTE kFixedSurfaceSearch = 0x40;
    constexpr BYTE kFixedSurfaceSkill = 60;
    if (!checkTroopIndex(country, troop, "getTDmaxScoutSkil", TroopCountryBound::All)) return 0;
    if ((getTDfScout(country, troop) & kFixedSurfaceSearch) != 0) return kFixedSurfaceSkill;
    return getUDscWat(getTDnoUnit(country, troop));
}

void killTroopData(WORD country, WORD troop, int refresh) {
    if (!checkTroopIndex(country, troop, "killTroopData")) return;
    const BYTE mode = getUDmode();
    // What it carries is taken as on the strategic map, whatever the battle has on the map.
    std::vector<WORD> carried(kCarriedListSize);
    setUDmode(0);
    const WORD count = listTDcarried(country, troop, carried.data(), 0);
    setUDmode(mode);
    carried.resize(std::min<WORD>(count, kCarriedListSize));

    const BYTE kind = kindOf(country, troop);
    // Aircraft and divisions lead no squadron: there is nothing to bring up to date.
    if ((kind & 0x40) != 0 || kind == 1) refresh = 0;

    for (WORD key : carried) {
        const auto kc = static_cast<WORD>(key >> 12);
        const auto kt = static_cast<WORD>(key & 0x0FFF);
        const BYTE kk = kindOf(kc, kt);
        const bool ship = (kk & kShipKinds) != 0;
        const WORD corps = getTDnoCorps(kc, kt);
        if (mode == 1) {
            // In battle, what has left the carrier or never came with it goes on by itself.
            if ((checkTDenter(kc, kt) == 1 && checkTDfCarry(kc, kt) == 0) || checkTDnonEnter(kc, kt) == 1) {
                setTDnoCarrier(kc, kt, 0);
                continue;
            }
            addUDlossCount(kc, kk, kk == 1 ? getTDendurance(kc, kt, 0) : getTDnum(kc, kt));
        }
        destroyTroop(kc, kt);
        if (refresh == 1 && ship) refreshCorpsData(kc, corps);
    }

    if (getTDtype(country, troop) == 3) refresh = 0;
    const WORD corps = getTDnoCorps(country, troop);
    const WORD fleet = refresh == 1 ? getCpDnoFleet(country, corps) : kNoFleet;
    destroyTroop(country, troop);
    if (refresh != 1) return;
    const BYTE admiral = fleet < kFleetsPerCountry ? getFDnoAdmiral(country, fleet) : 0;
    // A fleet that went down with its last ship in battle loses its admiral too.
    if (refreshCorpsData(country, corps) == 0 && fleet < kFleetsPerCountry &&
        checkFDexistence(country, fleet) == 0 && mode == 1 && admiral != 0)
        setADstatus(static_cast<WORD>(admiral - 1), 3);
}
