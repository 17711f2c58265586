#include "strategy/status_windows.h"

#include <cstring>

#include "shell/settings.h"

// The status windows are not written yet.
void toggleStrHq() {}

// The status windows are not written yet.
void toggleStrInfo() {}

// The status windows are not written yet.
void toggleStrResult() {}

// The status windows are not written yet.
void toggleStrList() {}

// The status windows are not written yet.
void toggleTacHq() {}

// The status windows are not written yet.
void toggleTacInfo() {}

// The status windows are not written yet.
void toggleTacResult() {}

// The status windows are not written yet.
void toggleTacList() {}

// The status windows are not written yet.
void openStrHq() {}

// The status windows are not written yet.
void openStrInfo() {}

// The status windows are not written yet.
void openStrResult() {}

// The status windows are not written yet.
void openStrList() {}

void openStatusWindowsFromIni(void (*const open[4])(), const char* missing) {
    static const char* const kKeys[] = {"HQ", "INFO", "RESULT", "LIST"};
    for (int i = 0; i < 4; ++i) {
        char value[80] = {};
        readIniString("WINDOW", kKeys[i], missing, value, sizeof value);
        if (std::strcmp(value, "FALSE") != 0) open[i]();
    }
}
