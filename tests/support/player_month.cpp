#include "support/player_month.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "nations/national_affairs.h"
#include "nations/offensives.h"
#include "nations/production_choice.h"
#include "platform/win/common_controls.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shipyard/deployment_rules.h"
#include "shipyard/fuel_loading.h"
#include "strategy/command_bar.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/map_candidates.h"
#include "strategy/map_geometry.h"
#include "strategy/unit_moves.h"
#include "tactics/air_sortie.h"

namespace qorv::test {

namespace {

// Air units and divisions country 0 forms a month at most: its troop records are shared with what
// the days bring.
constexpr int kMonthlyAirUnits = 8;
constexpr int kMonthlyDivisions = 4;
// An aircraft keeps its fixed guns in weapon slots 0 and 1 and the loads it chooses from after them;
// hit chances are by target class, class 1 a base or a division.
constexpr WORD kFirstLoadSlot = 2;
constexpr WORD kBaseTargetClass = 1;
// Air units kept within reach of an enemy airfield that the enemy could strike the capital from.
constexpr int kWatchUnits = 4;
constexpr int kUnlimitedUnits = 0x7FFFFFFF;

// An air unit standing at a base.
bool isBasedAircraft(WORD country, WORD troop) {
    return getTDtype(country, troop) == kAtBaseType && isAircraftKind(getUDtype(getTDnoUnit(country, troop)));
}

// The map's distance between two bases in nautical miles, as the air attack order measures it.
DWORD milesApart(WORD a, WORD b) {
    const DWORD p = getBDpositionPoint(a), q = getBDpositionPoint(b);
    int code = 0;
    const int cells = getMapDistance({static_cast<LONG>(p & 0xFFFF), static_cast<LONG>(p >> 16)},
                                     {static_cast<LONG>(q & 0xFFFF), static_cast<LONG>(q >> 16)}, &code);
    return mapMiles(static_cast<DWORD>(cells));
}

bool fairWeatherAt(WORD base) {
    WORD xy[2] = {};
    getBDposition(base, xy);
    return getWeatherAt(xy) <= 1;
}

// The unit settings' armament choice for a strike on a base: the load slot (2 to 6) of bombs whose
// power, count and hit chance against a base give the most; the load stays when the type has none.
void loadBombsForBase(WORD troop) {
    const WORD type = getTDnoUnit(0, troop);
    int best = -1;
    DWORD bestValue = 0;
    for (WORD slot = kFirstLoadSlot; slot < kWeaponSlotCount; ++slot) {
        const WORD no = getUDwpNo(type, slot);
        if (no == 0) continue;
        const WORD armament = static_cast<WORD>(no - 1);
        if (getWDtype(armament) != kArmamentBomb) continue;
        const DWORD value = DWORD{getWDgunAttPower(armament, 0)} * getUDwpNum(type, slot) *
                            getWDgunHitPower(armament, kBaseTargetClass, 0);
        if (value > bestValue) {
            bestValue = value;
            best = slot;
        }
    }
    // The player's month runs on the strategic map, where a load is never refused.
    if (best >= 0 && getTDkGunHead(0, troop, 0) != best)
        (void)changeTDpack(0, troop, static_cast<BYTE>(best));
}

bool atWarWithPlayer(BYTE owner) {
    return owner != 0 && owner < getSDnumCountry() && getCDdiplo(0, owner) == kRelationWar;
}

// The air move order's rules (an airfield in use, the range, fair weather there) bring idle air
// units (at most `limit`) forward to the own airfield nearest the target from which their radius
// reaches it; one that reaches it from where it stands waits there.
void bringForward(WORD target, PlayerMonthDeeds& deeds, int limit = kUnlimitedUnits) {
    const WORD bases = liveBases();
    int moved = 0;
    forEachExistingTroop(0, [&](WORD t) {
        if (moved >= limit || !isBasedAircraft(0, t) || getTDstrAction(0, t) != 0) return;
        const WORD at = getTDnoCorps(0, t);
        if (at >= bases || compStrikeRadius(getTDfuel(0, t)) >= milesApart(at, target)) return;
        // A seaplane lands at port facilities, any other at an airfield.
        const bool seaplane = getUDairKind(getTDnoUnit(0, t)) == 1;
        WORD best = bases;
        for (WORD f = 0; f < bases; ++f) {
            if (f == at || getBDnoCountry(f) != 0 || !fairWeatherAt(f) ||
                (seaplane ? checkEnablePort(f) : checkEnableAirport(f)) == 0)
                continue;
            const DWORD strike = milesApart(f, target);
            if (compStrikeRadius(getTDfuel(0, t)) < strike || getTDfuel(0, t) < milesApart(at, f)) continue;
            if (best == bases || strike < milesApart(best, target)) best = f;
        }
        if (best == bases) return;
        setTDactionMoveTo(0, t, kCandidateBase, best);
        ++deeds.airMoves;
        ++moved;
    });
}

// Against the day an enemy's bombers stand there: a few air units kept within reach of each enemy
// airfield from which the enemy's longest-ranged aircraft would reach the capital.
void keepWatchOnAirfields(PlayerMonthDeeds& deeds) {
    const WORD capital = getCDnoCapital(0);
    const WORD bases = liveBases();
    if (capital >= bases) return;
    DWORD enemyRange = 0;
    for (WORD c = 1; c < getSDnumCountry(); ++c) {
        if (getCDdiplo(0, c) != kRelationWar) continue;
        forEachExistingTroop(c, [&](WORD t) {
            if (isAircraftKind(getUDtype(getTDnoUnit(c, t))) && getTDfuel(c, t) != kUnlimitedFuel)
                enemyRange = std::max<DWORD>(enemyRange, getTDfuel(c, t));
        });
    }
    for (WORD target = 0; target < bases; ++target) {
        if (!atWarWithPlayer(getBDnoCountry(target)) || checkEnableAirport(target) == 0 ||
            milesApart(target, capital) > enemyRange)
            continue;
        int within = 0;
        forEachExistingTroop(0, [&](WORD t) {
            if (isBasedAircraft(0, t) && getTDnoCorps(0, t) < bases &&
                compStrikeRadius(getTDfuel(0, t)) >= milesApart(getTDnoCorps(0, t), target))
                ++within;
        });
        if (within < kWatchUnits) bringForward(target, deeds, kWatchUnits - within);
    }
}

} // namespace

void playPlayerDay(PlayerMonthDeeds& deeds) {
    const WORD capital = getCDnoCapital(0);
    const WORD bases = liveBases();
    if (capital >= bases) return;
    // The enemy bases whose based aircraft reach the capital with their range.
    std::vector<bool> threat(bases, false);
    for (WORD c = 1; c < getSDnumCountry(); ++c) {
        if (getCDdiplo(0, c) != kRelationWar) continue;
        forEachExistingTroop(c, [&](WORD t) {
            if (!isBasedAircraft(c, t)) return;
            const WORD b = getTDnoCorps(c, t);
            if (b < bases && !threat[b] && atWarWithPlayer(getBDnoCountry(b)) &&
                getTDfuel(c, t) >= milesApart(b, capital))
                threat[b] = true;
        });
    }
    for (WORD target = 0; target < bases; ++target) {
        if (!threat[target]) continue;
        int sent = 0;
        if (fairWeatherAt(target)) {
            forEachExistingTroop(0, [&](WORD t) {
                if (!isBasedAircraft(0, t) || getTDstrAction(0, t) != 0) return;
                const WORD from = getTDnoCorps(0, t);
                if (from >= bases) return;
                if (getTDfuel(0, t) != kUnlimitedFuel &&
                    compStrikeRadius(getTDfuel(0, t)) < milesApart(from, target))
                    return;
                loadBombsForBase(t);
                setTDactionAttack(0, t, kActionDayAttack, 0, target);
                ++sent;
            });
        }
        deeds.airStrikes += sent;
        if (sent != 0) continue;
        bringForward(target, deeds);
    }
}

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
    keepWatchOnAirfields(deeds);
}

namespace {

// The day's first order stop (the bar's national commands wait for it).
constexpr int kFirstOrderRow = 4;

} // namespace

bool playPlayerIntelligence(AutoPlayer& player, const AutoPlayer::Stop& stop, PlayerMonthDeeds& deeds) {
    // A pick the last press did not need (the day's discovery asks for no country) is withdrawn.
    player.pickCountryRow(-1);
    const int month = stop.year * 12 + stop.month;
    // 1 January's first stop is the yearly save's.
    if (stop.row != kFirstOrderRow || (stop.month == 1 && stop.day == 1) ||
        month == deeds.intelligenceMonth || getCDcPoint(0) < kIntelligenceCost)
        return false;
    HWND bar = getCommandBar();
    if (bar == nullptr) return false;
    const auto index = SendMessageA(bar, TB_COMMANDTOINDEX, kCmdStrIntelligence, 0);
    RECT r{};
    if (index < 0 || SendMessageA(bar, TB_ISBUTTONENABLED, kCmdStrIntelligence, 0) == 0 ||
        SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == 0)
        return false;
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(bar, &at);
    deeds.intelligenceMonth = month;
    player.pickCountryRow(0);
    if (!player.play("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n")) return false;
    ++deeds.intelligenceUses;
    return true;
}

} // namespace qorv::test
