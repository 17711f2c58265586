#include "data/default_names.h"

// The default names file is not read yet: no names are offered and none are marked.
int listDefaultNames(BYTE, WORD*) {
    return 0;
}
int listDefaultClassNames(BYTE, WORD*) {
    return 0;
}
void markUsedDefaultNames() {}
