// The tactical information window: the battle's date, clock, weather, the point under the cursor,
// the unit panel's lines and the progress bar. Only what other modules call is declared yet.
#pragma once

// Turns the progress bar red: the turn cycle will stop at the next order wait.
void setTacInfoProgressRed();
