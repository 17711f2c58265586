#include "shell/text_cutting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sys/cp932.h"

namespace {

TEST(BreakTextLineTest, CutsAtTheLastBlankRunOrTheLimit) {
    const struct {
        const char* text; // UTF-8
        int limit;
        int kept;
    } cases[] = {
        {"伊６０１", 20, 8},                     // ends before the limit
        {"伊６０１　　　　　　", 20, 8},         // padded with full-width blanks to the limit
        {"Ｆｗ １９０　Ａ型ＢＣＤＥＦ", 20, 11}, // the last run of blanks before the limit
        {"ABC  DEF", 6, 3},                      // a run of two blanks: its start
        {"ABCDEFGH", 4, 4},                      // no blank: the limit
        {"ABC日本", 4, 3},                       // the limit would split a double-byte character
        {"AB 日本", 4, 2},                       // …but a blank before it still wins
        {"", 20, 0},
    };
    for (const auto& c : cases) {
        const std::string text = utf8ToCp932(c.text);
        EXPECT_EQ(breakTextLine(text.c_str(), c.limit), c.kept) << c.text;
    }
}

TEST(BreakTextLineTest, ReadsNothingAtOrPastTheLimit) {
    // A full field without a terminator: the bytes after it must not count.
    char field[6] = {'A', 'B', ' ', 'C', 'D', 'E'};
    EXPECT_EQ(breakTextLine(field, 5), 2);
    EXPECT_EQ(breakTextLine(nullptr, 5), 0);
}

TEST(CutTextToLimitTest, KeepsWholeCharactersOnly) {
    const struct {
        const char* text; // UTF-8
        int limit;
        const char* kept; // UTF-8
    } cases[] = {
        {"AB日本", 4, "AB日"}, {"AB日本", 3, "AB"}, {"AB日本", 20, "AB日本"},
        {"ABCD", 0, ""},       {"ABCD", 2, "AB"},
    };
    for (const auto& c : cases) {
        std::string text = utf8ToCp932(c.text);
        text.resize(text.size() + 1);
        const int n = cutTextToLimit(text.data(), c.limit);
        EXPECT_EQ(cp932ToUtf8(text.c_str()), c.kept) << c.text << " " << c.limit;
        EXPECT_EQ(n, static_cast<int>(std::strlen(text.c_str())));
    }
}

TEST(CutTextToLimitTest, ALeadByteWithoutItsTrailByteCountsAsOne) {
    const struct {
        const char* text; // cp932 bytes
        int limit;
        int kept;
    } cases[] = {
        {"AB\x93", 3, 3},     // a lead byte last in the text
        {"AB\x93", 20, 3},    // …well inside the limit
        {"AB\x93\xfa", 3, 2}, // a whole character the limit would split
        {"A\x93", 1, 1},      // the limit before the lead byte
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        text.resize(text.size() + 1);
        EXPECT_EQ(cutTextToLimit(text.data(), c.limit), c.kept) << c.limit;
        EXPECT_EQ(std::strlen(text.c_str()), static_cast<std::size_t>(c.kept)) << c.limit;
    }
}

// A name padded to its field's width is shown and composed without the padding. A trail byte that happens to
// be 0x40 (as in "ァ", 0x83 0x40) is no blank.
TEST(NameFieldTextTest, DropsTheTrailingPaddingOnly) {
    const struct {
        const char* what;
        std::string field; // cp932 bytes, NUL-filled to the width
        const char* shown;
    } cases[] = {
        {"full-width padding", utf8ToCp932("葦原　　　　"), "葦原"},
        {"half-width padding", utf8ToCp932("寒霞    "), "寒霞"},
        {"mixed, blank inside kept", utf8ToCp932("第一　艦隊　 　"), "第一　艦隊"},
        {"filled to the width", utf8ToCp932("一二三四五六七八九十"), "一二三四五六七八九十"},
        {"a trail byte of 0x40", utf8ToCp932("ァ"), "ァ"},
        {"a trail byte of 0x40 before padding", utf8ToCp932("マァ　"), "マァ"},
        {"only blanks", utf8ToCp932("　　"), ""},
    };
    constexpr int kWidth = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string field = c.field;
        field.resize(kWidth, '\0');
        EXPECT_EQ(cp932ToUtf8(nameFieldText(reinterpret_cast<const BYTE*>(field.data()), kWidth).c_str()),
                  c.shown);
    }
}

} // namespace
