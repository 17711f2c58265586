#include "data/country_table.h"

// The country group is not built yet: it holds nothing, so it allocates, frees, loads and saves
// nothing and its blocks are empty; every reader gives 0 until the table is built.
// Every country reads with no s-points and in alliance (relation 0), which makes no unit type
// and no loss count move.
int allocCountryData() { return 1; }
int freeCountryData() { return 1; }
int loadCountryData(HANDLE) { return 1; }
int saveCountryData(HANDLE) { return 1; }
std::uint32_t sizeCountryData() { return 0; }
void snapCountryData(WORD, int, int) {}
BYTE checkCDenter(WORD) { return 0; }
WORD getCDsPoint(WORD) { return 0; }
BYTE getCDdiplo(WORD, WORD) { return 0; }
