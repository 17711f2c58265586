// The troop action popup (dialog 138): a troop's pending strategic action and its target, shown
// before the troop is given a new order, acknowledged with "了解" or cancelled with "取消"; and the
// collection of idle air units that the strategic air orders use.
#pragma once

#include <span>
#include <string>

#include "platform/win/types.h"

inline constexpr int kTroopActionTemplate = 138;
inline constexpr int kTroopActionOkId = 1168;
inline constexpr int kTroopActionCancelId = 1169;
inline constexpr int kTroopActionOk = 0;
inline constexpr int kTroopActionCancel = 1;

// Centred on the owner and kept on the screen (x and y are not used); kTroopActionOk or
// kTroopActionCancel. The caller cancels the action itself on kTroopActionCancel. A popup that
// cannot be made ends the game.
int showTroopActionPopup(HWND owner, int x, int y, WORD country, WORD troop);

// What the popup shows for the troop in the current day step: the label and the target's text
// (cp932, empty for none), whether 取消 is offered, and the client height (78 with a target kind,
// 62 without).
struct TroopActionView {
    std::string label;
    std::string target;
    bool cancellable = false;
    int height = 0;
};
TroopActionView describeTroopAction(WORD country, WORD troop);

// Adds the idle (strategic action 0) entries of the country among the UnitKeys to the unit
// reference list and answers the one with the least fuel, the later on a tie (2040 when none is
// idle). Every entry, of any country, also decides the air-kind flag below.
WORD addIdleAirUnitRefs(WORD country, int count, std::span<const WORD> keys);
// 1 when the last list given to addIdleAirUnitRefs held a unit of air kind 1, else 0.
DWORD getListedAirKindFlag();
