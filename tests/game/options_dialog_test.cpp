// The options dialog and its two small dialogs, played by a scripted mouse and keyboard against the
// ini file and the music device's log.
#include "game/options_dialog.h"

#include <filesystem>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "platform/frame_backend.h"
#include "platform/win/controls_button.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "strategy/main_mode.h"
#include "support/dialog_fixture.h"

namespace {

using qorv::test::DialogPlayer;
using qorv::test::GameDialogTest;
namespace oi = option_item;

// Every setting the options dialog itself shows, in one record.
struct Settings {
    // Thirteen values in one fixed order: current() and the brace-initialised profiles in the
    // tests rely on it, and the defaulted == compares all of them, so a failure shows the whole
    // record.
    int music, se, enemyFight, support, scout, strPause, tacPause, strSpeed, tacSpeed, realFight, report,
        gameSpeed, follow;
    bool operator==(const Settings&) const = default;
};

// Writes each field through its own setter; gameSpeed is narrowed to SHORT, which is enough for
// the small values the tests use.
void store(const Settings& s) {
    setMusicMode(s.music);
    setSEMode(s.se);
    setEnemyFightMode(s.enemyFight);
    setSupportMode(s.support);
    setScoutMode(s.scout);
    setStrMessPause(s.strPause);
    setTacMessPause(s.tacPause);
    setStrMessSpeed(s.strSpeed);
    setTacMessSpeed(s.tacSpeed);
    setRealFightMode(s.realFight);
    setReportMode(s.report);
    setGameSpeed(static_cast<SHORT>(s.gameSpeed));
    setDisplayFightMode(s.follow);
}

// Reads the settings back in the same order as the fields, so the result compares field by field
// with a record passed to store().
Settings current() {
    return {getMusicMode(),    getSEMode(),       getEnemyFightMode(),  getSupportMode(),  getScoutMode(),
            getStrMessPause(), getTacMessPause(), getStrMessSpeed(),    getTacMessSpeed(), getRealFightMode(),
            getReportMode(),   getGameSpeed(),    getDisplayFightMode()};
}

class OptionDialogTest : public GameDialogTest {
  protected:
    // Each test starts in main mode 0 with the user data allocated and cleared; allocUserData must
    // report 1 or the test stops here.
    void SetUp() override {
        GameDialogTest::SetUp();
        gMainMode = 0;
        ASSERT_EQ(allocUserData(), 1);
        clearUserData();
    }
    void TearDown() override {
        freeUserData();
        gMainMode = 0;
        GameDialogTest::TearDown();
    }
    // Each looks up a dialog by class and its cp932 title; the result is null while that dialog is
    // not open.
    static HWND options() { return FindWindowA(kDialogClassName, sj("ｵﾌﾟｼｮﾝ")); }
    static HWND weather() { return FindWindowA(kDialogClassName, sj("天候位置")); }
    static HWND updateUnit() { return FindWindowA(kDialogClassName, sj("更新の単位")); }
    // The middle of an options dialog item.
    static POINT centreOf(int id) {
        // Finds the item's row in the options layout table and returns the middle of its
        // rectangle. An unknown id records a failure and gives (0, 0), so a test that uses it goes
        // on but fails.
        for (int i = 0; i < kOptionItemRowCount; ++i)
            if (kOptionItemRows[i].id == id)
                return {kOptionItemRows[i].x + kOptionItemRows[i].width / 2,
                        kOptionItemRows[i].y + kOptionItemRows[i].height / 2};
        ADD_FAILURE() << "no item " << id;
        return {0, 0};
    }
    void clickItem(DialogPlayer& player, int id) {
        POINT p = centreOf(id);
        player.click(options(), p.x, p.y);
    }
    // Posting WM_CLOSE lets the close run inside the dialog's own message loop, after the current
    // step returns.
    static void closeWindowNow(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }
};

// Both profiles are stored before the dialog opens. After it closes, every getter must give the
// stored value back, with no music command and no palette window left behind.
TEST_F(OptionDialogTest, OpeningAndClosingRewritesEverySettingWithItsValue) {
    const std::vector<Settings> profiles = {
        {1, 0, 1, 0, 1, 1, 0, 0, 2, 3, 1, 2, 0},
        {0, 1, 0, 1, 0, 0, 1, 2, 0, 0, 2, 0, 1},
    };
    for (const Settings& profile : profiles) {
        // The two profiles differ in music, so that value tells them apart in a failure.
        SCOPED_TRACE(profile.music);
        store(profile);
        DialogPlayer player(headless());
        // The steps are queued before openOptionDialog. That call returns only after a step has
        // closed the dialog.
        player.then([&] {
            ASSERT_NE(options(), nullptr);
            EXPECT_EQ(IsDlgButtonChecked(options(), oi::kGameSpeed + profile.gameSpeed),
                      static_cast<UINT>(BST_CHECKED));
            // Whatever the dialog writes now is all that the file will hold.
            std::filesystem::remove(dataDir() / "qorv.ini");
            closeWindowNow(options());
        });
        openOptionDialog(nullptr);
        EXPECT_EQ(current(), profile);
        EXPECT_TRUE(events(Kind::Mci).empty()) << "opening and closing plays nothing";
        EXPECT_EQ(countPalWindows(), 0);
    }
}

TEST_F(OptionDialogTest, UncheckingBGMStopsTheMusicAndCheckingItPlaysTheModesTrack) {
    struct Case {
        BYTE mode;
        std::vector<int> played; // game tracks after the music came back on
    };
    // The main mode decides which game track comes back when the music is switched on again: mode
    // 1 gives track 5, mode 2 gives track 8, and modes 0 and 3 play none.
    const std::vector<Case> cases = {{0, {}}, {1, {5}}, {2, {8}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        resetCDMusicState();
        headless().clearMediaLog();
        gMainMode = c.mode;
        setMusicMode(1);
        // A track is playing first, so the test can see the first click close the device.
        playCDTrack(3, 0);
        ASSERT_NE(getCDDeviceId(), 0u);
        DialogPlayer player(headless());
        player.then([&] { clickItem(player, oi::kMusic); })
            .then([&] {
                EXPECT_EQ(getCDDeviceId(), 0u) << "stopped at once";
                EXPECT_EQ(getMusicMode(), 0) << "stored at once";
                // The log is cleared between the clicks, so playedGameTracks() sees only what the
                // second click started.
                headless().clearMediaLog();
                clickItem(player, oi::kMusic);
            })
            .then([&] {
                EXPECT_EQ(getMusicMode(), 1);
                EXPECT_EQ(playedGameTracks(), c.played);
                closeWindowNow(options());
            });
        openOptionDialog(nullptr);
        EXPECT_EQ(getMusicMode(), 1);
        // Closing the device here lets the next case start from no open device.
        stopCDAudio();
    }
}

TEST_F(OptionDialogTest, WeatherMarkerPlaces) {
    struct Case {
        const char* stored; // null: no key in the file
        std::vector<int> clicks;
        std::vector<int> after;
    };
    // A click on a place sets the mode to that place's number. A click on the place the mode
    // already names sets it to 0. For example, with 2 stored, place 2 gives 0, place 2 again gives
    // 2, and place 5 gives 5.
    const std::vector<Case> cases = {
        {nullptr, {1, 1}, {0, 1}}, // an unset key shows the marker top left
        {"2", {2, 2, 5}, {0, 2, 5}},
        {"0", {4, 3, 3}, {4, 3, 0}},
    };
    // Top-left points of the five places in the weather dialog's client area; each click lands 8
    // pixels in from one of them.
    const POINT places[] = {{12, 18}, {44, 18}, {44, 58}, {12, 58}, {28, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "unset");
        // Removing the file first leaves the key absent in the unset case; the other cases write
        // it again.
        std::filesystem::remove(dataDir() / "qorv.ini");
        if (c.stored) setWeatherMode(static_cast<SHORT>(std::stoi(c.stored)));
        DialogPlayer player(headless());
        player.then([&] {
            POINT p = centreOf(oi::kWeatherButton);
            player.click(options(), p.x, p.y);
        });
        player.then([&] {
            ASSERT_NE(weather(), nullptr);
            RECT client;
            GetClientRect(weather(), &client);
            EXPECT_EQ(client.right, 72);
            EXPECT_EQ(client.bottom, 84);
            EXPECT_TRUE(platform::captureWindowPng(weather(),
                                                   qorv::test::testOutputDir() / "weather_pos_dialog.png"));
        });
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            // i is copied because the loop has finished before the queued steps run. c stays valid
            // by reference until openOptionDialog returns.
            player.then([&, i] {
                POINT p = places[c.clicks[i] - 1];
                player.click(weather(), p.x + 8, p.y + 8);
            });
            player.then([&, i] { EXPECT_EQ(getWeatherMode(), c.after[i]) << "after click " << i; });
        }
        // Closing the small dialog must leave the options dialog open; only then is the options
        // dialog itself closed.
        player.then([&] { closeWindowNow(weather()); }).then([&] {
            EXPECT_EQ(weather(), nullptr);
            ASSERT_NE(options(), nullptr) << "the options dialog stays";
            closeWindowNow(options());
        });
        openOptionDialog(nullptr);
        EXPECT_EQ(getWeatherMode(), c.after.back());
    }
}

TEST_F(OptionDialogTest, UpdateUnitDialogShowsAndWritesTheStrategyTurn) {
    struct Case {
        int stored;
        int shown; // button checked on opening
        int click; // button clicked, -1 for none
        int after;
    };
    // In these rows the checked button is 1216 plus the stored value. A click on a button stores
    // its id minus 1216, and no click keeps the stored value.
    const std::vector<Case> cases = {
        {3, 1219, 1216, 0}, {1, 1217, -1, 1}, {0, 1216, 1218, 2}, {2, 1218, 1219, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setStrategyTurn(c.stored);
        DialogPlayer player(headless());
        player.then([&] {
            POINT p = centreOf(oi::kUpdateButton);
            player.click(options(), p.x, p.y);
        });
        player.then([&] {
            ASSERT_NE(updateUnit(), nullptr);
            for (int id = 1216; id <= 1219; ++id)
                EXPECT_EQ(IsDlgButtonChecked(updateUnit(), id) == BST_CHECKED, id == c.shown) << id;
            // Only one case saves a picture, so the file is written once.
            if (c.stored == 3) {
                EXPECT_TRUE(platform::captureWindowPng(updateUnit(), qorv::test::testOutputDir() /
                                                                         "update_unit_dialog.png"));
            }
            // The buttons are clicked 18 pixels apart in y. For 1218 the click lands at (10, 7 +
            // 36 + 6) = (10, 49).
            if (c.click >= 0) player.click(updateUnit(), 4 + 6, 7 + 18 * (c.click - 1216) + 6);
        });
        player.then([&] { closeWindowNow(updateUnit()); }).then([&] { closeWindowNow(options()); });
        openOptionDialog(nullptr);
        EXPECT_EQ(getStrategyTurn(), c.after);
    }
}

// The message pause and speed rows lie inside the client area, where a player can reach them; the
// game speed stays hidden and keeps its value.
TEST_F(OptionDialogTest, PauseAndSpeedRowsCanBeChangedByThePlayer) {
    // Starting values: music 1, se 1, enemy 0, support 1, scout 1, pauses 0 and 1, speeds 1 and 1,
    // real fight 0, report 0, game speed 1, follow 1.
    store({1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1});
    DialogPlayer player(headless());
    player
        .then([&] {
            HWND dlg = options();
            ASSERT_NE(dlg, nullptr);
            RECT client;
            GetClientRect(dlg, &client);
            EXPECT_EQ(client.right, kOptionClientWidth);
            EXPECT_EQ(client.bottom, kOptionClientHeight);
            for (int i = 0; i < kOptionItemRowCount; ++i) {
                const DlgItemRow& r = kOptionItemRows[i];
                HWND item = GetDlgItem(dlg, r.id);
                ASSERT_NE(item, nullptr) << r.id;
                // The three game speed items are the only ones expected to be hidden, and every
                // row must end inside the client height.
                const bool gameSpeed = r.id >= oi::kGameSpeed && r.id < oi::kGameSpeed + 3;
                EXPECT_EQ(IsWindowVisible(item) != FALSE, !gameSpeed) << r.id;
                EXPECT_LE(r.y + r.height, client.bottom) << r.id;
            }
            clickItem(player, oi::kStrMessPause);
            clickItem(player, oi::kStrMessSpeed + 2);
            clickItem(player, oi::kTacMessPause);
            clickItem(player, oi::kTacMessSpeed);
            clickItem(player, oi::kRealFight);
            // An arrow key moves within the focused group, which is why real fight goes from 0 to
            // 1 here.
            player.key(VK_RIGHT); // arrows walk the group: 詳細 to 標準
            clickItem(player, oi::kFollowFight + 1);
            clickItem(player, oi::kReport + 2);
            player.key(VK_RIGHT); // past the last: round to the first
            clickItem(player, oi::kSoundEffects);
        })
        .then([&] {
            EXPECT_TRUE(
                platform::captureWindowPng(options(), qorv::test::testOutputDir() / "options_dialog.png"));
            closeWindowNow(options());
        });
    openOptionDialog(nullptr);
    // Traced from the clicks: se toggles to 0, the pauses swap to 1 and 0, the speeds become 2 and
    // 0, real fight becomes 1, report wraps back to 0, follow becomes 0, and the hidden game speed
    // keeps 1.
    const Settings expected{1, 0, 0, 1, 1, 1, 0, 2, 0, 1, 0, 1, 0};
    EXPECT_EQ(current(), expected);
}

TEST_F(OptionDialogTest, SupplyAndSearchChecksAreStoredAtOnce) {
    store({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    gMainMode = 1;
    DialogPlayer player(headless());
    player
        .then([&] {
            clickItem(player, oi::kSupport);
            clickItem(player, oi::kScout);
            // Enemy fight is clicked as well, to show that it is stored only when the dialog
            // closes, unlike the other two.
            clickItem(player, oi::kEnemyFight);
        })
        .then([&] {
            EXPECT_EQ(getSupportMode(), 1);
            EXPECT_EQ(getScoutMode(), 1);
            EXPECT_EQ(getEnemyFightMode(), 0) << "written only when the dialog closes";
            closeWindowNow(options());
        });
    openOptionDialog(nullptr);
    EXPECT_EQ(getEnemyFightMode(), 1);
}

} // namespace

namespace {

// On a screen the dialog's frames, put together, give the desktop a whole composition gives: after
// clicks on its items, while it is dragged by its caption, and once it has gone.
TEST_F(OptionDialogTest, FramesOfTheDialogComposeTheWholeDesktop) {
    qorv::test::FrameBackend screen;
    // The frame recorder is installed as the backend for this test only. The destructor removes it
    // even when an assertion returns early.
    struct Installed {
        explicit Installed(platform::Backend* b) { platform::installBackend(b); }
        ~Installed() { platform::installBackend(nullptr); }
    } installed(&screen);
    platform::presentDesktop(true);
    using K = platform::InputEvent::Kind;
    DialogPlayer player(headless());
    player.then([&] { clickItem(player, oi::kMusic); })
        .then([&] { clickItem(player, oi::kGameSpeed + 1); })
        .then([&] {
            platform::presentDesktop(true);
            EXPECT_EQ(qorv::test::rowsDifferingFromWholeDesktop(screen.picture), 0) << "after the clicks";
            RECT r;
            GetWindowRect(options(), &r);
            // The press falls 40 pixels in and 8 down from the window's top-left corner. Six moves
            // 20 ticks apart add (25, 15) each, and the release at tick 140 ends at (+150, +90).
            const int x = r.left + 40, y = r.top + 8;
            headless().injectAt(headless().now(), {K::MouseDown, x, y, 0, 0, {}});
            for (int i = 1; i <= 6; ++i)
                headless().injectAt(headless().now() + static_cast<std::uint64_t>(i) * 20,
                                    {K::MouseMove, x + 25 * i, y + 15 * i, 0, 0, {}});
            headless().injectAt(headless().now() + 140, {K::MouseUp, x + 150, y + 90, 0, 0, {}});
        })
        .then([&] {
            platform::presentDesktop(true);
            EXPECT_EQ(qorv::test::rowsDifferingFromWholeDesktop(screen.picture), 0) << "after the drag";
            closeWindowNow(options());
        });
    openOptionDialog(nullptr);
    // Messages posted while closing are handled before the last picture is compared.
    platform::pumpReadyMessages();
    platform::presentDesktop(true);
    EXPECT_EQ(qorv::test::rowsDifferingFromWholeDesktop(screen.picture), 0) << "after it closed";
    // More than three frames shows that the desktop was presented during the dialog's life, not
    // only at the start and the end.
    EXPECT_GT(screen.frames.size(), 3u);
}

} // namespace
