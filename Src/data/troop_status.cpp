/*
 * Reads and writes a troop's status bits through the field pointers troopFieldAt resolves in the
 * strategic or tactical record. Each accessor passes its own name as the label for range reports.
 * Four small helpers turn an unresolved field into a 0 read or a skipped write. Two macro tables
 * stamp out the whole-field get, set and clear triples and the single named bits, and their
 * writers report the changed byte through troopByteWritten. Layer moves, battle entry, damage,
 * take-off and refit are written by hand because they combine or split bits in ways a single mask
 * does not express.
 */
#include "data/troop_status.h"

#include "data/troop_membership.h"
#include "data/troop_records.h"

namespace {

using Rec = TroopRecordKind;
using Bound = TroopCountryBound;

// Returns only the mask's bits, or 0 when the field could not be resolved; with mask 0xFF it
// returns the whole byte.
BYTE readBits(BYTE* f, BYTE mask) {
    return f != nullptr ? static_cast<BYTE>(*f & mask) : 0;
}
// Gives 1 when any bit of the mask is set, so a mask of 0x0C tests for either bit, not for both.
BYTE testBits(BYTE* f, BYTE mask) {
    return f != nullptr && (*f & mask) != 0 ? 1 : 0;
}
// A null field is skipped, so a rejected country or troop leaves memory untouched.
void setBits(BYTE* f, BYTE mask) {
    if (f != nullptr) *f = static_cast<BYTE>(*f | mask);
}
// Clears by and-ing with the complement: clearing 0x02 from 0x0F leaves 0x0D.
void clearBits(BYTE* f, BYTE mask) {
    if (f != nullptr) *f = static_cast<BYTE>(*f & ~mask);
}

// Status2 is resolved here without a country bound argument, unlike the accessors of the mask
// table; the battle-entry tests below use it.
BYTE* status2Of(WORD country, WORD troop, std::string_view accessor) {
    return troopFieldAt(Rec::Strategic, troop_field::kStatus2, country, troop, accessor);
}

} // namespace

// Whole bit fields: getter, setter, clearer, record, offset, country bound.
#define QORV_TROOP_MASK_FIELDS(X)                                                                            \
    X(getTDstatus, bsetTDstatus, bresetTDstatus, Strategic, troop_field::kStatus, Scenario)                  \
    X(getTDstatus2, bsetTDstatus2, bresetTDstatus2, Strategic, troop_field::kStatus2, Scenario)              \
    X(getTDstatus3, bsetTDstatus3, bresetTDstatus3, Strategic, troop_field::kStatus3, Scenario)              \
    X(getTDfScout, bsetTDfScout, bresetTDfScout, Strategic, troop_field::kScout, All)                        \
    X(getTDsAttack, bsetTDsAttack, bresetTDsAttack, Tactical, tac_troop_field::kAttack, Scenario)            \
    X(getTDfMove, setTDfMove, resetTDfMove, Tactical, tac_troop_field::kMove, Scenario)

// Each row yields three functions, and the stringised function name is the label in range reports.
// Getters read with mask 0xFF, setters only add bits and resetters only remove them, so a field is
// replaced by resetting 0xFF and then setting the new bits.
#define QORV_TROOP_MASK(get, set, reset, rec, offset, bound)                                                 \
    BYTE get(WORD country, WORD troop) {                                                                     \
        return readBits(troopFieldAt(Rec::rec, offset, country, troop, #get, Bound::bound), 0xFF);           \
    }                                                                                                        \
    void set(WORD country, WORD troop, BYTE mask) {                                                          \
        setBits(troopFieldAt(Rec::rec, offset, country, troop, #set, Bound::bound), mask);                   \
        troopByteWritten(Rec::rec, offset, country, troop);                                                  \
    }                                                                                                        \
    void reset(WORD country, WORD troop, BYTE mask) {                                                        \
        clearBits(troopFieldAt(Rec::rec, offset, country, troop, #reset, Bound::bound), mask);               \
        troopByteWritten(Rec::rec, offset, country, troop);                                                  \
    }
// Six rows give eighteen functions; the move field's writers carry no b prefix because its row
// names them that way.
QORV_TROOP_MASK_FIELDS(QORV_TROOP_MASK)
#undef QORV_TROOP_MASK

namespace {

// Bound::All checks the country against every country, not only those of the scenario.
BYTE* upDownOf(WORD country, WORD troop, std::string_view accessor) {
    return troopFieldAt(Rec::Tactical, tac_troop_field::kUpDown, country, troop, accessor, Bound::All);
}

} // namespace

// Returns only the layer-move flags in bits 5-7, without the target layer.
BYTE getTDfUpDown1(WORD country, WORD troop) {
    return readBits(upDownOf(country, troop, "getTDfUpDown1"), 0xE0);
}
// Every bit of mask is or-ed in, including the layer bits 0-4.
void bsetTDfUpDown1(WORD country, WORD troop, BYTE mask) {
    setBits(upDownOf(country, troop, "bsetTDfUpDown1"), mask);
}
void bresetTDfUpDown1(WORD country, WORD troop, BYTE mask) {
    clearBits(upDownOf(country, troop, "bresetTDfUpDown1"), mask);
}
// Returns only the layer in bits 0-4, from 0 to 31.
BYTE getTDfUpDown2(WORD country, WORD troop) {
    return readBits(upDownOf(country, troop, "getTDfUpDown2"), 0x1F);
}
// Keeps the flags in bits 5-7 and replaces the layer: a byte of 0x45 with layer 3 becomes 0x43,
// and a layer of 35 is cut to 3.
void setTDfUpDown2(WORD country, WORD troop, BYTE layer) {
    BYTE* f = upDownOf(country, troop, "setTDfUpDown2");
    // The layer stays in its five bits so that it cannot turn into layer-move flags.
    if (f != nullptr) *f = static_cast<BYTE>((*f & 0xE0) | (layer & 0x1F));
}

BYTE checkTDexistence(WORD country, WORD troop) {
    // The most asked question of the day's scans: the record read straight when it is in range.
    if (const BYTE* record = troopRecordInRange(country, troop)) [[likely]]
        return (record[troop_field::kStatus] & 0x01) != 0 ? 1 : 0;
    // An out-of-range troop goes through the checked lookup, which makes the range report and
    // gives 0.
    return testBits(troopFieldAt(Rec::Strategic, troop_field::kStatus, country, troop, "checkTDexistence"),
                    0x01);
}

// Named bits: name, record, offset, bit. The stay-in-port bit is bit 0 of a little-endian word,
// so it lives in the word's first byte.
#define QORV_TROOP_NAMED_BITS(X)                                                                             \
    X(repair, Strategic, troop_field::kStatus, 0x04)                                                         \
    X(remodel, Strategic, troop_field::kStatus, 0x08)                                                        \
    X(scout, Strategic, troop_field::kStatus, 0x10)                                                          \
    X(supply, Strategic, troop_field::kStatus, 0x20)                                                         \
    X(fCarry, Strategic, troop_field::kStatus2, 0x01)                                                        \
    X(statusTurn, Strategic, troop_field::kStatus2, 0x10)                                                    \
    X(statusMove, Strategic, troop_field::kStatus2, 0x20)                                                    \
    X(fTakeoff, Strategic, troop_field::kStatus2, 0x40)                                                      \
    X(changePack, Strategic, troop_field::kStatus2, 0x80)                                                    \
    X(stayPort, Strategic, troop_field::kPortWord, 0x01)                                                     \
    X(defrag, Tactical, tac_troop_field::kAttack, 0x20)

// Each row gives set, reset and check for one fixed bit, taking no mask; the label is built by
// pasting the prefix onto the row's name.
#define QORV_TROOP_NAMED_BIT(name, rec, offset, bit)                                                         \
    void setTD##name(WORD country, WORD troop) {                                                             \
        setBits(troopFieldAt(Rec::rec, offset, country, troop, "setTD" #name), bit);                         \
        troopByteWritten(Rec::rec, offset, country, troop);                                                  \
    }                                                                                                        \
    void resetTD##name(WORD country, WORD troop) {                                                           \
        clearBits(troopFieldAt(Rec::rec, offset, country, troop, "resetTD" #name), bit);                     \
        troopByteWritten(Rec::rec, offset, country, troop);                                                  \
    }                                                                                                        \
    BYTE checkTD##name(WORD country, WORD troop) {                                                           \
        return testBits(troopFieldAt(Rec::rec, offset, country, troop, "checkTD" #name), bit);               \
    }
// Eleven rows give thirty-three functions.
QORV_TROOP_NAMED_BITS(QORV_TROOP_NAMED_BIT)
#undef QORV_TROOP_NAMED_BIT

BYTE checkTDentryMap(WORD country, WORD troop) {
    // Tests only the entered bit 0x02, whatever 0x04 and 0x08 hold.
    return testBits(status2Of(country, troop, "checkTDentryMap"), 0x02);
}

// Of 0x02, 0x04 and 0x08, only 0x02 may be set: status2 0x03 gives 1 (0x03 & 0x0E = 0x02), while
// 0x06 gives 0.
BYTE checkTDenter(WORD country, WORD troop) {
    return readBits(status2Of(country, troop, "checkTDenter"), 0x0E) == 0x02 ? 1 : 0;
}

// Both 0x02 and 0x08 must be set: 0x0A gives 1, but 0x06 gives 0 here even though 0x04 also keeps
// the troop from being active.
BYTE checkTDnonEnter(WORD country, WORD troop) {
    return readBits(status2Of(country, troop, "checkTDnonEnter"), 0x0A) == 0x0A ? 1 : 0;
}

// The other status2 bits, such as loading (0x01), keep their values.
void resetTDenter(WORD country, WORD troop) {
    clearBits(status2Of(country, troop, "resetTDenter"), 0x02 | 0x08 | 0x04);
}

// Any bit of mask counts, so kDamageFire | kDamageFlooding tests for either one.
BYTE checkTDstatusDamage(WORD country, WORD troop, BYTE mask) {
    return testBits(
        troopFieldAt(Rec::Strategic, troop_field::kStatus3, country, troop, "checkTDstatusDamage"), mask);
}
void setTDstatusDamage(WORD country, WORD troop, BYTE mask) {
    setBits(troopFieldAt(Rec::Strategic, troop_field::kStatus3, country, troop, "setTDstatusDamage"), mask);
}
void resetTDstatusDamage(WORD country, WORD troop, BYTE mask) {
    clearBits(troopFieldAt(Rec::Strategic, troop_field::kStatus3, country, troop, "resetTDstatusDamage"),
              mask);
}

// Both status bytes are read from one record lookup rather than through separate field lookups.
BYTE checkTDtakeoff(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "checkTDtakeoff");
    if (record == nullptr) return 0;
    const BYTE status = record[troop_field::kStatus];
    const BYTE status2 = record[troop_field::kStatus2];
    const bool loaded = (status2 & 0x01) != 0;
    // Busy means being supplied (status 0x20), changing pack (status2 0x80) or taking off (status2
    // 0x40), the same bits as the supply, changePack and fTakeoff named bits.
    const bool busy = (status & 0x20) != 0 || (status2 & (0x80 | 0x40)) != 0;
    // Status 0x00 with status2 0x01 gives 1; status2 0x41 gives 0.
    return loaded && !busy ? 1 : 0;
}

// Gives 0 both for an unresolved troop and for one whose status3 bit 0 is set.
BYTE ableTDremodel(WORD country, WORD troop) {
    const BYTE* f = troopFieldAt(Rec::Strategic, troop_field::kStatus3, country, troop, "ableTDremodel");
    return f != nullptr && (*f & 0x01) == 0 ? 1 : 0;
}
