// The ship performance test's flow with the player's answers given: whose ship is chosen next after
// each answer or cancel, when the battle starts, what a detour into the design mode brings back,
// deleting a design, the restore that lets a resize through, and the ship types offered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/ship_designs.h"
#include "data/unit_types.h"
#include "flow/ship_test_mode.h"
#include "game/game_modes.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/window_registry.h"
#include "strategy/main_mode.h"
#include "support/campaign_fixture.h"
#include "support/dialog_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

using namespace qorv::test;

// The player's answers, in order, and what the test was asked and did.
struct Script {
    // Each deque is read front first by its fake below, and once it runs dry the fake answers with
    // its cancel value (-1, kNoShipChosen or 0). A test therefore scripts only the answers it
    // expects to be asked for.
    std::deque<int> sources;   // dialog 192
    std::deque<int> ownMenu;   // the own-design menu
    std::deque<int> countries; // the country menu
    std::deque<WORD> lists;    // the ship list
    std::deque<int> confirms;
    // One line for each question asked or service called, in call order. Tests compare the whole
    // sequence, so an extra or missing question fails.
    std::vector<std::string> log;
    // One entry for each time the ship list is shown, holding the types it offered in that order.
    std::vector<std::vector<WORD>> listed;
};
// The fakes are captureless lambdas in a constexpr table, so they reach the current test's script
// only through this pointer. SetUp sets it and TearDown clears it.
Script* gScript = nullptr;

// Pops and returns the front answer, or gives `none` when nothing is left. For example, with {2}
// the first call gives 2 and the second gives `none`.
template <typename T> T next(std::deque<T>& answers, T none) {
    if (answers.empty()) return none;
    const T a = answers.front();
    answers.pop_front();
    return a;
}

// The retest menu ignores the script and always cancels, which the retest test relies on. Drawing
// does nothing, so no screen is needed.
constexpr ShipTestDialogs kScripted{
    .chooseSource =
        [](HWND, int side) {
            gScript->log.push_back("source " + std::to_string(side));
            return next(gScript->sources, -1);
        },
    .ownDesignMenu =
        [](HWND) {
            gScript->log.push_back("own menu");
            return next(gScript->ownMenu, -1);
        },
    .retestMenu =
        [](HWND) {
            gScript->log.push_back("retest menu");
            return -1;
        },
    .countryMenu =
        [](HWND) {
            gScript->log.push_back("country menu");
            return next(gScript->countries, -1);
        },
    .shipList =
        [](HWND, const std::vector<WORD>& types) {
            gScript->log.push_back("list");
            gScript->listed.push_back(types);
            return next(gScript->lists, kNoShipChosen);
        },
    .confirmDelete =
        [](HWND) {
            gScript->log.push_back("confirm");
            return next(gScript->confirms, 0);
        },
    .drawScreen = [](HWND) {},
};

// Loading, saving and battle setup only leave a line in the log. Load and save report 1 as their
// result, and the battle line carries the two types with the player's first, as in "battle 530
// 531".
constexpr ShipTestServices kRecorded{
    .loadTaimanScenario =
        [] {
            gScript->log.push_back("load");
            return 1;
        },
    .saveAllData =
        [](const char* name) {
            gScript->log.push_back(std::string("save ") + name);
            return 1;
        },
    .setupTestBattle =
        [](WORD a, WORD b) {
            gScript->log.push_back("battle " + std::to_string(a) + " " + std::to_string(b));
        },
};

// Default processing only, so the window answers the size and move messages the restore test
// sends.
LRESULT quietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class ShipTestModeTest : public TinyCampaignTest {
  protected:
    // Ship designs are allocated before the fakes are installed, because makeDesign and the
    // deletion path write design records. The window gives the handler a real frame and a queue to
    // post into.
    void SetUp() override {
        TinyCampaignTest::SetUp();
        ASSERT_EQ(allocShipDesigns(), 1);
        gScript = &script_;
        setShipTestDialogsForTest(&kScripted);
        setShipTestServices(kRecorded);
        WNDCLASSA wc{};
        wc.lpfnWndProc = quietProc;
        wc.lpszClassName = "ShipTestMain";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "ShipTestMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    // Undoes SetUp in reverse order. The fakes are removed before the script pointer is cleared,
    // so the handler is never left pointing at fakes with no script behind them.
    void TearDown() override {
        DestroyWindow(window_);
        setShipTestDialogsForTest(nullptr);
        setShipTestServices({});
        gScript = nullptr;
        freeShipDesigns();
        TinyCampaignTest::TearDown();
    }

    // Sends the step and gives back the messages it posted.
    std::vector<UINT> step(UINT message, LPARAM lParam = 0) {
        // The handler must report the message as handled. The queue is then drained, keeping only
        // messages at or above WM_USER. For kMsgSetMode, its wParam and lParam are appended, so a
        // mode change reads as {kMsgSetMode, 3, kMsgTestDesignDone}.
        int handled = 0;
        shipTestHandler(window_, message, 0, lParam, &handled);
        EXPECT_EQ(handled, 1);
        std::vector<UINT> posted;
        MSG msg{};
        // PM_REMOVE empties the queue, so each step sees only what it posted itself.
        while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE))
            if (msg.message >= WM_USER) {
                posted.push_back(msg.message);
                if (msg.message == kMsgSetMode) {
                    posted.push_back(static_cast<UINT>(msg.wParam));
                    posted.push_back(static_cast<UINT>(msg.lParam));
                }
            }
        return posted;
    }
    // Marks the unit record with kind 0x80 and copies the CP932 name without its terminator. It
    // then gives the design record, indexed by type minus kFirstUserType, hull 6. The deletion
    // test reads these records back at indices 0 and 2 for types 525 and 527.
    static void makeDesign(WORD type, const char* utf8) {
        pgetUDrecord(type)[unit_field::kKind] = 0x80;
        const std::string name = sj(utf8);
        std::memcpy(pgetUDsName(type), name.data(), name.size());
        setShipDesignHull(static_cast<WORD>(type - kFirstUserType), 6);
    }

    Script script_;
    HWND window_ = nullptr;
};

// With no answers scripted, the source dialog gives -1 on both sides.
TEST_F(ShipTestModeTest, ACancelledSourceGoesBackOneSide) {
    // The player's side: back to the retest question; the computer's: back to the player's side.
    EXPECT_EQ(step(kMsgTestPlayerShip), (std::vector<UINT>{kMsgTestAgain}));
    EXPECT_EQ(step(kMsgTestEnemyShip), (std::vector<UINT>{kMsgTestPlayerShip}));
    EXPECT_EQ(script_.log, (std::vector<std::string>{"source 0", "source 1"}));
}

// Trace: country 1 opens the list, and kNoShipChosen returns to the country menu. There -1 returns
// to the source dialog, which is answered again. Country 0 then opens the list, where the
// battleship is taken, so the computer's side is asked next.
TEST_F(ShipTestModeTest, CancellingTheListGoesBackToTheCountriesAndCancellingThoseToTheSource) {
    script_.sources = {kExistingShipSource, kExistingShipSource, kExistingShipSource};
    script_.countries = {1, -1, 0};
    script_.lists = {kNoShipChosen, campaign_unit::kBattleship};
    EXPECT_EQ(step(kMsgTestPlayerShip), (std::vector<UINT>{kMsgTestEnemyShip}));
    EXPECT_EQ(script_.log, (std::vector<std::string>{"source 0", "country menu", "list", "country menu",
                                                     "source 0", "country menu", "list"}));
    EXPECT_EQ(shipTestPlayerType(), campaign_unit::kBattleship);

    // The computer's ship chosen starts the battle at once.
    script_.log.clear();
    // The player's type is still the one chosen above, so choosing the computer's ship completes
    // the pair and posts nothing.
    script_.sources = {kExistingShipSource};
    script_.countries = {1};
    script_.lists = {campaign_unit::kUsBattleship};
    EXPECT_TRUE(step(kMsgTestEnemyShip).empty());
    EXPECT_EQ(script_.log.back(), "battle 0 6");
}

// Taking the own-design entry switches to mode 3 and queues kMsgTestDesignDone. That message's
// lParam carries the type designed, or -1 when none was made.
TEST_F(ShipTestModeTest, ANewDesignLeadsOnByTheSideItWasMadeFor) {
    script_.sources = {kOwnDesignSource};
    script_.ownMenu = {0};
    EXPECT_EQ(step(kMsgTestPlayerShip), (std::vector<UINT>{kMsgSetMode, 3, kMsgTestDesignDone}));
    // Made for the player: saved, then the computer's choice.
    script_.log.clear();
    EXPECT_EQ(step(kMsgTestDesignDone, 530), (std::vector<UINT>{kMsgTestEnemyShip}));
    EXPECT_EQ(script_.log, (std::vector<std::string>{"save taiman.ktq"}));
    EXPECT_EQ(shipTestPlayerType(), 530);

    // For the computer: saved and the battle at once.
    script_.sources = {kOwnDesignSource};
    script_.ownMenu = {0};
    // This routes the computer's side into the design mode, so the next kMsgTestDesignDone belongs
    // to it.
    step(kMsgTestEnemyShip);
    script_.log.clear();
    EXPECT_TRUE(step(kMsgTestDesignDone, 531).empty());
    EXPECT_EQ(script_.log, (std::vector<std::string>{"save taiman.ktq", "battle 530 531"}));

    // No design made: the same side is asked again and nothing is written.
    script_.log.clear();
    // The last side asked was the computer's, so -1 brings its question back without saving.
    EXPECT_EQ(step(kMsgTestDesignDone, -1), (std::vector<UINT>{kMsgTestEnemyShip}));
    EXPECT_TRUE(script_.log.empty());
}

TEST_F(ShipTestModeTest, ADeletedDesignGoesWithItsRecordAndIsWrittenAtOnce) {
    // Trace: own menu 2 opens the list with {525, 527}, and 525 is chosen. The delete is
    // confirmed, the record is removed and saved at once. Own menu 1 then lists only 527, the list
    // is cancelled, and the own menu, now unscripted, cancels back to the player's source.
    makeDesign(525, "試験艦甲");
    makeDesign(527, "試験艦乙");
    EXPECT_EQ(shipTestOwnDesigns(), (std::vector<WORD>{525, 527}));
    script_.sources = {kOwnDesignSource};
    script_.ownMenu = {2, 1};
    script_.lists = {525, kNoShipChosen};
    script_.confirms = {1};
    EXPECT_EQ(step(kMsgTestPlayerShip), (std::vector<UINT>{kMsgTestPlayerShip}));
    EXPECT_EQ(script_.log, (std::vector<std::string>{"source 0", "own menu", "list", "confirm",
                                                     "save taiman.ktq", "own menu", "list", "own menu"}));
    EXPECT_EQ(checkUDexistence(525), 0);
    EXPECT_EQ(getShipDesignHull(0), kFreeHull) << "the design record is cleared with its type";
    EXPECT_EQ(getShipDesignHull(2), 6);
    ASSERT_EQ(script_.listed.size(), 2u);
    EXPECT_EQ(script_.listed[1], (std::vector<WORD>{527}));
}

// A confirm answer of 0 leaves the unit and its record in place, and nothing is saved.
TEST_F(ShipTestModeTest, ARefusedDeletionKeepsTheDesign) {
    makeDesign(525, "試験艦甲");
    script_.sources = {kOwnDesignSource};
    script_.ownMenu = {2};
    script_.lists = {525};
    script_.confirms = {0};
    step(kMsgTestPlayerShip);
    EXPECT_EQ(checkUDexistence(525), 1);
    for (const std::string& line : script_.log)
        EXPECT_NE(line, "save taiman.ktq");
}

TEST_F(ShipTestModeTest, TheRetestQuestionStartsAgainOrLeavesForTheOpening) {
    // The scripted retest menu is always cancelled: the opening screen.
    EXPECT_EQ(step(kMsgTestAgain), (std::vector<UINT>{kMsgSetMode, 0, 0}));
}

// The handler holds the window to a 640-wide client by widening any requested size to the frame
// plus 640. The single exception is the first move after SC_RESTORE, which passes unchanged.
// SC_RESTORE itself is left unhandled, so default processing still runs.
TEST_F(ShipTestModeTest, ARestoreLetsOneResizeThrough) {
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    // Frame width is outer width minus client width. If the 700-wide window had a 684 client,
    // frameX would be 16, and a 300 request would become 656.
    const int frameX = (outer.right - outer.left) - (client.right - client.left);
    for (const bool restoring : {false, true}) {
        int handled = 0;
        if (restoring) shipTestHandler(window_, WM_SYSCOMMAND, SC_RESTORE, 0, &handled);
        EXPECT_EQ(handled, 0);
        WINDOWPOS pos{};
        pos.cx = 300;
        pos.cy = 200;
        shipTestHandler(window_, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos), &handled);
        EXPECT_EQ(pos.cx, restoring ? 300 : frameX + 640);
        // The next move after a restore is held to the screen again.
        pos.cx = 300;
        shipTestHandler(window_, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos), &handled);
        EXPECT_EQ(pos.cx, frameX + 640);
    }
}

// The destroyer is renamed to a fast-transport name and the carrier gets an entry value of 300.
// Each case sets the developer variable and the Shift state. The two types appear only when the
// variable is "1" and Shift is held at the same time.
TEST_F(ShipTestModeTest, FastTransportsAndLaterTypesNeedTheDeveloperKey) {
    const std::string transport = sj("高速輸送船一号");
    std::memcpy(pgetUDsName(campaign_unit::kDestroyer), transport.c_str(), transport.size() + 1);
    setUDnEnter(campaign_unit::kCarrier, 300);
    struct Case {
        const char* developer;
        bool shift;
        std::vector<WORD> offered;
    };
    const Case cases[] = {
        {"0", false, {campaign_unit::kBattleship, campaign_unit::kTransport}},
        {"0", true, {campaign_unit::kBattleship, campaign_unit::kTransport}},
        {"1", false, {campaign_unit::kBattleship, campaign_unit::kTransport}},
        {"1",
         true,
         {campaign_unit::kBattleship, campaign_unit::kDestroyer, campaign_unit::kCarrier,
          campaign_unit::kTransport}},
    };
    for (const Case& c : cases) {
        // The guard sets the variable only for this case's iteration.
        EnvGuard developer("QORV_DEVELOPER", c.developer);
        platform::setKeyDown(VK_SHIFT, c.shift);
        EXPECT_EQ(shipTestCandidates(0), c.offered) << c.developer << (c.shift ? " shift" : "");
    }
    // Shift is released here so the computer's side is listed without the developer types.
    platform::setKeyDown(VK_SHIFT, false);
    EXPECT_EQ(shipTestCandidates(1),
              (std::vector<WORD>{campaign_unit::kUsBattleship, campaign_unit::kUsDestroyer,
                                 campaign_unit::kUsCarrier, campaign_unit::kUsEscortCarrier,
                                 campaign_unit::kUsTransport, campaign_unit::kUsSubmarine}));
}

} // namespace

namespace {

// Dialog 192 and the ship list as the player answers them.
class ShipTestWindowsTest : public TinyCampaignTest {
  protected:
    // These tests skip when the build's data tree is absent. Install paths, the window registry
    // and both fixed fonts are set up before any dialog opens, and TearDown frees them in reverse.
    void SetUp() override {
        TinyCampaignTest::SetUp();
        // The dialog shows portrait 1, which only the build's data tree holds.
        const char* data = std::getenv("QORV_SRCPATH");
        if (data == nullptr || !std::filesystem::exists(std::filesystem::path(data) / "game/MAN.KTQ"))
            QORV_MISSING("the build's data tree is not made");
        readInstallPaths();
        ASSERT_EQ(allocWindowRegistry(), 1);
        gFont16 = createFixedFont(16);
        gFont12 = createFixedFont(12);
    }
    void TearDown() override {
        DeleteObject(gFont16);
        DeleteObject(gFont12);
        gFont16 = gFont12 = nullptr;
        freeWindowRegistry();
        TinyCampaignTest::TearDown();
    }
};

// The clicks land on box centres: (216 + 32, 80 + 8) = (248, 88) for the own-design box and (296 +
// 32, 80 + 8) = (328, 88) for the existing-ship box. An answer of -2 marks the two-click case, and
// -1 is expected from it.
TEST_F(ShipTestWindowsTest, DialogOneNineTwoAnswersByBoxAndTellsTheSidesApart) {
    struct Case {
        int side;
        int x, y, button;
        int answer;
    };
    // Client points: 自作艦船 (216, 80), 既存艦船 (296, 80), both 64 × 16; a right click cancels.
    const Case cases[] = {{0, 248, 88, 0, kOwnDesignSource},
                          {1, 328, 88, 0, kExistingShipSource},
                          {1, 100, 60, 1, -1},
                          {0, 100, 60, 0, -2}};
    std::vector<std::vector<std::uint32_t>> texts(2);
    for (const Case& c : cases) {
        qorv::test::DialogPlayer player(platform::headless::backend());
        player.then([&] {
            HWND dialog = FindWindowA(kDialogClassName, nullptr);
            ASSERT_NE(dialog, nullptr);
            std::filesystem::create_directories(testOutputDir());
            EXPECT_TRUE(platform::captureDesktopPng(testOutputDir() /
                                                    ("ship_source_" + std::to_string(c.side) + ".png")));
            if (c.answer == -2) {
                // A click beside the boxes does nothing; the right button then cancels.
                player.click(dialog, c.x, c.y, 0);
                // Queued behind the first click, so the left click beside the boxes is processed
                // before the right click cancels.
                player.then([&player, dialog] { player.click(dialog, 100, 60, 1); });
                return;
            }
            player.click(dialog, c.x, c.y, c.button);
        });
        // Returns once the scripted clicks close the dialog. The side is streamed so a failure
        // names the case.
        EXPECT_EQ(runShipSourceDialog(nullptr, c.side), c.answer == -2 ? -1 : c.answer) << c.side;
    }
}

} // namespace

namespace {

TEST_F(ShipTestWindowsTest, TheShipListShowsTheTypesAndARightClickCancels) {
    const std::vector<WORD> types = shipTestCandidates(1);
    ASSERT_GE(types.size(), 3u);
    qorv::test::DialogPlayer player(platform::headless::backend());
    player.then([&] {
        HWND list = FindWindowA(kDialogClassName, nullptr);
        ASSERT_NE(list, nullptr);
        // For a person to look at: the header, the rows with the names and the scroll track.
        std::filesystem::create_directories(testOutputDir());
        EXPECT_TRUE(platform::captureDesktopPng(testOutputDir() / "ship_list.png"));
        // A right click on the first row cancels the list, as a click anywhere does.
        player.click(list, 40, 32 + 8, 1);
    });
    EXPECT_EQ(runShipList(nullptr, types), kNoShipChosen);
}

} // namespace
