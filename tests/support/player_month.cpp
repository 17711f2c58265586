#include "support/player_month.h"

#include <algorithm>

#include "data/fleet_table.h"
#include "data/production_lines.h"
#include "data/troop_records.h"
#include "nations/fleet_reorganisation.h"
#include "nations/offensives.h"
#include "nations/production_choice.h"
#include "shipyard/deployment_rules.h"
#include "shipyard/fuel_loading.h"

namespace qorv::test {

namespace {

// Air units and divisions country 0 forms a month at most: its troop records are shared with what
// the days bring.
constexpr int kMonthlyAirUnits = 8;
constexpr int kMonthlyDivisions = 4;

} // namespace

void playPlayerMonth(PlayerMonthDeeds& deeds) {
    for (WORD kind = 0; kind < 2; ++kind) {
        for (WORD line = 0; line < kProductionLines; ++line) {
            if (getPLno(0, kind, line) != 0) continue;
            chooseCompProduct(0, kind, line);
            if (getPLno(0, kind, line) != 0) ++deeds.linesFilled;
        }
    }
    deeds.divisionsRaised += deployDivisions(0, std::min(kMonthlyDivisions, undeployedDivisions(0)));
    int units = 0;
    for (BYTE kind : stockAircraftKinds(0)) {
        for (WORD type : stockAircraftTypes(0, kind)) {
            for (DWORD n = airDeployLimit(0, type, kHomeBaseDestination); n > 0 && units < kMonthlyAirUnits;
                 n = airDeployLimit(0, type, kHomeBaseDestination)) {
                if (deployAirUnit(0, type, kHomeBaseDestination, n) == kNoTroopNumber) break;
                ++units;
            }
        }
    }
    deeds.airUnitsFormed += units;
    reorganizeCompFleets(0);
    // The fuel loading window's 全 aboard and 決定 for each fleet in port, at the base it lies at.
    for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet) {
        if (checkFDexistence(0, fleet) != 1 || checkFDstay(0, fleet) != 1) continue;
        DWORD at = 0;
        getFDposition(0, fleet, &at);
        FuelLoad load = gatherFuelLoad(fleet, static_cast<WORD>(at & 0xFFFF));
        if (load.unitCount == 0 || load.stock == 0) continue;
        pressFuelButton(load, kFuelAllAboard);
        acceptFuelLoad(load);
        ++deeds.fleetsFuelled;
    }
    launchCompOffensive(0);
}

} // namespace qorv::test
