#include "data/fleet_table.h"

// The fleet records are not held yet: until the fleet table is built no fleet exists, so every
// fleet reads as absent and without an admiral.
BYTE checkFDexistence(WORD, WORD) { return 0; }
BYTE getFDnoAdmiral(WORD, WORD) { return 0; }
