// A game played for some days (a battle fought, the strategic windows open, a ship design begun
// and given up in the design mode) and then left for a new game or a load, from its map or from
// the middle of its battle: the next game plays its first days as the same game does in a fresh
// process, answer for answer, its save after them is the same to the byte, and so are the values
// the game keeps beyond its tables. What a module kept of the first game and the new game or load
// did not put back shows as a difference here, while every test that starts from a fresh state
// passes.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battleui/battle_choice.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "flow/event_table.h"
#include "game/main_window.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/tactical_mode.h"
#include "game/user_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shipyard/design_mode.h"
#include "shipyard/design_readout.h"
#include "shipyard/working_design.h"
#include "support/auto_player.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_aftermath.h"
#include "tactics/battle_outcome.h"
#include "tactics/battle_scenes.h"
#include "tactics/battle_setup.h"
#include "tactics/delegated_battles.h"
#include "tactics/tactical_ai.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::AutoPlayer;

using qorv::test::expectSameSave;
using qorv::test::kLoadMenuItemLines;
using qorv::test::kQuitMenuItemLines;
using qorv::test::kRegularGameMenuItemLines;
using qorv::test::kSaveMenuItemLines;

// The save slots' menu items: the battle save, the slot the next game is saved into, the save the
// load variant loads.
constexpr int kBattleSlot = 0;
constexpr int kResultSlot = 1;
constexpr int kLoadedSlot = 2;

constexpr std::uint32_t kNextGameSeed = 20261215;
// The ship-design mode entered on the first game's first day after its battle, as a player enters
// it: a battleship's hull (戦艦, 戦艦A) and 設計終了 at once. The player's answers then end it: はい to
// the end, 確認 on the empty hull's fault, はい to giving the design up.
const std::string kDesignLines = qorv::test::kShipDesignModeLines +
                                 "click 190 245\nwait 300\nclick 202 221\nwait 800\n"
                                 "click 720 163\nwait 300\n";

// Days of the first game played after its battle, and of the next game before it is saved.
constexpr int kFirstGameDays = 2;
constexpr int kNextGameDays = 3;

enum class Next { NewGame, Load, LoadBattle, LoadInBattle };

// Both runs start the next game from the same draws, whatever the game before drew: the seed is put
// in as its command begins.
AutoPlayer* gPlayer = nullptr;
bool gNextArmed = false;
bool gNextStarted = false;
std::size_t gNextFrom = 0;

// The answers compared are those after the command (the game before and the command's own dialogs
// differ by date).
int nextGameBegins(int (*command)(int), int argument) {
    if (!gNextArmed) return command(argument);
    setRandomSeed(kNextGameSeed);
    const int done = command(argument);
    gNextStarted = done == 1;
    gNextFrom = gPlayer != nullptr ? gPlayer->log().size() : 0;
    return done;
}

int seededNewGame(int scenario) {
    return nextGameBegins(loadScenarioNo, scenario);
}

HWND gLoadWindow = nullptr;
int seededLoad(HWND window) {
    gLoadWindow = window;
    return nextGameBegins([](int) { return loadUserFile(gLoadWindow); }, 0);
}

struct NextGameRun {
    std::string failure; // the player's, or why the run did not come to its end
    std::string answers; // the player's answers from the next game's start, one a line
    std::string modules; // moduleDigest() where the next game is saved
    int battleWaits = 0; // order waits of the first game's battle
    int exitCode = -1;
    std::string log;
};

std::string lines(const std::vector<std::string>& all, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < all.size(); ++i)
        out += all[i] + "\n";
    return out;
}

// What the game keeps beyond its tables and the save, read where the next game is saved: the
// battle's working values, the computer's picture of the last battle, the captured base the events
// ask about, the design mode's and its readout's values. A fresh process and a game before have
// them alike.
std::string moduleDigest() {
    std::string out;
    const auto line = [&out](const char* what, long value) {
        out += std::string(what) + " " + std::to_string(value) + "\n";
    };
    line("battle phase", gTacPhase);
    line("battle cursor", gTacCursor);
    line("battle sub-step", gTacSubStep);
    line("battle choice check only", static_cast<long>(gBattleChoiceCheckOnly));
    line("battle choice lead", gBattleChoiceLead);
    const BaseCapture capture = getBattleBaseCapture();
    line("battle capture", capture.changed << 16 | capture.formerOwner << 8 | capture.newOwner);
    line("event captured base", getEventCapturedBase());
    line("event captured country", getEventCapturedCountry());
    line("shots fired", gShotsFired);
    line("hits scored", gHitsScored);
    line("plan objective secured", gPlanObjectiveSecured);
    line("plan objective pending", gPlanObjectivePending);
    line("good weather", gGoodWeather);
    line("attacker kinds", gAttackerKinds);
    line("defenders placed", gDefendersPlaced);
    line("tactical AI units", static_cast<long>(viewTacAIUnits().size()));
    line("tactical AI targets", static_cast<long>(viewTacAITargets().size()));
    for (int slot = 1; slot <= 6; ++slot)
        line("scene country", getSceneCountry(static_cast<SceneSlot>(slot)));
    for (DWORD countries : gBattleNoticeCountries)
        line("battle notice country", static_cast<long>(countries));
    line("design state", getDesignState());
    line("design type", getDesignType());
    line("design hand row", getDesignHandRow());
    line("working design", getWorkingDesign() != nullptr ? 1 : 0);
    line("design readout lines", readoutLineCount());
    line("design readout top", readoutTopLine());
    line("design weight", static_cast<long>(getDesignWeight()));
    line("design cost", static_cast<long>(getDesignCost()));
    return out;
}

int dayNumber() {
    GameDate today{};
    getUDdate(&today);
    return today.year * 512 + today.month * 32 + today.day;
}

// One run from start-up, its saves in dir/dst. With firstGame the battle save is loaded first, its
// battle fought to the end and kFirstGameDays played after it with the four strategic windows open,
// the design mode entered on the first of them; then the next game begins (a new regular game, or
// the load of the prepared save in kLoadedSlot), is played for kNextGameDays and saved into
// kResultSlot, and the run quits.
NextGameRun playNextGame(const fs::path& dir, Next next, bool firstGame) {
    qorv::test::resetProgramState();
    NextGameRun run;
    const fs::path dst = dir / "dst";
    fs::remove_all(dst);
    fs::create_directories(dst);
    const fs::path data = std::getenv("QORV_SRCPATH");
    fs::copy_file(data / "game/tacbattle.ktq", dst / "USER01.KTQ");
    fs::copy_file(data / "game/shipyard.ktq", dst / "USER03.KTQ");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dst.string() + "/").c_str());

    AutoPlayer player;
    gPlayer = &player;
    gNextArmed = !firstGame;
    gNextStarted = false;
    gNextFrom = 0;
    bool saved = false;
    bool quitting = false;
    int day = 0;
    int lastDay = -1;
    player.onBattleStop([&] {
        ++run.battleWaits;
        if (gNextArmed || next != Next::LoadInBattle) return false;
        // The battle save again, from the first game's battle at its first order wait.
        gNextArmed = true;
        lastDay = -1;
        player.pickMenuItem(kBattleSlot);
        return player.useMainMenu(kLoadMenuItemLines);
    });
    // The game's start-up sets its own commands; the first look, at the opening screen, finds them
    // set and gives the first command.
    bool begun = false;
    player.onLook([&] {
        setGameFileCommands({
            .loadGame = seededLoad,
            .saveGame = saveUserFile,
            .newGame = seededNewGame,
        });
        if (begun) return;
        begun = true;
        if (!firstGame && next == Next::NewGame) {
            player.useMainMenu(kRegularGameMenuItemLines);
            return;
        }
        player.pickMenuItem(!firstGame && next == Next::Load ? kLoadedSlot : kBattleSlot);
        player.useMainMenu(kLoadMenuItemLines);
    });
    player.onStop([&](const AutoPlayer::Stop&) {
        if (quitting || dayNumber() == lastDay) return false;
        lastDay = dayNumber();
        ++day;
        if (!gNextArmed) {
            if (day == 1) return player.play(kDesignLines);
            if (day <= kFirstGameDays) return false;
            gNextArmed = true;
            day = 0;
            // The next game's first stop counts as its first day, whatever its date.
            lastDay = -1;
            if (next == Next::NewGame) return player.useMainMenu(kRegularGameMenuItemLines);
            player.pickMenuItem(next == Next::Load ? kLoadedSlot : kBattleSlot);
            return player.useMainMenu(kLoadMenuItemLines);
        }
        if (!gNextStarted || day <= kNextGameDays) return false;
        if (!saved) {
            run.modules = moduleDigest();
            saved = true;
            lastDay = -1; // the same day's stop again, for the quit
            player.pickMenuItem(kResultSlot);
            return player.useMainMenu(kSaveMenuItemLines);
        }
        quitting = true;
        return player.useMainMenu(kQuitMenuItemLines);
    });
    const auto game = qorv::test::runGameScript(qorv::test::kOpeningLines, dir / "run", [&] {
        makeIniPath(reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}));
        setStrategyTurn(0);
        setGameSpeed(0);
        setRealFightMode(3);
        setReportMode(2);
        for (const char* window : {"HQ", "INFO", "RESULT", "LIST"})
            EXPECT_TRUE(writeIniString("WINDOW", window, "TRUE"));
        setSaveClock(qorv::test::fixedSaveClock);
        player.start(platform::headless::backend());
    });
    player.stop();
    gPlayer = nullptr;
    run.exitCode = game.exitCode;
    run.log = game.log;
    run.failure = player.failure();
    if (run.failure.empty() && !quitting) run.failure = "the run ended before the next game was saved";
    if (run.failure.empty() && !gNextStarted) run.failure = "the next game did not begin";
    run.answers = lines(player.log(), gNextFrom);
    return run;
}

bool haveData() {
    const char* data = std::getenv("QORV_SRCPATH");
    return data != nullptr && fs::exists(fs::path(data) / "game/tacbattle.ktq") &&
           fs::exists(fs::path(data) / "game/shipyard.ktq");
}

// The run as a fresh process has it: forked before the test's own run, its results written into
// dir for the parent.
NextGameRun playInFreshProcess(const fs::path& dir, Next next) {
    fs::create_directories(dir);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const NextGameRun run = playNextGame(dir, next, false);
        qorv::test::writeFileBytes(dir / "failure.txt", run.failure);
        qorv::test::writeFileBytes(dir / "answers.txt", run.answers);
        qorv::test::writeFileBytes(dir / "modules.txt", run.modules);
        std::fflush(nullptr);
        _exit(0);
    }
    NextGameRun run;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.failure = "the fresh process did not end normally";
        return run;
    }
    run.failure = qorv::test::readFileBytes(dir / "failure.txt");
    run.answers = qorv::test::readFileBytes(dir / "answers.txt");
    run.modules = qorv::test::readFileBytes(dir / "modules.txt");
    run.log = qorv::test::readFileBytes(dir / "run/run.log");
    return run;
}

struct NextGameCase {
    const char* name;
    Next next;
};

const NextGameCase kCases[] = {
    {"new_game", Next::NewGame},
    {"load", Next::Load},
    {"battle_load", Next::LoadBattle},
    {"load_in_battle", Next::LoadInBattle},
};

TEST(NextGame, PlaysItsFirstDaysAsInAFreshProcessAfterAGameWithABattleAndTheWindows) {
    if (!haveData()) QORV_MISSING("the prepared saves tacbattle.ktq and shipyard.ktq are not made");
    for (const NextGameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = qorv::test::makeScratchDir(std::string("next_game_") + c.name);
        const NextGameRun fresh = playInFreshProcess(dir / "fresh", c.next);
        ASSERT_EQ(fresh.failure, "") << fresh.log;
        const NextGameRun after = playNextGame(dir / "after", c.next, true);
        ASSERT_EQ(after.failure, "") << after.answers;
        EXPECT_EQ(after.exitCode, 0) << after.log;
        EXPECT_GT(after.battleWaits, 0) << "the first game's battle was fought";
        // The design mode comes after the battle, which the load in it leaves unfinished.
        if (c.next != Next::LoadInBattle) {
            EXPECT_NE(after.log.find("trace question: 設計を取りやめます"), std::string::npos)
                << "the first game's design was begun and given up: " << after.log;
        }
        EXPECT_EQ(after.answers, fresh.answers);
        EXPECT_EQ(after.modules, fresh.modules);
        expectSameSave(dir / "fresh/dst/USER02.KTQ", dir / "after/dst/USER02.KTQ");
    }
}

} // namespace
