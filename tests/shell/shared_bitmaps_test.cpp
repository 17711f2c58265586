// The shared resource bitmaps: a bitmap that cannot be loaded counts no user, and a release
// without a use changes nothing. (Two dialogs sharing one load are tested with the technology
// news, which is the first dialog to use the shared buttons.)
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/shared_bitmaps.h"
#include "shell/startup.h"
#include "support/test_env.h"

namespace {

TEST(SharedBitmapsTest, AMissingBitmapCountsNoUserAndAStrayReleaseIsIgnored) {
    qorv::test::freshHeadless();
    gInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    EXPECT_EQ(acquireSharedBitmap(999), nullptr);
    EXPECT_EQ(sharedBitmapUsers(999), 0);
    releaseSharedBitmap(999);
    EXPECT_EQ(sharedBitmapUsers(999), 0);
    EXPECT_EQ(acquireSharedBitmap(999), nullptr) << "a later user tries the load again";
}

} // namespace
