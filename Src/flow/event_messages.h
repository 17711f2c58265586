// The speakers' message dialogs of the events and notices: a portrait and the text.
#pragma once

#include "platform/win/types.h"

// The message of the portrait at (x, y), `columns` characters a line.
void showPortraitMessageWide(HWND window, int x, int y, int columns, int unused, int portrait,
                             const char* text);
// The modal speaker message (30 characters a line, the portrait and name of the speaker); returns
// when closed.
void showPortraitMessage(HWND window, int speaker, const char* text);
// The speaker's message, 30 characters a line, centred (x and y are not used); it closes by itself
// when autoClose is 1 and the message-speed setting allows. Nothing for a null text.
void showPortraitMessageEx(HWND parent, int x, int y, int speaker, const char* text, int autoClose);
// The message dialog headed by a title (a government's declaration, for one), modal.
void showTitledMessage(HWND window, const char* title, const char* text);
// The speaker's message placed on the picture window at (x, y) when one is open (-1 centres it),
// else centred on the main window; closes by itself when autoClose is 1 and the message speed
// allows. Nothing for a null text.
void showPortraitMessageAt(HWND parent, int x, int y, int speaker, const char* text, int autoClose);
