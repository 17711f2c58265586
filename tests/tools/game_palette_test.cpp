/*
 * Runs the mkdata tool once per suite to build the palette and window-background tiles from the
 * source content, and every fixture test reads the files it wrote under out_. PAL.KTQ is checked
 * byte by byte, then as a GDI logical palette on an 8-bit and a 32-bit surface for each colour in
 * kGameColours. The tiles must share the palette, form a pattern without index 0 and keep white
 * and the refusal red readable on every colour they use. A drawing test renders the dialog helpers
 * onto an 8-bit back buffer and saves a PNG, and a separate test gives mkdata damaged palette
 * sources and expects it to fail without writing anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "support/test_env.h"
#include "tools/tool_runner.h"

namespace fs = std::filesystem;
using qorv::test::runTool;

namespace {

// Every palette-relative colour the game draws with.
constexpr COLORREF kGameColours[] = {
    0x02000000, 0x02000080, 0x020000C8, 0x020044AA, 0x020066CC, 0x0200C800, 0x0200C8C8, 0x0200FFFF,
    0x021414C8, 0x0214CC14, 0x02224411, 0x0230C020, 0x0230C0FF, 0x0233CCFF, 0x02404040, 0x02555555,
    0x0255AA77, 0x026688AA, 0x0266DDFF, 0x02800000, 0x02808080, 0x02999999, 0x02A0A0A0, 0x02C80000,
    0x02CE0000, 0x02DD9955, 0x02FF0000, 0x02FFFF00, 0x02FFFFFF,
};

class GamePaletteTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        out_ = qorv::test::makeScratchDir("palette_tiles");
        // "--only palette,tiles" limits mkdata to those two outputs, read from the source tree's
        // content folder.
        ASSERT_EQ(runTool("mkdata", {"--only", "palette,tiles", fs::path(QORV_SOURCE_DIR) / "content", out_})
                      .exitCode,
                  0);
    }
    // Reads a generated file from out_/game and parses it as a DIB; a parse error is recorded as a
    // failure, and callers assert the result is non-null before use.
    static PackedDIBPtr load(const char* name) {
        std::string bytes = qorv::test::readFileBytes(out_ / "game" / name);
        PackedDIBPtr dib;
        EXPECT_EQ(readDIB(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), dib),
                  DIBError::None)
            << name;
        return dib;
    }
    static inline fs::path out_;
};

TEST_F(GamePaletteTest, PaletteFileHoldsEveryGameColourExactly) {
    // The game reads 14 + 40 bytes of headers and then the 256 entries, nothing else.
    std::string raw = qorv::test::readFileBytes(out_ / "game" / "PAL.KTQ");
    // 54 is the 14-byte file header plus the 40-byte info header; 1024 is 256 entries of 4 bytes
    // each.
    ASSERT_GE(raw.size(), 54u + 1024u);
    EXPECT_EQ(raw.substr(0, 2), "BM");
    // Byte 14 is the first byte of biSize, which is 40 for a BITMAPINFOHEADER.
    EXPECT_EQ(static_cast<unsigned char>(raw[14]), 40);
    auto dib = load("PAL.KTQ");
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(dib->colours().size(), 256u);
    // The parsed colour table must be exactly the bytes right after the headers, so nothing sits
    // between the headers and the entries.
    EXPECT_EQ(std::memcmp(raw.data() + 54, dib->colours().data(), 1024), 0);
    const auto table = dib->colours();

    // Black is all zeros and white all ones on an 8-bit surface: the masked blits depend on it.
    EXPECT_EQ(platform::pixelFromQuad(table[0]), 0x000000u);
    EXPECT_EQ(platform::pixelFromQuad(table[255]), 0xFFFFFFu);
    // Only index 255 may be white; indices 0 to 254 are each checked.
    for (int i = 0; i < 255; ++i)
        EXPECT_NE(platform::pixelFromQuad(table[static_cast<std::size_t>(i)]), 0xFFFFFFu) << i;

    // The logical palette holds entries 10 to 255.
    struct {
        // LOGPALETTE carries one entry inline, so 245 more give room for 246 entries, which is 256
        // minus 10.
        LOGPALETTE head;
        PALETTEENTRY more[245];
    } logical{};
    logical.head.palVersion = 0x300;
    logical.head.palNumEntries = 246;
    PALETTEENTRY* entries = logical.head.palPalEntry;
    for (int k = 10; k < 256; ++k) {
        const RGBQUAD q = table[static_cast<std::size_t>(k)];
        // Table index k lands at logical index k - 10, e.g. entry 10 becomes logical entry 0, with
        // no flags.
        entries[k - 10] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    HPALETTE palette = CreatePalette(&logical.head);
    ASSERT_NE(palette, nullptr);

    // On the 8-bit back buffer and on a 32-bit surface with the palette selected, each colour
    // lands exactly.
    std::vector<std::uint8_t> info(40 + 1024);
    // A 1 x 1, 8-bit BI_RGB header that declares all 256 colours used; the table copied after it
    // is the game palette.
    BITMAPINFOHEADER h{40, 1, 1, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    std::memcpy(info.data(), &h, sizeof h);
    std::memcpy(info.data() + 40, table.data(), 1024);
    HBITMAP indexed =
        CreateDIBitmap(nullptr, &h, 0, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    HDC indexedDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldIndexed = SelectObject(indexedDC, indexed);
    HDC screen = GetDC(nullptr);
    HBITMAP rgb = CreateCompatibleBitmap(screen, 1, 1);
    HDC rgbDC = CreateCompatibleDC(screen);
    HGDIOBJ oldRgb = SelectObject(rgbDC, rgb);
    HPALETTE oldPalette = SelectPalette(rgbDC, palette, FALSE);
    // The 0x02 high byte makes each colour palette-relative. SetPixel returns the colour actually
    // set, so equality with the plain RGB means an exact entry exists. GDI's nearest index must
    // match the game's own nearestColourIndex over entries 10 onward.
    for (COLORREF c : kGameColours) {
        SCOPED_TRACE(testing::Message() << std::hex << c);
        const COLORREF plain = c & 0xFFFFFF;
        EXPECT_EQ(SetPixel(indexedDC, 0, 0, c), plain);
        EXPECT_EQ(SetPixel(rgbDC, 0, 0, c), plain);
        EXPECT_EQ(
            GetNearestPaletteIndex(palette, plain) + 10,
            static_cast<UINT>(
                platform::nearestColourIndex(table.subspan(10), platform::pixelFromColorref(plain)) + 10));
        // The nearest entry must equal the colour itself, not merely be close to it.
        auto logicalIndex = GetNearestPaletteIndex(palette, plain);
        EXPECT_EQ(
            RGB(entries[logicalIndex].peRed, entries[logicalIndex].peGreen, entries[logicalIndex].peBlue),
            plain);
    }
    // The original objects are selected back before the DCs and objects are deleted.
    SelectPalette(rgbDC, oldPalette, FALSE);
    SelectObject(rgbDC, oldRgb);
    SelectObject(indexedDC, oldIndexed);
    DeleteDC(rgbDC);
    DeleteDC(indexedDC);
    ReleaseDC(nullptr, screen);
    DeleteObject(rgb);
    DeleteObject(indexed);
    DeleteObject(palette);
}

TEST_F(GamePaletteTest, WindowBackgroundTilesAreInThePalette) {
    auto palette = load("PAL.KTQ");
    ASSERT_NE(palette, nullptr);
    for (const char* name : {"WINBACK.KTQ", "winback2.ktq"}) {
        SCOPED_TRACE(name);
        auto tile = load(name);
        ASSERT_NE(tile, nullptr);
        EXPECT_GE(tile->header().biWidth, 32);
        EXPECT_GE(tile->header().biHeight, 32);
        EXPECT_EQ(tile->header().biBitCount, 8);
        ASSERT_EQ(tile->colours().size(), 256u);
        EXPECT_EQ(std::memcmp(tile->colours().data(), palette->colours().data(), 1024), 0);
        // A pattern, not a flat colour, and no black: black would show through masked pictures.
        std::set<std::uint8_t> used;
        // DIB rows are padded to 4 bytes, e.g. a width of 33 gives a stride of 36.
        std::uint32_t stride = (static_cast<std::uint32_t>(tile->header().biWidth) + 3) & ~3u;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                used.insert(tile->bits()[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]);
        // At least three indices means a pattern; index 0 is excluded because entry 0 is black.
        EXPECT_GE(used.size(), 3u);
        EXPECT_EQ(used.count(0), 0u);
    }
}

// Texts stand straight on the window background (the information window's lines, the notices'
// labels): white, and the red of a refused pick (200, 20, 20), which is dark itself. Every colour
// of the pattern keeps them apart by a contrast ratio (WCAG's relative luminance), so no stroke of
// the pattern swallows a stroke of the text.
TEST_F(GamePaletteTest, TextsOnTheWindowBackgroundStandOutFromEveryColourOfIt) {
    auto tile = load("WINBACK.KTQ");
    ASSERT_NE(tile, nullptr);
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](int r, int g, int b) {
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    // WCAG contrast ratio: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    const auto contrast = [](double a, double b) {
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    };
    const struct {
        const char* what;
        int r, g, b;
        // The smallest ratio each text colour must keep against every pattern colour.
        double least;
    } texts[] = {
        {"white", 255, 255, 255, 7.0},
        {"the red of a refusal", 200, 20, 20, 2.0},
    };
    // Only indices that occur in the tile's 32 x 32 top-left corner are tested.
    std::set<std::uint8_t> used;
    const std::uint32_t stride = (static_cast<std::uint32_t>(tile->header().biWidth) + 3) & ~3u;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            used.insert(tile->bits()[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]);
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        for (std::uint8_t index : used) {
            const RGBQUAD q = tile->colours()[index];
            EXPECT_GE(contrast(luminance(t.r, t.g, t.b), luminance(q.rgbRed, q.rgbGreen, q.rgbBlue)), t.least)
                << "pattern colour " << static_cast<int>(index);
        }
    }
}

// The game's dialog look drawn with the made palette and tiles on an 8-bit back buffer; the
// picture goes to the test output for a person to look at.
TEST_F(GamePaletteTest, DialogLookOnTheBackBuffer) {
    auto palette = load("PAL.KTQ");
    ASSERT_NE(palette, nullptr);
    // The working directory is switched to the generated game folder only while
    // loadWindowBackgrounds runs, then restored.
    const fs::path previous = fs::current_path();
    fs::current_path(out_ / "game");
    ASSERT_EQ(loadWindowBackgrounds(), 1);
    fs::current_path(previous);

    HDC screen = GetDC(nullptr);
    HBITMAP back = createPalBitmap(screen, 320, 200, nullptr, palette->colours().data(), nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, back);
    // The drawing helpers draw into the back buffer from here until setDrawDC(nullptr) at the end.
    setDrawDC(dc);
    gFont16 = createFixedFont(16);
    gFont12 = createFixedFont(12);

    fillWinBack(0, 0, 320, 200);
    fillRectTiled(200, 120, 100, 60, 1);
    drawBevelFrame(8, 8, 311, 111, 0x02404040, 0x02FFFFFF);
    fillBox(9, 9, 302, 102, 0x02800000);
    drawCaptionBox(24, 20, 160, 20, sj("艦隊編成"));
    drawText(24, 50, sj("第一艦隊　戦艦ｶﾞﾝﾀｲ 12隻"), 0x02FFFFFF);
    drawTextAlt(24, 72, sj("燃料 1234 / 弾薬 567"), 0x0233CCFF);
    fillBox(200, 20, 60, 20, 0x021414C8);
    drawShadowText(208, 22, sj("決定"));
    drawScrollBar(ScrollBarPlace{280, 14, 90}, 30, 20);
    drawCircle(250, 80, 12, 0x02FFFF00);

    auto surface = platform::bitmapSurface(back);
    // The panel and caption colours land on their exact palette entries.
    EXPECT_EQ(surface->colourAt(10, 100), platform::pixelFromColorref(RGB(0, 0, 0x80)));
    EXPECT_EQ(surface->colourAt(26, 38), platform::pixelFromColorref(RGB(0x80, 0x80, 0x80)));
    EXPECT_EQ(surface->colourAt(8, 50), platform::pixelFromColorref(RGB(0x40, 0x40, 0x40)));
    // (201, 39) lies inside the 200,20 60 x 20 box filled with 0x021414C8, which reads as
    // RGB(0xC8, 0x14, 0x14).
    EXPECT_EQ(surface->colourAt(201, 39), platform::pixelFromColorref(RGB(0xC8, 0x14, 0x14)));
    // The tiled background outside the panel is the pattern's top-left corner, repeated.
    auto tile = platform::bitmapSurface(getWindowBackground(0));
    // Rows 112 to 119 and columns 0 to 199 lie below the panel and above the tiled box at y 120,
    // so the tiling must be anchored at (0, 0): pixel (x, y) equals tile (x % 32, y % 32).
    for (int y = 112; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(surface->value(x, y), tile->value(x % 32, y % 32)) << x << "," << y;
    EXPECT_TRUE(platform::savePng(*surface, qorv::test::testOutputDir() / "dialog_look.png"));

    // Global drawing state is cleared and the fonts are freed, so later tests start without a
    // drawing target.
    setDrawDC(nullptr);
    DeleteObject(gFont16);
    DeleteObject(gFont12);
    gFont16 = gFont12 = nullptr;
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteObject(back);
    freeWindowBackgrounds();
}

TEST(GamePaletteSource, DamagedSourcesFailWithoutWritingAnything) {
    const auto dir = qorv::test::makeScratchDir("palette_bad");
    std::string good;
    // A well-formed source: 256 lines of index, tab, hex colour, tab, note, with entry 255 white
    // and the rest 102030.
    for (int i = 0; i < 256; ++i)
        good += std::to_string(i) + "\t" + (i == 255 ? "FFFFFF" : "102030") + "\tnote\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case damages the good source in one way: the last line cut off, a non-hex digit, index
    // 1 before 0, or a space instead of a tab.
    const Case cases[] = {
        {"255 colours", good.substr(0, good.rfind("255\t"))},
        {"bad hex", "0\t10203G\tx\n" + good.substr(good.find('\n') + 1)},
        {"index out of order", "1\t102030\tx\n" + good},
        {"no tab", "0 102030\n" + good.substr(good.find('\n') + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = dir / c.name / "content";
        qorv::test::writeFileBytes(content / "palette" / "game_palette.tsv", c.text);
        // Failure must be exit code 1 with neither PAL.KTQ nor WINBACK.KTQ left behind.
        EXPECT_EQ(runTool("mkdata", {"--only", "palette,tiles", content, dir / c.name / "out"}).exitCode, 1);
        EXPECT_FALSE(fs::exists(dir / c.name / "out" / "game" / "PAL.KTQ"));
        EXPECT_FALSE(fs::exists(dir / c.name / "out" / "game" / "WINBACK.KTQ"));
    }
    // The same source without damage is taken.
    qorv::test::writeFileBytes(dir / "good" / "content" / "palette" / "game_palette.tsv", good);
    // The undamaged source succeeds, so the failures above come from the damage alone.
    EXPECT_EQ(
        runTool("mkdata", {"--only", "palette", dir / "good" / "content", dir / "good" / "out"}).exitCode, 0);
}

} // namespace
