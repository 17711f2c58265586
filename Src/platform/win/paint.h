// Painting: update regions, WM_PAINT, and the device contexts of windows.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/win/messages.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Adds the rectangle (client coordinates; null for the whole client area) to what the window
// must paint. A null window means every window.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT at once when the window has something to paint.
BOOL UpdateWindow(HWND window);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);

// Starts painting: the update region becomes valid, the background is erased when asked
// (WM_ERASEBKGND), and the DC draws on the window's client area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A DC on the whole window, frame included. GetDC and ReleaseDC (the client area) are with the
// other device contexts in gdi/device_context.h.
HDC GetWindowDC(HWND window);

// System colours (GetSysColor) and their brushes; a class brush may also be colour index + 1.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
DWORD GetSysColor(int index);

namespace platform {
// Fills the window's client background with its class brush; false when the class has none.
bool eraseBackground(HWND window, HDC dc);
// The picture of a top-level window (frame and client), made or resized to the window's size;
// null for an unknown window. A child draws on its top-level window's picture.
std::shared_ptr<Surface> windowSurface(HWND topLevel);
// Connects window DCs to the window surfaces (done once, before any window draws).
void connectWindowSurfaces();
} // namespace platform
