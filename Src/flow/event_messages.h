// The speakers' message dialogs of the events and notices: a portrait and the text.
#pragma once

#include "platform/win/types.h"

// The modal speaker message (30 characters a line, the portrait and name of the speaker); returns
// when closed.
void showPortraitMessage(HWND window, int speaker, const char* text);
