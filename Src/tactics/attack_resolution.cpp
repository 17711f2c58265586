#include "tactics/attack_resolution.h"

#include "data/troop_status.h"

WeaponShotInfo gCurrentAttack{};

int applyTroopDamage(WORD country, WORD troop, WORD /*part*/, WORD /*amount*/) {
    // Missing: the damage itself (the part's endurance, the aircraft and men lost, the loss of the
    // troop). Until then nothing is struck and a troop is lost only when it no longer exists.
    return checkTDexistence(country, troop) != 0 ? 1 : 0;
}

void resolveAttack(WORD, WORD, WORD, WORD, WORD, int) {
    // Missing: the attack itself (hits, damage, the log and the answer). Until then nothing is fired.
}

// The attack resolution is not written yet: the objectives are not tested.
void checkPlanTarget() {}
