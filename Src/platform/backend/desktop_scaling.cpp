#include "platform/backend/desktop_scaling.h"

#include <algorithm>
#include <cstdint>

namespace platform {

DesktopView fitDesktopView(int outputWidth, int outputHeight, int desktopWidth, int desktopHeight) {
    DesktopView view{};
    if (outputWidth <= 0 || outputHeight <= 0 || desktopWidth <= 0 || desktopHeight <= 0) {
        view.picture = RECT{0, 0, desktopWidth, desktopHeight};
        view.scale = 1;
        return view;
    }
    int width = 0, height = 0;
    view.scale = std::min(outputWidth / desktopWidth, outputHeight / desktopHeight);
    if (view.scale >= 1) {
        width = desktopWidth * view.scale;
        height = desktopHeight * view.scale;
    } else {
        // Shrunk by the side that limits it; the other side keeps the desktop's proportions.
        const std::int64_t byWidth = std::int64_t{outputWidth} * desktopHeight;
        const std::int64_t byHeight = std::int64_t{outputHeight} * desktopWidth;
        if (byWidth <= byHeight) {
            width = outputWidth;
            height = static_cast<int>(byWidth / desktopWidth);
        } else {
            height = outputHeight;
            width = static_cast<int>(byHeight / desktopHeight);
        }
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    const int left = (outputWidth - width) / 2, top = (outputHeight - height) / 2;
    view.picture = RECT{left, top, left + width, top + height};
    return view;
}

namespace {

// The desktop column (or row) an output pixel samples, as nearest-neighbour drawing picks it:
// the source under the output pixel's centre.
int sourceOf(std::int64_t output, std::int64_t from, std::int64_t length, std::int64_t desktop) {
    if (length <= 0) return 0;
    const std::int64_t offset = output - from;
    const std::int64_t source = ((2 * offset + 1) * desktop) / (2 * length);
    const std::int64_t floored = offset < 0 ? -1 : source;
    return static_cast<int>(std::clamp<std::int64_t>(floored, -1, desktop));
}

} // namespace

POINT windowPointToDesktop(const DesktopView& view, int windowWidth, int windowHeight, int outputWidth,
                           int outputHeight, int desktopWidth, int desktopHeight, int x, int y,
                           bool* inside) {
    // Window points are output pixels only on a plain display; a high-density one has more.
    const std::int64_t ox = windowWidth > 0 ? std::int64_t{x} * outputWidth / windowWidth : x;
    const std::int64_t oy = windowHeight > 0 ? std::int64_t{y} * outputHeight / windowHeight : y;
    const RECT& p = view.picture;
    const int dx = sourceOf(ox, p.left, p.right - p.left, desktopWidth);
    const int dy = sourceOf(oy, p.top, p.bottom - p.top, desktopHeight);
    if (inside != nullptr) *inside = dx >= 0 && dy >= 0 && dx < desktopWidth && dy < desktopHeight;
    return POINT{std::clamp(dx, 0, std::max(desktopWidth - 1, 0)),
                 std::clamp(dy, 0, std::max(desktopHeight - 1, 0))};
}

} // namespace platform
