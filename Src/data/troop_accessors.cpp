/*
 * Defines the field accessors of troop records by expanding field lists through macros. Nearly all
 * of them pass through fieldAt, which checks country, troop, index and value in a fixed order and
 * returns a pointer into the strategic record or the troop's tactical row. On any failed check a
 * getter gives 0 and a setter writes nothing. Scalar setters widen their argument to 32 bits so
 * that the value test sees it before it is narrowed, and they call troopByteWritten after storing;
 * the other setters store without that call. The tactical index table is reached separately
 * through tacIndexEntry.
 */
#include "data/troop_accessors.h"

#include <algorithm>
#include <cstring>

#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/unit_types.h"

namespace {

using Bound = TroopCountryBound;
using Rec = TroopRecordKind;

// A setter's test of its value; country is already checked when it runs.
using ValueCheck = bool (*)(WORD country, std::uint32_t value);

// Where a field lives and what its accessors check.
struct FieldSpec {
    // Chooses whether offset counts into the strategic record or into the tactical row that
    // tacRecordOf finds.
    Rec rec;
    std::uint32_t offset;
    Bound bound;
    // Step between elements: the address is record + offset + index * width; for endurance (WORD,
    // width 2), section 5 lies at offset + 10.
    std::uint32_t width = 0; // element width of an indexed field
    // When nonzero, index is tested against it with checkRange; when zero no index test runs and
    // callers pass index 0.
    WORD count = 0;          // elements of an indexed field, 0 for a single one
    const char* indexKind = nullptr;
    // Used only when the caller passes a value pointer, which only the scalar setters do.
    ValueCheck valueOk = nullptr;
    const char* valueKind = nullptr;
};

// The field's bytes after every check in the fixed order: country, troop, index, value, then the
// tactical row. Null after a report. Made in line in each accessor: the field description is then a constant
// there and the tests a getter has no use for (index, value) fall away; the accessors are called
// hundreds of thousands of times a day.
[[gnu::always_inline]] inline BYTE* fieldAt(const FieldSpec& f, WORD country, WORD troop,
                                            std::string_view accessor, WORD index = 0,
                                            const std::uint32_t* value = nullptr) {
    // Nearly every strategic access is in range: the quiet test first, the reporting one only
    // when it fails (or for a tactical record).
    BYTE* record = f.rec == Rec::Strategic ? troopRecordInRange(country, troop) : nullptr;
    // For a strategic field the reporting check runs only when the quiet test failed; for a
    // tactical field record starts null, so the check always runs. Bound picks the country limit
    // it applies.
    if (record == nullptr && !checkTroopIndex(country, troop, accessor, f.bound)) return nullptr;
    // The troop is checked before the index, so a bad troop is reported rather than a bad index.
    if (f.count != 0 && !checkRange(index, f.count, f.indexKind, accessor)) return nullptr;
    // The country is passed on so that carrierInBlock can compare against that country's
    // getMaxTroop.
    if (value != nullptr && f.valueOk != nullptr && !f.valueOk(country, *value)) {
        reportRange(f.valueKind, accessor);
        return nullptr;
    }
    // Reached for tactical fields and for strategic troops that passed only the reporting check. A
    // null from tacRecordOf makes the result null.
    if (record == nullptr)
        record =
            f.rec == Rec::Strategic ? troopRecordOf(country, troop) : tacRecordOf(country, troop, accessor);
    // For restGun with index 20 and width 1 the byte is offset + 20; a single field adds 0.
    return record != nullptr ? record + f.offset + index * f.width : nullptr;
}

// The unit type must lie below the type count.
bool belowUnitTypes(WORD, std::uint32_t v) {
    return v < kUnitTypeCount;
}
// Accepts every value below 226, so both corps numbers and 225 (none) pass.
bool corpsOrNone(WORD, std::uint32_t v) {
    return v < 226;
}
// Bit 15 is masked off, so the building form is tested by its low bits: 0x8003 passes when 3 is at
// most getMaxTroop.
bool carrierInBlock(WORD country, std::uint32_t v) {
    return (v & 0x7FFF) <= getMaxTroop(country);
}
// Layers 0-10.
bool layerInRange(WORD, std::uint32_t v) {
    return v < 11;
}
// Headings 0-7.
bool directionInRange(WORD, std::uint32_t v) {
    return v < 8;
}
// The bound follows the scenario: with 4 countries, values 0-5 pass, where 5 is country count + 1.
bool attackTargetCountry(WORD, std::uint32_t v) {
    return v <= static_cast<std::uint32_t>(getSDnumCountry()) + 1;
}
// A fixed bound of 11 that does not depend on the country count.
bool moveTargetCountry(WORD, std::uint32_t v) {
    return v <= 11;
}

} // namespace

// Single fields: name, stored type, setter's argument type, record, offset, country bound, value
// check (nullptr for none) and the kind its report names.
#define QORV_TROOP_SCALAR_FIELDS(X)                                                                          \
    X(noUnit, WORD, WORD, Strategic, troop_field::kNoUnit, Scenario, belowUnitTypes, "兵器番号")             \
    X(noCorps, BYTE, WORD, Strategic, troop_field::kNoCorps, Scenario, corpsOrNone, "戦隊番号")              \
    X(num, BYTE, BYTE, Strategic, troop_field::kNum, All, nullptr, "")                                       \
    X(speed, WORD, WORD, Strategic, troop_field::kSpeed, All, nullptr, "")                                   \
    X(fFlagship, WORD, WORD, Strategic, troop_field::kFlagship, Scenario, nullptr, "")                       \
    X(exp, BYTE, BYTE, Strategic, troop_field::kExp, All, nullptr, "")                                       \
    X(morale, BYTE, BYTE, Strategic, troop_field::kMorale, All, nullptr, "")                                 \
    X(elec, WORD, WORD, Strategic, troop_field::kElec, Scenario, nullptr, "")                                \
    X(mCount, WORD, WORD, Strategic, troop_field::kMCount, Scenario, nullptr, "")                            \
    X(noCarrier, WORD, WORD, Strategic, troop_field::kNoCarrier, Scenario, carrierInBlock, "搭載部隊番号")   \
    X(decSpeed, BYTE, BYTE, Strategic, troop_field::kDecSpeed, All, nullptr, "")                             \
    X(decSpeed2, BYTE, BYTE, Strategic, troop_field::kDecSpeed2, All, nullptr, "")                           \
    X(upSpeed, BYTE, BYTE, Strategic, troop_field::kUpSpeed, All, nullptr, "")                               \
    X(udCount, WORD, WORD, Strategic, troop_field::kUdCount, Scenario, nullptr, "")                          \
    X(wWork, BYTE, BYTE, Strategic, troop_field::kWork, Scenario, nullptr, "")                               \
    X(fOperation, BYTE, BYTE, Tactical, tac_troop_field::kOperation, All, nullptr, "")                       \
    X(cPosition, BYTE, WORD, Tactical, tac_troop_field::kLayer, All, layerInRange, "高度")                   \
    X(fDirection, BYTE, WORD, Tactical, tac_troop_field::kDirection, Scenario, directionInRange, "向き")     \
    X(tCountry, BYTE, WORD, Tactical, tac_troop_field::kTCountry, Scenario, attackTargetCountry,             \
      "攻撃目標国番号")                                                                                      \
    X(tTroop, WORD, WORD, Tactical, tac_troop_field::kTTroop, Scenario, nullptr, "")                         \
    X(cTakeoff, BYTE, BYTE, Tactical, tac_troop_field::kTakeoff, Scenario, nullptr, "")                      \
    X(mCountry, BYTE, WORD, Tactical, tac_troop_field::kMCountry, Scenario, moveTargetCountry,               \
      "移動目標国番号")                                                                                      \
    X(mTroop, WORD, WORD, Tactical, tac_troop_field::kMTroop, Scenario, nullptr, "")

// The setter copies the argument to 32 bits before the test. A WORD 300 given to the BYTE noCorps
// field therefore fails corpsOrNone instead of being stored as 300 & 0xFF = 44.
#define QORV_TROOP_SCALAR(name, T, ArgT, rec, offset, bound, check, kind)                                    \
    T getTD##name(WORD country, WORD troop) {                                                                \
        const BYTE* f = fieldAt({Rec::rec, offset, Bound::bound}, country, troop, "getTD" #name);            \
        return f != nullptr ? loadLe<T>(f) : T{0};                                                           \
    }                                                                                                        \
    void setTD##name(WORD country, WORD troop, ArgT value) {                                                 \
        const std::uint32_t v = value;                                                                       \
        const FieldSpec spec{Rec::rec, offset, Bound::bound, 0, 0, nullptr, check, kind};                    \
        if (BYTE* f = fieldAt(spec, country, troop, "setTD" #name, 0, &v)) {                                 \
            storeLe<T>(f, static_cast<T>(v));                                                                \
            troopByteWritten(Rec::rec, offset, country, troop);                                              \
        }                                                                                                    \
    }
// One getter and one setter for each row of the scalar list.
QORV_TROOP_SCALAR_FIELDS(QORV_TROOP_SCALAR)
#undef QORV_TROOP_SCALAR

// getTDfuel alone: its setter keeps transport fuel in step and lives with the fuel rules.
WORD getTDfuel(WORD country, WORD troop) {
    // Uses the same scenario country bound as the other scenario-bound strategic fields.
    const BYTE* f =
        fieldAt({Rec::Strategic, troop_field::kFuel, Bound::Scenario}, country, troop, "getTDfuel");
    return f != nullptr ? loadLe16(f) : 0;
}

// Indexed fields: name, type, record, offset, country bound, element count and the kind its
// report names.
#define QORV_TROOP_INDEXED_FIELDS(X)                                                                         \
    X(endurance, WORD, Strategic, troop_field::kEndurance, Scenario, 12, "区画番号")                         \
    X(kGunHead, BYTE, Strategic, troop_field::kGunHead, Scenario, 7, "砲種別")                               \
    X(parGun, BYTE, Strategic, troop_field::kParGun, Scenario, 7, "武器番号")                                \
    X(restGun, BYTE, Strategic, troop_field::kRestGun, Scenario, 21, "武器番号")                             \
    X(wMove, WORD, Tactical, tac_troop_field::kWMove, Scenario, 4, "移動ワークのインデックス")               \
    X(cCount, BYTE, Tactical, tac_troop_field::kCCount, Scenario, 7, "武器番号")

// The kind fills indexKind, so reports name the index, and sizeof(T) sets the element step. The
// setter passes no value, so only country, troop and index are checked, and it does not call
// troopByteWritten.
#define QORV_TROOP_INDEXED(name, T, rec, offset, bound, count, kind)                                         \
    T getTD##name(WORD country, WORD troop, WORD index) {                                                    \
        const FieldSpec spec{Rec::rec, offset, Bound::bound, sizeof(T), count, kind};                        \
        const BYTE* f = fieldAt(spec, country, troop, "getTD" #name, index);                                 \
        return f != nullptr ? loadLe<T>(f) : T{0};                                                           \
    }                                                                                                        \
    void setTD##name(WORD country, WORD troop, WORD index, T value) {                                        \
        const FieldSpec spec{Rec::rec, offset, Bound::bound, sizeof(T), count, kind};                        \
        if (BYTE* f = fieldAt(spec, country, troop, "setTD" #name, index)) storeLe<T>(f, value);             \
    }
// One indexed getter and setter pair for each row of the list.
QORV_TROOP_INDEXED_FIELDS(QORV_TROOP_INDEXED)
#undef QORV_TROOP_INDEXED

// Bit fields of the strategic record: name, type, offset, mask and shift. A setter keeps the
// bits outside its mask; what it is given beyond the mask is dropped rather than spilling into
// the neighbouring field.
#define QORV_TROOP_BIT_FIELDS(X)                                                                             \
    X(type, BYTE, troop_field::kTypeSeq, 0x0F, 0)                                                            \
    X(seqNo, BYTE, troop_field::kTypeSeq, 0xF0, 4)                                                           \
    X(speedType, WORD, troop_field::kPortWord, 0xF000, 0)

#define QORV_TROOP_BITS(name, T, offset, mask, shift)                                                        \
    T getTD##name(WORD country, WORD troop) {                                                                \
        const BYTE* f = fieldAt({Rec::Strategic, offset, Bound::Scenario}, country, troop, "getTD" #name);   \
        return f != nullptr ? static_cast<T>((loadLe<T>(f) & (mask)) >> (shift)) : T{0};                     \
    }                                                                                                        \
    void setTD##name(WORD country, WORD troop, T value) {                                                    \
        BYTE* f = fieldAt({Rec::Strategic, offset, Bound::Scenario}, country, troop, "setTD" #name);         \
        if (f == nullptr) return;                                                                            \
        const unsigned kept = loadLe<T>(f) & ~static_cast<unsigned>(mask);                                   \
        storeLe<T>(f, static_cast<T>(kept | ((static_cast<unsigned>(value) << (shift)) & (mask))));          \
    }
QORV_TROOP_BIT_FIELDS(QORV_TROOP_BITS)
#undef QORV_TROOP_BITS

BYTE* pgetTDsName(WORD country, WORD troop) {
    // Returns the bytes themselves, so the caller reads or writes the 20 bytes directly; null on a
    // failed check.
    return fieldAt({Rec::Strategic, troop_field::kName, Bound::Scenario}, country, troop, "pgetTDsName");
}

// Copies exactly kTroopNameSize bytes and does not look for a terminator.
void setTDsName(WORD country, WORD troop, const BYTE* name) {
    BYTE* f = fieldAt({Rec::Strategic, troop_field::kName, Bound::Scenario}, country, troop, "setTDsName");
    // A null name leaves the stored name unchanged, and nothing is reported for it.
    if (f != nullptr && name != nullptr) std::memcpy(f, name, kTroopNameSize);
}

namespace {

// No count, so the position is a single field at index 0.
constexpr FieldSpec kPositionField{Rec::Tactical, tac_troop_field::kPosition, Bound::Scenario};
// Four slots of four bytes each: slot s starts at offset + 4 * s, holding x then y as
// little-endian words.
constexpr FieldSpec kTargetField{Rec::Tactical,     tac_troop_field::kTarget, Bound::Scenario, 4, 4,
                                 "移動目標の添え字"};

// On a failed check the caller's buffer keeps whatever it held before, since nothing is written to
// it.
void loadPoint(const BYTE* f, WORD* out) {
    if (f == nullptr || out == nullptr) return;
    out[0] = loadLe16(f);
    out[1] = loadLe16(f + 2);
}

// A null field or a null input leaves the record unchanged.
void storePoint(BYTE* f, const WORD* in) {
    if (f == nullptr || in == nullptr) return;
    storeLe16(f, in[0]);
    storeLe16(f + 2, in[1]);
}

} // namespace

void getTDposition(WORD country, WORD troop, WORD* out) {
    loadPoint(fieldAt(kPositionField, country, troop, "getTDposition"), out);
}
void setTDposition(WORD country, WORD troop, const WORD* in) {
    storePoint(fieldAt(kPositionField, country, troop, "setTDposition"), in);
}
// The slot is tested against 4 before the point is read; slot 4 is reported and leaves out
// untouched.
void getTDtarget(WORD country, WORD troop, WORD* out, WORD slot) {
    loadPoint(fieldAt(kTargetField, country, troop, "getTDtarget", slot), out);
}
void setTDtarget(WORD country, WORD troop, const WORD* in, WORD slot) {
    storePoint(fieldAt(kTargetField, country, troop, "setTDtarget", slot), in);
}

namespace {

// The country and troop are checked with the default bound. Each entry is two bytes at
// kTroopFirstIndex[country] + troop: with a first index of 100, troop 3 lies at byte 206. If the
// table is unallocated the result is null with no report.
BYTE* tacIndexEntry(WORD country, WORD troop, std::string_view accessor) {
    if (!checkTroopIndex(country, troop, accessor) || !troopTacIndexTable().allocated()) return nullptr;
    return troopTacIndexTable().data() + (static_cast<std::size_t>(kTroopFirstIndex[country]) + troop) * 2;
}

} // namespace

// Returns 0 both on a failed check and for row 0, so callers cannot tell these cases apart.
WORD getTDnoTac(WORD country, WORD troop) {
    const BYTE* entry = tacIndexEntry(country, troop, "getTDnoTac");
    return entry != nullptr ? loadLe16(entry) : 0;
}

// Writes the row only when the entry exists, and nothing else is updated with it.
void setTDnoTac(WORD country, WORD troop, WORD row) {
    if (BYTE* entry = tacIndexEntry(country, troop, "setTDnoTac")) storeLe16(entry, row);
}
