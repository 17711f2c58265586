#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "shell/random.h"
#include "shell/state_resets.h"

namespace {

// What this file's own registrations ran, in order.
std::vector<std::string> gRan;

const StateReset kHandlesReset(ResetStage::Handles, [] { gRan.push_back("handles"); });
const StateReset kValuesReset(ResetStage::Values, [] { gRan.push_back("values"); });
const StateReset kSecondValuesReset(ResetStage::Values, [] { gRan.push_back("values again"); });
const StateReset kGameReset(ResetStage::Game, [] { gRan.push_back("game"); });

std::vector<RegisteredReset> ofThisFile() {
    std::vector<RegisteredReset> found;
    for (const RegisteredReset& entry : registeredResets())
        if (entry.module.ends_with("tests/shell/state_resets_test.cpp")) found.push_back(entry);
    return found;
}

TEST(StateResets, AStageRunsItsOwnResetsOnlyInTheirFilesOrder) {
    const struct {
        ResetStage stage;
        std::vector<std::string> ran;
    } cases[] = {
        {ResetStage::Windows, {}},
        {ResetStage::Handles, {"handles"}},
        {ResetStage::Values, {"values", "values again"}},
        {ResetStage::Game, {"game"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        gRan.clear();
        resetModuleState(c.stage);
        EXPECT_EQ(gRan, c.ran);
    }
}

// The walk does not follow the linker's order of the modules: by stage, then by the module's path.
TEST(StateResets, RegistrationsRunByStageThenByModule) {
    const std::vector<RegisteredReset> all = registeredResets();
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](const RegisteredReset& a, const RegisteredReset& b) {
            return std::tie(a.stage, a.module) < std::tie(b.stage, b.module);
        }));
    const std::vector<RegisteredReset> mine = ofThisFile();
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_EQ(mine[0].stage, ResetStage::Handles);
    EXPECT_EQ(mine[1].stage, ResetStage::Values);
    EXPECT_EQ(mine[2].stage, ResetStage::Values);
    EXPECT_EQ(mine[3].stage, ResetStage::Game);
}

// A new game and a load run the Game stage alone: the windows, the platform's objects, the settings
// and the test seams of the other stages stay as the running program has them.
TEST(StateResets, TheGamesOwnResetRunsTheGameStageOnly) {
    gRan.clear();
    resetGameState();
    EXPECT_EQ(gRan, std::vector<std::string>{"game"});
}

// A module of the game is named by its path below Src/, the same whatever folder the build ran in.
TEST(StateResets, AGameModuleIsNamedByItsPathBelowTheSourceFolder) {
    setRandomSeed(7); // the random numbers' module is in this program
    const std::vector<RegisteredReset> all = registeredResets();
    const auto random = std::find_if(all.begin(), all.end(), [](const RegisteredReset& entry) {
        return entry.module == "shell/random.cpp";
    });
    ASSERT_NE(random, all.end());
    EXPECT_EQ(random->stage, ResetStage::Values);
    random->reset();
    EXPECT_EQ(getRandomSeed(), 1u);
}

} // namespace
