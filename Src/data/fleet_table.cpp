#include "data/fleet_table.h"

// The fleet table is not built yet: it holds nothing, so it allocates, frees, loads and saves
// nothing and its blocks are empty; every reader gives 0 until the table is built.
// No fleet exists: every fleet reads as absent and without an admiral.
int allocFleetData() { return 1; }
int freeFleetData() { return 1; }
int loadFleetData(HANDLE) { return 1; }
int saveFleetData(HANDLE) { return 1; }
std::uint32_t sizeFleetData() { return 0; }
void snapshotFleetData(WORD, int, int) {}
void allclrFleetData(WORD) {}
BYTE checkFDexistence(WORD, WORD) { return 0; }
BYTE getFDnoAdmiral(WORD, WORD) { return 0; }
