// The computer player on the battle test save: the orders one computer country gives over five
// turn ends with a fixed seed, kept as a golden record so that a change in the order steps or in
// the order of their draws shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/save_file.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "support/main_window_fixture.h"
#include "tactics/tactical_ai.h"
#include "tactics/tactical_troop_table.h"

namespace {

class TacAIBattleTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("tactical_ai_battle");
    }
    void TearDown() override {
        closeMainWindow();
        WindowTest::TearDown();
    }
};

// The orders of the country's troops in the battle, one line a troop that has any.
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
            << getTDmTroop(c, t) << ',' << int{checkTDfTakeoff(c, t)} << ';';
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

TEST_F(TacAIBattleTest, FiveTurnEndsOfOrdersOnTheBattleSave) {
    const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
    if (!std::filesystem::exists(save)) GTEST_SKIP() << "the build's data tree has no battle test save";
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    // The player's fleet against a garrisoned base: the player's computer orders its troops with
    // both automatic switches on.
    const WORD country = 0;
    setUDflag8(1);
    setUDflag15(1);
    setRandomSeed(20261213);
    std::ostringstream turns;
    std::string first;
    for (int turn = 0; turn < 5; ++turn) {
        for (WORD c = 0; c < 5; ++c)
            runTacAI(c);
        for (WORD c = 5; c < 10; ++c)
            runTacAIminor(c);
        const std::string orders = ordersOf(country);
        turns << fnv1a(orders) << ' ';
        if (turn == 0) first = orders;
    }
    // The cruisers keep operation 1 and the submarines operation 11, as the battle's set-up gave
    // them, with no targets; the later turns find nothing new to order either.
    std::string golden;
    for (int t = 66; t < 70; ++t)
        golden +=
            std::to_string(t) + (t < 68 ? ":1" : ":11") + ",61632,61632,61632,61632,61632,61632,0,0,0,0,0;";
    EXPECT_EQ(first, golden) << "the first turn's orders";
    EXPECT_EQ(turns.str(), "3211689623 3211689623 3211689623 3211689623 3211689623 ")
        << "each turn's orders, hashed";
}

} // namespace
