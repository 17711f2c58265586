#include "shipyard/unit_improvements.h"

#include "data/unit_types.h"

// The played unit types, their improvement sources and work buffer 3 are kept by the unit-type
// module; the shipyard's save rows are that module's block.
int loadUnitImproveData(HANDLE file) {
    return loadUserUnitTypes(file);
}
int saveUnitImproveData(HANDLE file) {
    return saveUserUnitTypes(file);
}
std::uint32_t sizeUnitImproveData() {
    return sizeUserUnitTypes();
}
