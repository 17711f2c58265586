// Every test starts from the state a fresh test process has, so that a test program passes run
// whole and in any order, not only under ctest (which runs each test in a process of its own).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sys/system_info.h"

#include <gtest/gtest.h>

namespace qorv::test {

// Puts back, before every test: the state of every game module linked into the program, through
// the resets the modules register (shell/state_resets.h); the headless backend, the window system
// and the desktop, the registry substitute, sound and MCI devices; the environment (srcpath the
// build's data, as under ctest; an empty dstpath of the test's own) and the working folder. A test
// that needs more sets it up itself.
//
// After every test it fails the test when an error box (captioned "ERROR", or with the stop icon:
// a range check, a data file that would not read) was shown that the test did not expect: the game
// shows such a box and plays on, so without the check the fault behind it would pass unnoticed.
class FreshStateListener : public ::testing::EmptyTestEventListener {
  public:
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& unitTest) override;
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

// While one lives, the error boxes shown are ones the test expects, and the check after the test
// passes them over. A test that provokes an error report on purpose holds one over what provokes
// it and reads what was shown (texts(), or shownBoxTexts()), or compares the reports with
// reportedErrors() (data_fixture.h), which notices every one shown so far.
class ExpectedErrorBoxes {
  public:
    ExpectedErrorBoxes();
    ~ExpectedErrorBoxes();
    ExpectedErrorBoxes(const ExpectedErrorBoxes&) = delete;
    ExpectedErrorBoxes& operator=(const ExpectedErrorBoxes&) = delete;

    // The texts of the error boxes shown since it was made, in UTF-8.
    std::vector<std::string> texts() const;

  private:
    std::size_t from_;
};

// What the listener does before each test.
void resetProgramState();

// A save clock that stands still at 1 January 2026, 04:00:00, for tests that compare two saves byte
// for byte: with the real clock they differ whenever the saves fall either side of a second.
void fixedSaveClock(SYSTEMTIME* now);

} // namespace qorv::test
