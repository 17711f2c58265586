// The base list page of the strategic list window (dialog 203, "基地情報"): the shown country's
// bases with their damage and the marks of the ships, air units and divisions staying there, nine
// rows at a time; the repair and fortification windows of the selected base; a double click
// centres the strategic map on a base.
#pragma once

#include <vector>

#include "command/list_page_drawing.h"
#include "platform/win/messages.h"

inline constexpr int kBaseListDialog = 203;
inline constexpr int kBaseListScrollBar = 1040;
inline constexpr int kBaseStatusButton = 1041;
inline constexpr int kBaseFortifyButton = 1253;
inline constexpr int kBaseListRows = 9;
inline constexpr WORD kBaseSummaryCount = 225;

// What stays at one base; a country field of 10 is none.
struct BaseSummary {
    WORD ships = 0;
    WORD shipsCountry = 10;
    WORD air = 0;
    WORD airCountry = 10;
    WORD divisions = 0;
    WORD divisionsCountry = 10;
    WORD damage = 0; // 0 intact, 1 damaged, 2 heavily damaged
};

INT_PTR openInfoBaseList(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// One summary per base number. The units are counted only for country 0, a country allied to the
// player, or while the developer key is held; the damage of every listed base is filled in.
std::vector<BaseSummary> summariseBases(WORD country, bool developerKey, const std::vector<BYTE>& bases);
// 2 when one standing building has less than half its maximum endurance, else 1 when one falls
// short of it, else 0.
WORD getBaseDamage(WORD base);
// What the page paints: the header, then nine rows from list entry `first`.
PageDrawing describeBaseList(const std::vector<BYTE>& bases, const std::vector<BaseSummary>& summaries,
                             DWORD income, int first, int selection);

// The open page's list and selection (an index into the list, -1 for none).
const std::vector<BYTE>& getBaseListBases();
int getBaseListSelection();
const std::vector<BaseSummary>& getBaseListSummaries();
