// The program's entry and exit road: the window classes, the module chain that allocates and frees
// every game table, the main window's creation and placement, and the application object.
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

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);

// Class n (0 to 11) of the table; its index is also the window slot of its window.
const char* getWindowClassName(int n);
int registerWindowClasses(HINSTANCE instance);
int registerGlobalClasses(HINSTANCE instance);
void setGlobalWindowProc(int slot, WNDPROC procedure);
LRESULT globalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int createMainWindow(HINSTANCE instance, int showCommand);
// Where the main window goes: the ini position when the window fits there, else centred; the
// caption always stays within reach of the mouse.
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
// The chain as the game runs it, in order.
std::span<const ModuleEntry> moduleChain();
// Initialisers in order up to the first that fails (0); exits in the same order up to the first
// that reports nothing to free (0).
int initModuleChain(std::span<const ModuleEntry> chain);
int exitModuleChain(std::span<const ModuleEntry> chain);
int initModules();
int exitModules();
