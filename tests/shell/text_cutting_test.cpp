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

} // namespace
