// What the tactical outcome leaves for the strategic map after a battle.
#pragma once

#include "platform/win/types.h"

// Whether the battle's base changed hands, and its former and new owner.
struct BaseCapture {
    BYTE changed;
    BYTE formerOwner;
    BYTE newOwner;
};
BaseCapture getBattleBaseCapture();

// The battle's aftermath written into the strategic records (losses, captures, experience);
// messages 1 lets the units' event messages reach the player.
void applyBattleResult(int messages);
