// The composition list (dialog 205, "戦隊構成部隊一覧"): a modeless window over the fleet list
// page showing the members of one squadron of the chosen fleet or squadron, six rows, with their
// state, endurance, fuel, morale, grade and load. A combo picks the squadron; "状況" opens a
// member's damage status window and "性能" its performance sheet.
#pragma once

#include <vector>

#include "command/list_page_drawing.h"
#include "platform/win/messages.h"

inline constexpr int kCompositionDialog = 205;
inline constexpr int kCompositionStatus = 1050;
inline constexpr int kCompositionSheet = 1052;
inline constexpr int kCompositionCombo = 1054;
inline constexpr int kCompositionRows = 6;
inline constexpr int kCompositionWidth = 696;
inline constexpr int kCompositionHeight = 150;

// One member: its troop and what it carries (at most one of the two counts is nonzero).
struct MemberRow {
    WORD troop;
    WORD divisions;
    WORD air;
};

// Opens the list for a fleet page entry (fleetEntry / squadronEntry) over the page, or turns the
// open one to it.
void openCompositionList(HWND fleetPage, WORD entry);
INT_PTR compositionListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Passes a fleet notice (wParam squadron, lParam country | fleet << 16) to the open list.
void notifyCompositionList(WPARAM wParam, LPARAM lParam);
// Destroys the open list, if any.
void closeCompositionList();

// The squadrons the combo offers for an entry: a fleet's by their formation order, or the squadron.
std::vector<WORD> listCompositionSquadrons(WORD entry);
// The squadron's members by sequence number, with the count of what each carries.
std::vector<MemberRow> listCompositionMembers(WORD country, WORD squadron);
// What the list paints below its combo: the header and six rows.
PageDrawing describeComposition(WORD country, const std::vector<MemberRow>& members, int selection);

HWND getCompositionWindow();
WORD getCompositionSquadron();
const std::vector<MemberRow>& getCompositionMembers();
