// The battle reports' pictures: "STARTFT.KTQ", four distinct 200 × 120 scenes side by side in the
// game palette, and "EVGRP01.KTQ", whose entry 14 is the 240 × 160 base picture.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/reder_archive.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

TEST(ReportPicturesMakerTest, FourDistinctScenesOfTwoHundredByOneHundredAndTwenty) {
    qorv::test::Picture picture;
    // The container is read as one 800 × 120 picture, which is the four scenes laid side by side.
    ASSERT_NO_FATAL_FAILURE(qorv::test::makeGamePicture(
        "report_pictures_maker", "palette,battlereportpictures", "STARTFT.KTQ", 800, 120, picture));
    std::set<std::vector<std::uint8_t>> scenes;
    for (int s = 0; s < 4; ++s) {
        std::vector<std::uint8_t> scene;
        std::set<std::uint8_t> colours;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                // Column x of scene s is picture column s*200+x, so scene 3 starts at column 600.
                scene.push_back(static_cast<std::uint8_t>(picture.at(s * 200 + x, y)));
                colours.insert(scene.back());
            }
        // More than eight colours shows the scene is drawn, not filled with one colour.
        EXPECT_GT(colours.size(), 8u) << "scene " << s << " is a picture, not a plain field";
        scenes.insert(scene);
    }
    // The set drops equal scenes, so a size of 4 means no two scenes are the same.
    EXPECT_EQ(scenes.size(), 4u);
}

TEST(ReportPicturesMakerTest, TheEventContainerHoldsTheBasePictureAtEntryFourteen) {
    std::filesystem::path tree;
    ASSERT_NO_FATAL_FAILURE(qorv::test::makeContent("event_pictures_maker", "palette,eventpictures", tree));
    const std::vector<std::uint8_t> file = qorv::test::fileBytes(tree / "game/EVGRP01.KTQ");
    std::uint16_t count = 0;
    ASSERT_EQ(parseRederHeader(file, count), RederError::None);
    // Entries count from 0, so entry 14 exists only when the count is at least 15.
    ASSERT_GT(count, 14);
    std::vector<std::uint8_t> base;
    ASSERT_EQ(decodeRederEntry(file, 14, base), RederError::None);
    const qorv::test::Picture picture = qorv::test::pictureOf(base);
    EXPECT_EQ(picture.width, 240);
    EXPECT_EQ(picture.height, 160);
    // The base picture must use the same colours as the game palette in PAL.KTQ.
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::expectSameColours(picture, qorv::test::pictureFile(tree / "game/PAL.KTQ")));
}

} // namespace
