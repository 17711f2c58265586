// The scenario record: the campaign's fixed settings, above all the number of countries and of
// bases that bound every country and base number, and the names of the scenario's data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/data_module.h"
#include "data/game_date.h"
#include "platform/win/types.h"

inline constexpr std::uint32_t kScenarioRecordSize = 343;
inline constexpr BYTE kMaxCountries = 10;
inline constexpr WORD kMaxBases = 225;

// Field offsets of the record.
namespace scenario_field {
inline constexpr std::uint32_t kStartDate = 32;
inline constexpr std::uint32_t kSecondDate = 38;
inline constexpr std::uint32_t kMapGraphFile = 48; // 8 bytes
inline constexpr std::uint32_t kNumCountry = 70;   // u8
inline constexpr std::uint32_t kNumBase = 71;      // u16
inline constexpr std::uint32_t kUnitFile = 87;     // 14 bytes
inline constexpr std::uint32_t kArmFile = 101;     // 14 bytes
inline constexpr std::uint32_t kArmFile2 = 115;    // 14 bytes
inline constexpr std::uint32_t kMoveMapFile = 199; // 14 bytes
inline constexpr std::uint32_t kEventFile = 307;   // 18 bytes
inline constexpr std::uint32_t kTextFile = 325;    // 18 bytes
} // namespace scenario_field

[[nodiscard]] int allocScenarioData();
int freeScenarioData();
// Reads the 343 raw bytes. Gives 343 when a sound record was read and installed; 0 when the file
// was short or the record's counts are impossible (reported, and the record in memory is kept).
DWORD loadSDrecord(HANDLE file);
[[nodiscard]] int saveSDrecord(HANDLE file);
std::uint32_t sizeScenarioData();

// Installs a whole record after checking its country count (1-10) and base count (at most 225);
// a bad record is reported and not installed. Used by the loader and by tools building scenarios.
[[nodiscard]] bool installSDrecord(std::span<const BYTE> record);
// What keeps a record of the right size from being installed: the report of its country or base
// count (cp932); null when both are within the tables' bounds.
const char* scenarioRecordCountFault(std::span<const BYTE> record);
// The record zeroed, as allocation leaves it before any scenario: no countries, no bases.
void clearSDrecord();
// The record as it stands, for saving through other paths and for tests.
std::span<const BYTE> viewSDrecord();

namespace scenario_record_detail {
// The record's bytes. Every troop and base number is checked against the two counts below, on
// every access, so they are read here in line; only this module's functions change the table.
extern ModuleTable gScenario;
} // namespace scenario_record_detail

// The record's country and base counts; 0 before the record exists.
inline BYTE getSDnumCountry() {
    const ModuleTable& record = scenario_record_detail::gScenario;
    return record.allocated() ? record.data()[scenario_field::kNumCountry] : 0;
}
inline WORD getSDnumBase() {
    const ModuleTable& record = scenario_record_detail::gScenario;
    return record.allocated() ? loadLe16(record.data() + scenario_field::kNumBase) : 0;
}
void getSDstartDate(GameDate* out);
void getSDsecondDate(GameDate* out);
// Pointers to the file name fields (cp932, NUL-padded, not necessarily terminated at full width).
// The unit, armament and movement-map fields are this wide, the event and text fields wider.
inline constexpr std::size_t kScenarioShortNameSize = 14;
inline constexpr std::size_t kScenarioLongNameSize = 18;
const BYTE* pgetSDunitFile();
const BYTE* pgetSDarmFile();
const BYTE* pgetSDarmFile2();
const BYTE* pgetSDmoveMapFile();
const BYTE* pgetSDeventFile();
const BYTE* pgetSDtextFile();
const BYTE* pgetSDmapGraphFile();
// A file name field of the scenario record as a string: the field need not be terminated.
std::string scenarioNameField(const BYTE* field, std::size_t width);

// Index of the strategic map picture piece at column x (0-9), row y (0-7).
int getSDstrMap(int x, int y);
