#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"

namespace platform {

namespace {
Backend* gInstalled = nullptr;
}

Backend& currentBackend() {
    if (gInstalled) return *gInstalled;
    return headless::backend();
}

void installBackend(Backend* backend) {
    gInstalled = backend;
}

} // namespace platform
