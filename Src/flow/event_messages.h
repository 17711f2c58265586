// The speakers' message dialogs of the events and notices: a portrait, the speaker's name and the
// text, closing on a click or, when asked, by itself after the message wait.
#pragma once

#include "platform/win/types.h"

// The message of the speaker, 30 characters a line, centred; it closes by itself when autoClose
// is 1 and the message-speed setting allows. Nothing for a null text. x and y are not used.
void showPortraitMessageEx(HWND parent, int x, int y, int speaker, const char* text, int autoClose);
// The message of the portrait at (x, y), `columns` characters a line.
void showPortraitMessageWide(HWND window, int x, int y, int columns, int unused, int portrait,
                             const char* text);
