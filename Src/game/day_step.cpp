/*
 * Advances the strategic game by one day. runDayStep runs a fixed series of passes over the
 * country, troop, base, production-line and unit-type tables, then computes tomorrow's date and
 * either ends the war by date or stores the date and finishes the day. The passes share state only
 * through the table accessors, except StationCounts, which runMajorUnits fills and runBaseStocks
 * spends, so those two must run in that order. gNoticeSwitch gates every player notice shown here,
 * and the completion, supply and hint functions below the anonymous namespace are declared for
 * callers outside it.
 */
#include "game/day_step.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "Class/window_handles.h"
#include "command/building_repair.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/daily_events.h"
#include "flow/game_end.h"
#include "game/monthly_step.h"
#include "nations/computer_phases.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "shipyard/equipment_news.h"
#include "strategy/daily_movement.h"
#include "strategy/event_messages.h"
#include "strategy/unit_notices.h"

// The Values reset stage sets this back to 1, so every new set of game values starts with notices
// on.
DWORD gNoticeSwitch = 1;
const StateReset kStateReset(ResetStage::Values, [] { gNoticeSwitch = 1; });

namespace {

// Experience training raises a troop to at most; battle takes it further.
constexpr BYTE kTrainingExperienceCap = 150;
// Added to every troop's experience on the first of each month, up to kTrainingExperienceCap.
constexpr BYTE kMonthlyExperience = 10;
// Stock a base cut off from its country's routes loses each day; for example 12 becomes 7 and 3
// becomes 0.
constexpr WORD kIsolationLoss = 5;
// Unit types below this index are never counted down by runTypeEntries.
constexpr WORD kFirstPlayedType = 525;
// Bits 0 to 4 of a repair flag word mark hull sections; the weapon slots follow from bit 5.
constexpr WORD kHullSectionCount = 5;
// Event message numbers passed to showUnitEventMessage at the end of a repair and of a refit.
constexpr int kEventRepaired = 27;
constexpr int kEventRefitted = 28;
// Capacities of the candidate lists in hintHiddenEnemy; candidates beyond them are not collected.
constexpr std::size_t kHintFleetKeys = 40;
constexpr std::size_t kHintSquadronKeys = 480;

// The story's commanders (event references) behind the special progress flags: America's technology
// surges (FleetLeadersLost) once the player has lost his five fleet leaders, Germany's
// (StaffOfficerLost) once the staff officer is lost while Japan and Germany are at war; and the
// hidden-enemy hint comes from the anti-submarine specialist while he leads a fleet.
constexpr std::array<int, 5> kFleetLeaderRefs = {0, 2, 4, 10, 12};
constexpr int kStaffOfficerRef = 1;
constexpr int kHintCommanderRef = 9;

// Country 0 is the player throughout the day step.
bool isPlayer(WORD country) {
    return country == 0;
}

bool noticesOn() {
    return gNoticeSwitch == 1;
}

WORD countries() {
    return getSDnumCountry();
}

// Bounded by the scenario's country count, so a scenario with fewer countries than
// kMajorPowerCount is never indexed past its end.
WORD majorPowers() {
    return std::min<WORD>(kMajorPowerCount, countries());
}

// An index past the scenario's count is out of play without its record being read.
bool inPlay(WORD country) {
    return country < countries() && checkCDenter(country) == 1;
}

// Adds no more than the room left below kUnlimitedStock and returns what was really added: with
// the stock 2 below the limit, a count of 5 adds 2 and returns 2.
WORD addToStock(WORD country, WORD type, WORD count) {
    const WORD stock = getPNnum(country, type);
    const WORD added = static_cast<WORD>(std::min<int>(count, kUnlimitedStock - stock));
    setPNnum(country, type, static_cast<WORD>(stock + added));
    return added;
}

// An entry with zero days and unit 0 is skipped by runProductionLines from then on.
void clearLine(WORD country, WORD kind, WORD entry) {
    setPLday(country, kind, entry, 0);
    setPLno(country, kind, entry, 0);
}

// Only a record carrying the delete mark changes: where the country's block is at hand the marks
// are read from it, and each marked troop goes through the same call as before.
void runDeletions() {
    for (WORD c = 0; c < countries(); ++c) {
        const WORD troops = getMaxTroop(c);
        const std::span<const BYTE> block = troopBlockInRange(c);
        // The fast path needs the whole block; when it is shorter than troops × record size, every
        // troop goes to the delete check instead.
        if (block.size() < static_cast<std::size_t>(troops) * kTroopRecordSize) {
            for (WORD t = 0; t < troops; ++t)
                checkprocTDdeleteFlag(c, t);
            continue;
        }
        for (WORD t = 0; t < troops; ++t) {
            const BYTE* record = block.data() + static_cast<std::size_t>(t) * kTroopRecordSize;
            // The delete mark is the top bit of the little-endian repair word.
            if ((loadLe16(record + troop_field::kRepairWord) & 0x8000) != 0) checkprocTDdeleteFlag(c, t);
        }
    }
}

// Transports are counted out one a day into the stock, the last of them with the notice.
void stepTransportLine(WORD country, WORD kind, WORD entry, WORD type) {
    const WORD left = getPLday(country, kind, entry);
    // The counter falls by what addToStock really added, so while the stock is at its limit it
    // stays put; for example 3 days left adds one transport and leaves 2.
    if (left > 1) {
        setPLday(country, kind, entry, static_cast<WORD>(left - addToStock(country, type, 1)));
        return;
    }
    // The last day adds what remains (1, or 0 when the counter was already 0) and frees the entry.
    addToStock(country, type, left);
    if (isPlayer(country) && noticesOn()) showProductionDone(mainWindow(), kMaxCountries, type, 1);
    clearLine(country, kind, entry);
}

void runProductionLines() {
    for (WORD c = 0; c < majorPowers(); ++c) {
        for (WORD kind = 0; kind < 2; ++kind) {
            for (WORD entry = 0; entry < kProductionLines; ++entry) {
                // A stored unit number is the type plus one; 0 marks an empty entry.
                const WORD unit = getPLno(c, kind, entry);
                if (unit == 0) continue;
                const auto type = static_cast<WORD>(unit - 1);
                if (getUDtype(type) == kTransportKind) {
                    stepTransportLine(c, kind, entry, type);
                } else if (const WORD days = getPLday(c, kind, entry); days > 1) {
                    setPLday(c, kind, entry, static_cast<WORD>(days - 1));
                } else {
                    completePLentry(c, kind, entry);
                }
            }
        }
    }
}

// Bases cut off from their country's road network lose some of their stock every day.
void runIsolation() {
    // list gathers, country by country, the bases each route network reaches; used is the count so
    // far, and each country writes after it.
    std::array<BYTE, kMaxBases> list{};
    std::size_t used = 0;
    for (WORD c = 0; c < countries(); ++c) {
        // Each country lists only its own bases, so the lists together never pass the table.
        used += static_cast<std::size_t>(checkBDroute(c, std::span<BYTE>(list).subspan(used), 0));
    }
    std::array<bool, kMaxBases> reached{};
    for (std::size_t i = 0; i < used; ++i)
        reached[list[i]] = true;
    const WORD bases = liveBases();
    for (WORD b = 0; b < bases; ++b) {
        // Skipped: bases not in play, bases reached by a route, and bases with no owner.
        if (checkBDenter(b) != 1 || reached[b] || getBDnoCountry(b) == kNoOwner) continue;
        const WORD stock = getBDcts(b);
        setBDcts(b, stock > kIsolationLoss ? static_cast<WORD>(stock - kIsolationLoss) : 0);
    }
}

// The buildings under repair at one base share the owner's daily capacity; each listed building
// is offered the whole share, and those the owner cannot pay for keep their damage.
void repairBuildings(WORD base) {
    std::array<WORD, kBuildingsPerBase> listed{};
    WORD n = 0;
    for (WORD slot = 0; slot < kBuildingsPerBase; ++slot) {
        // State 0 means the building is listed for repair today; state 2 moves to 1, except a lock
        // while PanamaClosed is set, which stays at 2.
        const BYTE state = checkBdDrepair(base, slot);
        if (state == 0) {
            listed[n++] = slot;
        } else if (state == 2 && (getBdDkind(base, slot) != BuildingKind::Lock ||
                                  checkUDfGlobal(ProgressFlag::PanamaClosed) == 0)) {
            setBdDrepair(base, slot, 1);
        }
    }
    if (n == 0) return; // nothing to share the capacity among
    const BYTE owner = getBDnoCountry(base);
    // The owner's table entry (entry 0 for kNoOwner) is split by integer division: 60 among 3
    // buildings gives 20 each, among 7 gives 8.
    const int share = kBuildingRepairTable[owner == kNoOwner ? 0 : std::min<BYTE>(owner, kNoOwner)] / n;
    // Bases at or past kNoOwner repair free: endurance rises by the share, and on reaching the
    // maximum it is set to it and the repair mark is cleared.
    if (owner >= kNoOwner) {
        for (WORD i = 0; i < n; ++i) {
            const WORD slot = listed[i];
            const int reached = getBdDendurance(base, slot) + share;
            if (reached >= getBdDmaxEndu(base, slot)) {
                setBdDendurance(base, slot, getBdDmaxEndu(base, slot));
                resetBdDrepair(base, slot);
            } else {
                setBdDendurance(base, slot, static_cast<WORD>(reached));
            }
        }
        return;
    }
    DWORD points = getCDcPoint(owner);
    for (WORD i = 0; i < n; ++i) {
        const WORD slot = listed[i];
        const int endurance = getBdDendurance(base, slot);
        const int maximum = getBdDmaxEndu(base, slot);
        const int amount = std::clamp(maximum - endurance, 0, share);
        // One point per started 10 endurance: 20 repaired costs 2, 7 costs 1; a building dearer
        // than the points still left is skipped, while later cheaper ones may still be paid.
        const auto cost = static_cast<DWORD>((amount + 9) / 10);
        if (cost > points) continue;
        points -= cost;
        setBdDendurance(base, slot, static_cast<WORD>(endurance + amount));
        // Only a building brought to its maximum loses its repair mark.
        if (endurance + amount == maximum) resetBdDrepair(base, slot);
    }
    // The owner's points are written back once, after every listed slot.
    setCDcPoint(owner, points);
}

void runBuildingRepair() {
    const WORD bases = liveBases();
    for (WORD b = 0; b < bases; ++b)
        if (checkBDenter(b) == 1) repairBuildings(b);
}

bool commanderLost(int ref) {
    // A reference without a commander counts as not lost, so it keeps FleetLeadersLost from ever
    // being set.
    const BYTE no = getCommanderRef(ref);
    return no != kNoCommanderRef && getADstatus(no) == kCommanderLost;
}

void runSpecialFlags() {
    // Each flag is tested only while unset, so it is set at most once.
    if (checkUDfGlobal(ProgressFlag::FleetLeadersLost) == 0 &&
        std::all_of(kFleetLeaderRefs.begin(), kFleetLeaderRefs.end(), commanderLost))
        setUDfGlobal(ProgressFlag::FleetLeadersLost);
    if (checkUDfGlobal(ProgressFlag::StaffOfficerLost) == 0 && commanderLost(kStaffOfficerRef) &&
        countries() > 3 && getCDdiplo(0, 3) == kRelationWar)
        setUDfGlobal(ProgressFlag::StaffOfficerLost);
}

void runDailyEvents() {
    doEarthquakeEvent();
    checkCDdefection();
    doDailyEventEffects();
    // While both raid flags are set, the two follow-up flags are set again each day.
    if (checkUDfGlobal(ProgressFlag::RaidBombersBased) == 1 &&
        checkUDfGlobal(ProgressFlag::SpecialRaidFlown) == 1) {
        setUDfGlobal(ProgressFlag::CapitalTargeted);
        setUDfGlobal(ProgressFlag::RaidEnded);
    }
}

// The plan counter is a byte in which 0 means no operation: it stops there.
void runPlanCounters(const GameDate& today) {
    // The player's counter runs only from month 12 of year 16 on: year 16 month 11 skips the
    // player, month 12 or any month of year 17 counts down; computer countries count whenever in
    // play.
    const bool playerCounts = today.year > 16 || (today.year == 16 && today.month >= 12);
    for (WORD c = 0; c < majorPowers(); ++c) {
        if (!inPlay(c) || (isPlayer(c) && !playerCounts)) continue;
        const BYTE days = getCDelapsedDate(c);
        if (days > 0) setCDelapsedDate(c, static_cast<BYTE>(days - 1));
    }
}

void gainExperience(WORD country, WORD troop, int amount) {
    // Training stops at the cap: 145 plus 10 gives 150, and a troop already at 150 or above from
    // battle is left unchanged.
    const BYTE exp = getTDexp(country, troop);
    if (exp < kTrainingExperienceCap)
        setTDexp(country, troop, static_cast<BYTE>(std::min<int>(exp + amount, kTrainingExperienceCap)));
}

// A ship in the yard keeps its squadron, and the squadron's fleet, marked as in the yard.
void markInYard(WORD country, WORD troop) {
    // Only ship types mark anything.
    if (!isShipKind(getUDtype(getTDnoUnit(country, troop)))) return;
    const BYTE type = getTDtype(country, troop);
    const WORD corps = getTDnoCorps(country, troop);
    // A stationed troop's field names its base, not a squadron.
    if (type == kAtBaseType || corps >= kSquadronsPerPower) return;
    bsetCpDstatus(country, corps, kCorpsUnderRepair);
    const WORD fleet = getCpDnoFleet(country, corps);
    // A fleet number of kFleetsPerCountry or more is left unmarked.
    if (fleet < kFleetsPerCountry) bsetFDstatus(country, fleet, kFleetUnderRepair);
}

// One day of a repair or refit countdown; true when it ends today.
bool countDownYard(WORD country, WORD troop) {
    // A count of 2 becomes 1 today and ends tomorrow; a count of 0 returns false, so completion
    // only follows a count that reached 1.
    const WORD count = getTDmCount(country, troop);
    if (count > 1) {
        setTDmCount(country, troop, static_cast<WORD>(count - 1));
        markInYard(country, troop);
        return false;
    }
    return count == 1;
}

// Stationed (kAtBaseType) troops per base: player counts the player's only, all counts every major
// power's, the player's included.
struct StationCounts {
    std::array<WORD, kMaxBases> player{};
    std::array<WORD, kMaxBases> all{};
};

void runMajorUnits(bool firstOfMonth, StationCounts& stations) {
    for (WORD c = 0; c < majorPowers(); ++c) {
        if (!inPlay(c)) continue;
        // Before the troop loop, bits 0x16 of every existing fleet and 0x64 of every existing
        // squadron are cleared each day.
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (checkFDexistence(c, f) == 1) bresetFDstatus(c, f, 0x16);
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (checkCpDexistence(c, s) == 1) bresetCpDstatus(c, s, 0x64);
        const WORD troops = getMaxTroop(c);
        // nextExistingTroop skips empty records; the loop ends once it returns troops or more.
        for (WORD t = nextExistingTroop(c, 0); t < troops; t = nextExistingTroop(c, t + 1)) {
            // Troops of kNoSquadronType get no experience, station count or yard countdown.
            if (getTDtype(c, t) == kNoSquadronType) continue;
            if (firstOfMonth) gainExperience(c, t, kMonthlyExperience);
            if (getTDtype(c, t) == kAtBaseType) {
                const WORD base = getTDnoCorps(c, t);
                if (base < kMaxBases) {
                    ++stations.all[base];
                    if (isPlayer(c)) ++stations.player[base];
                }
            }
            // completeTDrepair and completeTDremodel set the count to 0 and clear their own marks.
            if (checkTDrepair(c, t) == 1 && countDownYard(c, t)) completeTDrepair(c, t);
            if (checkTDremodel(c, t) == 1 && countDownYard(c, t)) completeTDremodel(c, t);
        }
    }
}

void runMinorExperience() {
    // Countries from kMajorPowerCount on only gain the monthly experience; no yard, station or
    // status work is done for them.
    for (WORD c = kMajorPowerCount; c < countries(); ++c) {
        if (!inPlay(c)) continue;
        const WORD troops = getMaxTroop(c);
        for (WORD t = nextExistingTroop(c, 0); t < troops; t = nextExistingTroop(c, t + 1))
            if (getTDtype(c, t) != kNoSquadronType) gainExperience(c, t, kMonthlyExperience);
    }
}

void useBaseStock(WORD base, const StationCounts& stations) {
    // The support wait counts down to 0 every day, whether or not anything is stationed.
    if (const BYTE wait = getBDwaitSupport(base); wait > 0)
        setBDwaitSupport(base, static_cast<BYTE>(wait - 1));
    const int player = stations.player[base];
    const int all = stations.all[base];
    // In phase 0 each player troop counts twice (once in player, once in all), otherwise four
    // times: 2 player troops among 5 give 7 or 11, and at a base not owned by the player only all,
    // 5, is used.
    int use = getUDphase() == 0 ? player + all : player * 3 + all;
    if (use == 0) return;
    const BYTE owner = getBDnoCountry(base);
    if (owner != 0) use = all;
    const WORD stock = getBDcts(base);
    // Stock above the day's use is reduced by it; otherwise the base runs dry.
    if (stock > use) {
        setBDcts(base, static_cast<WORD>(stock - use));
        return;
    }
    // The player's bases and unowned ones have nobody to refill them.
    if (owner == 0 || owner >= kNoOwner) {
        setBDcts(base, 0);
        return;
    }
    // A refill replaces the stock: a dock base gets 500 plus getRandomRange(0, 500), others 300
    // plus getRandomRange(0, 300), capped by the owner's points, paid one to one; 420 wanted with
    // 100 points gives a stock of 100 and 0 points.
    const bool depot = (getBDstatus(base) & kBaseStatusDock) != 0;
    const int amount = depot ? 500 + getRandomRange(0, 500) : 300 + getRandomRange(0, 300);
    const DWORD points = getCDcPoint(owner);
    const auto given = static_cast<WORD>(std::min<DWORD>(static_cast<DWORD>(amount), points));
    setBDcts(base, given);
    setCDcPoint(owner, points - given);
}

void runBaseStocks(const StationCounts& stations) {
    const WORD bases = liveBases();
    for (WORD b = 0; b < bases; ++b)
        if (checkBDenter(b) == 1) useBaseStock(b, stations);
}

void runTypeEntries() {
    // Each existing type not yet usable counts down one a day; at 1 it becomes usable and
    // informed, its notice shows if allowed, and the counter is set to the player's technology
    // points.
    for (WORD type = kFirstPlayedType; type < kUnitTypeCount; ++type) {
        if (checkUDexistence(type) != 1 || checkUDfUseableUnit(type) != 0) continue;
        const WORD count = getUDnEnter(type);
        if (count != 1) {
            setUDnEnter(type, static_cast<WORD>(count - 1));
            continue;
        }
        setUDfUseableUnit(type);
        setUDfInfoUnit(type);
        if (noticesOn()) showBuildableNotice(mainWindow(), type);
        setUDnEnter(type, getCDsPoint(0));
    }
}

void runHint() {
    // The hint needs notices on and the hint commander leading a fleet, and then comes only when
    // getRandomRange(0, 364) returns 0.
    if (!noticesOn()) return;
    const BYTE commander = getCommanderRef(kHintCommanderRef);
    if (commander == kNoCommanderRef || searchADnoFleet(commander) == kNoFleet) return;
    if (getRandomRange(0, 364) == 0) hintHiddenEnemy();
}

void finishDay(const GameDate& today) {
    // The new date is stored first, so the monthly step runs with it in place.
    setUDdate(&today);
    if (today.day == 1) runMonthlyStep();
    const WORD sPoints = getCDsPoint(0);
    // The announced value is updated even with notices off, so equipment passed during a day skip
    // is not announced afterwards.
    if (sPoints != getAnnouncedCDsPoint()) {
        if (noticesOn()) announceNewEquipment(sPoints, getAnnouncedCDsPoint());
        setAnnouncedCDsPoint(sPoints);
    }
    GameDate aid{};
    // A nonzero year on special date 5 raises the aid question on every day it stays set.
    getUDspecialDate(5, &aid);
    if (aid.year != 0) askPlayerForAid();
    judgeGameEnd();
}

} // namespace

int runDayStep() {
    // Deletions and production run before repairs and isolation, and the new date is only computed
    // after them.
    runDeletions();
    runProductionLines();
    progressBaseRepairs();
    runIsolation();
    runBuildingRepair();

    GameDate today{};
    getUDdate(&today);
    nextDate(&today);
    const bool firstOfMonth = today.day == 1;

    runSpecialFlags();
    runDailyEvents();
    trainMovingUnits();
    runPlanCounters(today);
    // Both arrays start at zero, so the counts are rebuilt each day.
    StationCounts stations;
    runMajorUnits(firstOfMonth, stations);
    if (firstOfMonth) runMinorExperience();
    runBaseStocks(stations);
    supplyScoutingUnits();
    runTypeEntries();
    runHint();

    // The war ends on the scenario's second date itself: the new date, not yet stored, is the
    // one compared.
    GameDate end{};
    getSDsecondDate(&end);
    if (compareGameDates(today, end) >= 0) {
        // Returns before finishDay: the date is not stored and the monthly step, equipment
        // notices, aid question and game-end judgement are not run.
        chooseEndingType();
        return 1;
    }
    finishDay(today);
    return 0;
}

void completePLentry(WORD country, WORD kind, WORD entry) {
    const WORD unit = getPLno(country, kind, entry);
    if (unit == 0) return;
    const auto type = static_cast<WORD>(unit - 1);
    if (isAircraftKind(getUDtype(type))) {
        // The ordered number is read per entry, not per line kind; what the stock limit lets
        // through is added, and the notice shows that amount.
        const WORD made = addToStock(country, type, getPLnum(country, entry));
        if (isPlayer(country) && noticesOn()) showProductionDone(mainWindow(), kMaxCountries, type, made);
        clearLine(country, kind, entry);
        setPLnum(country, entry, 0);
        setUDfProductUnit(type);
        return;
    }
    // Other kinds become a single-unit troop in no squadron, named after the line entry.
    const WORD troop = newTroopData(country, kNoSquadron, type);
    if (troop == kNoTroopNumber) return; // the table is full: tomorrow again
    setTDnum(country, troop, 1);
    setTDtype(country, troop, kNoSquadronType);
    setTDsName(country, troop, pgetPLname(country, entry));
    if (isPlayer(country) && noticesOn()) showProductionDone(mainWindow(), 0, troop, 1);
    clearLine(country, kind, entry);
    setUDfProductUnit(type);
}

namespace {

// The squadron's and fleet's speeds follow the troop that has left the yard.
void refreshSpeeds(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    // Minor countries, stationed troops and troops whose squadron index is kSquadronsPerPower or
    // more have no squadron speed to refresh.
    if (country >= kMajorPowerCount || getTDtype(country, troop) == kAtBaseType ||
        corps >= kSquadronsPerPower)
        return;
    compCpDmaxSpeed(country, corps);
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet < kFleetsPerCountry) compFDmaxSpeed(country, fleet);
}

} // namespace

int completeTDrepair(WORD country, WORD troop) {
    const WORD flags = getTDflagRepair(country, troop);
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    setTDmCount(country, troop, 0);
    if (isPlayer(country) && noticesOn())
        showUnitEventMessage(mainWindow(), 0, 0, country, troop, kEventRepaired);
    // Bit n of the flag word marks section n: bits 0 to 4 the hull, bit 5 onward one weapon slot
    // each.
    auto flagged = [flags](WORD bit) { return (flags & (1u << bit)) != 0; };
    // A slot is armed when its stored weapon number minus one is below kGunArmamentLimit; 0 is an
    // empty slot.
    auto armed = [type](WORD slot) {
        const WORD stored = getUDwpNo(type, slot);
        return stored != 0 && stored - 1 < kGunArmamentLimit;
    };
    if (isSurfaceKind(kind)) {
        // Flagged hull sections return to the type's endurance.
        for (WORD s = 0; s < kHullSectionCount; ++s)
            if (flagged(s)) setTDendurance(country, troop, s, getUDendurance(type));
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const auto section = static_cast<WORD>(kHullSectionCount + slot);
            if (!armed(slot) || !flagged(section)) continue;
            // Gun endurance times gun count, capped at 0xFFFF: 120 × 4 gives 480.
            const DWORD full = static_cast<DWORD>(getUDgunEndurance(type, slot)) * getUDwpGun(type, slot);
            setTDendurance(country, troop, section, static_cast<WORD>(std::min<DWORD>(full, 0xFFFF)));
        }
    } else {
        // Non-surface kinds keep one pool in section 0, per-unit endurance times the troop's
        // count: 300 × 12 gives 3600, and 6000 × 20 is cut to 65535.
        const DWORD full = static_cast<DWORD>(getUDendurance(type)) * getTDnum(country, troop);
        setTDendurance(country, troop, 0, static_cast<WORD>(std::min<DWORD>(full, 0xFFFF)));
    }
    // Damage bits 0xC0 always clear; 0x10 clears with flag bit 4, and 0x20 with flag bit 12
    // (0x1000), which also zeroes the second speed reduction below.
    resetTDstatusDamage(country, troop, 0xC0);
    if ((flags & 0x10) != 0) resetTDstatusDamage(country, troop, 0x10);
    if ((flags & 0x1000) != 0) resetTDstatusDamage(country, troop, 0x20);
    if (isShipKind(kind)) {
        // Gun counts come back for flagged slots holding any weapon, not just those passing the
        // armed test.
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            if (getUDwpNo(type, slot) != 0 && flagged(static_cast<WORD>(kHullSectionCount + slot)))
                setTDparGun(country, troop, slot, getUDwpNum(type, slot));
        }
    }
    setTDdecSpeed(country, troop, 0);
    if ((flags & 0x1000) != 0) setTDdecSpeed2(country, troop, 0);
    resetTDrepair(country, troop);
    // Recomputed after the speed reductions are zeroed, so the squadron and fleet take the troop's
    // restored speed.
    refreshSpeeds(country, troop);
    return 1;
}

void completeTDremodel(WORD country, WORD troop) {
    setTDmCount(country, troop, 0);
    if (isPlayer(country) && noticesOn())
        showUnitEventMessage(mainWindow(), 0, 0, country, troop, kEventRefitted);
    resetTDremodel(country, troop);
    refreshSpeeds(country, troop);
}

void supplyScoutingUnits() {
    for (WORD c = 0; c < majorPowers(); ++c) {
        const WORD troops = getMaxTroop(c);
        for (WORD t = nextExistingTroop(c, 0); t < troops; t = nextExistingTroop(c, t + 1)) {
            if (getTDtype(c, t) == kNoSquadronType) continue;
            const BYTE action = getTDstrAction(c, t);
            // For these troops the corps field holds the base drawn from; troops with kAboardCorps
            // are skipped.
            const WORD base = getTDnoCorps(c, t);
            if ((action != kActionScout && action != kActionCover) || base == kAboardCorps) continue;
            // One point of the base's stock a day, with one experience up to the training cap.
            if (const WORD stock = getBDcts(base); stock != 0) {
                setBDcts(base, static_cast<WORD>(stock - 1));
                gainExperience(c, t, 1);
            } else {
                // With the base empty the action becomes 1 and the base number is kept in the
                // troop's count field.
                setTDstrAction(c, t, 1);
                setTDudCount(c, t, base);
            }
        }
    }
}

void hintHiddenEnemy() {
    std::array<WORD, kHintFleetKeys> fleets{};
    std::array<WORD, kHintSquadronKeys> squadrons{};
    std::size_t fleetCount = 0;
    std::size_t squadronCount = 0;
    for (WORD c = 0; c < majorPowers(); ++c) {
        // Candidates are existing, deployed, non-staying units of major powers in play and at war
        // with the player, not yet scouted by country 0.
        if (!inPlay(c) || getCDdiplo(0, c) != kRelationWar) continue;
        for (WORD f = 0; f < kFleetsPerCountry && fleetCount < fleets.size(); ++f) {
            if (checkFDexistence(c, f) == 1 && checkFDnondeploy(c, f) == 0 && checkFDstay(c, f) == 0 &&
                checkFDstatusScout(c, f, 0) == 0)
                fleets[fleetCount++] = makeUnitKey(c, f);
        }
        for (WORD s = 0; s < kSquadronsPerPower && squadronCount < squadrons.size(); ++s) {
            // Only squadrons in no fleet count, so a fleet's squadrons are never hinted beside it.
            if (checkCpDexistence(c, s) == 1 && getCpDnoFleet(c, s) == kNoSquadron &&
                checkCpDnondeploy(c, s) == 0 && checkCpDstay(c, s) == 0 && checkCpDstatusScout(c, s, 0) == 0)
                squadrons[squadronCount++] = makeUnitKey(c, s);
        }
    }
    // Fleets come first: a squadron is hinted only when no fleet qualifies; the index is drawn by
    // getRandomRange(0, count − 1), and with no candidate nothing is shown.
    if (fleetCount > 0) {
        const WORD key =
            fleets[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(fleetCount) - 1))];
        showHiddenEnemyHint(mainWindow(), unitKeyCountry(key), unitKeyIndex(key), 1);
    } else if (squadronCount > 0) {
        const WORD key =
            squadrons[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(squadronCount) - 1))];
        showHiddenEnemyHint(mainWindow(), unitKeyCountry(key), unitKeyIndex(key), 0);
    }
}

void showHiddenEnemyHint(HWND window, WORD country, WORD index, int isFleet) {
    // The position packs two coordinates in one DWORD; the low word is printed first, the high
    // word second.
    DWORD point = 0;
    if (isFleet == 1)
        getFDposition(country, index, &point);
    else
        getCpDposition(country, index, &point);
    // snprintf cuts the message to the 96-byte buffer.
    char text[96];
    std::snprintf(text, sizeof text, sj("地点[%u,%u]に@0何かが潜んでいるような気が..."),
                  static_cast<unsigned>(point & 0xFFFF), static_cast<unsigned>(point >> 16));
    showPortraitMessageEx(window, 0, 0, 7, text, 1);
    // The hint is recorded as a scouting report of country 0 on that unit.
    setScoutInfo(0, country, index, isFleet);
}
