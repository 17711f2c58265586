/*
 * Runs the daily search of the major powers and keeps the bitmaps of tactical search coverage.
 * runDetectionPhase lists each power's deployed fleets and squadrons as searchers, and as targets
 * unless their move method gives them away at once. Air scouts, units and bases then search from
 * points through detectFromPoint, which rolls a chance lowered by the target's movement, hiding
 * and screen. A find marks the target's scout status and, for the player, opens one report per
 * target naming the searcher held in gReporter. Bases with transports put convoys in a draw for
 * interception by enemy units on their lanes. gRun lives only during the phase, and the coverage
 * bits decide which submerged tactical units are seen.
 */
#include "strategy/detection.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Class/bitmap_ok_dialog.h"
#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/memory.h"
#include "shell/notices.h"
#include "shell/owner_draw_button.h"
#include "shell/random.h"
#include "shell/shared_bitmaps.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "strategy/label_text.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/strategic_result_log.h"

namespace {

// ---- search coverage ----

constexpr int kWordsPerRow = kSearchGrid / 16;
// Each WORD holds 16 cells of a row, with the leftmost cell in bit 15; paintSpan and
// isSearchCovered both use this order.
constexpr int kWordsPerLayer = kSearchGrid * kWordsPerRow;
constexpr int kWordsPerCountry = kSearchLayerCount * kWordsPerLayer;
// A disc of this radius or more covers the whole layer.
constexpr int kWholeLayerRadius = 90;
// Who searches for a submerged unit: everyone but the player for the player's, else the player.
constexpr BYTE kPlayersEnemies = 0xFE;
constexpr BYTE kPlayerOnly = 0x01;
// Tactical map pixels per search cell.
constexpr int kTacCell = 8;

// Laid out as country, then layer, then row, then word; allocSearchMap allocates it and
// freeSearchMap releases it.
WORD* gSearchMap = nullptr;

WORD* layerOf(WORD country, WORD layer) {
    return gSearchMap + country * kWordsPerCountry + layer * kWordsPerLayer;
}

// ORs the cells x0..x1 of a row into it, whole words between the end words.
void paintSpan(WORD* layer, int y, int x0, int x1) {
    if (y < 0 || y >= kSearchGrid) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, kSearchGrid - 1);
    if (x0 > x1) return;
    WORD* row = layer + y * kWordsPerRow;
    const int w0 = x0 / 16;
    const int w1 = x1 / 16;
    const auto fromBit = static_cast<WORD>(0xFFFFu >> (x0 % 16));
    const auto toBit = static_cast<WORD>(0xFFFFu << (15 - x1 % 16));
    if (w0 == w1) {
        row[w0] |= static_cast<WORD>(fromBit & toBit);
        return;
    }
    row[w0] |= fromBit;
    for (int w = w0 + 1; w < w1; ++w)
        row[w] = 0xFFFF;
    row[w1] |= toBit;
}

// ---- daily detection ----

constexpr DWORD kNoPosition = 0xFFFFFFFF;
// A direction filter of 8 lets a search count a target in any direction; any other value must
// equal the direction code getMapDistance gives.
constexpr WORD kAllDirections = 8;
constexpr BYTE kFoundAtOnce = 4; // move method of a unit that cannot hide
constexpr BYTE kScreenerScout = 0x08;
// Bit 0 of a scouted word means the player was already told; bit country + 1 means that country
// has already found the unit today.
constexpr WORD kToldPlayer = 0x0001;
constexpr int kMaxBaseCount = 225;
// A lane point's end mark in either half; bit 15 of x marks a point at a base, and bit 15 of y a
// westward leg.
constexpr WORD kLaneEnd = 0xFFFF;
constexpr WORD kAtBaseMark = 0x8000;
constexpr WORD kWestMark = 0x8000;
constexpr int kMapWidth = 800;
constexpr int kLaneSlots = 6;
constexpr int kLanePoints = 9;

enum class Reporter : BYTE { Base = 0, Fleet = 1, Corps = 2, Air = 3 };

// chance and filter come from the troop's scout order, and range from its scout value; position is
// where it flies from.
struct AirSearcher {
    WORD country;
    WORD troop;
    BYTE chance;
    BYTE filter;
    WORD range;
    DWORD position;
};

// Target positions are those that can be found, and Searcher positions those that search; both are
// kNoPosition when unset. A flag of 0 means all submarines, 1 is the default and 2 means a fleet
// with a surface squadron. convoys lists bases with transports, and drawn marks each convoy entry
// already drawn today.
struct PowerTables {
    std::array<DWORD, kFleetsPerCountry> fleetTarget{};
    std::array<DWORD, kSquadronsPerPower> corpsTarget{};
    std::array<DWORD, kFleetsPerCountry> fleetSearcher{};
    std::array<DWORD, kSquadronsPerPower> corpsSearcher{};
    std::array<WORD, kFleetsPerCountry> fleetScouted{};
    std::array<WORD, kSquadronsPerPower> corpsScouted{};
    std::array<BYTE, kFleetsPerCountry> fleetFlag{};
    std::array<BYTE, kSquadronsPerPower> corpsFlag{};
    std::array<bool, kFleetsPerCountry> fleetScreened{};
    std::array<BYTE, kMaxBaseCount> convoys{};
    std::array<bool, kMaxBaseCount> drawn{};
    int convoyCount = 0;
    // The fleets and squadrons whose target is known, in order: a search looks at no other, and
    // there are many searches a day over mostly empty tables. Made once the targets are listed.
    std::vector<WORD> knownFleets;
    std::vector<WORD> knownCorps;
};

struct DetectionRun {
    std::array<PowerTables, kMajorPowerCount> power;
    std::array<BYTE, kMaxCountries> enemyMask{};
    std::vector<AirSearcher> air;
};

// Whose search the discovery report names: the base number as its country for a base.
struct ReporterState {
    Reporter kind = Reporter::Base;
    WORD country = 0;
    WORD index = 0;
};
// Set by searchFrom before each search, so a report shown during detectFromPoint names the
// searcher in hand.
ReporterState gReporter;

// Alive from the start of runDetectionPhase to its end.
std::unique_ptr<DetectionRun> gRun;

const StateReset kStateReset(ResetStage::Values, [] {
    freeSearchMap();
    gReporter = {};
    gRun.reset();
});

WORD countryCount() {
    return std::min<WORD>(getSDnumCountry(), kMaxCountries);
}
WORD majorCount() {
    return std::min<WORD>(countryCount(), kMajorPowerCount);
}
// A major power that is in play; powers past the country count or not entered neither search nor
// are listed.
bool powerInUse(WORD m) {
    return m < majorCount() && checkCDenter(m) == 1;
}

POINT pointOf(DWORD position) {
    return POINT{static_cast<LONG>(position & 0xFFFF), static_cast<LONG>(position >> 16)};
}
DWORD basePosition(WORD base) {
    WORD xy[2] = {0xFFFF, 0xFFFF};
    getBDposition(base, xy);
    return packMapPoint(xy[0], xy[1]);
}
// A unit in port holds its base's number in its position.
DWORD fleetPosition(WORD m, WORD f) {
    DWORD position = kNoPosition;
    getFDposition(m, f, &position);
    return checkFDstay(m, f) == 1 ? basePosition(static_cast<WORD>(position & 0xFFFF)) : position;
}
DWORD corpsPosition(WORD m, WORD k) {
    DWORD position = kNoPosition;
    getCpDposition(m, k, &position);
    return checkCpDstay(m, k) == 1 ? basePosition(static_cast<WORD>(position & 0xFFFF)) : position;
}
// A position counts as known unless its x half is 0xFFFF, which also excludes kNoPosition.
bool known(DWORD position) {
    return (position & 0xFFFF) != 0xFFFF;
}

// Bit m of a country's mask is set for each major power m in play, other than the country itself,
// that is not allied to it; neutral powers are included.
void buildEnemyMasks(DetectionRun& run) {
    for (WORD c = 0; c < countryCount(); ++c)
        for (WORD m = 0; m < majorCount(); ++m)
            if (m != c && checkCDenter(m) == 1 && getCDdiplo(c, m) != kRelationAlliance)
                run.enemyMask[c] |= static_cast<BYTE>(1u << m);
}

// The map point an air unit flies from: its base, or the fleet, squadron or port of its carrier.
bool airPosition(WORD m, WORD t, DWORD& out) {
    if (getTDtype(m, t) == kAtBaseType) {
        const WORD base = getTDnoCorps(m, t);
        if (base >= liveBases()) return false;
        out = basePosition(base);
        return true;
    }
    const WORD carrierField = getTDnoCarrier(m, t);
    // The carrier field holds the carrier's troop number plus 1; 0 or bit 15 means no usable
    // carrier.
    if (carrierField == 0 || (carrierField & 0x8000) != 0) return false;
    const auto carrier = static_cast<WORD>(carrierField - 1);
    if (getTDtype(m, carrier) == kNoSquadronType) return false;
    const WORD corps = getTDnoCorps(m, carrier);
    if (corps >= kSquadronsPerPower) return false;
    const WORD fleet = getCpDnoFleet(m, corps);
    out = fleet < kFleetsPerCountry ? fleetPosition(m, fleet) : corpsPosition(m, corps);
    return true;
}

void listAirSearchers(DetectionRun& run) {
    for (WORD m = 0; m < majorCount(); ++m) {
        for (WORD t = nextExistingTroop(m, 0); t < getMaxTroop(m); t = nextExistingTroop(m, t + 1)) {
            if (getTDtype(m, t) == kNoSquadronType || getTDstrAction(m, t) != kActionScout) continue;
            AirSearcher a{m,
                          t,
                          airScoutChance(m, t),
                          static_cast<BYTE>(getTDstrActionTarget(m, t)),
                          scoutRangeOf(compTDairScout(m, t)),
                          kNoPosition};
            // Scouts without a position are left out.
            if (airPosition(m, t, a.position)) run.air.push_back(a);
        }
    }
}

// A fleet is screened when a squadron of it lies out of the way (gone, in port or not deployed)
// with a troop keeping watch for it.
void markScreenedFleets(WORD m, PowerTables& p) {
    // watching marks each squadron that has a troop with the screener bit of its scout field.
    std::array<bool, kSquadronsPerPower> watching{};
    for (WORD t = nextExistingTroop(m, 0); t < getMaxTroop(m); t = nextExistingTroop(m, t + 1)) {
        if ((getTDfScout(m, t) & kScreenerScout) == 0) continue;
        const WORD k = getTDnoCorps(m, t);
        if (k < kSquadronsPerPower) watching[k] = true;
    }
    for (WORD k = 0; k < kSquadronsPerPower; ++k) {
        if (!watching[k]) continue;
        const WORD f = getCpDnoFleet(m, k);
        if (f >= kFleetsPerCountry) continue;
        if (checkCpDexistence(m, k) != 1 || checkCpDstay(m, k) == 1 || checkCpDnondeploy(m, k) != 0)
            p.fleetScreened[f] = true;
    }
}

// Marks the unit as scouted by every enemy major power and records the scout info, with no roll.
void foundAtOnce(const DetectionRun& run, WORD m, WORD unit, bool fleet) {
    for (WORD c = 0; c < kMajorPowerCount; ++c) {
        if ((run.enemyMask[m] & (1u << c)) == 0) continue;
        if (fleet)
            bsetFDstatusScout(m, unit, c);
        else
            bsetCpDstatusScout(m, unit, c);
        setScoutInfo(c, m, unit, fleet ? 1 : 0);
    }
}

void listFleets(DetectionRun& run, WORD m) {
    PowerTables& p = run.power[m];
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(m, f) != 1 || checkFDstay(m, f) == 1 || checkFDnondeploy(m, f) != 0) continue;
        DWORD position = kNoPosition;
        getFDposition(m, f, &position);
        p.fleetSearcher[f] = position;
        // A unit found at once still searches from its position but is never a target.
        if (getFDmove(m, f) == kFoundAtOnce) {
            foundAtOnce(run, m, f, true);
            continue;
        }
        p.fleetTarget[f] = position;
        // The player's earlier find, read before initFDstatusScout, counts as told, so the same
        // unit gives no second report.
        p.fleetScouted[f] = checkFDstatusScout(m, f, 0) == 1 ? kToldPlayer : 0;
        initFDstatusScout(m, f);
    }
}

void listCorps(DetectionRun& run, WORD m) {
    PowerTables& p = run.power[m];
    for (WORD k = 0; k < kSquadronsPerPower; ++k) {
        if (checkCpDexistence(m, k) != 1 || checkCpDstay(m, k) == 1 || checkCpDnondeploy(m, k) != 0) continue;
        // A squadron under a fleet is neither searcher nor target; it only sets how well the fleet
        // hides.
        const bool submarines = getCpDkind(m, k) == kSubmarineSquadron;
        const WORD fleet = getCpDnoFleet(m, k);
        if (checkCpDsubord(m, k) == 1 && fleet < kFleetsPerCountry) {
            // The fleet hides as well as its least hidden squadron.
            BYTE& flag = p.fleetFlag[fleet];
            if (!submarines)
                flag = 2;
            else if (flag == 1)
                flag = 0;
            continue;
        }
        // A stand-alone submarine squadron hides as submarines do.
        if (submarines) p.corpsFlag[k] = 0;
        DWORD position = kNoPosition;
        getCpDposition(m, k, &position);
        p.corpsSearcher[k] = position;
        if (getCpDmove(m, k) == kFoundAtOnce) {
            foundAtOnce(run, m, k, false);
            continue;
        }
        p.corpsTarget[k] = position;
        p.corpsScouted[k] = checkCpDstatusScout(m, k, 0) == 1 ? kToldPlayer : 0;
        initCpDstatusScout(m, k);
    }
}

// The chance against a unit by how it moves and hides (flag 0: all submarines).
int movedChance(int chance, BYTE move, BYTE flag) {
    // For example, chance 100 at move method 1 gives 25 when hidden and 70 otherwise; move method
    // 2 hides submarines completely.
    const bool hidden = flag == 0;
    switch (move) {
    case 0:
        return hidden ? chance / 8 : chance / 2;
    case 1:
        return hidden ? chance / 4 : chance * 7 / 10;
    case 2:
        return hidden ? 0 : chance / 10;
    case 3:
    case 5:
        return hidden ? chance * 2 / 5 : chance * 85 / 100;
    default:
        return chance;
    }
}

// Applied to fleets after movedChance, for example 70 at move method 1 becomes 24.
int screenedChance(int chance, BYTE move) {
    switch (move) {
    case 0:
        return chance * 25 / 100;
    case 1:
        return chance * 35 / 100;
    case 2:
        return 0;
    case 3:
    case 5:
        return chance * 40 / 100;
    default:
        return chance;
    }
}

// The distance from getMapDistance must be within range, and the direction code must match the
// filter unless the filter is 8.
bool inReach(DWORD target, DWORD from, WORD range, int filter) {
    if (!known(target)) return false;
    int code = 0;
    const int distance = getMapDistance(pointOf(from), pointOf(target), &code);
    return distance <= range && (filter == kAllDirections || filter == code);
}

// Each find records the scout status, adds scout info for a major power, and, for the player,
// shows the discovery report once per target.
void recordFind(WORD c, WORD m, WORD unit, bool fleet, WORD& scouted) {
    if (fleet)
        bsetFDstatusScout(m, unit, c);
    else
        bsetCpDstatusScout(m, unit, c);
    if (c < kMajorPowerCount) setScoutInfo(c, m, unit, fleet ? 1 : 0);
    if (c == 0 && (scouted & kToldPlayer) == 0) {
        showDiscoveryReport(mainWindow());
        scouted |= kToldPlayer;
    }
}

void searchFrom(ReporterState who, WORD searcher, DWORD position, WORD range, int chance, int filter) {
    gReporter = who;
    detectFromPoint(searcher, position, range, chance, filter);
}

// Air scouts search first with their own chance and direction, then every listed fleet and
// squadron searches with chance 100 in all directions.
void searchByUnits(DetectionRun& run) {
    for (const AirSearcher& a : run.air) {
        if (powerInUse(a.country))
            searchFrom({Reporter::Air, a.country, a.troop}, a.country, a.position, a.range, a.chance,
                       a.filter);
    }
    for (WORD m = 0; m < majorCount(); ++m) {
        if (!powerInUse(m)) continue;
        const PowerTables& p = run.power[m];
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (known(p.fleetSearcher[f]))
                searchFrom({Reporter::Fleet, m, f}, m, p.fleetSearcher[f], scoutRangeOf(getFDstrScout(m, f)),
                           100, kAllDirections);
        for (WORD k = 0; k < kSquadronsPerPower; ++k)
            if (known(p.corpsSearcher[k]))
                searchFrom({Reporter::Corps, m, k}, m, p.corpsSearcher[k], scoutRangeOf(getCpDstrScout(m, k)),
                           100, kAllDirections);
    }
}

// Every entered base with an owner in the country range searches for its owner. Only a major
// owner's bases with transports join its convoys, at most one entry per base, so the count stays
// within kMaxBaseCount.
void searchByBases(DetectionRun& run) {
    const WORD bases = std::min<WORD>(liveBases(), kMaxBaseCount);
    for (WORD b = 0; b < bases; ++b) {
        if (checkBDenter(b) != 1) continue;
        const WORD owner = getBDnoCountry(b);
        if (owner >= countryCount()) continue;
        if (owner < kMajorPowerCount && getBDtrans(b) != 0) {
            PowerTables& p = run.power[owner];
            p.convoys[static_cast<std::size_t>(p.convoyCount++)] = static_cast<BYTE>(b);
        }
        searchFrom({Reporter::Base, b, b}, owner, basePosition(b), scoutRangeOf(getBDstrScout(b)), 100,
                   kAllDirections);
    }
}

// The lane legs of a base's routes, each leg's ends placed against each other across the seam.
// Stops before a lane's end mark, and after a point at a base.
template <typename Leg> bool walkLane(WORD base, WORD slot, Leg&& leg) {
    // The callback answers true to stop, and only then does walkLane answer true. The first point
    // of a lane only starts the first leg.
    POINT previous{};
    for (WORD k = 0; k < kLanePoints; ++k) {
        DWORD raw = 0;
        getMovValue(base, slot, k, &raw);
        const auto x = static_cast<WORD>(raw & 0xFFFF);
        const auto y = static_cast<WORD>(raw >> 16);
        if (x == kLaneEnd || y == kLaneEnd) return false;
        POINT next{x & 0x7FFF, y & 0x7FFF};
        if (k > 0) {
            POINT a = previous;
            POINT b = next;
            // The west mark on the later point moves the earlier end a map's width to the right
            // when needed; otherwise the later end moves across the seam.
            if ((y & kWestMark) != 0) {
                if (b.x > a.x) a.x += kMapWidth;
            } else if (b.x < a.x) {
                b.x += kMapWidth;
            }
            if (leg(a, b)) return true;
        }
        if ((x & kAtBaseMark) != 0) return false;
        previous = next;
    }
    return false;
}

// A position is tried as it stands and again a map's width to the right, to meet legs shifted
// across the seam.
bool onLeg(POINT a, POINT b, DWORD position) {
    if (!known(position)) return false;
    POINT p = pointOf(position);
    if (isPointOnSegment(a, b, p) == 1) return true;
    p.x += kMapWidth;
    return isPointOnSegment(a, b, p) == 1;
}

// The first unit of the enemy on one of the base's lanes meets the convoy.
void interceptConvoy(const DetectionRun& run, WORD m, WORD e, WORD base) {
    const PowerTables& enemy = run.power[e];
    // Slots whose head is 0 are passed over; the head holds a base number plus 1. A lane whose
    // head base is not owned by the convoy's power ends the search of all further lanes. Fleets
    // are tried before squadrons, and the first unit met gives the only report.
    for (WORD slot = 0; slot < kLaneSlots; ++slot) {
        const BYTE head = getMovHead(base, slot);
        if (head == 0) continue;
        if (getBDnoCountry(static_cast<WORD>(head - 1)) != m) return;
        bool met = false;
        walkLane(base, slot, [&](POINT a, POINT b) {
            for (WORD f = 0; f < kFleetsPerCountry && !met; ++f) {
                if (onLeg(a, b, enemy.fleetSearcher[f])) {
                    showConvoyReport(mainWindow(), e, f, 1, base);
                    met = true;
                }
            }
            for (WORD k = 0; k < kSquadronsPerPower && !met; ++k) {
                if (onLeg(a, b, enemy.corpsSearcher[k])) {
                    showConvoyReport(mainWindow(), e, k, 0, base);
                    met = true;
                }
            }
            return met;
        });
        if (met) return;
    }
}

void checkConvoys(DetectionRun& run) {
    for (WORD m = 0; m < majorCount(); ++m) {
        PowerTables& p = run.power[m];
        // The player's convoys are drawn three times a day, and the others once. A repeated draw
        // is skipped, so the player may face fewer than three interceptions.
        const int draws = m == 0 ? 3 : 1;
        for (int d = 0; d < draws; ++d) {
            if (p.convoyCount == 0) continue;
            const int entry = getRandomRange(0, p.convoyCount - 1);
            if (entry < 0 || entry >= p.convoyCount) continue;
            // A mark apart from the entry: base numbers themselves can be any value.
            if (p.drawn[static_cast<std::size_t>(entry)]) continue;
            p.drawn[static_cast<std::size_t>(entry)] = true;
            const WORD base = p.convoys[static_cast<std::size_t>(entry)];
            // Each major power at war with the convoy's owner may intercept it.
            for (WORD e = 0; e < majorCount(); ++e)
                if (e != m && getCDdiplo(m, e) == kRelationWar) interceptConvoy(run, m, e, base);
        }
    }
}

// ---- reports ----

std::string fieldText(const BYTE* field, int size) {
    return nameFieldText(field, size);
}

std::string reporterName(const ReporterState& run) {
    switch (run.kind) {
    case Reporter::Base:
        return fieldText(pgetBDnameBase(run.index), kBaseNameBytes) + sj("基地");
    case Reporter::Fleet:
        return fieldText(pgetFDsName(run.country, run.index), kFleetNameBytes);
    case Reporter::Corps: {
        // One byte more than the name size, for the terminator.
        char name[kCorpsNameSize + 1] = {};
        getCpDsName(run.country, run.index, name);
        return name;
    }
    case Reporter::Air: {
        const WORD c = run.country;
        const WORD t = run.index;
        char group[kAirCorpsNameSize] = {};
        if (getTDtype(c, t) == kAtBaseType) {
            // A base group's name is made with kMaxCountries as its country; a carrier group's
            // name uses the carrier's troop number without bit 15.
            makeAirCorpsName(kMaxCountries, getTDnoCorps(c, t), group);
        } else {
            const WORD carrier = getTDnoCarrier(c, t);
            if (carrier != 0) makeAirCorpsName(c, static_cast<WORD>((carrier & 0x7FFF) - 1), group);
        }
        const std::string whole = group + fieldText(pgetTDsName(c, t), static_cast<int>(kTroopNameSize));
        const int limit = static_cast<int>(kAirCorpsNameSize - 1 + kTroopNameSize);
        // Cut to the length breakTextLine gives within the group and troop name sizes.
        return whole.substr(0, static_cast<std::size_t>(breakTextLine(whole.c_str(), limit)));
    }
    }
    return {};
}

// ---- convoy report ----

struct ConvoyReport {
    // country and index name the intercepting unit, kind is 1 for a fleet and otherwise a
    // squadron, and sunk is the number of transports lost.
    WORD country = 0;
    WORD index = 0;
    int kind = 0;
    WORD base = 0;
    WORD sunk = 0;
};

DWORD interceptorPosition(const ConvoyReport& r) {
    DWORD position = 0;
    if (r.kind == 1)
        getFDposition(r.country, r.index, &position);
    else
        getCpDposition(r.country, r.index, &position);
    return position;
}

std::string interceptorName(const ConvoyReport& r) {
    if (r.kind == 1) return fieldText(pgetFDsName(r.country, r.index), 16);
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(r.country, r.index, name);
    return name;
}

// The report's lines: the player's convoy attacked (two), or the player's unit attacking (three,
// the owner's flag before the second).
std::vector<std::string> convoyReportLines(const ConvoyReport& r) {
    const DWORD position = interceptorPosition(r);
    const int x = static_cast<int>(position & 0xFFFF);
    const int y = static_cast<int>(position >> 16);
    const std::string baseName = fieldText(pgetBDnamebase(r.base), 3);
    char line[160] = {};
    std::vector<std::string> lines;
    auto add = [&] { lines.emplace_back(line); };
    // An interceptor other than the player means the player's convoy was attacked, so two lines;
    // otherwise three.
    if (r.country != 0) {
        std::snprintf(line, sizeof line, sj("我が方の%s基地輸送船団が[%3d,%3d]海域で敵艦隊に遭遇。"),
                      baseName.c_str(), x, y);
        add();
        std::snprintf(line, sizeof line, sj("%d隻全隻沈没との知らせがありました。"), r.sunk);
        add();
        return lines;
    }
    std::snprintf(line, sizeof line, sj("我が%sより報告。"), interceptorName(r).c_str());
    add();
    std::snprintf(line, sizeof line, sj("%s基地輸送船団と[%3d,%3d]海域で交戦、"), baseName.c_str(), x, y);
    add();
    std::snprintf(line, sizeof line, sj("%d隻全隻撃沈との知らせがありました。"), r.sunk);
    add();
    return lines;
}

class ConvoyReportDialog : public BitmapOkDialog {
  public:
    explicit ConvoyReportDialog(const ConvoyReport& report)
        : BitmapOkDialog(kConvoyReportOkId), report_(report) {}

  protected:
    // Sizes the window to the 544 by 112 client area plus the dialog frames and places the OK
    // button.
    LONG initDialog(WindowMessage&) override {
        placeDialog(own, 0, 0, 544 + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                    112 + 2 * GetSystemMetrics(SM_CYDLGFRAME), 0x8300);
        const DlgItemRow ok{kConvoyReportOkId, 496, 82, 36, 18};
        layoutDlgItems(own, &ok, 1);
        takeButtonBitmap();
        return 1;
    }
    // In the three-line form, the flag of the convoy's owner stands before the second line, which
    // is moved right to make room.
    void paint() override {
        fillRectTiled(0, 0, 544, 112, 0);
        drawBevelFrame(7, 7, 536, 104, kPanelDark, kPanelLight);
        fillBox(8, 8, 528, 96, kDialogPanel);
        drowADgraph(16, 16, kConvoyReportPortrait, 1);
        const auto lines = convoyReportLines(report_);
        drawText(104, 16, lines[0].c_str(), kDialogText);
        if (report_.country != 0) {
            drawText(104, 33, lines[1].c_str(), kDialogText);
            return;
        }
        drowFlag(104, 35, getBDnoCountry(report_.base));
        drawText(120, 33, lines[1].c_str(), kDialogText);
        drawText(104, 50, lines[2].c_str(), kDialogText);
    }

  private:
    ConvoyReport report_;
};

DialogTemplate convoyReportTemplate() {
    DialogTemplate t;
    t.id = kConvoyReportTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = 544;
    t.height = 112;
    t.items.push_back({"BUTTON", kConvoyReportOkId, "OK", BS_OWNERDRAW | WS_VISIBLE, 0, 496, 82, 36, 18});
    return t;
}

// Registers the template when the program starts, before any convoy report can run.
const DialogTemplateRegistration gConvoyReportTemplate{convoyReportTemplate()};

} // namespace

// ---- search coverage ----

void allocSearchMap() {
    // Allocated only once, but cleared on every call.
    if (gSearchMap == nullptr) gSearchMap = static_cast<WORD*>(allocMemory(kSearchMapBytes));
    std::memset(gSearchMap, 0, kSearchMapBytes);
}

void freeSearchMap() {
    if (gSearchMap != nullptr) freeMemory(gSearchMap);
    gSearchMap = nullptr;
}

const WORD* viewSearchMap() {
    return gSearchMap;
}

// Paints a filled disc row by row, using the circle's symmetry. For example, r = 2 paints
// cx-2..cx+2 on row cy, cx-1..cx+1 on rows cy±1, and cx alone on rows cy±2.
void paintSearchDisc(WORD country, WORD layer, int cx, int cy, int r) {
    if (gSearchMap == nullptr || country >= kMaxCountries || layer >= kSearchLayerCount || r < 0) return;
    WORD* bits = layerOf(country, layer);
    if (r == 0) {
        paintSpan(bits, cy, cx, cx);
        return;
    }
    if (r >= kWholeLayerRadius) {
        std::fill_n(bits, kWordsPerLayer, WORD{0xFFFF});
        return;
    }
    paintSpan(bits, cy, cx - r, cx + r);
    paintSpan(bits, cy - r, cx, cx);
    paintSpan(bits, cy + r, cx, cx);
    int k = 1;
    // Each pass paints the rows cy±d, h cells wide, and fills the rows cy±k, d cells wide, for k
    // below h; the two sets of rows together cover the disc.
    for (int d = r - 1; k <= d; --d) {
        const auto h = static_cast<int>(integerSquareRoot(static_cast<std::uint64_t>(r * r - d * d)));
        paintSpan(bits, cy - d, cx - h, cx + h);
        paintSpan(bits, cy + d, cx - h, cx + h);
        for (; k < h; ++k) {
            paintSpan(bits, cy - k, cx - d, cx + d);
            paintSpan(bits, cy + k, cx - d, cx + d);
        }
    }
}

// Each layer gets its own radius from the troop's scout skill, centred on the troop's cell, its
// tactical position divided by 8.
void paintTDsearchArea(WORD country, WORD troop) {
    WORD radii[kSearchLayers] = {};
    getTDscoutSkil(country, troop, radii);
    WORD at[2] = {};
    getTDposition(country, troop, at);
    for (WORD layer = 0; layer < kSearchLayerCount; ++layer)
        paintSearchDisc(country, layer, at[0] / kTacCell, at[1] / kTacCell, radii[layer]);
}

// Covered when any country in the mask has the cell's bit set in that layer; a missing map or a
// position out of range answers 0.
int isSearchCovered(int x, int y, BYTE countryMask, int layer) {
    if (gSearchMap == nullptr || x < 0 || y < 0 || x >= kSearchGrid || y >= kSearchGrid || layer < 0 ||
        layer >= kSearchLayerCount)
        return 0;
    const auto bit = static_cast<WORD>(0x8000u >> (x % 16));
    for (WORD c = 0; c < countryCount(); ++c) {
        if ((countryMask & (1u << c)) == 0) continue;
        if ((layerOf(c, static_cast<WORD>(layer))[y * kWordsPerRow + x / 16] & bit) != 0) return 1;
    }
    return 0;
}

// A unit that is not a submarine, or is below the last layer, is always seen. A submarine is seen
// when its searchers cover its depth or its deck is damaged. Otherwise a seen one is hidden and
// the map is redrawn around it.
void updateTacHiddenDetection() {
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (checkTDenter(c, t) != 1) continue;
        const BYTE depth = getTDcPosition(c, t);
        if ((getUDtype(getTDnoUnit(c, t)) & kSubmarineKindBit) == 0 || depth >= kSearchLayerCount) {
            setTDscout(c, t);
            continue;
        }
        WORD at[2] = {};
        getTDposition(c, t, at);
        const BYTE searchers = c == 0 ? kPlayersEnemies : kPlayerOnly;
        if (isSearchCovered(at[0] / kTacCell, at[1] / kTacCell, searchers, depth) == 1 ||
            checkTDstatusDamage(c, t, kDamageDeck) != 0) {
            setTDscout(c, t);
        } else if (checkTDscout(c, t) != 0) {
            resetTDscout(c, t);
            setMCredrowAround(at[0], at[1]);
        }
    }
}

// ---- daily detection ----

BYTE airScoutChance(WORD country, WORD troop) {
    // For example, experience 55 and a scout value of 20 give (55 / 10 * 2 + 40) * 120 / 100 = 60,
    // capped at 255.
    const int chance =
        (getTDexp(country, troop) / 10 * 2 + 40) * (getUDscWat(getTDnoUnit(country, troop)) + 100) / 100;
    return static_cast<BYTE>(std::min(chance, 255));
}

// The lists come before any search because detectFromPoint reads them. gRun is dropped at the end,
// so detectFromPoint called outside the phase does nothing.
void runDetectionPhase() {
    gRun = std::make_unique<DetectionRun>();
    DetectionRun& run = *gRun;
    for (PowerTables& p : run.power) {
        p.fleetTarget.fill(kNoPosition);
        p.corpsTarget.fill(kNoPosition);
        p.fleetSearcher.fill(kNoPosition);
        p.corpsSearcher.fill(kNoPosition);
        p.fleetFlag.fill(1);
        p.corpsFlag.fill(1);
    }
    buildEnemyMasks(run);
    listAirSearchers(run);
    for (WORD m = 0; m < majorCount(); ++m) {
        if (!powerInUse(m)) continue;
        listFleets(run, m);
        listCorps(run, m);
        markScreenedFleets(m, run.power[m]);
    }
    // The known lists are built only after every power is listed, so each search visits only
    // targets that can be found.
    for (PowerTables& p : run.power) {
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (known(p.fleetTarget[f])) p.knownFleets.push_back(f);
        for (WORD k = 0; k < kSquadronsPerPower; ++k)
            if (known(p.corpsTarget[k])) p.knownCorps.push_back(k);
    }
    searchByUnits(run);
    searchByBases(run);
    checkConvoys(run);
    gRun.reset();
}

// The searcher's bit keeps each target to one find by that country. A roll from 0 to 99 below the
// adjusted chance finds the target.
void detectFromPoint(WORD country, DWORD position, WORD range, int chance, int filter) {
    if (!gRun || country >= kMaxCountries) return;
    DetectionRun& run = *gRun;
    const auto bit = static_cast<WORD>(1u << (country + 1));
    for (WORD m = 0; m < kMajorPowerCount; ++m) {
        if ((run.enemyMask[country] & (1u << m)) == 0) continue;
        PowerTables& p = run.power[m];
        for (const WORD f : p.knownFleets) {
            if ((p.fleetScouted[f] & bit) != 0 || !inReach(p.fleetTarget[f], position, range, filter))
                continue;
            const BYTE move = getFDmove(m, f);
            int a = movedChance(chance, move, p.fleetFlag[f]);
            if (p.fleetScreened[f]) a = screenedChance(a, move);
            if (getRandomRange(0, 99) >= a) continue;
            recordFind(country, m, f, true, p.fleetScouted[f]);
            p.fleetScouted[f] |= bit;
        }
        for (const WORD k : p.knownCorps) {
            if ((p.corpsScouted[k] & bit) != 0 || !inReach(p.corpsTarget[k], position, range, filter))
                continue;
            const int a = movedChance(chance, getCpDmove(m, k), p.corpsFlag[k]);
            if (getRandomRange(0, 99) >= a) continue;
            recordFind(country, m, k, false, p.corpsScouted[k]);
            p.corpsScouted[k] |= bit;
        }
    }
}

// Does nothing unless getScoutInfo answers 1. Each of the six kinds with a nonzero count adds its
// part to the second line.
void showDiscoveryReport(HWND window) {
    DWORD position = 0;
    WORD flag = 0;
    BYTE counts[6] = {};
    if (getScoutInfo(0, 0, nullptr, &position, &flag, counts) != 1) return;
    const std::string line1 = reporterName(gReporter) + sj("より、");
    std::string line2 = sj("我、  艦隊を発見せり。");
    static constexpr const char* kClasses[6] = {"空母%d ",   "戦艦%d ",   "巡洋艦%d ",
                                                "駆逐艦%d ", "潜水艦%d ", "輸送船%d "};
    for (int i = 0; i < 6; ++i) {
        if (counts[i] == 0) continue;
        char part[32] = {};
        std::snprintf(part, sizeof part, sj(kClasses[i]), counts[i]);
        line2 += part;
    }
    char line3[64] = {};
    std::snprintf(line3, sizeof line3, sj("座標%3d,%3dの海域を航海中"), static_cast<int>(position & 0xFFFF),
                  static_cast<int>(position >> 16));
    Notice3Desc desc{-1, -1, 0, flag, line1.c_str(), line2.c_str(), line3, kDialogText, kDialogPanel, 1};
    showNotice3(window, &desc);
}

// Exact for integer points under the line's integer slope, for example a (0,0), b (4,2) and p
// (2,1) give 0 + 2 * 2 / 4 = 1, on the segment.
int isPointOnSegment(POINT a, POINT b, POINT p) {
    if (a.x > b.x) std::swap(a, b);
    if (a.x == b.x && a.y == b.y) return p.x == a.x && p.y == a.y ? 1 : 0;
    if (a.x == b.x) return p.x == a.x && p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y) ? 1 : 0;
    if (p.x < a.x || p.x > b.x) return 0;
    if (a.y == b.y) return p.y == a.y ? 1 : 0;
    return p.y == a.y + (p.x - a.x) * (b.y - a.y) / (b.x - a.x) ? 1 : 0;
}

// Runs only when the interceptor or the convoy's owner is the player.
void showConvoyReport(HWND parent, WORD country, WORD index, int kind, WORD base) {
    const BYTE owner = getBDnoCountry(base);
    if (country != 0 && owner != 0) return;
    const BYTE t = getBDtrans(base);
    int lower = 5;
    int upper = 10;
    // Fewer than 5 transports are all lost; 5 to 9 lose between 5 and their number; 10 or more
    // lose between 5 and 10. For example, 7 transports lose 5 to 7. The loss never exceeds the
    // transports held.
    if (t < 5)
        lower = upper = t;
    else if (t < 10)
        upper = t;
    ConvoyReport report{country, index, kind, base, 0};
    report.sunk = static_cast<WORD>(getRandomRange(lower, upper));
    setBDtrans(base, static_cast<BYTE>(t - report.sunk));

    const auto lines = convoyReportLines(report);
    // The report's lines are also written to the debugger output, joined by slashes.
    std::string trace = "convoy report: " + lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i)
        trace += " / " + lines[i];
    OutputDebugStringA(trace.c_str());

    setMouseCursor(5);
    ConvoyReportDialog dialog(report);
    // A dialog that cannot run ends the game through abortGameOnError.
    if (runDialog(dialog, parent, kConvoyReportTemplate) == -1) abortGameOnError();
    setMouseCursor(8);

    GameDate today{};
    getUDdate(&today);
    const BYTE date[3] = {today.year, today.month, today.day};
    // The war record counts the ships sunk, and 0 for a convoy lost whole.
    addStrResultEvent(owner, report.sunk == t ? 0 : report.sunk, interceptorPosition(report), date);
    // The window kept as handle 4 is repainted, if it exists, to show the new record.
    if (HWND results = getWindowHandle(4)) InvalidateRect(results, nullptr, FALSE);
}
