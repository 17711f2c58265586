#include "tactics/delegated_battles.h"

// The automatic resolution and its notice are not written yet: the battle is neither shown nor
// fought, and its sides stay as they were.
void showBattleNotice() {}
