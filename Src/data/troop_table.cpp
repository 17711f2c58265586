#include "data/troop_table.h"

// The troop records are not held yet: until the troop table is built no troop exists and every
// field reads as 0; the name pointer is null, as for a troop out of range.
BYTE checkTDexistence(WORD, WORD) { return 0; }
WORD getTDnoUnit(WORD, WORD) { return 0; }
BYTE* pgetTDsName(WORD, WORD) { return nullptr; }
WORD getTDendurance(WORD, WORD, WORD) { return 0; }
BYTE getTDkGunHead(WORD, WORD, WORD) { return 0; }
BYTE getTDstrAction(WORD, WORD) { return 0; }
WORD getTDstrActionTarget(WORD, WORD) { return 0; }
