// The strategic map view: the picture of the map, its units and marks in the back buffer.
#pragma once

// Rebuilds the map picture in the current drawing DC; with notify 1 the strategic HQ window is told
// to redraw its frame of the view.
void redrawStrMap(int notify);
