/*
 * Keeps every device context in one process-wide table keyed by a serial-based handle, and
 * implements the DC-facing GDI calls over it. Each new DC receives the stock pen, brush, font and
 * palette (and a memory DC the shared 1 × 1 monochrome bitmap) through take, which keeps each
 * object's selections count in step as objects are swapped; DeleteDC undoes those counts. Drawing
 * code asks sourceTarget or drawTarget for the surface, origin, clip and region a DC reaches;
 * drawTarget narrows them by the DC's own clip and reports writes on non-memory DCs to the
 * surface-drawn hook. Clip calls turn logical rectangles into surface coordinates and hand them to
 * keepToParts, which stores ownClip and ownRegion, and resolveColour turns COLORREFs into
 * 0x00RRGGBB through the selected palette.
 */
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "platform/gdi/dib.h"
#include "platform/gdi/rect.h"

namespace platform {

namespace {

struct DCTable {
    // Owns every DeviceContext; the key is the handle's numeric value, so erasing an entry
    // destroys the DC and releases its shared objects.
    std::unordered_map<std::uintptr_t, std::unique_ptr<gdi::DeviceContext>> dcs;
    // Starts at 1, so the first handle is (1 << 4) | 0xD = 0x1D and no handle is ever zero.
    std::uintptr_t nextSerial = 1;
    WindowTargetSource windowSource;
    HBITMAP defaultBitmap = nullptr;
};

// A function-local static is built on first call, so the table exists before any DC call whatever
// the order of static initialisation.
DCTable& dcTable() {
    static DCTable t;
    return t;
}

// Every fresh memory DC holds this 1 × 1 monochrome bitmap until the caller selects its own.
HBITMAP defaultBitmap() {
    auto& t = dcTable();
    // Made lazily and marked stock, which lets SelectObject put it into any number of DCs at once,
    // since its one-DC check skips stock bitmaps.
    if (!t.defaultBitmap) {
        auto object =
            std::make_shared<gdi::BitmapObject>(std::make_shared<Surface>(PixelFormat::Mono1, 1, 1));
        object->stock = true;
        t.defaultBitmap = static_cast<HBITMAP>(gdi::addObject(std::move(object)));
    }
    return t.defaultBitmap;
}

// Swaps the object in a DC slot: the old object's selections drop by one before the new one's
// rise, and a null object changes no count.
template <typename Handle, typename T>
void take(Handle& slot, std::shared_ptr<T>& objectSlot, Handle handle, std::shared_ptr<T> object) {
    if (objectSlot) --objectSlot->selections;
    slot = handle;
    objectSlot = std::move(object);
    if (objectSlot) ++objectSlot->selections;
}

HDC addDC(std::unique_ptr<gdi::DeviceContext> dc) {
    auto& t = dcTable();
    // Stock objects every DC starts with, looked up once: a stock object is made on first use and
    // never deleted, so its handle and object stay the same for the program's life.
    struct Stock {
        HPEN pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
        std::shared_ptr<gdi::PenObject> penObject = gdi::findPen(pen);
        HBRUSH brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        std::shared_ptr<gdi::BrushObject> brushObject = gdi::findBrush(brush);
        HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        std::shared_ptr<gdi::FontObject> fontObject = gdi::findFont(font);
        HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
        std::shared_ptr<gdi::PaletteObject> paletteObject = gdi::findPalette(palette);
    };
    // Built once, on the first addDC call; C++ guarantees this static is initialised only once
    // even with concurrent callers.
    static const Stock stock;
    take(dc->pen, dc->penObject, stock.pen, stock.penObject);
    take(dc->brush, dc->brushObject, stock.brush, stock.brushObject);
    take(dc->font, dc->fontObject, stock.font, stock.fontObject);
    take(dc->palette, dc->paletteObject, stock.palette, stock.paletteObject);
    // Only memory DCs get the default bitmap; other DCs keep bitmap null and draw on their target
    // instead.
    if (dc->memory) take(dc->bitmap, dc->bitmapObject, defaultBitmap(), gdi::findBitmap(defaultBitmap()));
    // The serial is never reused, so the handle of a deleted DC is not handed out again and findDC
    // on it gives null; for example serial 3 gives 0x3D.
    std::uintptr_t value = (t.nextSerial++ << 4) | 0xD;
    t.dcs.emplace(value, std::move(dc));
    return reinterpret_cast<HDC>(value);
}

} // namespace

const std::shared_ptr<Surface>& screenSurface() {
    static const std::shared_ptr<Surface> screen =
        std::make_shared<Surface>(PixelFormat::Rgb32, kDesktopWidth, kDesktopHeight, true);
    return screen;
}

void setWindowTargetSource(WindowTargetSource source) {
    dcTable().windowSource = std::move(source);
}

HDC createSurfaceDC(const SurfaceTarget& target, HWND window) {
    // A target without a surface makes no DC at all.
    if (!target.surface) return nullptr;
    auto dc = std::make_unique<gdi::DeviceContext>();
    dc->window = window;
    dc->target = target;
    dc->compatibleFormat = PixelFormat::Rgb32;
    return addDC(std::move(dc));
}

std::shared_ptr<Surface> dcSurface(HDC dc) {
    auto* context = gdi::findDC(dc);
    if (!context) return nullptr;
    if (context->memory) return context->bitmapObject ? context->bitmapObject->surface : nullptr;
    return context->target ? context->target->surface : nullptr;
}

std::size_t liveDCCount() {
    return dcTable().dcs.size();
}

namespace gdi {

DeviceContext* findDC(HDC dc) {
    // Null answers null before the lookup; handles never made by addDC or already deleted also
    // give null.
    if (!dc) return nullptr;
    auto& dcs = dcTable().dcs;
    auto it = dcs.find(reinterpret_cast<std::uintptr_t>(dc));
    return it == dcs.end() ? nullptr : it->second.get();
}

namespace {
SurfaceDrawnHook gSurfaceDrawn = nullptr;
}

void setSurfaceDrawnHook(SurfaceDrawnHook hook) {
    gSurfaceDrawn = hook;
}

// An empty DrawTarget (null surface) means there is nothing to draw on: a memory DC without a
// bitmap, or a target without a surface.
DrawTarget sourceTarget(DeviceContext& dc) {
    DrawTarget t;
    if (dc.memory) {
        if (!dc.bitmapObject) return t;
        t.surface = dc.bitmapObject->surface.get();
        // A memory DC reaches its whole bitmap with origin (0, 0) and no region.
        t.clip = RECT{0, 0, t.surface->width(), t.surface->height()};
        return t;
    }
    if (!dc.target || !dc.target->surface) return t;
    t.surface = dc.target->surface.get();
    t.originX = dc.target->origin.x;
    t.originY = dc.target->origin.y;
    t.clip = rectIntersection(dc.target->clip, RECT{0, 0, t.surface->width(), t.surface->height()});
    // The span views the target's vector, so it stays valid only while the DC and its target are
    // unchanged and alive.
    t.region = dc.target->region;
    return t;
}

DrawTarget drawTarget(DeviceContext& dc, bool writes) {
    DrawTarget t = sourceTarget(dc);
    if (!t) return t;
    if (dc.ownClip) {
        // The DC's own parts lie inside what it could draw on; none left leaves an empty clip.
        t.clip = rectIntersection(t.clip, *dc.ownClip);
        // Replaced rather than intersected, because keepToParts already cut ownRegion to the
        // target's parts.
        t.region = dc.ownRegion;
    }
    if (dc.memory) return t;
    // Every part is reported, so a target with a region of two rectangles calls the hook twice.
    if (writes && gSurfaceDrawn != nullptr && !rectEmpty(t.clip))
        for (const RECT& part : t.parts())
            gSurfaceDrawn(*t.surface, part);
    return t;
}

void markDrawn(const DeviceContext& dc, const DrawTarget& target, const RECT& area) {
    if (!dc.memory && gSurfaceDrawn != nullptr && target.surface != nullptr && !rectEmpty(area))
        gSurfaceDrawn(*target.surface, area);
}

bool DrawTarget::mayDraw(int x, int y) const {
    // The clip test comes first; an empty region leaves the clip as the only limit.
    if (!rectContains(clip, x, y)) return false;
    if (region.empty()) return true;
    return std::any_of(region.begin(), region.end(), [&](const RECT& r) { return rectContains(r, x, y); });
}

Pixel32 resolveColour(const DeviceContext& dc, COLORREF colour) {
    const auto* palette = dc.paletteObject.get();
    // The top byte picks the meaning, as in Windows: 1 is a palette index in the low 16 bits, 2 a
    // palette-relative RGB, anything else a plain RGB.
    switch (colour >> 24) {
    case 1: {
        std::size_t index = colour & 0xFFFF;
        // No palette or an index past its entries gives black; for example 0x01000005 reads entry
        // 5 when the palette has at least six.
        if (!palette || index >= palette->entries.size()) return 0;
        const auto& e = palette->entries[index];
        return (static_cast<Pixel32>(e.peRed) << 16) | (static_cast<Pixel32>(e.peGreen) << 8) | e.peBlue;
    }
    case 2:
        // A stock or empty palette makes a palette-relative colour a plain RGB.
        if (palette && !palette->stock && !palette->entries.empty()) {
            // The nearest entry (the first of equals), kept by colour in the palette.
            auto& kept =
                palette->nearest[(colour ^ (colour >> 7) ^ (colour >> 15)) % palette->nearest.size()];
            if (kept.known && kept.colour == colour) return kept.pixel;
            const Pixel32 wanted = pixelFromColorref(colour);
            const int r = static_cast<int>((wanted >> 16) & 0xFF);
            const int g = static_cast<int>((wanted >> 8) & 0xFF);
            const int b = static_cast<int>(wanted & 0xFF);
            const PALETTEENTRY* best = &palette->entries.front();
            // Starting at the largest int lets the first entry always win, and strict less-than
            // keeps the first of equal distances; for (250,0,0) against (255,0,0) and (200,0,0)
            // the distances are 25 and 2500, so the first entry is kept.
            int bestDistance = std::numeric_limits<int>::max();
            for (const PALETTEENTRY& e : palette->entries) {
                const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = &e;
                    if (d == 0) break;
                }
            }
            // RGBQUAD takes blue, green, red in that order.
            kept = {colour, pixelFromQuad(RGBQUAD{best->peBlue, best->peGreen, best->peRed, 0}), true};
            return kept.pixel;
        }
        return pixelFromColorref(colour);
    default:
        return pixelFromColorref(colour);
    }
}

std::uint32_t colourValue(const DeviceContext& dc, const Surface& surface, COLORREF colour) {
    // The colour is resolved through the palette first; the surface then picks its stored value
    // for it.
    return surface.valueForColour(resolveColour(dc, colour));
}

} // namespace gdi
} // namespace platform

using namespace platform;
using platform::gdi::DeviceContext;
using platform::gdi::findDC;

HDC CreateCompatibleDC(HDC dc) {
    // Null is accepted; the given DC only has to exist, and nothing is copied from it: the new DC
    // gets the defaults and the monochrome default bitmap.
    if (dc && !findDC(dc)) return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->memory = true;
    return addDC(std::move(context));
}

BOOL DeleteDC(HDC dc) {
    auto& dcs = dcTable().dcs;
    auto it = dcs.find(reinterpret_cast<std::uintptr_t>(dc));
    if (it == dcs.end()) return FALSE;
    DeviceContext& context = *it->second;
    // Releasing the selections lets a bitmap that was selected here be selected into another DC
    // afterwards.
    for (gdi::Object* object : std::initializer_list<gdi::Object*>{
             context.bitmapObject.get(), context.penObject.get(), context.brushObject.get(),
             context.fontObject.get(), context.paletteObject.get()})
        if (object) --object->selections;
    dcs.erase(it);
    return TRUE;
}

HDC GetDC(HWND window) {
    // A null window gets a DC covering the whole desktop with no region.
    if (!window)
        return createSurfaceDC(
            SurfaceTarget{screenSurface(), {0, 0}, {0, 0, kDesktopWidth, kDesktopHeight}, {}}, nullptr);
    auto& source = dcTable().windowSource;
    // No window source installed yet, or a window the source does not know, gives null.
    if (!source) return nullptr;
    auto target = source(window);
    if (!target) return nullptr;
    return createSurfaceDC(*target, window);
}

int ReleaseDC(HWND window, HDC dc) {
    auto* context = findDC(dc);
    // Only a non-memory DC obtained for this same window is released; otherwise 0 is returned and
    // the DC stays alive.
    if (!context || context->memory || context->window != window) return 0;
    return DeleteDC(dc);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto* context = findDC(dc);
    auto found = gdi::findObject(object);
    if (!context || !found) return nullptr;
    switch (found->kind) {
    case gdi::ObjectKind::Bitmap: {
        // Bitmaps go only into memory DCs.
        if (!context->memory) return nullptr;
        auto bitmap = std::static_pointer_cast<gdi::BitmapObject>(found);
        // A bitmap can be selected into one DC at a time.
        if (bitmap->selections > 0 && context->bitmapObject != bitmap && !bitmap->stock) return nullptr;
        HGDIOBJ old = context->bitmap;
        take(context->bitmap, context->bitmapObject, static_cast<HBITMAP>(object), std::move(bitmap));
        return old;
    }
    case gdi::ObjectKind::Pen: {
        HGDIOBJ old = context->pen;
        take(context->pen, context->penObject, static_cast<HPEN>(object),
             std::static_pointer_cast<gdi::PenObject>(found));
        return old;
    }
    case gdi::ObjectKind::Brush: {
        HGDIOBJ old = context->brush;
        take(context->brush, context->brushObject, static_cast<HBRUSH>(object),
             std::static_pointer_cast<gdi::BrushObject>(found));
        return old;
    }
    case gdi::ObjectKind::Font: {
        HGDIOBJ old = context->font;
        take(context->font, context->fontObject, static_cast<HFONT>(object),
             std::static_pointer_cast<gdi::FontObject>(found));
        return old;
    }
    case gdi::ObjectKind::Palette:
        return nullptr; // palettes go through SelectPalette
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    auto* context = findDC(dc);
    if (!context) return nullptr;
    switch (type) {
    case OBJ_BITMAP:
        return context->bitmap;
    case OBJ_PEN:
        return context->pen;
    case OBJ_BRUSH:
        return context->brush;
    case OBJ_FONT:
        return context->font;
    case OBJ_PAL:
        return context->palette;
    default:
        return nullptr;
    }
}

// forceBackground is ignored.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*forceBackground*/) {
    auto* context = findDC(dc);
    auto object = gdi::findPalette(palette);
    if (!context || !object) return nullptr;
    HPALETTE old = context->palette;
    take(context->palette, context->paletteObject, palette, std::move(object));
    return old;
}

UINT RealizePalette(HDC dc) {
    return findDC(dc) ? 0 : GDI_ERROR;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!findDC(dc)) return 0;
    // A null buffer asks for the size: 256 entries, nothing written.
    if (!entries) return 256;
    // The system palette of a true-colour screen: the 20 reserved colours at both ends, black
    // between them.
    auto statics = gdi::staticSystemColours();
    UINT n = 0;
    // Stops at entry 256 or after count entries and returns how many were written; start 240 with
    // count 30 writes 16, entries 240–245 black and 246–255 from statics[10..19].
    for (UINT i = start; i < 256 && n < count; ++i, ++n) {
        PALETTEENTRY e{0, 0, 0, 0};
        if (i < 10)
            e = statics[i];
        else if (i >= 246)
            e = statics[i - 236];
        entries[n] = e;
    }
    return n;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    auto* context = findDC(dc);
    if (!context) return CLR_INVALID;
    // exchange stores the new colour and returns the previous one.
    return std::exchange(context->textColour, colour);
}

COLORREF GetTextColor(HDC dc) {
    auto* context = findDC(dc);
    return context ? context->textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    auto* context = findDC(dc);
    if (!context) return CLR_INVALID;
    return std::exchange(context->bkColour, colour);
}

int SetBkMode(HDC dc, int mode) {
    auto* context = findDC(dc);
    // Any other mode gets 0 and leaves the current mode.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(context->bkMode, mode);
}

int GetBkMode(HDC dc) {
    auto* context = findDC(dc);
    return context ? context->bkMode : 0;
}

int SetROP2(HDC dc, int mode) {
    auto* context = findDC(dc);
    // Modes outside R2_BLACK..R2_WHITE get 0 and change nothing.
    if (!context || mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(context->rop2, mode);
}

UINT SetTextAlign(HDC dc, UINT align) {
    auto* context = findDC(dc);
    if (!context) return GDI_ERROR;
    return std::exchange(context->textAlign, align);
}

int GetDeviceCaps(HDC dc, int index) {
    if (!findDC(dc)) return 0;
    // The answers are fixed, the same for every DC, including a memory DC holding a monochrome
    // bitmap.
    switch (index) {
    case HORZRES:
        return kDesktopWidth;
    case VERTRES:
        return kDesktopHeight;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return 0;
    case NUMRESERVED:
        return 20;
    default:
        return 0;
    }
}

namespace {

// Keeps drawing through the DC to the parts given (surface coordinates) cut to what it may draw on
// now: the bounds of the parts left as its clip, the parts themselves when there are several or the
// target has a region.
int keepToParts(DeviceContext& context, std::span<const RECT> asked) {
    // Passing false reports nothing to the hook; the target already includes the DC's current own
    // clip, so a new rectangle narrows the old clip.
    platform::gdi::DrawTarget now = platform::gdi::drawTarget(context, false);
    if (!now) return RGN_ERROR;
    std::vector<RECT> cut;
    for (const RECT& part : now.parts())
        for (const RECT& r : asked)
            if (const RECT both = rectIntersection(part, r); !rectEmpty(both)) cut.push_back(both);
    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : cut)
        bounds = rectEmpty(bounds) ? r
                                   : RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                          std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    context.ownClip = bounds;
    context.ownRegion.clear();
    // A single piece on a target without a region needs only ownClip; otherwise the pieces are
    // kept, even a lone one, so they replace the target's region in drawTarget.
    if (cut.size() > 1 || !now.region.empty()) context.ownRegion = std::move(cut);
    // No overlap leaves an empty ownClip, so nothing can be drawn through the DC until
    // SelectClipRgn(dc, nullptr) drops it.
    if (rectEmpty(bounds)) return NULLREGION;
    return context.ownRegion.size() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

} // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto* context = findDC(dc);
    if (!context) return RGN_ERROR;
    const platform::gdi::DrawTarget whole = platform::gdi::sourceTarget(*context);
    // Logical to surface coordinates: with origin (100, 50), the rectangle (0, 0, 10, 10) becomes
    // (100, 50, 110, 60).
    const RECT asked{left + whole.originX, top + whole.originY, right + whole.originX,
                     bottom + whole.originY};
    return keepToParts(*context, std::span<const RECT>(&asked, 1));
}

namespace platform::gdi {

int selectClipRects(HDC dc, std::span<const RECT> rects) {
    auto* context = findDC(dc);
    if (!context) return RGN_ERROR;
    // Clearing first makes these rectangles replace the DC's own clip instead of narrowing it, so
    // keepToParts sees only the target's parts.
    context->ownClip.reset();
    context->ownRegion.clear();
    const DrawTarget whole = sourceTarget(*context);
    std::vector<RECT> asked;
    asked.reserve(rects.size());
    for (const RECT& r : rects)
        asked.push_back({r.left + whole.originX, r.top + whole.originY, r.right + whole.originX,
                         r.bottom + whole.originY});
    return keepToParts(*context, asked);
}

} // namespace platform::gdi

int SelectClipRgn(HDC dc, HRGN region) {
    auto* context = findDC(dc);
    // Any non-null region is refused with RGN_ERROR.
    if (!context || region != nullptr) return RGN_ERROR;
    context->ownClip.reset();
    context->ownRegion.clear();
    // A memory DC or a target with at most one region rectangle answers SIMPLEREGION.
    return context->target && context->target->region.size() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    auto* context = findDC(dc);
    // The product is taken in long long so that large sides such as 50000 × 50000 cannot overflow
    // int before the pixel limit is checked.
    if (!context || width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<long long>(width) * height > kMaxBitmapPixels)
        return nullptr;
    std::shared_ptr<Surface> surface;
    // A memory DC copies its selected bitmap's format and colour table, so a fresh one, still
    // holding the 1 × 1 monochrome default, gives monochrome bitmaps; other DCs give 32-bit ones.
    if (context->memory && context->bitmapObject) {
        const Surface& like = *context->bitmapObject->surface;
        surface = std::make_shared<Surface>(like.format(), width, height);
        surface->setColourTable(like.colourTable());
    } else {
        surface = std::make_shared<Surface>(PixelFormat::Rgb32, width, height);
    }
    // The new bitmap starts unselected, so it can go into any memory DC.
    return static_cast<HBITMAP>(gdi::addObject(std::make_shared<gdi::BitmapObject>(std::move(surface))));
}
