// The opening movie: nothing without its file; with it, the main window is put at the desktop's
// corner under the movie's dialog until a click, then back where it was.
#include "shell/opening_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/media/avi_file.h"
#include "platform/win/dialog.h"
#include "platform/win/menus.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "platform/win_fixture.h"
#include "shell/data_files.h"
#include "support/auto_player.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace qorv::test {
namespace {

class OpeningMovieTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The variable is set before readInstallPaths runs, and the value ends in a slash;
        // TearDown undoes these in reverse order, forgetting the paths before the guard restores
        // the variable.
        dir_ = makeScratchDir("opening_movie");
        const std::string src = dir_.string() + "/";
        srcPath_ = std::make_unique<EnvGuard>("QORV_SRCPATH", src.c_str());
        readInstallPaths();
        registerPlainClass("OpeningMain");
        // A menu bar as the main window has one.
        HMENU menu = CreateMenu();
        AppendMenuA(menu, MF_STRING, 1, "File");
        // The window starts at (300, 200) and is 500 by 300, so a move to the desktop's corner and
        // the move back both change something that can be measured.
        main_ = CreateWindowExA(0, "OpeningMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 500,
                                300, nullptr, menu, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        // The idle handlers capture locals of the test body by reference, so the handler is
        // cleared before anything else, and no later idle can call it once those locals are gone.
        headless().setIdleHandler({});
        forgetInstallPaths();
        srcPath_.reset();
        WindowTest::TearDown();
    }

    // A movie of three frames, 300 ms in all, as "open.avi" in the data's game folder.
    void writeMovie() {
        // With 100000 µs per frame, the three frames last 3 × 100 ms = 300 ms, which the second
        // test compares with the virtual clock. Each frame is 640 × 400 bytes filled with f + 1,
        // so the frames hold 1, 2 and 3.
        platform::AviMovie movie;
        movie.width = 640;
        movie.height = 400;
        movie.microsecondsPerFrame = 100000;
        for (int f = 0; f < 3; ++f)
            movie.frames.emplace_back(640 * 400, static_cast<std::uint8_t>(f + 1));
        std::filesystem::create_directories(dir_ / "game");
        writeBytes(dir_ / "game/open.avi", platform::aviFileBytes(movie, true));
        // An empty answer from writeDataManifest is taken as success. Any other text fails the
        // test and is printed.
        ASSERT_EQ(writeDataManifest(dir_), "");
    }

    std::filesystem::path dir_;
    std::unique_ptr<EnvGuard> srcPath_;
    HWND main_ = nullptr;
};

TEST_F(OpeningMovieTest, WithoutTheFileTheWindowStaysAndNoDialogShows) {
    RECT before{};
    GetWindowRect(main_, &before);
    bool dialogSeen = false;
    // The flag is set only if the headless backend goes idle during the call. With no file nothing
    // may wait, so it must stay false.
    headless().setIdleHandler([&] { dialogSeen = true; });
    // An answer of 0 means no movie was played. The rectangle checks below show that the window
    // was not moved either.
    EXPECT_EQ(playOpeningMovie(main_), 0);
    RECT after{};
    GetWindowRect(main_, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_FALSE(dialogSeen) << "nothing waited for input";
    std::string path;
    EXPECT_EQ(findGameMovie("open.avi", path), 0);
    EXPECT_EQ(path, "");
}

TEST_F(OpeningMovieTest, TheMovieCoversTheClientUntilAClickAndTheWindowGoesBack) {
    writeMovie();
    std::string path;
    // With the file written, findGameMovie answers 1. The test stops here otherwise, since the
    // rest needs the movie.
    ASSERT_EQ(findGameMovie("open.avi", path), 1);

    RECT before{};
    GetWindowRect(main_, &before);
    int clicks = 0;
    RECT client{};
    RECT dialogRect{};
    RECT screenRect{};
    bool screenShown = false;
    // Once the movie has run out the program only waits: the last frame stays until the click.
    headless().setIdleHandler([&] {
        HWND dialog = nullptr;
        // If more than one visible top-level window matches the template, the last one in the list
        // is kept.
        for (HWND top : platform::windowSystem().topLevels)
            if (IsWindowVisible(top) && dialogTemplateId(top) == kOpeningMovieTemplate) dialog = top;
        ASSERT_NE(dialog, nullptr);
        GetClientRect(main_, &client);
        GetWindowRect(dialog, &dialogRect);
        // The movie's picture is the dialog's child, shown over the whole of it.
        HWND screen = GetWindow(dialog, GW_CHILD);
        screenShown = screen != nullptr && IsWindowVisible(screen);
        if (screen != nullptr) GetWindowRect(screen, &screenRect);
        ++clicks;
        using K = platform::InputEvent::Kind;
        // The press goes in one tick after the current virtual time and the release one tick after
        // that, so both arrive after the handler returns.
        const std::uint64_t t = headless().now() + 1;
        headless().injectAt(t, {K::MouseDown, dialogRect.left + 10, dialogRect.top + 10, 0, 0, {}});
        headless().injectAt(t + 1, {K::MouseUp, dialogRect.left + 10, dialogRect.top + 10, 0, 0, {}});
    });
    EXPECT_NE(playOpeningMovie(main_), 0);
    // Exactly one idle call shows that a single click was enough to end the wait.
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(headless().now(), 300u) << "the movie played to its end before the wait";
    // These rectangles were taken while the dialog was up: the dialog is the movie's 640 by 400,
    // and its picture child covers exactly the same screen rectangle.
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 398);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 640);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 400);
    EXPECT_TRUE(screenShown);
    EXPECT_EQ(screenRect.left, dialogRect.left);
    EXPECT_EQ(screenRect.top, dialogRect.top);
    EXPECT_EQ(screenRect.right, dialogRect.right);
    EXPECT_EQ(screenRect.bottom, dialogRect.bottom);
    RECT after{};
    GetWindowRect(main_, &after);
    // Afterwards the window is back at its old corner with its old size. Only the width and height
    // are compared, not right and bottom.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

// The automatic player that plays whole games from start-up clicks the movie away.
TEST_F(OpeningMovieTest, TheAutomaticPlayerClicksTheMovieAway) {
    writeMovie();
    AutoPlayer player;
    player.start(headless());
    EXPECT_NE(playOpeningMovie(main_), 0);
    player.stop();
    EXPECT_EQ(player.failure(), "");
    ASSERT_EQ(player.log().size(), 1u);
    EXPECT_NE(player.log()[0].find("click opening movie"), std::string::npos) << player.log()[0];
    for (HWND top : platform::windowSystem().topLevels)
        EXPECT_NE(dialogTemplateId(top), kOpeningMovieTemplate) << "the movie's dialog is gone";
}

} // namespace
} // namespace qorv::test
