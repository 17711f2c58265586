#include "strategy/map_orders.h"

#include <array>
#include <memory>

namespace {

std::unique_ptr<std::array<BYTE, kReachTableSize>> gReachTable;
DWORD gAirStartPoint = 0;

} // namespace

BYTE* getPickReachTable() {
    return gReachTable ? gReachTable->data() : nullptr;
}

void allocPickReachTable() {
    gReachTable = std::make_unique<std::array<BYTE, kReachTableSize>>();
}

void freePickReachTable() {
    gReachTable.reset();
}

DWORD getAirStartPoint() {
    return gAirStartPoint;
}

void setAirStartPoint(DWORD point) {
    gAirStartPoint = point;
}

// The route leg drawing goes with the fleet and squadron pick, which is not built yet.
void drawRoutePlan(WORD, WORD) {}

// The scouting range needs the air scouting pick's start point and the unit's scouting value as
// the pick sets them; the pick is not built yet.
void drawScoutCircle(WORD, WORD, POINT, int) {}

// Target picks are not written yet: no pick can be under way, so there is none to end.
void issueTargetOrder() {}

// Target picks are not written yet: there is no waypoint to take back.
int stepBackTargetPick() {
    return 0;
}
