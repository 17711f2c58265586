#include "data/fleet_table.h"

#include "data/data_module.h"

// The fleet table is not built yet: every reader gives 0 until it is.
// No fleet exists: every fleet reads as absent and without an admiral.
QORV_EMPTY_MODULE_LIFECYCLE(FleetData)
void snapshotFleetData(WORD, int, int) {}
void allclrFleetData(WORD) {}
BYTE checkFDexistence(WORD, WORD) {
    return 0;
}
BYTE getFDnoAdmiral(WORD, WORD) {
    return 0;
}
// No fleet has a position: the caller's point is left as it is.
void getFDposition(WORD, WORD, DWORD*) {}
BYTE* pgetFDsName(WORD, WORD) {
    return nullptr;
}
