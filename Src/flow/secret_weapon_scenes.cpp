#include "flow/secret_weapon_scenes.h"

// Missing: the scenes themselves (their lines, speakers and progress flags); until they are built
// the special weapons fire without a word.
void showSpecialWeaponFiring(WORD /*country*/, WORD /*troop*/, WORD /*armament*/) {}

void showEnemyWeaponReaction(WORD /*targetCountry*/, WORD /*targetTroop*/) {}

void showEnemyShockReaction(WORD /*targetCountry*/, WORD /*targetTroop*/, WORD /*hit*/) {}
