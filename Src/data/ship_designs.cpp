/*
 * Keeps 64 fixed-size ship design records in one module table and gives byte-level access to their
 * fields by fixed offsets. Field accessors reach a record through checkedRecord, which reports an
 * out-of-range number. The design-menu questions combine the hull byte with the owning country of
 * the record's unit type and with country 0's production lines and troops, to decide which designs
 * are the player's and which may be deleted. Loading stages the whole block and checks every used
 * record's hull and armour before it replaces the table. A record is free only when its hull byte
 * is 255.
 */
#include "data/ship_designs.h"

#include <algorithm>
#include <vector>

#include "data/data_module.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "shell/state_resets.h"

namespace {

// The records lie end to end: record n starts at n × 3,158, so record 2 starts at byte 6,316.
ModuleTable gDesigns;
const StateReset kStateReset(ResetStage::Values, [] { freeShipDesigns(); });

// Record layout: the hull byte, then the armour byte, 20 name bytes at 2-21, 3,120 part bytes at
// 22-3,141, seven 16-bit little-endian torpedo loads at 3,142-3,155, and the electronics byte at
// 3,156.
constexpr std::size_t kHullAt = 0;
constexpr std::size_t kArmourAt = 1;
constexpr std::size_t kNameAt = 2;
constexpr std::size_t kPartsAt = 22;
constexpr std::size_t kTorpedoAt = 3142;
constexpr std::size_t kElectronicsAt = 3156;
// Armour 0-15 is accepted on load; 16 or more refuses the whole block.
constexpr BYTE kArmourSettings = 16;

// Each design class is an inclusive range of hull kinds; the five rows in kClassRows cover hulls
// 0-31 without gaps or overlap.
struct DesignClassRow {
    BYTE firstHull;
    BYTE lastHull;
};
constexpr DesignClassRow kClassRows[kDesignClassCount] = {{0, 5}, {6, 13}, {14, 22}, {23, 26}, {27, 31}};

// An absent table gives null without a report, because checkRange is not reached; n of 64 or more
// is reported under the accessor's name and also gives null.
BYTE* checkedRecord(WORD n, const char* accessor) {
    if (!gDesigns.allocated() || !checkRange(n, kShipDesignCount, "ShipDesign", accessor)) return nullptr;
    return gDesigns.data() + static_cast<std::size_t>(n) * kShipDesignSize;
}

// The record is zeroed and then marked free with hull 255; zero alone would read as a record of
// hull kind 0 in use.
void clearRecord(BYTE* r) {
    std::fill(r, r + kShipDesignSize, 0);
    r[kHullAt] = kFreeHull;
}

// The table must be allocated and n below 64, since the data is indexed without checks. A record
// is the player's when it is not free and its unit type 525 + n belongs to country 0; record 3 is
// looked up as type 528.
bool isPlayerDesign(WORD n) {
    const BYTE* r = gDesigns.data() + static_cast<std::size_t>(n) * kShipDesignSize;
    return r[kHullAt] != kFreeHull && getUDfCountry(static_cast<WORD>(kFirstDesignType + n)) == 0;
}

} // namespace

int allocShipDesigns() {
    // A new table is cleared at once so that every record starts free and none reads as hull 0.
    if (!gDesigns.allocate(kShipDesignTableSize)) return 0;
    clearShipDesigns();
    return 1;
}

int freeShipDesigns() {
    return gDesigns.release() ? 1 : 0;
}

void clearShipDesigns() {
    if (!gDesigns.allocated()) return;
    for (std::uint32_t n = 0; n < kShipDesignCount; ++n)
        clearRecord(gDesigns.data() + n * kShipDesignSize);
}

int saveShipDesigns(HANDLE file) {
    if (!gDesigns.allocated()) return 0;
    return saveRawBlock(file, gDesigns.bytes());
}

int loadShipDesigns(HANDLE file) {
    if (!gDesigns.allocated()) return 0;
    // Staging the read means a short read or a bad record leaves the current designs untouched.
    std::vector<BYTE> staged(kShipDesignTableSize);
    if (loadRawBlock(file, staged) == 0) return 0;
    // The hull indexes the hull tables and pictures and the armour the protection table.
    for (std::uint32_t n = 0; n < kShipDesignCount; ++n) {
        const BYTE* r = staged.data() + n * kShipDesignSize;
        // Free records are skipped, so their armour and other bytes are not checked.
        if (r[kHullAt] == kFreeHull) continue;
        // One used record with hull 32 or more, or armour 16 or more, rejects the whole block.
        if (r[kHullAt] >= kHullKinds || r[kArmourAt] >= kArmourSettings) return 0;
    }
    std::copy(staged.begin(), staged.end(), gDesigns.bytes().begin());
    return 1;
}

std::uint32_t getShipDesignsSize() {
    return kShipDesignTableSize;
}

BYTE* getShipDesign(WORD n) {
    // Unlike the field accessors, this gives null without any report.
    if (!gDesigns.allocated() || n >= kShipDesignCount) return nullptr;
    return gDesigns.data() + static_cast<std::size_t>(n) * kShipDesignSize;
}

BYTE getShipDesignHull(WORD n) {
    const BYTE* r = checkedRecord(n, "getShipDesignHull");
    return r ? r[kHullAt] : 0;
}

void setShipDesignHull(WORD n, BYTE hull) {
    if (BYTE* r = checkedRecord(n, "setShipDesignHull")) r[kHullAt] = hull;
}

BYTE getShipDesignArmour(WORD n) {
    const BYTE* r = checkedRecord(n, "getShipDesignArmour");
    return r ? r[kArmourAt] : 0;
}

void setShipDesignArmour(WORD n, BYTE armour) {
    if (BYTE* r = checkedRecord(n, "setShipDesignArmour")) r[kArmourAt] = armour;
}

void copyShipDesignName(WORD n, BYTE* out) {
    const BYTE* r = checkedRecord(n, "copyShipDesignName");
    if (r && out) std::copy(r + kNameAt, r + kNameAt + kShipDesignNameSize, out);
}

void setShipDesignName(WORD n, const BYTE* name) {
    BYTE* r = checkedRecord(n, "setShipDesignName");
    if (r && name) std::copy(name, name + kShipDesignNameSize, r + kNameAt);
}

void copyShipDesignParts(WORD n, BYTE* out) {
    const BYTE* r = checkedRecord(n, "copyShipDesignParts");
    if (r && out) std::copy(r + kPartsAt, r + kPartsAt + kShipDesignPartsSize, out);
}

void setShipDesignParts(WORD n, const BYTE* parts) {
    BYTE* r = checkedRecord(n, "setShipDesignParts");
    if (r && parts) std::copy(parts, parts + kShipDesignPartsSize, r + kPartsAt);
}

// Group k's load is the two bytes at 3,142 + 2k, so group 6 reads bytes 3,154-3,155. n and k are
// checked and reported separately.
WORD getShipDesignTorpedoLoad(WORD n, WORD k) {
    const BYTE* r = checkedRecord(n, "getShipDesignTorpedoLoad");
    if (!r || !checkRange(k, kShipDesignGroups, "ShipDesign", "getShipDesignTorpedoLoad")) return 0;
    return loadLe16(r + kTorpedoAt + 2 * k);
}

void setShipDesignTorpedoLoad(WORD n, WORD k, WORD load) {
    BYTE* r = checkedRecord(n, "setShipDesignTorpedoLoad");
    if (r && checkRange(k, kShipDesignGroups, "ShipDesign", "setShipDesignTorpedoLoad"))
        storeLe16(r + kTorpedoAt + 2 * k, load);
}

BYTE getShipDesignElectronics(WORD n) {
    const BYTE* r = checkedRecord(n, "getShipDesignElectronics");
    return r ? r[kElectronicsAt] : 0;
}

void setShipDesignElectronics(WORD n, BYTE bits) {
    if (BYTE* r = checkedRecord(n, "setShipDesignElectronics")) r[kElectronicsAt] = bits;
}

void clearShipDesign(WORD n) {
    if (BYTE* r = checkedRecord(n, "clearShipDesign")) clearRecord(r);
}

// Production lines store a unit type + 1 so that 0 can mean empty, hence the comparison with type
// + 1. Only country 0's ship lines and troops are searched; use by another country does not count.
BYTE isDesignTypeUnused(WORD type) {
    for (WORD line = 0; line < kProductionLines; ++line) {
        if (getPLno(0, kShipCategory, line) == type + 1) return 0;
    }
    const WORD troops = getMaxTroop(0);
    for (WORD t = 0; t < troops; ++t) {
        if (getTDnoUnit(0, t) == type) return 0;
    }
    return 1;
}

BYTE hasPlayerDesign() {
    if (!gDesigns.allocated()) return 0;
    for (WORD n = 0; n < kShipDesignCount; ++n) {
        if (isPlayerDesign(n)) return 1;
    }
    return 0;
}

// A design is deletable only when it is the player's and its type is unused; the first one found
// ends the search.
BYTE hasDeletableDesign() {
    if (!gDesigns.allocated()) return 0;
    for (WORD n = 0; n < kShipDesignCount; ++n) {
        if (isPlayerDesign(n) && isDesignTypeUnused(static_cast<WORD>(kFirstDesignType + n))) return 1;
    }
    return 0;
}

// Walks every record; isDesignOfClass does the allocation and range checks, so an absent table or
// a class row of 5 or more gives 0.
BYTE classHasDesigns(WORD classRow, BYTE listAll) {
    for (WORD n = 0; n < kShipDesignCount; ++n)
        if (isDesignOfClass(n, classRow, listAll)) return 1;
    return 0;
}

BYTE isDesignOfClass(WORD n, WORD classRow, BYTE listAll) {
    if (!gDesigns.allocated() || classRow >= kDesignClassCount || n >= kShipDesignCount) return 0;
    if (!isPlayerDesign(n)) return 0;
    const DesignClassRow& row = kClassRows[classRow];
    const BYTE hull = gDesigns.data()[static_cast<std::size_t>(n) * kShipDesignSize + kHullAt];
    if (hull < row.firstHull || hull > row.lastHull) return 0;
    // A nonzero listAll accepts any player design of the class; zero accepts one only when its
    // type is neither built on a ship line nor held by a troop of country 0.
    return listAll || isDesignTypeUnused(static_cast<WORD>(kFirstDesignType + n)) ? 1 : 0;
}
