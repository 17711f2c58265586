#include "strategy/unit_moves.h"

#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"
#include "strategy/unit_notices.h"

namespace {

constexpr BYTE kCruise = 1;
constexpr WORD kCarrierIsBuilding = 0x8000;

// The position of a unit in port: the base in both halves.
DWORD portPosition(WORD base) {
    return base | static_cast<DWORD>(base) << 16;
}

// A unit in port keeps its base number in the low half of its position; at sea it needs the
// base's map point instead.
DWORD pointOfPort(DWORD position) {
    WORD xy[2] = {};
    getBDposition(static_cast<WORD>(position & 0xFFFF), xy);
    return xy[0] | static_cast<DWORD>(xy[1]) << 16;
}

} // namespace

void putFDinPort(WORD country, WORD fleet, WORD base) {
    bresetFDstatus(country, fleet, kFleetNotDeployed);
    bsetFDstatus(country, fleet, kFleetInPort);
    const DWORD port = portPosition(base);
    setFDposition(country, fleet, &port);
}

void putCpDinPort(WORD country, WORD corps, WORD base) {
    bresetCpDstatus(country, corps, kCorpsNotDeployed);
    bsetCpDstatus(country, corps, kCorpsInPort);
    const DWORD port = portPosition(base);
    setCpDposition(country, corps, &port);
}

void returnFDtoBase(WORD country, WORD fleet) {
    if (checkFDexistence(country, fleet) == 0) return;
    const WORD home = getCDnoBase(country);
    putFDinPort(country, fleet, home);
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        putCpDinPort(country, corps, home);
}

void returnCpDtoBase(WORD country, WORD corps) {
    if (checkCpDexistence(country, corps) == 0) return;
    putCpDinPort(country, corps, getCDnoBase(country));
}

void stopFDmove(WORD country, WORD fleet) {
    if (checkFDexistence(country, fleet) == 0) return;
    if (checkFDstay(country, fleet) == 1) {
        DWORD position = 0;
        getFDposition(country, fleet, &position);
        position = pointOfPort(position);
        setFDposition(country, fleet, &position);
        bresetFDstatus(country, fleet, kFleetInPort);
    }
    for (WORD i = 0; i < kStrTargetCount; ++i)
        setFDstrTarget(country, fleet, i, &kNoStrTarget);
    setFDlongMove(country, fleet, 0);
    setFDstrDirection(country, fleet, 0);
    setFDtypeSpeed(country, fleet, kCruise);
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        bresetCpDstatus(country, corps, kCorpsInPort);
}

void stopCpDmove(WORD country, WORD corps) {
    if (checkCpDexistence(country, corps) == 0) return;
    if (checkCpDstay(country, corps) == 1) {
        DWORD position = 0;
        getCpDposition(country, corps, &position);
        position = pointOfPort(position);
        setCpDposition(country, corps, &position);
        bresetCpDstatus(country, corps, kCorpsInPort);
    }
    for (WORD i = 0; i < kStrTargetCount; ++i)
        setCpDstrTarget(country, corps, i, &kNoStrTarget);
    setCpDlongMove(country, corps, 0);
    setCpDstrDirection(country, corps, 0);
    setCpDtypeSpeed(country, corps, kCruise);
}

void loadTDonCarrier(WORD country, WORD troop, WORD carrier) {
    setTDnoCorps(country, troop, kAboardCorps);
    setTDtype(country, troop, kAboardType);
    setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
}

namespace {

void markThink(WORD country, WORD corps, BYTE bits) {
    bsetCpDcompThink(country, corps, bits);
    const BYTE fleet = getCpDnoFleet(country, corps);
    if (fleet < kFleetsPerCountry) bsetFDcompThink(country, fleet, bits);
}

// A squadron in a fleet that does not move on its own takes the fleet's battle speed.
void adjustSquadronSpeed(WORD country, WORD corps) {
    if (checkCpDsubord(country, corps) != 0 && checkCpDindepend(country, corps) == 0)
        adjustTacFlCpSpeed(country, getCpDnoFleet(country, corps), 1);
    else
        adjustTacFlCpSpeed(country, corps, 0);
}

} // namespace

void markCpDlossThink(WORD country, WORD troop) {
    markThink(country, getTDnoCorps(country, troop), kThinkLoss);
}

void markCarrierLossThink(WORD country, WORD troop) {
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier == 0 || (carrier & kCarrierIsBuilding) != 0) return;
    markThink(country, getTDnoCorps(country, static_cast<WORD>(carrier - 1)), kThinkCarrierLoss);
}

void updateCpDspeedOnDamage(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    const WORD before = getCpDmaxSpeed(country, corps);
    compCpDmaxSpeed(country, corps);
    const WORD after = getCpDmaxSpeed(country, corps);
    if (after == before) return;
    if (country == 0 && after == 0)
        showUnitEventMessage(getWindowHandle(0), 0, 0, country, troop, kUnitEventImmobile);
    adjustSquadronSpeed(country, corps);
}

void refreshFlCpSpeed(WORD country, WORD fleet, WORD squadron) {
    if (squadron < kSquadronsPerPower && checkCpDexistence(country, squadron) != 0) {
        compCpDmaxSpeed(country, squadron);
        adjustSquadronSpeed(country, squadron);
    } else if (fleet < kFleetsPerCountry && checkFDexistence(country, fleet) != 0) {
        adjustTacFlCpSpeed(country, fleet, 1);
    }
}
