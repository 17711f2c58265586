// A stand-in for the strategic information window (window slot 3) that keeps the notices it is
// sent, for the tests of the map's side that tells it.
#pragma once

#include <vector>

#include "platform/win/messages.h"

namespace qorv::test {

class InfoWindowRecorder {
  public:
    struct Notice {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Notice&) const = default;
    };

    // Makes the window and puts it in slot 3 (the window system must be up).
    void open();
    // Destroys it and empties the slot.
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // The notices so far, in order; forget() starts afresh.
    static const std::vector<Notice>& notices();
    static void forget();
    static int count(UINT message);

  private:
    HWND window_ = nullptr;
};

} // namespace qorv::test
