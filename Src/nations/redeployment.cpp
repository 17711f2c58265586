#include "nations/redeployment.h"

// The bases' quotas and the drift of divisions, air units and squadrons between them are not
// written yet: nothing moves.
int redeployCompForces(WORD) {
    return 1;
}
