// The two ways enemies are seen. On the strategic map the daily detection: scouting aircraft,
// fleets, squadrons and bases look for the fleets and squadrons of the powers they face, record
// what they find and tell the player of each new find; then the convoys on the base lanes are
// checked for interception. In a tactical battle the search coverage: per country four layers of
// a 64 x 64 bit grid (one per depth level) into which every unit paints its search discs, and
// which hides or reveals submerged units.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"
#include "strategy/map_geometry.h"

// The coverage: 10 countries x 4 layers x 64 rows x 4 words. Cell (x, y) of layer L of country c
// is bit 0x8000 >> (x % 16) of word c x 1024 + L x 256 + y x 4 + x / 16.
inline constexpr std::size_t kSearchMapBytes = 20480;
inline constexpr int kSearchGrid = 64;
inline constexpr int kSearchLayerCount = 4;

inline constexpr int kConvoyReportTemplate = 150;
inline constexpr int kConvoyReportOkId = 1238;
inline constexpr WORD kConvoyReportPortrait = 33;

// A scouting value in nautical miles as a strategic map distance.
inline constexpr WORD scoutRangeOf(WORD nauticalMiles) {
    return static_cast<WORD>(nauticalMiles * 10 / kMilesPerTenCells);
}

// Allocates the coverage zeroed (an allocation failure ends the game); again, it is zeroed anew.
void allocSearchMap();
void freeSearchMap();
// The coverage's words, null while it is not allocated.
const WORD* viewSearchMap();

// Paints a disc of radius r (cells) round (cx, cy) into layer of country: radius 0 the centre
// cell, 90 or more the whole layer; rows and columns outside the grid are cut off.
void paintSearchDisc(WORD country, WORD layer, int cx, int cy, int r);
// The troop's four search discs (its under-water search values by depth level) round its cell.
void paintTDsearchArea(WORD country, WORD troop);
// 1 when a country of the mask (bit c for country c, below the scenario's count) covers the cell
// in the layer; a cell off the grid is never covered.
int isSearchCovered(int x, int y, BYTE countryMask, int layer);
// The hiding pass over the units of the tactical troop table: a submerged unit stays hidden unless
// its enemies' coverage reaches its cell at its depth or it is damaged on deck; one that hides
// again is redrawn.
void updateTacHiddenDetection();

// An air unit's detection chance in percent from its experience and its type's surface search,
// held at 255.
BYTE airScoutChance(WORD country, WORD troop);
// The daily detection of day phase 5, then the convoy interceptions.
void runDetectionPhase();
// One search of a detection run by the searcher's country from a map point, over range, with a
// chance in percent and a direction filter (a compass code, or 8 for all). Outside a run it finds
// nothing.
void detectFromPoint(WORD country, DWORD position, WORD range, int chance, int filter);
// The notice of the player's newest scouting report, naming the current search's reporter.
void showDiscoveryReport(HWND window);
// 1 when p lies on the segment a-b (integer line, ends included).
int isPointOnSegment(POINT a, POINT b, POINT p);

// A convoy of the base met an enemy fleet (kind 1) or squadron (kind 0): the transports lost, the
// report when the player is on one side, and the war record. Nothing when the player is not.
void showConvoyReport(HWND parent, WORD country, WORD index, int kind, WORD base);
