#include "data/corps_table.h"

// The corps table is not built yet: it holds nothing, so it allocates, frees, loads and saves
// nothing and its blocks are empty; every reader gives 0 until the table is built.
int allocCorpsData() { return 1; }
int freeCorpsData() { return 1; }
int loadCorpsData(HANDLE) { return 1; }
int saveCorpsData(HANDLE) { return 1; }
std::uint32_t sizeCorpsData() { return 0; }
void snapCorpsData(WORD, int, int) {}
void allclrCorpsData(WORD) {}
BYTE checkCpDexistence(WORD, WORD) { return 0; }
