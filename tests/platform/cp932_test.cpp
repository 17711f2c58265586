/*
 * Checks conversion between UTF-8 and the cp932 double-byte code page: a round trip, one "?" for
 * any byte or character without a counterpart, a length cut that keeps each two-byte character
 * whole, and sj returning the same pointer for the same literal.
 */
#include <gtest/gtest.h>

#include "platform/sys/cp932.h"

namespace {

TEST(Cp932, ConvertsBothWaysIncludingHalfWidthKana) {
    const std::string utf8 = "艦隊ｶﾀｶﾅABC～①";
    const std::string cp = utf8ToCp932(utf8);
    EXPECT_EQ(cp, std::string("\x8a\xcd\x91\xe0\xb6\xc0\xb6\xc5"
                              "ABC\x81\x60\x87\x40"));
    EXPECT_EQ(cp932ToUtf8(cp), utf8);
}

TEST(Cp932, BadBytesBecomeQuestionMarks) {
    EXPECT_EQ(cp932ToUtf8(std::string("A\x81", 2)), "A?");
    EXPECT_EQ(cp932ToUtf8(std::string("\xa0Z", 2)), "?Z");
    // A character with no cp932 form is one "?", however many UTF-8 bytes it takes.
    EXPECT_EQ(utf8ToCp932("a€b😀c"), "a?b?c");
}

TEST(Cp932, CutNeverSplitsADoubleByteCharacter) {
    const std::string text = utf8ToCp932("aあb"); // 61 82 A0 62
    struct Case {
        std::size_t max, expect;
    };
    // With max 2 the cut would fall between the two bytes of あ, so it drops back to 1; from 3 on
    // that character fits whole.
    for (auto c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 4}, Case{10, 4}})
        EXPECT_EQ(cp932CutLength(text, c.max), c.expect) << "max " << c.max;
}

TEST(Cp932, InternedLiteralsAreStable) {
    const char* a = sj("デイスクエラー");
    const char* b = sj("デイスクエラー");
    EXPECT_EQ(a, b);
    EXPECT_EQ(cp932ToUtf8(a), "デイスクエラー");
}

} // namespace
