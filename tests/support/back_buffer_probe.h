// Reading the main window's back buffer (gBackBitmap) in tests, a pixel at a time.
#pragma once

#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "shell/palette.h"

namespace qorv::test {

inline COLORREF backBufferPixel(int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, gBackBitmap);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

} // namespace qorv::test
