// The developer commands.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The developer's menu of the strategic map (opened by the list command with the developer key
// held while the day waits): it runs the command chosen; a cancelled menu does nothing.
void runDebugMenu(HWND window);

// The menu's commands, by item.
enum DeveloperCommand : int {
    kDevWeaponStock = 0,
    kDevMoveMap = 1,
    kDevWriteMoveMap = 2,
    kDevReadForces = 3,
    kDevWriteForces = 4,
    kDevLaneEditor = 5,
    kDevWriteRouteTable = 6,
    kDevAtomicBomb = 7,
    kDevEnding = 8,
    kDevDebugFlag = 9,
    kDevTechnology = 10,
    kDevFullPoints = 11,
    kDevSkipDays = 12,
    kDevBuildScenario = 13,
    kDevEarthquake = 14,
    kDevCommandCount = 15,
};
void runDeveloperCommand(HWND window, int command);

// The numbers the commands ask (the day count, the technology, the earthquake's distance, a stock
// count) come through this: the number given, or -1 when the player cancelled. A test puts its own
// answers in; null puts the number input back.
using DeveloperNumberAsk = long (*)(HWND window, const char* question, DWORD limit);
void setDeveloperNumberAskForTest(DeveloperNumberAsk ask);

// The country's stock of the unit type grows by n (not negative), held at 65,535, the most the
// stock keeps, rather than wrapping round to a few.
void addWeaponStock(WORD country, WORD type, long n);
// Runs up to n day steps with their notices off, the information panel brought up to date after
// each, stopping after a step that ends the war; the number run.
int skipDays(int n);
// The home earthquake n days from today; an odd n makes it the harmful one.
void setEarthquakeDay(int n);
