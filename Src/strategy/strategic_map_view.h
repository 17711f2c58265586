// The strategic map view: the main window's client area in the strategic mode, the picture of the
// map, its units and marks in the back buffer, the status windows that go with it, and its music.
#pragma once

#include <cstdint>

#include "platform/win/window.h"

// The map view's size in pixels is held between these bounds on either map: the strategic view in
// whole 16-pixel steps, the tactical one in whole cells.
inline constexpr int kMinViewWidth = 448;
inline constexpr int kMinViewHeight = 224;
inline constexpr int kMaxViewSide = 896;

// The view's size where the ini file keeps none, for a client area of the given size: the client
// less the scroll bar and the strips, held to the bounds.
void defaultStrViewSize(int clientWidth, int clientHeight, WORD* out);

// Opens the view in the main window at the size kept in the ini file (by default the client area
// less the scroll bar and the strips) held to the bounds, fits the client area to it and makes the
// scroll bars; the day's timer is forgotten (the mode restarts it).
void openStrMapView();
// Stops the day's timer when it runs, removes the scroll bars and the command bar, and keeps the
// view's size in the ini file.
void closeStrMapView();
// Renews the command bar and the information window's cursor cell and lines, rebuilds the whole
// map picture, forgets the highlighted mark and repaints the main window.
void resetStrMapView();
// Opens the status windows that the ini file marks open; closes all four.
void openStrSubWindows();
// The four windows lie above the map view (command/strategic_side_windows.h): their openers are
// handed over as the program starts.
struct StrSideWindowOpeners {
    HWND (*hq)();
    HWND (*info)();
    HWND (*result)();
    HWND (*list)();
};
void setStrSideWindowOpeners(const StrSideWindowOpeners& open);
void closeStrSubWindows();

// Rebuilds the map picture in the current drawing DC; with notify 1 the strategic HQ window is told
// to redraw its frame of the view.
void redrawStrMap(int notify);
// How many times the map picture was drawn afresh (not copied back by resetStrMapView) since the
// program started: a day where nothing in view moved draws it no more.
int countStrMapPaintings();
// How many 8-pixel cells resetStrMapView drew again over the kept picture since the program
// started, where only some marks had changed.
int countStrMapCellsRepainted();
// The state of a fresh process.
void resetStrMapViewState();

// Moves the view by whole 16-pixel steps (each delta truncated toward zero), x wrapping round the
// map, y held on it, and redraws it.
void scrollStrMapBy(int dx, int dy);
// WM_HSCROLL and WM_VSCROLL of the map's scroll bars: a line is 80 pixels, a page 320, the thumb
// counts cells.
void onStrMapScroll(UINT message, WPARAM wParam);

// Dragging the view with Alt and the left button (lParam the mouse message's client position).
// The start remembers the pointer's screen position and captures the mouse. Each move while captured with Alt
// held shows cursor 217 and scrolls by the pointer's move since the last one, then remembers the new
// position: the scroll keeps whole 16-pixel steps of each move, so a pointer that moves less between two
// moves never scrolls. dragStrMap answers 1 for such a step; a move without Alt ends the drag (0), as does
// endStrMapDrag on the button's release.
void beginStrMapDrag(HWND window, LPARAM lParam);
int dragStrMap(HWND window, LPARAM lParam);
void endStrMapDrag(HWND window);

// Message 1073 to the main window: the map picture rebuilt and repainted with the information
// window's cursor cell hidden, unless gMapHold holds the view.
void onStrMapRedrawRequest(HWND window);

// The main window's new size: a new back buffer and scroll bars, and the map redrawn unless a new
// game is only being set up.
void onStrMapResize(HWND window);
// WM_WINDOWPOSCHANGING of the main window: the new size snapped so that the view is whole 16-pixel
// steps within its bounds, the view size and client size kept, the view held on the map.
void snapStrMapWindow(HWND window, WINDOWPOS* pos);
// WM_SIZE of the main window: the command bar laid out again, then (unless the game is ending)
// onStrMapResize and the floating button put back on the bar.
void onStrMapSize(HWND window);

// The developer's switches: the movement map shown in place of the weather marks, its editing by
// plain clicks, and the lane editor (which shows the movement map too). All are off when the mode
// starts.
BYTE getStrMoveMapShown();
void setStrMoveMapShown(BYTE on);
BYTE getStrMoveMapEditing();
void setStrMoveMapEditing(BYTE on);
BYTE getStrLaneEditor();
void setStrLaneEditor(BYTE on);

// The game track of the strategic map: 9 once the finale is under way; 5 before America has its new leader;
// then 6 while country 0 is not at war with country 1, else 5.
std::uint32_t getStrMapMusicTrack();
