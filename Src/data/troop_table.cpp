/*
 * Manages the three troop tables as a whole: allocation, zeroing, saving and loading, and
 * snapshots, along with the fuel rules, delete marks, strategic action bytes and the troop's
 * display label. Strategic records lie in one table in per-country blocks that start at
 * kTroopFirstIndex[country] and hold getMaxTroop(country) records each. blockOffset and blockSize
 * turn a country into that byte span for every per-country operation. Save, load and size walk the
 * same order: each scenario country's block, then the tactical table, then the raw index. Bulk
 * changes to the strategic table are reported through troopTableWritten, and single records
 * through troopRecordWritten.
 */
#include "data/troop_table.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/runtime_state.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/block_packing.h"
#include "shell/data_files.h"
#include "shell/memory.h"

namespace {

// The tactical index of version-1 saves was this long; only its first kTroopTacIndexSize bytes
// are the index.
constexpr std::uint32_t kVersion1TacIndexSize = 80000;

// The name of the group a troop's corps stands in: its fleet's name, or the corps' own name when
// it is in no fleet.
std::string groupName(WORD country, WORD corps) {
    // A corps whose fleet number is kCorpsOutsideFleet takes its own name, read into a zeroed
    // buffer.
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet == kCorpsOutsideFleet) {
        char name[kTroopFullNameSize] = {};
        getCpDsName(country, corps, name);
        // strnlen stops one byte short of the buffer, so even an unterminated name yields at most
        // 63 bytes.
        return {name, strnlen(name, sizeof name - 1)};
    }
    // The fleet name may lack a terminator: strnlen caps it at kFleetNameBytes, and a null pointer
    // gives an empty label.
    const char* name = reinterpret_cast<const char*>(pgetFDsName(country, fleet));
    return name != nullptr ? std::string(name, strnlen(name, kFleetNameBytes)) : std::string();
}

// A country's byte offset is its first index times the record size: with 118-byte records, a first
// index of 100 starts at byte 11,800.
std::size_t blockOffset(WORD country) {
    return static_cast<std::size_t>(kTroopFirstIndex[country]) * kTroopRecordSize;
}
std::uint32_t blockSize(WORD country) {
    return static_cast<std::uint32_t>(getMaxTroop(country)) * kTroopRecordSize;
}

// Save, load and size need all three tables; if any one is missing, they return 0.
bool tablesAllocated() {
    return troopRecords().allocated() && tacTroopRecords().allocated() && troopTacIndexTable().allocated();
}

// Saves of versions 1 to 3 framed the troop blocks with a u16 length; later ones, and files
// without a header (which only this program writes), with a u32.
BlockLength troopLengthWidth() {
    return gSaveVersion >= 1 && gSaveVersion < 4 ? BlockLength::U16 : BlockLength::U32;
}

} // namespace

// troopTableWritten is reported first. The first failure returns 0 and leaves the tables already
// allocated in place.
int allocTroopTables() {
    troopTableWritten();
    if (!troopTacIndexTable().allocate(kTroopTacIndexSize)) return 0;
    if (!troopRecords().allocate(kTroopTableSize)) return 0;
    if (!tacTroopRecords().allocate(kTacTroopTableSize)) return 0;
    return 1;
}

// Stops at the first failed release and leaves the later tables as they were.
int freeTroopTables() {
    troopTableWritten();
    if (!troopTacIndexTable().release()) return 0;
    if (!troopRecords().release()) return 0;
    if (!tacTroopRecords().release()) return 0;
    return 1;
}

void clearTroopTables() {
    troopTableWritten();
    std::ranges::fill(troopRecords().bytes(), BYTE{0});
    std::ranges::fill(tacTroopRecords().bytes(), BYTE{0});
}

void allclrTroopData(WORD country) {
    if (!troopRecords().allocated() || !checkRange(country, kTroopCountryCount, "国番号", "allclrTroopData"))
        return;
    // Only this country's span is zeroed; the other countries' blocks before and after it in the
    // same table are untouched.
    std::fill_n(troopRecords().data() + blockOffset(country), blockSize(country), BYTE{0});
    troopTableWritten();
}

// Both packed writes use U32 lengths, which troopLengthWidth chooses on load for version 4 and
// later and for files without a header.
int saveTroopTables(HANDLE file) {
    if (!tablesAllocated()) return 0;
    // Only the scenario's countries are written; the rest of the table is not stored.
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    for (WORD c = 0; c < countries; ++c) {
        if (saveBlock(file, troopRecords().data() + blockOffset(c), blockSize(c), BlockLength::U32) == 0)
            return 0;
    }
    if (saveBlock(file, tacTroopRecords().data(), kTacTroopTableSize, BlockLength::U32) == 0) return 0;
    // The index is written unpacked at its full size, which is why sizeTroopTables adds
    // kTroopTacIndexSize as it is.
    return saveRawBlock(file, troopTacIndexTable().bytes());
}

int loadTroopTables(HANDLE file) {
    if (!tablesAllocated()) return 0;
    const BlockLength width = troopLengthWidth();
    // Everything is read aside and installed only once the last block has been read whole, so
    // that a damaged save leaves the game as it was. Countries the scenario does not have keep
    // what they held.
    std::vector<BYTE> troops(troopRecords().bytes().begin(), troopRecords().bytes().end());
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    for (WORD c = 0; c < countries; ++c) {
        if (loadBlock(file, troops.data() + blockOffset(c), blockSize(c), width) == 0) return 0;
    }
    std::vector<BYTE> tac(kTacTroopTableSize);
    if (loadBlock(file, tac.data(), kTacTroopTableSize, width) == 0) return 0;
    std::vector<BYTE> index(kTroopTacIndexSize);
    // The index is read raw and must come back exactly kTroopTacIndexSize bytes long; a short read
    // fails the load.
    if (readDataFile(file, index.data(), kTroopTacIndexSize) != kTroopTacIndexSize) return 0;
    // Version 1 stored the longer index, so the remaining 68,420 bytes are read and dropped to
    // leave the file after the block.
    if (gSaveVersion == 1) {
        std::vector<BYTE> rest(kVersion1TacIndexSize - kTroopTacIndexSize);
        const auto restSize = static_cast<DWORD>(rest.size());
        if (readDataFile(file, rest.data(), restSize) != restSize) return 0;
    }
    // Nothing above touched the live tables; from here the three copies are installed and the
    // strategic change is reported.
    std::ranges::copy(troops, troopRecords().data());
    troopTableWritten();
    std::ranges::copy(tac, tacTroopRecords().data());
    std::ranges::copy(index, troopTacIndexTable().data());
    return 1;
}

// The packed sizes are worked from the current bytes, so the total holds only until the tables
// next change.
std::uint32_t sizeTroopTables() {
    if (!tablesAllocated()) return 0;
    std::uint32_t total = 0;
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    for (WORD c = 0; c < countries; ++c)
        total += packedBlockSize(troopRecords().data() + blockOffset(c), blockSize(c), BlockLength::U32);
    total += packedBlockSize(tacTroopRecords().data(), kTacTroopTableSize, BlockLength::U32);
    return total + kTroopTacIndexSize;
}

void snapTroopTables(WORD country, int mode, int restore) {
    // Mode 1 rejects an out-of-range country with a report labelled mappingTroop; the other modes
    // ignore country.
    if (mode == 1) {
        if (!checkRange(country, kTroopCountryCount, "国番号", "mappingTroop")) return;
        // The table remembers where the copy came from; restoring puts it back there only.
        troopRecords().snap(1, 0, blockOffset(country), blockSize(country));
        tacTroopRecords().snap(1, 0);
        return;
    }
    // Dropping and restoring act on both tables, with the strategic change reported between the
    // two calls.
    troopRecords().snap(mode, restore);
    troopTableWritten();
    tacTroopRecords().snap(mode, restore);
}

// ---- fuel ----

namespace {

// Clamps in 64 bits before narrowing, so negatives become 0 and large values become most.
WORD clampWord(std::int64_t v, std::int64_t most) {
    return static_cast<WORD>(std::clamp<std::int64_t>(v, 0, most));
}

} // namespace

WORD getTDtransFuel(WORD country, WORD troop) {
    const BYTE* f =
        troopFieldAt(TroopRecordKind::Strategic, troop_field::kTransFuel, country, troop, "getTDtransFuel");
    return f != nullptr ? loadLe16(f) : 0;
}

// Transport fuel given more than its capacity would ask for more than full fuel: the sum is
// worked in 64 bits and the fuel held below the unlimited mark instead of wrapping.
void setTDtransFuel(WORD country, WORD troop, WORD value) {
    BYTE* record = troopRecordAt(country, troop, "setTDtransFuel");
    if (record == nullptr) return;
    const WORD unit = loadLe16(record + troop_field::kNoUnit);
    const std::int64_t fuelPoints = getUDnFPoint(unit);
    const std::int64_t capacity = getUDtransFuel(unit);
    // For unlimited-fuel types and types with no transport capacity, nothing is written, not even
    // the transport fuel.
    if (fuelPoints == kUnlimitedFuel || capacity == 0) return;
    // percent is the share of capacity that value fills: capacity 200 and value 150 give 100 -
    // 50*100/200 = 75, and 400 fuel points then give fuel 300. A value above capacity gives more
    // than 100 percent, which the clamp holds at 65,534.
    const std::int64_t percent = 100 - (capacity - value) * 100 / capacity;
    storeLe16(record + troop_field::kFuel, clampWord(fuelPoints * percent / 100, kUnlimitedFuel - 1));
    storeLe16(record + troop_field::kTransFuel, value);
}

// A unit type without fuel points has no proportion to keep: only the fuel is written.
void setTDfuel(WORD country, WORD troop, WORD value) {
    BYTE* record = troopRecordAt(country, troop, "setTDfuel");
    if (record == nullptr) return;
    const WORD unit = loadLe16(record + troop_field::kNoUnit);
    const std::int64_t fuelPoints = getUDnFPoint(unit);
    // An unlimited type stores the unlimited mark whatever value was asked for, and its transport
    // fuel is left alone.
    if (fuelPoints == kUnlimitedFuel) {
        storeLe16(record + troop_field::kFuel, kUnlimitedFuel);
        return;
    }
    if (fuelPoints != 0) {
        const std::int64_t capacity = getUDtransFuel(unit);
        // 400 fuel points, value 100 and capacity 200 give percent 100 - 300*100/400 = 25, so
        // transport fuel becomes 50.
        const std::int64_t percent = 100 - (fuelPoints - value) * 100 / fuelPoints;
        storeLe16(record + troop_field::kTransFuel, clampWord(capacity * percent / 100, 0xFFFF));
    }
    storeLe16(record + troop_field::kFuel, value);
}

WORD compTDfuelRange(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "compTDfuelRange");
    if (record == nullptr) return 0;
    // The value is widened to 32 bits so fuel * 10 cannot overflow: 6,000 fuel at consumption 3
    // gives 20,000.
    std::uint32_t fuel = loadLe16(record + troop_field::kFuel);
    if (fuel == kUnlimitedFuel) return kUnlimitedFuel;
    constexpr WORD kCruising = 0x4000;
    // A consumption of 0 at kCruising leaves the fuel itself as the range.
    const BYTE use = getUDfconv(loadLe16(record + troop_field::kNoUnit), kCruising);
    if (use != 0) fuel = fuel * 10 / use;
    // The cap of 65,000 keeps a finite range from reading as the unlimited 65,535.
    return static_cast<WORD>(std::min<std::uint32_t>(fuel, 65000));
}

// A reach of 1,000 gives 400, and a reach of 7 gives 2.
DWORD compStrikeRadius(DWORD reach) {
    return reach * 2 / 5;
}

// ---- whole-record operations ----

void evolveTDarmy(WORD country) {
    // Only the major powers have army types that evolve.
    if (country >= 5 || !checkTroopIndex(country, 0, "evolveTDarmy")) return;
    // checkTroopIndex with troop 0 validates the country first; only existing troops get their
    // unit type converted.
    const WORD count = getMaxTroop(country);
    for (WORD troop = 0; troop < count; ++troop) {
        if (checkTDexistence(country, troop) == 1)
            setTDnoUnit(country, troop, getUDevolutionArmy(getTDnoUnit(country, troop)));
    }
}

BYTE* allocTroopBuf() {
    return static_cast<BYTE*>(allocMemory(kTroopRecordSize));
}

// Nothing is copied when the troop or the buffer is missing, so buffer keeps its old bytes.
void getTroopRecord(WORD country, WORD troop, BYTE* buffer) {
    const BYTE* record = troopRecordAt(country, troop, "getTroopRecord");
    if (record != nullptr && buffer != nullptr) std::memcpy(buffer, record, kTroopRecordSize);
}

// A missing troop or buffer reads as different (0).
BYTE compareTroopRecord(WORD country, WORD troop, const BYTE* buffer) {
    const BYTE* record = troopRecordAt(country, troop, "compareTroopRecord");
    if (record == nullptr || buffer == nullptr) return 0;
    return std::memcmp(buffer, record, kTroopRecordSize) == 0 ? 1 : 0;
}

// The mark is bit 15 of the repair word; the lower fifteen bits keep their values.
void setTDdeleteFlag(WORD country, WORD troop) {
    BYTE* f =
        troopFieldAt(TroopRecordKind::Strategic, troop_field::kRepairWord, country, troop, "setTDdeleteFlag");
    if (f != nullptr) storeLe16(f, static_cast<WORD>(loadLe16(f) | 0x8000));
}

void checkprocTDdeleteFlag(WORD country, WORD troop) {
    if (!troopRecords().allocated()) return;
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    // The country is checked against the scenario's count, then the troop against the country's
    // maximum, each with its own report.
    if (!checkRange(country, countries, "国番号", "checkprocTDdeleteFlag")) return;
    // This one report has always carried a blank before its parenthesis.
    if (!checkRange(troop, getMaxTroop(country), "部隊番号", "checkprocTDdeleteFlag ")) return;
    BYTE* record = troopRecordOf(country, troop);
    // Only a marked record is wiped, mark included, and then reported; an unmarked record is left
    // as it is.
    if ((loadLe16(record + troop_field::kRepairWord) & 0x8000) != 0) {
        std::fill_n(record, kTroopRecordSize, BYTE{0});
        troopRecordWritten(country, troop);
    }
}

namespace {

BYTE* actionByte(WORD country, WORD troop, std::string_view accessor) {
    return troopFieldAt(TroopRecordKind::Strategic, troop_field::kAction, country, troop, accessor);
}

} // namespace

// Replaces the whole byte, so the continuation bit is lost unless code carries bit 7.
void setTDstrAction(WORD country, WORD troop, BYTE code) {
    if (BYTE* f = actionByte(country, troop, "setTDstrAction")) *f = code;
}
// The continuation bit is masked off: a byte of 0x81 reads as action 1.
BYTE getTDstrAction(WORD country, WORD troop) {
    const BYTE* f = actionByte(country, troop, "getTDstrAction");
    return f != nullptr ? static_cast<BYTE>(*f & 0x7F) : 0;
}
// Keeps the code and only adds bit 7, so it must come after setTDstrAction, which would clear the
// bit.
void setTDstrActionContinue(WORD country, WORD troop) {
    if (BYTE* f = actionByte(country, troop, "setTDstrActionContinue")) *f = static_cast<BYTE>(*f | 0x80);
}
BYTE checkTDstrActionContinue(WORD country, WORD troop) {
    const BYTE* f = actionByte(country, troop, "checkTDstrActionContinue");
    return f != nullptr && (*f & 0x80) != 0 ? 1 : 0;
}

// Reads a little-endian word, giving 0 for an unresolved troop.
WORD getTDstrActionTarget(WORD country, WORD troop) {
    const BYTE* f = troopFieldAt(TroopRecordKind::Strategic, troop_field::kActionTarget, country, troop,
                                 "getTDstrActionTarget");
    return f != nullptr ? loadLe16(f) : 0;
}
void setTDstrActionTarget(WORD country, WORD troop, WORD target) {
    BYTE* f = troopFieldAt(TroopRecordKind::Strategic, troop_field::kActionTarget, country, troop,
                           "setTDstrActionTarget");
    if (f != nullptr) storeLe16(f, target);
}

BYTE getTDnoMissile(WORD country, WORD troop) {
    const BYTE* f =
        troopFieldAt(TroopRecordKind::Strategic, troop_field::kMissile, country, troop, "getTDnoMissile");
    return f != nullptr ? *f : 0;
}
void setTDnoMissile(WORD country, WORD troop, BYTE armament) {
    BYTE* f =
        troopFieldAt(TroopRecordKind::Strategic, troop_field::kMissile, country, troop, "setTDnoMissile");
    if (f != nullptr) *f = armament;
}

// out is emptied first, so an unresolved troop yields an empty string.
void buildTDfullName(WORD country, WORD troop, char* out, const char* separator) {
    if (out == nullptr) return;
    out[0] = '\0';
    const BYTE* record = troopRecordAt(country, troop, "buildTDfullName");
    if (record == nullptr) return;
    std::string label;
    // Corps and fleets belong to the major powers; a troop outside any corps (225, as aboard a
    // carrier) has no group to name and is labelled by its own name, without a leading separator.
    const WORD corps = record[troop_field::kNoCorps];
    if (country < kMajorPowerCount && corps < kSquadronsPerPower) {
        label = groupName(country, corps);
        // The separator follows only a non-empty group name, so an unnamed fleet gives no leading
        // separator.
        if (!label.empty() && separator != nullptr) label += separator;
    }
    const char* name = reinterpret_cast<const char*>(record + troop_field::kName);
    // The troop name is read up to kTroopNameSize bytes, whether or not it is terminated.
    label.append(name, strnlen(name, kTroopNameSize));
    // The label is cut to the length cp932CutLength gives under a limit of kTroopFullNameSize - 1,
    // which leaves a byte for the terminator.
    label.resize(cp932CutLength(label, kTroopFullNameSize - 1));
    // The copy includes the terminator.
    std::memcpy(out, label.c_str(), label.size() + 1);
}
