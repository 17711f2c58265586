// The calculator picture: 88 × 152 in the game palette, eleven distinct digit cells on top (the
// first blank) and the keypad below with a face on each key where the dialog looks for it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

TEST(PopupArtMakerTest, CalculatorCellsAndKeys) {
    qorv::test::Picture picture;
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::makeGamePicture("popup_art_maker", "palette,calculator", "CALCU.KTQ", 88, 152, picture));

    auto index = [&](int x, int y) { return static_cast<std::uint8_t>(picture.at(x, y)); };
    // Each digit cell as a string of its pixels: all eleven differ, and the blank is one colour.
    std::set<std::vector<std::uint8_t>> cells;
    for (int c = 0; c < 11; ++c) {
        std::vector<std::uint8_t> cell;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                cell.push_back(index(c * 8 + x, y));
        if (c == 0) {
            EXPECT_EQ(std::set<std::uint8_t>(cell.begin(), cell.end()).size(), 1u);
        }
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 11u);
    // The keys' faces differ from the case around them, at every key of the grid.
    const std::uint8_t caseColour = index(4, 16 + 130);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_NE(index(8 + col * 24 + 3, 16 + 32 + row * 24 + 3), caseColour) << row << "," << col;
}

} // namespace
