// The line-up dialogs' production background "MKBACK1.KTQ": a 640 × 400 picture in the game
// palette, drawn (not a plain field), whose button tray along the bottom differs from the board.
#include <gtest/gtest.h>

#include <set>

#include "tools/pictures.h"

namespace {

TEST(MakeBackMakerTest, ADrawnBoardOfSixHundredFortyByFourHundredWithItsButtonTray) {
    qorv::test::Picture picture;
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::makeGamePicture("make_back_maker", "palette,makeback", "MKBACK1.KTQ", 640, 400, picture));
    std::set<int> colours;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            colours.insert(picture.at(x, y));
    EXPECT_GT(colours.size(), 8u);
    // The board's grid line and the tray's recess, where the buttons stand, are not the same colour.
    EXPECT_NE(picture.at(80, 200), picture.at(100, 370));
}

} // namespace
