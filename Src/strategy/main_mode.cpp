/*
 * Holds the current main mode and the main window's cursors, and switches modes by message.
 * postModeChange sends the leave message synchronously, then queues the set-mode message. It stops
 * CD audio unless the new mode is 1, 2 or 3. The reset hook returns to mode 0 and forgets the
 * cursors, so loadMainCursors must run again.
 */
#include "strategy/main_mode.h"

#include "Class/window_handles.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/resources.h"
#include "shell/cd_music.h"
#include "shell/startup.h"
#include "shell/state_resets.h"

BYTE gMainMode = 0;

namespace {

HCURSOR gCursors[kMainCursorArrow + 1] = {};
const StateReset kStateReset(ResetStage::Values, [] {
    gMainMode = 0;
    for (HCURSOR& cursor : gCursors)
        cursor = nullptr;
});

// Modes with their own music keep it across the switch.
bool keepsMusic(int mode) {
    return mode == 1 || mode == 2 || mode == 3;
}

} // namespace

void loadMainCursors() {
    gCursors[kMainCursorMark] = LoadCursorA(gInstance, MAKEINTRESOURCEA(216));
    gCursors[kMainCursorDrag] = LoadCursorA(gInstance, MAKEINTRESOURCEA(217));
    gCursors[kMainCursorArrow] = LoadCursorA(nullptr, IDC_ARROW);
}

HCURSOR getMainCursor(int which) {
    // An index out of range, or a cursor not loaded yet, gives null.
    if (which < 0 || which > kMainCursorArrow) return nullptr;
    return gCursors[which];
}

void postModeChange(int mode, LPARAM argument) {
    HWND main = mainWindow();
    SendMessageA(main, kMsgModeLeave, 0, 0);
    PostMessageA(main, kMsgSetMode, static_cast<WPARAM>(mode), argument);
    if (!keepsMusic(mode)) stopCDAudio();
}
