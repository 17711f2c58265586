/*
 * Tests text drawing with Japanese fonts: measuring, a mixed line of full-width and half-width
 * characters in several faces at two heights, opaque and transparent background modes, right
 * alignment, and DrawTextA layout. Each drawing goes into an indexed MemoryDC, and its pixel
 * values are compared against background 0 and ink 255, where the white text is expected to land.
 * The first test skips when no font file is found, and copies every face's line into one sheet
 * saved as a PNG for viewing.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "support/test_env.h"

using qorv::test::MemoryDC;

namespace {

constexpr std::uint32_t kBackground = 0;
constexpr std::uint32_t kInk = 255;

// Builds a LOGFONTA with the Shift-JIS charset and the given height and pitch. A non-empty face
// goes through sj, and the copy stops at LF_FACESIZE - 1 bytes so the zeroed last byte still ends
// the name.
HFONT makeFont(int height, const char* faceUtf8, BYTE pitch) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfPitchAndFamily = pitch;
    std::string face = *faceUtf8 ? sj(faceUtf8) : "";
    std::memcpy(lf.lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return CreateFontIndirectA(&lf);
}

// A default LOGFONTA with no face: an empty path from fontFileFor means no font file could be
// found for it.
bool fontsInstalled() {
    LOGFONTA lf{};
    return !platform::fontFileFor(lf).empty();
}

// Kanji, hiragana, katakana, half-width katakana and ASCII in one line: 24 bytes.
const char* const kLine = "漢字かなカナｶﾀｶﾅ Qorv123";

struct FontCase {
    const char* face;
    int height;
    bool fixed;
};

// The game's faces at the two heights the game uses, all drawn into one PNG for a person to look at.
TEST(GdiText, JapaneseLineInTheGameFaces) {
    if (!fontsInstalled()) QORV_MISSING("the IPA fonts (fonts-ipafont) are not installed");
    const FontCase cases[] = {
        {"ＭＳ ゴシック", 16, true},
        {"ＭＳ ゴシック", 12, true},
        {"ＭＳ 明朝", 16, true},
        {"ＭＳ 明朝", 12, true},
        {"ＭＳ Ｐゴシック", 16, false},
        {"ＭＳ Ｐゴシック", 12, false},
        {"", 16, true},
        {"", 12, true},
    };
    const std::string text = sj(kLine);
    ASSERT_EQ(text.size(), 24u);
    // 16 rows per case, so the eight lines make a 128-row sheet and each 12-pixel line leaves 4
    // blank rows beneath it.
    auto sheet = MemoryDC::indexed(200, 16 * static_cast<int>(std::size(cases)));
    int top = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        HFONT font = makeFont(c.height, c.face, FIXED_PITCH | FF_MODERN);
        auto dc = MemoryDC::indexed(200, c.height);
        HGDIOBJ old = SelectObject(dc.dc(), font);
        SetBkMode(dc.dc(), TRANSPARENT);
        SetTextColor(dc.dc(), RGB(255, 255, 255));
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32A(dc.dc(), text.data(), static_cast<int>(text.size()), &size));
        EXPECT_EQ(size.cy, c.height);
        // Each of the 24 bytes is half the height wide: 192 pixels at 16 and 144 at 12, both
        // within the 200-pixel bitmap.
        if (c.fixed)
            EXPECT_EQ(size.cx, 24 * c.height / 2) << "half the height for every byte";
        else {
            SIZE narrow{};
            SIZE wide{};
            // In a proportional face four i's measure narrower than four W's; in a fixed face they
            // would be equal.
            GetTextExtentPoint32A(dc.dc(), "iiii", 4, &narrow);
            GetTextExtentPoint32A(dc.dc(), "WWWW", 4, &wide);
            EXPECT_LT(narrow.cx, wide.cx) << "a proportional face";
        }
        ASSERT_TRUE(TextOutA(dc.dc(), 0, 0, text.data(), static_cast<int>(text.size())));

        // Crisp: only the two colours; no ink past the measured width.
        std::set<std::uint32_t> values;
        int inkPixels = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 200; ++x) {
                values.insert(dc.at(x, y));
                if (dc.at(x, y) == kInk) {
                    ++inkPixels;
                    // Ink exactly at size.cx is still allowed; only columns past it fail.
                    EXPECT_LE(x, size.cx) << "ink past the text at " << x << "," << y;
                }
            }
        // Exactly the two values, so no grey edge pixels.
        EXPECT_EQ(values, (std::set<std::uint32_t>{kBackground, kInk}));
        // More than 72 ink pixels, an average of over three per byte, so the line was really
        // drawn.
        EXPECT_GT(inkPixels, 24 * 3);
        if (c.fixed) {
            // Every character cell holds ink (the space aside).
            int half = c.height / 2;
            // Half-width cells are height/2 pixels wide. At height 12 a cell is 6 pixels, so
            // full-width character 2 spans x 24..35.
            auto cellHasInk = [&](int firstHalf, int halves) {
                for (int y = 0; y < c.height; ++y)
                    for (int x = firstHalf * half; x < (firstHalf + halves) * half; ++x)
                        if (dc.at(x, y) == kInk) return true;
                return false;
            };
            // Bytes 0..11 are six full-width characters of two cells each; cells 12..15 are
            // half-width katakana, 16 the space, and 17..23 the ASCII.
            for (int ch = 0; ch < 6; ++ch)
                EXPECT_TRUE(cellHasInk(2 * ch, 2)) << "full-width " << ch;
            for (int cell = 12; cell < 24; ++cell) {
                if (cell == 16) continue; // the space
                EXPECT_TRUE(cellHasInk(cell, 1)) << "half-width cell " << cell;
            }
        }
        // Each face's line goes into its own 16-row band of the sheet.
        BitBlt(sheet.dc(), 0, top, 200, c.height, dc.dc(), 0, 0, SRCCOPY);
        top += 16;
        SelectObject(dc.dc(), old);
        DeleteObject(font);
    }
    EXPECT_TRUE(
        platform::saveBitmapPng(sheet.bitmap(), qorv::test::testOutputDir() / "gdi_text_japanese.png"));
}

TEST(GdiText, BackgroundModesAndAlignment) {
    HFONT font = makeFont(16, "ＭＳ ゴシック", FIXED_PITCH | FF_MODERN);
    auto dc = MemoryDC::indexed(40, 20);
    HGDIOBJ old = SelectObject(dc.dc(), font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 16);
    // At 16 pixels high a fixed face is expected to be half that wide, 8 pixels per byte.
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 0) << "fixed pitch";
    dc.fill(7);
    SetBkColor(dc.dc(), RGB(0, 0, 0));
    SetTextColor(dc.dc(), RGB(255, 255, 255));
    SetBkMode(dc.dc(), OPAQUE);
    // Two blanks at 16 pixels high cover x 2..17 and y 1..16; opaque mode paints that cell in the
    // black background colour, and the rest stays 7.
    ASSERT_TRUE(TextOutA(dc.dc(), 2, 1, "  ", 2) || !fontsInstalled()); // blanks: only the cell is filled
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inCell = x >= 2 && x < 18 && y >= 1 && y < 17;
            EXPECT_EQ(dc.at(x, y), inCell ? kBackground : 7u) << x << "," << y;
        }

    // Right alignment ends the text at x.
    dc.fill(kBackground);
    SetBkMode(dc.dc(), TRANSPARENT);
    // With TA_RIGHT, x = 16 is where the text ends, so every column from 16 on must stay
    // background.
    SetTextAlign(dc.dc(), TA_RIGHT);
    TextOutA(dc.dc(), 16, 0, "II", 2);
    for (int y = 0; y < 20; ++y)
        for (int x = 16; x < 40; ++x)
            EXPECT_EQ(dc.at(x, y), kBackground);
    SelectObject(dc.dc(), old);
    DeleteObject(font);
}

TEST(GdiText, DrawTextLaysOutLines) {
    HFONT font = makeFont(12, "ＭＳ ゴシック", FIXED_PITCH | FF_MODERN);
    auto dc = MemoryDC::indexed(64, 40);
    HGDIOBJ old = SelectObject(dc.dc(), font);
    SetBkMode(dc.dc(), TRANSPARENT);
    SetTextColor(dc.dc(), RGB(255, 255, 255));

    // Measuring: the widest line, and one cell height per line.
    std::string two = sj("あいう\nab");
    RECT r{0, 0, 0, 0};
    // The 12-pixel font makes "あいう" 36 wide and "ab" 12, so the rectangle takes the wider, 36; two
    // lines of 12 give 24, which is also the height returned.
    EXPECT_EQ(DrawTextA(dc.dc(), two.c_str(), -1, &r, DT_CALCRECT), 24);
    EXPECT_EQ(r.right, 36);
    EXPECT_EQ(r.bottom, 24);

    // Word breaking never cuts a double-byte character: five full-width characters in 40 pixels
    // make a line of three (36 pixels) and one of two.
    std::string five = sj("あいうえお");
    RECT narrow{0, 0, 40, 100};
    // A fourth character would reach 48 pixels, past 40, so the line breaks after three (36 wide)
    // and two lines give 24.
    EXPECT_EQ(DrawTextA(dc.dc(), five.c_str(), -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 24);
    EXPECT_EQ(narrow.right, 36);

    // "&&" is one "&", centred on a single line.
    if (fontsInstalled()) {
        RECT box{0, 0, 64, 12};
        // The doubled ampersand prints one "&" 6 pixels wide, and centring in 64 pixels starts it
        // at (64 - 6) / 2 = 29, hence ink only within 29..35.
        EXPECT_EQ(DrawTextA(dc.dc(), "&&", -1, &box, DT_SINGLELINE | DT_CENTER), 12);
        int leftmost = 64;
        int rightmost = -1;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 64; ++x)
                if (dc.at(x, y) == kInk) {
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
        EXPECT_GE(leftmost, 29);
        EXPECT_LE(rightmost, 35);
    }

    // Clipped to the rectangle.
    dc.fill(kBackground);
    RECT clip{0, 0, 5, 12};
    // "WWWW" runs well past x = 5, and no ink may fall right of the rectangle.
    DrawTextA(dc.dc(), "WWWW", -1, &clip, DT_LEFT);
    for (int y = 0; y < 40; ++y)
        for (int x = 5; x < 64; ++x)
            EXPECT_EQ(dc.at(x, y), kBackground);
    SelectObject(dc.dc(), old);
    DeleteObject(font);
}

} // namespace
