#include "nations/country_select.h"

// The country list popup is not written yet: nothing is offered and nothing is picked.
int selectCountry(HWND, int, int, int*) {
    return 0;
}
