/*
 * Runs the exercise mode through steps posted to the main window. Entering the mode draws the
 * title screen, sets up the test game and posts the menu step. That step loads the chosen
 * exercise's saved game, sets the progress flags and weather, and posts the switch to tactical
 * mode. When the battle reports back, the exercise flag and mode are cleared, a fought battle is
 * graded from both sides' weighted losses, and the menu returns. gExercise carries the choice from
 * the menu to the grading; the dialog and service tables can be replaced by a test or the
 * start-up.
 */
#include "flow/exercise_mode.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_lifecycle.h"
#include "flow/ship_test_mode.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/cd_music.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "strategy/event_messages.h"
#include "strategy/main_mode.h"

namespace {

// Indexed by the menu item, so the order must match the first five items of runExerciseMenu.
constexpr std::array<const char*, kExerciseCount> kExerciseFiles = {
    "ENSYUU1.KTQ", "ENSYUU2.KTQ", "ENSYUU3.KTQ", "ENSYUU4.KTQ", "ENSYUU5.KTQ",
};

// Losses by class, and class 10's count is in single men: it goes in by the 500.
constexpr std::array<std::uint32_t, kLossClasses> kLossWeights = {15, 5, 5, 10, 7, 5, 3, 2, 6, 1, 15};
// Class 10's count is divided by 500 before it is weighted, e.g. 1,499 men lost count as 2 losses
// of weight 15, 30 points; the remainder is dropped.
constexpr WORD kMenLossClass = 10;
constexpr std::uint32_t kMenPerLoss = 500;
// Points per broken building, indexed by building kind. A kind with weight 0 adds nothing, and a
// kind at or past the end of this table is skipped by the score.
constexpr std::array<std::uint32_t, kBuildingKindCount> kBuildingWeights = {50, 15, 10, 15, 0,  0, 100,
                                                                            15, 15, 15, 20, 15, 0};
// The score is (enemy loss - player loss) x 100 / this divisor, e.g. an enemy loss 200 above the
// player's in exercise 0 gives 200 x 100 / 78 = 256.
constexpr std::array<std::uint32_t, kExerciseCount> kScoreDivisors = {78, 234, 565, 297, 290};

constexpr int kScorePortraitX = 124;
constexpr int kScorePortraitY = 96;
constexpr int kScoreSpeaker = 1;

// The menu stands in the middle of the 640 × 400 title screen.
constexpr int kMenuX = 272;
constexpr int kMenuY = 140;
constexpr int kMenuItemWidth = 10;

// kMsgSetMode's wParam for the tactical map. An lParam of 1 marks a resumed battle, and the same 1
// in kMsgModeEnter's lParam sends the mode straight back into battle.
constexpr WPARAM kTacticalMode = 2;
constexpr LPARAM kBattleResumed = 1;
constexpr LPARAM kBattleFought = 1;

void showTitleScreen(HWND window) {
    drawModeTitleScreen(window, sj("軍事演習"));
}

constexpr ExerciseDialogs kRealDialogs{
    .menu = runExerciseMenu,
    .drawScreen = showTitleScreen,
    .showScore = showExerciseScore,
};
// Empty until setExerciseServices fills it. A null loader makes loadTestGame do nothing and makes
// startExercise treat the load as failed.
ExerciseServices gServices{};
ExerciseDialogs gDialogs = kRealDialogs;
int gExercise = 0;
// Set when the window comes back from an icon: the next size change is let through.
BYTE gLetResize = 0;

// The values reset restores the real dialogs and clears the choice and the resize permission;
// gServices is left as it was.
const StateReset kStateReset(ResetStage::Values, [] {
    gDialogs = kRealDialogs;
    gExercise = 0;
    gLetResize = 0;
});

void post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    PostMessageA(window, message, wParam, lParam);
}

void loadTestGame() {
    if (gServices.loadTaimanScenario != nullptr) gServices.loadTaimanScenario();
}

// Side 0 is the player and side 1 the enemy, as getExerciseScore uses them; each class count is
// multiplied by its weight and the products are added.
std::uint32_t lossSum(WORD side) {
    std::uint32_t sum = 0;
    for (WORD k = 0; k < kLossClasses; ++k) {
        std::uint32_t count = getUDlossCount(side, k);
        if (k == kMenLossClass) count /= kMenPerLoss;
        sum += kLossWeights[k] * count;
    }
    return sum;
}

} // namespace

const char* exerciseFileName(int exercise) {
    return exercise >= 0 && exercise < kExerciseCount ? kExerciseFiles[static_cast<std::size_t>(exercise)]
                                                      : nullptr;
}

void setExerciseServices(const ExerciseServices& services) {
    gServices = services;
}

int runExerciseMenu(HWND window) {
    return selectTextMenu(window, kMenuX, kMenuY,
                          {" 砲雷撃戦", "艦隊航空戦", "基地攻略戦", "基地防衛戦", " 特殊戦術", " 演習終了"},
                          kMenuItemWidth);
}

void setExerciseDialogsForTest(const ExerciseDialogs* dialogs) {
    gDialogs = kRealDialogs;
    if (dialogs == nullptr) return;
    if (dialogs->menu != nullptr) gDialogs.menu = dialogs->menu;
    if (dialogs->drawScreen != nullptr) gDialogs.drawScreen = dialogs->drawScreen;
    if (dialogs->showScore != nullptr) gDialogs.showScore = dialogs->showScore;
}

int currentExercise() {
    return gExercise;
}

// The sums are kept in 32 bits: a large victory must not wrap round to a small one or to none.
int getExerciseScore(int exercise) {
    if (exercise < 0 || exercise >= kExerciseCount) return 0;
    std::uint32_t playerLoss = lossSum(0);
    std::uint32_t enemyLoss = lossSum(1);
    // Only buildings that exist and are broken count. Their weights go to the enemy's loss when
    // the base belongs to a nonzero country, else to the player's.
    if (isBaseBattle()) {
        const WORD base = getBattleBase();
        const bool enemyBase = getBDnoCountry(base) != 0;
        for (WORD b = 0; b < kBuildingsPerBase; ++b) {
            if (checkBdDexisntece(base, b) == 0 || checkBdDbreak(base, b) == 0) continue;
            const BYTE kind = kindByte(getBdDkind(base, b));
            if (kind >= kBuildingKindCount) continue;
            (enemyBase ? enemyLoss : playerLoss) += kBuildingWeights[kind];
        }
    }
    // A draw or a worse result for the player scores 0. Otherwise the difference is widened to 64
    // bits so that the x100 cannot overflow.
    if (enemyLoss <= playerLoss) return 0;
    return static_cast<int>((std::uint64_t{enemyLoss} - playerLoss) * 100 /
                            kScoreDivisors[static_cast<std::size_t>(exercise)]);
}

std::string exerciseScoreText(int score) {
    char head[32];
    std::snprintf(head, sizeof head, "%4d", score);
    // "%4d" right-aligns the score in four columns; the heading line, like every comment line
    // after it, ends with "@0".
    std::string text = std::string(sj("演習成績")) + head + sj("点") + "@0";
    using Lines = std::vector<const char*>;
    // Bands: 0 or less, 1-29, 30-49, 50-69, 70-89, 90 and up; a score of 50, for instance, gets
    // the fourth.
    const Lines lines =
        score <= 0 ? Lines{"貴様それでも軍人か！！", "気合が足りぬっ！"}
        : score < 30
            ? Lines{"この程度の指揮では実戦に於ても、", "いたずらに被害を増大させるだけ", "でしょう。"}
        : score < 50 ? Lines{"まだまだ訓練の余地がありそうですな"}
        : score < 70 ? Lines{"もう少し訓練すれば、良い成績を", "おさめるでしょう。", "頑張ってください。"}
        : score < 90
            ? Lines{"素晴らしい！これならば実戦で活躍が期待できそうです。"}
            : Lines{"素晴らしい名指揮ぶりです！", "実戦に於てもその能力は必ず", "役立つことでしょう。"};
    for (const char* line : lines) {
        text += sj(line);
        text += "@0";
    }
    return text;
}

void showExerciseScore(HWND window, int score) {
    const std::string text = exerciseScoreText(score);
    showPortraitMessageEx(window, kScorePortraitX, kScorePortraitY, kScoreSpeaker, text.c_str(), 0);
}

void startExercise(HWND window) {
    const int item = gDialogs.menu(window);
    // Any answer outside 0 to 4 leaves the mode, the end item 5 and a cancel's -1 included.
    if (item < 0 || item >= kExerciseCount) {
        post(window, kMsgExerciseLeave);
        return;
    }
    // Stored before the load, so a failed load still changes which exercise is current.
    gExercise = item;
    // A game that did not load has been reported; the menu comes back rather than a battle on
    // whatever the tables hold.
    if (gServices.loadAllData == nullptr || gServices.loadAllData(exerciseFileName(item)) != 1) {
        post(window, kMsgExerciseMenu);
        return;
    }
    // The once-only special-weapon scenes count as shown already, and the battle has no time limit.
    for (const ProgressFlag flag : kPracticeSceneFlags)
        setUDfGlobal(flag);
    setUDfGlobal(ProgressFlag::Exercise);
    refillScenarioTroops();
    setUDweather(0);
    post(window, kMsgSetMode, kTacticalMode, 0);
}

LRESULT exerciseWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    *handled = 0;
    switch (message) {
    case WM_QUERYOPEN:
        gLetResize = 1;
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command's wParam are masked off before it is compared with
        // SC_RESTORE.
        if ((wParam & 0xFFF0) == SC_RESTORE) gLetResize = 1;
        return 0;
    case WM_WINDOWPOSCHANGING:
        // A null lParam carries no WINDOWPOS to adjust, so it is passed over.
        if (lParam != 0) keepModeClientSize(window, reinterpret_cast<WINDOWPOS*>(lParam), gLetResize);
        return 0;
    case kMsgModeEnter:
        if (lParam == kBattleResumed) {
            // Back from a battle restarted from the tactical map: straight into it again.
            setUDfGlobal(ProgressFlag::Exercise);
            setUDweather(0);
            post(window, kMsgSetMode, kTacticalMode, kBattleResumed);
        } else {
            gDialogs.drawScreen(window);
            loadTestGame();
            post(window, kMsgExerciseMenu);
        }
        break;
    // The screen is drawn, the music stopped and the flag and mode cleared before the score is
    // shown; only a fought battle is graded, then the test game is set up again and the menu
    // returns.
    case kMsgExerciseBattleDone:
        gDialogs.drawScreen(window);
        stopCDAudio();
        resetUDfGlobal(ProgressFlag::Exercise);
        setUDmode(0);
        if (lParam == kBattleFought) gDialogs.showScore(window, getExerciseScore(gExercise));
        loadTestGame();
        post(window, kMsgExerciseMenu);
        break;
    case kMsgExerciseMenu:
        startExercise(window);
        break;
    case kMsgExerciseLeave:
        post(window, kMsgSetMode, kOpeningMode, 0);
        break;
    default:
        return 0;
    }
    *handled = 1;
    return 0;
}
