// The developer's lane editor: the sea lanes of the base route table edited point by point on the
// strategic map, and the lane being edited drawn over it. Not built yet.
#pragma once

// The edited lane over the map, from its first point through its end. Not built yet: draws
// nothing.
void drawEditedLane();
