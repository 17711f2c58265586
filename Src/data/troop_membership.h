// Which troops exist and which belong to a squadron, found without walking every troop number of
// the country: an index of each country's existing troops, all and by their squadron byte, made
// from the troop table when
// first asked and kept up to date by every write that makes, destroys or moves a troop. The troop
// modules report each such write here: the existence bit and the squadron byte of one record
// (troopByteWritten), a record wiped (troopRecordWritten), a block or the whole table replaced
// (troopTableWritten). The index tells candidates only: a squadron's members are the candidates
// that checkTDsubordFor accepts, as a walk of the whole block would have found them, in the same
// rising order.
//
// In a build with assertions every answer is checked against such a walk, and a stale one stops
// the program with a message naming the troop: a write that went round the reports cannot pass
// unseen.
#pragma once

#include <cstdint>
#include <vector>

#include "data/runtime_state.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "platform/win/types.h"

// The first troop of the country, from `from` on, that exists (checkTDexistence); kNoTroopNumber
// when there is none (or for a country past the table). A walk over the troops that looks up the
// next one after each step sees troops made or lost on the way as a walk over every number would.
WORD nextExistingTroop(WORD country, WORD from);

// A walk over the troop numbers of the country (below its getMaxTroop, asked first) that passes over
// those whose checkTDexistence is not 1: visit(troop) for each existing troop in rising order, taken
// from the index when the country's block is in the table (no number of it would report), else by
// asking checkTDexistence of every number, which reports as the walk did. A troop made or lost by
// visit is seen, or not, as the walk over every number would.
template <typename Visit> void forEachExistingTroop(WORD country, Visit visit) {
    const WORD troops = getMaxTroop(country);
    if (troopRecordInRange(country, 0) != nullptr) {
        for (WORD t = nextExistingTroop(country, 0); t < troops; t = nextExistingTroop(country, t + 1))
            visit(t);
        return;
    }
    for (WORD t = 0; t < troops; ++t)
        if (checkTDexistence(country, t) == 1) visit(t);
}

// The first troop of the country, from `from` on, that exists and whose squadron byte is corps;
// kNoTroopNumber when there is none (or for a country past the table).
WORD nextTroopWithCorpsByte(WORD country, BYTE corps, WORD from);

// The next troop from `from` on that a walk asking checkTDsubordFor (country, troop, corps) of every
// troop number must ask: the next candidate, or `from` itself when the squadron or the country is
// out of range, so that each test reports it as the walk did. Loop while below getMaxTroop.
WORD nextSquadronCandidate(WORD country, WORD corps, WORD from);

// The troop's record was written whole or wiped.
void troopRecordWritten(WORD country, WORD troop);
// A block of the table, or all of it, was written (cleared, loaded, restored from a copy).
void troopTableWritten();

// Who carries whom, kept while a CarriedTroopsScope lives (a battle's set-up asks it of every troop
// it places): each country's troops whose carrier field is not 0, by that field, made from the
// country's block when first asked and kept up to date by the carrier field's writes
// (troopCarrierWritten) and the record and table writes above. Outside a scope nothing is kept.
class CarriedTroopsScope {
  public:
    CarriedTroopsScope();
    ~CarriedTroopsScope();
    CarriedTroopsScope(const CarriedTroopsScope&) = delete;
    CarriedTroopsScope& operator=(const CarriedTroopsScope&) = delete;
};

// While a scope lives: true, with out (cleared first) holding the troops of the country whose carrier
// field, less 1, is match, rising, whether or not they exist (the caller tests that). False, out
// untouched, without a scope or for a country past the table.
bool keptCarriedCandidates(WORD country, WORD match, std::vector<WORD>& out);

// The carrier field of the troop's record was written.
void troopCarrierWritten(WORD country, WORD troop);

// Called by the troop accessors after writing the byte at offset of a troop's record: the index
// follows the status byte (the existence bit) and the squadron byte, the carried lists the carrier
// field.
inline void troopByteWritten(TroopRecordKind rec, std::uint32_t offset, WORD country, WORD troop) {
    if (rec != TroopRecordKind::Strategic) return;
    if (offset == troop_field::kStatus || offset == troop_field::kNoCorps)
        troopRecordWritten(country, troop);
    else if (offset == troop_field::kNoCarrier)
        troopCarrierWritten(country, troop);
}
