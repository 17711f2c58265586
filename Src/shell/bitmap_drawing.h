// Drawing into a bitmap: for the length of a scope, the bitmap in a memory DC (with the game
// palette) is the drawing DC; the drawing DC that was there comes back at the end.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

class BitmapDrawing {
  public:
    BitmapDrawing(HWND window, HBITMAP bitmap);
    ~BitmapDrawing();
    BitmapDrawing(const BitmapDrawing&) = delete;
    BitmapDrawing& operator=(const BitmapDrawing&) = delete;

  private:
    HWND window_;
    HDC windowDC_;
    HDC memory_;
    HDC before_;
    HGDIOBJ old_ = nullptr;
};
