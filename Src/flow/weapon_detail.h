// The performance sheet windows: the modeless sheet of a troop, the modal weapon detail window of a
// unit type or a troop (which can step through the weapon list it was opened from), and the weapon
// list the menu's "兵器性能表" opens.
#pragma once

#include <vector>

#include "platform/win/types.h"
#include "shell/weapon_sheets.h"

// Dialog 200 serves the sheet and the detail window alike.
inline constexpr int kWeaponSheetDialog = 200;
// Sent by the windows that change troops: the sheet redraws when its troop's record changed.
inline constexpr UINT kMsgTroopChanged = 1081;
// Sent to the weapon list by the detail window when it browses: lParam the type now shown.
inline constexpr UINT kMsgShowListType = 1137;
// Hot spots of the detail window's browse buttons.
inline constexpr int kSheetBack = 1125;
inline constexpr int kSheetForward = 1126;
// A type of 690 given to openWeaponDetail names the list's first entry.
inline constexpr WORD kListFirstEntry = 690;

void openWeaponDetailFromMenu(HWND window);

// The modal weapon detail window of a unit type, with its country and browse buttons.
void openWeaponDetail(HWND parent, WORD country, WORD type, BYTE classIndex, BYTE browse);
// The same over a browse list: the detail starts at list[index] and its browse buttons step
// through the list, telling the parent (the weapon list) each type they show.
void openWeaponDetailOfList(HWND parent, WORD country, const std::vector<WORD>& list, WORD index);

// The openers that the lists of every subsystem reach through shell/weapon_sheets.h, handed over to
// it as the program starts: the modeless sheet of a troop (the open one turned to it), the detail
// window of a unit type, a troop's detail window (in the ability layout for a troop whose kind
// has one), and a troop's window in the ability layout.
HWND openTroopSheet(HWND parent, WORD country, WORD troop);
void openTypeDetail(HWND parent, WORD type);
void openTroopDetailOf(HWND owner, WORD country, WORD troop);
void openTroopAbility(HWND owner, WORD country, WORD troop);

// The index browsing moves to from index by step (-1 back, 1 forward) in a list of count, or -1
// when it would leave the list: the ends do not wrap.
int weaponDetailBrowse(int index, int step, int count);
