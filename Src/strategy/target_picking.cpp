#include "strategy/target_picking.h"

// The division pick is not written yet: no base is offered and the view stays as it is.
void startDivisionTargetPick(DWORD) {}
