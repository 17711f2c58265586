// The strategic map view: the main window's client area in the strategic mode, the picture of the
// map, its units and marks in the back buffer, and the status windows that go with it.
#pragma once

// Opens the view in the main window; the day's timer is forgotten (the mode restarts it).
void openStrMapView();
// Stops the day's timer when it runs, removes the scroll bars and the command bar.
void closeStrMapView();
// Renews the command bar, rebuilds the whole map picture and repaints the main window.
void resetStrMapView();
// Opens the status windows that the ini file marks open; closes all four.
void openStrSubWindows();
void closeStrSubWindows();

// Rebuilds the map picture in the current drawing DC; with notify 1 the strategic HQ window is told
// to redraw its frame of the view.
void redrawStrMap(int notify);
