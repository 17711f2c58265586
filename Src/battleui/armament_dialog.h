// The armament dialog of a battle (template 161, "兵装"): the weapons a troop carries with their
// rounds left and the shells loaded, which the player changes for his own ships, gun by gun or
// for every ship of the fleet or squadron at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/types.h"

inline constexpr int kArmamentDialog = 161;
// The row buttons of the guns, rows 0-6.
inline constexpr WORD kArmamentRowButtons[] = {1161, 1162, 1163, 1262, 1263, 1264, 1265};
inline constexpr WORD kArmamentFleetButton = 1164; // 艦隊兵装
inline constexpr WORD kArmamentCorpsButton = 1165; // 戦隊兵装

// One row: a weapon slot 0-6, 7 the troop's missile or 8 the ray device, with armament number + 1.
// A ship with seven weapons, a missile and the ray device fills all nine.
inline constexpr int kArmamentMaxRows = 9;
inline constexpr BYTE kArmamentMissileRow = 7;
inline constexpr BYTE kArmamentRayRow = 8;
struct ArmamentRow {
    BYTE kind = 0;
    WORD value = 0;
};

// Shell kinds of a gun and the group settings.
inline constexpr BYTE kShellArmourPiercing = 0; // 徹甲弾 / 対艦
inline constexpr BYTE kShellOrdinary = 1;       // 通常弾 / 対地
inline constexpr BYTE kShellAntiAircraft = 2;   // 対空弾 / 対空

// The rows of the troop: for an aircraft its first two slots and the loaded one of the rest; for
// anything else every armed slot, then the missile and the ray device when fitted.
std::vector<ArmamentRow> buildArmamentRows(WORD country, WORD troop);
// The shells the gun of the slot still has rounds of, as the menu's enable mask (bit 31 徹甲弾,
// 30 通常弾, 29 対空弾); 0 when it has none.
std::uint32_t shellMenuMask(WORD country, WORD troop, WORD slot);
// The group setting (kShellArmourPiercing 対艦, kShellOrdinary 対地, kShellAntiAircraft 対空) for every
// entered ship of the troop's fleet (wholeFleet) or of its squadron: each gun but the last takes
// the setting's shell, the last its own warhead's for 対艦 and 対地 (通常 for a heavy one under 対地);
// a shell without rounds gives way to the next that has some.
void setGroupShells(WORD country, WORD troop, bool wholeFleet, BYTE setting);

// The troop's armament at (x, y) of the main window's client area (kept inside it); mode 1 lets
// the player change the shells of his own ships. With no weapon, the notice "兵装はありません"
// and no dialog. 0; a dialog that cannot be made ends the game.
int runArmamentDialog(HWND parent, int x, int y, WORD country, WORD troop, int mode);
// The open dialog, null when none (tests and the scripts' players).
HWND getArmamentDialog();
// The dialog's client size for the troop in the mode.
POINT armamentDialogSize(WORD country, WORD troop, int mode);
