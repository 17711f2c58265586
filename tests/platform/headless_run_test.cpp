// The headless world's guards for scripted runs: a run whose script has ended and whose program
// waits only on its own timers is over, and the media log keeps a bounded tail.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "support/test_env.h"

namespace {

using platform::headless::HeadlessBackend;

TEST(HeadlessRun, ARunWaitingOnlyOnTimersPastItsEndIsOver) {
    HeadlessBackend& backend = qorv::test::freshHeadless();
    int over = 0;
    const std::uint64_t end = backend.now() + 1000;
    backend.setRunOver(end, [&] { ++over; });
    backend.waitForInput(backend.now() + 400); // a timer due before the end
    EXPECT_EQ(over, 0);
    backend.scheduleAt(end + 5000, [] {});
    backend.waitForInput(end + 100); // past the end, but the script still has a step to come
    EXPECT_EQ(over, 0);
    backend.clearScheduled();
    backend.waitForInput(backend.now() + 2000); // only the timer is left, past the end
    EXPECT_EQ(over, 1);
    backend.waitForInput(backend.now() + 2000);
    EXPECT_EQ(over, 1) << "called once";
    backend.reset();
}

TEST(HeadlessRun, TheMediaLogKeepsABoundedTail) {
    HeadlessBackend& backend = qorv::test::freshHeadless();
    const std::size_t calls = 3 * HeadlessBackend::kMediaLogTail + 7;
    for (std::size_t i = 0; i < calls; ++i) {
        backend.advanceClock(1);
        backend.stopWave();
    }
    const auto& log = backend.mediaLog();
    EXPECT_GE(log.size(), HeadlessBackend::kMediaLogTail);
    EXPECT_LE(log.size(), 2 * HeadlessBackend::kMediaLogTail);
    EXPECT_EQ(log.back().time, backend.now()) << "the newest entry is kept";
    for (std::size_t i = 1; i < log.size(); ++i)
        ASSERT_EQ(log[i].time, log[i - 1].time + 1) << "a tail without gaps";
    backend.reset();
}

} // namespace
