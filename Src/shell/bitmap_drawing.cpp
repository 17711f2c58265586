/*
 * Points the shared drawing DC at a bitmap held in a memory DC, realised with the game palette
 * when one exists; the destructor undoes each step in reverse order.
 */
#include "shell/bitmap_drawing.h"

#include "platform/gdi/device_context.h"
#include "shell/drawing.h"
#include "shell/palette.h"

BitmapDrawing::BitmapDrawing(HWND window, HBITMAP bitmap)
    : window_(window), windowDC_(getPalDC(window)), memory_(CreateCompatibleDC(windowDC_)),
      before_(getDrawDC()) {
    if (gPalette != nullptr) {
        SelectPalette(memory_, gPalette, FALSE);
        RealizePalette(memory_);
    }
    old_ = SelectObject(memory_, bitmap);
    setDrawDC(memory_);
}

BitmapDrawing::~BitmapDrawing() {
    setDrawDC(before_);
    SelectObject(memory_, old_);
    DeleteDC(memory_);
    releasePalDC(window_, windowDC_);
}
