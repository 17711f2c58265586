/*
 * Keeps key state and cursors in the shared window system. Each key has one byte: bit 0x80 means
 * held and bit 1 flips on each fresh press; setKeyDown writes it, and GetKeyState and
 * GetAsyncKeyState read it. The system cursors are a fixed table, and the address of an entry
 * serves as its handle, so LoadCursorA and systemCursorId both turn ids into handles and back by
 * scanning that table. GetSystemMetrics answers from the desktop size and the frame constants.
 */
#include "platform/win/input.h"

#include "platform/backend/backend.h"
#include "platform/win/resources.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window_system.h"

namespace {

struct CursorRecord {
    int id;
};

// The system cursors are fixed records; a handle is the address of one of them.
CursorRecord gSystemCursors[] = {{32512}, {32513}, {32514}, {32515}, {32648}};
// The ShowCursor counter starts at 0; the call only counts and returns the new value.
int gCursorCount = 0;

} // namespace

SHORT GetKeyState(int vk) {
    // vk is masked to its low byte before indexing, so any int gives an index inside the 256-entry
    // table.
    BYTE s = platform::windowSystem().keys[static_cast<std::size_t>(vk & 0xFF)];
    // Held gives 0x8000, which is a negative SHORT, so callers can test for a result below zero;
    // the toggle bit passes through as bit 1.
    SHORT r = (s & 0x80) ? static_cast<SHORT>(0x8000) : 0;
    return static_cast<SHORT>(r | (s & 1));
}

SHORT GetAsyncKeyState(int vk) {
    BYTE s = platform::windowSystem().keys[static_cast<std::size_t>(vk & 0xFF)];
    return (s & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) return FALSE;
    *point = platform::windowSystem().cursorPos;
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    auto id = reinterpret_cast<std::uintptr_t>(name);
    // With an instance, only numeric names load, from the game's resources; a string name gives
    // null.
    if (instance != nullptr)
        return IS_INTRESOURCE(name) ? platform::loadResourceCursor(static_cast<int>(id)) : nullptr;
    // Without an instance the name must equal one of the table's ids; the handle returned is that
    // record's address.
    for (auto& c : gSystemCursors)
        if (static_cast<std::uintptr_t>(c.id) == id) return reinterpret_cast<HCURSOR>(&c);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& ws = platform::windowSystem();
    HCURSOR old = ws.cursor;
    ws.cursor = cursor;
    return old;
}

HCURSOR GetCursor() {
    return platform::windowSystem().cursor;
}

int ShowCursor(BOOL show) {
    gCursorCount += show ? 1 : -1;
    return gCursorCount;
}

namespace platform {

void setKeyDown(int vk, bool down) {
    BYTE& s = windowSystem().keys[static_cast<std::size_t>(vk & 0xFF)];
    if (down)
        s = static_cast<BYTE>(((s & 0x80) ? s : (s ^ 1)) | 0x80);
    else
        s &= static_cast<BYTE>(~0x80);
}

int systemCursorId(HCURSOR cursor) {
    for (auto& c : gSystemCursors)
        if (reinterpret_cast<HCURSOR>(&c) == cursor) return c.id;
    return 0;
}

} // namespace platform

int GetSystemMetrics(int index) {
    using namespace platform;
    switch (index) {
    case SM_CXSCREEN:
        return desktopWidth();
    case SM_CYSCREEN:
        return desktopHeight();
    case SM_CXFULLSCREEN:
        return desktopWidth();
    case SM_CYFULLSCREEN:
        // The full-screen client height leaves out one caption's height.
        return desktopHeight() - kCaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScrollBarSize;
    case SM_CYCAPTION:
        return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CYMENU:
        return kMenuHeight;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return kCaptionHeight - 1;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        // The double-click rectangle spans the allowed distance on each side of the first click.
        return 2 * kDoubleClickDistance;
    default:
        return 0;
    }
}
