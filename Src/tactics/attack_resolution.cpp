#include "tactics/attack_resolution.h"

#include "data/troop_status.h"

WeaponShotInfo gCurrentAttack{};

int applyTroopDamage(WORD country, WORD troop, WORD /*part*/, WORD /*amount*/) {
    // Missing: the damage itself (the part's endurance, the aircraft and men lost, the loss of the
    // troop). Until then nothing is struck and a troop is lost only when it no longer exists.
    return checkTDexistence(country, troop) != 0 ? 1 : 0;
}

WORD chooseHitPart(WORD /*country*/, WORD /*troop*/, WORD /*direction*/, WORD /*type*/, int /*withSlots*/) {
    // Missing: the hit part bands by direction and armament type; until they are built every hit
    // strikes the starboard side.
    return kPartStarboard;
}

int rollSecondaryDamage(WORD /*country*/, WORD /*troop*/, WORD /*part*/, WORD /*type*/, WORD* status) {
    // Missing: fire, flooding, engine and deck damage and the magazine; until they are built a hit
    // sets no status and never sinks the ship.
    if (status != nullptr) *status = 0;
    return 1;
}

// The attack resolution is not written yet: the objectives are not tested.
void checkPlanTarget() {}
