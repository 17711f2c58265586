#include "flow/event_messages.h"

void showPortraitMessage(HWND, int, const char*) {
    // The portrait message dialog comes with the event messages, which are not written yet: the
    // speech passes unseen.
}
