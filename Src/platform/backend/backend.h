// The services a backend gives the platform layer. Only the backends know SDL or the headless world;
// everything else reaches them through currentBackend().
#pragma once

#include <string>

#include "platform/win/types.h"

namespace platform {

struct MessageBoxRequest {
    HWND owner;
    std::string text;    // cp932
    std::string caption; // cp932
    UINT type;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Runs a modal message box and returns the IDxxx of the button pressed.
    virtual int showMessageBox(const MessageBoxRequest& request) = 0;
    // Ends the process (the game's fatal exit); never returns.
    [[noreturn]] virtual void exitProcess(int code) = 0;
};

// The active backend; the headless one unless the program installed another.
Backend& currentBackend();
void installBackend(Backend* backend);

} // namespace platform
