#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"

#include <utility>

namespace platform {

namespace {
Backend* gInstalled = nullptr;
std::function<void()> gExitHook;
} // namespace

Backend& currentBackend() {
    if (gInstalled) return *gInstalled;
    return headless::backend();
}

void installBackend(Backend* backend) {
    gInstalled = backend;
}

void setProcessExitHook(std::function<void()> hook) {
    gExitHook = std::move(hook);
}

void runProcessExitHook() {
    // Taken first: a hook that itself ends the process must not run again.
    std::function<void()> hook = std::move(gExitHook);
    gExitHook = nullptr;
    if (hook) hook();
}

} // namespace platform
