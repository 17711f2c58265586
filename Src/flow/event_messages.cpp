#include "flow/event_messages.h"

// The portrait message dialog (its template, portraits and "@" codes) is not written yet: the
// message passes unseen.
void showPortraitMessageEx(HWND, int, int, int, const char*, int) {}

// As above, for the wide form.
void showPortraitMessageWide(HWND, int, int, int, int, int, const char*) {}
