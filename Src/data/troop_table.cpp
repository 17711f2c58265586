#include "data/troop_table.h"

// The troop table is not built yet: it holds nothing, so it allocates, frees, loads and saves
// nothing and its blocks are empty; every reader gives 0 until the table is built.
// No troop exists; the name pointer is null, as for a troop out of range.
int allocTroopTables() { return 1; }
int freeTroopTables() { return 1; }
int loadTroopTables(HANDLE) { return 1; }
int saveTroopTables(HANDLE) { return 1; }
std::uint32_t sizeTroopTables() { return 0; }
void snapTroopTables(WORD, int, int) {}
void clearTroopTables() {}
void allclrTroopData(WORD) {}
BYTE checkTDexistence(WORD, WORD) { return 0; }
WORD getTDnoUnit(WORD, WORD) { return 0; }
BYTE* pgetTDsName(WORD, WORD) { return nullptr; }
WORD getTDendurance(WORD, WORD, WORD) { return 0; }
BYTE getTDkGunHead(WORD, WORD, WORD) { return 0; }
BYTE getTDstrAction(WORD, WORD) { return 0; }
WORD getTDstrActionTarget(WORD, WORD) { return 0; }
