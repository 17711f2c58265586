#include "data/country_table.h"

// The country records are not held yet: until the country table is built every country reads
// with no s-points and in alliance (relation 0), which makes no unit type and no loss count move.
WORD getCDsPoint(WORD) { return 0; }
BYTE getCDdiplo(WORD, WORD) { return 0; }
