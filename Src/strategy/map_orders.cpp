#include "strategy/map_orders.h"

// Target picks are not written yet: no pick can be under way, so there is none to end.
void issueTargetOrder() {}

// Target picks are not written yet: there is no waypoint to take back.
int stepBackTargetPick() {
    return 0;
}
