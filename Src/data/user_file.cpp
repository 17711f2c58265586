#include "data/user_file.h"

// Saved games are not written yet: nothing is loaded, which the caller treats as a cancelled open.
int loadUserFile(HWND) {
    return 0;
}

// Saved games are not written yet: nothing is saved.
int saveUserFile(HWND) {
    return 0;
}
