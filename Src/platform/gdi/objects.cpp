/*
 * Keeps every drawing object in one process-wide table keyed by handle, and implements the drawing
 * API's object calls on top of it. addObject gives each object a handle built from an
 * ever-increasing serial and its kind. The find functions turn a handle back into a shared
 * pointer, giving null for unknown, deleted or wrongly kinded handles. Stock objects are made on
 * first request, cached per stock index and flagged, so that deletion, palette edits and the
 * live-object count pass over them. An object selected into a device context cannot be deleted
 * until its selection count drops to zero.
 */
#include "platform/gdi/objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/dib.h"
#include "platform/gdi/font_text.h"

namespace platform::gdi {

namespace {

// Handles carry their kind in the low bits and a serial number above, never reused.
constexpr std::uintptr_t kKindBits = 4;

// The stock array has one slot per stock index up to DEFAULT_GUI_FONT, 18 in all, each null until
// first requested.
struct ObjectTable {
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects;
    std::uintptr_t nextSerial = 1;
    std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};
};

ObjectTable& table() {
    // A function-local static, so the table exists from the first call on, whichever object call
    // comes first.
    static ObjectTable t;
    return t;
}

std::uintptr_t key(HGDIOBJ h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

template <typename T> std::shared_ptr<T> findAs(HGDIOBJ handle, ObjectKind kind) {
    auto object = findObject(handle);
    // The kind stored in the object is checked before the unchecked cast, so a pen handle passed
    // as a brush yields null.
    if (!object || object->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

HGDIOBJ addStock(std::shared_ptr<Object> object) {
    // With the flag set, DeleteObject reports success without erasing the object,
    // SetPaletteEntries refuses to change it, and liveObjectCount leaves it out.
    object->stock = true;
    return addObject(std::move(object));
}

HGDIOBJ makeStock(int which) {
    switch (which) {
    case WHITE_BRUSH:
        return addStock(std::make_shared<BrushObject>(BS_SOLID, RGB(255, 255, 255)));
    case LTGRAY_BRUSH:
        return addStock(std::make_shared<BrushObject>(BS_SOLID, RGB(192, 192, 192)));
    case GRAY_BRUSH:
        return addStock(std::make_shared<BrushObject>(BS_SOLID, RGB(128, 128, 128)));
    case DKGRAY_BRUSH:
        return addStock(std::make_shared<BrushObject>(BS_SOLID, RGB(64, 64, 64)));
    case BLACK_BRUSH:
        return addStock(std::make_shared<BrushObject>(BS_SOLID, RGB(0, 0, 0)));
    case NULL_BRUSH:
        return addStock(std::make_shared<BrushObject>(BS_NULL, 0));
    case WHITE_PEN:
        return addStock(std::make_shared<PenObject>(PS_SOLID, 1, RGB(255, 255, 255)));
    case BLACK_PEN:
        return addStock(std::make_shared<PenObject>(PS_SOLID, 1, RGB(0, 0, 0)));
    case NULL_PEN:
        return addStock(std::make_shared<PenObject>(PS_NULL, 1, 0));
    // The default palette holds just the twenty static colours.
    case DEFAULT_PALETTE: {
        auto colours = staticSystemColours();
        return addStock(
            std::make_shared<PaletteObject>(std::vector<PALETTEENTRY>(colours.begin(), colours.end())));
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
        // The font handle comes from the font code, and it is marked stock only if that handle is
        // found in this table.
        HGDIOBJ font = makeStockFont(which);
        if (auto object = findObject(font)) object->stock = true;
        return font;
    }
    // Indices with no stock object, such as 9, give null; GetStockObject then leaves the slot
    // empty and tries again on the next call.
    default:
        return nullptr;
    }
}

} // namespace

HGDIOBJ addObject(std::shared_ptr<Object> object) {
    auto& t = table();
    // Serial 5 with a kind value of 2 gives 0x52. Serials start at 1 and only grow, so no handle
    // is ever 0 or handed out twice, and a deleted handle stays unknown. The kind is ORed in
    // unshifted, so its value must fit in the four low bits.
    std::uintptr_t value = (t.nextSerial++ << kKindBits) | static_cast<std::uintptr_t>(object->kind);
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<Object> findObject(HGDIOBJ handle) {
    if (!handle) return nullptr;
    auto& objects = table().objects;
    auto it = objects.find(key(handle));
    return it == objects.end() ? nullptr : it->second;
}

std::shared_ptr<BitmapObject> findBitmap(HGDIOBJ h) {
    return findAs<BitmapObject>(h, ObjectKind::Bitmap);
}
std::shared_ptr<BrushObject> findBrush(HGDIOBJ h) {
    return findAs<BrushObject>(h, ObjectKind::Brush);
}
std::shared_ptr<PenObject> findPen(HGDIOBJ h) {
    return findAs<PenObject>(h, ObjectKind::Pen);
}
std::shared_ptr<FontObject> findFont(HGDIOBJ h) {
    return findAs<FontObject>(h, ObjectKind::Font);
}
std::shared_ptr<PaletteObject> findPalette(HGDIOBJ h) {
    return findAs<PaletteObject>(h, ObjectKind::Palette);
}

std::size_t liveObjectCount() {
    return static_cast<std::size_t>(std::count_if(table().objects.begin(), table().objects.end(),
                                                  [](const auto& entry) { return !entry.second->stock; }));
}

// Entries are ordered red, green, blue, flags. CreateBitmap places the first ten at indices 0–9
// and the last ten at 246–255 of a 256-colour table.
std::span<const PALETTEENTRY, 20> staticSystemColours() {
    static constexpr std::array<PALETTEENTRY, 20> colours{{
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    }};
    return colours;
}

HFONT addFont(const LOGFONTA& logFont, std::shared_ptr<FontInstance> instance) {
    return static_cast<HFONT>(addObject(std::make_shared<FontObject>(logFont, std::move(instance))));
}

} // namespace platform::gdi

namespace platform {
std::shared_ptr<Surface> bitmapSurface(HBITMAP bitmap) {
    auto object = gdi::findBitmap(bitmap);
    // Null for any handle that is not a bitmap.
    return object ? object->surface : nullptr;
}
} // namespace platform

using namespace platform;
using namespace platform::gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only single-plane bitmaps of 1, 8 or 32 bits within the side and pixel-count limits are
    // made; anything else gives null.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<long long>(width) * height > kMaxBitmapPixels || planes != 1)
        return nullptr;
    PixelFormat format;
    switch (bitsPerPixel) {
    case 1:
        format = PixelFormat::Mono1;
        break;
    case 8:
        format = PixelFormat::Indexed8;
        break;
    case 32:
        format = PixelFormat::Rgb32;
        break;
    default:
        return nullptr;
    }
    auto surface = std::make_shared<Surface>(format, width, height);
    if (format == PixelFormat::Indexed8) {
        std::array<RGBQUAD, 256> colours{};
        auto statics = staticSystemColours();
        for (int i = 0; i < 20; ++i) {
            // i = 10 goes to index 246 and i = 19 to 255, and every other entry stays black. The
            // quads are built blue, green, red from the red-first palette entries.
            int index = i < 10 ? i : 236 + i;
            colours[static_cast<std::size_t>(index)] = {statics[static_cast<std::size_t>(i)].peBlue,
                                                        statics[static_cast<std::size_t>(i)].peGreen,
                                                        statics[static_cast<std::size_t>(i)].peRed, 0};
        }
        surface->setColourTable(colours);
    }
    if (bits) {
        // Rows of the caller's bits are top-down and padded to 16 bits.
        std::size_t rowBytes =
            static_cast<std::size_t>((width * static_cast<int>(bitsPerPixel) + 15) / 16 * 2);
        // Only the bytes that hold pixels are copied from each source row. Width 3 at 8 bits steps
        // 4 bytes through the source but copies 3; width 10 at 1 bit steps and copies 2.
        std::size_t copyBytes = static_cast<std::size_t>((width * static_cast<int>(bitsPerPixel) + 7) / 8);
        const auto* src = static_cast<const std::uint8_t*>(bits);
        for (int y = 0; y < height; ++y)
            std::memcpy(surface->row(y), src + rowBytes * static_cast<std::size_t>(y), copyBytes);
    }
    return static_cast<HBITMAP>(addObject(std::make_shared<BitmapObject>(std::move(surface))));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return static_cast<HBRUSH>(addObject(std::make_shared<BrushObject>(BS_SOLID, colour)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    // Dashed styles draw solid: nothing in the game relies on their pattern.
    if (style < PS_SOLID || style > PS_NULL) return nullptr;
    return static_cast<HPEN>(addObject(std::make_shared<PenObject>(style, std::max(width, 1), colour)));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // Only version 0x300 with at least one entry is taken. The entries are copied into a vector,
    // so the caller's block is not kept.
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
    const PALETTEENTRY* first = palette->palPalEntry;
    std::vector<PALETTEENTRY> entries(first, first + palette->palNumEntries);
    return static_cast<HPALETTE>(addObject(std::make_shared<PaletteObject>(std::move(entries))));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto object = findPalette(palette);
    if (!object) return 0;
    // A null buffer asks only for the entry count.
    if (!entries) return static_cast<UINT>(object->entries.size());
    if (start >= object->entries.size()) return 0;
    // The count is clamped to the entries after start: 256 entries with start 250 and count 10
    // copy 6.
    UINT n = std::min<UINT>(count, static_cast<UINT>(object->entries.size()) - start);
    std::copy_n(object->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    auto object = findPalette(palette);
    // Stock palettes cannot be changed; the result is the number of entries written.
    if (!object || object->stock || !entries || start >= object->entries.size()) return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(object->entries.size()) - start);
    std::copy_n(entries, n, object->entries.begin() + start);
    object->forgetNearest();
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
    auto object = findPalette(palette);
    if (!object) return CLR_INVALID;
    std::vector<RGBQUAD> quads;
    quads.reserve(object->entries.size());
    // Entries are reordered into blue-green-red quads for nearestColourIndex; an unknown palette
    // gives CLR_INVALID.
    for (const auto& e : object->entries)
        quads.push_back({e.peBlue, e.peGreen, e.peRed, 0});
    return static_cast<UINT>(nearestColourIndex(quads, pixelFromColorref(colour)));
}

HGDIOBJ GetStockObject(int which) {
    auto& t = table();
    if (which < 0 || which >= static_cast<int>(t.stock.size())) return nullptr;
    auto& slot = t.stock[static_cast<std::size_t>(which)];
    // Created on first request, then the same handle is returned on every later call for that
    // index.
    if (!slot) slot = makeStock(which);
    return slot;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto found = findObject(object);
    if (!found) return FALSE;
    // Stock objects report success but stay in the table.
    if (found->stock) return TRUE;
    // An object still selected into a DC stays; the caller must select it out first.
    if (found->selections > 0) return FALSE;
    // Erasing drops only the table's reference; shared pointers obtained earlier through the find
    // functions keep the object alive until they go.
    table().objects.erase(key(object));
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
    auto found = findObject(object);
    if (!found) return 0;
    switch (found->kind) {
    case ObjectKind::Bitmap: {
        auto& bitmap = static_cast<BitmapObject&>(*found);
        // A null buffer is a size query, and a buffer smaller than the record gives 0 and is left
        // untouched.
        if (!out) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        const Surface& s = *bitmap.surface;
        BITMAP bm{};
        bm.bmWidth = s.width();
        bm.bmHeight = s.height();
        // A DIB section reports its surface's real stride and bits. Other bitmaps report rows
        // padded to 16 bits, the same padding CreateBitmap expects of its input, and no bits
        // pointer. bmType stays 0.
        bm.bmWidthBytes = bitmap.dibSection ? s.stride() : (s.width() * s.bitsPerPixel() + 15) / 16 * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(s.bitsPerPixel());
        bm.bmBits = bitmap.dibSection ? bitmap.surface->bits().data() : nullptr;
        std::memcpy(out, &bm, sizeof bm);
        return sizeof(BITMAP);
    }
    case ObjectKind::Palette: {
        if (!out) return sizeof(WORD);
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        // A palette's record is just its entry count, written as one WORD.
        WORD count = static_cast<WORD>(static_cast<PaletteObject&>(*found).entries.size());
        std::memcpy(out, &count, sizeof count);
        return sizeof(WORD);
    }
    case ObjectKind::Brush: {
        if (!out) return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        auto& brush = static_cast<BrushObject&>(*found);
        // The hatch is always reported as 0.
        LOGBRUSH lb{brush.style, brush.colour, 0};
        std::memcpy(out, &lb, sizeof lb);
        return sizeof(LOGBRUSH);
    }
    case ObjectKind::Font: {
        if (!out) return sizeof(LOGFONTA);
        if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
        std::memcpy(out, &static_cast<FontObject&>(*found).logFont, sizeof(LOGFONTA));
        return sizeof(LOGFONTA);
    }
    case ObjectKind::Pen:
        // Pens have no record here and always give 0.
        return 0;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ object) {
    auto found = findObject(object);
    if (!found) return 0;
    // Handles not in the table, deleted ones included, give 0.
    switch (found->kind) {
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Palette:
        return OBJ_PAL;
    }
    return 0;
}
