/*
 * Counts a country's forces fresh on each call by walking its troop table, adding for aircraft and
 * transports the stock held per unit type, and for transports also the capacity of the bases it
 * holds. Nothing is cached or stored, so the counts follow the tables as they stand at the moment
 * of the call.
 */
#include "data/force_counts.h"

#include "data/base_table.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_table.h"
#include "data/unit_types.h"

namespace {

// The summed strength of the country's existing troops whose unit kind passes the test.
template <typename KindTest> DWORD sumTroopStrength(WORD country, KindTest test) {
    // Only troops whose existence check gives exactly 1 count; the kind tested is that of the unit
    // type the troop uses, and each passing troop adds its getTDnum.
    DWORD total = 0;
    const WORD troops = getMaxTroop(country);
    for (WORD troop = 0; troop < troops; ++troop) {
        if (checkTDexistence(country, troop) == 1 && test(getUDtype(getTDnoUnit(country, troop))))
            total += getTDnum(country, troop);
    }
    return total;
}

} // namespace

DWORD countCDaircraft(WORD country) {
    DWORD total = 0;
    // Stock is taken only for unit types whose owning country is this one, so aircraft types made
    // by others add nothing here.
    for (WORD type = 0; type < kUnitTypeCount; ++type) {
        if (getUDfCountry(type) == country && isAircraftKind(getUDtype(type)))
            total += getPNnum(country, type);
    }
    return total + sumTroopStrength(country, [](BYTE kind) { return isAircraftKind(kind); });
}

WORD countCDtransports(WORD country) {
    DWORD total = 0;
    // kScenarioUnitTypes means the country makes no transport: that number is a type of the
    // shipyard's, not one.
    const WORD transport = searchUDkind144(country);
    // The shipyard stock counts only when the search found a real transport type below
    // kScenarioUnitTypes.
    if (transport < kScenarioUnitTypes) total += getPNnum(country, transport);
    total += sumTroopStrength(country, [](BYTE kind) { return kind == kTransportKind; });
    // Bases are walked up to the scenario's base count; only existing bases whose owner is this
    // country add their transport capacity.
    const WORD bases = getSDnumBase();
    for (WORD base = 0; base < bases; ++base) {
        if (checkBDexistence(base) == 1 && getBDnoCountry(base) == country) total += getBDtrans(base);
    }
    return static_cast<WORD>(total);
}

WORD countCDwarships(WORD country) {
    return static_cast<WORD>(
        sumTroopStrength(country, [](BYTE kind) { return isShipKind(kind) && kind != kTransportKind; }));
}

DWORD sumCDgroundStrength(WORD country) {
    DWORD total = 0;
    const WORD troops = getMaxTroop(country);
    for (WORD troop = 0; troop < troops; ++troop) {
        // Divisions count their first-section endurance (section 0), not getTDnum as the other
        // counters do.
        if (checkTDexistence(country, troop) == 1 && getUDtype(getTDnoUnit(country, troop)) == kDivisionKind)
            total += getTDendurance(country, troop, 0);
    }
    return total;
}
