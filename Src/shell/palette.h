// The game palette and its colour table, the back buffer every painter draws into, the memory DCs
// that draw on it, and palette-aware painting.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Class/window_object.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/paint.h"

// The 256 colours of the palette file "PAL.KTQ" (kept for the whole run).
extern RGBQUAD gGameColors[256];
// The logical palette of colours 10 to 255 (246 entries, in index order).
extern HPALETTE gPalette;
// The 8-bit back buffer of the main client size, with gGameColors.
extern HBITMAP gBackBitmap;

// What is wrong with a palette file's bytes, or empty when they hold a usable palette: "BM", a
// 40-byte information header of an 8-bit picture with at most 256 colours, and the whole colour
// table inside the file.
std::string checkPaletteFile(std::span<const std::uint8_t> bytes);
// Fills gGameColors from checked palette-file bytes.
void readPaletteColours(std::span<const std::uint8_t> bytes);
// Builds gPalette from gGameColors; null when the platform refuses it.
HPALETTE createGamePalette();

// Reads the palette file and creates gPalette; 1 when it did. A palette file that cannot be opened
// (missing, or something in its place that is no file) goes to the disk error box, whose retry
// looks for it again and whose other answers end the game. One that is damaged is named in one box
// with what is wrong (or, when the reader finds nothing wrong but the file differs from its
// manifest line, by the manifest), and the answer is 0: the main window's creation then ends the
// game. The game ends here, as on every failure it cannot play on from, when the palette cannot be
// made.
[[nodiscard]] int loadGamePalette();

// A new back buffer of the current main client size on the window's DC (the old one deleted).
void createBackBitmap(HWND window);
HBITMAP getBackBitmap();

// The back buffer in a memory DC compatible with the DC of the window in a slot, made the
// drawing DC; releaseMemDC undoes it. Always paired, never nested.
void getMemDC(int slot);
void releaseMemDC(int slot);
// The same for any window and bitmap; createWindowBackBitmap makes a bitmap of the window's
// client size with gGameColors and keeps it with its window (for the ending sequence).
void beginMemDC(HWND window, HBITMAP bitmap);
void endMemDC(HWND window);
HBITMAP createWindowBackBitmap(HWND window);
// Closes the memory DCs and deletes the palette and the back buffers, leaving the colours black:
// the state before the game loaded its palette (tests).
void resetPaletteState();

// Painting with the game palette selected and realised.
HDC beginPalPaint(HWND window, PAINTSTRUCT* paint);
void endPalPaint(HWND window, PAINTSTRUCT* paint);
HDC getPalDC(HWND window);
void releasePalDC(HWND window, HDC dc);
UINT realizeGamePalette(HDC dc);

// For the length of a scope, the window's palette DC (getPalDC) is the drawing DC, for drawing
// outside WM_PAINT; the drawing DC that was there comes back at the end.
class PaletteDrawing {
  public:
    explicit PaletteDrawing(HWND window);
    ~PaletteDrawing();
    PaletteDrawing(const PaletteDrawing&) = delete;
    PaletteDrawing& operator=(const PaletteDrawing&) = delete;

  private:
    HWND window_;
    HDC dc_;
    HDC before_;
};

// The same for WM_PAINT: between beginPalPaint and endPalPaint.
class PalettePaint {
  public:
    explicit PalettePaint(HWND window);
    ~PalettePaint();
    PalettePaint(const PalettePaint&) = delete;
    PalettePaint& operator=(const PalettePaint&) = delete;

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC before_;
};

// The two palette messages every painting window answers.
LRESULT onPaletteChanged(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onQueryNewPalette(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same two answers for a framework dialog's onMessage; 0 for every other message.
LONG answerPalette(HWND window, const WindowMessage& msg);
