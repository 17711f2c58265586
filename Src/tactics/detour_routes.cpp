#include "tactics/detour_routes.h"

// The tactical movement that fills this table is not built yet: until it is, the table holds
// nothing and takes no room in a save.
int loadRouteTable(HANDLE) { return 1; }
int saveRouteTable(HANDLE) { return 1; }
std::uint32_t sizeRouteTable() { return 0; }
