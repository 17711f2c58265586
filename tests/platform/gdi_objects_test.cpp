#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"
#include "support/test_env.h"

using qorv::test::MemoryDC;
using qorv::test::rampTable;

namespace {

TEST(GdiObjects, StaleAndSelectedHandlesAreRefused) {
    std::size_t objects = platform::gdi::liveObjectCount();
    std::size_t dcs = platform::liveDCCount();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush)) << "a selected object stays";
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "a handle is never valid twice";
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    HBRUSH next = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_NE(next, brush) << "handles are not reused";
    DeleteObject(next);

    // A bitmap goes into one DC at a time.
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 1, nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    EXPECT_NE(oldBitmap, nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    SelectObject(dc, oldBitmap);
    EXPECT_NE(SelectObject(other, bitmap), nullptr);
    DeleteDC(other); // deleting a DC lets go of what it holds
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects survive deletion";
    EXPECT_NE(platform::gdi::findBrush(GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(platform::gdi::liveObjectCount(), objects);
    EXPECT_EQ(platform::liveDCCount(), dcs);
}

// Every new DC, a memory DC or one on the screen, starts with the stock pen, brush, font and palette,
// whatever an earlier DC selected or deleted, and gives them back when something else is selected.
TEST(GdiObjects, EveryNewDCStartsWithTheStockObjects) {
    struct Start {
        UINT type;
        int stock;
    };
    const Start starts[] = {
        {OBJ_PEN, BLACK_PEN}, {OBJ_BRUSH, WHITE_BRUSH}, {OBJ_FONT, SYSTEM_FONT}, {OBJ_PAL, DEFAULT_PALETTE}};
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 8, 7));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    for (int round = 0; round < 2; ++round) {
        for (bool memory : {true, false}) {
            SCOPED_TRACE(std::to_string(round) + (memory ? ", memory DC" : ", screen DC"));
            HDC dc = memory ? CreateCompatibleDC(nullptr) : GetDC(nullptr);
            for (const Start& start : starts)
                EXPECT_EQ(GetCurrentObject(dc, start.type), GetStockObject(start.stock)) << start.type;
            // The first round's DCs hold other objects when they go; the stock ones still start the next.
            EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
            EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
            if (round == 0) {
                EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects survive deletion";
            } else {
                SelectObject(dc, GetStockObject(BLACK_PEN));
                SelectObject(dc, GetStockObject(WHITE_BRUSH));
            }
            if (memory)
                DeleteDC(dc);
            else
                ReleaseDC(nullptr, dc);
        }
    }
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, CompatibleBitmapsFollowTheDC) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES), 32);
    HBITMAP fromScreen = CreateCompatibleBitmap(screen, 3, 2);
    EXPECT_EQ(platform::bitmapSurface(fromScreen)->format(), platform::PixelFormat::Rgb32);

    HDC memory = CreateCompatibleDC(screen);
    HBITMAP fresh = CreateCompatibleBitmap(memory, 3, 2);
    EXPECT_EQ(platform::bitmapSurface(fresh)->format(), platform::PixelFormat::Mono1);

    auto table = rampTable();
    auto indexed = MemoryDC::indexed(4, 4, table);
    HBITMAP like = CreateCompatibleBitmap(indexed.dc(), 3, 2);
    auto surface = platform::bitmapSurface(like);
    EXPECT_EQ(surface->format(), platform::PixelFormat::Indexed8);
    EXPECT_EQ(surface->colourTable()[77].rgbBlue, table[77].rgbBlue);

    BITMAP bm{};
    ASSERT_EQ(GetObjectA(like, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    for (HBITMAP b : {fromScreen, fresh, like})
        DeleteObject(b);

    // Sizes no picture of the game comes near are refused, not allocated.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 30000, 30000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 5), nullptr);
    EXPECT_EQ(CreateBitmap(20000, 20000, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 16, nullptr), nullptr);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A 4-bit DIB of 3 × 2 with its rows bottom-up and padded to 4 bytes.
TEST(GdiDib, FourBitDibKeepsItsColoursInAnEightBitBitmap) {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[16];
    } info{};
    info.h = {40, 3, 2, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        info.colours[i] = {static_cast<BYTE>(i * 16), 0, static_cast<BYTE>(255 - i), 0};
    const BYTE bits[] = {0x12, 0x30, 0, 0, /* top row: */ 0xAB, 0xC0, 0, 0};
    HBITMAP bitmap = CreateDIBitmap(nullptr, &info.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    auto s = platform::bitmapSurface(bitmap);
    EXPECT_EQ(s->format(), platform::PixelFormat::Indexed8);
    EXPECT_EQ(s->value(0, 0), 0xAu);
    EXPECT_EQ(s->value(2, 0), 0xCu);
    EXPECT_EQ(s->value(1, 1), 0x2u);
    EXPECT_EQ(s->colourAt(2, 1), platform::pixelFromQuad(info.colours[3]));
    DeleteObject(bitmap);

    // Headers the platform cannot take give no bitmap.
    for (auto bad : {BITMAPINFOHEADER{40, 0, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0},
                     BITMAPINFOHEADER{40, 3, 2, 1, 7, BI_RGB, 0, 0, 0, 0, 0},
                     BITMAPINFOHEADER{40, 3, 2, 1, 8, BI_RLE8, 0, 0, 0, 0, 0},
                     BITMAPINFOHEADER{40, 100000, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0}}) {
        info.h = bad;
        EXPECT_EQ(CreateDIBitmap(nullptr, &info.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                                 DIB_RGB_COLORS),
                  nullptr);
    }
}

TEST(GdiDib, SectionBitsAreThePixels) {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info{};
    info.h = {40, 5, 3, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    auto table = rampTable();
    std::copy(table.begin(), table.end(), info.colours);
    void* bits = nullptr;
    HBITMAP section =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    // Bottom-up: the first stored row is the bottom one; rows are 8 bytes apart.
    static_cast<BYTE*>(bits)[0] = 9;
    static_cast<BYTE*>(bits)[8 * 2 + 4] = 11;
    auto s = platform::bitmapSurface(section);
    EXPECT_EQ(s->value(0, 2), 9u);
    EXPECT_EQ(s->value(4, 0), 11u);

    // Read back as an 8-bit DIB: the same table and indices.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } out{};
    out.h.biSize = 40;
    out.h.biBitCount = 8;
    std::vector<BYTE> copy(8 * 3);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(
        GetDIBits(screen, section, 0, 3, copy.data(), reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS),
        3);
    EXPECT_EQ(out.h.biWidth, 5);
    EXPECT_EQ(out.h.biHeight, 3);
    EXPECT_EQ(out.h.biSizeImage, 24u);
    EXPECT_EQ(copy[0], 9);
    EXPECT_EQ(copy[20], 11);
    EXPECT_EQ(out.colours[77].rgbBlue, table[77].rgbBlue);

    // As 24 bits: the colours themselves.
    out.h.biBitCount = 24;
    std::vector<BYTE> rgb(16 * 3);
    EXPECT_EQ(
        GetDIBits(screen, section, 0, 3, rgb.data(), reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), 3);
    EXPECT_EQ(rgb[0], table[9].rgbBlue);
    EXPECT_EQ(rgb[1], table[9].rgbGreen);
    EXPECT_EQ(rgb[2], table[9].rgbRed);
    ReleaseDC(nullptr, screen);
    DeleteObject(section);
}

TEST(GdiPng, WritesWhatTheSurfaceHolds) {
    auto dc = MemoryDC::indexed(3, 2);
    dc.surface().setValue(2, 1, 255);
    auto path = qorv::test::makeScratchDir("png") / "out.png";
    ASSERT_TRUE(platform::saveBitmapPng(dc.bitmap(), path));
    auto bytes = qorv::test::readFileBytes(path);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Width and height in the header chunk, big-endian.
    EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 2);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    EXPECT_FALSE(platform::savePng(dc.surface(), "/proc/no/such/folder/x.png"));
}

// Surfaces on both sides of the size from which pixel memory is mapped on its own: each new one is
// all zero even where a freed one left its bytes, a copy holds the same bytes in memory of its
// own, and a moved one keeps them.
TEST(GdiSurface, NewSurfacesStartZeroAndCopiesKeepTheirBytesWhateverTheirSize) {
    using platform::PixelFormat;
    using platform::Surface;
    const struct {
        PixelFormat format;
        int width, height;
    } sizes[] = {{PixelFormat::Indexed8, 40, 40},
                 {PixelFormat::Indexed8, 256, 255},
                 {PixelFormat::Indexed8, 256, 256},
                 {PixelFormat::Rgb32, 1008, 748},
                 {PixelFormat::Mono1, 2048, 300}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width * 10000 + size.height);
        for (int round = 0; round < 3; ++round) {
            Surface fresh(size.format, size.width, size.height, round == 1);
            for (std::uint8_t b : fresh.bits())
                ASSERT_EQ(b, 0);
            std::uint8_t n = 0;
            for (std::uint8_t& b : fresh.bits())
                b = ++n;
            Surface copy(fresh);
            ASSERT_NE(copy.bits().data(), fresh.bits().data());
            EXPECT_TRUE(std::equal(copy.bits().begin(), copy.bits().end(), fresh.bits().begin()));
            copy.bits()[0] ^= 0xFF;
            EXPECT_NE(copy.bits()[0], fresh.bits()[0]);
            Surface moved(std::move(copy));
            EXPECT_EQ(moved.bits()[1], fresh.bits()[1]);
            // The next round's surface of this size may be given the memory these leave.
        }
    }
}

} // namespace
