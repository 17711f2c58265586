// The program's entry and exit road through every subsystem: the window classes with their
// procedures, the module chain that allocates and frees every game table, and WinMain.
#pragma once

#include <span>

#include "platform/win/window.h"
#include "shell/startup.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);

// The twelve classes of the slot windows, the main window's first; the main window is also handed
// the saved and new games its menu starts.
int registerWindowClasses(HINSTANCE instance);

// The chain as the game runs it, in order.
std::span<const ModuleEntry> moduleChain();
int initModules();
int exitModules();
