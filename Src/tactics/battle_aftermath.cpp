/*
 * Settles a finished battle on the strategic state. applyBattleResult first runs a pass over the
 * battle's troops: the work mark, experience, immobile ships, submarine charge, and whether each
 * air unit is taken back or lost. That pass also records which countries hold divisions at the
 * battle base. From the holders and the headquarters the base may change hands: the capture, then
 * garrisoning, then clearing air units at wrecked facilities, then settling buildings and fuel
 * stock, in that order, since garrison and settleBuildings read the owner the capture wrote.
 * gCapture, the surrender receiver, the event's captured base and the settler hooks are the state
 * shared with other modules; the two StateResets clear all but the hooks when a game starts.
 */
#include "tactics/battle_aftermath.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "shell/start_up_hooks.h"
#include "shell/state_resets.h"
#include "strategy/unit_moves.h"
#include "strategy/unit_notices.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_outcome.h"
#include "tactics/unit_operations.h"
#include "tactics/unit_supply.h"

namespace {

// Work marks setTDwWork gives each troop of the battle: 11 after a night battle, 10 after a day
// battle.
constexpr BYTE kWorkDayBattle = 10;
constexpr BYTE kWorkNightBattle = 11;
// Experience a battle raises a troop to at most; training stops lower.
constexpr BYTE kBattleExperienceCap = 250;
// Number of unit keys given to each buffer that the getTD…AtBase and getFDCpDlistAtPlace listings
// fill.
constexpr WORD kKeyBufferSize = 5790;
// Captured base written before the battle base is settled, so the event record names no base
// unless this battle captures one.
constexpr WORD kNoEventBase = 225;
// Stock entries zeroed and production lines cleared per group (two groups) when the player's home
// base is taken.
constexpr WORD kStockEntries = 690;
constexpr WORD kLinesCleared = 20;

// Placement values of getTDtype that this file tests.
constexpr BYTE kPlacementFlagship = 0;
constexpr BYTE kPlacementCarried = 2;
constexpr BYTE kPlacementReserve = 3;
constexpr BYTE kPlacementStationed = 4;

// Events shown by showTacUnitEvent: an air unit that finds nowhere to return, and aircraft lost on
// a night landing, whose count setUnitEventValues supplies first.
constexpr int kUnitEventNoReturn = 6;
constexpr int kUnitEventLandingLoss = 21;

// Who took the battle's base, read by the battle reports and the strategic resumption.
BaseCapture gCapture{};

// Default for both settler hooks: does nothing with the base.
void noSettling(WORD) {}

// Handed over as the program starts (setBasePlanSettlers): configuration, which no reset clears.
constinit BasePlanSettlers gPlanSettlersHook{.changedHands = noSettling, .destroyed = noSettling};
const HookPoint kHookPoint(gPlanSettlersHook, "setBasePlanSettlers");

// The receiver a surrender agreement recorded (ProgressFlag::Surrender).
BYTE gSurrenderReceiver = kNoOwner;
// A capture or surrender of the game before is not this game's: a battle left by a load would
// otherwise apply it to the loaded game's base.
const StateReset kStateReset(ResetStage::Game, [] { resetBattleAftermath(); });

BYTE unitKind(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// A country at or past the scenario limit, or the same country twice, is never at war; allied
// below applies the same bounds.
bool atWar(WORD a, WORD b) {
    const WORD limit = troopCountryLimit(TroopCountryBound::Scenario);
    return a < limit && b < limit && a != b && getCDdiplo(a, b) == kRelationWar;
}

bool allied(WORD a, WORD b) {
    const WORD limit = troopCountryLimit(TroopCountryBound::Scenario);
    return a < limit && b < limit && a != b && getCDdiplo(a, b) == kRelationAlliance;
}

// The first building of the kind in use, whether or not destroyed; kNoBuilding for none.
WORD findBuilding(WORD base, BuildingKind kind) {
    return searchBdDkind(base, kind);
}

// False for kNoBuilding, so a base without the building never counts as having lost it.
bool destroyed(WORD base, WORD b) {
    return b < kNoBuilding && checkBdDbreak(base, b) != 0;
}

// Every building of the kind in use is destroyed; also true when there is none.
bool allOfKindDestroyed(WORD base, BuildingKind kind) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (checkBdDenter(base, b) != 0 && getBdDkind(base, b) == kind && checkBdDbreak(base, b) == 0)
            return false;
    return true;
}

// Only the player's unit shows the message, and only when messages is 1; the loss is counted by
// aircraft number before the record is killed.
void loseAirUnit(WORD country, WORD troop, int messages) {
    if (country == 0 && messages == 1) showTacUnitEvent(country, troop, kUnitEventNoReturn);
    addUDlossCount(country, unitKind(country, troop), getTDnum(country, troop));
    killTroopData(country, troop, 1);
}

// A unit taken back has no moves left, is resupplied and is marked as carried.
void takeBackAirUnit(WORD country, WORD troop) {
    setTDmCount(country, troop, 0);
    supplyTDunit(country, troop, 0);
    setTDfCarry(country, troop);
}

// Decides each air unit's fate after the battle. A stationed unit at the battle base returns to
// its building, one stationed elsewhere first rolls night landing losses, and any other unit
// returns to its carrier, a building, or is lost. Every unit ends with no moves left.
void handleAirUnit(WORD country, WORD troop, WORD base, int messages) {
    setTDmCount(country, troop, 0);
    const WORD reference = getTDnoCarrier(country, troop);
    const bool atBase = base != kMaxBases;
    if (getTDtype(country, troop) == kPlacementStationed) {
        if (atBase && getTDnoCorps(country, troop) == base) {
            if (reference == 0) {
                loseAirUnit(country, troop, messages);
                return;
            }
            // The reference is the building number plus one, with kCarrierIsBuilding marking it.
            // The building must keep more than a quarter of its endurance: 30 of 100 gives 120 >
            // 100 and the unit is kept, while 25 gives 100 and it is lost.
            const WORD b = static_cast<WORD>((reference & ~kCarrierIsBuilding) - 1);
            if (b < kBuildingsPerBase && getBdDendurance(base, b) * 4 > getBdDmaxEndu(base, b))
                takeBackAirUnit(country, troop);
            else
                loseAirUnit(country, troop, messages);
            return;
        }
        rollNightReturnLosses(country, troop);
        if (checkTDexistence(country, troop) != 0) takeBackAirUnit(country, troop);
        return;
    }
    if (reference == 0) {
        loseAirUnit(country, troop, messages);
        return;
    }
    if ((reference & kCarrierIsBuilding) != 0) {
        takeBackAirUnit(country, troop);
        return;
    }
    const WORD carrier = static_cast<WORD>(reference - 1);
    if (checkTDexistence(country, carrier) == 0) {
        loseAirUnit(country, troop, messages);
        return;
    }
    // A carrier off the map takes the unit back unchecked; one on the map takes it only if
    // checkTrooptoCarrier accepts it.
    if (checkTDentryMap(country, carrier) == 0 || checkTrooptoCarrier(country, troop, carrier, 1) != 0) {
        takeBackAirUnit(country, troop);
        return;
    }
    // A full carrier refuses the unit: it counts as lost either way, but only the player's goes.
    addUDlossCount(country, unitKind(country, troop), getTDnum(country, troop));
    if (country == 0) killTroopData(country, troop, 1);
}

// The fleet of the troop's squadron; kFleetsPerCountry for none.
BYTE fleetOfTroop(WORD country, WORD troop) {
    const BYTE corps = getTDnoCorps(country, troop);
    return corps < kSquadronsPerPower ? getCpDnoFleet(country, corps) : static_cast<BYTE>(kFleetsPerCountry);
}

// Recomputes the maximum speed of every squadron in the tactical table, then once for each fleet
// that holds one of them, so each fleet is recomputed after all its squadrons are. The mode is 0
// during this and 1 afterwards, which killLostTroops reads as tactical.
void updateSpeeds() {
    std::array<std::array<BYTE, kFleetsPerCountry>, kMajorPowerCount> marks{};
    setUDmode(0);
    const WORD corpsCount = getTTTcorpsCount();
    for (WORD i = 0; i < corpsCount; ++i) {
        WORD country = 0;
        WORD corps = 0;
        getTTTcorps(i, &country, &corps);
        if (checkCpDexistence(country, corps) == 0) continue;
        const BYTE fleet = getCpDnoFleet(country, corps);
        if (fleet < kFleetsPerCountry && country < kMajorPowerCount) marks[country][fleet] = 1;
        compCpDmaxSpeed(country, corps);
    }
    for (WORD c = 0; c < kMajorPowerCount; ++c)
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (marks[c][f] != 0) compFDmaxSpeed(c, f);
    setUDmode(1);
}

// The troop pass; gives 1 when the player took part.
int passTroops(BYTE work, WORD base, int messages, std::array<DWORD, kMaxCountries + 1>& holders) {
    int playerFought = 0;
    const bool baseBattle = base != kMaxBases;
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        // The work mark is set before the existence test, so troops lost in the battle get it too.
        setTDwWork(c, t, work);
        if (checkTDexistence(c, t) == 0) continue;
        if (c == 0) playerFought = 1;
        const BYTE exp = getTDexp(c, t);
        // Experience grows by 5 and stops at the cap: 248 becomes 250, and 250 stays.
        if (exp < kBattleExperienceCap)
            setTDexp(c, t, static_cast<BYTE>(std::min<int>(exp + 5, kBattleExperienceCap)));
        const WORD unit = getTDnoUnit(c, t);
        const BYTE kind = getUDtype(unit);
        if ((kind & kShipKindBits) != 0) {
            // A computer ship that can no longer move is cleaned up and deleted; the player's
            // ships are kept.
            if (c != 0 && compTDmaxSpeed(c, t) == 0) {
                cleanupTDloss(c, t);
                killTroopData(c, t, 1);
                continue;
            }
            const BYTE fleet = fleetOfTroop(c, t);
            if (fleet < kFleetsPerCountry) resetTacFleet(c, fleet);
        }
        if ((kind & kSubmarineKindBit) != 0) {
            const WORD full = getUDnEPoint(unit);
            // Charge is refilled to the unit's full value; 0 and 0xFFFF leave it as it is.
            if (full != 0 && full != 0xFFFF) setTDelec(c, t, full);
        }
        resetTDstatusDamage(c, t, 0xC0);
        const bool onBoard = checkTDfCarry(c, t) != 0;
        if (kind == kDivisionKind && baseBattle) {
            // A division at the base that entered and is not aboard makes its country a holder,
            // which chooseNewOwner reads.
            if (checkTDenter(c, t) != 0 && !onBoard) holders[c] = 1;
            if (!onBoard) {
                copyTDarmyOverrunPos(c, t);
                restockTDunit(c, t);
            }
        }
        const bool air = (kind & kAircraftKindBit) != 0;
        // Air units not aboard, and stationed troops that are not divisions, go through
        // handleAirUnit; air units aboard are only resupplied if they need supply.
        if ((air && !onBoard) || (kind != kDivisionKind && getTDtype(c, t) == kPlacementStationed)) {
            handleAirUnit(c, t, base, messages);
        } else if (air && checkTDsupply(c, t) != 0) {
            setTDmCount(c, t, 0);
            supplyTDunit(c, t, 0);
        }
    }
    // Enter flags are cleared in a second loop, after the first has read checkTDenter for every
    // troop.
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (checkTDexistence(c, t) != 0) resetTDenter(c, t);
    }
    return playerFought;
}

// The story's event bases; gives 1 when the base is one of them.
bool handleEventBase(WORD base) {
    // Sets the story flags when an event base's key buildings all lie destroyed. It gives true for
    // the Panama base even while its locks stand, so the headquarters test in applyBattleResult
    // does not call the destroyed hook there. Once PanamaCut is set, that base falls through and
    // counts as ordinary.
    GameDate today{};
    getUDdate(&today);
    if (base == getEventBaseRef("PNM") && checkUDfGlobal(ProgressFlag::PanamaCut) == 0) {
        if (allOfKindDestroyed(base, BuildingKind::Lock)) {
            gPlanSettlersHook.destroyed(base);
            setUDfGlobal(ProgressFlag::PanamaCut);
            setUDfGlobal(ProgressFlag::PanamaClosed);
            setUDspecialDate(1, &today);
        }
        return true;
    }
    const bool lam = base == getEventBaseRef("LAM");
    const bool nbg = base == getEventBaseRef("NBG");
    const bool ahg = base == getEventBaseRef("AHG");
    if (!lam && !nbg && !ahg) return false;
    if (allOfKindDestroyed(base, BuildingKind::SpecialWorks)) {
        gPlanSettlersHook.destroyed(base);
        if (lam && checkUDfGlobal(ProgressFlag::LosAlamosWorksDestroyed) == 0)
            setUDfGlobal(ProgressFlag::LosAlamosWorksDestroyed);
        if (nbg && checkUDfGlobal(ProgressFlag::NurembergWorksDestroyed) == 0) {
            setUDfGlobal(ProgressFlag::NurembergWorksDestroyed);
            setUDspecialDate(0, &today);
        }
        if (ahg && checkUDfGlobal(ProgressFlag::ArkhangelskWorksDestroyed) == 0)
            setUDfGlobal(ProgressFlag::ArkhangelskWorksDestroyed);
    }
    return true;
}

// The base changes owner only when the owner holds no division there and its headquarters is down.
// If the owner is not the player and the player holds, the player takes it, with no war test.
// Otherwise the holder with the highest index at war with the owner takes it, or any holder when
// there is no owner. Any holder allied with the owner blocks the change. A recorded surrender
// overrides everything.
BYTE chooseNewOwner(BYTE owner, bool headquartersDown, const std::array<DWORD, kMaxCountries + 1>& holders) {
    BYTE next = kNoOwner;
    if (holders[owner] == 0 && headquartersDown) {
        if (owner != 0 && holders[0] != 0) {
            next = 0;
        } else {
            const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
            for (WORD c = 0; c < countries; ++c)
                if (holders[c] != 0 && (owner == kNoOwner || atWar(c, owner))) next = static_cast<BYTE>(c);
            if (owner != kNoOwner)
                for (WORD c = 0; c < countries; ++c)
                    if (holders[c] != 0 && allied(c, owner)) next = kNoOwner;
        }
    }
    if (checkUDfGlobal(ProgressFlag::Surrender) != 0) next = gSurrenderReceiver;
    return next;
}

// The old owner's and its allies' forces are killed before the owner changes; a fuel stock below
// 500 is raised to 500, so 120 becomes 500.
void captureBase(WORD base, BYTE owner, BYTE next) {
    gCapture = {1, owner, next};
    if (owner != kNoOwner) killLostTroops(owner, next, base);
    setBDnoCountry(base, next);
    gPlanSettlersHook.changedHands(base);
    changeCapturePoints(owner, next);
    if (getBDcts(base) < 500) setBDcts(base, 500);
    setEventCapturedBase(base, next);
    if (next < kMajorPowerCount && checkCDleader(next) != 0) {
        for (WORD b = 0; b < kBuildingsPerBase; ++b) {
            // For a leading major power, the first radar with status 1 is raised to status 2
            // before scouting is recomputed.
            if (getBdDkind(base, b) == BuildingKind::Radar && getBdDstatus(base, b) == 1) {
                setBdDstatus(base, b, 2);
                break;
            }
        }
        compBDstrScout(base);
    }
}

// What happens to a division of another side at a base that changed hands.
void settleForeignDivision(WORD c, WORD t) {
    // A division stationed at a base of its own country only loses its overrun mark; otherwise a
    // computer division is deleted and the player's is left as it is.
    if (getTDtype(c, t) == kPlacementStationed && getBDnoCountry(getTDnoCorps(c, t)) == c) {
        clearTDarmyOverrun(c, t);
        return;
    }
    if (c != 0) killTroopData(c, t, 0);
}

void stationAt(WORD c, WORD t, WORD base) {
    setTDtype(c, t, kPlacementStationed);
    clearTDarmyOverrun(c, t);
    setTDnoCorps(c, t, base);
}

// Brings the owner's and its allies' forces at the battle into the base. Stationed ground troops
// move there and stationed aircraft move there if the base has the facility they need. Carried
// divisions that are not aboard are stationed there, and flagship squadrons enter a port. When the
// base changed hands, other sides' divisions are settled, and last every overrunning division
// aimed at this base is placed.
void garrison(WORD base, bool changed) {
    const BYTE owner = getBDnoCountry(base);
    if (owner >= kNoOwner) return;
    const bool port = checkEnablePort(base) != 0;
    const bool airfield = checkEnableAirport(base) != 0;
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        const bool exists = checkTDexistence(c, t) != 0;
        if ((c == owner || allied(c, owner)) && exists) {
            const BYTE placement = getTDtype(c, t);
            const WORD unit = getTDnoUnit(c, t);
            const BYTE kind = getUDtype(unit);
            if (placement == kPlacementStationed) {
                if ((kind & kAircraftKindBit) == 0) {
                    clearTDarmyOverrun(c, t);
                    setTDnoCorps(c, t, base);
                } else if (getUDairKind(unit) == 1 ? port : airfield) {
                    setTDnoCorps(c, t, base);
                }
            } else if (placement == kPlacementCarried && kind == kDivisionKind && checkTDfCarry(c, t) == 0) {
                stationAt(c, t, base);
            } else if (placement == kPlacementFlagship && port) {
                const BYTE corps = getTDnoCorps(c, t);
                const BYTE fleet = fleetOfTroop(c, t);
                // A port that refuses the force leaves it at sea where it fought.
                if (fleet < kFleetsPerCountry) {
                    // Only a fleet's flagship squadron takes the fleet into port; a squadron with
                    // no fleet enters alone.
                    if (getFDnoFlagship(c, fleet) == corps) (void)enterFDport(c, fleet, base);
                } else if (corps < kSquadronsPerPower) {
                    (void)enterCpDport(c, corps, base);
                }
            }
        } else if (changed && exists && unitKind(c, t) == kDivisionKind) {
            settleForeignDivision(c, t);
        }
    }
    settleOverrunningDivisions(base);
}

// Deletes the owner's and allies' aircraft whose facility is destroyed: air kind 0 with the
// airfield, air kind 1 with the port.
void removeAirAtWreckedBase(WORD base) {
    std::vector<WORD> keys(kKeyBufferSize);
    const auto removeAll = [&](int n) {
        for (int i = 0; i < n; ++i)
            killTroopData(unitKeyCountry(keys[i]), unitKeyIndex(keys[i]), 0);
    };
    const WORD airfield = findBuilding(base, BuildingKind::Airfield);
    if (destroyed(base, airfield)) removeAll(getTDlistAirKind0AtBase(kOwnerAndAllies, base, keys));
    const WORD harbour = findBuilding(base, BuildingKind::Port);
    if (destroyed(base, harbour)) removeAll(getTDlistAirKind1AtBase(kOwnerAndAllies, base, keys));
}

// The owner is read after any capture, so it is the new one. A damaged building of a computer
// owner, other than special works, has its repair set to 0. A key factory lowers the owner's prof
// points to its f points. A capture by the player resets every building's repair.
void settleBuildings(WORD base, bool changed, BYTE newOwner) {
    const BYTE owner = getBDnoCountry(base);
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDenter(base, b) == 0) continue;
        const BuildingKind kind = getBdDkind(base, b);
        if (owner != 0 && kind != BuildingKind::SpecialWorks &&
            getBdDendurance(base, b) != getBdDmaxEndu(base, b))
            setBdDrepair(base, b, 0);
        if (owner < kNoOwner && kind == BuildingKind::KeyFactory &&
            getCDfPoint(owner) < getCDprofPoint(owner))
            setCDprofPoint(owner, getCDfPoint(owner));
        if (changed && newOwner == 0) resetBdDrepair(base, b);
    }
    const WORD tank = findBuilding(base, BuildingKind::FuelTank);
    if (tank == kNoBuilding) return;
    const DWORD recorded = getUDbattleWord();
    // With no endurance recorded at set-up there is nothing to scale by: the stock stays.
    if (recorded == 0) return;
    if (checkBdDbreak(base, tank) != 0) {
        setBDcts(base, 0);
        return;
    }
    // Stock scales with the tank's endurance against what was recorded at set-up: endurance 60,
    // stock 1000 and recorded 100 give 600.
    const DWORD scaled = static_cast<DWORD>(getBdDendurance(base, tank)) * getBDcts(base) / recorded;
    // Held at the stock's cap, as every other source of stock is: a save above it would be refused.
    setBDcts(base, static_cast<WORD>(std::min<DWORD>(scaled, kMaxBaseStock)));
}

bool missingOrDestroyed(WORD base, BuildingKind kind) {
    const WORD b = findBuilding(base, kind);
    return b == kNoBuilding || checkBdDbreak(base, b) != 0;
}

// When the player's capital base loses its capital or headquarters building, or has none, the base
// goes to the first battle country at war with the player. It falls back to country 1 when none is
// at war, and the event record names country 1.
void checkCapitalFall(WORD base) {
    if (getCDnoCapital(0) != base) return;
    if (!missingOrDestroyed(base, BuildingKind::Capital) &&
        !missingOrDestroyed(base, BuildingKind::Headquarters))
        return;
    const WORD countries = getUDbattleCountries();
    BYTE taker = 1;
    for (WORD c = 1; c < troopCountryLimit(TroopCountryBound::Scenario); ++c) {
        if ((countries & (1u << c)) != 0 && atWar(c, 0)) {
            taker = static_cast<BYTE>(c);
            break;
        }
    }
    setEventCapturedBase(base, 1);
    setBDnoCountry(base, taker);
}

// A battle ending before hour 6 belongs to the day before: 1 March becomes the last day of
// February as daysInMonth gives it, and 1 January becomes 31 December of the year before.
void stepDateBack() {
    GameDate date{};
    getUDdate(&date);
    if (date.hour >= 6) return;
    if (date.day > 1) {
        --date.day;
    } else {
        if (date.month > 1) {
            --date.month;
        } else {
            date.month = 12;
            --date.year;
        }
        date.day = static_cast<std::uint8_t>(daysInMonth(date.year, date.month));
    }
    setUDdate(&date);
}

} // namespace

// Runs after a battle. The troop pass runs first so the holders are known. The event's captured
// base is then cleared so only this battle's capture is recorded. The base is settled only in a
// base battle, and the date step and flag resets come last, so the next battle starts without
// BaseBattle or Surrender.
void applyBattleResult(int messages) {
    const BYTE work = checkNightBattle() != 0 ? kWorkNightBattle : kWorkDayBattle;
    updateSpeeds();
    gCapture.changed = 0;
    const WORD base = !isBaseBattle() ? kMaxBases : getBattleBase();
    std::array<DWORD, kMaxCountries + 1> holders{};

    const int playerFought = passTroops(work, base, messages, holders);
    if (playerFought != 0)
        setUDfGlobal(ProgressFlag::PlayerFought);
    else
        resetUDfGlobal(ProgressFlag::PlayerFought);
    setEventCapturedBase(kNoEventBase, kNoOwner);

    if (base != kMaxBases) {
        const BYTE owner = getBDnoCountry(base);
        const bool handled = handleEventBase(base);
        const WORD headquarters = findBuilding(base, BuildingKind::Headquarters);
        const bool headquartersDown = destroyed(base, headquarters);
        if (headquartersDown && !handled) {
            if (destroyed(base, findBuilding(base, BuildingKind::Factory)) ||
                destroyed(base, findBuilding(base, BuildingKind::FuelTank)))
                gPlanSettlersHook.destroyed(base);
        }
        // An owner value above kNoOwner is treated as no owner.
        const BYTE next = chooseNewOwner(std::min<BYTE>(owner, kNoOwner), headquartersDown, holders);
        const bool changed = next != kNoOwner && next != owner;
        if (changed) captureBase(base, owner, next);
        garrison(base, changed);
        // This owner is the one from before the battle, so a base that had no owner is skipped
        // even after a capture.
        if (owner != kNoOwner) removeAirAtWreckedBase(base);
        settleBuildings(base, changed, next);
        if (!changed) checkCapitalFall(base);
    }
    stepDateBack();
    resetUDfGlobal(ProgressFlag::BaseBattle);
    resetUDfGlobal(ProgressFlag::Surrender);
}

// Places divisions whose overrun target is a live base, either every base or only onlyBase. At a
// base of their own side or an ally they are stationed there. At a neutral base they are settled
// as foreign. At an enemy's base they are left overrunning.
void settleOverrunningDivisions(WORD onlyBase) {
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    const WORD bases = liveBases();
    for (WORD c = 0; c < countries; ++c) {
        if (checkCDenter(c) == 0) continue;
        const auto settle = [&](WORD t) {
            if (unitKind(c, t) != kDivisionKind) return;
            // The low byte of the overrun record is the target base.
            const WORD target = getTDarmyOverrun(c, t, nullptr) & 0xFF;
            // Target 225 records only the value: there is no base to settle at.
            if (target >= bases || (onlyBase != kEveryBase && target != onlyBase)) return;
            const BYTE owner = getBDnoCountry(target);
            if (owner >= kNoOwner) return;
            if (owner == c || allied(owner, c))
                stationAt(c, t, target);
            else if (!atWar(owner, c))
                settleForeignDivision(c, t);
        };
        // The few troops with the overrun bit are found by stepping through the country's records
        // and then asked whether they exist: the same troops, read at the same moments, as a walk
        // over the existing troops asking for the bit. A country past the table is walked that way.
        const WORD troops = getMaxTroop(c);
        if (troopRecordInRange(c, 0) != nullptr) {
            for (WORD t = nextTDarmyOverrun(c, 0); t < troops;
                 t = nextTDarmyOverrun(c, static_cast<WORD>(t + 1)))
                if (checkTDexistence(c, t) == 1) settle(t);
            continue;
        }
        forEachExistingTroop(c, [&](WORD t) {
            if (checkTDarmyOverrun(c, t) != 0) settle(t);
        });
    }
}

// Only the player's air units in a night battle roll, and a troop with any of the scout bits 0xE0
// or experience of 201 or more loses none. Each aircraft is lost when getRandomRange(0, 99) falls
// below (201 − exp) / 4: experience 100 gives 25, and experience 198 gives 0.
void rollNightReturnLosses(WORD country, WORD troop) {
    if (checkNightBattle() == 0 || country != 0) return;
    const BYTE exp = getTDexp(country, troop);
    if ((getTDfScout(country, troop) & 0xE0) != 0 || exp >= 201) return;
    const int chance = (201 - exp) / 4;
    const BYTE aircraft = getTDnum(country, troop);
    WORD lost = 0;
    for (BYTE i = 0; i < aircraft; ++i)
        if (getRandomRange(0, 99) < chance) ++lost;
    if (lost == 0) return;
    if (lost == aircraft) {
        addUDlossCount(country, kAircraftKindBit, aircraft);
        killTroopData(country, troop, 1);
        return;
    }
    const WORD unit = getTDnoUnit(country, troop);
    // Endurance becomes the per-aircraft endurance times the survivors: 40 with 6 of 8 left gives
    // 240.
    setTDendurance(country, troop, 0, static_cast<WORD>(getUDendurance(unit) * (aircraft - lost)));
    addUDlossCount(country, kAircraftKindBit, lost);
    setTDnum(country, troop, static_cast<BYTE>(aircraft - lost));
    setUnitEventValues(lost, 0);
    showTacUnitEvent(country, troop, kUnitEventLandingLoss);
}

// Deletes what the listings with kOwnerAndAllies find at the base, apart from the new owner's:
// ground troops, both air kinds, then fleets and squadrons. Losses are counted only in tactical
// mode, by endurance for ground troops and by number for aircraft.
void killLostTroops(WORD oldOwner, WORD newOwner, WORD base) {
    std::vector<WORD> keys(kKeyBufferSize);
    const bool tactical = getUDmode() == 1;
    int n = getTDlistGroundAtBase(kOwnerAndAllies, base, keys);
    for (int i = 0; i < n; ++i) {
        const WORD c = unitKeyCountry(keys[i]);
        const WORD t = unitKeyIndex(keys[i]);
        if (c == newOwner) continue;
        if (tactical) addUDlossCount(c, unitKind(c, t), getTDendurance(c, t, 0));
        killTroopData(c, t, 0);
    }
    for (int airKind = 0; airKind < 2; ++airKind) {
        n = airKind == 0 ? getTDlistAirKind0AtBase(kOwnerAndAllies, base, keys)
                         : getTDlistAirKind1AtBase(kOwnerAndAllies, base, keys);
        for (int i = 0; i < n; ++i) {
            const WORD c = unitKeyCountry(keys[i]);
            const WORD t = unitKeyIndex(keys[i]);
            if (c == newOwner) continue;
            if (tactical) addUDlossCount(c, unitKind(c, t), getTDnum(c, t));
            killTroopData(c, t, 0);
        }
    }
    n = getFDCpDlistAtPlace(kOwnerAndAllies, base, keys);
    for (int i = 0; i < n; ++i) {
        const WORD c = unitKeyCountry(keys[i]);
        if (c == newOwner) continue;
        // A squadron key is marked by kSquadronKeyMark and carries its number in the low byte;
        // other keys name fleets.
        if ((keys[i] & kSquadronKeyMark) != 0)
            killCorpsDataDown(c, keys[i] & 0xFF);
        else
            killFleetDataDown(c, unitKeyIndex(keys[i]));
    }
    // Losing the player's home base also deletes the player's ships in reserve, zeroes the stock
    // entries and clears the production lines.
    if (oldOwner != 0 || getCDnoBase(0) != base) return;
    const WORD troops = getMaxTroop(0);
    for (WORD t = 0; t < troops; ++t)
        if (checkTDexistence(0, t) != 0 && getTDtype(0, t) == kPlacementReserve &&
            (unitKind(0, t) & kShipKindBits) != 0)
            killTroopData(0, t, 0);
    for (WORD type = 0; type < kStockEntries; ++type)
        setPNnum(0, type, 0);
    for (WORD group = 0; group < 2; ++group) {
        for (WORD line = 0; line < kLinesCleared; ++line) {
            setPLno(0, group, line, 0);
            setPLday(0, group, line, 0);
        }
    }
}

// The new owner gains 2 m points, up to 99. The old owner loses 2 or 4 if checkGameDate answers
// for those arguments, tested in that order, and otherwise 7, down to 0. Every conf shift is held
// within −99..99.
void changeCapturePoints(WORD oldOwner, WORD newOwner) {
    setCDmPoint(newOwner, static_cast<WORD>(std::min(getCDmPoint(newOwner) + 2, 99)));
    if (oldOwner != kNoOwner) {
        int fall = 7;
        if (checkGameDate(3, 21, 1, 1) != 0)
            fall = 2;
        else if (checkGameDate(3, 28, 1, 1) != 0)
            fall = 4;
        setCDmPoint(oldOwner, static_cast<WORD>(std::max(getCDmPoint(oldOwner) - fall, 0)));
    }
    bool planTarget = false;
    // The player's capture is a plan target when the player has no proponent and one of the three
    // plan pairs, with a nonzero first byte, names the battle base.
    if (newOwner == 0 && getCDproponent(0) == 0 && isBaseBattle()) {
        BYTE plan[6] = {};
        getCDplan(0, plan);
        for (int i = 0; i < 3; ++i)
            if (plan[2 * i] != 0 && plan[2 * i + 1] == getBattleBase()) planTarget = true;
    }
    const auto shift = [](WORD from, WORD toward, int change) {
        const int value = std::clamp(getCDconf(from, toward) + change, -99, 99);
        setCDconf(from, toward, static_cast<signed char>(value));
    };
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    // The loop stops at the first country that has not entered.
    for (WORD c = 0; c < countries && checkCDenter(c) != 0; ++c) {
        if (c != 0 && newOwner == 0 && oldOwner == kNoOwner) {
            // When the player takes a base with no owner, countries 1 and 2 turn 3 against the
            // player, country 3 turns 1 toward it and the others turn 2 against it; a plan target
            // softens each fall to 1.
            int change = c <= 2 ? -3 : c == 3 ? 1 : -2;
            if (planTarget && change < -1) change = -1;
            shift(c, 0, change);
        } else if (c == oldOwner) {
            shift(c, newOwner, planTarget ? -1 : -2);
        } else if (c != newOwner) {
            if (oldOwner != kNoOwner && allied(c, oldOwner))
                shift(c, newOwner, -1);
            else if (allied(c, newOwner))
                shift(c, newOwner, 1);
        }
    }
}

// Recorded for chooseNewOwner, which uses it when the Surrender flag is set.
void setBattleCaptureReceiver(BYTE country) {
    gSurrenderReceiver = country;
}

BaseCapture getBattleBaseCapture() {
    return gCapture;
}

// Also clears gCapture.changed, which applyBattleResult otherwise clears only at its start.
void resetBattleAftermath() {
    gCapture = {};
    gSurrenderReceiver = kNoOwner;
}

namespace {

// The latest captured base and its taker as the events read them; applyBattleResult writes base
// 225 with no owner before each base battle.
WORD gCapturedBase = 0;
WORD gCapturedCountry = 0;
// The base captured last is a condition of the running game's events, not of the next game's.
const StateReset kCaptureReset(ResetStage::Game, [] {
    gCapturedBase = 0;
    gCapturedCountry = 0;
});

} // namespace

void setEventCapturedBase(WORD base, WORD country) {
    gCapturedBase = base;
    gCapturedCountry = country;
}

WORD getEventCapturedBase() {
    return gCapturedBase;
}

WORD getEventCapturedCountry() {
    return gCapturedCountry;
}

// Replaces both settler hooks; no state reset restores the defaults.
void setBasePlanSettlers(const BasePlanSettlers& settlers) {
    gPlanSettlersHook = settlers;
}
