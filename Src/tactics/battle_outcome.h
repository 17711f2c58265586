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
