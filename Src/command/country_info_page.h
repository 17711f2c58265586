// The country page of the strategic list window (dialog 202, "国情報"): the shown country's
// figures, head of state, forces and operation objectives. The player's own country is shown live;
// another major power as the player's intelligence on it, gathered afresh on every paint while the
// two are allied (or while the developer key is held), else as last gathered, with its date. A
// minor country (5-9) gets a short, live form.
#pragma once

#include "command/list_page_drawing.h"
#include "platform/win/messages.h"

inline constexpr int kCountryPageDialog = 202;

INT_PTR openInfoCountry(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// What the page paints for the country (and the intelligence it gathers on the way).
PageDrawing describeCountryPage(WORD country);
