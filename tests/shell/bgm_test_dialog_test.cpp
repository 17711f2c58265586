// The BGM test dialog played by a scripted mouse: choosing tracks, play-again, stop, the right button
// and the close box, against the music device's log.
#include "shell/bgm_test_dialog.h"

#include <filesystem>

#include "platform/gdi/device_context.h"
#include "platform/gdi/shapes.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "support/dialog_fixture.h"

namespace {

using qorv::test::DialogPlayer;
using qorv::test::GameDialogTest;

class BGMTestDialogTest : public GameDialogTest {
  protected:
    void SetUp() override {
        GameDialogTest::SetUp();
        setMusicMode(0); // the test plays whatever the setting
    }
    static HWND dialog() { return FindWindowA(kDialogClassName, sj("ＢＧＭテスト")); }
    // Centre of track i's square, of play-again and of stop.
    static POINT track(int i) { return POINT{16 + 16 * (i % 5) + 8, 40 + 16 * (i / 5) + 8}; }
    static constexpr POINT kPlayAgain{160, 64};
    static constexpr POINT kStop{200, 64};
    // Counts the white pixels of the name strip.
    static int whiteInNameStrip(HWND window) {
        HDC dc = GetDC(window);
        int white = 0;
        for (int y = 16; y < 32; ++y)
            for (int x = 88; x < 216; ++x)
                if ((GetPixel(dc, x, y) & 0xFFFFFF) == 0xFFFFFF) ++white;
        ReleaseDC(window, dc);
        return white;
    }
};

TEST_F(BGMTestDialogTest, ChoosingPlayAgainStopAndTheRightButton) {
    DialogPlayer player(headless());
    int nameOfFirst = 0;
    player
        .then([&] {
            ASSERT_NE(dialog(), nullptr);
            RECT client;
            GetClientRect(dialog(), &client);
            EXPECT_EQ(client.right, kBGMTestWidth);
            EXPECT_EQ(client.bottom, kBGMTestHeight);
            nameOfFirst = whiteInNameStrip(dialog());
            EXPECT_GT(nameOfFirst, 20) << "the first track's name is shown";
            player.click(dialog(), track(0).x, track(0).y); // already selected
        })
        .then([&] {
            EXPECT_TRUE(events(Kind::Mci).empty()) << "the selected track is not played again";
            player.click(dialog(), track(7).x, track(7).y);
        })
        .then([&] {
            EXPECT_EQ(playedGameTracks(), std::vector<int>{7});
            EXPECT_EQ(getCurrentCDTrack(), 7);
            EXPECT_NE(whiteInNameStrip(dialog()), nameOfFirst) << "the name changes with the track";
            ASSERT_TRUE(
                platform::captureWindowPng(dialog(), qorv::test::testOutputDir() / "bgm_test_dialog.png"));
            player.click(dialog(), track(7).x, track(7).y); // the selected one again
        })
        .then([&] {
            EXPECT_EQ(playedGameTracks(), std::vector<int>{7});
            player.click(dialog(), kPlayAgain.x, kPlayAgain.y);
        })
        .then([&] {
            ASSERT_EQ(playedGameTracks(), (std::vector<int>{7, 7}));
            EXPECT_EQ(events(Kind::Music).back().fromMs, 0u) << "from its beginning";
            player.click(dialog(), kStop.x, kStop.y);
        })
        .then([&] {
            EXPECT_EQ(getCDDeviceId(), 0u);
            EXPECT_NE(dialog(), nullptr) << "stop keeps the dialog";
            player.click(dialog(), kPlayAgain.x, kPlayAgain.y); // plays the selected track again
        })
        .then([&] {
            EXPECT_EQ(playedGameTracks(), (std::vector<int>{7, 7, 7}));
            player.click(dialog(), 4, 4, 1);
        });
    openBGMTestDialog(nullptr);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(getCDDeviceId(), 0u) << "the right button stops the music as it leaves";
    EXPECT_EQ(countPalWindows(), 0);
    EXPECT_EQ(getMusicMode(), 0) << "the setting is not touched";
}

TEST_F(BGMTestDialogTest, TheCloseBoxLeavesTheMusicPlaying) {
    DialogPlayer player(headless());
    player.then([&] { player.click(dialog(), track(11).x, track(11).y); }).then([&] {
        PostMessageA(dialog(), WM_CLOSE, 0, 0);
    });
    openBGMTestDialog(nullptr);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(getCurrentCDTrack(), 11);
    EXPECT_NE(getCDDeviceId(), 0u);
}

TEST_F(BGMTestDialogTest, ClicksBesideTheSpotsDoNothing) {
    DialogPlayer player(headless());
    player
        .then([&] {
            for (POINT p : {POINT{8, 8}, POINT{100, 90}, POINT{15, 48}, POINT{140, 64}, POINT{0, 0}})
                player.click(dialog(), p.x, p.y);
        })
        .then([&] {
            EXPECT_TRUE(events(Kind::Mci).empty());
            PostMessageA(dialog(), WM_CLOSE, 0, 0);
        });
    openBGMTestDialog(nullptr);
}

// The game's own tracks, as the content build makes them: play-again plays the first (selected
// when the dialog opens) and each square its track, every one a file of the data tree's music
// folder. Track 12, the ending's theme, has a name but no square, so the dialog cannot play it.
TEST_F(BGMTestDialogTest, EverySquarePlaysItsTrackFromTheDataTree) {
    for (int n = 2; n <= 14; ++n) {
        const std::string file = "track" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".ogg";
        const auto built = std::filesystem::path(QORV_DATA_DIR) / "music" / file;
        ASSERT_TRUE(std::filesystem::exists(built)) << file << ": the content build makes the music tracks";
        std::filesystem::create_symlink(built, dataDir() / "music" / file);
    }
    DialogPlayer player(headless());
    player.then([&] { player.click(dialog(), kPlayAgain.x, kPlayAgain.y); });
    for (int i = 1; i < 12; ++i)
        player.then([&, i] { player.click(dialog(), track(i).x, track(i).y); });
    player.then([&] { player.click(dialog(), 4, 4, 1); });
    openBGMTestDialog(nullptr);

    const auto music = events(Kind::Music);
    ASSERT_EQ(music.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const auto& e = music[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.track, i + 2);
        EXPECT_EQ(std::filesystem::path(e.name).filename().string(),
                  "track" + std::string(i + 2 < 10 ? "0" : "") + std::to_string(i + 2) + ".ogg");
        EXPECT_EQ(e.fromMs, 0u);
        EXPECT_GE(e.lengthMs, 60000u) << "the whole piece";
        EXPECT_LE(e.lengthMs, 150000u);
    }
}

} // namespace
