#include "shipyard/ship_designs.h"

// The ship-design mode is not built yet: until it is, there is no design table, so nothing is
// allocated, saved or loaded for it.
int allocShipDesigns() { return 1; }
int freeShipDesigns() { return 1; }
int loadShipDesigns(HANDLE) { return 1; }
int saveShipDesigns(HANDLE) { return 1; }
std::uint32_t getShipDesignsSize() { return 0; }
