/*
 * Holds the three troop tables (strategic records, tactical records, and the index from strategic
 * record number to tactical row) and the checked addressing into them. A strategic record lies at
 * kTroopFirstIndex[country] plus the troop, times kTroopRecordSize; troopRecordOf reaches it
 * through mappingTroop, which keeps that first index in gCurrentFirst. A tactical record is found
 * by reading the two-byte index entry at the same record number and checking the row against
 * kTacTroopCount. The state reset releases all three tables and clears the selection.
 */
#include "data/troop_records.h"

#include <algorithm>

#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "shell/state_resets.h"

namespace troop_records_detail {
// Outside the anonymous namespace so that the inline troopRecordInRange can reach it.
ModuleTable gTroops;
} // namespace troop_records_detail

namespace {

using troop_records_detail::gTroops;
ModuleTable gTacTroops;
ModuleTable gTacIndex;

// Record number of troop 0 of the block mappingTroop selected last.
WORD gCurrentFirst = 0;

// Once released, allocated() is false, so checkTroopIndex answers false and tacRecordOf null until
// the tables are made again.
const StateReset kStateReset(ResetStage::Values, [] {
    gTroops.release();
    gTacTroops.release();
    gTacIndex.release();
    gCurrentFirst = 0;
});

} // namespace

ModuleTable& troopRecords() {
    return gTroops;
}
ModuleTable& tacTroopRecords() {
    return gTacTroops;
}
ModuleTable& troopTacIndexTable() {
    return gTacIndex;
}

WORD troopCountryLimit(TroopCountryBound bound) {
    if (bound == TroopCountryBound::All) return kTroopCountryCount;
    // A damaged scenario record may claim more countries than the table has blocks for.
    return std::min<WORD>(getSDnumCountry(), kTroopCountryCount);
}

bool checkTroopIndex(WORD country, WORD troop, std::string_view accessor, TroopCountryBound bound) {
    // Before the tables exist there is no troop to reach; start-up has already stopped then.
    if (!gTroops.allocated()) return false;
    if (!checkRange(country, troopCountryLimit(bound), "国番号", accessor)) return false;
    // The country is one of the table's blocks now: its size is getMaxTroop's answer.
    return checkRange(troop, kTroopCapacity[country], "部隊番号", accessor);
}

void mappingTroop(WORD country) {
    if (!checkRange(country, kTroopCountryCount, "国番号", "mappingTroop")) return;
    gCurrentFirst = kTroopFirstIndex[country];
}

BYTE* troopRecordOf(WORD country, WORD troop) {
    mappingTroop(country);
    // The caller has already checked the pair; the first record comes from mappingTroop's
    // selection.
    return gTroops.data() + (static_cast<std::size_t>(gCurrentFirst) + troop) * kTroopRecordSize;
}

std::span<BYTE> troopBlockInRange(WORD country) {
    BYTE* first = troopRecordInRange(country, 0);
    if (first == nullptr) return {};
    return {first, static_cast<std::size_t>(kTroopCapacity[country]) * kTroopRecordSize};
}

BYTE* troopRecordChecked(WORD country, WORD troop, std::string_view accessor, TroopCountryBound bound) {
    return checkTroopIndex(country, troop, accessor, bound) ? troopRecordOf(country, troop) : nullptr;
}

BYTE* tacRecordOf(WORD country, WORD troop, std::string_view accessor) {
    if (!gTacTroops.allocated() || !gTacIndex.allocated()) return nullptr;
    // The index has one two-byte entry per strategic record number: troop 3 of country 1 reads
    // entry 853, at byte 1706.
    const std::size_t entry = static_cast<std::size_t>(kTroopFirstIndex[country]) + troop;
    const WORD row = loadLe16(gTacIndex.data() + entry * 2);
    if (!checkRange(row, kTacTroopCount, "戦術部隊番号", accessor)) return nullptr;
    return gTacTroops.data() + static_cast<std::size_t>(row) * kTacTroopRecordSize;
}

BYTE* troopFieldChecked(TroopRecordKind rec, std::uint32_t offset, WORD country, WORD troop,
                        std::string_view accessor, TroopCountryBound bound) {
    if (!checkTroopIndex(country, troop, accessor, bound)) return nullptr;
    BYTE* record = rec == TroopRecordKind::Strategic ? troopRecordOf(country, troop)
                                                     : tacRecordOf(country, troop, accessor);
    return record != nullptr ? record + offset : nullptr;
}
