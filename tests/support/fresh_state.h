// Every test starts from the state a fresh test process has, so that a test program passes run
// whole and in any order, not only under ctest (which runs each test in a process of its own).
#pragma once

#include "platform/sys/system_info.h"

#include <gtest/gtest.h>

namespace qorv::test {

// Puts back, before every test: the state of every game module linked into the program, through
// the resets the modules register (shell/state_resets.h); the headless backend, the window system
// and the desktop, the registry substitute, sound and MCI devices; the environment (srcpath the
// build's data, as under ctest; an empty dstpath of the test's own) and the working folder. A test
// that needs more sets it up itself.
class FreshStateListener : public ::testing::EmptyTestEventListener {
  public:
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& unitTest) override;
    void OnTestStart(const ::testing::TestInfo& test) override;
};

// What the listener does before each test.
void resetProgramState();

// A save clock that stands still at 1 January 2026, 04:00:00, for tests that compare two saves byte
// for byte: with the real clock they differ whenever the saves fall either side of a second.
void fixedSaveClock(SYSTEMTIME* now);

} // namespace qorv::test
