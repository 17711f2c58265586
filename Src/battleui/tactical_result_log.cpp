#include "battleui/tactical_result_log.h"

// The tactical result window and its battle log are not built yet: until they are, the log holds
// nothing and takes no room in a save.
int initTacResultLog() { return 1; }
int exitTacResultLog() { return 1; }
int loadTacResultLog(HANDLE) { return 1; }
int saveTacResultLog(HANDLE) { return 1; }
std::uint32_t getTacResultLogSize() { return 0; }
