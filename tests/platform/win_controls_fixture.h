// A host window for control tests: a borderless top-level window at (100, 100) whose procedure
// records what its controls tell it (commands, notifications, scroll requests, draw records).
#pragma once

#include <string>
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/control_classes.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_edit.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/controls_static.h"
#include "platform/win/owner_draw.h"
#include "platform/win_fixture.h"

namespace qorv::test {

// One logged message to the host. Which fields are filled depends on the message. The last three
// are set only by draw records and stay zero for everything else.
struct HostEvent {
    UINT message;
    int id;    // control id (commands, notifications, draw records)
    int code;  // notification or scroll code
    int value; // scroll position, draw item id
    HWND from;
    UINT_PTR data = 0; // a draw record's item data
    UINT state = 0;    // a draw record's state
    RECT rect{};
};

// A function-local static shared by every test in the process. ControlTest::SetUp clears it, so a
// test sees only what happened since its own setup or its own later clear.
inline std::vector<HostEvent>& hostEvents() {
    static std::vector<HostEvent> events;
    return events;
}

// What the host answers to TTN_NEEDTEXTA, and the item height it gives WM_MEASUREITEM.
inline std::string& hostTipText() {
    static std::string text;
    return text;
}
// Zero leaves WM_MEASUREITEM's proposed height as the control set it.
inline UINT& hostItemHeight() {
    static UINT height = 0;
    return height;
}

// Logs each control message and answers it itself. Anything else goes to DefWindowProcA, so the
// window still creates, paints and sizes normally.
inline LRESULT hostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto& log = hostEvents();
    switch (m) {
    case WM_COMMAND:
        // lParam is the sending control. For menu and accelerator commands it is zero, so from
        // stays null.
        log.push_back({m, LOWORD(wp), HIWORD(wp), 0, reinterpret_cast<HWND>(lp)});
        return 0;
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        // The notification code is stored as an int, so unsigned notification codes come out as
        // negative values.
        log.push_back({m, static_cast<int>(h->idFrom), static_cast<int>(h->code), 0, h->hwndFrom});
        // Only a non-empty tip text is handed over. The pointer aims into the static string, which
        // outlives the notification. Otherwise lpszText stays as the control set it.
        if (h->code == TTN_NEEDTEXTA && !hostTipText().empty())
            reinterpret_cast<NMTTDISPINFOA*>(lp)->lpszText = hostTipText().data();
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Scroll messages carry no id, so id is 0. The position in HIWORD is cast to SHORT, so
        // 0xFFFF logs as -1 rather than 65535.
        log.push_back({m, 0, LOWORD(wp), static_cast<SHORT>(HIWORD(wp)), reinterpret_cast<HWND>(lp)});
        return 0;
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // itemAction goes in code and itemID in value, the fields tests compare draw records by.
        log.push_back({m, static_cast<int>(d->CtlID), static_cast<int>(d->itemAction),
                       static_cast<int>(d->itemID), d->hwndItem, d->itemData, d->itemState, d->rcItem});
        return TRUE;
    }
    case WM_MEASUREITEM:
        // The height is written only when a test asked for one.
        if (hostItemHeight() != 0) reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = hostItemHeight();
        return TRUE;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

class ControlTest : public WindowTest {
  protected:
    // The shared logs are reset before the host exists, so nothing from an earlier test leaks in.
    // The final pump handles the host's creation and first paint before the test starts.
    void SetUp() override {
        WindowTest::SetUp();
        hostEvents().clear();
        hostTipText().clear();
        hostItemHeight() = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = hostProc;
        // COLOR_BTNFACE + 1 as a brush is the Win32 convention for painting with a system colour.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = "ControlHost";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // WS_POPUP with no border puts the client origin exactly at (kHostX, kHostY). clickAt and
        // mouse rely on that to turn client coordinates into desktop ones.
        host = CreateWindowExA(0, "ControlHost", "", WS_POPUP | WS_VISIBLE, kHostX, kHostY, 400, 300, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(host, nullptr);
        platform::pumpReadyMessages();
    }

    // The control id travels in the HMENU argument, as Win32 does for child windows. EXPECT is
    // used instead of ASSERT because this function returns a value. The pump lands the control's
    // creation notifications in the log before the caller clears or reads it.
    HWND make(const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
        HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host,
                                 reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
        EXPECT_NE(c, nullptr) << cls;
        platform::pumpReadyMessages();
        return c;
    }

    // A click in the host's client coordinates.
    static void clickAt(int x, int y) { click(kHostX + x, kHostY + y); }
    // kind is a mouse event kind, and the point is shifted from host client to desktop coordinates
    // like clickAt.
    static void mouse(platform::InputEvent::Kind kind, int x, int y) {
        inject({kind, kHostX + x, kHostY + y, 0, 0, {}});
    }
    // A full press and release of one virtual key, with no position and no text.
    static void key(int vk) {
        using K = platform::InputEvent::Kind;
        inject({K::KeyDown, 0, 0, 0, vk, {}});
        inject({K::KeyUp, 0, 0, 0, vk, {}});
    }
    // One text event carrying the whole UTF-8 string, rather than a key per character.
    static void type(const std::string& utf8) {
        inject({platform::InputEvent::Kind::Text, 0, 0, 0, 0, utf8});
    }

    // The host's events of one message, in order.
    static std::vector<HostEvent> eventsOf(UINT message) {
        std::vector<HostEvent> out;
        for (const auto& e : hostEvents())
            if (e.message == message) out.push_back(e);
        return out;
    }
    // Only the codes, in arrival order, for one control id. Scroll records all carry id 0, so ask
    // for them with 0.
    static std::vector<int> codesOf(UINT message, int id) {
        std::vector<int> out;
        for (const auto& e : hostEvents())
            if (e.message == message && e.id == id) out.push_back(e.code);
        return out;
    }

    // Must match the position CreateWindowExA gives the host in SetUp.
    static constexpr int kHostX = 100;
    static constexpr int kHostY = 100;
    HWND host = nullptr;
};

} // namespace qorv::test
