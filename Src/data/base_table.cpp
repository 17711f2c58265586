#include "data/base_table.h"

// The base table is not built yet: it holds nothing, so it allocates, frees, loads and saves
// nothing and its blocks are empty; every reader gives 0 until the table is built.
int allocBaseData() { return 1; }
int freeBaseData() { return 1; }
int loadBaseData(HANDLE) { return 1; }
int saveBaseData(HANDLE) { return 1; }
std::uint32_t sizeBaseData() { return 0; }
BYTE checkBDexistence(WORD) { return 0; }
BYTE getBDnoCountry(WORD) { return 0; }
BYTE getBDnoMap(WORD) { return 0; }
