// Drawing objects (bitmaps, brushes, pens, fonts, palettes) behind their handles. A handle is an
// opaque number that is never reused, so a stale copy finds nothing instead of another object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

// Bitmaps (the DIB forms are in dib.h, the compatible form in device_context.h). 1-bit bits are
// rows of 16-bit words, as the game's monochrome masks are laid out.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// Brushes and pens.
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);

// Any object.
HGDIOBJ GetStockObject(int which);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, void* out);
DWORD GetObjectType(HGDIOBJ object);

namespace platform::gdi {

struct FontInstance; // the rendering side of a font, owned by the text module

enum class ObjectKind : std::uint8_t { Bitmap = 1, Brush, Pen, Font, Palette };

struct Object {
    explicit Object(ObjectKind k) : kind(k) {}
    virtual ~Object() = default;
    ObjectKind kind;
    bool stock = false;
    int selections = 0; // how many DCs have it selected
};

struct BitmapObject : Object {
    explicit BitmapObject(std::shared_ptr<Surface> s, bool dib = false)
        : Object(ObjectKind::Bitmap), surface(std::move(s)), dibSection(dib) {}
    std::shared_ptr<Surface> surface;
    bool dibSection;
};

struct BrushObject : Object {
    BrushObject(UINT s, COLORREF c) : Object(ObjectKind::Brush), style(s), colour(c) {}
    UINT style;
    COLORREF colour;
};

struct PenObject : Object {
    PenObject(int s, int w, COLORREF c) : Object(ObjectKind::Pen), style(s), width(w), colour(c) {}
    int style;
    int width;
    COLORREF colour;
};

struct FontObject : Object {
    FontObject(const LOGFONTA& lf, std::shared_ptr<FontInstance> f)
        : Object(ObjectKind::Font), logFont(lf), instance(std::move(f)) {}
    LOGFONTA logFont;
    std::shared_ptr<FontInstance> instance;
};

struct PaletteObject : Object {
    explicit PaletteObject(std::vector<PALETTEENTRY> e)
        : Object(ObjectKind::Palette), entries(std::move(e)) {}
    // Whoever changes the entries calls forgetNearest().
    std::vector<PALETTEENTRY> entries;

    // The nearest entries found for palette-relative colours, a few kept by colour: drawing asks
    // for the same colours over and over.
    struct Nearest {
        COLORREF colour = 0;
        std::uint32_t pixel = 0;
        bool known = false;
    };
    static constexpr std::size_t kNearestSlots = 64;
    mutable std::array<Nearest, kNearestSlots> nearest{};
    void forgetNearest() { nearest.fill(Nearest{}); }
};

// Enters an object in the handle table and returns its new handle.
HGDIOBJ addObject(std::shared_ptr<Object> object);
// The object behind a handle, or null for a stale or foreign handle.
std::shared_ptr<Object> findObject(HGDIOBJ handle);
std::shared_ptr<BitmapObject> findBitmap(HGDIOBJ handle);
std::shared_ptr<BrushObject> findBrush(HGDIOBJ handle);
std::shared_ptr<PenObject> findPen(HGDIOBJ handle);
std::shared_ptr<FontObject> findFont(HGDIOBJ handle);
std::shared_ptr<PaletteObject> findPalette(HGDIOBJ handle);
// The number of live objects that are not stock objects (for leak checks in tests).
std::size_t liveObjectCount();

// The 20 colours every palette device reserves: 0–9 and 246–255 of a system palette.
std::span<const PALETTEENTRY, 20> staticSystemColours();

// Makes a font handle; used by CreateFontIndirectA.
HFONT addFont(const LOGFONTA& logFont, std::shared_ptr<FontInstance> instance);

} // namespace platform::gdi

namespace platform {
// The pixels behind a bitmap handle, for tests and the PNG export; null for a bad handle.
std::shared_ptr<Surface> bitmapSurface(HBITMAP bitmap);
} // namespace platform
