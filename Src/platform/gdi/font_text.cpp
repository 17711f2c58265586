/*
 * Draws and measures cp932 text with FreeType in place of the GDI font and text calls. A LOGFONTA
 * is mapped by face name, or else by pitch and family, to one of four IPA font files found in a
 * list of folders. FontLibrary loads each file once, and FaceFile caches monochrome glyphs, both
 * as pixels and as runs, per codepoint and pixel size. splitChars turns text into characters,
 * advanceOf measures them (half an em a byte for fixed pitch), and drawLine inks glyphs,
 * background and underlines into the DC's surface within its clip and parts. TextOutA and
 * DrawTextA place lines and call drawLine, while the metrics calls only read the FontInstance.
 */
#include "platform/gdi/font_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pixel_rows.h"
#include "platform/gdi/rect.h"
#include "platform/sys/cp932.h"

namespace platform {
namespace gdi {

// One rendered glyph at one pixel size, kept in two forms that hold the same ink.
struct Glyph {
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;                  // proportional advance in pixels
    std::vector<std::uint8_t> pixels; // one byte a pixel, 1 = ink: what the reference path reads
    // The same ink as runs of columns [from, to) of a row, row by row: what inking visits.
    struct Run {
        int row = 0, from = 0, to = 0;
    };
    std::vector<Run> runs;
};

// Owns one FT_Face and releases it on destruction; copying is deleted because two owners would
// both call FT_Done_Face.
class FaceFile {
  public:
    explicit FaceFile(FT_Face face) : face_(face) {}
    ~FaceFile() { FT_Done_Face(face_); }
    FaceFile(const FaceFile&) = delete;
    FaceFile& operator=(const FaceFile&) = delete;

    // The key puts the codepoint in the high 32 bits and the size in the low 32, so each size of a
    // character is cached apart. A load or sizing failure still caches an empty glyph (no ink,
    // advance 0) and is not retried. The size is set on every miss because one face serves all
    // sizes.
    const Glyph& glyph(char32_t codepoint, int em) {
        const std::uint64_t key =
            static_cast<std::uint64_t>(codepoint) << 32 | static_cast<std::uint32_t>(em);
        auto it = glyphs_.find(key);
        if (it != glyphs_.end()) return it->second;
        Glyph g;
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(em)) == 0 &&
            FT_Load_Char(face_, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot slot = face_->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            // The advance is 26.6 fixed point, rounded to whole pixels: 1000 gives (1000 + 32) >>
            // 6 = 16.
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g.pixels.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
            for (int y = 0; y < g.rows; ++y) {
                // Rows are walked by pitch, which may be negative, hence the signed offset.
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                std::uint8_t* ink = g.pixels.data() + static_cast<std::size_t>(y * g.width);
                for (int x = 0; x < g.width; ++x)
                    ink[x] = (bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                                  : row[x] >= 128)
                                 ? 1
                                 : 0;
                // Runs are built in row order with rising columns, which inkGlyph relies on when
                // it skips and stops early.
                for (int x = 0; x < g.width;) {
                    if (ink[x] == 0) {
                        ++x;
                        continue;
                    }
                    const int from = x;
                    while (x < g.width && ink[x] != 0)
                        ++x;
                    g.runs.push_back({y, from, x});
                }
            }
        }
        return glyphs_.emplace(key, std::move(g)).first->second;
    }

    // The ascent of a cell of height em, from the font's own ascender and descender.
    int ascentFor(int em) const {
        // FreeType's descender is negative, so it is negated to get a depth. For em 16 with
        // ascender 880 and descender -120 the ascent is round(16 * 880 / 1000) = 14; a face with
        // no vertical extent falls back to 7/8 of the em.
        double asc = face_->ascender;
        double desc = -static_cast<double>(face_->descender);
        if (asc + desc <= 0) return em * 7 / 8;
        return static_cast<int>(std::lround(em * asc / (asc + desc)));
    }

  private:
    FT_Face face_;
    // Node-based: a glyph handed out stays where it is as others are added.
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Holds the one FreeType library and every face loaded from it. If initialisation fails, library_
// stays null and every face request then fails.
class FontLibrary {
  public:
    FontLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FontLibrary() {
        // The faces are destroyed before the library, since FT_Done_FreeType would otherwise free
        // faces that their FaceFile objects still close later.
        files_.clear();
        if (library_) FT_Done_FreeType(library_);
    }
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face of a font file, loaded once; null when it cannot be loaded.
    FaceFile* face(const std::filesystem::path& path) {
        // Failures are cached too, as a null entry, so the message about a missing file prints
        // once per path.
        auto it = files_.find(path.string());
        if (it != files_.end()) return it->second.get();
        std::unique_ptr<FaceFile> file;
        FT_Face face = nullptr;
        if (library_ && !path.empty() && FT_New_Face(library_, path.c_str(), 0, &face) == 0)
            file = std::make_unique<FaceFile>(face);
        else
            std::fprintf(stderr, "qorv: cannot load the font %s (the IPA fonts, package fonts-ipafont)\n",
                         path.empty() ? "file" : path.c_str());
        return files_.emplace(path.string(), std::move(file)).first->second.get();
    }

  private:
    FT_Library library_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FaceFile>> files_;
};

// A function-local static, built on first use and shared by every font.
FontLibrary& fontLibrary() {
    static FontLibrary library;
    return library;
}

// The state one created font draws and measures with, built by makeInstance from a LOGFONTA.
struct FontInstance {
    FaceFile* face = nullptr; // null when the font file is missing: text then measures but draws nothing
    int em = 16;
    int ascent = 14;
    bool fixed = true;
    bool bold = false;
    bool underline = false;

    // The width of a one-byte character in a fixed-pitch font, rounded up: em 15 gives 8.
    int halfWidth() const { return (em + 1) / 2; }
};

namespace {

enum class FontFile { Gothic, PGothic, Mincho, PMincho };

const char* fileName(FontFile f) {
    switch (f) {
    case FontFile::Gothic:
        return "ipag.ttf";
    case FontFile::PGothic:
        return "ipagp.ttf";
    case FontFile::Mincho:
        return "ipam.ttf";
    case FontFile::PMincho:
        return "ipamp.ttf";
    }
    // Only reached for a value outside the enumerators.
    return "ipag.ttf";
}

FontFile fileForFace(const LOGFONTA& lf) {
    // The name is read up to LF_FACESIZE bytes, so a full buffer without a terminator is still
    // bounded.
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    struct Name {
        const char* utf8;
        FontFile file;
    };
    static const Name names[] = {
        {"ＭＳ ゴシック", FontFile::Gothic}, {"ＭＳ Ｐゴシック", FontFile::PGothic},
        {"ＭＳ 明朝", FontFile::Mincho},     {"ＭＳ Ｐ明朝", FontFile::PMincho},
        {"MS Gothic", FontFile::Gothic},     {"MS PGothic", FontFile::PGothic},
        {"MS Mincho", FontFile::Mincho},     {"MS PMincho", FontFile::PMincho},
        {"IPAGothic", FontFile::Gothic},     {"IPAPGothic", FontFile::PGothic},
        {"IPAMincho", FontFile::Mincho},     {"IPAPMincho", FontFile::PMincho},
    };
    // Each name is compared both in the form sj gives it and as the UTF-8 literal itself.
    for (const auto& n : names)
        if (face == sj(n.utf8) || face == n.utf8) return n.file;
    // No known face: the pitch and family choose.
    bool roman = (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN;
    bool variable = (lf.lfPitchAndFamily & 0x03) == VARIABLE_PITCH;
    if (roman) return variable ? FontFile::PMincho : FontFile::Mincho;
    return variable ? FontFile::PGothic : FontFile::Gothic;
}

std::vector<std::filesystem::path> fontFolders() {
    std::vector<std::filesystem::path> folders;
    // QORV_FONT_DIR, when set and non-empty, is searched before the fixed system folders.
    if (const char* dir = std::getenv("QORV_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    for (const char* dir :
         {"/usr/share/fonts/opentype/ipafont-gothic", "/usr/share/fonts/opentype/ipafont-mincho",
          "/usr/share/fonts/truetype/ipafont-gothic", "/usr/share/fonts/truetype/ipafont-mincho",
          "/usr/share/fonts/opentype/ipafont", "/usr/share/fonts/truetype/ipafont",
          "/usr/share/fonts/ipa-gothic", "/usr/share/fonts/ipa-mincho", "/usr/share/fonts/ipa-pgothic"})
        folders.emplace_back(dir);
    return folders;
}

std::shared_ptr<FontInstance> makeInstance(const LOGFONTA& lf) {
    auto instance = std::make_shared<FontInstance>();
    FontFile file = fileForFace(lf);
    // Only the two non-proportional files measure text as fixed pitch.
    instance->fixed = file == FontFile::Gothic || file == FontFile::Mincho;
    // A height of 0 means 16 pixels, and a negative height is taken by its magnitude, clamped to 1
    // to 1024: -12 gives em 12.
    int height = lf.lfHeight == 0 ? 16 : std::abs(static_cast<int>(lf.lfHeight));
    instance->em = std::clamp(height, 1, 1024);
    instance->bold = lf.lfWeight >= FW_BOLD;
    instance->underline = lf.lfUnderline != 0;
    instance->face = fontLibrary().face(fontFileFor(lf));
    // Without a face the ascent is 7/8 of the em, 14 for em 16.
    instance->ascent = instance->face ? instance->face->ascentFor(instance->em) : instance->em * 7 / 8;
    return instance;
}

// One character of cp932 text.
struct Char {
    std::size_t offset; // byte offset in the text
    int bytes;          // 1 or 2
    char32_t codepoint;
};

char32_t decodeUtf8(std::string_view s) {
    // The lead byte decides the length; an empty string, an unknown lead byte or too few bytes for
    // the sequence gives '?'.
    if (s.empty()) return U'?';
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    if (c < 0x80) return c;
    if ((c & 0xE0) == 0xC0 && s.size() >= 2) return ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if ((c & 0xF0) == 0xE0 && s.size() >= 3)
        return ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if ((c & 0xF8) == 0xF0 && s.size() >= 4)
        return ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    return U'?';
}

std::vector<Char> splitChars(std::string_view text) {
    // Decoded double-byte codes are kept for every later call, so each is converted through
    // cp932ToUtf8 once.
    static std::unordered_map<std::uint16_t, char32_t> doubleBytes;
    std::vector<Char> chars;
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // A lead byte needs a following byte; a lead byte at the end of the text falls through and
        // is taken as one byte.
        if (isCp932LeadByte(c) && i + 1 < text.size()) {
            auto code = static_cast<std::uint16_t>((c << 8) | static_cast<unsigned char>(text[i + 1]));
            auto it = doubleBytes.find(code);
            if (it == doubleBytes.end())
                it = doubleBytes.emplace(code, decodeUtf8(cp932ToUtf8(text.substr(i, 2)))).first;
            chars.push_back({i, 2, it->second});
            i += 2;
        } else if (c >= 0xA1 && c <= 0xDF) {
            // Single-byte half-width katakana 0xA1 to 0xDF map onto U+FF61 onwards: 0xB1 becomes
            // U+FF71.
            chars.push_back({i, 1, static_cast<char32_t>(0xFF61 + (c - 0xA1))});
            ++i;
        } else {
            // Any other byte of 0x80 or more becomes '?'.
            chars.push_back({i, 1, c < 0x80 ? static_cast<char32_t>(c) : U'?'});
            ++i;
        }
    }
    return chars;
}

int advanceOf(FontInstance& font, const Char& ch) {
    // Fixed pitch, and any font without a face, measures by bytes: with em 16 an ASCII character
    // is 8 pixels and a double-byte one 16. Proportional fonts load the glyph to read its advance.
    if (font.fixed || !font.face) return font.halfWidth() * ch.bytes;
    return font.face->glyph(ch.codepoint, font.em).advance;
}

int textWidth(FontInstance& font, std::string_view text) {
    int width = 0;
    for (const Char& ch : splitChars(text))
        width += advanceOf(font, ch);
    return width;
}

std::shared_ptr<FontInstance> currentFont(DeviceContext& dc) {
    // Falls back to the stock SYSTEM_FONT's instance when the DC has no usable font, and gives
    // null if that too has none.
    if (dc.fontObject && dc.fontObject->instance) return dc.fontObject->instance;
    auto stock = findFont(GetStockObject(SYSTEM_FONT));
    return stock ? stock->instance : nullptr;
}

// Sets the ink pixels of a glyph's rows placed with its first column at (x, y) on the surface,
// only inside area (already within the surface).
void inkGlyph(Surface& s, const Glyph& g, int x, int y, const RECT& area, std::uint32_t ink) {
    // x and y are surface coordinates; from and to are the glyph columns left inside the box.
    const RECT box = rectIntersection(RECT{x, y, x + g.width, y + g.rows}, area);
    if (rectEmpty(box)) return;
    const int from = box.left - x;
    const int to = box.right - x;
    // Reads the pixel array and sets each inked pixel through setValue, with no runs or direct row
    // writes.
    if (referencePathOnly()) {
        for (int sy = box.top; sy < box.bottom; ++sy)
            for (int col = from; col < to; ++col)
                if (g.pixels[static_cast<std::size_t>((sy - y) * g.width + col)] != 0)
                    s.setValue(x + col, sy, ink);
        return;
    }
    // The runs inside the box, each handed to ink as its row and columns; the format is settled
    // once for the glyph.
    const bool whole = from == 0 && to == g.width && box.top == y && box.bottom == y + g.rows;
    auto eachRun = [&](auto&& inkRun) {
        if (whole) {
            // Every run inside: no run is cut, and its row is a step from the glyph's first.
            std::uint8_t* top = s.row(y);
            // Consecutive surface rows are one stride apart in memory, downwards for a top-down
            // surface and upwards for a bottom-up one.
            const std::ptrdiff_t step = s.topDown() ? s.stride() : -static_cast<std::ptrdiff_t>(s.stride());
            for (const Glyph::Run& run : g.runs)
                inkRun(y + run.row, top + run.row * step, run.from, run.to);
            return;
        }
        for (const Glyph::Run& run : g.runs) {
            const int sy = y + run.row;
            // Runs are sorted by row, so rows above the box are skipped and the first row below it
            // ends the walk.
            if (sy < box.top) continue;
            if (sy >= box.bottom) break;
            const int first = std::max(run.from, from);
            const int last = std::min(run.to, to);
            if (first < last) inkRun(sy, s.row(sy), first, last);
        }
    };
    switch (s.format()) {
    case PixelFormat::Rgb32: {
        // A pixel's bytes are blue, green, red and 0: the value as one little-endian word.
        static_assert(std::endian::native == std::endian::little);
        // Masking keeps the fourth byte 0 as the format needs.
        const std::uint32_t word = ink & 0xFFFFFFu;
        eachRun([&](int, std::uint8_t* row, int first, int last) {
            for (int col = first; col < last; ++col)
                std::memcpy(row + 4 * static_cast<std::size_t>(x + col), &word, sizeof word);
        });
        break;
    }
    case PixelFormat::Indexed8:
        // Each run is one memset of the ink's low byte.
        eachRun([&](int, std::uint8_t* row, int first, int last) {
            std::memset(row + x + first, static_cast<std::uint8_t>(ink),
                        static_cast<std::size_t>(last - first));
        });
        break;
    // Mono1 and any other format set pixel by pixel.
    default:
        eachRun([&](int sy, std::uint8_t*, int first, int last) {
            for (int col = first; col < last; ++col)
                s.setValue(x + col, sy, ink);
        });
        break;
    }
}

// Draws one line with its cell's top left at (x, y) in logical coordinates, limited to clip.
// underlineAt is the byte offset of a character to underline, or npos. Only what lies inside the
// DC's parts is visited, and only the pixels the line reaches are reported drawn.
bool drawLine(DeviceContext& dc, int x, int y, std::string_view text, const std::optional<RECT>& clip,
              std::size_t underlineAt = std::string_view::npos) {
    // Nothing is drawn, and false returned, when the DC gives no drawing target or has no font.
    DrawTarget t = drawTarget(dc, false);
    if (!t) return false;
    auto font = currentFont(dc);
    if (!font) return false;
    // The caller's clip is in logical coordinates and is moved by the target's origin into surface
    // coordinates before intersecting.
    RECT limit = t.clip;
    if (clip)
        limit = rectIntersection(limit, RECT{clip->left + t.originX, clip->top + t.originY,
                                             clip->right + t.originX, clip->bottom + t.originY});
    Surface& s = *t.surface;
    limit = rectIntersection(limit, RECT{0, 0, s.width(), s.height()});
    // When nothing can show, the result still reports whether the font has a face, so a missing
    // font file fails even for clipped text.
    if (rectEmpty(limit)) return font->face != nullptr;
    // The parts drawing may change, each within the limit; the parts do not overlap.
    std::vector<RECT> areas;
    for (const RECT& part : t.parts()) {
        const RECT area = rectIntersection(part, limit);
        if (!rectEmpty(area)) areas.push_back(area);
    }
    RECT drawn{0, 0, 0, 0};
    auto reach = [&](const RECT& box) {
        const RECT inside = rectIntersection(box, limit);
        if (!rectEmpty(inside)) drawn = rectEmpty(drawn) ? inside : rectUnion(drawn, inside);
    };
    auto chars = splitChars(text);
    // The opaque background covers the whole advance width by one em, from the cell's top, before
    // any glyph is inked.
    if (dc.bkMode == OPAQUE) {
        int width = 0;
        for (const Char& ch : chars)
            width += advanceOf(*font, ch);
        std::uint32_t bk = colourValue(dc, s, dc.bkColour);
        const RECT box{x + t.originX, y + t.originY, x + width + t.originX, y + font->em + t.originY};
        for (const RECT& area : areas)
            rop2Area(s, rectIntersection(box, area), R2_COPYPEN, bk);
        reach(box);
    }
    std::uint32_t ink = colourValue(dc, s, dc.textColour);
    int penX = x;
    // Glyph tops are measured up from this baseline, ascent pixels below the cell's top.
    int baseline = y + font->ascent;
    for (const Char& ch : chars) {
        int advance = advanceOf(*font, ch);
        if (font->face) {
            const Glyph& g = font->face->glyph(ch.codepoint, font->em);
            // A fixed-pitch cell centres a glyph drawn narrower or wider than the cell.
            int gx = penX + g.left;
            // With em 16, an ASCII cell is 8 pixels; a glyph advancing 6 is moved right by (8 - 6)
            // / 2 = 1.
            if (font->fixed && g.advance != advance) gx += (advance - g.advance) / 2;
            const int sx = gx + t.originX;
            const int sy = baseline - g.top + t.originY;
            // Bold inks the glyph a second time one pixel to the right, so its box is one pixel
            // wider.
            const int extra = font->bold ? 1 : 0;
            const RECT box{sx, sy, sx + g.width + extra, sy + g.rows};
            // Empty glyphs, such as spaces or failed loads, and glyphs wholly outside the limit
            // are not visited or counted as drawn.
            if (g.width > 0 && g.rows > 0 && !rectEmpty(rectIntersection(box, limit))) {
                for (const RECT& area : areas) {
                    inkGlyph(s, g, sx, sy, area, ink);
                    if (font->bold) inkGlyph(s, g, sx + 1, sy, area, ink);
                }
                reach(box);
            }
        }
        // The underline is one pixel high, one row below the baseline, and spans the character's
        // advance; underlineAt marks a single character this way.
        if (font->underline || ch.offset == underlineAt) {
            const int sy = baseline + 1 + t.originY;
            const RECT box{penX + t.originX, sy, penX + advance + t.originX, sy + 1};
            for (const RECT& area : areas)
                rop2Area(s, rectIntersection(box, area), R2_COPYPEN, ink);
            reach(box);
        }
        penX += advance;
    }
    // The union of what was reached is reported once per part it touches.
    for (const RECT& area : areas)
        markDrawn(dc, t, rectIntersection(drawn, area));
    return font->face != nullptr;
}

} // namespace

HGDIOBJ makeStockFont(int which) {
    LOGFONTA lf{};
    // DEFAULT_GUI_FONT is 12 pixels and every other stock font 16. With no face name, the variable
    // Swiss choice picks the proportional Gothic file and the fixed modern choice the fixed one.
    lf.lfHeight = which == DEFAULT_GUI_FONT ? 12 : 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = (which == ANSI_VAR_FONT || which == DEFAULT_GUI_FONT) ? (VARIABLE_PITCH | FF_SWISS)
                                                                                : (FIXED_PITCH | FF_MODERN);
    return addFont(lf, makeInstance(lf));
}

} // namespace gdi

std::filesystem::path fontFileFor(const LOGFONTA& logFont) {
    // The first folder holding the file as a regular file wins; the error_code form keeps a
    // missing or unreadable folder from throwing.
    const char* name = gdi::fileName(gdi::fileForFace(logFont));
    for (const auto& folder : gdi::fontFolders()) {
        std::error_code ec;
        auto candidate = folder / name;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    // An empty path makes FontLibrary::face fail and report the missing font.
    return {};
}

} // namespace platform

using namespace platform;
using namespace platform::gdi;

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont) return nullptr;
    // Every call makes a new FontInstance, but faces and glyphs are shared through the font
    // library.
    return addFont(*logFont, makeInstance(*logFont));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* faceName) {
    // Of these fields, makeInstance reads only height, weight, underline, face name and pitch and
    // family; the zeroed struct keeps the face name terminated.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) {
        // The length comes from cp932CutLength with a limit of LF_FACESIZE - 1, so a terminator
        // remains.
        std::size_t n = cp932CutLength(faceName, LF_FACESIZE - 1);
        std::memcpy(lf.lfFaceName, faceName, n);
    }
    return CreateFontIndirectA(&lf);
}

namespace {
std::string_view textOf(const char* text, int count) {
    if (!text) return {};
    // A negative count means the text runs to its terminating NUL; null text gives an empty view.
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
}
} // namespace

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
    DeviceContext* context = findDC(dc);
    if (!context || !text) return FALSE;
    auto font = currentFont(*context);
    if (!font) return FALSE;
    std::string_view line = textOf(text, count);
    UINT align = context->textAlign;
    // TA_CENTER shares its bit with TA_RIGHT, so it is tested whole before the right-alignment
    // bit, and TA_BASELINE likewise before TA_BOTTOM.
    if ((align & TA_CENTER) == TA_CENTER)
        x -= textWidth(*font, line) / 2;
    else if (align & TA_RIGHT)
        x -= textWidth(*font, line);
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= font->ascent;
    else if (align & TA_BOTTOM)
        y -= font->em;
    return drawLine(*context, x, y, line, std::nullopt) ? TRUE : FALSE;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
    DeviceContext* context = findDC(dc);
    // Unlike TextOutA, a negative count fails here instead of meaning a terminated string.
    if (!context || !size || count < 0) return FALSE;
    auto font = currentFont(*context);
    if (!font) return FALSE;
    size->cx = textWidth(*font, textOf(text, count));
    // The height is always one em, whatever the text.
    size->cy = font->em;
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    DeviceContext* context = findDC(dc);
    if (!context || !metrics) return FALSE;
    auto font = currentFont(*context);
    if (!font) return FALSE;
    *metrics = TEXTMETRICA{};
    // Descent is the rest of the em below the ascent; the average width is the half-width cell and
    // the widest character a full em.
    metrics->tmHeight = font->em;
    metrics->tmAscent = font->ascent;
    metrics->tmDescent = font->em - font->ascent;
    metrics->tmAveCharWidth = font->halfWidth();
    metrics->tmMaxCharWidth = font->em;
    metrics->tmWeight = font->bold ? FW_BOLD : FW_NORMAL;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFC;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    metrics->tmUnderlined = font->underline ? 1 : 0;
    // The low bit set means a variable pitch, as the platform has always had it.
    metrics->tmPitchAndFamily = static_cast<BYTE>((font->fixed ? 0 : 1) | FF_MODERN);
    metrics->tmCharSet = SHIFTJIS_CHARSET;
    return TRUE;
}

int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    DeviceContext* context = findDC(dc);
    if (!context || !text || !rect) return 0;
    auto font = currentFont(*context);
    if (!font) return 0;
    std::string_view source = textOf(text, count);

    // Prefix characters: "&x" underlines x, "&&" is one "&".
    std::string plain;
    std::size_t underlineAt = std::string_view::npos;
    for (std::size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        // Only the first "&x" sets the underline; its offset is x's position in the plain text. A
        // trailing "&" stays as it is, and DT_NOPREFIX keeps every "&".
        if (!(format & DT_NOPREFIX) && c == '&' && i + 1 < source.size()) {
            ++i;
            if (source[i] != '&' && underlineAt == std::string_view::npos) underlineAt = plain.size();
            c = source[i];
        }
        plain.push_back(c);
        // The trail byte of a double-byte character is copied along without being examined for a
        // prefix.
        if (isCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < source.size())
            plain.push_back(source[++i]);
    }

    // start is the line's byte offset in plain, used to find the underlined character in its line.
    struct Line {
        std::size_t start;
        std::string text;
    };
    std::vector<Line> lines;
    int limit = rect->right - rect->left;
    auto addLine = [&](std::size_t start, std::string_view s) {
        // Lines are only wrapped with DT_WORDBREAK and without DT_SINGLELINE.
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back({start, std::string(s)});
            return;
        }
        while (true) {
            auto chars = splitChars(s);
            int width = 0;
            std::size_t cut = s.size();
            std::size_t lastSpace = std::string_view::npos;
            for (const Char& ch : chars) {
                int advance = advanceOf(*font, ch);
                // A line breaks before the first character that would pass the rectangle's width,
                // but never before its first character, so every pass takes at least one character
                // and the loop ends.
                if (width + advance > limit && ch.offset > 0) {
                    cut = ch.offset;
                    break;
                }
                if (ch.codepoint == U' ') lastSpace = ch.offset;
                width += advance;
            }
            if (cut == s.size()) {
                lines.push_back({start, std::string(s)});
                return;
            }
            std::size_t next = cut;
            // The break moves back to the last space before that point, which is dropped. With
            // limit 40 and 8-pixel characters, "aaa bbbb" overflows at offset 5 and wraps as "aaa"
            // then "bbbb".
            if (lastSpace != std::string_view::npos && lastSpace > 0) {
                cut = lastSpace;
                next = lastSpace + 1;
            }
            lines.push_back({start, std::string(s.substr(0, cut))});
            s = s.substr(next);
            start += next;
        }
    };
    if (format & DT_SINGLELINE) {
        std::string one;
        // A single line drops every CR and LF instead of breaking on them.
        for (char c : plain)
            if (c != '\r' && c != '\n') one.push_back(c);
        addLine(0, one);
    } else {
        std::size_t begin = 0;
        // Splits on LF and drops a CR before it. Looping while begin is at most the size yields
        // one empty line for empty text and a final empty line after a trailing LF.
        while (begin <= plain.size()) {
            std::size_t end = plain.find('\n', begin);
            if (end == std::string::npos) end = plain.size();
            std::size_t stop = end;
            if (stop > begin && plain[stop - 1] == '\r') --stop;
            addLine(begin, std::string_view(plain).substr(begin, stop - begin));
            if (end == plain.size()) break;
            begin = end + 1;
        }
    }

    int lineHeight = font->em;
    int total = lineHeight * static_cast<int>(lines.size());
    // DT_CALCRECT only measures: the rectangle's right and bottom become the widest line and the
    // total height, and nothing is drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& l : lines)
            widest = std::max(widest, textWidth(*font, l.text));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    // Vertical alignment applies only with DT_SINGLELINE; multiple lines always start at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
        else if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    }
    std::optional<RECT> clip;
    // The rectangle clips the text unless DT_NOCLIP is given.
    if (!(format & DT_NOCLIP)) clip = *rect;
    for (const auto& l : lines) {
        int width = textWidth(*font, l.text);
        int x = rect->left;
        // Each line is aligned by its own width: a 40-pixel line in a 100-pixel rectangle starts
        // 30 pixels in.
        if (format & DT_CENTER)
            x = rect->left + (limit - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        std::size_t mark = std::string_view::npos;
        // The underline is passed only to the line holding it, as an offset within that line; a
        // marked space dropped at a wrap is not underlined.
        if (underlineAt != std::string_view::npos && underlineAt >= l.start &&
            underlineAt < l.start + l.text.size())
            mark = underlineAt - l.start;
        drawLine(*context, x, y, l.text, clip, mark);
        y += lineHeight;
    }
    // The return is the height of all lines, one em each, whether or not they fit in the
    // rectangle.
    return total;
}
