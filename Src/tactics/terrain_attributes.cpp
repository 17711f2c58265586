/*
 * Reads the terrain flags of one terrain set from the data file named by string resource 1325 into
 * a table shared by this file's functions, one 16-bit flag word per terrain; loadLandTable has to
 * run before checkMGlanding can report anything but 0.
 */
#include "tactics/terrain_attributes.h"

#include <algorithm>
#include <array>

#include "data/data_module.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/error_report.h"
#include "shell/string_table.h"
#include "tactics/tactical_map.h"

namespace {

std::array<WORD, kTerrainCount> gTerrainFlags{};

constexpr UINT kLandFile = 1325;

} // namespace

void loadLandTable(WORD set) {
    std::array<BYTE, kLandRecordSize> record{};
    HANDLE file = nullptr;
    openDataFile(&file, loadResString(kLandFile), 0);
    // Each set is one 160-byte record, so set 2 starts at byte 320; a seek that lands anywhere
    // else, or a short read, leaves the table cleared.
    const DWORD offset = DWORD{set} * kLandRecordSize;
    const bool reached = seekDataFile(file, static_cast<LONG>(offset), 0) == offset;
    const bool read = reached && readDataFile(file, record.data(), kLandRecordSize) == kLandRecordSize;
    closeDataFile(file);
    if (!read) {
        // Flags of another set would let units onto the wrong terrain; none at all is the safe side.
        gTerrainFlags.fill(0);
        showErrorMessage(sj("地形データが読めません(loadLandTable)\n"));
        return;
    }
    // Terrain n takes bytes 2n and 2n+1 of the record, low byte first.
    for (std::size_t n = 0; n < gTerrainFlags.size(); ++n)
        gTerrainFlags[n] = loadLe16(record.data() + 2 * n);
}

BYTE checkMGlanding(WORD terrain) {
    // A terrain number out of range is reported by checkRange and counts as no landing.
    if (!checkRange(terrain, kTerrainCount, "引数の地形番号", "checkMGlanding")) return 0;
    return (gTerrainFlags[terrain] & kTerrainLanding) != 0 ? 1 : 0;
}
