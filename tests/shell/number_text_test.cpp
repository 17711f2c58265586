/*
 * Tests the right-aligned number formatters and the conversion of cp932 text to full-width
 * characters, both into a string and into a bounded buffer. The format helper writes into a
 * guarded buffer, checks that nothing outside the field changed and returns just the field.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "shell/number_text.h"

namespace {

// Formats into the middle of a guarded buffer, so that a write outside the field shows.
std::string format(void (*formatter)(std::uint32_t, int, char*, std::uint32_t), std::uint32_t value,
                   int width, std::uint32_t flags) {
    // The buffer is filled with '#', and the field starts at offset 8, with max(width, 0) bytes:
    // width 5 uses bytes 8 to 12, and the guard resumes at 13.
    std::array<char, 32> buffer;
    buffer.fill('#');
    formatter(value, width, buffer.data() + 8, flags);
    const std::string all(buffer.data(), buffer.size());
    EXPECT_EQ(all.substr(0, 8), "########");
    // A zero or negative width gives an empty field, so every byte from offset 8 on must still be
    // '#'.
    const std::size_t end = 8 + static_cast<std::size_t>(std::max(width, 0));
    EXPECT_EQ(all.substr(end), std::string(buffer.size() - end, '#'));
    return all.substr(8, end - 8);
}

// In the grouped cases the field width counts separators. For example, 1234 in 4 columns would
// need "1,234", five characters, so the leading digit is lost and, with no digit left beside it,
// the separator as well, which gives " 234".
TEST(NumberTextTest, FormatsRightAlignedIntoTheField) {
    struct Case {
        std::uint32_t value;
        int width;
        std::uint32_t flags;
        const char* expected;
    };
    const Case cases[] = {
        {1234567, 5, 0, "34567"},     // high digits of a value too wide are lost
        {0, 4, kNumZeroFill, "   0"}, // zero is one "0" whatever the fill
        {42, 5, kNumZeroFill, "00042"},
        {42, 5, 0, "   42"},
        {7, 1, 0, "7"},
        {4294967295u, 10, 0, "4294967295"},
        {4294967295u, 12, kNumZeroFill, "004294967295"},
        {0, 3, kNumZeroBlank, "   "},
        {5, 3, kNumZeroBlank, "  5"},
        {1234567, 9, kNumGrouping, "1,234,567"},
        {1234567, 11, kNumGrouping, "  1,234,567"},
        {123, 5, kNumGrouping, "  123"},
        {1234, 4, kNumGrouping, " 234"}, // no separator without a digit beside it
        {1234, 8, kNumGrouping | kNumZeroFill, "0001,234"},
        {99, 0, 0, ""},
        {99, -3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.width << " flags " << c.flags);
        EXPECT_EQ(format(&formatNumDigits, c.value, c.width, c.flags), c.expected);
    }
}

TEST(NumberTextTest, NoPadIgnoresTheZeroFill) {
    EXPECT_EQ(format(&formatNumDigitsNoPad, 42, 5, kNumZeroFill), "   42");
    EXPECT_EQ(format(&formatNumDigitsNoPad, 1234, 6, kNumZeroFill | kNumGrouping), " 1,234");
    EXPECT_EQ(format(&formatNumDigitsNoPad, 0, 3, kNumZeroFill | kNumZeroBlank), "   ");
}

TEST(FullWidthTextTest, TurnsSingleByteCharactersIntoTheirFullWidthForms) {
    struct Case {
        std::string source;   // cp932
        const char* expected; // UTF-8
    };
    const Case cases[] = {
        {"Ab 1!~", "Ａｂ　１！～"},
        {sj("日本") + std::string("x"), "日本ｘ"},
        {sj("ｶﾞｷﾞｳﾞﾊﾟﾎﾞ"), "ガギヴパボ"},
        {sj("ｱﾞｯﾞｶﾟﾟ"), "ア゛ッ゛カ゜゜"}, // marks stay separate where no combined letter exists
        {sj("｡｢ｰﾝ｣"), "。「ーン」"},
        {"a\tb\x7f\x80\xa0\xfd", "ａｂ"}, // bytes without a full-width form are left out
        {"ab\0cd", "ａｂ"},
        {std::string("x") + '\x93', "ｘ"}, // a lead byte cut off from its trail byte is dropped
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp932ToUtf8(c.source));
        EXPECT_EQ(cp932ToUtf8(convertStrFullWidth(c.source)), c.expected);
    }
}

TEST(FullWidthTextTest, EveryPrintableAsciiCharacterHasADoubleByteForm) {
    // Every character from 0x20 through 0x7E must turn into two bytes whose first byte is a cp932
    // lead byte.
    for (char c = 0x20; c < 0x7F; ++c) {
        const std::string wide = convertStrFullWidth(std::string(1, c));
        ASSERT_EQ(wide.size(), 2u) << c;
        EXPECT_TRUE(isCp932LeadByte(static_cast<unsigned char>(wide[0]))) << c;
    }
}

TEST(FullWidthTextTest, BoundedFormCutsBetweenCharactersAndAlwaysTerminates) {
    struct Case {
        std::size_t size;
        const char* expected; // UTF-8
    };
    // The size includes the terminator. "Ａ" needs 2 + 1 = 3 bytes, so sizes 1 and 2 give only the
    // terminator. Size 5 fits "Ａ日" with its 4 bytes plus the terminator, size 7 fits all three
    // characters, and size 0 writes nothing and returns 0.
    const Case cases[] = {
        {0, nullptr}, {1, ""}, {2, ""}, {3, "Ａ"}, {4, "Ａ"}, {5, "Ａ日"}, {7, "Ａ日Ｂ"}, {20, "Ａ日Ｂ"},
    };
    const std::string source = std::string("A") + sj("日") + "B";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::array<char, 24> buffer;
        buffer.fill('#');
        const std::size_t written = convertStrFullWidth(std::span<char>(buffer.data(), c.size), source);
        // No byte past the given size may change.
        for (std::size_t i = c.size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '#') << "written past the target at " << i;
        if (c.expected == nullptr) {
            EXPECT_EQ(written, 0u);
            continue;
        }
        // The returned count excludes the terminator, which sits at buffer[written].
        EXPECT_EQ(buffer[written], '\0');
        EXPECT_EQ(cp932ToUtf8(std::string(buffer.data(), written)), c.expected);
    }
}

} // namespace
