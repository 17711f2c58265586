// The unit selection dialog (template 227, "部隊選択"): a list of unit keys to choose from, closed
// by one of its buttons.
#pragma once

#include "platform/win/types.h"

// The dialog's closing buttons.
inline constexpr int kUnitSelectDecide = 1164;
inline constexpr int kUnitSelectCancel = 1165;
inline constexpr int kUnitSelectAll = 1175;
inline constexpr int kUnitSelectMove = 1176;
inline constexpr int kUnitSelectCover = 1177;
inline constexpr int kUnitSelectScout = 1178;
inline constexpr int kUnitSelectOrganize = 1179;
inline constexpr int kUnitSelectLeavePort = 1180;
inline constexpr int kUnitSelectSupply = 1181;
inline constexpr int kUnitSelectRepairMenu = 1184;
inline constexpr int kUnitSelectRepair = 1185;
inline constexpr int kUnitSelectRefit = 1186;
inline constexpr int kUnitSelectGather = 1187;

// Room for the keys of the fleets and squadrons at a base.
inline constexpr int kFleetsAtBaseCapacity = 560;
// The list's pseudo entry that stands for no existing formation.
inline constexpr WORD kNoFormationKey = 88;
// Bit of a squadron's key in a list of fleets and squadrons (its number in the low 8 bits).
inline constexpr WORD kSquadronKeyBit = 0x100;

// The fleets (country << 12 | number) and squadrons (| kSquadronKeyBit) at the base with the pseudo
// entry kNoFormationKey, in the dialog at (x, y) of the main window's client area under the title;
// the chosen keys go to keys (kFleetsAtBaseCapacity of them) and the closing button to button. The
// number chosen.
int selectFleetsAtBase(HWND window, const char* title, int x, int y, WORD base, WORD* keys, int* button);

// The option slot a row of the grouped air view carries (the last slot read among its units), 0
// for none.
BYTE getUnitSelGroupSlot(WORD row);
