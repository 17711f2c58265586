#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"

using qorv::test::MemoryDC;
using qorv::test::rampTable;

namespace {

struct RopCase {
    const char* name;
    DWORD rop;
    std::uint32_t source;
    std::uint32_t dest;
    std::uint32_t brush; // index of the brush colour
    std::uint32_t expected;
};

// On 8-bit surfaces the operations combine colour indices, which the game's masked blits rely on.
TEST(GdiBlit, RasterOperationsCombineColourIndices) {
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, 0x5A, 0x0F, 0, 0x5A},         {"SRCAND", SRCAND, 0x5A, 0x0F, 0, 0x0A},
        {"SRCPAINT", SRCPAINT, 0x5A, 0x0F, 0, 0x5F},       {"SRCINVERT", SRCINVERT, 0x5A, 0x0F, 0, 0x55},
        {"NOTSRCCOPY", NOTSRCCOPY, 0x5A, 0x0F, 0, 0xA5},   {"SRCERASE", SRCERASE, 0x5A, 0x0F, 0, 0x50},
        {"NOTSRCERASE", NOTSRCERASE, 0x5A, 0x0F, 0, 0xA0}, {"MERGEPAINT", MERGEPAINT, 0x5A, 0x0F, 0, 0xAF},
        {"DSTINVERT", DSTINVERT, 0x5A, 0x0F, 0, 0xF0},     {"BLACKNESS", BLACKNESS, 0x5A, 0x0F, 0, 0x00},
        {"WHITENESS", WHITENESS, 0x5A, 0x0F, 0, 0xFF},     {"PATCOPY", PATCOPY, 0x5A, 0x0F, 0x33, 0x33},
        {"PATINVERT", PATINVERT, 0x5A, 0x0F, 0x33, 0x3C},  {"MERGECOPY", MERGECOPY, 0x5A, 0x0F, 0x33, 0x12},
    };
    auto table = rampTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto src = MemoryDC::indexed(3, 2, table);
        auto dst = MemoryDC::indexed(3, 2, table);
        src.fill(c.source);
        dst.fill(c.dest);
        const RGBQUAD q = table[c.brush];
        HBRUSH brush = CreateSolidBrush(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        HGDIOBJ old = SelectObject(dst.dc(), brush);
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 2, src.dc(), 0, 0, c.rop));
        SelectObject(dst.dc(), old);
        DeleteObject(brush);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(dst.at(x, y), c.expected) << x << "," << y;
    }
}

TEST(GdiBlit, ConvertsBetweenDepthsThroughColourTables) {
    auto table = rampTable();
    auto indexed = MemoryDC::indexed(2, 1, table);
    indexed.surface().setValue(0, 0, 17);
    indexed.surface().setValue(1, 0, 200);

    // 8-bit into 32-bit: the colour of the entry.
    auto rgb = MemoryDC::rgb(2, 1);
    ASSERT_TRUE(BitBlt(rgb.dc(), 0, 0, 2, 1, indexed.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(rgb.at(0, 0), platform::pixelFromQuad(table[17]));
    EXPECT_EQ(rgb.at(1, 0), platform::pixelFromQuad(table[200]));

    // And back: the nearest entry, which is the same index.
    auto back = MemoryDC::indexed(2, 1, table);
    ASSERT_TRUE(BitBlt(back.dc(), 0, 0, 2, 1, rgb.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(back.at(0, 0), 17u);
    EXPECT_EQ(back.at(1, 0), 200u);

    // Between 8-bit surfaces of different tables the colour is kept, not the index.
    auto shifted = table;
    std::rotate(shifted.begin() + 1, shifted.begin() + 2, shifted.end() - 1); // entry i holds old i + 1
    auto other = MemoryDC::indexed(2, 1, shifted);
    ASSERT_TRUE(BitBlt(other.dc(), 0, 0, 2, 1, indexed.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(other.at(0, 0), 16u);
    EXPECT_EQ(other.at(1, 0), 199u);

    // With the same table (even one holding a colour twice) indices pass unchanged.
    auto twice = table;
    twice[40] = twice[30];
    auto a = MemoryDC::indexed(1, 1, twice);
    auto b = MemoryDC::indexed(1, 1, twice);
    a.surface().setValue(0, 0, 40);
    ASSERT_TRUE(BitBlt(b.dc(), 0, 0, 1, 1, a.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(b.at(0, 0), 40u);
}

// What a blit converts through a colour table is kept between blits; a new table (of either
// surface, or of a new bitmap in a freed one's place) must show at once.
TEST(GdiBlit, ANewColourTableShowsInTheNextBlit) {
    auto table = rampTable();
    auto reversed = table;
    std::reverse(reversed.begin(), reversed.end());
    auto shifted = table;
    std::rotate(shifted.begin() + 1, shifted.begin() + 2, shifted.end() - 1); // entry i holds old i + 1
    auto colours = [](const std::array<RGBQUAD, 256>& t) { return std::vector<RGBQUAD>(t.begin(), t.end()); };

    // 8-bit onto 32-bit: the window shows the back buffer's new colours.
    auto back = MemoryDC::indexed(3, 1, table);
    back.surface().setValue(0, 0, 17);
    back.surface().setValue(1, 0, 200);
    back.surface().setValue(2, 0, 0);
    auto window = MemoryDC::rgb(3, 1);
    ASSERT_TRUE(BitBlt(window.dc(), 0, 0, 3, 1, back.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(window.at(0, 0), platform::pixelFromQuad(table[17]));
    back.surface().setColourTable(colours(reversed));
    ASSERT_TRUE(BitBlt(window.dc(), 0, 0, 3, 1, back.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(window.at(0, 0), platform::pixelFromQuad(reversed[17]));
    EXPECT_EQ(window.at(1, 0), platform::pixelFromQuad(reversed[200]));
    EXPECT_EQ(window.at(2, 0), platform::pixelFromQuad(reversed[0]));

    // 8-bit onto 8-bit: the index map follows a new source table and a new destination table.
    auto sheet = MemoryDC::indexed(2, 1, table);
    sheet.surface().setValue(0, 0, 17);
    sheet.surface().setValue(1, 0, 200);
    auto onto = MemoryDC::indexed(2, 1, table);
    ASSERT_TRUE(BitBlt(onto.dc(), 0, 0, 2, 1, sheet.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(onto.at(0, 0), 17u);
    sheet.surface().setColourTable(colours(shifted)); // index i now shows old i + 1
    ASSERT_TRUE(BitBlt(onto.dc(), 0, 0, 2, 1, sheet.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(onto.at(0, 0), 18u);
    EXPECT_EQ(onto.at(1, 0), 201u);
    onto.surface().setColourTable(colours(shifted)); // the same table again: index for index
    ASSERT_TRUE(BitBlt(onto.dc(), 0, 0, 2, 1, sheet.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(onto.at(0, 0), 17u);
    EXPECT_EQ(onto.at(1, 0), 200u);

    // Bitmaps made and freed one after another, each with its own table, onto one surface.
    auto target = MemoryDC::indexed(1, 1, table);
    for (const auto* t : {&table, &shifted, &table, &reversed}) {
        auto sprite = MemoryDC::indexed(1, 1, *t);
        sprite.surface().setValue(0, 0, 17);
        ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, sprite.dc(), 0, 0, SRCCOPY));
        EXPECT_EQ(target.surface().colourAt(0, 0), platform::pixelFromQuad((*t)[17]));
    }

    // A brush colour's nearest entry is looked up again on a new table.
    auto filled = MemoryDC::indexed(1, 1, table);
    HBRUSH brush = CreateSolidBrush(RGB(table[30].rgbRed, table[30].rgbGreen, table[30].rgbBlue));
    RECT all{0, 0, 1, 1};
    FillRect(filled.dc(), &all, brush);
    EXPECT_EQ(filled.at(0, 0), 30u);
    filled.surface().setColourTable(colours(shifted));
    FillRect(filled.dc(), &all, brush);
    EXPECT_EQ(filled.at(0, 0), 29u);
    DeleteObject(brush);
}

TEST(GdiBlit, MonochromeTakesTextAndBackgroundColours) {
    auto table = rampTable();
    auto mono = MemoryDC::mono(4, 1);
    mono.surface().setValue(1, 0, 1);
    mono.surface().setValue(3, 0, 1);
    auto dst = MemoryDC::indexed(4, 1, table);
    SetTextColor(dst.dc(), RGB(table[9].rgbRed, table[9].rgbGreen, table[9].rgbBlue));
    SetBkColor(dst.dc(), RGB(table[70].rgbRed, table[70].rgbGreen, table[70].rgbBlue));
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.picture(70)[0], ".#.#");
    EXPECT_EQ(dst.picture(9)[0], "#.#.");

    // Colour into monochrome: 1 where the source has its DC's background colour.
    auto colour = MemoryDC::indexed(4, 1, table);
    colour.surface().setValue(0, 0, 0);
    colour.surface().setValue(1, 0, 5);
    colour.surface().setValue(2, 0, 0);
    colour.surface().setValue(3, 0, 255);
    SetBkColor(colour.dc(), PALETTERGB(0, 0, 0));
    auto mask = MemoryDC::mono(4, 1);
    ASSERT_TRUE(BitBlt(mask.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(mask.picture(1)[0], "#.#.");
}

// The game's transparent blit: a mask from the source's black, AND, then OR.
TEST(GdiBlit, MaskedSequenceKeepsDestinationUnderBlack) {
    for (bool indexedDest : {true, false}) {
        SCOPED_TRACE(indexedDest ? "8-bit destination" : "32-bit destination");
        auto table = rampTable();
        auto src = MemoryDC::indexed(4, 4, table);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                src.surface().setValue(x, y, (x + y) % 2 ? 0 : 100 + x);
        auto dst = indexedDest ? MemoryDC::indexed(4, 4, table) : MemoryDC::rgb(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                dst.surface().setValue(x, y, indexedDest ? 20 + y : platform::pixelFromQuad(table[20 + y]));
        auto before = dst.surface();

        auto mask = MemoryDC::mono(4, 4);
        SetBkColor(src.dc(), PALETTERGB(0, 0, 0));
        BitBlt(mask.dc(), 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY);
        BitBlt(dst.dc(), 0, 0, 4, 4, mask.dc(), 0, 0, SRCAND);
        BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, SRCPAINT);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                if ((x + y) % 2)
                    EXPECT_EQ(dst.at(x, y), before.value(x, y)) << x << "," << y;
                else
                    EXPECT_EQ(dst.surface().colourAt(x, y), platform::pixelFromQuad(table[100 + x]))
                        << x << "," << y;
            }
    }
}

TEST(GdiBlit, ClipsToBothSurfaces) {
    auto src = MemoryDC::indexed(4, 4);
    auto dst = MemoryDC::indexed(5, 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.surface().setValue(x, y, 1 + x + 4 * y);
    dst.fill(200);
    // Starts left of and above the destination, and reads past the source's right edge.
    ASSERT_TRUE(BitBlt(dst.dc(), -1, -1, 8, 8, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), 6u);   // source (1, 1)
    EXPECT_EQ(dst.at(2, 2), 16u);  // source (3, 3)
    EXPECT_EQ(dst.at(3, 0), 200u); // beyond the source: untouched
    EXPECT_EQ(dst.at(0, 3), 200u);
    // Entirely outside: nothing, and no failure.
    EXPECT_TRUE(BitBlt(dst.dc(), 50, 50, 4, 4, src.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), -10, 0, SRCCOPY));
    EXPECT_EQ(dst.at(4, 4), 200u);
}

TEST(GdiBlit, OverlappingCopyWithinOneSurface) {
    auto dc = MemoryDC::indexed(6, 1);
    for (int x = 0; x < 6; ++x)
        dc.surface().setValue(x, 0, 10 + x);
    ASSERT_TRUE(BitBlt(dc.dc(), 1, 0, 5, 1, dc.dc(), 0, 0, SRCCOPY));
    std::vector<std::uint32_t> got;
    for (int x = 0; x < 6; ++x)
        got.push_back(dc.at(x, 0));
    EXPECT_EQ(got, (std::vector<std::uint32_t>{10, 10, 11, 12, 13, 14}));
}

TEST(GdiBlit, StretchScalesAndMirrors) {
    auto src = MemoryDC::indexed(2, 2);
    src.surface().setValue(0, 0, 1);
    src.surface().setValue(1, 0, 2);
    src.surface().setValue(0, 1, 3);
    src.surface().setValue(1, 1, 4);
    auto dst = MemoryDC::indexed(4, 4);
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), 1u);
    EXPECT_EQ(dst.at(1, 1), 1u);
    EXPECT_EQ(dst.at(2, 0), 2u);
    EXPECT_EQ(dst.at(3, 3), 4u);
    EXPECT_EQ(dst.at(0, 2), 3u);

    auto mirrored = MemoryDC::indexed(2, 2);
    ASSERT_TRUE(StretchBlt(mirrored.dc(), 1, 0, -2, 2, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(mirrored.at(0, 0), 2u);
    EXPECT_EQ(mirrored.at(1, 0), 1u);
    EXPECT_EQ(mirrored.at(0, 1), 4u);

    auto shrunk = MemoryDC::indexed(1, 1);
    ASSERT_TRUE(StretchBlt(shrunk.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(shrunk.at(0, 0), 1u);
}

TEST(GdiBlit, PatBltUsesTheBrushAndRefusesSourceOperations) {
    auto table = rampTable();
    auto dst = MemoryDC::indexed(3, 3, table);
    dst.fill(7);
    HBRUSH brush = CreateSolidBrush(RGB(table[42].rgbRed, table[42].rgbGreen, table[42].rgbBlue));
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    EXPECT_TRUE(PatBlt(dst.dc(), 1, 1, 5, 5, PATCOPY));
    EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 3, 3, SRCCOPY));
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
    EXPECT_EQ(dst.picture(42), (std::vector<std::string>{"...", ".##", ".##"}));
}

} // namespace
