#include "shell/state_resets.h"

#include <algorithm>
#include <tuple>

#include "shell/registering_module.h"

namespace {

// Filled during static initialisation, in whatever order the linker laid the modules out; the walk
// sorts it.
std::vector<RegisteredReset>& registrations() {
    static std::vector<RegisteredReset> all;
    return all;
}

} // namespace

StateReset::StateReset(ResetStage stage, void (*reset)(), const char* file) {
    registrations().push_back({registeringModule(file), stage, reset});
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
