// Repair and refit of the ships of a fleet or squadron at a base: the squadron and ship lists on
// the yard's screen, the section picker of a surface ship (dialog 191), the days question of a
// submarine and the refit item menu. The dialogs only start the work; the day step counts it down.
#pragma once

#include <array>
#include <vector>

#include "data/troop_lifecycle.h"
#include "platform/win/types.h"

inline constexpr int kRepairMode = 0;
inline constexpr int kRefitMode = 1;
inline constexpr int kRepairSectionTemplate = 191;
inline constexpr WORD kEngineSection = 0x1000;
inline constexpr int kRepairSectionCount = 13;

// The choice of the fleet's squadrons to repair (mode 0) or refit (mode 1) at the base; a fleet
// one of whose squadrons had work started gets status bit 4.
void selectFleetRepair(HWND window, WORD country, WORD fleet, WORD base, int mode);
// Repair (mode 0) or refit (mode 1) of one squadron at the base; status bit 32 when work started.
void enterCorpsRepair(HWND window, WORD country, WORD corps, WORD base, int mode);
// The squadron's ship list: 1 when at least one ship was sent to the yard.
int repairSquadronShips(HWND window, WORD country, WORD corps, WORD base, int mode);
// What picking one ship does: a repair (submarines for every section after the days question,
// other ships for the sections dialog 191 gives) or a refit. 1 when work started.
int repairOrRefitShip(HWND window, WORD country, WORD troop, WORD base, int mode);

// Dialog 191: the ship's sections to repair; 0 when cancelled.
WORD runRepairSectionDialog(HWND parent, WORD country, WORD troop);
// A click on section n (bit n of the mask): the mask with it toggled, or the mask unchanged with
// refused set when the section is at full endurance (the engine: when it is not damaged).
WORD toggleRepairSection(WORD country, WORD troop, WORD mask, int section, bool* refused);

// The refit menu's rows offered to the troop, in menu order (0 engine ... 5 ray projector).
inline constexpr int kRefitRowCount = 6;
inline constexpr std::array<BYTE, kRefitRowCount> kRefitRowMasks{0x02, 0xE0, 0x10, 0x01, 0x08, 0x04};
std::vector<int> refitRowsOffered(WORD country, WORD troop);
// The rocket launcher's armament for the kind menu's line 0-2 (anti-air, anti-ground,
// anti-ship); kNoRocket when the line is the cancel line or no rocket armament is known.
inline constexpr WORD kNoRocket = 0xFFFF;
WORD rocketArmamentOfLine(int line);
// Carries out a refit of the chosen mask: 1 when started (the points paid), 0 when nothing was
// chosen, the country cannot pay or the question was answered no.
[[nodiscard]] int carryOutRefit(HWND window, WORD country, WORD troop, BYTE mask, WORD rocket);

// The popups the repair screens open, replaceable so that a test can answer them. Null puts the
// game's back.
struct RepairCalls {
    // The fleet's squadron list: the index of the picked one, -1 when left.
    int (*pickSquadron)(HWND window, WORD country, WORD fleet, const std::vector<WORD>& squadrons, int mode);
    // The squadron's ship list: the index of the picked one, -1 when left.
    int (*pickShip)(HWND window, WORD country, WORD corps, const std::vector<WORD>& ships, int mode);
    WORD (*sections)(HWND window, WORD country, WORD troop);
    // The refit menu: the chosen mask (0 for none) and the rocket armament.
    BYTE (*refitMenu)(HWND window, WORD country, WORD troop, WORD* rocket);
    int (*yesNo)(HWND window, const char* question); // 1 yes
    void (*notice)(HWND window, const char* text);
};
void setRepairCallsForTest(const RepairCalls* calls);
