// Sizing and placing windows and dialogs, laying out dialog items from tables, stepping plain
// scroll bars, and creating plain child controls.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

// The main window's client size as the game last set it (640 × 400 at start), through the
// caller's pair; a null pointer moves nothing.
void getMainClientSize(WORD* out);
void setMainClientSize(const WORD* in);
void resetMainClientSize();

// At least this much of the main window's caption stays on the desktop wherever the window is
// put and at whatever size, so that the player can grab it.
inline constexpr int kCaptionGrip = 96;
// The top-left corner of a window `width` wide moved as little as that needs: kCaptionGrip pixels
// of its width across the desktop, its top edge on the desktop.
POINT keepCaptionOnDesktop(const RECT& desktop, POINT at, int width);
// The same against the desktop as it is now.
POINT keepCaptionOnDesktop(POINT at, int width);

// A kept top-left corner of a window `width` wide, moved as little as its caption needs to begin on
// the desktop: the left edge off it by the sizing frame at most, kCaptionGrip pixels (or the whole
// width when narrower) across the right edge, the top edge on the desktop and kCaptionGrip pixels
// above its bottom. A window put far off to the left comes back whole, title first.
POINT keepCaptionStartOnDesktop(const RECT& desktop, POINT at, int width);
// The same against the desktop as it is now.
POINT keepCaptionStartOnDesktop(POINT at, int width);

// Gives the window a client area of width × height, keeping its top-left corner (the main window's
// moved only as far as its caption needs at the new size) (the main window
// also records the size and gets a new back buffer first). 0 when the client already had that
// size, else 1.
int resizeClientArea(HWND window, int width, int height);
// True while resizeClientArea moves a window, so that size handlers can ignore what it causes.
bool isResizingClientArea();

// Moves and sizes the window after correcting the position against the desktop by the rule
// (0 as given, 1 wholly on the desktop, 2 top-left corner on it, 3 some corner on it else the
// desktop's corner). 1 when the position was corrected.
int fitWindowToDesktop(HWND window, int x, int y, int width, int height, BOOL repaint, int rule);

// Grows the client size by the decorations the low flag bits ask (0x01 frame width, 0x02 frame
// height, 0x04 vertical scroll bar, 0x08 horizontal scroll bar, 0x10 caption, 0x20 menu), centres
// by 0x0100/0x0200 on the screen or (0x8000, 0x4000) the parent, treats x, y as the centre with
// 0x0400/0x0800, keeps the window on the screen and moves it (no repaint with 0x80).
void placeDialog(HWND window, int x, int y, int width, int height, DWORD flags);
// The flags that take width × height as the client, adding the frame and the caption.
inline constexpr DWORD kPlaceClientSize = 0x01 | 0x02 | 0x10;
// The flags that centre the window on its parent.
inline constexpr DWORD kPlaceCentredOnParent = 0x8000 | 0x0100 | 0x0200;

// Where a popup opens from the calling window: a quarter of its size inside it, as a point of the
// main window's client area, never left of or above it; `fallback` when there is no window.
POINT quarterInside(HWND window, POINT fallback = {0, 0});

// One row of a dialog item layout: the item's id and its rectangle in the dialog.
struct DlgItemRow {
    std::int32_t id;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};
// Moves the items of n rows (no repaint).
void layoutDlgItems(HWND dialog, const DlgItemRow* rows, int n);

// Moves a scroll-bar control's position by delta, held to its range (below the minimum: 0).
// 1 when the position changed.
int stepScrollBar(HWND scrollBar, int delta);

// The position a scroll message (WM_VSCROLL or WM_HSCROLL's wParam) asks for from position: one
// for a line, page for a page, the thumb's own position; nothing for a request that moves nothing.
// Not held to the range.
std::optional<int> requestedScrollPosition(WPARAM wParam, int position, int page);

// A "ToolbarWindow32" child at (0, 0) with the id and size (the other arguments are not used).
HWND createToolbar(HWND parent, int id, int width, int height, int unused1 = 0, int unused2 = 0);
// A "SCROLLBAR" child with the style plus WS_CHILD, without an id.
HWND createScrollBarWindow(HWND parent, DWORD style, int x, int y, int width, int height);
