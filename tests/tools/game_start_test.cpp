// The game executable run headless with a script, as a player would drive it: the opening screen,
// the game menu, the about dialog, and quitting through the file menu with a yes.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/main_window.h"
#include "platform/media/avi_file.h"
#include "platform/sys/cp932.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The main window opens centred on the 1280 × 1024 headless desktop and the opening screen shrinks
// its client to 640 × 400 keeping the top-left corner; the quit question is centred on it, and
// "はい" is its left button, "いいえ" its right one: the first question is declined, the second
// answered with a yes.
const std::string kScript = qorv::test::kOpeningLines + "shot opening.png\n"
                                                        "key Alt+G\n"
                                                        "wait 100\n"
                                                        "shot game_menu.png\n"
                                                        "key Escape\n"
                                                        "key Escape\n"
                                                        "wait 50\n"
                                                        "key Alt+H\n"
                                                        "wait 50\n"
                                                        "key Down\n"
                                                        "key Down\n"
                                                        "key Down\n"
                                                        "key Return\n"
                                                        "wait 200\n"
                                                        "shot about.png\n"
                                                        "key Return\n"
                                                        "wait 100\n"
                                                        "key Alt+F\n"
                                                        "wait 50\n"
                                                        "key Up\n"
                                                        "key Return\n"
                                                        "wait 200\n"
                                                        "click 477 352\n"
                                                        "wait 200\n"
                                                        "shot declined.png\n"
                                                        "key Alt+F\n"
                                                        "wait 50\n"
                                                        "key Up\n"
                                                        "key Return\n"
                                                        "wait 200\n"
                                                        "shot question.png\n"
                                                        "click 414 352\n"
                                                        "wait 200\n";

bool isPng(const fs::path& path) {
    const std::string bytes = qorv::test::readFileBytes(path);
    return bytes.size() > 8 && bytes.substr(1, 3) == "PNG";
}

// The game run headless with the script in a scratch folder, starting from no settings: its settings
// file (qorv.ini), shots and run.log go to that folder.
// A seed, where given, fixes the random draws (the computer powers' among them).
qorv::test::ToolRun runGameScript(const fs::path& dir, const std::string& script, int seed = -1) {
    qorv::test::writeFileBytes(dir / "run.txt", script);
    // The lock of the single running game lives in the player's data folder: a folder of our own.
    setenv("QORV_DSTPATH", (dir / "dst").c_str(), 1);
    std::vector<std::string> args = {
        "--ini", (dir / "qorv.ini").string(), "--headless", "--script", (dir / "run.txt").string(),
        "--log", (dir / "run.log").string()};
    if (seed >= 0) args.insert(args.end(), {"--seed", std::to_string(seed)});
    auto run = qorv::test::runTool("qorv", args);
    unsetenv("QORV_DSTPATH");
    return run;
}

TEST(GameStart, ScriptedRunOpensTheMenusAndQuitsThroughTheMenu) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("game_start");
    const fs::path ini = dir / "qorv.ini";
    const auto run = runGameScript(dir, kScript);

    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* shot : {"opening.png", "game_menu.png", "about.png", "declined.png", "question.png"})
        EXPECT_TRUE(isPng(dir / shot)) << shot;
    // The program ended on its own: the script never asked it to quit.
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    EXPECT_EQ(log.find("quit"), std::string::npos) << log;
    const std::string settings = qorv::test::readFileBytes(ini);
    EXPECT_NE(settings.find("MAINPOSX="), std::string::npos) << settings;
    EXPECT_NE(settings.find("MAINPOSY="), std::string::npos) << settings;
    // The opening screen never reaches the map view's size keys.
    EXPECT_EQ(settings.find("MAINSTRCW"), std::string::npos) << settings;
}

// The opening movie at start-up: its frames change while it plays, its last frame stays until the
// click, and the opening screen that follows takes the keyboard (Alt+G opens its game menu).
TEST(GameStart, TheOpeningMoviePlaysUntilAClickAndTheOpeningScreenFollows) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    const fs::path movieFile = fs::path(QORV_DATA_DIR) / "game/open.avi";
    if (!fs::exists(movieFile)) QORV_MISSING("the data tree is not made");
    const std::string bytes = qorv::test::readFileBytes(movieFile);
    platform::AviMovie movie;
    ASSERT_EQ(platform::readAvi({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, movie),
              platform::AviError::None);
    ASSERT_EQ(movie.width, 640);
    ASSERT_EQ(movie.height, 400);
    const fs::path dir = qorv::test::makeScratchDir("game_start_movie");
    const std::string script = "wait 300\nshot movie_start.png\nwait 1700\nshot movie_playing.png\nwait " +
                               std::to_string(movie.lengthMs()) + "\nshot movie_end.png\n" +
                               qorv::test::kOpeningMovieClick +
                               "wait 500\nshot opening.png\nkey Alt+G\nwait 100\nshot game_menu.png\n"
                               "key Escape\nkey Escape\nwait 50\nquit\n";
    const auto run = runGameScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    EXPECT_NE(log.find("trace opening movie: "), std::string::npos) << log;
    EXPECT_NE(log.find("game/open.avi\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;

    using qorv::test::ArgbPicture;
    const ArgbPicture start = qorv::test::readPngFile(dir / "movie_start.png");
    const ArgbPicture playing = qorv::test::readPngFile(dir / "movie_playing.png");
    const ArgbPicture end = qorv::test::readPngFile(dir / "movie_end.png");
    const ArgbPicture opening = qorv::test::readPngFile(dir / "opening.png");
    const ArgbPicture menu = qorv::test::readPngFile(dir / "game_menu.png");
    ASSERT_FALSE(start.argb.empty() || playing.argb.empty() || end.argb.empty() || opening.argb.empty() ||
                 menu.argb.empty());
    // The movie's last frame, pixel for pixel in its colours, stands where the main window's client
    // starts at the desktop's corner: under the frame, the caption and the menu bar.
    const auto rgb = [&](std::uint8_t index) {
        const RGBQUAD c = movie.colours[index];
        return 0xFF000000u | (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    };
    const auto showsFrame = [&](const ArgbPicture& shot, const std::vector<std::uint8_t>& frame, int left,
                                int top) {
        for (int y = 0; y < movie.height; ++y)
            for (int x = 0; x < movie.width; ++x)
                if (shot.argb[static_cast<std::size_t>((top + y) * shot.width + left + x)] !=
                    rgb(frame[static_cast<std::size_t>(y * movie.width + x)]))
                    return false;
        return true;
    };
    int left = -1, top = -1;
    for (int y = 0; y < 64 && left < 0; ++y)
        for (int x = 0; x < 16 && left < 0; ++x)
            if (showsFrame(end, movie.frames.back(), x, y)) {
                left = x;
                top = y;
            }
    ASSERT_GE(left, 0) << "the last frame is not on the desktop";
    // 300 ms in one of the first frames shows, 2 s in a later one, and neither is the last.
    const auto frameShown = [&](const ArgbPicture& shot) {
        for (std::size_t f = 0; f < movie.frames.size(); ++f)
            if (showsFrame(shot, movie.frames[f], left, top)) return static_cast<int>(f);
        return -1;
    };
    const int early = frameShown(start);
    const int later = frameShown(playing);
    const int last = static_cast<int>(movie.frames.size()) - 1;
    EXPECT_GE(early, 0);
    EXPECT_LT(early, 5);
    EXPECT_GT(later, early);
    EXPECT_LT(later, last);
    const auto area = [](const ArgbPicture& shot, int x0, int y0, int w, int h) {
        std::vector<std::uint32_t> out;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                out.push_back(shot.argb[static_cast<std::size_t>(y * shot.width + x)]);
        return out;
    };
    // After the click the movie is gone from the corner, the opening screen stands in the middle of
    // the desktop, and its game menu opens below the menu bar.
    EXPECT_FALSE(showsFrame(opening, movie.frames.back(), left, top));
    constexpr int kLeft = qorv::test::kGameClientLeft, kTop = qorv::test::kGameClientTop;
    EXPECT_NE(area(opening, kLeft, kTop, 200, 200), area(menu, kLeft, kTop, 200, 200))
        << "the game menu opened";
}

// A regular game from the game menu: the day stops for orders, 更新 (the floating button over the
// bar) runs it on to its second stop, a page of the scroll bar and a drag with Alt move the map, and
// the quit question is answered with a yes. The shots are for a person to look at; what the test
// checks is that the map moved between them and that no message box came up.
// The map mode's quit: the file menu's last line and the question's yes.
constexpr const char* kQuitFromMap = "key Alt+F\n"
                                     "wait 50\n"
                                     "key Up\n"
                                     "key Return\n"
                                     "wait 200\n"
                                     "click 414 350\n"
                                     "wait 200\n";

const std::string kMapScript = qorv::test::kNewRegularGameLines + "shot first_stop.png\n"
                                                                  "click 544 160\n"
                                                                  "wait 1500\n"
                                                                  "shot second_stop.png\n"
                                                                  "click 418 534\n"
                                                                  "wait 200\n"
                                                                  "shot page.png\n"
                                                                  "hold Alt\n"
                                                                  "wait 100\n"
                                                                  "drag 500 350 372 350 32\n"
                                                                  "wait 100\n"
                                                                  "release Alt\n"
                                                                  "wait 200\n"
                                                                  "shot dragged.png\n";

TEST(GameStart, ARegularGameStopsForOrdersAndItsMapScrollsAndDrags) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("game_start_map");
    const auto run = runGameScript(dir, kMapScript + kQuitFromMap);

    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    EXPECT_NE(log.find("trace question: "), std::string::npos) << "the quit question was asked: " << log;
    EXPECT_EQ(log.find("quit"), std::string::npos) << "the yes ended the game: " << log;
    std::string shots[4];
    const char* names[4] = {"first_stop.png", "second_stop.png", "page.png", "dragged.png"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(isPng(dir / names[i])) << names[i];
        shots[i] = qorv::test::readFileBytes(dir / names[i]);
    }
    EXPECT_NE(shots[0], shots[1]) << "the second stop shows the battle orders' bar";
    EXPECT_NE(shots[1], shots[2]) << "the page moved the map";
    EXPECT_NE(shots[2], shots[3]) << "the drag moved the map";
}

// At the first stop of a regular game: 開発 on the command bar, then " 艦船設計" from its menu. The
// player's points are enough, so no notice refuses it; the game goes into ship design, whose notice
// of the designs remaining is acknowledged and whose class menu is left, and with no design made
// there the map comes back paused for the quit question.
const std::string kDesignScript = qorv::test::kNewRegularGameLines + "shot first_stop.png\n"
                                                                     "click 460 160\n"
                                                                     "wait 300\n"
                                                                     "shot design_menu.png\n"
                                                                     "click 546 223\n"
                                                                     "wait 800\n"
                                                                     "click 513 338\n"
                                                                     "wait 300\n"
                                                                     "key Escape\n"
                                                                     "wait 500\n"
                                                                     "shot design_back.png\n";

TEST(GameStart, ShipDesignFromTheFirstStopReturnsToTheMap) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("game_start_design");
    const auto run = runGameScript(dir, kDesignScript + kQuitFromMap);

    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    EXPECT_EQ(log.find("trace notice: "), log.find("trace notice: 残り64隻設計可能です"))
        << "nothing refused the design: " << log;
    EXPECT_NE(log.find("trace question: "), std::string::npos) << "the quit question was asked: " << log;
    std::string shots[3];
    const char* names[3] = {"first_stop.png", "design_menu.png", "design_back.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(isPng(dir / names[i])) << names[i];
        shots[i] = qorv::test::readFileBytes(dir / names[i]);
    }
    EXPECT_TRUE(shots[0] != shots[1]) << "the menu is shown";
    EXPECT_TRUE(shots[1] != shots[2]) << "the menu is gone and the map is drawn again";
}

// The first three days of the regular game as a player plays them: a shot at each of the six stops
// (two a day under the default turn) and a click on 更新, then at the fourth day's first stop a
// save to slot 1 through the file menu and a quit with a yes. A click on 更新 leaves the floating
// button with the keyboard, so the main window's caption is clicked before each use of its menu.
constexpr int kThreeDayStops = 6;
constexpr const char* kSaveSlotOneFromMap = "click 448 109\n"
                                            "wait 100\n"
                                            "key Alt+F\n"
                                            "wait 100\n"
                                            "key Down\n"
                                            "key Return\n"
                                            "wait 300\n"
                                            "click 499 314\n"
                                            "wait 300\n"
                                            "click 414 350\n"
                                            "wait 300\n"
                                            "click 513 335\n"
                                            "wait 300\n"
                                            "click 448 109\n"
                                            "wait 100\n";

TEST(GameStart, ThreeDaysOfTheRegularGameAreSavedAndTheGameQuits) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("game_start_three_days");
    std::string script = qorv::test::kNewRegularGameLines;
    // Each press of 更新 waits out the day's battle notices, which stand a while each.
    for (int stop = 1; stop <= kThreeDayStops; ++stop)
        script += "shot stop" + std::to_string(stop) + ".png\nclick 544 160\nwait 3000\n";
    // The computer powers attack by their draws; under this seed (the first such from 1 up) none of
    // their attacks meets the player's forces within the three days, so no battle-occurred choice
    // comes up, which the script does not answer.
    const auto run = runGameScript(dir, script + kSaveSlotOneFromMap + kQuitFromMap, 5);

    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    EXPECT_NE(log.find("trace notice: セーブを完了しました"), std::string::npos) << log;
    EXPECT_NE(log.find("trace question: "), std::string::npos) << "the quit question was asked: " << log;
    EXPECT_EQ(log.find("quit"), std::string::npos) << "the yes ended the game: " << log;
    std::string before;
    for (int stop = 1; stop <= kThreeDayStops; ++stop) {
        const std::string shot = qorv::test::readFileBytes(dir / ("stop" + std::to_string(stop) + ".png"));
        ASSERT_EQ(shot.substr(1, 3), "PNG") << stop;
        EXPECT_NE(shot, before) << "stop " << stop << " shows the day moved on";
        before = shot;
    }
    // Saved at the first stop of the fourth day.
    const std::string saved = qorv::test::readFileBytes(dir / "dst/USER01.KTQ");
    ASSERT_GT(saved.size(), 46u);
    EXPECT_EQ(cp932ToUtf8(saved.substr(22, 24)), "16年12月04日  戦略モード");
}

// `qorv --version` prints the version the version box shows: the project's.
TEST(GameStart, TheVersionIsTheProjectsVersion) {
    const auto run = qorv::test::runTool("qorv", {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("qorv ") + QORV_VERSION + "\n");
    EXPECT_STREQ(gameVersion(), QORV_VERSION);
}

TEST(GameStart, BadCommandLinesAreRefused) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("game_start_args");
    qorv::test::writeFileBytes(dir / "bad.txt", "jump 3 4\n");
    EXPECT_EQ(qorv::test::runTool("qorv", {"--headless"}).exitCode, 2);
    EXPECT_EQ(qorv::test::runTool("qorv", {"--script", (dir / "bad.txt").string()}).exitCode, 2);
    EXPECT_EQ(qorv::test::runTool("qorv", {"--headless", "--script", (dir / "bad.txt").string()}).exitCode,
              2);
    EXPECT_EQ(
        qorv::test::runTool("qorv", {"--headless", "--script", (dir / "missing.txt").string()}).exitCode, 2);
    // A seed is a number of 32 bits, given once, and only to a scripted run.
    qorv::test::writeFileBytes(dir / "quit.txt", "quit\n");
    const std::string quit = (dir / "quit.txt").string();
    for (const char* seed : {"", "x1", "-1", "4294967296", "99999999999"})
        EXPECT_EQ(qorv::test::runTool("qorv", {"--headless", "--script", quit, "--seed", seed}).exitCode, 2)
            << seed;
    EXPECT_EQ(
        qorv::test::runTool("qorv", {"--headless", "--script", quit, "--seed", "1", "--seed", "2"}).exitCode,
        2);
    EXPECT_EQ(qorv::test::runTool("qorv", {"--seed", "7"}).exitCode, 2);
}

} // namespace
