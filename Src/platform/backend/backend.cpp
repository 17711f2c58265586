#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"

#include <utility>

namespace platform {

namespace {
Backend* gInstalled = nullptr;
std::function<int(int)> gExitHook;
} // namespace

Backend& currentBackend() {
    if (gInstalled) return *gInstalled;
    return headless::backend();
}

void installBackend(Backend* backend) {
    gInstalled = backend;
}

void setProcessExitHook(std::function<int(int)> hook) {
    gExitHook = std::move(hook);
}

int runProcessExitHook(int code) {
    // Taken first: a hook that itself ends the process must not run again.
    std::function<int(int)> hook = std::move(gExitHook);
    gExitHook = nullptr;
    return hook ? hook(code) : code;
}

} // namespace platform
