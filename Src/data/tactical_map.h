// The battle map while a battle runs: the 64 x 64 cells of the loaded map entry with its entry
// cells and terrain set, and a layer of per-cell marks. Accessors take cell coordinates.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr WORD kTacMapSide = 64;
// Positions on the battle map are in units, kUnitsPerCell to a cell side.
inline constexpr WORD kUnitsPerCell = 8;
inline constexpr WORD kTacMapUnits = kTacMapSide * kUnitsPerCell;
inline constexpr WORD kLastMapUnit = kTacMapUnits - 1;
// A troop keeps half a cell inside the map's edges.
inline constexpr WORD kTacEdgeLow = kUnitsPerCell / 2;
inline constexpr WORD kTacEdgeHigh = kTacMapUnits - kUnitsPerCell / 2;
inline constexpr std::uint32_t kTacMapBlockSize = 4130;
inline constexpr std::uint32_t kTacMarkLayerSize = kTacMapSide * kTacMapSide;
// Terrain numbers run below this.
inline constexpr BYTE kTerrainCount = 80;

// Terrain set of the loaded map, without the night offset.
extern BYTE gTacTerrainSet;

// Both tables, zeroed; 0 when memory is short (start-up then stops).
int initTacMap();
// 0 when the tables were never allocated.
int exitTacMap();
// Entry n of the battle map container: the block, cleared marks and the terrain flags of its set
// (plus 4 in a night battle). A missing, short or damaged entry (a terrain set past 3, a cell past
// the terrain numbers, an entry cell off the map) is reported and leaves the map cleared: open sea.
void loadTacMap(WORD n);
// The maps the installed container holds, read from its directory once for each data folder; -1
// when it cannot be read (damage of the tree, named as a map is loaded).
int tacMapCount();
// Whether the installed container holds map n: a base's map number past it is no map of this tree.
// True when the container cannot be read, which is no fault of the number's.
bool tacMapInstalled(WORD n);
// 1 while the map in place is one that loaded whole; 0 before the first load and after a failed
// one, when the map is empty and must not be taken for the battle's ground.
BYTE checkMCmapLoaded();
void clearTacMarkLayer();

// The save block while a battle runs: the map block, then the mark layer, each as a u16-framed
// packed block (length 0 and the raw table when packing gains nothing). 1 when written, 0 when a
// write failed or the tables were never allocated.
[[nodiscard]] int saveTacMap(HANDLE file);
// The bytes saveTacMap would write now.
std::uint32_t getTacMapSaveSize();
// Reads the save block over the map that loadTacMap put in place. Both tables change only when
// both parts read whole and the map is sound (terrain set below 4, every cell a terrain number,
// every entry cell on the map); 0 otherwise, with the map and marks as they were.
[[nodiscard]] int loadTacMapSave(HANDLE file);

// Entry cell of ships (kind 0) or divisions (kind 1) arriving from direction 0-7: low byte x,
// high byte y.
void getMCpos(WORD kind, WORD direction, WORD* out);
BYTE getMCcode(WORD x, WORD y);
void setMCcode(WORD x, WORD y, BYTE code);
WORD getMCterrainSet();
// The redraw mark: the painter repaints the cell and clears the mark. The rectangle forms check
// x, y, x + width and y + height against the map in that order and change nothing on a failure.
BYTE checkMCredrow(WORD x, WORD y);
void setMCredrow(WORD x, WORD y);
void resetMCredrow(WORD x, WORD y);
void rsetMCredrow(WORD x, WORD y, WORD width, WORD height);
void rresetMCredrow(WORD x, WORD y, WORD width, WORD height);
// The redraw marks of map row y at once: bit x set when cell (x, y) is marked. 0 for a row off the
// map (reported) or before the tables exist.
std::uint64_t getMCredrowRow(WORD y);
// Marks the cells under and around a unit at a position in map units: from the cell up and left
// of its own, 2 cells across when x is on a cell edge, else 3 (the same down), cut to the map.
void setMCredrowAround(WORD x, WORD y);
// The landing mark: a landing can be ordered on the cell.
BYTE checkMClanding(WORD x, WORD y);
void setMClanding(WORD x, WORD y);

// Submarines: the cell of a submarine and the area around it where ships may be ambushed. The area
// covers row y from x - 4 to x + 3, rows y +- 1 and y +- 2 from x - 3 to x + 2 and rows y +- 3 from
// x - 2 to x + 1, cut at the map's edges (never shifted). A cell off the map is ignored.
void setMCsubmarine(WORD x, WORD y);
// setMCsubmarine on the cell of a position in map units.
void setMCsubmarineAt(WORD x, WORD y);
BYTE checkMCsubmarine(WORD x, WORD y);
BYTE checkMCsubmarineArea(WORD x, WORD y);
// Takes the submarine nearest to the cell (|dx| + |dy|, the lower cell index on a tie) off the
// layer and lays the areas of the others again; the cell it left is marked for redraw.
void killMCsubmarineArea(WORD x, WORD y);
