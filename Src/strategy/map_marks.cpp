/*
 * Loads, holds and frees the bitmap sheets of map marks, flags and weather, and draws each mark by
 * cutting one cell out of the matching sheet. Each sheet lives in a slot that is freed before it
 * is reloaded, and every draw checks its slot, so a sheet that failed to load just draws nothing.
 * The unit sheets follow gMarkMode: loadCountryMarks reloads them only when the mode changes, and
 * the strategic mode also reloads the route table. loadCommonBitmaps and freeCommonBitmaps handle
 * the shared groups together, and the handles reset frees the mark, flag and ship-flag sheets.
 */
#include "strategy/map_marks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/error_report.h"
#include "shell/hot_spots.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "strategy/map_picture.h"

namespace {

// String-table ids of the sheets' file names, read through loadResString.
constexpr UINT kHqMarkFile = 1302;
constexpr UINT kLargeUnitFile = 1303;
constexpr UINT kSmallUnitFile = 1304;
constexpr UINT kShipFlagFile = 1308;
constexpr UINT kFlagFile = 1310;
constexpr UINT kStrMarkFile = 1311;
constexpr UINT kFormationFile = 1312;
constexpr UINT kWeatherFile = 1376;

// The sheet slots.
HBITMAP gUnitSheetA = nullptr;
HBITMAP gUnitSheetB = nullptr;
HBITMAP gStrUnitSheet = nullptr;
HBITMAP gWeatherSheet = nullptr;
HBITMAP gHqSheet = nullptr;
HBITMAP gFormationSheet = nullptr;
HBITMAP gFlagSheet = nullptr;
HBITMAP gShipFlagSheet = nullptr;

// Which unit sheets are loaded; set back to none whenever the unit slots are freed by
// loadMarkBitmaps or freeMarkBitmaps.
BYTE gMarkMode = kMarkModeNone;
// Row 0 or 1 of the flag sheet, chosen by setFlagRow1 and setFlagRow2; flags are 12 pixels tall,
// so row 1 starts at y 12.
int gFlagRow = 0;

// freeMarkBitmaps also resets gMarkMode and frees the formation sheet.
const StateReset kStateReset(ResetStage::Handles, [] {
    freeMarkBitmaps();
    freeFlagBitmaps();
    freeSFlagBitmap();
    gFlagRow = 0;
});

// Columns of the 32 × 16 unit marks, by kind code.
constexpr std::array<BYTE, 36> kTableA = {6, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 0, 0, 1,
                                          2, 4, 5, 6, 0, 0, 1, 3, 4, 5, 0, 0, 1, 2, 4, 5, 6, 7};
// Both tables are indexed by the code: table A by its low byte, table B by code - 128.
constexpr std::array<BYTE, 16> kTableB = {2, 2, 0, 0, 1, 3, 4, 5, 5, 2, 2, 0, 3, 4, 5, 0};

// Leaves the slot null, so a second free does nothing.
void freeSlot(HBITMAP& slot) {
    if (slot != nullptr) DeleteObject(slot);
    slot = nullptr;
}

// Replaces a slot with the picture of a data file; 0 (slot empty) when the picture is damaged.
int loadSlot(HBITMAP& slot, const char* file) {
    // The old picture is freed first, so a failed load leaves the slot empty rather than stale.
    freeSlot(slot);
    slot = loadBitmapFile(file);
    return slot != nullptr ? 1 : 0;
}

void report(const char* utf8) {
    showErrorMessage(sj(utf8));
}

// Masked blit from a slot; an empty slot draws nothing.
void maskedCell(HBITMAP sheet, int x, int y, int sx, int sy, int w, int h) {
    if (sheet != nullptr) blitMasked(x, y, sheet, sx, sy, w, h);
}
void plainCell(HBITMAP sheet, int x, int y, int sx, int sy, int w, int h) {
    if (sheet != nullptr) blitBitmap(x, y, sheet, sx, sy, w, h);
}

// The formation-sheet column of a member code: the 0x80 family through table B, 0x20 fixed; -1
// for every other code.
int memberColumn(WORD code) {
    // Any 0x80 code past the 16 entries of table B, high bits included, gives -1 through the
    // unsigned index; e.g. 0x85 takes entry 5.
    if (code & 0x80) {
        const unsigned index = static_cast<unsigned>(code) - 128u;
        return index < kTableB.size() ? kTableB[index] : -1;
    }
    if (code & 0x20) return 7;
    return -1;
}

} // namespace

int loadMarkBitmaps() {
    // Frees the unit and formation sheets and sets the mode to none, so the next loadCountryMarks
    // reloads; only the weather and HQ sheets load here, and the result is 1 only when both did.
    gMarkMode = kMarkModeNone;
    freeSlot(gUnitSheetA);
    freeSlot(gUnitSheetB);
    freeSlot(gStrUnitSheet);
    freeSlot(gFormationSheet);
    const int weather = loadSlot(gWeatherSheet, loadResString(kWeatherFile));
    const int hq = loadSlot(gHqSheet, loadResString(kHqMarkFile));
    return weather & hq;
}

int freeMarkBitmaps() {
    // The flag and ship-flag sheets have their own free functions and are left here.
    for (HBITMAP* slot :
         {&gUnitSheetA, &gUnitSheetB, &gStrUnitSheet, &gWeatherSheet, &gHqSheet, &gFormationSheet})
        freeSlot(*slot);
    gMarkMode = kMarkModeNone;
    return 1;
}

BYTE loadCountryMarks(BYTE mode) {
    // The same mode returns at once, keeping the sheets already loaded.
    if (mode == gMarkMode) return gMarkMode;
    freeSlot(gUnitSheetA);
    freeSlot(gUnitSheetB);
    if (mode == kMarkModeTactical) {
        // loadResString hands out one shared buffer: keep the first name before loading the second.
        const std::string large = loadResString(kLargeUnitFile);
        // A damaged sheet is reported by its loader and its marks are left out; the mode is set.
        (void)loadUnitMarkSheets(large.c_str(), loadResString(kSmallUnitFile));
    } else if (mode == kMarkModeStrategic) {
        (void)loadStrMarkSheet(loadResString(kStrMarkFile));
    } else {
        // Any other mode is only recorded, with both unit slots left empty.
        gMarkMode = mode;
    }
    return gMarkMode;
}

int loadStrMarkSheet(const char* file) {
    int ok = loadSlot(gUnitSheetA, file);
    // gStrUnitSheet is loaded only while empty, so it keeps the first file given until
    // freeMarkBitmaps, while gUnitSheetA is reloaded on each call.
    if (gStrUnitSheet == nullptr) {
        gStrUnitSheet = loadBitmapFile(file);
        if (gStrUnitSheet == nullptr) ok = 0;
    }
    // A damaged route table is reported by its reader and left empty: the map shows no lanes.
    (void)loadMovTable();
    // The mode is set even when a sheet failed to load.
    gMarkMode = kMarkModeStrategic;
    return ok;
}

int loadUnitMarkSheets(const char* fileA, const char* fileB) {
    // Both sheets are attempted even when the first fails; the result is 1 only when both loaded.
    const int a = loadSlot(gUnitSheetA, fileA);
    const int b = loadSlot(gUnitSheetB, fileB);
    gMarkMode = kMarkModeTactical;
    return a & b;
}

BYTE getMarkMode() {
    return gMarkMode;
}

int loadMovTable() {
    // The route table file is named after the scenario's movement map; a scenario without one has
    // no lanes rather than the previous scenario's.
    const BYTE* field = pgetSDmoveMapFile();
    // Without the scenario field the result is 0 and the route table is left as it was.
    if (field == nullptr) return 0;
    // The name is read up to 14 bytes, stopping at a NUL, so an unterminated field stays bounded.
    const std::string name(reinterpret_cast<const char*>(field),
                           strnlen(reinterpret_cast<const char*>(field), 14));
    // A name with no route table file clears the table and counts as success.
    if (!findMovRouteTable(name.c_str())) {
        clearMovRouteTable();
        return 1;
    }
    return loadMovRouteTable(name.c_str());
}

int loadFormationBitmap() {
    return loadSlot(gFormationSheet, loadResString(kFormationFile));
}
int freeFormationBitmap() {
    freeSlot(gFormationSheet);
    return 1;
}

int loadFlagBitmaps() {
    // Each load starts again at flag row 0.
    gFlagRow = 0;
    return loadSlot(gFlagSheet, loadResString(kFlagFile));
}
int freeFlagBitmaps() {
    // 0 when there was nothing to free; freeSFlagBitmap does the same.
    if (gFlagSheet == nullptr) return 0;
    freeSlot(gFlagSheet);
    return 1;
}

int loadSFlagBitmap() {
    return loadSlot(gShipFlagSheet, loadResString(kShipFlagFile));
}
int freeSFlagBitmap() {
    if (gShipFlagSheet == nullptr) return 0;
    freeSlot(gShipFlagSheet);
    return 1;
}

int loadCommonBitmaps() {
    for (int (*load)() :
         {loadWindowBackgrounds, loadFlagBitmaps, loadIconBitmap, loadMarkBitmaps, loadSFlagBitmap})
        if (load() == 0) return 0;
    return 1;
}

int freeCommonBitmaps() {
    freeStrMapBitmapCache();
    // Every group is freed even when an earlier one had nothing to free, so that a partly failed
    // start-up leaks none of the sheets that did load.
    int result = 1;
    for (int (*release)() :
         {freeWindowBackgrounds, freeFlagBitmaps, freeIconBitmap, freeMarkBitmaps, freeSFlagBitmap})
        if (release() == 0) result = 0;
    return result;
}

void setFlagRow1() {
    gFlagRow = 0;
}
void setFlagRow2() {
    gFlagRow = 1;
}

void drowFlag(int x, int y, WORD country) {
    if (country > getSDnumCountry()) {
        report("国旗番号が範囲外です(drowFlag)\n");
        return;
    }
    // Flags sit 16 pixels apart across the sheet; e.g. country 3 in row 1 is cut at (48, 12).
    plainCell(gFlagSheet, x, y, 16 * country, 12 * gFlagRow, 16, 12);
}

void drowFlag2(int x, int y, WORD country, int part) {
    if (country > getSDnumCountry()) {
        report("国旗番号が範囲外です(drowFlag2)\n");
        return;
    }
    int sx = 16 * country;
    int sy = 12 * gFlagRow;
    int w = 8;
    int h = 6;
    // part picks a piece of the 16 × 12 flag: 1 the top half, 2 the bottom half, 7 the right half,
    // 8 the left half, 3, 4 and 5 the bottom-right, bottom-left and top-right quarters, any other
    // the top-left quarter.
    switch (part) {
    case 1:
        w = 16;
        break;
    case 2:
        w = 16;
        sy += 6;
        break;
    case 7:
        sx += 8;
        h = 12;
        break;
    case 8:
        h = 12;
        break;
    case 3:
        sx += 8;
        sy += 6;
        break;
    case 4:
        sy += 6;
        break;
    case 5:
        sx += 8;
        break;
    default:
        break;
    }
    plainCell(gFlagSheet, x, y, sx, sy, w, h);
}

void drowBigSFlag(int x, int y, int n) {
    if (n < 0 || n >= 16) {
        report("旗艦用国旗番号が範囲外です(drowBigSFlag)\n");
        return;
    }
    // Big ship flags run eight 32-pixel squares to a row; e.g. n 10 is cut at (64, 32).
    maskedCell(gShipFlagSheet, x, y, 32 * (n % 8), 32 * (n / 8), 32, 32);
}

void drowSmallSFlag(int x, int y, WORD n) {
    if (n >= 16) {
        report("旗艦用国旗番号が範囲外です(drowSmallSFlag)\n");
        return;
    }
    // Small ship flags are the 16-pixel row at y 64, below the two rows of big ones.
    maskedCell(gShipFlagSheet, x, y, 16 * n, 64, 16, 16);
}

void drowStrMarkDir(int x, int y, WORD direction, int selected) {
    if (direction >= 8) {
        report("方向(drowStrMarkDir)\n");
        return;
    }
    // A selected mark gets red corners one pixel outside its 16-pixel square.
    if (selected == 1) fillBoxCorners(x - 1, y - 1, x + 16, y + 16, PALETTERGB(200, 20, 20));
    // Direction marks run from x 160 along y 96; e.g. direction 3 is at x 208.
    maskedCell(gUnitSheetA, x, y, 16 * direction + 160, 96, 16, 16);
}

void drowStrMark(int x, int y, WORD country, WORD kind, WORD state, int mode) {
    if (country >= 25) {
        report("国番号(drowStrMark)\n");
        return;
    }
    // Rows are countries, 16 pixels each; mode 1 takes column state, otherwise kind 5 takes column
    // 16 and other kinds state + 8.
    const int column = mode == 1 ? state : kind == 5 ? 16 : state + 8;
    maskedCell(gUnitSheetA, x, y, 16 * column, 16 * country, 16, 16);
}

void drowStrMarkArmy(int x, int y, WORD country) {
    if (country >= getSDnumCountry()) {
        report("国番号(drowStrMarkArmy)\n");
        return;
    }
    // Countries from 5 on share column 5.
    maskedCell(gUnitSheetA, x, y, 16 * std::min<int>(country, 5), 64, 16, 16);
}

void drowStrMarkAir(int x, int y, WORD country, WORD n) {
    if (country >= getSDnumCountry()) {
        report("国番号(drowStrMarkAir)\n");
        return;
    }
    // The first four countries have cells from x 288 in their own rows, by n; the others share the
    // single cell at (400, 64).
    if (country < 4)
        maskedCell(gUnitSheetA, x, y, 16 * n + 288, 16 * country, 16, 16);
    else
        maskedCell(gUnitSheetA, x, y, 400, 64, 16, 16);
}

void drowUnitMark(int x, int y, WORD code) {
    // The first set bit of 0x8000, 0x80 and 0x20 picks the table; e.g. 0x8081 goes to table A at
    // index 0x81, past its end, so nothing is drawn.
    if (code & 0x8000) {
        // Codes past either table name no mark: nothing is drawn.
        const unsigned index = code & 0xFFu;
        if (index < kTableA.size()) maskedCell(gStrUnitSheet, x, y, 32 * kTableA[index], 80, 32, 16);
    } else if (code & 0x80) {
        const unsigned index = static_cast<unsigned>(code) - 128u;
        if (index < kTableB.size()) maskedCell(gStrUnitSheet, x, y, 32 * kTableB[index] + 112, 64, 32, 16);
    } else if (code & 0x20) {
        maskedCell(gStrUnitSheet, x, y, 336, 64, 32, 16);
    }
}

void drawCorpsMemberMark(int x, int y, WORD code) {
    const int k = memberColumn(code);
    if (k >= 0) maskedCell(gFormationSheet, x, y, 32 * k, 0, 32, 16);
}

void drowFormationMark(int x, int y, WORD code, int state) {
    const int k = memberColumn(code);
    if (k < 0) return;
    // State 1 and states 3 and up take the right half (x + 128), states 2 and up the lower row;
    // e.g. state 3 offsets by (128, 32) from the sheet's top-left.
    const int dx = (state == 1 || state >= 3) ? 128 : 0;
    const int dy = state >= 2 ? 16 : 0;
    maskedCell(gFormationSheet, x, y, 16 * k + dx, 16 + dy, 16, 16);
}

void drowMarkSmall16(int x, int y, int n) {
    maskedCell(gUnitSheetA, x, y, 16 * n + 16, 96, 16, 16);
}

void drawSheet2Mark(int x, int y, int n) {
    maskedCell(gWeatherSheet, x, y, 16 * n, 0, 16, 16);
}

void drawSheet3Mark(int x, int y, int n) {
    maskedCell(gHqSheet, x, y, 8 * n, 0, 8, 8);
}
void drawSheet3MarkAlt(int x, int y, int n) {
    maskedCell(gHqSheet, x, y, 8 * n + 40, 0, 8, 8);
}
void drawSheet3Level(int x, int y, int n) {
    maskedCell(gHqSheet, x, y, 8 * std::min(n, 5) + 80, 0, 8, 8);
}

void drawUnitSheetCell144(int x, int y) {
    maskedCell(gUnitSheetA, x, y, 144, 96, 16, 16);
}
void drawUnitSheetCell96(int x, int y) {
    maskedCell(gUnitSheetA, x, y, 96, 64, 16, 16);
}
void drawUnitSheetDot(int x, int y) {
    maskedCell(gUnitSheetA, x, y, 0, 96, 8, 8);
}
void drawMakeMarkCell(int x, int y) {
    maskedCell(gFormationSheet, x, y, 256, 0, 16, 16);
}
void drawMakeMarkDot(int x, int y) {
    maskedCell(gFormationSheet, x, y, 272, 0, 8, 8);
}

void drowMark40(int x, int y, int n) {
    // Drawn 4 pixels up and left of the point; marks run eight to a row, so n 9 is cut at (40,
    // 40).
    maskedCell(gUnitSheetA, x - 4, y - 4, 40 * (n % 8), 40 * (n / 8), 40, 40);
}
void drowMark20(int x, int y, int n) {
    // The same layout in 20-pixel cells from the second unit sheet, offset by 2 pixels.
    maskedCell(gUnitSheetB, x - 2, y - 2, 20 * (n % 8), 20 * (n / 8), 20, 20);
}

int getTacUnitMarkNo(WORD country, WORD troop, int direction) {
    // The unit type's mark times 8 plus the direction, except marks 37 and 38, which give fixed
    // numbers; mark 5 is taken as 6 when the position code is below 4, e.g. direction 2 then gives
    // 50.
    int m = getUDnoMark(getTDnoUnit(country, troop));
    const bool ashore = getTDcPosition(country, troop) < 4;
    if (m == 37) return ashore ? 305 : 304;
    if (m == 38) return 296;
    if (m == 5 && ashore) m = 6;
    return m * 8 + direction;
}

void drawFramedLabel(int x, int y, int width, int height, const char* label) {
    // The box is drawn even when there is no label.
    drawCaptionBox(x, y, width, height, nullptr);
    if (label == nullptr) return;
    // The label is centred for a 16-pixel line, drawn twice one pixel apart, the grey copy over
    // the darker one.
    const int ty = y + (height - 16) / 2;
    drawText(x, ty, label, 0x02404040);
    drawText(x + 1, ty, label, PALETTERGB(160, 160, 160));
}
