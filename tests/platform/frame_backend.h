// A headless world with a screen, for tests of the frames the desktop hands over: every frame is
// logged and put onto a picture of its own, which a test compares with a whole composition.
#pragma once

#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/surface.h"
#include "platform/win/desktop.h"

namespace qorv::test {

class FrameBackend final : public platform::Backend {
  public:
    FrameBackend() : picture(platform::PixelFormat::Rgb32, 1280, 1024, true) {}
    int showMessageBox(const platform::MessageBoxRequest& r) override { return inner().showMessageBox(r); }
    [[noreturn]] void exitProcess(int code) override { inner().exitProcess(code); }
    std::uint64_t ticks() override { return inner().ticks(); }
    bool pollInput(platform::InputEvent& out) override { return inner().pollInput(out); }
    void waitForInput(std::uint64_t until) override { inner().waitForInput(until); }
    void idlePoll() override { inner().idlePoll(); }
    bool wantsFrames() const override { return true; }
    // The first frame after the backend is installed is whole, as after a real window appears.
    bool takeFullFrameRequest() override { return std::exchange(fullFrame, false); }
    void present(const platform::Surface& desktop, std::span<const RECT> changed) override {
        frames.emplace_back(changed.begin(), changed.end());
        for (const RECT& r : changed)
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(picture.row(y) + 4 * r.left, desktop.row(y) + 4 * r.left,
                            4 * static_cast<std::size_t>(r.right - r.left));
    }

    static platform::headless::HeadlessBackend& inner() { return platform::headless::backend(); }
    bool fullFrame = true;
    std::vector<std::vector<RECT>> frames;
    platform::Surface picture;
};

// The rows of a picture made of frames that differ from the desktop composed whole now.
inline int rowsDifferingFromWholeDesktop(const platform::Surface& picture) {
    const platform::Surface& whole = platform::composeDesktop();
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        if (std::memcmp(whole.row(y), picture.row(y), 4 * static_cast<std::size_t>(whole.width())) != 0)
            ++differing;
    return differing;
}

} // namespace qorv::test
