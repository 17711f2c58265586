/*
 * Empty or constant bodies for the older cursor and keyboard calls.
 */
#include "shell/cursor_keyboard.h"

void showMouseCursor() {}
void hideMouseCursor() {}
void setMouseCursor(int) {}
int isMouseCursorShown() {
    return 1;
}
int getMouseCursor() {
    return 0;
}
int waitKey() {
    return 0;
}
int flushInput() {
    return 0;
}
