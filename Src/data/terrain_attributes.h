// What each of the 80 terrain numbers of a battle map allows, by terrain set, from "LAND.KTQ"; how
// much cover it gives a division; the terrain tiles at their three scales; and the two map pattern
// sheets from which unit marks and other symbols of the battle map are drawn.
//
// The tiles and patterns exist from the start of a battle to its end; drawing without them draws
// nothing, and freeing them again is harmless.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr std::uint32_t kLandRecordSize = 160;
// Day sets; a night battle reads the record this many on.
inline constexpr WORD kTerrainSetCount = 4;

// Flag bits of a terrain.
inline constexpr WORD kTerrainShips = 0x0001;
inline constexpr WORD kTerrainSubmarines = 0x0002;
inline constexpr WORD kTerrainAircraft = 0x0004;
inline constexpr WORD kTerrainOthers = 0x0008;
inline constexpr WORD kTerrainLanding = 0x0010;

// Reads the flags of terrain set s. A record the file does not hold is reported and leaves every
// terrain without flags.
void loadLandTable(WORD set);
// 1 when a unit of the kind (the kind byte of its type) may enter terrain n: bit 0x80 asks the
// ships' flag, else 0x40 the aircraft's, else 0x20 the submarines', else the others'.
BYTE checkMGmove(WORD terrain, BYTE kind);
// 1 when a landing is possible on terrain n.
BYTE checkMGlanding(WORD terrain);
// Extra movement cost of terrain n: none on any terrain.
WORD getMGkodo(WORD terrain);

// The percent by which a division's defence rises on terrain n of the set (0 for a set past 3).
BYTE getTerrainCover(WORD set, BYTE terrain);

// The terrain tiles: entry e of "LANDGRAP.KTQ" (the set, plus 4 at night, plus 8 in bad weather).
// An entry that does not load is reported and leaves no tiles.
void loadLandGraphic(WORD entry);
void freeLandGraphic();
// Where terrain n's tile lies in the tiles picture at each scale: large 32 x 32 and small 16 x 16
// for the map, overview 4 x 4 for the whole-map window.
enum class TileScale : std::uint8_t { Large, Small, Overview };
RECT getLandTileRect(BYTE terrain, TileScale scale);
// Copies the large or small tile of terrain n to (x, y) of the drawing DC.
void drowMGbig(int x, int y, WORD terrain);
void drowMGsmall(int x, int y, WORD terrain);
// The same for the 4 x 4 overview tile.
void drowMGoverview(int x, int y, WORD terrain);

// The map patterns "MPATTL.KTQ" (32 x 32) and "MPATTS.KTQ" (16 x 16): 76 patterns, 20 to a row.
inline constexpr WORD kMapPatternCount = 76;
void loadMapPattern();
void freeMapPattern();
// Draws pattern p at (x, y) of the drawing DC with black transparent.
void drowMapPatt(int x, int y, WORD pattern);
void drawMapPattSmall(int x, int y, WORD pattern);

// Puts the flags, tiles and patterns back as a fresh process has them.
void resetTerrainAttributes();
