/*
 * Checks the text-table reader that tools use: splitting a line into fields, cutting text into
 * lines that keep their source numbers while dropping comments and blanks, reading a header line
 * and the rows under it, and parsing fields as integers, bounded integers, indices or reals. Each
 * test calls the functions directly on literal text.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tables/source_table.h"

namespace {

using Views = std::vector<std::string_view>;

TEST(SourceTable, FieldsSplitAtEverySeparatorKeepingEmptyOnes) {
    EXPECT_EQ(tables::splitFields("a\tb\tc"), (Views{"a", "b", "c"}));
    // Three tabs give four fields, so leading and trailing separators each leave an empty field.
    EXPECT_EQ(tables::splitFields("\ta\t\t"), (Views{"", "a", "", ""}));
    // Empty text still yields one empty field, not none.
    EXPECT_EQ(tables::splitFields(""), (Views{""}));
    EXPECT_EQ(tables::splitFields("1/2/3", '/'), (Views{"1", "2", "3"}));
    EXPECT_EQ(tables::splitTabs("x\ty"), (std::vector<std::string>{"x", "y"}));
}

TEST(SourceTable, RowLinesKeepTheirNumbersPastCommentsBlanksAndLineEnds) {
    const auto lines = tables::rowLines("# note\r\nno\tname\r\n\n\r\n0\tA\n# 1\tB\n2\tC");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 2);
    EXPECT_EQ(lines[0].text, "no\tname");
    EXPECT_EQ(lines[1].number, 5);
    EXPECT_EQ(lines[1].text, "0\tA");
    EXPECT_EQ(lines[2].number, 7);
    EXPECT_EQ(lines[2].text, "2\tC");
    // A final line end gives no empty line after it.
    EXPECT_EQ(tables::splitLines("a\nb\n"), (Views{"a", "b"}));
}

TEST(SourceTable, TheHeaderNamesTheColumnsAndRowsKeepTheirLines) {
    tables::Table table;
    std::string error;
    ASSERT_TRUE(tables::parseTable("#\nno\tcode\tno\n0\tAAA\n\n1\n", table, error)) << error;
    EXPECT_EQ(table.headerLine, 2);
    EXPECT_EQ(table.column("code"), 1);
    EXPECT_EQ(table.column("no"), 0); // the first of two
    EXPECT_EQ(table.column("x"), -1);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"1"})); // a short row is the reader's to judge
    EXPECT_EQ(table.lineOf, (std::vector<int>{3, 5}));

    // Text with only comments and blanks fails, and the error text names the missing header.
    EXPECT_FALSE(tables::parseTable("# only a note\n\n", table, error));
    EXPECT_EQ(error, "no header line");
}

TEST(SourceTable, NumbersAreWholeFieldsOfDigits) {
    struct Case {
        std::string_view text;
        int base;
        bool ok;
        long long value;
    } const cases[] = {
        {"42", 10, true, 42},   {"-7", 10, true, -7},
        {"007", 10, true, 7},   {"FF80c0", 16, true, 0xFF80C0},
        {"", 10, false, 0},     {"-", 10, false, 0},
        {" 4", 10, false, 0},   {"4 ", 10, false, 0},
        {"+4", 10, false, 0},   {"4x", 10, false, 0},
        {"0x10", 10, false, 0}, {"1.5", 10, false, 0},
        {"G0", 16, false, 0},   {"99999999999999999999", 10, false, 0},
    };
    for (const Case& c : cases) {
        long long value = 0;
        EXPECT_EQ(tables::parseInteger(c.text, value, c.base), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    long long ranged = 0;
    // This bounded form checks min and max inclusive: 12 passes in 1..12, and 13 and 0 fail.
    EXPECT_TRUE(tables::parseInteger("12", 1, 12, ranged));
    EXPECT_EQ(ranged, 12);
    EXPECT_FALSE(tables::parseInteger("13", 1, 12, ranged));
    EXPECT_FALSE(tables::parseInteger("0", 1, 12, ranged));
    int index = -1;
    // An index must lie in 0 to count minus 1, so 799 passes for 800 while 800 and -1 fail.
    EXPECT_TRUE(tables::parseIndex("799", 800, index));
    EXPECT_EQ(index, 799);
    EXPECT_FALSE(tables::parseIndex("800", 800, index));
    EXPECT_FALSE(tables::parseIndex("-1", 800, index));
    double real = 0;
    EXPECT_TRUE(tables::parseReal("-157.98", real));
    EXPECT_DOUBLE_EQ(real, -157.98);
    EXPECT_FALSE(tables::parseReal("1.5x", real));
    EXPECT_FALSE(tables::parseReal("", real));
}

} // namespace
