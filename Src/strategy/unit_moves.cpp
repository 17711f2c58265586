#include "strategy/unit_moves.h"

#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"

namespace {

constexpr BYTE kFleetNotDeployed = 0x08;
constexpr BYTE kFleetInPort = 0x80;
constexpr BYTE kCorpsNotDeployed = 0x02;
constexpr BYTE kCorpsInPort = 0x10;
constexpr DWORD kNoStrTarget = 0xF0C0F0C0;
constexpr WORD kStrTargets = 5;
constexpr BYTE kCruise = 1;

DWORD homePort(WORD country) {
    const DWORD home = getCDnoBase(country);
    return home | home << 16;
}

std::vector<WORD> squadronsOf(WORD country, WORD fleet) {
    std::vector<WORD> keys(kSquadronListCapacity);
    keys.resize(static_cast<std::size_t>(getCpDlistSubordFor(country, fleet, keys, 0)));
    for (WORD& key : keys)
        key &= 0x0FFF;
    return keys;
}

// A unit in port keeps its base number in the low half of its position; at sea it needs the
// base's map point instead.
DWORD pointOfPort(DWORD position) {
    WORD xy[2] = {};
    getBDposition(static_cast<WORD>(position & 0xFFFF), xy);
    return xy[0] | static_cast<DWORD>(xy[1]) << 16;
}

} // namespace

void returnFDtoBase(WORD country, WORD fleet) {
    if (checkFDexistence(country, fleet) == 0) return;
    bresetFDstatus(country, fleet, kFleetNotDeployed);
    bsetFDstatus(country, fleet, kFleetInPort);
    const DWORD port = homePort(country);
    setFDposition(country, fleet, &port);
    for (WORD corps : squadronsOf(country, fleet)) {
        bresetCpDstatus(country, corps, kCorpsNotDeployed);
        bsetCpDstatus(country, corps, kCorpsInPort);
        setCpDposition(country, corps, &port);
    }
}

void returnCpDtoBase(WORD country, WORD corps) {
    if (checkCpDexistence(country, corps) == 0) return;
    bresetCpDstatus(country, corps, kCorpsNotDeployed);
    bsetCpDstatus(country, corps, kCorpsInPort);
    const DWORD port = homePort(country);
    setCpDposition(country, corps, &port);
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
    for (WORD i = 0; i < kStrTargets; ++i)
        setFDstrTarget(country, fleet, i, &kNoStrTarget);
    setFDlongMove(country, fleet, 0);
    setFDstrDirection(country, fleet, 0);
    setFDtypeSpeed(country, fleet, kCruise);
    for (WORD corps : squadronsOf(country, fleet))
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
    for (WORD i = 0; i < kStrTargets; ++i)
        setCpDstrTarget(country, corps, i, &kNoStrTarget);
    setCpDlongMove(country, corps, 0);
    setCpDstrDirection(country, corps, 0);
    setCpDtypeSpeed(country, corps, kCruise);
}

void loadTDonCarrier(WORD country, WORD troop, WORD carrier) {
    constexpr WORD kAboard = 225;
    constexpr BYTE kAboardType = 2;
    setTDnoCorps(country, troop, kAboard);
    setTDtype(country, troop, kAboardType);
    setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
}
