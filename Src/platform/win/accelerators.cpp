/*
 * Keeps two process-wide registries: accelerator templates registered by id or name, and live
 * tables keyed by a counter whose value is handed out as the HACCEL. LoadAcceleratorsA copies a
 * matching template into a new table. TranslateAcceleratorA scans a table for the first entry
 * matching a key or character message together with the current Shift, Ctrl and Alt state, and
 * sends its command.
 */
#include "platform/win/accelerators.h"

#include <map>
#include <memory>
#include <strings.h>

#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"

namespace {

// Function-local statics, so the containers exist even when registerAcceleratorTable runs from a
// static AcceleratorRegistration in another file.
std::vector<AcceleratorTemplate>& templates() {
    static std::vector<AcceleratorTemplate> all;
    return all;
}

std::map<std::uintptr_t, std::vector<ACCEL>>& tables() {
    static std::map<std::uintptr_t, std::vector<ACCEL>> all;
    return all;
}

// Handles start at 0x500002 and rise by 2, so a handle is never null.
std::uintptr_t gNextTable = 0x500000;

bool down(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

} // namespace

void registerAcceleratorTable(AcceleratorTemplate table) {
    // A template with the same nonzero id or the same non-empty name is replaced rather than kept
    // as a duplicate.
    std::erase_if(templates(), [&](const AcceleratorTemplate& t) {
        return (table.id != 0 && t.id == table.id) || (!table.name.empty() && t.name == table.name);
    });
    templates().push_back(std::move(table));
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    if (entries == nullptr || count <= 0) return nullptr;
    gNextTable += 2;
    tables().emplace(gNextTable, std::vector<ACCEL>(entries, entries + count));
    return reinterpret_cast<HACCEL>(gNextTable);
}

HACCEL LoadAcceleratorsA(HINSTANCE, const char* name) {
    if (name == nullptr) return nullptr;
    for (const auto& t : templates()) {
        // An integer resource name matches by id; a string name matches case-insensitively.
        bool match = IS_INTRESOURCE(name) ? t.id == static_cast<int>(reinterpret_cast<std::uintptr_t>(name))
                                          : (!t.name.empty() && strcasecmp(t.name.c_str(), name) == 0);
        // Every load makes a fresh copy under a new handle, so each loaded table needs its own
        // DestroyAcceleratorTable.
        if (match) return CreateAcceleratorTableA(t.entries.data(), static_cast<int>(t.entries.size()));
    }
    return nullptr;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return tables().erase(reinterpret_cast<std::uintptr_t>(table)) ? TRUE : FALSE;
}

int TranslateAcceleratorA(HWND window, HACCEL table, const MSG* msg) {
    if (msg == nullptr || window == nullptr) return 0;
    auto it = tables().find(reinterpret_cast<std::uintptr_t>(table));
    if (it == tables().end()) return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character) return 0;
    bool shift = down(VK_SHIFT), control = down(VK_CONTROL), alt = down(VK_MENU);
    for (const ACCEL& a : it->second) {
        // Virtual-key entries match only key-down messages and need the exact Shift, Ctrl and Alt
        // state. Character entries match only WM_CHAR and WM_SYSCHAR, and compare Alt alone.
        if (a.fVirt & FVIRTKEY) {
            if (!keyDown || msg->wParam != a.key) continue;
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            if (!character || msg->wParam != a.key) continue;
            if (((a.fVirt & FALT) != 0) != alt) continue;
        }
        // The first matching entry wins, so the order of entries in a table matters.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
