#include "tactics/target_fire.h"

// Missing: the target class, the weapon choice and the line of fire. Until they are built no
// troop finds a weapon to answer with, and a torpedo's line is taken as open.
int getTargetClass(WORD /*country*/, WORD /*troop*/, WORD /*targetCountry*/, WORD /*targetTroop*/) {
    return kTargetSurface;
}

int chooseTroopWeapon(WORD /*country*/, WORD /*troop*/, WORD /*targetCountry*/, WORD /*targetTroop*/,
                      std::uint32_t* score, bool /*allowSpecial*/) {
    if (score != nullptr) *score = 0;
    return kNoWeapon;
}

int checkTacLineOfFire(WORD /*country*/, WORD /*troop*/, WORD /*targetCountry*/, WORD /*targetTroop*/) {
    return 1;
}
