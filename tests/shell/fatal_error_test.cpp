/*
 * Runs abortGameOnError in a death-test child on a fresh headless setup and expects exit status
 * 255, the low byte of −1.
 */
#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "shell/fatal_error.h"
#include "support/test_env.h"

namespace {

TEST(FatalErrorDeathTest, ShowsTheApologyAndExitsWithMinusOne) {
    EXPECT_EXIT(
        {
            qorv::test::freshHeadless();
            abortGameOnError();
        },
        ::testing::ExitedWithCode(255), "");
}

} // namespace
