#include "data/corps_table.h"

#include "data/data_module.h"

// The corps table is not built yet: every reader gives 0 until it is.
QORV_EMPTY_MODULE_LIFECYCLE(CorpsData)
void snapCorpsData(WORD, int, int) {}
void allclrCorpsData(WORD) {}
BYTE checkCpDexistence(WORD, WORD) {
    return 0;
}
// No squadron has a position: the caller's point is left as it is.
void getCpDposition(WORD, WORD, DWORD*) {}
// No squadron exists, so none stands in a fleet and none has a name: out is left empty.
BYTE getCpDnoFleet(WORD, WORD) {
    return 96;
}
void getCpDsName(WORD, WORD, char* out) {
    if (out != nullptr) out[0] = '\0';
}
