#include "tactics/tactical_air_orders.h"

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "strategy/map_geometry.h"
#include "tactics/tactical_ai.h"

namespace {

constexpr WORD kAirfieldBuilding = 1;
constexpr WORD kPortBuilding = 2;
constexpr WORD kNoCorpsOfBerth = 96;

POINT positionOf(WORD country, WORD troop) {
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    return {at[0], at[1]};
}

} // namespace

int autoEmbarkAirUnits(WORD country, WORD troop) {
    const BYTE selBase = getUDselBase();
    if (selBase != 0) {
        const WORD base = static_cast<WORD>(selBase - 1);
        if (getBDnoCountry(base) == country) {
            const WORD building =
                getUDairKind(getTDnoUnit(country, troop)) == 1 ? kPortBuilding : kAirfieldBuilding;
            if (checkBdDenter(base, building) == 1 && checkBdDbreak(base, building) == 0) {
                setTDtype(country, troop, kAtBaseType);
                setTDnoCorps(country, troop, base);
                setTDnoCarrier(country, troop, static_cast<WORD>(0x8000 | (building + 1)));
                return 1;
            }
        }
    }
    const POINT from = positionOf(country, troop);
    bool found = false;
    WORD nearest = 0;
    int best = 0;
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        if (unit.troop == troop || checkTDenter(country, unit.troop) == 0 ||
            checkTrooptoCarrier(country, troop, unit.troop, 1) == 0)
            continue;
        int code = 0;
        const int distance = getDistanceDirection(from, positionOf(country, unit.troop), &code);
        if (!found || distance < best) {
            found = true;
            best = distance;
            nearest = unit.troop;
        }
    }
    if (!found) return 0;
    setTDtype(country, troop, kAboardType);
    setTDnoCorps(country, troop, kNoCorpsOfBerth);
    setTDnoCarrier(country, troop, static_cast<WORD>(nearest + 1));
    return 1;
}
