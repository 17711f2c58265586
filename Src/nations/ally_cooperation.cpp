#include "nations/ally_cooperation.h"

// The cooperation with allies is not written yet: a broken promise brings nothing.
void declareWarOnBetrayal(HWND) {}
