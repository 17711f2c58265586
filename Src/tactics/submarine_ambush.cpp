#include "tactics/submarine_ambush.h"

int rollTacHit(WORD, WORD) {
    // Missing: the ambush roll, its damage, explosion and log. Until then no ship is ambushed.
    return 1;
}
