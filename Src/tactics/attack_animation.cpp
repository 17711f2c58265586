#include "tactics/attack_animation.h"

// No animation is written yet, so none ever plays.
BYTE gAnimating = 0;

void playAttackShot(WORD /*country*/, WORD /*troop*/, WORD /*targetCountry*/, WORD /*targetTroop*/,
                    WORD /*armament*/, WORD /*special*/, WORD /*hit*/) {
    // Missing: the shot's animation (sound, flight, explosion, the movie window) and the speaker
    // lines around a special weapon; until they are built a shot is resolved without a picture.
}

void drawAtomicBomb() {
    // Missing: the bomb's full-screen sequence and the end of the game it brings (game result 11);
    // until it is built the attack ends with nothing applied and the game goes on.
}

void drawExplosion(int /*x*/, int /*y*/, WORD /*type*/) {
    // Missing: the splash and explosion frames and their sounds; until they are built a hit
    // shows no picture.
}
