// A campaign played day by day through the game's own entry: the opening screen's ｹﾞｰﾑ(&G) →
// 正規ｹﾞｰﾑ, then the automatic player answers every wait while the days run.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/window_system.h"
#include "shell/settings.h"
#include "strategy/main_window.h"
#include "strategy/strategic_mode.h"
#include "support/auto_player.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::AutoPlayer;

// The opening screen's game menu and its second line, 正規ｹﾞｰﾑ.
constexpr const char* kRegularGame = "wait 500\nkey Alt+G\nwait 100\nkey Down\nkey Return\n";

struct CampaignRun {
    int exitCode = -1;
    std::string log;
    std::vector<AutoPlayer::Stop> stops;
    std::vector<std::string> answers;
    std::string failure;
    std::vector<std::string> boxCaptions;
};

// Plays a regular game under the StrategyTurn setting until the first stop of the given day number
// (day 1 the scenario's first day), then quits through the file menu.
CampaignRun
playCampaign(const std::string& name, int turn, int lastDay,
             const std::function<bool(AutoPlayer&, const AutoPlayer::Stop&, int day)>& hook = {}) {
    CampaignRun run;
    const fs::path dir = qorv::test::makeScratchDir(name);
    fs::create_directories(dir / "dst");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    AutoPlayer player;
    int day = 0;
    int lastDate = -1;
    bool quitting = false;
    auto& backend = platform::headless::backend();
    player.onStop([&](const AutoPlayer::Stop& stop) {
        run.stops.push_back(stop);
        const int date = stop.year * 400 + stop.month * 32 + stop.day;
        if (date != lastDate) {
            ++day;
            lastDate = date;
        }
        if (hook && hook(player, stop, day)) return true;
        if (day < lastDay || quitting) return false;
        quitting = true;
        EXPECT_TRUE(player.useMainMenu("key Alt+F\nwait 50\nkey Up\nkey Return\n"));
        return true;
    });
    const auto game = qorv::test::runGameScript(kRegularGame, qorv::test::testOutputDir() / name, [&] {
        makeIniPath(reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}));
        setStrategyTurn(turn);
        player.start(backend);
    });
    player.stop();
    run.exitCode = game.exitCode;
    run.log = game.log;
    run.answers = player.log();
    run.failure = player.failure();
    for (const auto& box : backend.messageBoxLog())
        run.boxCaptions.push_back(cp932ToUtf8(box.caption));
    return run;
}

TEST(Campaign, Experiment) {
    const char* built = std::getenv("QORV_SRCPATH");
    if (built == nullptr || !fs::exists(fs::path(built) / "game/scen002.ktq"))
        GTEST_SKIP() << "the build's data tree is not made";
    const auto run = playCampaign("campaign_experiment", 0, 5);
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.exitCode, 0);
    for (const auto& a : run.answers)
        std::printf("%s\n", a.c_str());
    std::printf("%s\n", run.log.c_str());
}

} // namespace
