#include "support/fresh_state.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/backend/headless/error_boxes.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/media/mci.h"
#include "platform/media/wave_sound.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "platform/win/window_system.h"
#include "shell/state_resets.h"
#include "support/test_env.h"

namespace qorv::test {

namespace {

// The variables the program reads, as they were when the tests began.
constexpr std::array kPinnedVariables = {"QORV_SRCPATH", "QORV_DSTPATH",  "QORV_DEVELOPER", "QORV_FONT_DIR",
                                         "HOME",         "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

struct StartingPoint {
    std::array<std::optional<std::string>, kPinnedVariables.size()> variables;
    std::filesystem::path folder;
    bool taken = false;
};

StartingPoint& startingPoint() {
    static StartingPoint point;
    return point;
}

void takeStartingPoint() {
    // Run on its own, a test program reads the build's data as it does under ctest.
    ::setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
    auto& point = startingPoint();
    for (std::size_t i = 0; i < kPinnedVariables.size(); ++i) {
        const char* value = std::getenv(kPinnedVariables[i]);
        point.variables[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    point.folder = std::filesystem::current_path();
    point.taken = true;
}

void restoreStartingPoint() {
    const auto& point = startingPoint();
    if (!point.taken) return;
    for (std::size_t i = 0; i < kPinnedVariables.size(); ++i) {
        if (point.variables[i])
            ::setenv(kPinnedVariables[i], point.variables[i]->c_str(), 1);
        else
            ::unsetenv(kPinnedVariables[i]);
    }
    std::error_code ec;
    std::filesystem::current_path(point.folder, ec);
    // dstpath (the program's scratch dst, see HeadlessEnvironment): what one test saved is not
    // there for the next.
    const auto dst = scratchRoot() / "dst";
    std::filesystem::remove_all(dst, ec);
    std::filesystem::create_directories(dst, ec);
}

void resetPlatform() {
    auto& headless = platform::headless::backend();
    headless.reset();
    platform::installBackend(nullptr);
    platform::resetMci();
    platform::resetWaveSound();
    platform::resetWindowSystem();
    platform::resetRegistry();
    platform::resetProfiles();
    platform::clearFileFaults();
}

} // namespace

// The game's modules register their own resets (shell/state_resets.h): what holds the platform's
// windows and objects gives them back first, while they exist, and the rest follows the platform.
void resetProgramState() {
    resetModuleState(ResetStage::Windows);
    resetModuleState(ResetStage::Handles);
    resetPlatform();
    resetModuleState(ResetStage::Values);
    // The game's own stage, as a new game and a load run it.
    resetModuleState(ResetStage::Game);
    restoreStartingPoint();
}

void FreshStateListener::OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) {
    takeStartingPoint();
}

void FreshStateListener::OnTestStart(const ::testing::TestInfo&) {
    resetProgramState();
    platform::headless::forgetErrorBoxes();
}

// The end events reach the listeners in the reverse order of their start events: this one, added
// after the result printer, fails the test before the printer tells its result.
void FreshStateListener::OnTestEnd(const ::testing::TestInfo&) {
    if (platform::headless::errorBoxLog().empty()) return;
    std::string shown;
    for (const auto& box : platform::headless::errorBoxLog()) {
        const std::string text = cp932ToUtf8(box.text);
        shown += "\n  [" + cp932ToUtf8(box.caption) + "] " +
                 (text.size() > 200 ? text.substr(0, 200) + "…" : text);
    }
    platform::headless::forgetErrorBoxes();
    ADD_FAILURE() << "error boxes shown that the test did not expect (an ExpectedErrorBoxes held over "
                     "what provokes one on purpose passes it):"
                  << shown;
}

ExpectedErrorBoxes::ExpectedErrorBoxes() : from_(platform::headless::errorBoxLog().size()) {}

ExpectedErrorBoxes::~ExpectedErrorBoxes() {
    platform::headless::forgetErrorBoxes(from_);
}

std::vector<std::string> ExpectedErrorBoxes::texts() const {
    std::vector<std::string> out;
    const auto& log = platform::headless::errorBoxLog();
    for (std::size_t i = from_; i < log.size(); ++i)
        out.push_back(cp932ToUtf8(log[i].text));
    return out;
}

} // namespace qorv::test

namespace qorv::test {

void fixedSaveClock(SYSTEMTIME* now) {
    *now = SYSTEMTIME{2026, 1, 4, 1, 0, 0, 0, 0};
}

} // namespace qorv::test
