// The owned-ship page of the strategic list window (dialog 241, "保有艦船"): the shown country's
// ships counted by ship type, ten rows at a time.
#pragma once

#include <vector>

#include "platform/win/messages.h"

inline constexpr int kOwnedShipDialog = 241;
inline constexpr int kOwnedShipScrollBar = 1255;

// One row: the unit kind code, the type's name (its 20-byte record field) and the ships of it.
struct OwnedShipRow {
    BYTE kind;
    const BYTE* name;
    WORD count;
};

INT_PTR ownedShipPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The country's existing ships, one row per type name (types of one name count together): surface
// kinds (128 and above) first, then submarines, each by ascending kind code.
std::vector<OwnedShipRow> buildOwnedShipRows(WORD country);
// The rows the open page holds.
const std::vector<OwnedShipRow>& getOwnedShipRows();
