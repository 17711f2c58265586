#include "battleui/battle_choice.h"

// The choice dialog is not written yet. Without it the player has made no choice to fight, so
// the battle goes the way of 委任 and 確認: automatic resolution.
int showBattleChoice(DWORD, WORD) {
    return 0;
}
