// A surrender demanded in a fought battle: the regular game's ヴェルトラ艦隊 against Alexandria's
// garrison, at the battle's first order wait. Refused, the garrison's morale rises; accepted through
// the battle bar's 降伏 (降伏勧告, the garrison's country, はい), the garrison gives itself up, the
// battle is decided and ends, and the aftermath hands the base to the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "game/tactical_mode.h"
#include "nations/battle_surrender.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win_fixture.h"
#include "shell/notices.h"
#include "strategy/command_bar.h"
#include "support/auto_player.h"
#include "support/battle_run_fixture.h"
#include "support/menu_clicks.h"
#include "support/scripted_random.h"
#include "support/test_env.h"
#include "tactics/battle_clock.h"

namespace {

using qorv::test::BattleTroop;
using qorv::test::FoughtBattle;

class BattleSurrenderRunTest : public qorv::test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(qorv::test::openBattleRunWindow(qorv::test::makeScratchDir("battle_surrender_run")), "");
    }
    void TearDown() override {
        qorv::test::closeBattleRunWindow();
        WindowTest::TearDown();
    }
};

// A left click at the client point of the window on top.
void clickTop(int x, int y) {
    HWND top = GetActiveWindow();
    POINT p{x, y};
    ClientToScreen(top, &p);
    auto& backend = platform::headless::backend();
    using K = platform::InputEvent::Kind;
    const std::uint64_t t = backend.now();
    backend.injectAt(t, {K::MouseMove, p.x, p.y, 0, 0, {}});
    backend.injectAt(t, {K::MouseDown, p.x, p.y, 0, 0, {}});
    backend.injectAt(t + 1, {K::MouseUp, p.x, p.y, 0, 0, {}});
}

TEST_F(BattleSurrenderRunTest, TheGarrisonRefusesThenGivesItselfUpAndTheBaseIsThePlayers) {
    FoughtBattle battle;
    const std::string error = qorv::test::startFoughtBattle(battle);
    if (error.find("is not made") != std::string::npos) QORV_MISSING(error);
    ASSERT_EQ(error, "");
    const WORD enemy = battle.owner;
    ASSERT_NE(enemy, 0);
    ASSERT_EQ(getCDdiplo(0, enemy), kRelationWar);
    std::vector<BattleTroop> garrison;
    for (const BattleTroop& t : battle.troops)
        if (t.country == enemy) garrison.push_back(t);
    ASSERT_FALSE(garrison.empty());
    EXPECT_EQ(listSurrenderCountries(), std::vector<WORD>{enemy});
    for (const BattleTroop& t : garrison)
        setTDmorale(t.country, t.troop, 50);
    auto& headless = platform::headless::backend();

    // Refused: the roll of 99 is past the chance of 5.
    {
        qorv::test::ScriptedRandom roll({99});
        qorv::test::AutoPlayer player;
        player.start(headless);
        EXPECT_EQ(demandBattleSurrender(mainWindow(), enemy), 0);
        player.stop();
        headless.clearScheduled();
        EXPECT_EQ(player.failure(), "");
        EXPECT_EQ(player.log().size(), 2u) << "the question and the notice";
    }
    for (const BattleTroop& t : garrison) {
        EXPECT_EQ(checkTDexistence(t.country, t.troop), 1);
        EXPECT_EQ(getTDmorale(t.country, t.troop), checkTDenter(t.country, t.troop) == 1 ? 55 : 50);
    }

    // Accepted through the bar's command, the menus answered as the player answers them.
    qorv::test::keepDrawnMenus();
    {
        qorv::test::ScriptedRandom roll({0});
        std::uint64_t at = headless.now();
        headless.scheduleAt(at += 50, [] { qorv::test::clickMenuItem(GetActiveWindow(), 0); }); // 降伏勧告
        headless.scheduleAt(at += 50, [] { clickTop(40, 26); });                                // the country
        headless.scheduleAt(at += 50, [] { PostMessageA(GetActiveWindow(), WM_COMMAND, kYesId, 0); });
        headless.scheduleAt(at += 50, [] { PostMessageA(GetActiveWindow(), WM_COMMAND, kNoticeOkId, 0); });
        SendMessageA(mainWindow(), WM_COMMAND, kCmdTacSurrender, 0);
        headless.clearScheduled();
        EXPECT_EQ(roll.left(), 0u);
    }
    resetMenuDrawProc();
    for (const BattleTroop& t : garrison)
        EXPECT_EQ(checkTDexistence(t.country, t.troop), 0) << t.troop;
    EXPECT_NE(checkUDfGlobal(ProgressFlag::Surrender), 0);
    EXPECT_EQ(checkBattleEnd(), 1);

    const qorv::test::BattleRunResult run = qorv::test::runFoughtBattle();
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.backOnMap);
    EXPECT_LT(run.turns, 2) << "the battle ended at once";
    EXPECT_EQ(getBDnoCountry(battle.base), 0);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Surrender), 0) << "the agreement was for this battle only";
}

} // namespace
