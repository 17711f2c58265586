// The row-at-a-time drawing paths against the per-pixel reference: every case draws once each way
// on the same random surfaces (fixed seeds) and must leave exactly the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_rows.h"

namespace {

using platform::PixelFormat;
using platform::Surface;

struct Spec {
    PixelFormat format = PixelFormat::Indexed8;
    bool topDown = false;
    int table = 0; // which random colour table an indexed surface gets (kGameLikeTable: see below)
};

// A random table with black first and white last, as the game's palettes have them.
constexpr int kGameLikeTable = 2;

std::vector<RGBQUAD> randomTable(int which) {
    std::mt19937 rng(static_cast<unsigned>(1000 + which));
    std::vector<RGBQUAD> t(256);
    for (auto& q : t)
        q = RGBQUAD{static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), 0};
    if (which == kGameLikeTable) {
        t.front() = RGBQUAD{0, 0, 0, 0};
        t.back() = RGBQUAD{255, 255, 255, 0};
    }
    return t;
}

// A bitmap of random bytes (padding and a 32-bit pixel's fourth byte included) in a memory DC, or
// seen through a window-like DC with an origin and a clip.
class Canvas {
  public:
    Canvas(const Spec& spec, int width, int height, unsigned seed, bool windowLike = false) {
        surface_ = std::make_shared<Surface>(spec.format, width, height, spec.topDown);
        if (spec.format == PixelFormat::Indexed8) surface_->setColourTable(randomTable(spec.table));
        std::mt19937 rng(seed);
        for (auto& b : surface_->bits())
            b = static_cast<std::uint8_t>(rng());
        bitmap_ = static_cast<HBITMAP>(
            platform::gdi::addObject(std::make_shared<platform::gdi::BitmapObject>(surface_)));
        if (windowLike) {
            dc_ = platform::createSurfaceDC(
                platform::SurfaceTarget{surface_, {3, 2}, {2, 1, width - 3, height - 2}, {}}, nullptr);
        } else {
            dc_ = CreateCompatibleDC(nullptr);
            old_ = SelectObject(dc_, bitmap_);
        }
        SetTextColor(dc_, RGB(200, 30, 90));
        SetBkColor(dc_, RGB(10, 220, 140));
        brush_ = CreateSolidBrush(RGB(77, 150, 33));
        oldBrush_ = SelectObject(dc_, brush_);
        pen_ = CreatePen(PS_SOLID, 1, RGB(240, 16, 128));
        oldPen_ = SelectObject(dc_, pen_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldPen_);
        if (old_) SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(brush_);
        DeleteObject(pen_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    Surface& surface() const { return *surface_; }
    std::vector<std::uint8_t> bytes() const { return {surface_->bits().begin(), surface_->bits().end()}; }

  private:
    std::shared_ptr<Surface> surface_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    HBRUSH brush_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
    HPEN pen_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
};

constexpr int kDestWidth = 37, kDestHeight = 23, kSourceWidth = 29, kSourceHeight = 19;

struct Case {
    std::string name;
    Spec dest;
    std::optional<Spec> source; // none: the case draws within the destination only
    bool windowLike = false;
    std::function<void(HDC dest, HDC source)> draw;
    int width = kDestWidth; // 40 gives 8-bit rows without padding
};

// The destination's bytes after the case, drawn the fast way or the reference way.
std::vector<std::uint8_t> drawn(const Case& c, unsigned seed, bool reference) {
    Canvas dest(c.dest, c.width, kDestHeight, seed, c.windowLike);
    std::optional<Canvas> source;
    if (c.source) source.emplace(*c.source, kSourceWidth, kSourceHeight, seed + 1);
    platform::gdi::setReferencePathOnly(reference);
    c.draw(dest.dc(), source ? source->dc() : dest.dc());
    platform::gdi::setReferencePathOnly(false);
    return dest.bytes();
}

void expectSameBothWays(const std::vector<Case>& cases) {
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++seed;
        std::vector<std::uint8_t> before = Canvas(c.dest, c.width, kDestHeight, seed).bytes();
        auto fast = drawn(c, seed, false);
        auto reference = drawn(c, seed, true);
        ASSERT_EQ(fast.size(), reference.size());
        std::size_t differ = 0;
        while (differ < fast.size() && fast[differ] == reference[differ])
            ++differ;
        EXPECT_EQ(differ, fast.size()) << "first differing byte " << differ;
        // On a monochrome picture an operation may leave every bit as it was: a colour source gives
        // 1 bits only where it has the background colour, which random pixels seldom do, and the
        // pen or brush may be the very bit an operation keeps.
        if (c.dest.format != PixelFormat::Mono1) {
            EXPECT_TRUE(reference != before) << "the case draws nothing";
        }
    }
}

const char* formatName(PixelFormat f) {
    return f == PixelFormat::Mono1 ? "1" : f == PixelFormat::Indexed8 ? "8" : "32";
}

struct Rop {
    const char* name;
    DWORD code;
};
constexpr Rop kSourceRops[] = {
    {"SRCCOPY", SRCCOPY},     {"SRCAND", SRCAND},           {"SRCPAINT", SRCPAINT},
    {"SRCINVERT", SRCINVERT}, {"NOTSRCCOPY", NOTSRCCOPY},   {"MERGECOPY", MERGECOPY},
    {"DSna", 0x00220326},     {"SRCERASE", SRCERASE},       {"MERGEPAINT", MERGEPAINT},
    {"PATPAINT", PATPAINT},   {"NOTSRCERASE", NOTSRCERASE},
};

struct Geometry {
    const char* name;
    int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight; // sourceWidth 0: a BitBlt
};
constexpr Geometry kGeometries[] = {
    {"odd offsets", 3, 2, 21, 13, 5, 1, 0, 0},
    {"clipped by the destination", -4, -3, 30, 20, 0, 0, 0, 0},
    {"source runs out", 10, 5, 25, 15, 9, 7, 0, 0},
    {"source starts outside", 0, 0, 37, 23, -3, -2, 0, 0},
    {"stretched twice", 1, 1, 28, 18, 2, 3, 14, 9},
    {"stretched three and four times", 2, 2, 30, 20, 0, 0, 10, 5},
    {"mirrored", 30, 0, -25, 20, 1, 1, 25, 20},
    {"shrunk", 4, 3, 10, 7, 0, 0, 25, 17},
};

void blit(HDC dest, HDC source, const Geometry& g, DWORD rop) {
    if (g.sourceWidth == 0)
        BitBlt(dest, g.x, g.y, g.width, g.height, source, g.sourceX, g.sourceY, rop);
    else
        StretchBlt(dest, g.x, g.y, g.width, g.height, source, g.sourceX, g.sourceY, g.sourceWidth,
                   g.sourceHeight, rop);
}

// A sprite put down as the game puts one: its black background masked out of dest, the rest or-ed
// in; in one pass where the platform takes it, else by a mask made from the sheet, SRCAND and
// SRCPAINT.
void maskedSprite(HDC dest, int x, int y, int width, int height, HDC sheet, int sourceX, int sourceY) {
    SetBkColor(sheet, RGB(0, 0, 0));
    SetTextColor(dest, RGB(0, 0, 0));
    SetBkColor(dest, RGB(255, 255, 255));
    if (platform::gdi::maskAndPaintBlit(dest, x, y, width, height, sheet, sourceX, sourceY)) return;
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HDC mask = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mask, bitmap);
    BitBlt(mask, 0, 0, width, height, sheet, sourceX, sourceY, SRCCOPY);
    BitBlt(dest, x, y, width, height, mask, 0, 0, SRCAND);
    BitBlt(dest, x, y, width, height, sheet, sourceX, sourceY, SRCPAINT);
    SelectObject(mask, old);
    DeleteDC(mask);
    DeleteObject(bitmap);
}

// A source's and a destination's formats.
struct FormatPair {
    Spec source, dest;
    const char* name;
};

TEST(GdiFastPath, BlitsBetweenSurfacesMatchTheReference) {
    const FormatPair pairs[] = {
        {{PixelFormat::Indexed8, false, 0}, {PixelFormat::Indexed8, false, 0}, "8 to 8, one table"},
        {{PixelFormat::Indexed8, false, 1}, {PixelFormat::Indexed8, false, 0}, "8 to 8, another table"},
        {{PixelFormat::Indexed8, false, 0}, {PixelFormat::Rgb32, false, 0}, "8 to 32"},
        {{PixelFormat::Rgb32, false, 0}, {PixelFormat::Rgb32, false, 0}, "32 to 32"},
        {{PixelFormat::Mono1, false, 0}, {PixelFormat::Indexed8, false, 0}, "1 to 8"},
        {{PixelFormat::Mono1, false, 0}, {PixelFormat::Rgb32, false, 0}, "1 to 32"},
        {{PixelFormat::Rgb32, false, 0}, {PixelFormat::Indexed8, false, 0}, "32 to 8"},
        {{PixelFormat::Indexed8, false, 0}, {PixelFormat::Mono1, false, 0}, "8 to 1"},
        {{PixelFormat::Mono1, false, 0}, {PixelFormat::Mono1, false, 0}, "1 to 1"},
    };
    std::vector<Case> cases;
    int variant = 0;
    for (const FormatPair& pair : pairs)
        for (const Geometry& g : kGeometries)
            for (const Rop& rop : kSourceRops) {
                Spec source = pair.source, dest = pair.dest;
                // Every mix of bottom-up and top-down rows comes round.
                source.topDown = (variant & 1) != 0;
                dest.topDown = (variant & 2) != 0;
                ++variant;
                cases.push_back({std::string(pair.name) + ", " + g.name + ", " + rop.name +
                                     (source.topDown ? ", top-down source" : "") +
                                     (dest.topDown ? ", top-down destination" : ""),
                                 dest, source, false, [g, rop](HDC d, HDC s) { blit(d, s, g, rop.code); }});
            }
    expectSameBothWays(cases);
}

// A sprite drawn over a picture through a 1-bit mask made from its background colour (black): the
// mask's 1 bits keep the picture, its 0 bits clear it, then the sprite's own pixels are or-ed in.
// Each case makes its mask, or takes it from a mask sheet at columns not on a byte boundary.
TEST(GdiFastPath, MaskedSpritesMatchTheReference) {
    struct Sprite {
        const char* name;
        int x, y, width, height, sourceX, sourceY;
    };
    const Sprite sprites[] = {
        {"16 x 16 inside", 5, 3, 16, 16, 0, 0},    {"odd width, source at odd columns", 2, 1, 13, 9, 3, 2},
        {"one pixel wide", 30, 4, 1, 11, 7, 0},    {"nine wide at column 7", 7, 7, 9, 10, 9, 5},
        {"negative origin", -5, -3, 17, 12, 1, 1}, {"clipped at the right and bottom", 28, 15, 16, 16, 4, 2},
        {"wider than a word", 1, 2, 33, 14, 0, 3},
    };
    // Black, the sprite's background, over a regular part of the sheet and all of a block whose
    // rows hold runs of it longer than a word.
    auto blackenBackground = [](HDC sheet) {
        Surface& s = *platform::dcSurface(sheet);
        const std::uint32_t black = s.valueForColour(0);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if ((x * 3 + y * 5) % 7 < 3 || (x >= 2 && x < 22 && y >= 1 && y < 7)) s.setValue(x, y, black);
    };
    struct Method {
        const char* name;
        // Draws the sprite's mask and picture onto dest from the sheet (its background black).
        std::function<void(HDC dest, HDC sheet, const Sprite&)> draw;
    };
    auto withMask = [](int width, int height, auto use) {
        HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
        HDC mask = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mask, bitmap);
        use(mask);
        SelectObject(mask, old);
        DeleteDC(mask);
        DeleteObject(bitmap);
    };
    // The mask made from the sheet with maskRop, put down with step, then the sprite or-ed in.
    auto madeMask = [withMask](DWORD maskRop, DWORD step) {
        return [withMask, maskRop, step](HDC dest, HDC sheet, const Sprite& c) {
            withMask(c.width, c.height, [&](HDC mask) {
                SetBkColor(sheet, RGB(0, 0, 0));
                BitBlt(mask, 0, 0, c.width, c.height, sheet, c.sourceX, c.sourceY, maskRop);
                SetTextColor(dest, RGB(0, 0, 0));
                SetBkColor(dest, RGB(255, 255, 255));
                BitBlt(dest, c.x, c.y, c.width, c.height, mask, 0, 0, step);
                BitBlt(dest, c.x, c.y, c.width, c.height, sheet, c.sourceX, c.sourceY, SRCPAINT);
            });
        };
    };
    const Method methods[] = {
        {"mask, SRCAND, SRCPAINT", madeMask(SRCCOPY, SRCAND)},
        // The reference way makes the three blits; so does the fast way where the pass declines.
        {"in one pass",
         [](HDC dest, HDC sheet, const Sprite& c) {
             maskedSprite(dest, c.x, c.y, c.width, c.height, sheet, c.sourceX, c.sourceY);
         }},
        {"inverted mask, the 0x22 step, SRCPAINT", madeMask(NOTSRCCOPY, 0x00220326)},
        {"from a mask sheet at odd columns",
         [withMask](HDC dest, HDC sheet, const Sprite& c) {
             Surface& s = *platform::dcSurface(sheet);
             withMask(s.width(), s.height(), [&](HDC maskSheet) {
                 SetBkColor(sheet, RGB(0, 0, 0));
                 BitBlt(maskSheet, 0, 0, s.width(), s.height(), sheet, 0, 0, SRCCOPY);
                 // One sprite's mask cut from the sheet's, then used from both.
                 withMask(c.width + 3, c.height, [&](HDC mask) {
                     PatBlt(mask, 0, 0, c.width + 3, c.height, WHITENESS);
                     BitBlt(mask, 3, 0, c.width, c.height, maskSheet, c.sourceX, c.sourceY, SRCCOPY);
                     SetTextColor(dest, RGB(0, 0, 0));
                     SetBkColor(dest, RGB(255, 255, 255));
                     BitBlt(dest, c.x, c.y, c.width, c.height, mask, 3, 0, SRCAND);
                     BitBlt(dest, c.x + 1, c.y, c.width, c.height, maskSheet, c.sourceX, c.sourceY, SRCAND);
                 });
             });
             BitBlt(dest, c.x, c.y, c.width, c.height, sheet, c.sourceX, c.sourceY, SRCPAINT);
         }},
    };
    const FormatPair pairs[] = {
        {{PixelFormat::Indexed8, false, 0}, {PixelFormat::Indexed8, false, 0}, "8 onto 8, one table"},
        {{PixelFormat::Indexed8, true, 1}, {PixelFormat::Indexed8, false, 0}, "8 onto 8, another table"},
        // The mask keeps every bit and the background ors in none: background stretches are passed over.
        {{PixelFormat::Indexed8, false, kGameLikeTable},
         {PixelFormat::Indexed8, false, kGameLikeTable},
         "8 onto 8, black first and white last"},
        {{PixelFormat::Indexed8, false, 0}, {PixelFormat::Rgb32, true, 0}, "8 onto 32"},
        {{PixelFormat::Rgb32, false, 0}, {PixelFormat::Rgb32, false, 0}, "32 onto 32"},
    };
    std::vector<Case> cases;
    for (const FormatPair& pair : pairs)
        for (const Method& method : methods)
            for (const Sprite& sprite : sprites)
                cases.push_back({std::string(pair.name) + ", " + method.name + ", " + sprite.name, pair.dest,
                                 pair.source, false, [method, sprite, blackenBackground](HDC d, HDC s) {
                                     blackenBackground(s);
                                     method.draw(d, s, sprite);
                                 }});
    expectSameBothWays(cases);
}

// Sprites from two sheets in turn, one of them given new colours between its sprites: the one-pass
// way keeps what it worked out for each sheet, and must not use it once the sheet's colours change.
TEST(GdiFastPath, MaskedSpritesFromSheetsInTurnFollowTheirColours) {
    auto drawAll = [](bool reference) {
        Canvas dest(Spec{PixelFormat::Indexed8, false, kGameLikeTable}, kDestWidth, kDestHeight, 3);
        Canvas first(Spec{PixelFormat::Indexed8, false, kGameLikeTable}, kSourceWidth, kSourceHeight, 4);
        Canvas second(Spec{PixelFormat::Indexed8, false, 1}, kSourceWidth, kSourceHeight, 5);
        platform::gdi::setReferencePathOnly(reference);
        auto sprite = [&](HDC sheet, int x, int y) { maskedSprite(dest.dc(), x, y, 12, 10, sheet, 2, 3); };
        for (int round = 0; round < 3; ++round) {
            sprite(first.dc(), 2 + 10 * round, 1);
            sprite(second.dc(), 3 + 10 * round, 11);
            // New colours for the first sheet, its background and the mask's colours as they were:
            // only its other colours map differently.
            std::vector<RGBQUAD> colours = randomTable(round + 5);
            colours.front() = RGBQUAD{0, 0, 0, 0};
            colours.back() = RGBQUAD{255, 255, 255, 0};
            first.surface().setColourTable(colours);
        }
        platform::gdi::setReferencePathOnly(false);
        return dest.bytes();
    };
    EXPECT_EQ(drawAll(false), drawAll(true));
}

// The same sprite again and again while its sheet's pixels change in between (a pixel of its last
// row, a whole row set to index 0, all of it) and from a sheet made anew in place of a deleted one:
// the one-pass way keeps each sprite's folded pixels, and must not use them once the sheet's differ.
TEST(GdiFastPath, MaskedSpritesFollowTheirSheetsPixels) {
    auto drawAll = [](bool reference) {
        Canvas dest(Spec{PixelFormat::Indexed8, false, kGameLikeTable}, kDestWidth, kDestHeight, 3);
        auto sheet =
            std::make_unique<Canvas>(Spec{PixelFormat::Indexed8, false, 1}, kSourceWidth, kSourceHeight, 4);
        platform::gdi::setReferencePathOnly(reference);
        auto sprite = [&](int x, int y) { maskedSprite(dest.dc(), x, y, 11, 9, sheet->dc(), 3, 2); };
        const std::function<void()> changes[] = {
            [&] { sheet->surface().setValue(13, 10, sheet->surface().value(13, 10) ^ 0x5A); },
            [&] {
                for (int x = 0; x < kSourceWidth; ++x)
                    sheet->surface().setValue(x, 5, 0);
            },
            [&] {
                for (auto& b : sheet->surface().bits())
                    b = static_cast<std::uint8_t>(b * 7 + 1);
            },
            [&] {
                sheet.reset();
                sheet = std::make_unique<Canvas>(Spec{PixelFormat::Indexed8, false, 1}, kSourceWidth,
                                                 kSourceHeight, 9);
            },
        };
        int x = 0;
        for (const auto& change : changes) {
            sprite(x, 2);
            change();
            sprite(x + 1, 12);
            x += 9;
        }
        platform::gdi::setReferencePathOnly(false);
        return dest.bytes();
    };
    EXPECT_EQ(drawAll(false), drawAll(true));
}

TEST(GdiFastPath, BlitsWithinOneSurfaceMatchTheReference) {
    const Geometry moves[] = {
        {"down and right", 5, 4, 20, 12, 3, 2, 0, 0},    {"up and left", 3, 2, 20, 12, 5, 4, 0, 0},
        {"right in its rows", 6, 3, 20, 12, 2, 3, 0, 0}, {"left in its rows", 2, 3, 20, 12, 6, 3, 0, 0},
        {"down, clipped", 4, 10, 40, 20, 0, 0, 0, 0},    {"stretched over itself", 2, 2, 30, 18, 0, 0, 15, 9},
    };
    const Rop rops[] = {
        {"SRCCOPY", SRCCOPY}, {"SRCAND", SRCAND}, {"SRCINVERT", SRCINVERT}, {"NOTSRCCOPY", NOTSRCCOPY}};
    std::vector<Case> cases;
    for (PixelFormat f : {PixelFormat::Mono1, PixelFormat::Indexed8, PixelFormat::Rgb32})
        for (bool topDown : {false, true})
            for (const Geometry& g : moves)
                for (const Rop& rop : rops)
                    cases.push_back({std::string(formatName(f)) + " bits, " + g.name + ", " + rop.name +
                                         (topDown ? ", top-down" : ""),
                                     Spec{f, topDown, 0}, std::nullopt, false,
                                     [g, rop](HDC d, HDC) { blit(d, d, g, rop.code); }});
    expectSameBothWays(cases);
}

TEST(GdiFastPath, PatternsFillsAndLinesMatchTheReference) {
    struct Draw {
        std::string name;
        std::function<void(HDC)> draw;
    };
    auto rect = [](int l, int t, int r, int b) { return RECT{l, t, r, b}; };
    std::vector<Draw> draws = {
        {"PATCOPY", [](HDC d) { PatBlt(d, 3, 2, 27, 15, PATCOPY); }},
        {"PATINVERT clipped", [](HDC d) { PatBlt(d, -5, -1, 30, 40, PATINVERT); }},
        {"DSTINVERT", [](HDC d) { PatBlt(d, 1, 5, 33, 9, DSTINVERT); }},
        {"BLACKNESS", [](HDC d) { PatBlt(d, 7, 0, 3, 23, BLACKNESS); }},
        {"WHITENESS", [](HDC d) { PatBlt(d, 25, 15, 20, 20, WHITENESS); }},
        {"PatBlt mirrored", [](HDC d) { PatBlt(d, 30, 20, -17, -11, PATINVERT); }},
        {"FillRect",
         [rect](HDC d) {
             RECT r = rect(3, 1, 32, 20);
             FillRect(d, &r, static_cast<HBRUSH>(GetCurrentObject(d, OBJ_BRUSH)));
         }},
        {"FillRect clipped",
         [rect](HDC d) {
             RECT r = rect(-9, 11, 50, 40);
             FillRect(d, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
         }},
        {"FillRect, narrow fills 1 to 10 wide, clipped at both sides",
         [rect](HDC d) {
             for (int w = 1; w <= 10; ++w) {
                 RECT r = rect(w * 5 - 9, w, w * 6 - 9, w + 13);
                 FillRect(d, &r, static_cast<HBRUSH>(GetCurrentObject(d, OBJ_BRUSH)));
             }
             for (RECT r : {rect(-3, 20, 4, 26), rect(35, 20, 42, 26)})
                 FillRect(d, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
         }},
        {"InvertRect",
         [rect](HDC d) {
             RECT r = rect(5, -3, 36, 14);
             InvertRect(d, &r);
         }},
        {"FrameRect",
         [rect](HDC d) {
             RECT r = rect(2, 2, 31, 19);
             FrameRect(d, &r, static_cast<HBRUSH>(GetCurrentObject(d, OBJ_BRUSH)));
         }},
        {"Rectangle", [](HDC d) { Rectangle(d, 1, 3, 35, 30); }},
        {"Ellipse", [](HDC d) { Ellipse(d, -2, 1, 30, 21); }},
        {"surface fill", [](HDC d) { platform::dcSurface(d)->fill(0x00C0FFEE); }},
        {"opaque text", [](HDC d) { TextOutA(d, -3, 4, "Qorv 1942", 9); }},
        {"transparent text, cut at both edges",
         [](HDC d) {
             SetBkMode(d, TRANSPARENT);
             SetTextColor(d, RGB(255, 0, 0));
             TextOutA(d, -5, -7, "Wm@ 1942 Wm@ 1942 Wm@", 21);
         }},
        {"transparent text, every glyph whole",
         [](HDC d) {
             SetBkMode(d, TRANSPARENT);
             SetTextColor(d, RGB(20, 240, 60));
             TextOutA(d, 2, 3, "Wm@ 19", 6);
         }},
        {"checker pixels",
         [](HDC d) {
             platform::gdi::setCheckerPixels(d, RECT{3, 2, 30, 19}, RGB(192, 192, 192));
         }},
        {"checker pixels clipped, odd corner",
         [](HDC d) {
             platform::gdi::setCheckerPixels(d, RECT{-5, -3, 50, 40}, RGB(0, 0, 255));
         }},
    };
    for (int rop2 : {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_MASKPEN, R2_MERGENOTPEN})
        draws.push_back({"lines, R2 " + std::to_string(rop2), [rop2](HDC d) {
                             SetROP2(d, rop2);
                             const POINT points[] = {{1, 2},   {33, 2}, {33, 20}, {-4, 20}, {-4, 5},
                                                     {30, 40}, {30, 9}, {6, 9},   {6, 9},   {12, -5}};
                             Polyline(d, points, static_cast<int>(std::size(points)));
                         }});
    std::vector<Case> cases;
    for (PixelFormat f : {PixelFormat::Mono1, PixelFormat::Indexed8, PixelFormat::Rgb32})
        for (bool windowLike : {false, true})
            for (int width : {kDestWidth, 40})
                for (const Draw& draw : draws)
                    cases.push_back({std::string(formatName(f)) + " bits, " + draw.name +
                                         (windowLike ? ", through a clipped window DC" : "") + ", " +
                                         std::to_string(width) + " wide",
                                     Spec{f, windowLike != (width == 40), 0}, std::nullopt, windowLike,
                                     [draw](HDC d, HDC) { draw.draw(d); }, width});
    expectSameBothWays(cases);
}

TEST(GdiFastPath, BlitsThroughAClippedWindowDCMatchTheReference) {
    std::vector<Case> cases;
    for (PixelFormat from : {PixelFormat::Mono1, PixelFormat::Indexed8, PixelFormat::Rgb32})
        for (const Geometry& g : kGeometries)
            for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT})
                cases.push_back({std::string(formatName(from)) + " to a window, " + g.name + ", rop " +
                                     std::to_string(rop),
                                 Spec{PixelFormat::Rgb32, true, 0}, Spec{from, false, 0}, true,
                                 [g, rop](HDC d, HDC s) { blit(d, s, g, rop); }});
    expectSameBothWays(cases);
}

TEST(GdiFastPath, CompositionMatchesTheReference) {
    for (PixelFormat from : {PixelFormat::Mono1, PixelFormat::Indexed8, PixelFormat::Rgb32})
        for (POINT at : {POINT{-3, -2}, POINT{5, 4}, POINT{20, 12}}) {
            SCOPED_TRACE(std::string(formatName(from)) + " bits at " + std::to_string(at.x) + ", " +
                         std::to_string(at.y));
            std::vector<std::uint8_t> results[2];
            for (bool reference : {false, true}) {
                Canvas desktop(Spec{PixelFormat::Rgb32, true, 0}, kDestWidth, kDestHeight, 7);
                Canvas window(Spec{from, false, 0}, kSourceWidth, kSourceHeight, 8);
                platform::gdi::setReferencePathOnly(reference);
                platform::gdi::copyColours(desktop.surface(), at.x, at.y, window.surface());
                platform::gdi::setReferencePathOnly(false);
                results[reference] = desktop.bytes();
            }
            EXPECT_EQ(results[0], results[1]);
        }
}

TEST(GdiFastPath, DesktopCompositionMatchesTheReference) {
    // Overlapping pictures of every format, some hanging over the desktop's edges.
    const struct {
        Spec spec;
        int x, y, width, height;
    } windows[] = {
        {{PixelFormat::Rgb32, true, 0}, 3, 2, 20, 12},    {{PixelFormat::Indexed8, false, 0}, -5, 8, 17, 9},
        {{PixelFormat::Mono1, false, 0}, 12, -3, 13, 30}, {{PixelFormat::Rgb32, false, 0}, 30, 15, 20, 20},
        {{PixelFormat::Rgb32, true, 0}, 9, 6, 5, 4},
    };
    std::vector<std::unique_ptr<Canvas>> pictures;
    std::vector<platform::gdi::Layer> layers;
    unsigned seed = 40;
    for (const auto& w : windows) {
        pictures.push_back(std::make_unique<Canvas>(w.spec, w.width, w.height, ++seed));
        layers.push_back({&pictures.back()->surface(), w.x, w.y});
    }
    std::vector<std::uint8_t> results[2];
    for (bool reference : {false, true}) {
        Canvas desktop(Spec{PixelFormat::Rgb32, true, 0}, kDestWidth, kDestHeight, 7);
        platform::gdi::setReferencePathOnly(reference);
        platform::gdi::composeLayers(desktop.surface(), 0x00408080, layers);
        platform::gdi::setReferencePathOnly(false);
        results[reference] = desktop.bytes();
    }
    EXPECT_TRUE(results[0] == results[1]);
}

TEST(GdiFastPath, ASolidFillWithoutABrushLeavesWhatTheBrushsFillLeaves) {
    // Plain, palette-relative and palette-index colours; rectangles inside, cut by the clip on every
    // side, narrow, and empty.
    const COLORREF colours[] = {RGB(77, 150, 33), 0x02FF0000, 0x0214CC14, 0x01000005, RGB(255, 255, 255)};
    const RECT rects[] = {{3, 1, 32, 20}, {-9, -4, 50, 40}, {35, 2, 36, 22}, {4, 5, 9, 6}, {8, 8, 8, 12}};
    unsigned seed = 60;
    for (PixelFormat f : {PixelFormat::Mono1, PixelFormat::Indexed8, PixelFormat::Rgb32})
        for (bool windowLike : {false, true})
            for (COLORREF colour : colours)
                for (const RECT& r : rects) {
                    SCOPED_TRACE(std::string(formatName(f)) + (windowLike ? ", window DC" : ", memory DC") +
                                 ", colour " + std::to_string(colour) + ", rect " + std::to_string(r.left) +
                                 "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                                 std::to_string(r.bottom));
                    ++seed;
                    Canvas withBrush(Spec{f, false, 0}, kDestWidth, kDestHeight, seed, windowLike);
                    Canvas direct(Spec{f, false, 0}, kDestWidth, kDestHeight, seed, windowLike);
                    HBRUSH brush = CreateSolidBrush(colour);
                    EXPECT_EQ(FillRect(withBrush.dc(), &r, brush), 1);
                    DeleteObject(brush);
                    EXPECT_EQ(platform::gdi::fillSolidRect(direct.dc(), r, colour), 1);
                    EXPECT_TRUE(withBrush.bytes() == direct.bytes());
                }
    EXPECT_EQ(platform::gdi::fillSolidRect(nullptr, RECT{0, 0, 4, 4}, 0), 0);
}

} // namespace
