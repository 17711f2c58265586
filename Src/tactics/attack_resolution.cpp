#include "tactics/attack_resolution.h"

#include "data/troop_status.h"

WeaponShotInfo gCurrentAttack{};

int applyTroopDamage(WORD country, WORD troop, WORD /*part*/, WORD /*amount*/) {
    // Missing: the damage itself (the part's endurance, the aircraft and men lost, the loss of the
    // troop). Until then nothing is struck and a troop is lost only when it no longer exists.
    return checkTDexistence(country, troop) != 0 ? 1 : 0;
}

void resolveAttack(WORD, WORD, WORD, WORD, WORD, int) {
    // Missing: the hit rate, the rolls and the damage of the attack; until they are built an
    // attack strikes nothing.
}

void cleanupTDloss(WORD, WORD) {
    // Missing: the move counts, flagship role and carried units of a lost troop; until built the
    // deletion itself is all that happens.
}

void checkPlanTarget() {
    // Missing: the battle base's radar and plan-objective flags; until built they stay as they are.
}
