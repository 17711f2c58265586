// The test programs' entry: every test runs on the headless backend with its own writable folders.
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new qorv::test::HeadlessEnvironment);
    return RUN_ALL_TESTS();
}
