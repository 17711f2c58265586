// The ship-design mode: its 640 × 400 screen, hot regions and commands.
#pragma once

// Shows the two grid views of the working design on the design screen. The screen comes with the
// design mode itself; until then the views are only drawn, not shown.
void repaintDesignGrids();
