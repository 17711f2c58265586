// The computer countries' fortification orders and the repair of base facilities.
#pragma once

// The daily repair of base facilities and the fortification orders at bases facing an enemy.
void runFacilityRepairPhase();
