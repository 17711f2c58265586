// Choosing an item of the game's popup menu as the player does: the menu last drawn is kept, so
// that a click lands on the middle of the item's place.
#pragma once

#include "platform/backend/headless/headless_backend.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "shell/popup_menus.h"

namespace qorv::test {

inline SelectMenuDesc& lastDrawnMenu() {
    static SelectMenuDesc menu{};
    return menu;
}

// Installs the painter that keeps the menu (resetMenuDrawProc puts the game's back).
inline void keepDrawnMenus() {
    setMenuDrawProc([](const SelectMenuDesc* desc) {
        lastDrawnMenu() = *desc;
        drawMenuItems(desc);
    });
}

// A left click on the item of the menu window; nothing when the item is not laid out.
inline void clickMenuItem(HWND menu, int item) {
    HotSpot spots[kMenuMaxItems]{};
    const int n = layoutMenuHotSpots(&lastDrawnMenu(), spots, kMenuMaxItems);
    for (int i = 0; i < n; ++i) {
        if (spots[i].id != item) continue;
        POINT p{(spots[i].left + spots[i].right) / 2, (spots[i].top + spots[i].bottom) / 2};
        ClientToScreen(menu, &p);
        auto& backend = platform::headless::backend();
        using K = platform::InputEvent::Kind;
        const std::uint64_t t = backend.now();
        backend.injectAt(t, {K::MouseMove, p.x, p.y, 0, 0, {}});
        backend.injectAt(t, {K::MouseDown, p.x, p.y, 0, 0, {}});
        backend.injectAt(t + 1, {K::MouseUp, p.x, p.y, 0, 0, {}});
    }
}

} // namespace qorv::test
