// The opening movie shown once at start-up before the opening screen, and the lookup of the game's
// movie files.
#pragma once

#include <string>

#include "platform/win/types.h"

// The dialog the movie plays in; a click anywhere on it ends the movie.
inline constexpr int kOpeningMovieTemplate = 234;

// 1 with the full path when the install source's "game/" folder holds the movie, else 0 (and an
// empty path).
int findGameMovie(const char* name, std::string& pathOut);

// Plays "open.avi" over the main window's client area until a click; 0 when there is no such file.
int playOpeningMovie(HWND mainWindow);
