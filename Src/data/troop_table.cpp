#include "data/troop_table.h"

#include "data/data_module.h"

// The troop table is not built yet: every reader gives 0 until it is.
// No troop exists; the name pointer is null, as for a troop out of range.
QORV_EMPTY_MODULE_LIFECYCLE(TroopTables)
void snapTroopTables(WORD, int, int) {}
void clearTroopTables() {}
void allclrTroopData(WORD) {}
BYTE checkTDexistence(WORD, WORD) {
    return 0;
}
WORD getTDnoUnit(WORD, WORD) {
    return 0;
}
BYTE getTDnum(WORD, WORD) {
    return 0;
}
// No division exists to evolve.
void evolveTDarmy(WORD) {}
BYTE* pgetTDsName(WORD, WORD) {
    return nullptr;
}
WORD getTDendurance(WORD, WORD, WORD) {
    return 0;
}
BYTE getTDkGunHead(WORD, WORD, WORD) {
    return 0;
}
BYTE getTDstrAction(WORD, WORD) {
    return 0;
}
WORD getTDstrActionTarget(WORD, WORD) {
    return 0;
}
BYTE ableTDremodel(WORD, WORD) {
    return 0;
}
BYTE getTDfScout(WORD, WORD) {
    return 0;
}
