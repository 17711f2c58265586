#include "shell/column_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sys/cp932.h"

namespace {

// How a column's text is drawn: whole in the normal font when it leaves a blank cell before the
// column's end, else in the second font, a padded figure set against that blank cell, and cut
// after its last whole character only when even that is too wide.
TEST(FitColumnTextTest, KeepsABlankCellBeforeTheNextColumn) {
    const struct {
        const char* what;
        const char* text; // UTF-8
        int width;
        const char* shown; // UTF-8
        bool small;
        int offsetX;
    } cases[] = {
        {"a figure with room", "   88/88", 72, "   88/88", false, 0},
        {"a figure that would touch the next column", "  889/889", 72, "889/889", true, 72 - 6 - 42},
        {"a figure that would run past it", " 1234/1234", 72, "1234/1234", true, 72 - 6 - 54},
        {"a name that would touch", "ヴェルトラ艦隊", 112, "ヴェルトラ艦隊", true, 0},
        {"a name with room", "第１艦隊", 112, "第１艦隊", false, 0},
        {"a full commander's name", "鷹野　宗一郎", 96, "鷹野　宗一郎", true, 0},
        {"padding on the right is not text", "第１航空艦隊    ", 104, "第１航空艦隊", false, 0},
        {"too wide even small: whole characters", "あいうえおかきくけこさしすせそ", 96, "あいうえおかき",
         true, 0},
        {"empty", "", 96, "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ColumnText fitted = fitColumnText(utf8ToCp932(c.text), c.width);
        EXPECT_EQ(cp932ToUtf8(fitted.text.c_str()), c.shown);
        EXPECT_EQ(fitted.small, c.small);
        EXPECT_EQ(fitted.offsetX, c.offsetX);
        EXPECT_EQ(fitted.offsetY, c.small ? 2 : 0);
    }
}

TEST(FitColumnTextTest, ACutNameEndsOnAWholeCharacter) {
    // A fixed-width field cut in the middle of a character, as a name read up to its width is.
    std::string name = utf8ToCp932("第１航空艦隊");
    name.resize(name.size() - 1);
    EXPECT_EQ(cp932ToUtf8(fitColumnText(name, 112).text.c_str()), "第１航空艦");
}

} // namespace
