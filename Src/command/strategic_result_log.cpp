#include "command/strategic_result_log.h"

// The strategic result window and its war record are not built yet: until they are, the record
// holds nothing and takes no room in a save.
int allocStrResultLog() { return 1; }
int freeStrResultLog() { return 1; }
int loadStrResultLog(HANDLE) { return 1; }
int saveStrResultLog(HANDLE) { return 1; }
void resetStrResultLog() {}
std::uint32_t sizeStrResultLog() { return 0; }
