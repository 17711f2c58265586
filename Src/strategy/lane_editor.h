// The developer's lane editor: the sea lanes of the base route table edited on the map.
#pragma once

// Puts the edited lane's saved points back and ends editing.
void cancelLaneEdit();
// Draws the edited lane over the map while the map is drawn.
void drawEditedLane();
