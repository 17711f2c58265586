#include "strategy/main_window.h"

// The window procedure, its menu and the mode switch are not written yet; the mode byte is kept here
// already because dialogs opened from any mode ask it.
BYTE gMainMode = 0;
