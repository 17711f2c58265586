#include <gtest/gtest.h>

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
    SelectPalette(rgb.dc(), old, FALSE);
    DeleteObject(palette);
}

} // namespace
