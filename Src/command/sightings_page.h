// The sightings page of the strategic list window (dialog 206, "索敵情報"): the shown country's
// scouting reports, newest first, ten rows at a time; a double click on a report centres the
// strategic map on its cell.
#pragma once

#include "command/list_page_drawing.h"
#include "platform/win/messages.h"

inline constexpr int kSightingPageDialog = 206;
inline constexpr int kSightingScrollBar = 1055;
inline constexpr int kSightingRows = 10;

INT_PTR openInfoSighting(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The reports the country holds: read from the newest until one is missing.
int countSightings(WORD country);
// What the page paints for the country with the first row showing report `first`.
PageDrawing describeSightings(WORD country, int first);
