// The attack settings of a unit in battle (template 160, "攻撃設定"): for each kind of target how
// the unit treats it (a priority target, a normal one, or not to be attacked) and, for all but
// aircraft, the distance it fights at. The settings go to the unit and the troops selected with
// it, or, for a ship that leads its fleet, to every ship of the fleet when the player wants.
#pragma once

#include <array>

#include "platform/win/types.h"

inline constexpr int kAttackSettingsDialog = 160;
inline constexpr WORD kAttackDecide = 1162; // 決定
inline constexpr WORD kAttackCancel = 1163; // 取消
inline constexpr int kAttackHeight = 200;
inline constexpr int kAttackWidth = 208;     // target kinds 0-7
inline constexpr int kAttackBaseWidth = 280; // with the buildings of a base, kinds 8-15
inline constexpr WORD kAttackTargetKinds = 16;
inline constexpr WORD kAttackUnitKinds = 8;

// Ranks: 1 priority, 2 normal, 3 not allowed. Distances: 0 long, 1 medium, 2 short.
struct AttackSettings {
    std::array<BYTE, kAttackTargetKinds> ranks{};
    BYTE longRange = 0;
    WORD kinds = kAttackUnitKinds; // the target kinds in use: 16 in a battle at a base
};

// The troop's settings of the kinds in use in this battle.
AttackSettings readAttackSettings(WORD country, WORD troop);
// Writes the settings to a troop whose settings of the kinds in use differ, and clears its attack
// target; 1 when written, 0 when they already matched (the troop keeps its target).
int writeAttackSettings(WORD country, WORD troop, const AttackSettings& settings);
// The settings confirmed for the unit: to the unit and the multi-selection for aircraft and ground
// units; for a ship, to every entered ship of its squadron, or of every squadron of its fleet that
// keeps formation when the fleet's flagship squadron passes them on (the question is asked).
void applyAttackSettings(HWND parent, WORD country, WORD troop, const AttackSettings& settings);

// The dialog at (x, y) of the main window's client area (kept inside it); what 決定 confirmed is
// applied, 取消 writes nothing. 1; a dialog that cannot be made ends the game.
int showAttackSettings(HWND parent, int x, int y, WORD country, WORD troop);
// The open dialog (null when none), for tests and the scripts' players.
HWND getAttackSettingsDialog();
// The dialog's client point of a target kind's cell, a rank's box (1-3) and a distance's (0-2).
POINT attackKindCell(WORD kind);
POINT attackRankBox(int rank);
POINT attackDistanceBox(int distance);
