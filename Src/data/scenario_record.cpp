/*
 * Holds the single scenario record in one 343-byte module table and gives out its fields by fixed
 * offset. A record enters only through installSDrecord, which copies it whole after
 * scenarioRecordCountFault accepts its country and base counts. loadSDrecord reads into a scratch
 * buffer first, so a short or refused file leaves the table as it was. The table must be allocated
 * before any install; until then every field getter gives null or a zeroed date. A state reset at
 * the values stage releases the table.
 */
#include "data/scenario_record.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "platform/sys/cp932.h"
#include "shell/error_report.h"
#include "shell/state_resets.h"

namespace scenario_record_detail {
// Kept outside the anonymous namespace so the inline count getters of the header can read it
// directly.
ModuleTable gScenario;
} // namespace scenario_record_detail

namespace {

using scenario_record_detail::gScenario;
// Registers the release of the record with the values stage of state resets, so after a reset the
// getters give null and zero until the table is allocated again.
const StateReset kStateReset(ResetStage::Values, [] { freeScenarioData(); });

// The offset is not checked against the record size, so callers pass only scenario_field
// constants.
const BYTE* field(std::uint32_t offset) {
    return gScenario.allocated() ? gScenario.data() + offset : nullptr;
}

// Six bytes are copied one per GameDate member in order; with no record the date is
// value-initialised, and a null out does nothing.
void copyDate(std::uint32_t offset, GameDate* out) {
    const BYTE* p = field(offset);
    if (out == nullptr) return;
    if (p == nullptr) {
        *out = GameDate{};
        return;
    }
    *out = GameDate{p[0], p[1], p[2], p[3], p[4], p[5]};
}

} // namespace

int allocScenarioData() {
    return gScenario.allocate(kScenarioRecordSize) ? 1 : 0;
}
int freeScenarioData() {
    return gScenario.release() ? 1 : 0;
}
std::uint32_t sizeScenarioData() {
    return kScenarioRecordSize;
}

// The record must be whole: byte 70 and bytes 71-72 are read without a size check. Countries 0 or
// 11 are refused and bases 226 is refused, while a base count of 0 passes; the base count is
// little-endian, so bytes E1 00 give 225 and pass.
const char* scenarioRecordCountFault(std::span<const BYTE> record) {
    // Every country and base number is checked against these counts, and the tables are sized
    // for at most 10 countries and 225 bases: a record beyond them would let indices run past
    // the tables.
    const BYTE countries = record[scenario_field::kNumCountry];
    const WORD bases = loadLe16(record.data() + scenario_field::kNumBase);
    if (countries < 1 || countries > kMaxCountries) return sj("シナリオの国数が範囲外です(loadSDrecord)\n");
    if (bases > kMaxBases) return sj("シナリオの基地数が範囲外です(loadSDrecord)\n");
    return nullptr;
}

bool installSDrecord(std::span<const BYTE> record) {
    // The size check comes first so the count check never reads past a short span; these two
    // refusals are silent, and only count faults are reported.
    if (!gScenario.allocated() || record.size() != kScenarioRecordSize) return false;
    if (const char* fault = scenarioRecordCountFault(record)) {
        showErrorMessage(fault);
        return false;
    }
    std::copy(record.begin(), record.end(), gScenario.bytes().begin());
    return true;
}

void clearSDrecord() {
    std::fill(gScenario.bytes().begin(), gScenario.bytes().end(), BYTE{0});
}

std::span<const BYTE> viewSDrecord() {
    return gScenario.bytes();
}

DWORD loadSDrecord(HANDLE file) {
    // Reading into a scratch vector keeps the installed record intact when the read fails or its
    // counts are refused.
    std::vector<BYTE> scratch(kScenarioRecordSize);
    if (loadRawBlock(file, scratch) != 1) return 0;
    return installSDrecord(scratch) ? kScenarioRecordSize : 0;
}

int saveSDrecord(HANDLE file) {
    return saveRawBlock(file, gScenario.bytes());
}

void getSDstartDate(GameDate* out) {
    copyDate(scenario_field::kStartDate, out);
}
void getSDsecondDate(GameDate* out) {
    copyDate(scenario_field::kSecondDate, out);
}

const BYTE* pgetSDunitFile() {
    return field(scenario_field::kUnitFile);
}
const BYTE* pgetSDarmFile() {
    return field(scenario_field::kArmFile);
}
const BYTE* pgetSDarmFile2() {
    return field(scenario_field::kArmFile2);
}
const BYTE* pgetSDmoveMapFile() {
    return field(scenario_field::kMoveMapFile);
}
const BYTE* pgetSDeventFile() {
    return field(scenario_field::kEventFile);
}
const BYTE* pgetSDtextFile() {
    return field(scenario_field::kTextFile);
}
const BYTE* pgetSDmapGraphFile() {
    return field(scenario_field::kMapGraphFile);
}

// Copies up to the first NUL or the full width, whichever comes first: a 14-byte field with no NUL
// gives all 14 bytes, and a field starting with NUL gives the empty string.
std::string scenarioNameField(const BYTE* field, std::size_t width) {
    if (field == nullptr) return {};
    std::size_t n = 0;
    while (n < width && field[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

// Row-major over a 10 by 8 grid: x 3, y 2 gives 2 × 10 + 3 = 23; a coordinate out of range is
// reported and 0 is given.
int getSDstrMap(int x, int y) {
    if (x < 0 || x >= 10) {
        showErrorMessage(sj("Ｘ座標が範囲外です(getSDstrMap)\n"));
        return 0;
    }
    if (y < 0 || y >= 8) {
        showErrorMessage(sj("Ｙ座標が範囲外です(getSDstrMap)\n"));
        return 0;
    }
    return y * 10 + x;
}
