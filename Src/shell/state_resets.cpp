#include "shell/state_resets.h"

#include <algorithm>
#include <tuple>

namespace {

// Filled during static initialisation, in whatever order the linker laid the modules out; the walk
// sorts it.
std::vector<RegisteredReset>& registrations() {
    static std::vector<RegisteredReset> all;
    return all;
}

// The module's path below Src/ (the whole path for a file elsewhere).
std::string_view moduleOf(std::string_view file) {
    const std::size_t src = file.rfind("Src/");
    return src == std::string_view::npos ? file : file.substr(src + 4);
}

} // namespace

StateReset::StateReset(ResetStage stage, void (*reset)(), const char* file) {
    registrations().push_back({moduleOf(file), stage, reset});
}

std::vector<RegisteredReset> registeredResets() {
    std::vector<RegisteredReset> sorted = registrations();
    // Stable: two registrations of one module keep the order of their file.
    std::stable_sort(sorted.begin(), sorted.end(), [](const RegisteredReset& a, const RegisteredReset& b) {
        return std::tie(a.stage, a.module) < std::tie(b.stage, b.module);
    });
    return sorted;
}

void resetModuleState(ResetStage stage) {
    for (const RegisteredReset& entry : registeredResets())
        if (entry.stage == stage) entry.reset();
}

void resetGameState() {
    resetModuleState(ResetStage::Game);
}
