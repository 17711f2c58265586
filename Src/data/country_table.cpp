#include "data/country_table.h"

#include "data/data_module.h"

// The country group is not built yet: every reader gives 0 until it is.
// Every country reads with no s-points and in alliance (relation 0), which makes no unit type
// and no loss count move.
QORV_EMPTY_MODULE_LIFECYCLE(CountryData)
void snapCountryData(WORD, int, int) {}
BYTE checkCDenter(WORD) {
    return 0;
}
WORD getCDsPoint(WORD) {
    return 0;
}
BYTE getCDdiplo(WORD, WORD) {
    return 0;
}
