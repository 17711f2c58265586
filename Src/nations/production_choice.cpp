#include "nations/production_choice.h"

// The choice of a unit type by the country's technology, points and line is not written yet: the
// line stays empty.
int chooseCompProduct(WORD, WORD, WORD) {
    return 1;
}
