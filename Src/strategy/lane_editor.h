// The developer's lane editor: the sea lanes of the base route table edited on the map.
#pragma once

// Puts the edited lane's saved points back and ends editing.
void cancelLaneEdit();
// Draws the edited lane over the map while the map is drawn.
void drawEditedLane();
// A left click on the map while the editor is on (pixels of the main window).
void clickLaneEditor(int x, int y);
// Starts editing the lanes of the base clicked with the editor on.
void openLaneEditor(unsigned short base);
