// What the program's start-up is made of below the game: the slot windows' classes, the module
// chain's walk, the main window's creation and placement, and the application object. The game's
// own chain and window classes, which reach every subsystem, are in game/startup_chain.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/accelerators.h"
#include "platform/win/window.h"

// The module instance of the program, set before any window or resource is made.
extern HINSTANCE gInstance;

struct AppObject {
    HINSTANCE instance;
    const char* commandLine;
    HINSTANCE previousInstance;
    std::int32_t showCommand;
};
extern AppObject gAppObject;
// The program's accelerators ("AppAccel"), loaded with the application object.
extern HACCEL gAppAccel;

inline constexpr int kWindowClassCount = 12;
inline constexpr int kGlobalClassCount = 10;
inline constexpr int kMainClientWidth = 1024;
inline constexpr int kMainClientHeight = 768;
inline constexpr int kGameIconResource = 220;

// Class n (0 to 11) of the table; its index is also the window slot of its window.
const char* getWindowClassName(int n);
// The background of the game's window classes.
HBRUSH workspaceBrush();
int registerGlobalClasses(HINSTANCE instance);
void setGlobalWindowProc(int slot, WNDPROC procedure);
LRESULT globalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int createMainWindow(HINSTANCE instance, int showCommand);
// Where the main window goes: the ini position when the window fits there, else centred; the
// caption always begins on the desktop.
POINT mainWindowPosition(int outerWidth, int outerHeight, int screenWidth, int screenHeight);
void initAppObject(AppObject* app, HINSTANCE instance, HINSTANCE previousInstance, char* commandLine,
                   int showCommand);

// One link of the module chain: an initialiser giving 1 on success, an exit giving 0 when its
// tables were never allocated.
struct ModuleEntry {
    const char* name;
    int (*init)();
    int (*exit)();
};
// Initialisers in order up to the first that fails (0); exits in the same order up to the first
// that reports nothing to free (0).
int initModuleChain(std::span<const ModuleEntry> chain);
int exitModuleChain(std::span<const ModuleEntry> chain);
