// The performance readout of the working design: its weight, cost, power, speed, range,
// protection and aircraft computed from the placed parts and the parameter table, and the twenty
// lines of text the design screen scrolls through six at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/win/types.h"
#include "shipyard/working_design.h"

// The figures of a design, as the readout shows them and the completed unit type takes them.
struct DesignFigures {
    DWORD weight = 0;
    DWORD cost = 0;
    DWORD surfacePower = 0;
    DWORD submergedPower = 0;
    DWORD surfaceRange = 0;
    DWORD submergedRange = 0;
    WORD surfaceSpeed = 0; // tenths of a knot
    WORD submergedSpeed = 0;
    WORD fuel = 0; // 65535 unlimited
    WORD battery = 0;
    BYTE engineKind = 255; // kind of the first used engine slot (8-10), 255 none
    // 0 none ("搭載不可能"), 1 carrier aircraft, 2 floatplanes; and their number.
    BYTE aircraftKind = 0;
    BYTE aircraft = 0;
    BYTE tier = 0;        // technology tier 0-3
    WORD durability = 0;  // of the hull at that tier
    BYTE shifted = 0;     // machinery in shift arrangement
    WORD weightLimit = 0; // of the hull
};

// The hull's name in the hull menus ("戦艦A"), UTF-8; empty past the hull kinds.
const char* hullMenuName(BYTE hullKind);

// A figure of the parameter table; 0 for one that lies wholly or partly outside it (the offsets
// come from part codes of loaded designs).
WORD designParameter(const WorkingDesign& design, std::uint32_t at);
BYTE designParameterByte(const WorkingDesign& design, std::uint32_t at);

// Country 0's technology tier: below 600 points 0, below 1,200 1, below 1,800 2, else 3.
BYTE designTechTier(DWORD points);
// Range from fuel and consumption: 65535 for unlimited fuel, a consumption of 0 counting as 1,
// else fuel × 10 / consumption, at most 65,000.
DWORD compCruiseRange(DWORD fuel, DWORD consumption);
// The index the speed table gives r: the first entry at least r, 78 past the table's end.
int designSpeedIndex(DWORD r);
// Speed in tenths of a knot from power and weight; engine kind 9 and 10 scale r after its cap.
WORD designSpeed(DWORD power, DWORD weight, BYTE engineKind);
// Machinery in shift arrangement: a turbine stands between the engine of smallest anchor x and
// another engine further forward.
BYTE designShifted(const WorkingDesign& design);

// Every figure of the design, with country 0's technology points for the durability.
DesignFigures computeDesignFigures(const WorkingDesign& design, DWORD techPoints);

inline constexpr int kReadoutLines = 20;
inline constexpr int kReadoutLineSize = 48;
inline constexpr int kReadoutShown = 6;
inline constexpr int kReadoutLeft = 192;
inline constexpr int kReadoutTop = 284;
inline constexpr int kReadoutLineHeight = 16;
inline constexpr int kProtectionLine = 14;
using ReadoutLines = std::array<std::string, kReadoutLines>;
// The twenty lines (cp932, each under 48 bytes) of the design and its figures.
ReadoutLines designReadoutLines(const WorkingDesign& design, const DesignFigures& figures);

// Starts the readout of a design session for unit type `type`: every figure cleared, the top line
// 0, twenty lines (nineteen on a submarine, whose protection line is hidden).
void startDesignSession(BYTE hullKind, WORD type);
// Recomputes the figures of the working design and, while the design screen is up, redraws six
// lines from the top line at (192, 284).
void drowDesignPerformance();
// The figures last computed.
const DesignFigures& designFigures();
// The lines the readout shows, in order (line numbers 0-19), and the first shown.
int readoutLineCount();
int readoutTopLine();
// Moves the top line: 0 a line up, 2 a line down, 1 to the pointer's place on the track (y);
// 1 when the top line changed.
int scrollDesignReadout(int action, int y);
// Shows or hides the readout on the design screen (drawn only while shown).
void setReadoutShown(bool shown);

// The readout's total weight and national-power cost of the working design, which the completion
// check holds against the hull's limit and the country's means. The readout's computation sets
// them; both 0 while nothing has.
DWORD getDesignWeight();
DWORD getDesignCost();
void setDesignTotals(DWORD weight, DWORD cost);
