// The tiny campaign under a main window of 1024 × 768 client pixels at the screen's origin, with
// the window registry, the fonts, and (when the build's data tree is there) the game palette, the
// window backgrounds and the flags, for the tests of the notices and reports the turn code shows;
// and a way to act on the dialog that is up while its modal loop runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/win/types.h"
#include "support/campaign_fixture.h"

namespace qorv::test {

class NoticeTest : public TinyCampaignTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    static platform::headless::HeadlessBackend& headless();
    // Runs the action on the active window after ms of virtual time (inside a modal loop).
    static void later(std::uint64_t ms, std::function<void(HWND)> action);
    // A press and release at a point of the window's client area, at the current virtual time.
    static void clickClient(HWND window, int x, int y, int button = 0);
    // The client size of the window.
    static SIZE clientSize(HWND window);
    // A picture of the desktop in the test output folder, for a person to look at; true when made.
    static bool picture(const std::string& name);
    // 1 when the data tree's pictures were loaded (the gallery draws them).
    bool pictures() const { return pictures_; }

    HWND main_ = nullptr;

  private:
    bool pictures_ = false;
};

} // namespace qorv::test
