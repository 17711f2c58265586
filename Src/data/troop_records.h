// The troop records and where they live: the strategic record of every troop in per-country
// blocks, the tactical record of a troop in battle, the index that links the two, and the checked
// addressing that every troop accessor goes through.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "data/data_module.h"
#include "data/scenario_record.h"
#include "platform/win/types.h"

// Every country of a scenario has a block.
inline constexpr WORD kTroopCountryCount = kMaxCountries;
// How many troops each country's block holds (getMaxTroop).
inline constexpr std::array<WORD, kTroopCountryCount> kTroopCapacity = {850, 2040, 600, 1550, 400,
                                                                        45,  100,  25,  80,   100};
// The largest block: an array of this many troop numbers holds any country's troops.
inline constexpr WORD kLargestTroopBlock = *std::max_element(kTroopCapacity.begin(), kTroopCapacity.end());
// The troop number that names no troop: past every country's block.
inline constexpr WORD kNoTroopNumber = kLargestTroopBlock;
inline constexpr WORD kTroopCount = 5790;
inline constexpr std::uint32_t kTroopRecordSize = 118;
inline constexpr std::uint32_t kTroopTableSize = kTroopCount * kTroopRecordSize; // 683,220
inline constexpr WORD kTacTroopCount = 1000;
inline constexpr std::uint32_t kTacTroopRecordSize = 48;
inline constexpr std::uint32_t kTacTroopTableSize = kTacTroopCount * kTacTroopRecordSize; // 48,000
inline constexpr std::uint32_t kTroopTacIndexSize = kTroopCount * 2;                      // 11,580
inline constexpr std::uint32_t kTroopNameSize = 20;

// Record number of each country's troop 0: the blocks lie in country order, each as large as the
// country's getMaxTroop.
inline constexpr std::array<WORD, kTroopCountryCount> kTroopFirstIndex = [] {
    std::array<WORD, kTroopCountryCount> first{};
    for (std::size_t c = 1; c < first.size(); ++c)
        first[c] = static_cast<WORD>(first[c - 1] + kTroopCapacity[c - 1]);
    return first;
}();
static_assert(kTroopFirstIndex.back() + kTroopCapacity.back() == kTroopCount,
              "the country blocks fill the troop table exactly");

// A UnitKey names a troop, squadron, fleet or unit type of a country in one word:
// country << 12 | index.
inline constexpr WORD makeUnitKey(WORD country, WORD index) {
    return static_cast<WORD>((country << 12) | index);
}
inline constexpr WORD unitKeyCountry(WORD key) {
    return static_cast<WORD>(key >> 12);
}
inline constexpr WORD unitKeyIndex(WORD key) {
    return static_cast<WORD>(key & 0xFFF);
}

// Byte offsets of the strategic record.
namespace troop_field {
inline constexpr std::uint32_t kStatus = 0;
inline constexpr std::uint32_t kNoUnit = 1;
inline constexpr std::uint32_t kName = 3;
inline constexpr std::uint32_t kTypeSeq = 23; // type in bits 0-3, sequence number in bits 4-7
inline constexpr std::uint32_t kNoCorps = 24;
inline constexpr std::uint32_t kEndurance = 25; // 12 sections of u16
inline constexpr std::uint32_t kNum = 49;
inline constexpr std::uint32_t kSpeed = 50;
inline constexpr std::uint32_t kFlagship = 52;
inline constexpr std::uint32_t kExp = 54;
inline constexpr std::uint32_t kMorale = 55;
inline constexpr std::uint32_t kFuel = 56;
inline constexpr std::uint32_t kTransFuel = 58;
inline constexpr std::uint32_t kElec = 60;
inline constexpr std::uint32_t kMCount = 62;
inline constexpr std::uint32_t kStatus2 = 64;
inline constexpr std::uint32_t kStatus3 = 65;
inline constexpr std::uint32_t kNoCarrier = 66;
inline constexpr std::uint32_t kDecSpeed = 68;
inline constexpr std::uint32_t kDecSpeed2 = 69;
inline constexpr std::uint32_t kUpSpeed = 70;
inline constexpr std::uint32_t kUdCount = 71;
inline constexpr std::uint32_t kGunHead = 73; // 7 weapon slots
inline constexpr std::uint32_t kParGun = 80;  // 7 weapon slots
inline constexpr std::uint32_t kRestGun = 87; // 21 ammunition indexes
inline constexpr std::uint32_t kScout = 108;
inline constexpr std::uint32_t kWork = 109;
inline constexpr std::uint32_t kPortWord = 110;   // bit 0 stay in port, bit 1 overrun, bits 12-15 speed type
inline constexpr std::uint32_t kRepairWord = 112; // bits 0-13 repair flags, bit 15 delete mark
inline constexpr std::uint32_t kAction = 114;     // bits 0-6 code, bit 7 continues
inline constexpr std::uint32_t kActionTarget = 115;
inline constexpr std::uint32_t kMissile = 117;
} // namespace troop_field

// Byte offsets of the tactical record.
namespace tac_troop_field {
inline constexpr std::uint32_t kAttack = 0;
inline constexpr std::uint32_t kOperation = 1;
inline constexpr std::uint32_t kLayer = 2;
inline constexpr std::uint32_t kDirection = 3;
inline constexpr std::uint32_t kPosition = 4; // point {u16 x, u16 y}
inline constexpr std::uint32_t kTarget = 8;   // 4 points
inline constexpr std::uint32_t kTCountry = 24;
inline constexpr std::uint32_t kTTroop = 25;
inline constexpr std::uint32_t kTakeoff = 27;
inline constexpr std::uint32_t kWMove = 28; // 4 words
inline constexpr std::uint32_t kMCountry = 36;
inline constexpr std::uint32_t kMTroop = 37;
inline constexpr std::uint32_t kMove = 39;
inline constexpr std::uint32_t kUpDown = 40; // bits 5-7 layer-move flags, bits 0-4 the layer moved to
inline constexpr std::uint32_t kCCount = 41; // 7 weapon slots
} // namespace tac_troop_field

// The unit type of a strategic record.
inline WORD unitOf(const BYTE* record) {
    return loadLe16(record + troop_field::kNoUnit);
}

namespace troop_records_detail {
// The strategic records, reached in line by troopRecordInRange: nearly every troop accessor
// goes through it.
extern ModuleTable gTroops;
} // namespace troop_records_detail

// The three tables. Only the troop modules and their tests reach them directly.
ModuleTable& troopRecords();
ModuleTable& tacTroopRecords();
ModuleTable& troopTacIndexTable();

// The country count an accessor checks against: the scenario's, or all ten countries.
enum class TroopCountryBound : std::uint8_t { Scenario, All };

// The scenario's country count, never above the ten countries the table has blocks for.
WORD troopCountryLimit(TroopCountryBound bound);

// Checks country, then troop below getMaxTroop of the country, reporting the first that fails as
// "国番号(<accessor>)\n" or "部隊番号(<accessor>)\n". True when both are in range.
bool checkTroopIndex(WORD country, WORD troop, std::string_view accessor,
                     TroopCountryBound bound = TroopCountryBound::Scenario);

// Selects the country's block as the current one; a country of 10 or more is reported and leaves
// the selection as it was.
void mappingTroop(WORD country);

// The strategic record of a troop already checked by checkTroopIndex.
BYTE* troopRecordOf(WORD country, WORD troop);
// The strategic record of a troop of a scenario country below its block's size; null, without a
// report, for any other or before the tables exist. Loops over a block use it where a miss needs
// no message.
inline BYTE* troopRecordInRange(WORD country, WORD troop) {
    ModuleTable& records = troop_records_detail::gTroops;
    if (country >= kTroopCountryCount || troop >= kTroopCapacity[country] || !records.allocated() ||
        country >= getSDnumCountry())
        return nullptr;
    return records.data() + (static_cast<std::size_t>(kTroopFirstIndex[country]) + troop) * kTroopRecordSize;
}
// The records of a scenario country's whole block (getMaxTroop of them, kTroopRecordSize bytes
// each), for loops that walk it; empty, without a report, where troopRecordInRange gives null.
std::span<BYTE> troopBlockInRange(WORD country);
// troopRecordAt's checks and report for a troop out of range (or a record troopRecordInRange does
// not reach): the record, or null after a report.
BYTE* troopRecordChecked(WORD country, WORD troop, std::string_view accessor, TroopCountryBound bound);
// Both steps: the record, or null after a report. Nearly every call is in range, so that test is
// made in line and only a miss calls out.
inline BYTE* troopRecordAt(WORD country, WORD troop, std::string_view accessor,
                           TroopCountryBound bound = TroopCountryBound::Scenario) {
    if (BYTE* record = troopRecordInRange(country, troop)) [[likely]]
        return record;
    return troopRecordChecked(country, troop, accessor, bound);
}

// The tactical record of a checked troop, at the row its TroopTacIndex entry names. The entry comes
// from the save file and from whatever battle last used it, so a row past the table is reported
// as "戦術部隊番号(<accessor>)\n" and gives null rather than an address outside the table.
BYTE* tacRecordOf(WORD country, WORD troop, std::string_view accessor);

enum class TroopRecordKind : std::uint8_t { Strategic, Tactical };

// troopFieldAt's checks and report, and every tactical field: the byte, or null after a report.
BYTE* troopFieldChecked(TroopRecordKind rec, std::uint32_t offset, WORD country, WORD troop,
                        std::string_view accessor, TroopCountryBound bound);
// The byte at offset of a troop's strategic or tactical record, after the country, troop and
// (tactical) row checks; null after a report. The accessors' most common case, a strategic field
// of a troop in range, is answered in line.
inline BYTE* troopFieldAt(TroopRecordKind rec, std::uint32_t offset, WORD country, WORD troop,
                          std::string_view accessor, TroopCountryBound bound = TroopCountryBound::Scenario) {
    if (rec == TroopRecordKind::Strategic) {
        if (BYTE* record = troopRecordInRange(country, troop)) [[likely]]
            return record + offset;
    }
    return troopFieldChecked(rec, offset, country, troop, accessor, bound);
}
