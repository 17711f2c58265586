// The squadron member list of the tactical list window (dialog 210, "戦隊構成部隊一覧"): the ships of
// one squadron of the fleets page's selected row, with their state, endurance, fuel range, morale,
// training, position, what they carry and what they are doing; a combo picks the squadron among
// the fleet's. Modeless, owned by the fleets page and destroyed with it. Also the action text
// that the air units page and the unit information panel show.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/dialog.h"

inline constexpr int kCorpsMemberDialog = 210;
inline constexpr int kCorpsMemberCombo = 1070;
inline constexpr int kCorpsMemberCarriedButton = 1067;
inline constexpr int kCorpsMemberStateButton = 1068;
inline constexpr int kCorpsMemberSheetButton = 1069;
inline constexpr int kCorpsMemberWidth = 696;
inline constexpr int kCorpsMemberHeight = 150;
inline constexpr int kCorpsMemberHeader = 42;
inline constexpr int kCorpsMemberRowHeight = 18;
inline constexpr int kCorpsMemberRows = 6;

// Bytes getTDactionText may write, the terminator included.
inline constexpr std::size_t kActionTextSize = 64;

// What the player's own troop is doing, as cp932 text into out (kActionTextSize bytes): getting
// ready to take off, returning, being supplied or re-armed, standing by, its order, or the name of
// its attack target ("目標撃破済み" once that is gone). Empty for another country's troop and for
// one carried aboard without a target.
void getTDactionText(WORD country, WORD troop, char* out);

// A member ship and the units it carries: in the first count when its type has the transport flag
// of the carrier bits, else in the second.
struct CorpsMemberRow {
    WORD troop = 0;
    WORD flagged = 0;
    WORD other = 0;
};

// Opens the list on the fleets page's selection (owned by the page), or, when it is open, closes
// the windows it opened and shows the selection's first squadron afresh. Null when it could not
// be made.
HWND openCorpsMemberList(HWND fleetPage);
INT_PTR corpsMemberListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the open list holds: the squadrons of its combo (UnitKeys), the squadron shown (96 none),
// the member rows, the selected row (-1 none) and the damage window it opened.
const std::vector<WORD>& getCorpsMemberKeys();
WORD getCorpsMemberShown();
const std::vector<CorpsMemberRow>& getCorpsMemberRows();
int getCorpsMemberSelection();
HWND getCorpsMemberDamageWindow();
