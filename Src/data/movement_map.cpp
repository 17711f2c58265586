/*
 * Keeps the strategic movement map as a bitmap with one bit per 2×2 block of map cells, loads and
 * saves it, and tests route lines against it. The sea-lane table lives in work buffer 1: a head of
 * one byte per base and node slot, then each lane's packed points. Route and entry searches walk
 * the bases' node links depth-first, reading base fields through the accessors or through a
 * decoded copy when every base is live. Fleet tests check each squadron of a fleet and stop at the
 * first unit that answers yes. The map must be allocated before it is loaded, and its bits read 0
 * until a load succeeds.
 */
#include "data/movement_map.h"
#include "data/map_point.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/state_resets.h"
#include "shell/work_buffers.h"

namespace {

// Map storage, allocated by allocMoveMap and released by freeMoveMap; bit access answers 0 or does
// nothing while it is unallocated.
ModuleTable gMoveMap;
// Set only by a load that read exactly kMoveMapSize bytes; cleared by a free or by any later load
// attempt, including one that fails.
bool gMoveMapLoaded = false;
// The map is released at the values reset stage, which also clears the loaded flag.
const StateReset kStateReset(ResetStage::Values, [] { freeMoveMap(); });

constexpr WORD kRouteBuffer = 1;
// Bytes per map row: one bit per two columns, eight bits per byte; each such row serves two cell
// rows, because moveMapBit halves y.
constexpr std::uint32_t kMoveMapRowBytes = kStrMapWidth / 2 / 8;
// Bytes of one base's lanes: each slot holds kMovPoints points of 4 bytes each.
constexpr std::uint32_t kLaneBytes = kMovSlots * kMovPoints * 4;

// Byte and mask of the point's block, or false for a point off the map.
bool moveMapBit(DWORD point, std::uint32_t& byte, BYTE& mask) {
    // Only the low 15 bits are not masked here, so a point whose top bits carry a lane mark falls
    // off the map and reads as closed.
    const std::uint32_t x = point & 0xFFFF;
    const std::uint32_t y = point >> 16;
    if (!gMoveMap.allocated() || x >= static_cast<std::uint32_t>(kStrMapWidth) ||
        y >= static_cast<std::uint32_t>(kStrMapHeight))
        return false;
    const std::uint32_t column = x / 2;
    // Example: x=37, y=10 gives column 18, byte 5*kMoveMapRowBytes+2, mask 0x80>>2 = 0x20.
    byte = (y / 2) * kMoveMapRowBytes + column / 8;
    mask = static_cast<BYTE>(0x80 >> (column % 8));
    return true;
}

// The lane point's bytes in work buffer 1, or null after reporting.
BYTE* movPoint(WORD base, WORD slot, WORD k, const char* accessor) {
    if (!checkRange(base, kMovBases, "基地番号", accessor)) return nullptr;
    if (!checkRange(slot, kMovSlots, "ノード番号", accessor)) return nullptr;
    if (!checkRange(k, kMovPoints, "航路点番号", accessor)) return nullptr;
    BYTE* table = getWorkBuffer(kRouteBuffer);
    if (table == nullptr) return nullptr;
    // The head's kMovHeadSize bytes come first, then kLaneBytes per base, kMovPoints*4 per slot
    // and 4 per point.
    return table + kMovHeadSize + base * kLaneBytes + slot * kMovPoints * 4 + k * 4;
}

// Looked for first without the disk error box, whose other answers end the game.
bool dataFileFound(const std::string& name) {
    return !findGameFile(name.c_str()).empty();
}

void reportFile(const char* what, const char* accessor, const std::string& name) {
    std::string text = sj(what);
    text += "(";
    text += accessor;
    text += ")";
    reportDataFileError(name, text);
}

} // namespace

BYTE checkPosNearWrap(DWORD a, DWORD b) {
    // The horizontal distance takes the shorter way round the map's seam. With width W, x=1
    // against x=W-1 is a direct distance of W-2 but only 2 across, so the points are near when
    // their y also differs by at most 2.
    const int direct = std::abs(mapPointX(a) - mapPointX(b));
    const int across = std::abs(kStrMapWidth - direct);
    const int dx = direct < across ? direct : across;
    return dx <= 2 && std::abs(mapPointY(a) - mapPointY(b)) <= 2 ? 1 : 0;
}

namespace {

constexpr WORD kNodeSlots = 6;

// The base fields the road searches ask, through the accessors (which report a base out of range,
// as for a scenario claiming more bases than the table holds) ...
struct AccessorLinks {
    static BYTE node(WORD base, WORD slot) { return getBDnode(base, slot); }
    static bool road(WORD base, WORD slot) { return checkBDnodeRoad(base, slot) == 1; }
    static BYTE trans(WORD base) { return getBDtrans(base); }
    static bool enter(WORD base) { return checkBDenter(base) == 1; }
    static bool secret(WORD base) { return checkBDscecret(base) == 1; }
    static BYTE owner(WORD base) { return getBDnoCountry(base); }
};

// ... or decoded once from the records when every base the search can reach is live: the same
// answers (a search reads each base's fields many times, each accessor testing its range again).
struct DecodedLinks {
    // Sized for the largest table; decode fills only the first `bases` entries, and the searches
    // index nothing beyond those.
    std::array<BaseRoadFields, kMaxBases> fields{};

    // False when a base below `bases` is not live: the accessors must answer then.
    bool decode(WORD bases) {
        return bases <= fields.size() && readBaseRoadFields(std::span(fields).first(bases));
    }
    BYTE node(WORD base, WORD slot) const { return fields[base].nodes[slot]; }
    bool road(WORD base, WORD slot) const { return (fields[base].roads >> slot & 1) != 0; }
    BYTE trans(WORD base) const { return fields[base].trans; }
    bool enter(WORD base) const { return (fields[base].status & 0x03) == 0x01; }
    bool secret(WORD base) const { return (fields[base].status & 0x08) != 0; }
    BYTE owner(WORD base) const { return fields[base].owner; }
};

// The neighbour a node slot names, or kMovBases for none (or one past the scenario's bases: a
// damaged table must not send the search out of it).
template <typename Links> WORD neighbourOf(const Links& links, WORD bases, WORD base, WORD slot) {
    const BYTE node = links.node(base, slot);
    // Slots store the neighbour plus one, so 0 marks an empty slot.
    if (node == 0 || node - 1 >= bases) return kMovBases;
    return static_cast<WORD>(node - 1);
}

// A link is followed along a road, or where either end has transit.
template <typename Links> bool linkFollowed(const Links& links, WORD base, WORD slot, WORD next) {
    return links.road(base, slot) || links.trans(base) != 0 || links.trans(next) != 0;
}

bool friendlyOwner(WORD country, BYTE owner) {
    if (owner == country) return true;
    return owner != kNoOwner && owner < getSDnumCountry() && getCDdiplo(country, owner) == kRelationAlliance;
}

template <typename Links>
int searchRoutes(const Links& links, WORD bases, WORD home, WORD country, std::span<BYTE> out, int mode) {
    // Home is marked first, so a link back to it never queues it again.
    std::vector<bool> visited(bases, false);
    std::vector<WORD> stack{home};
    visited[home] = true;
    // The relations do not change during the search: each owner is asked about once.
    std::array<BYTE, 256> friendly{};
    int count = 0;
    while (!stack.empty()) {
        const WORD base = stack.back();
        stack.pop_back();
        const BYTE owner = links.owner(base);
        // An unfriendly base is neither listed nor passed.
        BYTE& known = friendly[owner];
        // Home itself goes through this test: when its owner is not friendly, nothing is listed
        // and the count stays 0.
        if (known == 0) known = friendlyOwner(country, owner) ? 1 : 2;
        if (known != 1) continue;
        // Mode 1 lists every friendly base reached, any other mode only the country's own. Once
        // the array is full, bases are no longer listed but the walk still goes on, so the count
        // never exceeds out.size().
        if ((mode == 1 || owner == country) && static_cast<std::size_t>(count) < out.size())
            out[static_cast<std::size_t>(count++)] = static_cast<BYTE>(base);
        for (WORD slot = 0; slot < kNodeSlots; ++slot) {
            const WORD next = neighbourOf(links, bases, base, slot);
            if (next >= bases || visited[next] || !links.enter(next)) continue;
            // Another owner's secret base is neither entered nor passed through, even when that
            // owner is an ally.
            if (links.secret(next) && links.owner(next) != country) continue;
            if (!linkFollowed(links, base, slot, next)) continue;
            visited[next] = true;
            stack.push_back(next);
        }
    }
    return count;
}

template <typename Links>
BYTE searchRouteEnter(const Links& links, WORD bases, WORD country, WORD from, WORD to) {
    std::vector<bool> visited(bases, false);
    std::vector<WORD> stack{from};
    // Only the bases stepped into are tested for owner and entry; the start base is not.
    visited[from] = true;
    while (!stack.empty()) {
        const WORD base = stack.back();
        stack.pop_back();
        for (WORD slot = 0; slot < kNodeSlots; ++slot) {
            const WORD next = neighbourOf(links, bases, base, slot);
            if (next >= bases || visited[next] || !links.enter(next)) continue;
            if (!friendlyOwner(country, links.owner(next)) || !linkFollowed(links, base, slot, next))
                continue;
            // The answer comes as soon as the target is reached over a followed link into an
            // enterable friendly base, before that base is expanded.
            if (next == to) return 1;
            visited[next] = true;
            stack.push_back(next);
        }
    }
    return 0;
}

} // namespace

int checkBDroute(WORD country, std::span<BYTE> out, int mode) {
    const WORD bases = getSDnumBase();
    const BYTE home = getCDnoBase(country);
    // A country whose home base lies outside the scenario's bases reaches nothing.
    if (home >= bases) return 0;
    DecodedLinks decoded;
    // The decoded copy is used only when every base below `bases` decodes as live; otherwise the
    // range-checking accessors answer.
    if (decoded.decode(bases)) return searchRoutes(decoded, bases, home, country, out, mode);
    return searchRoutes(AccessorLinks{}, bases, home, country, out, mode);
}

DWORD listBDreachable(WORD country, int mode) {
    std::array<BYTE, kMovBases> reached{};
    // Country 0 always counts only its own bases, whatever mode is passed.
    const int count = checkBDroute(country, reached, country == 0 ? 0 : mode);
    DWORD total = 0;
    // The sum runs over the bases the search listed, at most kMovBases of them.
    for (int i = 0; i < count; ++i)
        total += getBDpoint(reached[static_cast<std::size_t>(i)]);
    return total;
}

BYTE checkBDrouteEnter(WORD country, WORD from, WORD to) {
    // A base counts as reaching itself, even before the range check.
    if (from == to) return 1;
    const WORD bases = getSDnumBase();
    if (from >= bases || to >= bases) return 0;
    DecodedLinks decoded;
    if (decoded.decode(bases)) return searchRouteEnter(decoded, bases, country, from, to);
    return searchRouteEnter(AccessorLinks{}, bases, country, from, to);
}

BYTE checkBDenterable(WORD country, WORD base) {
    const BYTE owner = getBDnoCountry(base);
    // An unowned base is never enterable, even when entry is open.
    if (owner == kNoOwner) return 0;
    if (checkBDenter(base) != 1) return 0;
    if (owner == country) return 1;
    // The owner decides: its relation toward the visitor, not the other way round.
    if (getCDdiplo(owner, country) != kRelationAlliance) return 0;
    return checkBDscecret(base) == 1 ? 0 : 1;
}

BYTE checkBDfriendly(WORD country, WORD base) {
    const BYTE owner = getBDnoCountry(base);
    if (owner == kNoOwner) return 0;
    return owner == country || getCDdiplo(owner, country) == kRelationAlliance ? 1 : 0;
}

namespace {

constexpr WORD kNoSquadronKey = 96;

// 1 as soon as the test answers 1 for one unit of the squadron.
template <typename Test> BYTE anyUnitOf(WORD country, WORD corps, Test test) {
    std::vector<WORD> troops(kTroopListCapacity);
    // Each list entry carries the troop number in its low 12 bits; the mask drops the bits above
    // them.
    const int count = getTDlistSubordFor(country, corps, troops, 0);
    for (int i = 0; i < count; ++i)
        if (test(static_cast<WORD>(troops[static_cast<std::size_t>(i)] & 0xFFF))) return 1;
    return 0;
}

template <typename SquadronTest> BYTE anySquadronOf(WORD country, WORD fleet, SquadronTest test) {
    // Only a squadron whose test answers exactly 1 counts.
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        if (test(country, corps) == 1) return 1;
    return 0;
}

BYTE unitKind(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

} // namespace

BYTE checkCpDhasCarrier(WORD country, WORD corps) {
    return anyUnitOf(country, corps,
                     [&](WORD troop) { return (getUDfCarrier(getTDnoUnit(country, troop)) & 8) != 0; });
}

BYTE checkFDhasCarrier(WORD country, WORD fleet) {
    return anySquadronOf(country, fleet, checkCpDhasCarrier);
}

BYTE checkTDneedSupply(WORD country, WORD troop) {
    const WORD type = getTDnoUnit(country, troop);
    // A unit lacking full fuel or full electric points needs supply, whatever its kind.
    if (getTDfuel(country, troop) != getUDnFPoint(type)) return 1;
    if (getTDelec(country, troop) != getUDnEPoint(type)) return 1;
    if (!isShipKind(getUDtype(type))) return 0;
    // Slots 0 to 6 are checked, and gun armaments are skipped. Remaining rounds sit at index
    // slot*3, so slot 2 is compared at index 6.
    for (WORD slot = 0; slot < 7; ++slot) {
        const WORD armament = getUDwpNo(type, slot); // number + 1, 0 for none
        if (armament == 0 || getWDtype(static_cast<WORD>(armament - 1)) == kArmamentGun) continue;
        if (getTDrestGun(country, troop, static_cast<WORD>(slot * 3)) != getUDwpGun(type, slot)) return 1;
    }
    // Only a unit with the missile launcher bit has its missile rounds compared, against its
    // kind's scout-plane count.
    if ((getTDfScout(country, troop) & kMissileLauncherBit) == 0) return 0;
    return getTDrestGun(country, troop, kMissileAmmoIndex) != scoutPlaneRounds(getUDtype(type)) ? 1 : 0;
}

BYTE checkCpDneedSupply(WORD country, WORD corps) {
    return anyUnitOf(country, corps, [&](WORD troop) { return checkTDneedSupply(country, troop) == 1; });
}

BYTE checkFDneedSupply(WORD country, WORD fleet) {
    return anySquadronOf(country, fleet, checkCpDneedSupply);
}

BYTE checkCpDlowFuelUse(WORD country, WORD corps) {
    const BYTE kind = getCpDkind(country, corps);
    // Kind 6 always uses little fuel. Kind 5 does so only when one of its units is of unit kind
    // 36.
    if (kind == 6) return 1;
    if (kind != 5) return 0;
    return anyUnitOf(country, corps, [&](WORD troop) { return unitKind(country, troop) == 36; });
}

BYTE checkFDlowFuelUse(WORD country, WORD fleet) {
    return anySquadronOf(country, fleet, checkCpDlowFuelUse);
}

BYTE checkCpDcarriesKind1(WORD country, WORD corps) {
    return anyUnitOf(country, corps, [&](WORD troop) {
        // The first call, with no array, only counts; the second fills the array that count sized.
        const WORD count = listTDcarried(country, troop, nullptr, 0);
        if (count == 0) return false;
        std::vector<WORD> carried(count);
        listTDcarried(country, troop, carried.data(), 0);
        const WORD first = carried.front();
        // Each carried entry packs the carrier-list country in the bits above 12 and the troop in
        // the low 12. Only the first carried unit decides.
        return unitKind(static_cast<WORD>(first >> 12), static_cast<WORD>(first & 0xFFF)) == kDivisionKind;
    });
}

BYTE checkFDcarriesKind1(WORD country, WORD fleet) {
    return anySquadronOf(country, fleet, checkCpDcarriesKind1);
}

BYTE checkFDallSubmarine(WORD country, WORD fleet) {
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        if (getCpDkind(country, corps) != 5) return 0;
    return 1;
}

WORD checkFDneedRepairRemodel(WORD country, WORD unit, int level) {
    std::array<bool, kNoSquadronKey> marked{};
    // Level 1 marks every existing squadron that is subordinate to `unit`; any other level treats
    // `unit` as a single squadron number, and one at or above 96 marks nothing.
    if (level == 1) {
        for (WORD corps = 0; corps < kNoSquadronKey; ++corps)
            marked[corps] =
                checkCpDexistence(country, corps) == 1 && checkCpDsubordFor(country, corps, unit) == 1;
    } else if (unit < kNoSquadronKey) {
        marked[unit] = true;
    }
    WORD most = 0;
    const WORD troops = getMaxTroop(country);
    for (WORD troop = 0; troop < troops; ++troop) {
        // Troops of type 3 are skipped, as are troops that are not ships.
        if (checkTDexistence(country, troop) != 1 || getTDtype(country, troop) == 3) continue;
        if (!isShipKind(unitKind(country, troop))) continue;
        const BYTE corps = getTDnoCorps(country, troop);
        if (corps >= kNoSquadronKey || !marked[corps]) continue;
        // The answer is the largest count among marked ships under repair or remodel, or 0 when
        // none is.
        if (checkTDrepair(country, troop) > 0 || checkTDremodel(country, troop) > 0)
            most = std::max(most, getTDmCount(country, troop));
    }
    return most;
}

int allocMoveMap() {
    return gMoveMap.allocate(kMoveMapSize) ? 1 : 0;
}

int freeMoveMap() {
    // The flag is cleared even when the release reports failure.
    gMoveMapLoaded = false;
    return gMoveMap.release() ? 1 : 0;
}

int loadMoveMap(const char* name) {
    // Nothing is read into an unallocated map, and the loaded flag is left as it was.
    if (!gMoveMap.allocated()) return 0;
    gMoveMapLoaded = false;
    const std::string file = name ? name : "";
    // Looked for first, without the disk error box, and named as every reader names a file it
    // cannot open.
    if (!dataFileFound(file)) {
        // A missing file leaves a zeroed map, so every bit reads closed.
        std::fill(gMoveMap.bytes().begin(), gMoveMap.bytes().end(), BYTE{0});
        reportUnopenedDataFile(file.c_str());
        return 0;
    }
    // One byte more than the map: a longer file is not this map either.
    std::vector<BYTE> scratch(kMoveMapSize + 1);
    // Reading one byte beyond the map lets a longer file show up as a count other than
    // kMoveMapSize.
    const DWORD got = loadFileUpTo(file.c_str(), scratch.data(), kMoveMapSize + 1);
    if (got != kMoveMapSize) {
        std::fill(gMoveMap.bytes().begin(), gMoveMap.bytes().end(), BYTE{0});
        reportFile("移動マップが読めません", "loadMoveMap", file);
        return 0;
    }
    // The map is overwritten only once the whole file has been read and sized, so a short file
    // never leaves a half-replaced map.
    std::copy_n(scratch.begin(), kMoveMapSize, gMoveMap.bytes().begin());
    gMoveMapLoaded = true;
    return 1;
}

int isMoveMapLoaded() {
    return gMoveMapLoaded && gMoveMap.allocated() ? 1 : 0;
}

int saveMoveMap(const char* name) {
    if (!gMoveMap.allocated() || name == nullptr) return 0;
    return saveWholeFile(name, gMoveMap.data(), kMoveMapSize);
}

BYTE checkMoveMapBit(DWORD point) {
    std::uint32_t byte = 0;
    BYTE mask = 0;
    if (!moveMapBit(point, byte, mask)) return 0;
    // A set bit marks the block as open; checkRouteLine relies on this reading.
    return (gMoveMap.data()[byte] & mask) != 0 ? 1 : 0;
}

void setMoveMapBit(DWORD point) {
    std::uint32_t byte = 0;
    BYTE mask = 0;
    if (moveMapBit(point, byte, mask)) gMoveMap.data()[byte] |= mask;
}

void resetMoveMapBit(DWORD point) {
    std::uint32_t byte = 0;
    BYTE mask = 0;
    if (moveMapBit(point, byte, mask)) gMoveMap.data()[byte] &= static_cast<BYTE>(~mask);
}

std::span<const BYTE> viewMoveMap() {
    return gMoveMap.bytes();
}

bool walkRouteLine(DWORD a, DWORD b, const std::function<bool(int x, int y)>& open) {
    int ax = mapCellX(a), ay = mapCellY(a);
    int bx = mapCellX(b), by = mapCellY(b);
    // The top bit of b's y half marks a leg going west across the seam.
    const bool west = (b & 0x8000'0000u) != 0;
    // Without the mark, an end to the west is moved one map width east, so the line always runs
    // eastward across the seam; with the mark, the start is moved instead.
    if (!west && bx < ax) bx += kStrMapWidth;
    if (west && ax < bx) ax += kStrMapWidth;
    // The ends are ordered so that x only increases; cell() folds x back into the map.
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    auto cell = [&](int x, int y) { return open(x % kStrMapWidth, y); };
    const int dx = bx - ax;
    const int dy = std::abs(by - ay);
    // The start cell is never tested; each cell after it, up to and including the end, is tested.
    if (dy == 0) {
        for (int x = ax + 1; x <= bx; ++x)
            if (!cell(x, ay)) return false;
        return true;
    }
    if (dx == 0) {
        for (int y = std::min(ay, by) + 1; y <= std::max(ay, by); ++y)
            if (!cell(ax, y)) return false;
        return true;
    }
    const int step = by > ay ? 1 : -1;
    const bool steep = dy > dx;
    // Example, dx=4 and dy=2: longer is 4 and shorter 2. At i=0 the error reaches 2, and only
    // (ax+1, ay) is tested. At i=1 the error reaches 4 and drops back to 0, which is a corner, so
    // (ax+1, ay+step) or (ax+2, ay) must be open; then (ax+2, ay+step) is tested.
    const int longer = steep ? dy : dx, shorter = steep ? dx : dy;
    int x = ax, y = ay, error = 0;
    for (int i = 0; i < longer; ++i) {
        error += shorter;
        if (error >= longer) {
            error -= longer;
            // The side step: the cell beside the line first; only at a corner does the other one do.
            if (!(steep ? cell(x + 1, y) : cell(x, y + step)) &&
                (error != 0 || !(steep ? cell(x, y + step) : cell(x + 1, y))))
                return false;
            if (steep)
                ++x;
            else
                y += step;
        }
        if (steep)
            y += step;
        else
            ++x;
        if (!cell(x, y)) return false;
    }
    return true;
}

BYTE checkRouteLine(DWORD a, DWORD b) {
    return walkRouteLine(a, b,
                         [](int x, int y) {
                             // Cells are packed as x in the low word and y in the high, with no
                             // lane marks.
                             return checkMoveMapBit(static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16) == 1;
                         })
               ? 1
               : 0;
}

BYTE getMovHead(WORD base, WORD slot) {
    if (!checkRange(base, kMovBases, "基地番号", "getMovHead")) return 0;
    if (!checkRange(slot, kMovSlots, "ノード番号", "getMovHead")) return 0;
    const BYTE* table = getWorkBuffer(kRouteBuffer);
    // Head bytes are indexed by base*kMovSlots+slot; a missing buffer reads as no lane.
    return table ? table[base * kMovSlots + slot] : 0;
}

WORD laneNeighbour(WORD base, WORD slot) {
    const BYTE head = getMovHead(base, slot);
    // Heads store the neighbour plus one, as node slots do; 0 becomes kMovBases.
    return head == 0 ? kMovBases : static_cast<WORD>(head - 1);
}

void getMovValue(WORD base, WORD slot, WORD k, DWORD* out) {
    const BYTE* p = movPoint(base, slot, k, "getMovValue");
    // A rejected index or a missing buffer writes 0, when out is not null.
    if (out) *out = p ? loadLe32(p) : 0;
}

void setMovValue(WORD base, WORD slot, WORD k, DWORD value) {
    if (BYTE* p = movPoint(base, slot, k, "setMovValue")) storeLe32(p, value);
}

std::string movTableFileName(const char* moveMapName) {
    std::string name = moveMapName ? moveMapName : "";
    const std::size_t dot = name.find('.');
    // The name is cut at its first dot, so "a.b.map" becomes "a.mov"; a name with no dot just gets
    // ".mov" added.
    if (dot != std::string::npos) name.resize(dot);
    return name + ".mov";
}

int checkMovRouteTable(std::span<const BYTE> table) {
    if (table.size() != kMovTableSize) return 0;
    for (std::uint32_t i = 0; i < kMovHeadSize; ++i) {
        // A head may name any base up to kMovBases, one past the last base index, because heads
        // store the neighbour plus one.
        if (table[i] > kMovBases) return 0;
        if (table[i] == 0) continue;
        // The lane's points up to its end mark are followed as map cells.
        const BYTE* lane = table.data() + kMovHeadSize + i * kMovPoints * 4;
        for (WORD k = 0; k < kMovPoints; ++k) {
            const std::uint32_t x = loadLe16(lane + k * 4);
            const std::uint32_t y = loadLe16(lane + k * 4 + 2);
            // Either half equal to 0xFFFF ends the lane; points after it are not checked.
            if (x == 0xFFFF || y == 0xFFFF) break;
            // The top bit of each half is a mark, so only the low 15 bits must lie on the map.
            if ((x & 0x7FFF) >= static_cast<std::uint32_t>(kStrMapWidth) ||
                (y & 0x7FFF) >= static_cast<std::uint32_t>(kStrMapHeight))
                return 0;
        }
    }
    return 1;
}

int findMovRouteTable(const char* moveMapName) {
    return dataFileFound(movTableFileName(moveMapName)) ? 1 : 0;
}

void clearMovRouteTable() {
    if (BYTE* table = getWorkBuffer(kRouteBuffer)) std::fill_n(table, kMovTableSize, BYTE{0});
}

int loadMovRouteTable(const char* moveMapName) {
    BYTE* table = getWorkBuffer(kRouteBuffer);
    if (table == nullptr) return 0;
    const std::string file = movTableFileName(moveMapName);
    std::vector<BYTE> scratch(kMovTableSize + 1);
    // Read through the file layer as the scenario's other files are: one that cannot be opened goes
    // to the disk error box, or (while failures are quiet) is named as such.
    HANDLE handle = nullptr;
    if (openDataFile(&handle, file.c_str(), 0) != 1) {
        std::fill_n(table, kMovTableSize, BYTE{0});
        reportUnopenedDataFile(file.c_str());
        return 0;
    }
    const DWORD got = readDataFile(handle, scratch.data(), kMovTableSize + 1);
    (void)closeDataFile(handle); // opened for reading: its close cannot fail
    // A read of the wrong size empties the scratch, so the check below also fails on size.
    scratch.resize(got == kMovTableSize ? kMovTableSize : 0);
    if (got != kMovTableSize || !checkMovRouteTable(scratch)) {
        // Any failure leaves the whole table zeroed, with no lanes, rather than keeping the
        // previous contents.
        std::fill_n(table, kMovTableSize, BYTE{0});
        reportFile("航路表が読めません", "loadMovRouteTable", file);
        return 0;
    }
    std::copy(scratch.begin(), scratch.end(), table);
    return 1;
}

int saveMovTable() {
    const BYTE* table = getWorkBuffer(kRouteBuffer);
    if (table == nullptr || pgetSDmoveMapFile() == nullptr) return 0;
    // The file is named from the scenario's move-map field, cut to its short-name size, then given
    // the .mov ending.
    const std::string stem = scenarioNameField(pgetSDmoveMapFile(), kScenarioShortNameSize);
    return saveWholeFile(movTableFileName(stem.c_str()).c_str(), table, kMovTableSize);
}
