#include "shipyard/unit_improvements.h"

// The shipyard that improves and designs unit types is not built yet: until it is, nothing of it is
// saved or loaded.
int loadUnitImproveData(HANDLE) { return 1; }
int saveUnitImproveData(HANDLE) { return 1; }
std::uint32_t sizeUnitImproveData() { return 0; }
