// The tiny campaign under a main window of 1024 × 768 client pixels at the screen's origin, with
// the window registry, the fonts, and (when the build's data tree is there) the game palette, the
// window backgrounds and the flags, for the tests of the notices and reports the turn code shows;
// and a way to act on the dialog that is up while its modal loop runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/win/types.h"
#include "support/campaign_fixture.h"

namespace qorv::test {

// The main window of the notice tests with the registry, the fonts and (when the build's data tree
// is there) the palette, backgrounds and flags, over whatever tables the fixture loaded; and the
// ways to act on the dialog that is up while its modal loop runs.
class NoticeWindow {
  public:
    void open();
    void close();
    HWND main() const { return main_; }
    // 1 when the data tree's pictures were loaded (the gallery draws them).
    bool pictures() const { return pictures_; }

    static platform::headless::HeadlessBackend& headless();
    static void later(std::uint64_t ms, std::function<void(HWND)> action);
    static void clickClient(HWND window, int x, int y, int button = 0);
    // A left click at the middle of the dialog's item.
    static void pressItem(HWND dialog, int id);
    static SIZE clientSize(HWND window);
    static bool picture(const std::string& name);

  private:
    HWND main_ = nullptr;
    bool pictures_ = false;
};

class NoticeTest : public TinyCampaignTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    static platform::headless::HeadlessBackend& headless();
    // Runs the action on the active window after ms of virtual time (inside a modal loop).
    static void later(std::uint64_t ms, std::function<void(HWND)> action);
    // A press and release at a point of the window's client area, at the current virtual time.
    static void clickClient(HWND window, int x, int y, int button = 0);
    // A left click at the middle of the dialog's item, at the current virtual time.
    static void pressItem(HWND dialog, int id);
    // The client size of the window.
    static SIZE clientSize(HWND window);
    // A picture of the desktop in the test output folder, for a person to look at; true when made.
    static bool picture(const std::string& name);
    // The notices and questions shown since the headless log was last cleared, as the log names
    // them ("notice: TEXT", "question: TEXT"), in UTF-8.
    static std::vector<std::string> shownNotices();
    // 1 when the data tree's pictures were loaded (the gallery draws them).
    bool pictures() const { return pictures_; }

    HWND main_ = nullptr;

  private:
    NoticeWindow window_;
    bool pictures_ = false;
};

} // namespace qorv::test
