// The main window in the strategic map mode over the regular scenario, stopped at the first order
// phase of its first day with a quiet day (no storms, events or news), for the tests that click the
// map and keep pictures of it.
#pragma once

#include "data/movement_map.h"
#include "game/strategic_mode.h"
#include "platform/win/message_queue.h"
#include "shell/settings.h"
#include "strategy/main_mode.h"
#include "strategy/strategic_map_view.h"
#include "support/main_window_fixture.h"

namespace qorv::test {

class MapGalleryFixture : public MainWindowFixture {
  protected:
    // scratch names the test's own folder; the view is 640 x 480 pixels.
    void openMap(const char* scratch);
    void TearDown() override;

    // The day stopped at its first order phase, as a new game's first day stops.
    void waitForOrders();
    // Client pixel of map point p (x and y on their low 15 bits) in the view whose first cell is
    // (vx, vy).
    static LPARAM pixelOf(DWORD p, int vx, int vy) {
        const int x = static_cast<int>(p & 0x7FFF), y = static_cast<int>(p >> 16 & 0x7FFF);
        const int column = ((x - vx) % kStrMapWidth + kStrMapWidth) % kStrMapWidth;
        return MAKELPARAM(column * 8 + 3, (y - vy) * 8 + 28 + 3);
    }
    static DWORD point(int x, int y) { return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16; }
    void move(LPARAM at);
    void click(LPARAM at);
    // The map picture rebuilt in the back buffer.
    void redraw();
};

} // namespace qorv::test
