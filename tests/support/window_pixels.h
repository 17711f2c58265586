// Reading a window's client pixels in tests, and the same region drawn again by a reference
// painter in the same window, so that what a pane shows can be compared with what it should show
// whatever the window's pixel format.
#pragma once

#include <functional>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/shapes.h"
#include "platform/win/paint.h"
#include "shell/palette.h"

namespace qorv::test {

// The client pixels of [x, x + width) x [y, y + height), row by row.
inline std::vector<COLORREF> windowPixels(HWND window, int x, int y, int width, int height) {
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(window);
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            pixels.push_back(GetPixel(dc, column, row));
    ReleaseDC(window, dc);
    return pixels;
}

// The region after the painter drew it (with the window's palette DC as the drawing DC). The
// window keeps the reference drawing.
inline std::vector<COLORREF> referencePixels(HWND window, int x, int y, int width, int height,
                                             const std::function<void()>& paint) {
    {
        PaletteDrawing drawing(window);
        paint();
    }
    return windowPixels(window, x, y, width, height);
}

} // namespace qorv::test
