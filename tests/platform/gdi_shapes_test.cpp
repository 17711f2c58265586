#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"

using qorv::test::MemoryDC;
using qorv::test::rampTable;
using Picture = std::vector<std::string>;

namespace {

constexpr std::uint32_t kInk = 255; // white on the ramp table

struct Selected {
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(object_);
    }
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_;
};

TEST(GdiShapes, LinesLeaveOutTheirLastPoint) {
    struct Case {
        const char* name;
        std::vector<POINT> points;
        Picture expected;
    };
    const Case cases[] = {
        {"horizontal", {{0, 0}, {3, 0}}, {"###..", ".....", ".....", ".....", "....."}},
        {"backwards", {{3, 1}, {0, 1}}, {".....", ".###.", ".....", ".....", "....."}},
        {"diagonal", {{0, 0}, {4, 4}}, {"#....", ".#...", "..#..", "...#.", "....."}},
        {"steep", {{0, 0}, {1, 4}}, {"#....", "#....", ".#...", ".#...", "....."}},
        {"joined", {{0, 0}, {2, 0}, {2, 2}}, {"###..", "..#..", ".....", ".....", "....."}},
        {"one point", {{2, 2}, {2, 2}}, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dc = MemoryDC::indexed(5, 5);
        Selected pen(dc.dc(), CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
        ASSERT_TRUE(Polyline(dc.dc(), c.points.data(), static_cast<int>(c.points.size())));
        EXPECT_EQ(dc.picture(kInk), c.expected);
    }
}

TEST(GdiShapes, RectanglesExcludeRightAndBottom) {
    auto dc = MemoryDC::indexed(6, 6);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT frame{0, 0, 4, 4};
    ASSERT_TRUE(FrameRect(dc.dc(), &frame, white));
    EXPECT_EQ(dc.picture(kInk), (Picture{"####..", "#..#..", "#..#..", "####..", "......", "......"}));

    dc.fill(0);
    RECT fill{1, 2, 3, 7}; // runs off the bottom: clipped
    ASSERT_TRUE(FillRect(dc.dc(), &fill, white));
    EXPECT_EQ(dc.picture(kInk), (Picture{"......", "......", ".##...", ".##...", ".##...", ".##..."}));
    DeleteObject(white);

    // Inverting works on the stored index.
    dc.fill(0x0F);
    RECT inv{0, 0, 2, 1};
    ASSERT_TRUE(InvertRect(dc.dc(), &inv));
    EXPECT_EQ(dc.at(0, 0), 0xF0u);
    EXPECT_EQ(dc.at(2, 0), 0x0Fu);
}

TEST(GdiShapes, EllipseOutlineStaysInItsBox) {
    auto dc = MemoryDC::indexed(9, 7);
    Selected pen(dc.dc(), CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    HGDIOBJ oldBrush = SelectObject(dc.dc(), GetStockObject(HOLLOW_BRUSH));
    ASSERT_TRUE(Ellipse(dc.dc(), 1, 1, 8, 6)); // inclusive box (1, 1)–(7, 5)
    auto p = dc.picture(kInk);
    // Touches every side of the box and nothing outside it.
    EXPECT_EQ(p[0], ".........");
    EXPECT_EQ(p[6], ".........");
    EXPECT_NE(p[1].find('#'), std::string::npos);
    EXPECT_NE(p[5].find('#'), std::string::npos);
    for (const auto& row : p) {
        EXPECT_EQ(row[0], '.');
        EXPECT_EQ(row[8], '.');
    }
    EXPECT_EQ(p[3][1], '#');
    EXPECT_EQ(p[3][7], '#');
    EXPECT_EQ(p[3].substr(2, 5), "....."); // hollow
    // Left and right halves mirror each other, as do top and bottom.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(p[y][x], p[y][8 - x]) << x << "," << y;
            EXPECT_EQ(p[y][x], p[6 - y][x]) << x << "," << y;
        }

    // A filled one covers its inside with the brush.
    dc.fill(0);
    HBRUSH fillBrush = CreateSolidBrush(RGB(255, 255, 255));
    SelectObject(dc.dc(), fillBrush);
    ASSERT_TRUE(Ellipse(dc.dc(), 1, 1, 8, 6));
    EXPECT_EQ(dc.picture(kInk)[3], ".#######.");
    SelectObject(dc.dc(), oldBrush);
    DeleteObject(fillBrush);
}

// A plain pen's outline is plotted as found, in no order and some points twice; an XOR pen's must
// take each point once (twice would undo it). Over black both leave the same pixels, for round and
// flat boxes, odd and even sides, boxes given backwards and boxes cut by the bitmap's edges.
TEST(GdiShapes, APlainPensEllipseCoversTheSamePixelsAsAnXorPensOnBlack) {
    const RECT boxes[] = {{1, 1, 8, 6},    {0, 0, 2, 2},      {3, 4, 40, 37},  {5, 2, 60, 9},
                          {10, 1, 13, 38}, {-20, -9, 30, 25}, {50, 30, 12, 3}, {20, 20, 90, 70}};
    for (const RECT& box : boxes) {
        SCOPED_TRACE(testing::Message()
                     << box.left << "," << box.top << " " << box.right << "," << box.bottom);
        std::vector<Picture> drawn;
        for (int rop2 : {R2_COPYPEN, R2_XORPEN}) {
            auto dc = MemoryDC::indexed(64, 48);
            dc.fill(0);
            Selected pen(dc.dc(), CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
            const HGDIOBJ oldBrush = SelectObject(dc.dc(), GetStockObject(HOLLOW_BRUSH));
            SetROP2(dc.dc(), rop2);
            ASSERT_TRUE(Ellipse(dc.dc(), box.left, box.top, box.right, box.bottom));
            SelectObject(dc.dc(), oldBrush);
            drawn.push_back(dc.picture(kInk));
        }
        EXPECT_EQ(drawn[0], drawn[1]);
        EXPECT_NE(std::ranges::count(drawn[0], Picture::value_type(64, '.')), 48) << "something drawn";
    }
}

TEST(GdiShapes, XorPenTwiceRestores) {
    auto dc = MemoryDC::indexed(4, 1);
    for (int x = 0; x < 4; ++x)
        dc.surface().setValue(x, 0, 0x30 + x);
    Selected pen(dc.dc(), CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    SetROP2(dc.dc(), R2_XORPEN);
    MoveToEx(dc.dc(), 0, 0, nullptr);
    LineTo(dc.dc(), 4, 0);
    EXPECT_EQ(dc.at(0, 0), 0x30u ^ 0xFF);
    MoveToEx(dc.dc(), 0, 0, nullptr);
    LineTo(dc.dc(), 4, 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(dc.at(x, 0), 0x30u + x);
}

TEST(GdiShapes, PixelsAndPaletteRelativeColours) {
    auto table = rampTable();
    auto dc = MemoryDC::indexed(2, 2, table);
    const RGBQUAD q = table[77];
    // Palette-relative colours find their exact entry in the table.
    EXPECT_EQ(SetPixel(dc.dc(), 1, 1, PALETTERGB(q.rgbRed, q.rgbGreen, q.rgbBlue)),
              RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    EXPECT_EQ(dc.at(1, 1), 77u);
    EXPECT_EQ(GetPixel(dc.dc(), 1, 1), RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    // Outside the surface: nothing, and CLR_INVALID.
    EXPECT_EQ(SetPixel(dc.dc(), 2, 0, RGB(255, 255, 255)), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc.dc(), -1, 0), CLR_INVALID);

    // On a 32-bit surface a palette-relative colour goes to the selected palette's nearest entry,
    // a plain one stays as it is.
    auto rgb = MemoryDC::rgb(2, 1);
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[1];
    } pal{{0x300, 2, {{10, 20, 30, 0}}}, {{200, 100, 50, 0}}};
    HPALETTE palette = CreatePalette(&pal.head);
    HPALETTE old = SelectPalette(rgb.dc(), palette, FALSE);
    SetPixel(rgb.dc(), 0, 0, PALETTERGB(190, 110, 40));
    SetPixel(rgb.dc(), 1, 0, RGB(190, 110, 40));
    EXPECT_EQ(rgb.at(0, 0), platform::pixelFromColorref(RGB(200, 100, 50)));
    EXPECT_EQ(rgb.at(1, 0), platform::pixelFromColorref(RGB(190, 110, 40)));
    // The nearest entry follows the palette's entries when they change, for a colour asked before.
    const PALETTEENTRY moved{0, 0, 0, 0};
    ASSERT_EQ(SetPaletteEntries(palette, 1, 1, &moved), 1u);
    SetPixel(rgb.dc(), 0, 0, PALETTERGB(190, 110, 40));
    EXPECT_EQ(rgb.at(0, 0), platform::pixelFromColorref(RGB(10, 20, 30)));
    SelectPalette(rgb.dc(), old, FALSE);
    DeleteObject(palette);
}

} // namespace

// A DC's own clipping: whatever is drawn through it lands as the same drawing unclipped would,
// inside its rectangles only; a blit reading from a clipped DC reads all of it; dropping the clip
// draws everywhere again.
TEST(GdiShapes, ClippingKeepsEachDrawingToItsRectanglesAndLeavesReadsWhole) {
    constexpr int kSide = 24;
    constexpr std::uint32_t kPaper = 7;
    auto source = MemoryDC::indexed(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            source.surface().setValue(x, y, static_cast<std::uint32_t>((x * 5 + y * 3) % 250 + 1));
    struct Drawing {
        const char* name;
        void (*draw)(HDC dc, HDC source);
    };
    const Drawing drawings[] = {
        {"fill",
         [](HDC dc, HDC) {
             HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
             const RECT r{2, 3, 21, 19};
             FillRect(dc, &r, brush);
             DeleteObject(brush);
         }},
        {"ellipse",
         [](HDC dc, HDC) {
             Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
             HGDIOBJ old = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
             Ellipse(dc, 1, 2, 23, 22);
             SelectObject(dc, old);
         }},
        {"line",
         [](HDC dc, HDC) {
             Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
             MoveToEx(dc, 0, 1, nullptr);
             LineTo(dc, 23, 17);
         }},
        {"blit", [](HDC dc, HDC source) { BitBlt(dc, 3, 1, 18, 20, source, 2, 0, SRCCOPY); }},
    };
    struct Clip {
        const char* name;
        std::vector<RECT> rects;
    };
    const Clip clips[] = {
        {"one rectangle", {{4, 5, 13, 11}}},
        {"two rectangles", {{0, 0, 6, 24}, {10, 8, 24, 12}}},
        {"none left", {{30, 30, 40, 40}}},
    };
    for (const Drawing& d : drawings)
        for (const Clip& c : clips) {
            SCOPED_TRACE(testing::Message() << d.name << ", " << c.name);
            auto whole = MemoryDC::indexed(kSide, kSide);
            whole.fill(kPaper);
            d.draw(whole.dc(), source.dc());
            auto clipped = MemoryDC::indexed(kSide, kSide);
            clipped.fill(kPaper);
            if (c.rects.size() == 1)
                IntersectClipRect(clipped.dc(), c.rects[0].left, c.rects[0].top, c.rects[0].right,
                                  c.rects[0].bottom);
            else
                platform::gdi::selectClipRects(clipped.dc(), c.rects);
            d.draw(clipped.dc(), source.dc());
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    const bool inside = std::ranges::any_of(c.rects, [&](const RECT& r) {
                        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    });
                    ASSERT_EQ(clipped.at(x, y), inside ? whole.at(x, y) : kPaper) << x << "," << y;
                }

            // Read as a source, the clipped DC gives all its pixels.
            auto copy = MemoryDC::indexed(kSide, kSide);
            BitBlt(copy.dc(), 0, 0, kSide, kSide, clipped.dc(), 0, 0, SRCCOPY);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    ASSERT_EQ(copy.at(x, y), clipped.at(x, y)) << x << "," << y;

            // Without its clip it draws as a fresh DC does.
            EXPECT_NE(SelectClipRgn(clipped.dc(), nullptr), RGN_ERROR);
            clipped.fill(kPaper);
            d.draw(clipped.dc(), source.dc());
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    ASSERT_EQ(clipped.at(x, y), whole.at(x, y)) << x << "," << y;
        }
}
