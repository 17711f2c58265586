// The rules of the working design: where a part may stand, adding it as an entry, the funnels the
// boilers make, the parts that go when what they need is moved away, stepping through the part
// list, and whether a finished design may become a unit type.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "shipyard/working_design.h"

// The questions and notices the rules show. The game uses the real popups; tests put their own
// answers in.
struct DesignPrompts {
    void (*notice)(const char* text);   // a one-line notice (cp932)
    int (*yesNo)(const char* question); // 1 yes, 0 no
    // A popup menu of the items (cp932), bit 31 - i enabling item i: the item chosen or -1.
    int (*menu)(const std::vector<std::string>& items, DWORD mask);
    // A number from 0 to most, starting at initial: the number or -1.
    long (*number)(const char* prompt, long most, long initial);
};
void setDesignPrompts(const DesignPrompts& prompts);
void resetDesignPrompts();
const DesignPrompts& designPrompts();

// Whether the candidate may stand in the working design: its box in the grid, on the cells of the
// hull its classes admit, on free cells, and in order with the parts around it. Cells of entry
// `moving` (a part being moved) count as free and that entry as absent. A cell outside the grid
// reads as no hull and no part.
bool checkPlacement(const PlacedPart& candidate, WORD moving = kNoPartRow);

// The first free hand-placed entry (0-112), or -1.
int findFreePartEntry();
// Writes the candidate into entry `entry` (65535 for a new one) after the shape's limit, the
// submarine's torpedo room and a free entry are checked; the funnels follow the boilers and parts
// left without what they need go. The entry number, or -1 after a refusal (shown, nothing changed).
[[nodiscard]] int addPlacedPart(const PlacedPart& candidate, WORD entry = kNoPartRow);
// Takes entry `entry` out of the design; a submarine's last forward bridge takes its catapults
// with it.
void removePlacedPart(WORD entry);
// Makes the funnels of the boiler runs anew (hull kinds 4-26). False when one cannot stand; the
// funnel entries are then as they were.
[[nodiscard]] bool placeDesignFunnels(WorkingDesign& design);
// The funnel grade of a boiler run of `count` boilers (a paired boiler counting two) on the hull.
BYTE funnelGrade(BYTE hullKind, int count);

// From list row `from`, the next row up (button 1135: toward row 0) or down (1136) whose code
// matches the part in hand; `from` when there is none.
WORD searchDesignPartList(const PartCode& inHand, WORD from, WORD button);
inline constexpr WORD kPartListUp = 1135;
inline constexpr WORD kPartListDown = 1136;

// The completion check's messages, by code.
inline constexpr int kDesignNoEngine = 0;
inline constexpr int kDesignNoTurbine = 1;
inline constexpr int kDesignNoMotor = 2;
inline constexpr int kDesignNoBattery = 3;
inline constexpr int kDesignNoForwardBridge = 4;
inline constexpr int kDesignNoBridge = 5;
inline constexpr int kDesignNoAftBridge = 6;
inline constexpr int kDesignOverweight = 7;
inline constexpr int kDesignTooCostly = 8;
inline constexpr int kDesignNoName = 9;
inline constexpr int kDesignNoElevator = 10;
inline constexpr int kDesignNoHangar = 11;
inline constexpr int kDesignNoSearchlight = 12;
inline constexpr int kDesignPasses = -1;
// The first thing the working design lacks, or kDesignPasses; `weight` and `cost` are the
// readout's totals.
int findDesignFault(const WorkingDesign& design, DWORD weight, DWORD cost);
// The message of a fault code (UTF-8).
const char* designFaultText(int code);
// The completion check of the working design against the readout's totals: 1 when it may become
// a unit type; else its message is shown and, when asking is allowed, "設計を取りやめます" is
// asked: yes -1, no 0.
int checkDesign(bool mayAsk);
// The kind of the first used engine slot (8, 9, 10), or 255 with none.
BYTE designEngineKind(const WorkingDesign& design);
