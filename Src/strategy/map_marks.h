// Map marks: the small pictures of units, flags, weather and headquarters drawn on the maps and in
// the lists, each cut out of one cell of a sheet bitmap kept in a fixed slot.
#pragma once

#include "platform/win/types.h"

// Which unit sheets are loaded.
inline constexpr BYTE kMarkModeNone = 0;
inline constexpr BYTE kMarkModeTactical = 1;
inline constexpr BYTE kMarkModeStrategic = 2;

// Loading. Each gives 1, or 0 when a sheet could not be made (a damaged file, reported by the
// loader); a missing file is handled by the file layer's retry box.
[[nodiscard]] int loadMarkBitmaps();
int freeMarkBitmaps();
// Loads the unit sheets of a mode (1 tactical, 2 strategic); gives the mode now loaded.
BYTE loadCountryMarks(BYTE mode);
[[nodiscard]] int loadStrMarkSheet(const char* file);
[[nodiscard]] int loadUnitMarkSheets(const char* fileA, const char* fileB);
BYTE getMarkMode();
[[nodiscard]] int loadFormationBitmap();
int freeFormationBitmap();
[[nodiscard]] int loadFlagBitmaps();
int freeFlagBitmaps();
[[nodiscard]] int loadSFlagBitmap();
int freeSFlagBitmap();

// The window backgrounds, the national flags, the icons, the weather and headquarters marks and the
// flagship flags, in that order; 0 at the first that fails.
[[nodiscard]] int loadCommonBitmaps();
// The same groups freed in the same order (after the strategic map's picture cache); 0 at the first
// free function that gives 0.
int freeCommonBitmaps();

// The route table of the scenario's movement map, read into work buffer 1 when the strategic sheet
// is loaded; a scenario without one gets an empty table.
[[nodiscard]] int loadMovTable();

// The flag row switch: flags from the first row (setFlagRow1) or the second, 12 pixels lower.
void setFlagRow1();
void setFlagRow2();

// Drawing, at (x, y) of the drawing DC.
void drowFlag(int x, int y, WORD country);
void drowFlag2(int x, int y, WORD country, int part);
void drowBigSFlag(int x, int y, int n);
void drowSmallSFlag(int x, int y, WORD n);
void drowStrMarkDir(int x, int y, WORD direction, int selected);
void drowStrMark(int x, int y, WORD country, WORD kind, WORD state, int mode);
void drowStrMarkArmy(int x, int y, WORD country);
void drowStrMarkAir(int x, int y, WORD country, WORD n);
void drowUnitMark(int x, int y, WORD code);
void drawCorpsMemberMark(int x, int y, WORD code);
void drowFormationMark(int x, int y, WORD code, int state);
// Small mark n (16 × 16) of the strategic sheet; the first two are a list row's check box.
void drowMarkSmall16(int x, int y, int n);
constexpr int kSmallMarkUnticked = 0;
constexpr int kSmallMarkTicked = 1;
// Weather mark n (16 × 16).
void drawSheet2Mark(int x, int y, int n);
void drawSheet3Mark(int x, int y, int n);
void drawSheet3MarkAlt(int x, int y, int n);
void drawSheet3Level(int x, int y, int n);
void drawUnitSheetCell144(int x, int y);
void drawUnitSheetCell96(int x, int y);
void drawUnitSheetDot(int x, int y);
void drawMakeMarkCell(int x, int y);
void drawMakeMarkDot(int x, int y);
void drowMark40(int x, int y, int n);
void drowMark20(int x, int y, int n);

// The cell number of a tactical unit's mark for drowMark40 and drowMark20.
int getTacUnitMarkNo(WORD country, WORD troop, int direction);
// A caption panel with the label (when not null) drawn twice, dark and then light one pixel right.
void drawFramedLabel(int x, int y, int width, int height, const char* label);
