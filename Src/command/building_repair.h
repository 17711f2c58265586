// The repair of base buildings: how much endurance an owner's yards restore a day, the daily step
// of the work the bases have ordered, and the two windows of a base's buildings: the repair window
// ("修理日数") and the facility durability window ("施設名称") with its upper-limit window.
#pragma once

#include <array>
#include <vector>

#include "platform/win/types.h"

// Endurance restored a day at a base, shared by the buildings under repair there, by owner
// 0-10.
inline constexpr std::array<WORD, 11> kBuildingRepairTable = {200, 1200, 900, 900, 600, 600,
                                                              600, 600,  600, 600, 600};

// One day of building work (stepBDrepair) at every base in play that has an owner.
void progressBaseRepairs();

class WindowObject;

// The base's building repair window and its facility durability window, run modally through a
// window object the caller makes before the call and deletes after it. A window already open for
// the base makes a second request return at once.
void openBuildingRepairWindow(WindowObject& object, HWND parent, WORD base);
void openDurabilityWindow(WindowObject& object, HWND parent, int dx, int dy, WORD base);
// The upper-limit window of one building (template 238): the change of its maximum endurance the
// player chose (new limit less the maximum); *accepted false (and the planned change returned as it
// was) when he cancelled.
int runDurabilityUpgrade(HWND parent, WORD base, WORD building, int dx, int dy, bool* accepted);

// What a window offers at a base: the stationed units (full view) and the work orders with their
// totals (full form). Shift counts only in the developer mode.
struct BuildingWindowForm {
    bool fullView = false;
    bool fullForm = false;
};
BuildingWindowForm buildingWindowForm(WORD base);

// The days each damage takes when the day's capacity is shared evenly (integer division) among the
// buildings still damaged; a building is done on the day its damage is not above its share.
std::vector<int> simulateRepairDays(const std::vector<int>& damages, int capacity);
// The totals of the repair window over the buildings marked for repair: the points, the sum of
// (damage + 9) / 10, and each marked building's days (0 for one not marked).
struct BuildingRepairEstimate {
    DWORD points = 0;
    std::array<int, 8> days{};
};
BuildingRepairEstimate estimateBuildingRepairs(WORD base);
// The durability window's totals: the points the planned building work needs and the points a
// planned removal gives back.
struct DurabilityTotals {
    DWORD needed = 0;
    DWORD refunded = 0;
};
DurabilityTotals durabilityTotals(WORD base);

// The upper-limit window's rules: the limit moves in steps of 250 within 1-12,500, and a raise
// takes a day for every 50 points.
inline constexpr int kDurabilityStep = 250;
inline constexpr int kDurabilityMin = 1;
inline constexpr int kDurabilityMax = 12500;
int stepDurabilityLimit(int limit, int steps);
int durabilityDays(int change);

// The line menu the two windows run, replaceable so that a test can act inside a window. Null
// puts the game's back.
struct LineMenuDesc;
using BuildingMenuRunner = int (*)(HWND parent, LineMenuDesc* desc);
void setBuildingMenuForTest(BuildingMenuRunner runner);
