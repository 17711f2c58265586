// Where the game's own windows open: a window whose place the settings do not keep yet opens clear
// of the main window's caption, menu bar and command bar (the floating button stands on the bar),
// and a kept place is used as it is, only moved so far that the window's caption begins on the
// desktop.
#pragma once

#include "Class/window_object.h"
#include "platform/win/types.h"

// The main window's header in desktop pixels: from its outer top down to the bottom of the command
// bar, across its outer width. Empty while there is no main window.
RECT mainWindowHeader();

// Where a window of the outer size opens the first time: on the desktop below the main window's
// command bar, clear of the status windows already open, beside the main window's right edge when
// there is room outside it, else flush with that edge inside it, and stacked under or beside the
// others, as high as it fits. The desktop's top-left corner while there is no main window.
POINT firstOpeningPlace(SIZE outer);

// Where a notice or popup of the outer size opens over the main window when nothing else fixes its
// place: centred across the main window with its top just below the command bar, held wholly on the
// desktop (a window too tall for the room below the bar is raised as far as it must be). Centred on
// the desktop while there is no main window.
POINT belowHeaderPlace(SIZE outer);
// Gives the window a client area of width × height inside its frame and puts it at
// belowHeaderPlace.
void fitBelowHeader(WindowHandlePair& window, int width, int height);

// The place kept under keyX and keyY of section "WINDOW" for a window of the outer size, its
// caption's start held on the desktop; firstOpeningPlace when either key is missing.
POINT keptOrFirstPlace(const char* keyX, const char* keyY, SIZE outer);

// The place kept under the keys, its caption's start held on the desktop; when either key is
// missing, `fallback`, moved down below the main window's header when it would cover it.
POINT keptOrClearPlace(const char* keyX, const char* keyY, SIZE outer, POINT fallback);
