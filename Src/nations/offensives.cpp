#include "nations/offensives.h"

// Embarking divisions and sending task forces out is not written yet: no fleet leaves port.
int launchCompOffensive(WORD) {
    return 1;
}

// Supply, repair and onward legs in port and the scouting flights are not written yet: nothing is
// done.
int runCompScouting() {
    return 1;
}
