// The test programs' entry: every test runs on the headless backend with its own writable folders,
// from the state a fresh process has, with the hooks handed over as the game hands them.
#include <gtest/gtest.h>

#include "game/hook_hand_over.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

int main(int argc, char** argv) {
    handOverHooks();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new qorv::test::HeadlessEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new qorv::test::FreshStateListener);
    return RUN_ALL_TESTS();
}
