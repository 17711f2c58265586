// Device contexts: what a drawing call draws on (a memory DC's selected bitmap, the screen, or a
// window's surface once windows exist), with the selected pen, brush, font and palette and the
// text and background colours and modes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// The DC of a window's client area; null gives a DC on the whole screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Maps the selected palette onto the device. The screen is true-colour, so nothing changes and
// the result is 0.
UINT RealizePalette(HDC dc);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);

int GetDeviceCaps(HDC dc, int index);

// Drawing through the DC is kept to its rectangle (logical coordinates) as well as to what it may
// draw on already; reads through it (a blit's source) are not. Only a null region is taken by
// SelectClipRgn: it drops the DC's own clipping.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);

// A bitmap in the format of what the DC draws on: the bitmap selected into a memory DC (keeping an
// 8-bit one's colour table; a fresh memory DC holds a 1 × 1 monochrome bitmap, so its compatible
// bitmaps are monochrome), or 32 bits for the screen and windows.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

namespace platform {

inline constexpr int kDesktopWidth = 1280;
inline constexpr int kDesktopHeight = 1024;

// The 32-bit surface of the whole virtual desktop.
const std::shared_ptr<Surface>& screenSurface();

// What a non-memory DC draws on: a surface, where the DC's (0, 0) lies on it, and the part of it
// the DC may touch (in surface coordinates): the clip rectangle, or when `region` holds rectangles,
// only those (they do not overlap, and each lies inside the clip and the surface).
struct SurfaceTarget {
    std::shared_ptr<Surface> surface;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
    std::vector<RECT> region;
};

// The window system plugs its windows in here: given a window, the surface its client area draws
// on. Until it does, GetDC of a window gives null.
using WindowTargetSource = std::function<std::optional<SurfaceTarget>(HWND)>;
void setWindowTargetSource(WindowTargetSource source);

// A DC drawing on a surface target, for BeginPaint and GetDC of windows; freed by DeleteDC or
// ReleaseDC.
HDC createSurfaceDC(const SurfaceTarget& target, HWND window);

// The surface a DC draws on now (a memory DC's selected bitmap), for tests and the PNG export.
std::shared_ptr<Surface> dcSurface(HDC dc);

// The number of live DCs (for leak checks in tests).
std::size_t liveDCCount();

namespace gdi {

struct DeviceContext {
    bool memory = false;
    HWND window = nullptr;
    std::optional<SurfaceTarget> target; // non-memory DCs
    PixelFormat compatibleFormat = PixelFormat::Rgb32;

    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    std::shared_ptr<BitmapObject> bitmapObject;
    std::shared_ptr<PenObject> penObject;
    std::shared_ptr<BrushObject> brushObject;
    std::shared_ptr<FontObject> fontObject;
    std::shared_ptr<PaletteObject> paletteObject;

    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    // The DC's own clipping (IntersectClipRect, selectClipRects) in surface coordinates: the
    // bounds, and the parts when it has several or the target has a region.
    std::optional<RECT> ownClip;
    std::vector<RECT> ownRegion;
};

DeviceContext* findDC(HDC dc);

// Where drawing through a DC lands: the surface, the offset of the DC's (0, 0) on it, and the
// rectangle of the surface drawing may change, of which only the parts may change when the DC has a
// region (a paint of a few rectangles far apart).
struct DrawTarget {
    Surface* surface = nullptr;
    int originX = 0;
    int originY = 0;
    RECT clip{0, 0, 0, 0};
    std::span<const RECT> region;
    explicit operator bool() const { return surface != nullptr; }
    // The rectangles drawing may change: the region's, or the clip alone.
    std::span<const RECT> parts() const { return region.empty() ? std::span<const RECT>(&clip, 1) : region; }
    bool mayDraw(int x, int y) const;
};
// writes: the caller is about to draw there (a read, such as a blit's source, passes false), so
// that a window's surface can tell the desktop what changed: every part the DC may change. A caller
// that knows the rectangle it changes passes false and tells it to markDrawn instead.
DrawTarget drawTarget(DeviceContext& dc, bool writes = true);
// What a DC reads from as a blit's source: its whole surface, whatever clipping it has.
DrawTarget sourceTarget(DeviceContext& dc);
// Drawing through the DC changed this rectangle of its surface (inside one of its parts).
void markDrawn(const DeviceContext& dc, const DrawTarget& target, const RECT& area);

// IntersectClipRect with several rectangles at once (DC coordinates, not overlapping): drawing
// through the DC changes only pixels inside one of them. SelectClipRgn(dc, nullptr) drops them.
int selectClipRects(HDC dc, std::span<const RECT> rects);

// Called with the surface and the rectangle of it (its DC's clip) each time drawing through a
// window's DC may change it; memory DCs do not call it. The window system uses it to know which
// part of the desktop to show again.
using SurfaceDrawnHook = void (*)(const Surface& surface, const RECT& area);
void setSurfaceDrawnHook(SurfaceDrawnHook hook);

// The stored value that stands for a colour on the DC's surface: palette-relative colours go
// through the selected palette on a 32-bit surface, then to the nearest entry of an indexed
// surface's colour table.
std::uint32_t colourValue(const DeviceContext& dc, const Surface& surface, COLORREF colour);
// The colour a COLORREF means through the DC's palette, as 0x00RRGGBB.
Pixel32 resolveColour(const DeviceContext& dc, COLORREF colour);

} // namespace gdi
} // namespace platform
