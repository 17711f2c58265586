// The speakers' message dialogs of the events and notices: a portrait and the text.
#pragma once

#include "platform/win/types.h"

// The message of the portrait at (x, y), `columns` characters a line.
void showPortraitMessageWide(HWND window, int x, int y, int columns, int unused, int portrait,
                             const char* text);
// The modal speaker message (30 characters a line, the portrait and name of the speaker); returns
// when closed.
void showPortraitMessage(HWND window, int speaker, const char* text);
