#include "data/save_file.h"

// Blocks written by the current version unless a loader says otherwise.
BYTE gSaveVersion = 5;

// The save and load passes are not built yet: nothing is written or read, and both say so.
int saveAllData(const char*) {
    return 0;
}
int loadAllData(const char*) {
    return 0;
}
