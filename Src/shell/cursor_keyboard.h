// The older cursor and keyboard interface. The system cursor and the message loop do its work now,
// so these calls do nothing; callers rely only on the results below.
#pragma once

// Shapes: 0 normal, 5 waiting for the player, 8 busy.
void showMouseCursor();
void hideMouseCursor();
void setMouseCursor(int shape);
// Always 1: the cursor is never hidden.
int isMouseCursorShown();
// Always 0.
int getMouseCursor();
// 0 at once: keys arrive as window messages instead.
int waitKey();
// Nothing queued here to drop; 0.
int flushInput();
