/*
 * Tests the shell drawing primitives on an 8-bit indexed memory DC whose colour table gives each
 * panel colour its own index. Pixels are read back as palette indices, and pictures are compared
 * as strings in which '#' marks one chosen index. DrawingTest makes the buffer the global draw DC
 * and creates the 16- and 12-pixel fonts in SetUp, and TearDown undoes both. WindowDrawingTest
 * adds a real popup window for the client-area, window-DC and paint-DC calls. The text tests
 * compare two renderings of the same text instead of fixed pixels, so glyph shapes never need to
 * be spelled out.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "platform/win_fixture.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/number_text.h"
#include "support/test_env.h"

using qorv::test::MemoryDC;
using Picture = std::vector<std::string>;

namespace {

// Index of each panel colour in the test table.
enum : std::uint32_t { kBlack = 0, kDark = 1, kGrey = 2, kShadow = 3, kNavyEntry = 4, kWhite = 255 };

// Starts from the ramp table and overrides four entries, so that each panel colour lands on a
// distinct index. In these tests kPanelLight draws kWhite, kPanelDark draws kDark and kPanelFill
// draws kGrey. RGBQUAD is blue, green, red, so kNavyEntry is a blue background unlike any ink.
std::array<RGBQUAD, 256> panelTable() {
    auto t = qorv::test::rampTable();
    t[kDark] = {0x40, 0x40, 0x40, 0};
    t[kGrey] = {0x80, 0x80, 0x80, 0};
    t[kShadow] = {0x55, 0x55, 0x55, 0};
    t[kNavyEntry] = {0x80, 0, 0, 0};
    return t;
}

// gDrawDC on an 8-bit back buffer with the panel colours, and the game's two fonts.
class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setDrawDC(buffer.dc());
        gFont16 = createFixedFont(16);
        gFont12 = createFixedFont(12);
    }
    // The font globals are set back to null after deletion, so no later code can select a deleted
    // font.
    void TearDown() override {
        setDrawDC(nullptr);
        DeleteObject(gFont16);
        DeleteObject(gFont12);
        gFont16 = gFont12 = nullptr;
    }
    // Crops the buffer's picture to the top-left width by height pixels, so the expected pictures
    // stay small.
    Picture picture(std::uint32_t ink, int width, int height) const {
        Picture p = buffer.picture(ink);
        p.resize(static_cast<std::size_t>(height));
        for (auto& row : p)
            row.resize(static_cast<std::size_t>(width));
        return p;
    }
    MemoryDC buffer = MemoryDC::indexed(64, 40, panelTable());
};

TEST_F(DrawingTest, LinesFramesAndBoxes) {
    // drawLine includes both end points: x from 0 to 3 inks four pixels.
    drawLine(0, 0, 3, 0, kPanelLight);
    EXPECT_EQ(picture(kWhite, 6, 1), (Picture{"####.."})) << "both end points";

    buffer.fill(kBlack);
    DCHolder holder;
    holder.setDCHandle(gDrawDC);
    // The holder's line leaves out its end point, so the same call inks only x 0 to 2.
    holder.drawLineDC(0, 0, 3, 0, kPanelLight);
    EXPECT_EQ(picture(kWhite, 6, 1), (Picture{"###..."})) << "no end point";

    buffer.fill(kBlack);
    // drawFrame's width and height are counts of pixels: 4 gives a four-pixel outline.
    drawFrame(0, 0, 4, 4, kPanelLight);
    EXPECT_EQ(picture(kWhite, 6, 6), (Picture{"####..", "#..#..", "#..#..", "####..", "......", "......"}));

    buffer.fill(kBlack);
    // fillBoxCorners fills out to the far corner given: 0 to 4 inclusive covers five by five
    // pixels.
    fillBoxCorners(0, 0, 4, 4, kPanelLight);
    EXPECT_EQ(picture(kWhite, 6, 6), (Picture{"#####.", "#####.", "#####.", "#####.", "#####.", "......"}));

    buffer.fill(kBlack);
    // fillBox takes width 2 and height 3, which fills x 1 to 2 and y 1 to 3. The dark pixel at (5,
    // 0) stays out of the grey picture.
    fillBox(1, 1, 2, 3, kPanelFill);
    drawPixel(5, 0, kPanelDark);
    EXPECT_EQ(picture(kGrey, 6, 5), (Picture{"......", ".##...", ".##...", ".##...", "......"}));
    EXPECT_EQ(buffer.at(5, 0), kDark);

    buffer.fill(kBlack);
    // Left and top first, then bottom and right, which take the two far corners.
    drawBevelFrame(0, 0, 4, 3, kPanelLight, kPanelDark);
    EXPECT_EQ(picture(kWhite, 5, 4), (Picture{"####.", "#....", "#....", "....."}));
    EXPECT_EQ(picture(kDark, 5, 4), (Picture{"....#", "....#", "....#", "#####"}));
}

TEST_F(DrawingTest, CircleIsHollowAndSymmetric) {
    // Radius 4 about (10, 10). The checks below confine all ink to x and y from 6 to 13 and
    // require the left and top extremes inked and the centre empty.
    drawCircle(10, 10, 4, kPanelLight);
    Picture p = picture(kWhite, 21, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            if (x >= 6 && x < 14 && y >= 6 && y < 14) continue;
            EXPECT_EQ(p[y][x], '.') << x << "," << y;
        }
    EXPECT_EQ(p[10][6], '#');
    EXPECT_EQ(p[6][10], '#');
    EXPECT_EQ(p[10][10], '.');
    // The mirror column is 19 - x, so the symmetry checked is about x = 9.5, which matches the 6
    // to 13 bounds.
    for (int y = 6; y < 14; ++y)
        for (int x = 6; x < 14; ++x)
            EXPECT_EQ(p[y][x], p[y][19 - x]) << x << "," << y;
}

TEST_F(DrawingTest, ScrollBarThumbs) {
    struct Case {
        int length;
        Picture white; // column x + 0 .. x + 2 of rows position − 1 .. position + length
        Picture grey;
        Picture dark;
    };
    // The bar is at x 0, thumb at y 5; only the left three and right three columns are shown.
    // Each bevel frame draws its light edges first, so its bottom-left and top-right corners are dark.
    const Case cases[] = {
        {1, {"......", "......", "......"}, {"......", "######", "......"}, {"......", "......", "......"}},
        {4,
         {"......", "#####.", "####..", "#.....", "......", "......"},
         {"......", "......", "......", "......", "......", "......"},
         {"......", ".....#", "....##", ".#####", "######", "......"}},
        {10,
         {"......", "#####.", "####..", "##....", "##....", "##....", "##....", "##....", "##....", "#.....",
          "......", "......"},
         {"......", "......", "......", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "......",
          "......", "......"},
         {"......", ".....#", "....##", "....##", "....##", "....##", "....##", "....##", "....##", ".#####",
          "######", "......"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        buffer.fill(kNavyEntry);
        // Drawn on a navy background, so any pixel the bar does not touch stays kNavyEntry.
        drawScrollBar(ScrollBarPlace{0, 0, 30}, 5, c.length);
        // Collects rows from position - 1 over length + 2 rows, at the three left and three right
        // columns of the 24-pixel track, marking pixels of one ink.
        auto cut = [&](std::uint32_t ink) {
            Picture rows;
            for (int y = 4; y < 4 + static_cast<int>(c.white.size()); ++y) {
                std::string row;
                for (int x : {0, 1, 2, 21, 22, 23})
                    row += buffer.at(x, y) == ink ? '#' : '.';
                rows.push_back(row);
            }
            return rows;
        };
        EXPECT_EQ(cut(kWhite), c.white);
        EXPECT_EQ(cut(kGrey), c.grey);
        EXPECT_EQ(cut(kDark), c.dark);
        // The track is black, exactly 24 pixels wide.
        EXPECT_EQ(buffer.at(0, 0), kBlack);
        EXPECT_EQ(buffer.at(23, 29), kBlack);
        EXPECT_EQ(buffer.at(24, 10), kNavyEntry);
    }
}

// Draws text with one primitive and returns the buffer's picture of ink.
template <typename Draw> Picture rendered(MemoryDC& buffer, std::uint32_t ink, Draw draw) {
    buffer.fill(kNavyEntry);
    draw();
    return buffer.picture(ink);
}

// Each kana is two bytes in CP932, so the byte count n is rounded down to whole characters. With n
// = 3 only "あ" shows, n = 5 shows "あい", and n = 0 shows nothing.
TEST_F(DrawingTest, TextCutsNeverSplitADoubleByteCharacter) {
    const std::string text = sj("あいう");
    struct Case {
        int n;
        const char* expected; // UTF-8
    };
    for (const Case c : {Case{3, "あ"}, Case{4, "あい"}, Case{5, "あい"}, Case{6, "あいう"},
                         Case{40, "あいう"}, Case{0, ""}}) {
        SCOPED_TRACE(c.n);
        const std::string expected = sj(c.expected);
        EXPECT_EQ(rendered(buffer, kWhite, [&] { drawTextN(0, 0, text.c_str(), kPanelLight, c.n); }),
                  rendered(buffer, kWhite, [&] { drawText(0, 0, expected.c_str(), kPanelLight); }));
        // The shadow form compared on black pixels only must match plain black text. Its grey
        // shadow is a different index and so does not show in this picture.
        EXPECT_EQ(rendered(buffer, kBlack, [&] { drawShadowTextN(0, 0, text.c_str(), c.n); }),
                  rendered(buffer, kBlack, [&] { drawText(0, 0, expected.c_str(), kPanelBlack); }));
    }
    // A caption is cut to width / 8 bytes: 40 pixels hold 5 bytes, so "あいう" shows "あい".
    const std::string two = sj("あい");
    auto captioned = rendered(buffer, kBlack, [&] { drawCaptionBox(8, 8, 40, 16, text.c_str()); });
    auto expected = rendered(buffer, kBlack, [&] {
        drawCaptionBox(8, 8, 40, 16, nullptr);
        drawShadowTextN(8, 8, two.c_str(), 5);
    });
    EXPECT_EQ(captioned, expected);
}

TEST_F(DrawingTest, ShadowedTextAndNumbers) {
    // Glyph pixels are compared one by one, so the test is skipped when no font file can be found.
    if (platform::fontFileFor(LOGFONTA{}).empty()) QORV_MISSING("the IPA fonts are not installed");
    const char* text = "AB";
    // Shadow one pixel right in grey, then the text itself in black on top.
    auto black = rendered(buffer, kBlack, [&] { drawText(0, 0, text, kPanelBlack); });
    auto both = rendered(buffer, kShadow, [&] { drawShadowTextN(0, 0, text, 2); });
    auto shadowOnly = rendered(buffer, kShadow, [&] { drawText(1, 0, text, kShadowGrey); });
    // A shadow pixel shows only where the black text above it does not cover it, which checks the
    // order: shadow first, then text.
    for (std::size_t y = 0; y < both.size(); ++y)
        for (std::size_t x = 0; x < both[y].size(); ++x) {
            char want = shadowOnly[y][x] == '#' && black[y][x] != '#' ? '#' : '.';
            EXPECT_EQ(both[y][x], want) << x << "," << y;
        }

    // A number is the formatted field drawn as text.
    char field[6] = {};
    // Five digits plus the terminating null fill the six-byte field.
    formatNumDigits(42, 5, field, kNumZeroFill);
    EXPECT_EQ(rendered(buffer, kWhite, [&] { drawNumber(3, 2, 42, kPanelLight, 5, kNumZeroFill); }),
              rendered(buffer, kWhite, [&] { drawText(3, 2, field, kPanelLight); }));
    // Without kNumZeroFill the drawn number must differ from the zero-filled field.
    EXPECT_NE(rendered(buffer, kWhite, [&] { drawNumber(3, 2, 42, kPanelLight, 5, 0); }),
              rendered(buffer, kWhite, [&] { drawText(3, 2, field, kPanelLight); }));

    // The Alt form uses the 12-pixel font: 12 rows at most.
    auto alt = rendered(buffer, kWhite, [&] { drawTextAlt(0, 0, "WWWW", kPanelLight); });
    for (std::size_t y = 12; y < alt.size(); ++y)
        EXPECT_EQ(alt[y].find('#'), std::string::npos);
    // Four characters stay within 24 columns, at most six pixels each.
    for (std::size_t y = 0; y < alt.size(); ++y)
        EXPECT_EQ(alt[y].find('#', 24), std::string::npos);
}

TEST_F(DrawingTest, CaptionBoxAndFrameColumn) {
    buffer.fill(kNavyEntry);
    // A 10 by 6 caption box at (4, 4). Its outer frames reach out to (2, 2) and to (15, 11), its
    // grey inside spans (4, 4) to (13, 9), and (16, 12) stays untouched.
    drawCaptionBox(4, 4, 10, 6, nullptr);
    // Two light frames at top-left, grey inside.
    EXPECT_EQ(buffer.at(2, 2), kWhite);
    EXPECT_EQ(buffer.at(3, 3), kWhite);
    EXPECT_EQ(buffer.at(14, 10), kDark);
    EXPECT_EQ(buffer.at(15, 11), kDark);
    EXPECT_EQ(buffer.at(4, 4), kGrey);
    EXPECT_EQ(buffer.at(13, 9), kGrey);
    EXPECT_EQ(buffer.at(16, 12), kNavyEntry);

    buffer.fill(kNavyEntry);
    // With these arguments the three frames start six rows apart, at top = 2 + 6 * i, and nothing
    // is drawn below the third.
    drawFrameColumn(2, 2, 5, 3, 6, 3);
    for (int i = 0; i < 3; ++i) {
        int top = 2 + 6 * i;
        EXPECT_EQ(buffer.at(1, top - 1), kWhite) << i;
        EXPECT_EQ(buffer.at(7, top + 3), kDark) << i;
        EXPECT_EQ(buffer.at(3, top + 1), kNavyEntry) << i;
    }
    EXPECT_EQ(buffer.at(1, 19), kNavyEntry);
}

TEST_F(DrawingTest, HolderDrawsOnItsDC) {
    auto other = MemoryDC::indexed(16, 8, panelTable());
    DCHolder holder;
    holder.setDCHandle(other.dc());
    EXPECT_EQ(holder.getDCHandle(), other.dc());

    // A width of 3 fills x 1 to 3. frameRectDC's right and bottom edges are exclusive, so 8 to 11
    // frames columns 8 to 10.
    holder.fillRectDC(1, 1, 3, 2, kPanelFill);
    holder.frameRectDC(8, 0, 11, 3, kPanelLight);
    EXPECT_EQ(other.picture(kGrey)[1].substr(0, 5), ".###.");
    EXPECT_EQ(other.picture(kWhite)[0].substr(8, 4), "###.");
    EXPECT_EQ(other.picture(kWhite)[1].substr(8, 4), "#.#.");

    // Black in the source is transparent.
    auto source = MemoryDC::indexed(4, 1, panelTable());
    source.surface().setValue(0, 0, kDark);
    source.surface().setValue(2, 0, kGrey);
    HBITMAP bitmap = source.bitmap();
    // A GDI bitmap can be selected into only one DC at a time, so a 1x1 placeholder takes its
    // place in the source DC before the blits.
    SelectObject(source.dc(), CreateBitmap(1, 1, 1, 1, nullptr));
    other.fill(kNavyEntry);
    holder.blitTransparentDC(2, 5, bitmap, 0, 0, 4, 1);
    std::vector<std::uint32_t> row;
    for (int x = 2; x < 6; ++x)
        row.push_back(other.at(x, 5));
    // The source's black pixels at x 1 and x 3 leave the navy underneath.
    EXPECT_EQ(row, (std::vector<std::uint32_t>{kDark, kNavyEntry, kGrey, kNavyEntry}));
    // drawBitmapDC copies every pixel, black included.
    holder.drawBitmapDC(bitmap, 0, 7, 4, 1);
    EXPECT_EQ(other.at(0, 7), kDark);
    EXPECT_EQ(other.at(1, 7), kBlack);
    // Puts the bitmap back and deletes the placeholder that SelectObject returns.
    DeleteObject(SelectObject(source.dc(), bitmap));

    // Text state is kept and given back.
    HGDIOBJ font = GetCurrentObject(other.dc(), OBJ_FONT);
    SetTextColor(other.dc(), RGB(9, 9, 9));
    // beginTextDC selects the font and sets the text colour. textOutColorDC's colour does not
    // outlast the call, and endTextDC restores the DC's earlier font and colour.
    holder.beginTextDC(kPanelLight, gFont12);
    EXPECT_EQ(GetCurrentObject(other.dc(), OBJ_FONT), gFont12);
    holder.textOutColorDC(0, 0, "a", kPanelDark);
    EXPECT_EQ(GetTextColor(other.dc()), kPanelLight);
    holder.textOutDC(0, 0, nullptr);
    holder.endTextDC();
    EXPECT_EQ(GetCurrentObject(other.dc(), OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(other.dc()), RGB(9, 9, 9));
}

TEST_F(DrawingTest, DrawDCIsWhatWasSet) {
    EXPECT_EQ(getDrawDC(), buffer.dc());
    setDrawDC(nullptr);
    EXPECT_EQ(getDrawDC(), nullptr);
    // Drawing with no DC does nothing and does not fail.
    drawLine(0, 0, 5, 5, kPanelLight);
    drawText(0, 0, "x", kPanelLight);
    fillBox(0, 0, 3, 3, kPanelLight);
    setDrawDC(buffer.dc());
    EXPECT_EQ(buffer.at(0, 0), kBlack);
}

// The calls that work on a window: its client size, its client DC and its paint DC.
class WindowDrawingTest : public qorv::test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        registerPlainClass("DrawingTestWindow");
        // A WS_POPUP window has no border, so its client area is the full 40 by 30.
        window = CreateWindowExA(0, "DrawingTestWindow", "", WS_POPUP | WS_VISIBLE, 10, 20, 40, 30, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        setDrawDC(buffer.dc());
    }
    void TearDown() override {
        setDrawDC(nullptr);
        WindowTest::TearDown();
    }
    HWND window = nullptr;
    MemoryDC buffer = MemoryDC::indexed(64, 40, panelTable());
};

TEST_F(WindowDrawingTest, ClientAreaAndClientBitmap) {
    buffer.fill(kNavyEntry);
    // The black area matches the window's 40 by 30 client size, drawn into the draw DC at its
    // origin.
    clearClientArea(window);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(buffer.at(x, y), x < 40 && y < 30 ? kBlack : kNavyEntry) << x << "," << y;

    auto table = panelTable();
    // The bitmap takes the client size and an 8-bit format with the given colour table.
    HBITMAP bitmap = createClientBitmap(window, table.data());
    auto s = platform::bitmapSurface(bitmap);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width(), 40);
    EXPECT_EQ(s->height(), 30);
    EXPECT_EQ(s->format(), platform::PixelFormat::Indexed8);
    EXPECT_EQ(s->colourTable()[kDark].rgbRed, 0x40);
    HBITMAP sized = createWindowBitmap(window, 7, 5, table.data());
    EXPECT_EQ(platform::bitmapSurface(sized)->width(), 7);
    DeleteObject(sized);

    // A holder with a memory DC on the bitmap draws into it, and gives everything back.
    std::size_t dcs = platform::liveDCCount();
    {
        DCHolder holder;
        holder.openMemDC(window, bitmap);
        // A width of 4 fills x 2 to 5 of row 3, which the checks after closing read back from the
        // bitmap.
        holder.fillRectDC(2, 3, 4, 1, kPanelFill);
        holder.closeMemDC(window);
        EXPECT_EQ(holder.getDCHandle(), nullptr);
    }
    EXPECT_EQ(platform::liveDCCount(), dcs);
    EXPECT_EQ(s->value(2, 3), kGrey);
    EXPECT_EQ(s->value(5, 3), kGrey);
    EXPECT_EQ(s->value(6, 3), kBlack);
    {
        DCHolder forgotten; // closed by its destructor
        forgotten.openMemDC(window, bitmap);
    }
    EXPECT_EQ(platform::liveDCCount(), dcs);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(WindowDrawingTest, HolderDrawsOnTheWindow) {
    std::size_t dcs = platform::liveDCCount();
    DCHolder holder;
    holder.getClientDC(window);
    ASSERT_NE(holder.getDCHandle(), nullptr);
    holder.fillRectDC(0, 0, 2, 2, RGB(255, 0, 0));
    holder.releaseClientDC(window);
    EXPECT_EQ(platform::liveDCCount(), dcs);
    auto surface = platform::windowSurface(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->colourAt(1, 1), 0xFF0000u);

    // Invalidated first, so BeginPaint has an update region covering the client and the line is
    // not clipped away.
    InvalidateRect(window, nullptr, FALSE);
    holder.beginPaintDC(window);
    ASSERT_NE(holder.getDCHandle(), nullptr);
    // The end point is left out: (2, 5) is green and (3, 5) is not.
    holder.drawLineDC(0, 5, 3, 5, RGB(0, 255, 0));
    holder.endPaintDC(window);
    EXPECT_EQ(holder.getDCHandle(), nullptr);
    EXPECT_EQ(platform::liveDCCount(), dcs);
    EXPECT_EQ(surface->colourAt(2, 5), 0x00FF00u);
    EXPECT_NE(surface->colourAt(3, 5), 0x00FF00u);
}

} // namespace
