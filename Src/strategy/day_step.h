// The day step at the end of every strategic day.
#pragma once

// Ends the day: 1 when the day step itself has left the mode (the cycle must not go on), else 0.
int runDayStep();
