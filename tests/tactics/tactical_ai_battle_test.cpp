// The computer player on the battle test save: the orders one computer country gives over five
// turns of the battle with a fixed seed, kept as a golden record so that a change in the order
// steps or in the order of their draws shows. A meant change takes the new record: run the test,
// check the orders it reports make sense, and copy them in.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/tactical_mode.h"
#include "platform/win/message_queue.h"
#include "shell/data_files.h"
#include "shell/notices.h"
#include "shell/random.h"
#include "strategy/command_bar.h"
#include "strategy/main_mode.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"
#include "tactics/tactical_ai.h"

namespace {

class TacAIBattleTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("tactical_ai_battle");
    }
    void TearDown() override {
        headless().clearScheduled();
        gMainMode = 0;
        closeMainWindow();
        WindowTest::TearDown();
    }
};

// The orders of the country's troops and squadrons in the battle: one entry a troop (its code, target
// points 0-2, attack and move targets, whether it is taking off, its new-order bit), then one a
// squadron (target point 0, code, move flag, independence).
std::string ordersOf(WORD country) {
    std::ostringstream out;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (c != country) continue;
        out << t << ':' << int{getTDfOperation(c, t)} << ',';
        for (WORD slot = 0; slot < 3; ++slot) {
            WORD point[2] = {0, 0};
            getTDtarget(c, t, point, slot);
            out << point[0] << ',' << point[1] << ',';
        }
        out << int{getTDtCountry(c, t)} << ',' << getTDtTroop(c, t) << ',' << int{getTDmCountry(c, t)} << ','
            << getTDmTroop(c, t) << ',' << int{checkTDfTakeoff(c, t)} << ',' << ((getTDstatus(c, t) >> 6) & 1)
            << ';';
    }
    for (WORD i = 0; i < getTTTcorpsCount(); ++i) {
        WORD c = 0, corps = 0;
        getTTTcorps(i, &c, &corps);
        if (c != country) continue;
        DWORD slot0 = 0;
        getCpDtarget(c, corps, 0, &slot0);
        out << 'S' << corps << ':' << (slot0 & 0xFFFF) << ',' << (slot0 >> 16) << ','
            << int{getCpDfOperation(c, corps)} << ',' << int{getCpDfMove(c, corps)} << ','
            << int{checkCpDindepend(c, corps)} << ';';
    }
    return out.str();
}

std::uint32_t fnv1a(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (const char ch : text) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return h;
}

// The computer country of the battle: the first after the player with a troop in it.
WORD computerCountryInBattle() {
    for (WORD c = 1; c < kMaxCountries; ++c)
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD country = 0, t = 0;
            getTTTtroop(i, &country, &t);
            if (country == c) return c;
        }
    return kMaxCountries;
}

struct GoldenRun {
    WORD country = 0;
    std::vector<std::string> turns;
};
GoldenRun gRun;
constexpr std::size_t kGoldenTurns = 5;
constexpr BYTE kTurnEndRow = 9;

// The main window's tactical handler, noting the country's orders once each turn end has run.
LRESULT recordTurnEnds(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    const LRESULT result = handleMainWindowMessage(window, message, wParam, lParam, handled);
    if (message == kMsgTacNextRow && gTacPhase == kTurnEndRow && gRun.turns.size() < kGoldenTurns)
        gRun.turns.push_back(ordersOf(gRun.country));
    return result;
}

// Five turns of the battle on the battle test save, run by the tactical mode with a fixed seed:
// the player's fleet (its automatic switches off) against the garrison of the base, whose orders
// are the computer's. Each turn end's orders of the garrison's country are kept, hashed.
TEST_F(TacAIBattleTest, FiveTurnsOfAComputerCountrysOrdersOnTheBattleSave) {
    const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
    if (!std::filesystem::exists(save)) QORV_MISSING("the build's data tree has no battle test save");
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    gRun = {};
    gRun.country = computerCountryInBattle();
    ASSERT_LT(gRun.country, kMaxCountries) << "the battle test save holds no computer troops";
    setUDflag8(0);
    setUDflag15(0);
    setRandomSeed(20261213);
    const std::string before = ordersOf(gRun.country);

    setReportMode(2); // no unit events in the way
    acknowledgeNotices();
    setGameModeHandlerForTest(2, recordTurnEnds);
    PostMessageA(main_, kMsgSetMode, 2, 1);
    platform::pumpReadyMessages();
    ASSERT_EQ(gTacInputOpen, 1);
    SendMessageA(main_, WM_COMMAND, kCmdTacResume, 0);
    for (int slice = 0; slice < 400 && gMainMode == 2 && gRun.turns.size() < kGoldenTurns; ++slice)
        platform::runFor(40);
    ASSERT_EQ(gRun.turns.size(), kGoldenTurns);
    // The garrison is one division of the base's owner, at (76, 108) with no order of its own. The
    // first turn end gives it target point (64, 97) (a new order); the next four keep that point,
    // none of their draws in 40 being the 0 that would choose again.
    EXPECT_EQ(before, "453:1,61632,61632,61632,61632,61632,61632,0,0,0,0,0,0;");
    EXPECT_EQ(gRun.turns[0], "453:1,64,97,61632,61632,61632,61632,0,0,0,0,0,1;") << "the first turn end";
    std::ostringstream hashes;
    for (const std::string& turn : gRun.turns)
        hashes << fnv1a(turn) << ' ';
    EXPECT_EQ(hashes.str(), "1776460596 3923745565 3923745565 3923745565 3923745565 ")
        << "each turn end's orders, hashed: " << ::testing::PrintToString(gRun.turns);
}

} // namespace
