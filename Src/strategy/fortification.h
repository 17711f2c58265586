// The computer countries' fortification orders: every day each of their bases that borders a base
// of a country at war with its owner may order more endurance for some of its buildings, drawn by a
// table of rules per building kind. An order is only recorded here (as the building's fortress
// value); the base work steps build it and charge the owner day by day.
#pragma once

#include <cstdint>

#include "data/base_table.h"
#include "platform/win/types.h"

// One rule per building kind (its byte in kind): the chance in percent of an order by the building's
// endurance band (maximum endurance / 2500), and the range of the order's size in steps of 250 points.
struct RepairRule {
    WORD kind;
    BYTE chance[10];
    BYTE minSteps;
    BYTE maxSteps;
    BYTE unused[2];
};
static_assert(sizeof(RepairRule) == 16);

inline constexpr int kRepairRuleRows = static_cast<int>(kBuildingKindCount);
// searchRepairRule's answer for a kind without a row.
inline constexpr int kNoRepairRule = kRepairRuleRows;
inline constexpr int kRepairBandWidth = 2500;
inline constexpr int kRepairStepPoints = 250;
// No building is fortified beyond this maximum endurance.
inline constexpr int kFortifyLimit = 12500;

// The whole day step: every base with hostile neighbours is offered orders at 5 % a neighbour.
void runFacilityRepairPhase();
// 1 when the neighbour on the route slot (0-5) is a base in play of another country at war with
// the base's owner; neither may be the no-owner value.
int checkBDhostileNeighbour(WORD base, WORD slot);
// The number of route slots with a hostile neighbour, 0-6.
int countBDhostileNeighbours(WORD base);
// Orders at one computer base with the chance in percent; the last amount ordered (0 for none).
// The buildings are taken in slot order and the step ends at the first order the owner's points
// cannot pay; nothing is paid here.
int orderBDfortification(WORD base, int chance);
// 1 while a fortification or removal is pending on one of the base's buildings.
int checkBDfortifying(WORD base);

// The rule table in use: the row of a kind (kNoRepairRule for none) and the row's fields; a row or
// band out of range gives 0.
int searchRepairRule(BuildingKind kind);
int getRepairRuleChance(int row, int band);
int getRepairRuleMin(int row);
int getRepairRuleMax(int row);
int getRepairRuleKind(int row);
// Puts another table of kRepairRuleRows rows in use (null puts the built-in one back), and the
// built-in one back.
void setRepairRuleTable(const RepairRule* table);
void resetRepairRuleTable();
