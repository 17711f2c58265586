// Game mode 0, the opening screen: the title picture in a 640 × 400 client area under the main menu.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

inline constexpr int kOpeningClientWidth = 640;
inline constexpr int kOpeningClientHeight = 400;

// The mode handler: the main window's kMsgModeEnter sets the screen up; the frame messages keep the client
// size but are left to the main window too.
LRESULT openingModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled);
void resetToOpening(HWND window);
void drowOpeningBack();
// 1 when the opening picture's file opens and matches its manifest line; else 0, with the file
// named in one box. The main window checks it as it is made: the game does not start to show a
// screen it cannot draw.
[[nodiscard]] int holdOpeningBack();
// Paints a whole picture file at (0, 0) of the drawing DC. 1, also when the file could not be
// read (that failure has already been reported).
int drawBackBitmap(const char* name);
// The picture file as a device bitmap in the game palette, or 0.
HBITMAP loadPackedBitmap(const char* name);
