// The merge and replenishment dialog (template 142, "合流/補充"): a quantity moved between two
// holders, an upper and a lower row: aircraft between air units or from the country's stock, men
// between divisions or from the reservists, transports between the stock and a base, national power
// points into a base's stockpile. Every move is written to the records at once; the front ends back
// the country's data up first and put it back when the player cancels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"

inline constexpr int kMergeReplenishTemplate = 142;

// The dialog's controls.
inline constexpr int kMergeUpperCombo = 1181;
inline constexpr int kMergeLowerCombo = 1182;
inline constexpr int kMergeUpperPick = 1183;
inline constexpr int kMergeLowerPick = 1184;
inline constexpr int kMergeUpperOnes = 1185; // 1185-1190: ones to hundred-thousands of the upper row
inline constexpr int kMergeLowerOnes = 1191; // 1191-1196 likewise for the lower row
inline constexpr int kMergeDigitButtons = 6; // a row's digit buttons
inline constexpr int kMergeStepLeft = 1197;  // a step up when the step is an upper digit, else down
inline constexpr int kMergeStepRight = 1198; // a step up when the step is a lower digit, else down
inline constexpr int kMergeAllUp = 1199;     // everything the lower row holds up, within the cap
inline constexpr int kMergeAllDown = 1200;   // everything the upper row holds down, within the cap
inline constexpr int kMergeDecide = 1201;    // "決定"
inline constexpr int kMergeCancel = 1202;    // "取消"
inline constexpr int kMergeUpperGrade = 1203;
inline constexpr int kMergeLowerGrade = 1204;

// The modes, by what moves.
inline constexpr BYTE kMergeAirReplenish = 0;   // aircraft: air units and the stock
inline constexpr BYTE kMergeGarrison = 1;       // men: divisions and the reservists
inline constexpr BYTE kMergeBaseTransports = 2; // transports: a base and the stock
inline constexpr BYTE kMergeBaseStockpile = 3;  // P: a base's stockpile and the national points
inline constexpr BYTE kMergeUnits = 6;          // aircraft between units of one kind in a battle
inline constexpr BYTE kMergeAircraft = 7;       // aircraft between two fixed units

// A holder key standing for the country's stock (aircraft of the upper unit's type, or reservists).
inline constexpr WORD kMergeStockKey = 2040;
// No holder picked yet.
inline constexpr WORD kMergeNoHolder = 0xFFFF;
// The first key of mergeTDunits with this bit asks for a new air unit aboard the carrier whose
// troop number is in the low 11 bits.
inline constexpr WORD kNewCarriedUnitBit = 0x800;
// Entries each choice list holds.
inline constexpr std::size_t kMergeChoiceCapacity = 1020;

// The dialog's state for one run.
struct MergeReplenishState {
    BYTE mode = kMergeAirReplenish;
    std::string title;      // cp932
    std::vector<WORD> list; // candidates; empty in modes 2 and 3
    WORD count = 0;         // the list's length, or the base in modes 2 and 3
    WORD upper = kMergeNoHolder;
    WORD lower = kMergeNoHolder;
    int stepButton = kMergeUpperOnes;
    DWORD upperStart = 0;
    DWORD lowerStart = 0;
    WORD upperExp = 0;
    WORD lowerExp = 0;
    WORD stockpileStart = 0;
    std::vector<WORD> upperChoices; // behind the combo rows, at most kMergeChoiceCapacity
    std::vector<WORD> lowerChoices;
};
// The state of the next or current run: a front end sets its mode and title before the run.
MergeReplenishState& mergeReplenishState();

// The client width of the mode (the height is 116 for every mode).
int mergeDialogWidth(BYTE mode);
inline constexpr int kMergeDialogHeight = 116;

// Runs the dialog over the list at (x, y) of the screen, in the mode and under the title already
// set: 1 for 決定, 0 otherwise. On 決定 every listed unit left without aircraft (modes 0, 6, 7) or
// men (mode 1) is destroyed. A dialog that cannot be made ends the game.
int openMergeReplenishDialog(HWND owner, int x, int y, const WORD* list, int count);

// The front ends. Each backs the country's data up and restores it unless the result is 1.
// Aircraft (or, for a division, men) for the troop from the stock and the other units at the base.
int replenishAirOrGarrison(HWND owner, int x, int y, WORD base, WORD country, WORD troop);
// Aircraft for the player's air units at the base from the stock; opens even without a unit.
int replenishAirUnitsAtBase(HWND owner, const char* title, int x, int y, WORD base);
// The base's transports and the stock of the player's transport type.
int replenishBaseTransports(HWND owner, int x, int y, WORD base);
// The base's stockpile from the national power points; a 決定 that changed nothing counts as 0.
int replenishBaseStockpile(HWND owner, int x, int y, WORD base);
// A merge of battle units of one kind (the caller's list).
int openTroopMergeDialog(HWND owner, const char* title, int x, int y, const WORD* list, int count);
// Merges aircraft (or men, for divisions) between the two units at the owner's quarter point; a
// first key with kNewCarriedUnitBit forms a new air unit of the second one's type on the carrier
// (0 at once when the country has no free troop number). Units left empty are destroyed. 0 at once
// for a first key of the stock.
int mergeTDunits(HWND owner, WORD first, WORD second);
