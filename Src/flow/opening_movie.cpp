#include "flow/opening_movie.h"

// The movie player is not written yet: the game goes on to the opening screen as it does
// when "open.avi" is absent.
int playOpeningMovie(HWND) {
    return 0;
}
