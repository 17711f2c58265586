#include "flow/event_messages.h"

// The portrait message dialog is not written yet: nothing is shown.
void showPortraitMessageWide(HWND, int, int, int, int, int, const char*) {}

// The same dialog in its 30-column form: nothing is shown either.
void showPortraitMessage(HWND, int, const char*) {}
// The same dialog closing by itself: nothing is shown either.
void showPortraitMessageEx(HWND, int, int, int, const char*, int) {}
// The titled message dialog is not written yet: nothing is shown.
void showTitledMessage(HWND, const char*, const char*) {}

// The picture window and its placement come with the event dialogs, which are not written yet:
// nothing is shown.
void showPortraitMessageAt(HWND, int, int, int, const char*, int) {}
