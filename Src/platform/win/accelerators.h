// Accelerator tables: keys that become WM_COMMAND (high word 1) before the message is dispatched.
// Tables are our own records, registered by name or id like the other templates.
#pragma once

#include <string>
#include <vector>

#include "platform/win/messages.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct AcceleratorTemplate {
    int id = 0;
    std::string name;
    std::vector<ACCEL> entries;
};

void registerAcceleratorTable(AcceleratorTemplate table);

struct AcceleratorRegistration {
    explicit AcceleratorRegistration(AcceleratorTemplate table) {
        registerAcceleratorTable(std::move(table));
    }
};

HACCEL LoadAcceleratorsA(HINSTANCE instance, const char* name);
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A key message matching an entry (with exactly its Shift, Ctrl and Alt) sends WM_COMMAND
// (MAKEWPARAM(cmd, 1), 0) to the window at once; 1 when it did.
int TranslateAcceleratorA(HWND window, HACCEL table, const MSG* msg);
