#include "data/base_table.h"

#include "data/data_module.h"

// The base table is not built yet: every reader gives 0 until it is.
QORV_EMPTY_MODULE_LIFECYCLE(BaseData)
BYTE checkBDexistence(WORD) {
    return 0;
}
BYTE getBDnoCountry(WORD) {
    return 0;
}
BYTE getBDnoMap(WORD) {
    return 0;
}
