/*
 * Keeps two fixed-size lists of 16-bit unit keys, one for squadrons and one for troops, each with
 * a count of entries in use. The set functions append at the count and the get functions read an
 * entry below it. allocTTT must succeed before anything is appended, and clearTTT empties both
 * lists. setTTTtroop also writes each troop's list position into its tactical record. saveTTT
 * writes both whole lists as packed blocks and then a four-byte count trailer, and loadTTT reads
 * the same three parts in that order.
 */
#include "data/tactical_troop_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/data_module.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "shell/block_packing.h"
#include "shell/data_files.h"
#include "shell/state_resets.h"

namespace {

constexpr std::uint32_t kCorpsListBytes = kTacCorpsListSize * 2u; // 1,920
constexpr std::uint32_t kTroopListBytes = kTacTroopListSize * 2u; // 2,000

// The lists hold little-endian keys, so their bytes are also the save image.
ModuleTable gCorpsList;
ModuleTable gTroopList;
WORD gCorpsCount = 0;
WORD gTroopCount = 0;
// On the Values reset, both lists are released and both counts return to zero.
const StateReset kStateReset(ResetStage::Values, [] { freeTTT(); });

// Every append, save, load and size query goes through this check, so it covers the lists' storage
// as well as their contents.
bool allocated() {
    return gCorpsList.allocated() && gTroopList.allocated();
}

} // namespace

// If either allocation fails, both are released, so the pair is never left half allocated.
int allocTTT() {
    if (!gCorpsList.allocate(kCorpsListBytes) || !gTroopList.allocate(kTroopListBytes)) {
        gCorpsList.release();
        gTroopList.release();
        return 0;
    }
    gCorpsCount = 0;
    gTroopCount = 0;
    return 1;
}

int freeTTT() {
    const bool corps = gCorpsList.release();
    const bool troops = gTroopList.release();
    gCorpsCount = 0;
    gTroopCount = 0;
    return corps && troops ? 1 : 0;
}

void clearTTT() {
    std::ranges::fill(gCorpsList.bytes(), BYTE{0});
    std::ranges::fill(gTroopList.bytes(), BYTE{0});
    gCorpsCount = 0;
    gTroopCount = 0;
}

int setTTTcorps(WORD country, WORD corps) {
    if (!checkRange(country, getSDnumCountry(), "国番号が範囲外です", "setTTTcorps") ||
        !checkRange(corps, 96, "戦隊番号が範囲外です", "setTTTcorps"))
        return 0;
    // A full list takes no more: the set-up never enters more squadrons than there are.
    if (!allocated() || gCorpsCount >= kTacCorpsListSize) return 0;
    // Each entry is one little-endian u16, so the entry at index n sits at byte n * 2. For
    // example, the third squadron (count 2) lands at bytes 4 and 5.
    storeLe16(gCorpsList.data() + gCorpsCount * 2u, makeUnitKey(country, corps));
    ++gCorpsCount;
    return 1;
}

// The || short-circuits, so getMaxTroop is only called after the country has passed its own check.
int setTTTtroop(WORD country, WORD troop) {
    if (!checkRange(country, getSDnumCountry(), "国番号が範囲外です", "setTTTtroop") ||
        !checkRange(troop, getMaxTroop(country), "戦隊番号が範囲外です", "setTTTtroop"))
        return 0;
    if (!allocated() || gTroopCount >= kTacTroopListSize) return 0;
    // The row is the count before the increment, which is this entry's index. For example, the
    // fourth troop added gets row 3, so list position and tactical row stay equal.
    setTDnoTac(country, troop, gTroopCount);
    storeLe16(gTroopList.data() + gTroopCount * 2u, makeUnitKey(country, troop));
    ++gTroopCount;
    return 1;
}

WORD getTTTcorpsCount() {
    return gCorpsCount;
}

void getTTTcorps(WORD index, WORD* country, WORD* corps) {
    // The index is checked against the count, not the capacity, so bytes past the last appended
    // entry are never handed out.
    if (!checkRange(index, gCorpsCount, "インデックスが範囲外です", "getTTTcorps")) return;
    const WORD key = loadLe16(gCorpsList.data() + index * 2u);
    if (country != nullptr) *country = unitKeyCountry(key);
    // The squadron number is the key's low byte.
    if (corps != nullptr) *corps = static_cast<WORD>(key & 0xFF);
}

WORD getTTTtroopCount() {
    return gTroopCount;
}

void getTTTtroop(WORD index, WORD* country, WORD* troop) {
    if (!checkRange(index, gTroopCount, "インデックスが範囲外です", "getTTTtroop")) return;
    const WORD key = loadLe16(gTroopList.data() + index * 2u);
    if (country != nullptr) *country = unitKeyCountry(key);
    if (troop != nullptr) *troop = unitKeyIndex(key);
}

int saveTTT(HANDLE file) {
    if (!allocated()) return 0;
    // The order is the squadron block, the troop block, then the counts, and loadTTT reads the
    // parts in the same order.
    if (saveBlock(file, gCorpsList.data(), kCorpsListBytes, BlockLength::U16) == 0) return 0;
    if (saveBlock(file, gTroopList.data(), kTroopListBytes, BlockLength::U16) == 0) return 0;
    std::array<BYTE, 4> counts{};
    storeLe16(counts.data(), gCorpsCount);
    storeLe16(counts.data() + 2, gTroopCount);
    return writeDataFile(file, counts.data(), static_cast<DWORD>(counts.size()));
}

int loadTTT(HANDLE file) {
    if (!allocated()) return 0;
    // Read aside and install only a whole, consistent block: counts past the lists would send
    // every walk of the table beyond its end.
    std::vector<BYTE> corps(kCorpsListBytes);
    std::vector<BYTE> troops(kTroopListBytes);
    if (loadBlock(file, corps.data(), kCorpsListBytes, BlockLength::U16) == 0) return 0;
    if (loadBlock(file, troops.data(), kTroopListBytes, BlockLength::U16) == 0) return 0;
    std::array<BYTE, 4> counts{};
    // A short read of the four-byte trailer rejects the whole block.
    if (readDataFile(file, counts.data(), static_cast<DWORD>(counts.size())) != counts.size()) return 0;
    const WORD corpsCount = loadLe16(counts.data());
    const WORD troopCount = loadLe16(counts.data() + 2);
    // A count equal to the list size is accepted, since it means a full list.
    if (corpsCount > kTacCorpsListSize || troopCount > kTacTroopListSize) return 0;
    std::ranges::copy(corps, gCorpsList.data());
    std::ranges::copy(troops, gTroopList.data());
    gCorpsCount = corpsCount;
    gTroopCount = troopCount;
    return 1;
}

std::uint32_t sizeTTT() {
    if (!allocated()) return 0;
    return packedBlockSize(gCorpsList.data(), kCorpsListBytes, BlockLength::U16) +
           packedBlockSize(gTroopList.data(), kTroopListBytes, BlockLength::U16) + 4;
}
