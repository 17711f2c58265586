/*
 * Holds the battle's terrain state: one flag word per terrain number read from a record of the
 * land data file, a cover table fixed at compile time, and three bitmaps (the land tiles and the
 * large and small map patterns). loadLandTable fills the flags for one set, and checkMGmove and
 * checkMGlanding test bits of them. The draw functions find a tile or pattern rectangle from its
 * number and blit it from its sheet, doing nothing while that sheet is not loaded. The Handles
 * reset clears the flags and frees every bitmap.
 */
#include "data/terrain_attributes.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/data_module.h"
#include "data/tactical_map.h"
#include "data/unit_types.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/reder_archive.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"

namespace {

// Indexed by terrain number. A zero word lets no kind of unit move or land there.
std::array<WORD, kTerrainCount> gTerrainFlags{};
HBITMAP gLandGraphic = nullptr;
HBITMAP gMapPatternLarge = nullptr;
HBITMAP gMapPatternSmall = nullptr;
const StateReset kStateReset(ResetStage::Handles, [] { resetTerrainAttributes(); });

constexpr UINT kPatternLargeFile = 1322;
constexpr UINT kPatternSmallFile = 1323;
constexpr UINT kLandFile = 1325;
constexpr UINT kLandGraphicFile = 1326;

constexpr int kTilesPerRow = 8;
constexpr int kLargeTile = 32;
constexpr int kSmallTile = 16;
constexpr int kOverviewTile = 4;
// The small and overview tiles sit under the large ones, the overview beside the small.
constexpr int kSmallTilesTop = 320;
constexpr int kOverviewLeft = 128;
// For example, pattern 45 sits at column 5, row 2, so its large image starts at (160, 64) and its
// small image at (80, 32).
constexpr int kPatternsPerRow = 20;

// The cover table by set: the codes of each step of cover, as ranges; every other code gives 0.
struct CoverRange {
    // first and last are inclusive. For example, {48, 54, 20} gives cover 20 to seven codes.
    BYTE first, last, cover;
};
using CoverTable = std::array<std::array<BYTE, kTerrainCount>, kTerrainSetCount>;

// Starts from all zeros and writes each range in turn, so a code named in no range has cover 0.
// For example, set 1, code 10 falls in {8, 15, 20} and gets 20, while set 1, code 0 gets 0.
constexpr CoverTable makeCoverTable() {
    constexpr CoverRange kSet0[] = {{6, 7, 20},   {16, 23, 20}, {44, 44, 20}, {48, 54, 20}, {56, 56, 20},
                                    {58, 58, 20}, {60, 60, 20}, {1, 1, 38},   {3, 3, 38},   {24, 31, 38},
                                    {47, 47, 38}, {55, 55, 38}, {4, 4, 55},   {32, 39, 55}, {45, 45, 55}};
    constexpr CoverRange kSet1[] = {{4, 5, 20},   {8, 15, 20},  {40, 40, 20}, {48, 54, 20}, {56, 56, 20},
                                    {60, 60, 20}, {2, 2, 38},   {16, 23, 38}, {39, 39, 38}, {41, 41, 38},
                                    {43, 46, 38}, {55, 55, 38}, {3, 3, 55},   {36, 36, 55}};
    constexpr CoverRange kSet2[] = {{5, 6, 20},   {16, 23, 20}, {25, 25, 20}, {52, 54, 20},
                                    {60, 62, 20}, {2, 2, 38},   {24, 24, 38}, {26, 31, 38},
                                    {55, 55, 38}, {3, 3, 55},   {48, 51, 55}, {56, 59, 55}};
    constexpr CoverRange kSet3[] = {{6, 7, 20},   {16, 23, 20}, {44, 44, 20}, {48, 48, 20},
                                    {52, 54, 20}, {56, 57, 20}, {60, 60, 20}, {1, 1, 38},
                                    {3, 3, 38},   {47, 47, 38}, {55, 55, 38}, {4, 4, 55},
                                    {32, 39, 55}, {45, 45, 55}, {49, 51, 55}, {59, 59, 55}};
    CoverTable table{};
    auto fill = [&table](std::size_t set, const auto& ranges) {
        for (const CoverRange& r : ranges)
            for (int code = r.first; code <= r.last; ++code)
                table[set][static_cast<std::size_t>(code)] = r.cover;
    };
    fill(0, kSet0);
    fill(1, kSet1);
    fill(2, kSet2);
    fill(3, kSet3);
    return table;
}

constexpr CoverTable TerrainCoverTable = makeCoverTable();

// Nulls the handle after deleting it, so a second free, such as a reset after freeLandGraphic,
// does nothing.
template <typename Handle> void deleteAndClear(Handle& handle) {
    if (handle != nullptr) {
        DeleteObject(handle);
        handle = nullptr;
    }
}

void drawTile(int x, int y, WORD terrain, TileScale scale, const char* accessor) {
    // The check runs on the WORD before the narrowing to BYTE, so a value of 256 or more cannot
    // wrap into a valid code.
    if (!checkRange(terrain, kTerrainCount, "地形番号", accessor) || gLandGraphic == nullptr) return;
    const RECT r = getLandTileRect(static_cast<BYTE>(terrain), scale);
    blitBitmap(x, y, gLandGraphic, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Both pattern sizes report with the large one's name.
void drawPattern(int x, int y, WORD pattern, HBITMAP sheet, int side) {
    if (!checkRange(pattern, kMapPatternCount, "マップパターン番号が範囲外です", "drowMapPatt") ||
        sheet == nullptr)
        return;
    blitMasked(x, y, sheet, pattern % kPatternsPerRow * side, pattern / kPatternsPerRow * side, side, side);
}

} // namespace

void loadLandTable(WORD set) {
    std::array<BYTE, kLandRecordSize> record{};
    HANDLE file = nullptr;
    const bool opened = openDataFile(&file, loadResString(kLandFile), 0) == 1;
    // Records lie back to back, so set s starts at s * kLandRecordSize. A seek that lands anywhere
    // else, as in a file too short for that set, counts as a failure.
    const DWORD offset = DWORD{set} * kLandRecordSize;
    const bool reached = opened && seekDataFile(file, static_cast<LONG>(offset), 0) == offset;
    const bool read = reached && readDataFile(file, record.data(), kLandRecordSize) == kLandRecordSize;
    if (opened) (void)closeDataFile(file); // opened for reading: its close cannot fail
    if (!read) {
        // Flags of another set would let units onto the wrong terrain; none at all is the safe side.
        gTerrainFlags.fill(0);
        reportDataFileError(loadResString(kLandFile), sj("地形データが読めません"));
        return;
    }
    // Flag n is the little-endian u16 at byte 2n of the record.
    for (std::size_t n = 0; n < gTerrainFlags.size(); ++n)
        gTerrainFlags[n] = loadLe16(record.data() + 2 * n);
}

BYTE checkMGmove(WORD terrain, BYTE kind) {
    if (!checkRange(terrain, kTerrainCount, "引数の地形番号", "checkMGmove")) return 0;
    // A kind with several bits is asked about the first of them only.
    WORD flag = kTerrainOthers;
    // The bits are tried in the order surface, aircraft, submarine. A kind with none of these bits
    // is tested against kTerrainOthers.
    if ((kind & kSurfaceKindBit) != 0)
        flag = kTerrainShips;
    else if ((kind & kAircraftKindBit) != 0)
        flag = kTerrainAircraft;
    else if ((kind & kSubmarineKindBit) != 0)
        flag = kTerrainSubmarines;
    return (gTerrainFlags[terrain] & flag) != 0 ? 1 : 0;
}

BYTE checkMGlanding(WORD terrain) {
    if (!checkRange(terrain, kTerrainCount, "引数の地形番号", "checkMGlanding")) return 0;
    return (gTerrainFlags[terrain] & kTerrainLanding) != 0 ? 1 : 0;
}

WORD getMGkodo(WORD terrain) {
    checkRange(terrain, kTerrainCount, "引数の地形番号", "getMGkodo");
    return 0;
}

BYTE getTerrainCover(WORD set, BYTE terrain) {
    // Out-of-range input gives 0 silently, without the range report the other accessors make.
    if (set >= kTerrainSetCount || terrain >= kTerrainCount) return 0;
    return TerrainCoverTable[set][terrain];
}

void loadLandGraphic(WORD entry) {
    // The previous sheet is freed first, so loading again does not keep two bitmaps.
    freeLandGraphic();
    RederEntry loaded;
    // The bitmap is ours, not the entry's: it outlives this call until the battle ends.
    gLandGraphic = loadRederBitmap(&loaded, loadResString(kLandGraphicFile), entry, 1);
    if (gLandGraphic == nullptr)
        reportDataFileError(loadResString(kLandGraphicFile), sj("地形グラフィックが読めません"));
}

void freeLandGraphic() {
    deleteAndClear(gLandGraphic);
}

// Tiles are in rows of 8. For example, terrain 13 is column 5, row 1: the large tile is (160,
// 32)-(192, 64), the small one starts at (80, 336) and the overview one at (148, 324).
RECT getLandTileRect(BYTE terrain, TileScale scale) {
    const int column = terrain % kTilesPerRow;
    const int row = terrain / kTilesPerRow;
    int left = column * kLargeTile, top = row * kLargeTile, side = kLargeTile;
    if (scale == TileScale::Small) {
        left = column * kSmallTile;
        top = kSmallTilesTop + row * kSmallTile;
        side = kSmallTile;
    } else if (scale == TileScale::Overview) {
        left = kOverviewLeft + column * kOverviewTile;
        top = kSmallTilesTop + row * kOverviewTile;
        side = kOverviewTile;
    }
    return RECT{left, top, left + side, top + side};
}

void drowMGbig(int x, int y, WORD terrain) {
    drawTile(x, y, terrain, TileScale::Large, "drowMGbig");
}

void drowMGsmall(int x, int y, WORD terrain) {
    drawTile(x, y, terrain, TileScale::Small, "drowMGsmall");
}

void drowMGoverview(int x, int y, WORD terrain) {
    drawTile(x, y, terrain, TileScale::Overview, "drowMGoverview");
}

void loadMapPattern() {
    freeMapPattern();
    // loadBitmapFile reports a damaged picture with its name; the copy keeps the name past the
    // next string lookup.
    gMapPatternLarge = loadBitmapFile(std::string(loadResString(kPatternLargeFile)).c_str());
    gMapPatternSmall = loadBitmapFile(std::string(loadResString(kPatternSmallFile)).c_str());
}

void freeMapPattern() {
    deleteAndClear(gMapPatternLarge);
    deleteAndClear(gMapPatternSmall);
}

void drowMapPatt(int x, int y, WORD pattern) {
    drawPattern(x, y, pattern, gMapPatternLarge, kLargeTile);
}

void drawMapPattSmall(int x, int y, WORD pattern) {
    drawPattern(x, y, pattern, gMapPatternSmall, kSmallTile);
}

// Runs at the Handles reset stage, leaving the flags zeroed and all three bitmaps freed.
void resetTerrainAttributes() {
    gTerrainFlags.fill(0);
    freeLandGraphic();
    freeMapPattern();
}
