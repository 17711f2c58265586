#include <gtest/gtest.h>

#include <string>

#include "platform/sys/cp932.h"
#include "strategy/label_text.h"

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
        {"ABC日本", 4, 4},                       // the limit falls inside a double-byte character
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

} // namespace
