// The hand-over of the hooks through which the lower floors call the higher ones
// (shell/start_up_hooks.h): each higher module's function given to the lower module's setter. The
// game's main, every test and benchmark program, mkdata and the fuzz targets that run the game's
// code call it before anything else; a program that leaves it out keeps the lower modules'
// do-nothing defaults.
#pragma once

void handOverHooks();
