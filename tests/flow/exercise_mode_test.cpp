// The military exercise over the tiny campaign: the grade of a battle from both sides' weighted
// losses and the buildings broken at its base, the comment of each band, and the mode's steps with
// the player's menu answers given: which exercise is loaded, what is set up for its battle, the way
// back from the battle with its score, and the restore that lets one resize through.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/exercise_mode.h"
#include "game/game_modes.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "strategy/main_mode.h"
#include "support/campaign_fixture.h"
#include "support/progress_flag_text.h"

namespace {

using namespace qorv::test;

constexpr BYTE kHeavyShipKind = 0x82; // loss class 0, weight 15
constexpr BYTE kDivision = 1;         // loss class 10, counted in men
constexpr BYTE kPlane = 0x40;         // loss class 9, weight 1
constexpr WORD kEnemy = 1;

struct Recorded {
    std::deque<int> menu;
    int loadResult = 1;
    std::vector<std::string> log;
};
Recorded* gRecorded = nullptr;

constexpr ExerciseDialogs kScripted{
    .menu =
        [](HWND) {
            gRecorded->log.push_back("menu");
            if (gRecorded->menu.empty()) return -1;
            const int item = gRecorded->menu.front();
            gRecorded->menu.pop_front();
            return item;
        },
    .drawScreen = [](HWND) { gRecorded->log.push_back("screen"); },
    .showScore = [](HWND, int score) { gRecorded->log.push_back("score " + std::to_string(score)); },
};

constexpr ExerciseServices kServices{
    .loadTaimanScenario =
        [] {
            gRecorded->log.push_back("load taiman");
            return 1;
        },
    .loadAllData =
        [](const char* name) {
            gRecorded->log.push_back(std::string("load ") + name);
            return gRecorded->loadResult;
        },
};

LRESULT quietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class ExerciseModeTest : public TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        gRecorded = &recorded_;
        setExerciseDialogsForTest(&kScripted);
        setExerciseServices(kServices);
        WNDCLASSA wc{};
        wc.lpfnWndProc = quietProc;
        wc.lpszClassName = "ExerciseMain";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "ExerciseMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        setCDdiplo(0, kEnemy, kRelationWar);
        clearTacParticipation();
        setUDselBase(0);
    }
    void TearDown() override {
        DestroyWindow(window_);
        setExerciseDialogsForTest(nullptr);
        setExerciseServices({});
        gRecorded = nullptr;
        TinyCampaignTest::TearDown();
    }

    // Sends the step and gives back the messages it posted (a mode change with its two values).
    std::vector<UINT> step(UINT message, LPARAM lParam = 0) {
        int handled = 0;
        exerciseWindowHook(window_, message, 0, lParam, &handled);
        EXPECT_EQ(handled, 1);
        std::vector<UINT> posted;
        MSG msg{};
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

    Recorded recorded_;
    HWND window_ = nullptr;
};

using ExerciseScoreTest = ExerciseModeTest;

TEST_F(ExerciseScoreTest, LossesAndBrokenBuildingsWeighAsTheirClassesAndKinds) {
    struct Loss {
        WORD country;
        BYTE kind;
        WORD count;
    };
    struct Case {
        const char* what;
        int exercise;
        std::vector<Loss> losses;
        int base;                  // kAtSea: no base
        BYTE owner;                // of the base
        std::vector<WORD> breakAt; // its buildings broken
        int score;
    };
    constexpr int kAtSea = -1;
    const std::vector<Case> cases = {
        {"equal losses", 0, {{kEnemy, kHeavyShipKind, 2}, {0, kHeavyShipKind, 2}}, kAtSea, 0, {}, 0},
        {"only the enemy lost", 0, {{kEnemy, kHeavyShipKind, 2}}, kAtSea, 0, {}, 30 * 100 / 78},
        {"the divisor of exercise 2", 2, {{kEnemy, kHeavyShipKind, 100}}, kAtSea, 0, {}, 1500 * 100 / 565},
        {"men go in by the 500", 0, {{kEnemy, kDivision, 999}}, kAtSea, 0, {}, 15 * 100 / 78},
        {"fewer than 500 men count nothing", 0, {{kEnemy, kDivision, 499}}, kAtSea, 0, {}, 0},
        // 65,540 against 10: in 16 bits the enemy's sum would wrap to 4 and the victory grade 0.
        {"sums past 65,535",
         0,
         {{kEnemy, kHeavyShipKind, 4369}, {kEnemy, kPlane, 5}, {0, kPlane, 10}},
         kAtSea,
         0,
         {},
         65530 * 100 / 78},
        // A port (10) and a factory (15) broken at the enemy's base; its radar was broken already
        // and weighs nothing.
        {"the enemy's base", 0, {}, 1, 1, {0, 2}, 25 * 100 / 78},
        // The same port broken at a base the player holds counts against the player.
        {"the enemy's base taken", 0, {{kEnemy, kHeavyShipKind, 4}}, 1, 0, {0}, (60 - 10) * 100 / 78},
        // Base 0, the player's home: its field is 1, which is not base 1.
        {"the player's home port", 0, {{kEnemy, kHeavyShipKind, 4}}, 0, 0, {2}, (60 - 10) * 100 / 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTacParticipation();
        for (const Loss& l : c.losses)
            addUDlossCount(l.country, l.kind, l.count);
        // The battle's base is kept as its number + 1, 0 for a battle at sea.
        setUDselBase(static_cast<BYTE>(c.base + 1));
        const auto base = static_cast<WORD>(c.base);
        std::vector<WORD> kept;
        BYTE owner = 0;
        if (c.base != kAtSea) {
            owner = getBDnoCountry(base);
            setBDnoCountry(base, c.owner);
            for (WORD b : c.breakAt) {
                kept.push_back(getBdDendurance(base, b));
                setBdDendurance(base, b, 0);
            }
        }
        EXPECT_EQ(getExerciseScore(c.exercise), c.score);
        for (std::size_t i = 0; i < kept.size(); ++i)
            setBdDendurance(base, c.breakAt[i], kept[i]);
        if (c.base != kAtSea) setBDnoCountry(base, owner);
        setUDselBase(0);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST(ExerciseScoreText, EachBandHasItsCommentAndItsLowerBoundBelongsToIt) {
    struct Case {
        int score;
        const char* firstLine;
        int lines;
    };
    const std::vector<Case> cases = {
        {0, "貴様それでも軍人か！！", 2},
        {1, "この程度の指揮では実戦に於ても、", 3},
        {29, "この程度の指揮では実戦に於ても、", 3},
        {30, "まだまだ訓練の余地がありそうですな", 1},
        {49, "まだまだ訓練の余地がありそうですな", 1},
        {50, "もう少し訓練すれば、良い成績を", 3},
        {69, "もう少し訓練すれば、良い成績を", 3},
        {70, "素晴らしい！これならば実戦で活躍が期待できそうです。", 1},
        {89, "素晴らしい！これならば実戦で活躍が期待できそうです。", 1},
        {90, "素晴らしい名指揮ぶりです！", 3},
        {84012, "素晴らしい名指揮ぶりです！", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        char head[16];
        std::snprintf(head, sizeof head, "%4d", c.score);
        const std::string text = exerciseScoreText(c.score);
        const std::string expectedStart =
            std::string(sj("演習成績")) + head + sj("点") + "@0" + sj(c.firstLine) + "@0";
        EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
        int closes = 0;
        for (std::size_t at = text.find("@0"); at != std::string::npos; at = text.find("@0", at + 2))
            ++closes;
        EXPECT_EQ(closes, 1 + c.lines);
        EXPECT_EQ(text.substr(text.size() - 2), "@0");
    }
}

TEST_F(ExerciseModeTest, TheChosenExerciseIsLoadedSetUpAndFought) {
    EXPECT_EQ(step(kMsgModeEnter), (std::vector<UINT>{kMsgExerciseMenu}));
    EXPECT_EQ(recorded_.log, (std::vector<std::string>{"screen", "load taiman"}));

    // Every troop of the exercise's countries sets out full, and only those countries are asked
    // for (past them there are no troops, and asking reports the country).
    const WORD ship = newReserveShip(kEnemy, campaign_unit::kUsDestroyer);
    setTDfuel(kEnemy, ship, 0);

    recorded_.log.clear();
    recorded_.menu = {2};
    setUDweather(3);
    EXPECT_EQ(step(kMsgExerciseMenu), (std::vector<UINT>{kMsgSetMode, 2, 0}));
    EXPECT_EQ(getTDfuel(kEnemy, ship), getUDnFPoint(campaign_unit::kUsDestroyer));
    EXPECT_EQ(recorded_.log, (std::vector<std::string>{"menu", "load ENSYUU3.KTQ"}));
    EXPECT_EQ(currentExercise(), 2);
    for (ProgressFlag flag : kPracticeSceneFlags)
        EXPECT_EQ(checkUDfGlobal(flag), 1) << flag;
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Exercise), 1);
    EXPECT_EQ(getUDweather(), 0);

    // Back from the battle: the grade of exercise 2, the test game and the menu again.
    recorded_.log.clear();
    addUDlossCount(kEnemy, kHeavyShipKind, 100);
    EXPECT_EQ(step(kMsgExerciseBattleDone, 1), (std::vector<UINT>{kMsgExerciseMenu}));
    EXPECT_EQ(recorded_.log, (std::vector<std::string>{"screen", "score 265", "load taiman"}));
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Exercise), 0);

    // A battle given up has no grade.
    recorded_.log.clear();
    EXPECT_EQ(step(kMsgExerciseBattleDone, 0), (std::vector<UINT>{kMsgExerciseMenu}));
    EXPECT_EQ(recorded_.log, (std::vector<std::string>{"screen", "load taiman"}));
}

TEST_F(ExerciseModeTest, TheLastItemACancelOrAGameThatDoesNotLoadLeadBack) {
    struct Case {
        int item;
        int loads;
        std::vector<UINT> posted;
    };
    const std::vector<Case> cases = {
        {kExerciseEndItem, 1, {kMsgExerciseLeave}},
        {-1, 1, {kMsgExerciseLeave}},
        {0, 0, {kMsgExerciseMenu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        resetUDfGlobal(ProgressFlag::Exercise);
        recorded_.menu = {c.item};
        recorded_.loadResult = c.loads;
        EXPECT_EQ(step(kMsgExerciseMenu), c.posted);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::Exercise), 0);
    }
    EXPECT_EQ(step(kMsgExerciseLeave), (std::vector<UINT>{kMsgSetMode, 0, 0}));
    // A battle restarted from the map goes straight back into it.
    EXPECT_EQ(step(kMsgModeEnter, 1), (std::vector<UINT>{kMsgSetMode, 2, 1}));
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Exercise), 1);
}

TEST_F(ExerciseModeTest, ARestoreLetsOneResizeThrough) {
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    const int frameX = (outer.right - outer.left) - (client.right - client.left);
    struct Case {
        UINT message;
        WPARAM wParam;
    };
    for (const Case& restore : {Case{0, 0}, Case{WM_QUERYOPEN, 0}, Case{WM_SYSCOMMAND, SC_RESTORE}}) {
        SCOPED_TRACE(restore.message);
        int handled = 0;
        if (restore.message != 0) exerciseWindowHook(window_, restore.message, restore.wParam, 0, &handled);
        EXPECT_EQ(handled, 0);
        WINDOWPOS pos{};
        pos.cx = 300;
        exerciseWindowHook(window_, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos), &handled);
        EXPECT_EQ(pos.cx, restore.message != 0 ? 300 : frameX + 640);
        pos.cx = 300;
        exerciseWindowHook(window_, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos), &handled);
        EXPECT_EQ(pos.cx, frameX + 640);
    }
}

} // namespace
