#include "data/unit_lists.h"

#include <algorithm>

// The list queries wait for the corps and troop tables; until then no squadron holds a troop, so
// every count is 0.
void countTDkinds(WORD, WORD, int, BYTE* out6) {
    if (out6 != nullptr) std::fill_n(out6, 6, BYTE{0});
}
