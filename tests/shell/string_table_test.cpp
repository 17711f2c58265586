/*
 * Tests loadResString, which returns the text for a string-table id. Every call returns the same
 * buffer and rewrites it, and an id outside the table, or a gap within it, gives empty text.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "shell/string_table.h"

namespace {

TEST(StringTableTest, EntriesGiveTheirTextAndUnknownIdsGiveEmptyText) {
    struct Case {
        UINT id;
        const char* text;
    };
    // Ids 1306 and 1417 have no entry, and 1299 and 1418 lie just outside the table; these, 0 and
    // the largest UINT all give empty text.
    const Case cases[] = {
        {1300, "Qorv"},
        {1301, "PAL.KTQ"},
        {1324, "TACMAP.KTQ"},
        {1332, "WINDOW"},
        {1333, "TRUE"},
        {1334, "FALSE"},
        {1347, "MAINPOSX"},
        {1351, "MAINTACCW"},
        {1352, "MAINTACCH"},
        {1360, "unitgrap.ktq"},
        {1371, "GameSpeed"},
        {1375, "Enviroment"},
        {1399, "ConfFightPosX"},
        {1404, "StrategyTurn"},
        {1416, "WINBACK.KTQ"},
        {1306, ""},
        {1417, ""},
        {1299, ""},
        {1418, ""},
        {0, ""},
        {0xFFFFFFFFu, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(loadResString(c.id), c.text);
    }
}

TEST(StringTableTest, EveryCallSharesOneBufferThatTheNextCallOverwrites) {
    const char* first = loadResString(1332);
    EXPECT_STREQ(first, "WINDOW");
    const char* second = loadResString(1347);
    // Both calls return the same pointer, so a kept result changes with the next call.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "MAINPOSX");
    loadResString(1306);
    EXPECT_STREQ(first, ""); // a missing entry clears what was there

    // Every entry of the table fits in 254 bytes before its terminator.
    for (UINT id = kStringTableFirst; id <= kStringTableLast; ++id) {
        SCOPED_TRACE(id);
        EXPECT_LE(std::strlen(loadResString(id)), 254u);
    }
}

} // namespace
