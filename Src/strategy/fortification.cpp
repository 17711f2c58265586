/*
 * Keeps the repair rules by building kind and uses them to order fortification at bases that face
 * enemies. A built-in table of kRepairRuleRows rows is in use by default and is restored whenever
 * the game's values are reset. runFacilityRepairPhase counts each base's neighbours owned by
 * countries at war with its owner and gives orderBDfortification a chance of 5 in 100 per such
 * neighbour. The order then sets a fortification amount on suitable buildings in rule steps, kept
 * so that maximum endurance plus amount stays within kFortifyLimit.
 */
#include "strategy/fortification.h"

#include <array>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/scenario_record.h"
#include "shell/random.h"
#include "shell/state_resets.h"

namespace {

// Row i's built-in rule: kind i, a chance of 3 in 100 in each of the ten bands, 1 to 4 steps.
constexpr RepairRule builtInRule(WORD kind) {
    return {kind, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 1, 4, {1, 2}};
}

constexpr auto kBuiltInRules = [] {
    std::array<RepairRule, kRepairRuleRows> rows{};
    for (int i = 0; i < kRepairRuleRows; ++i)
        rows[static_cast<std::size_t>(i)] = builtInRule(static_cast<WORD>(i));
    return rows;
}();

// Every accessor reads through this pointer. A table set from outside is kept by address, not
// copied, and must hold kRepairRuleRows rows for as long as it is set.
const RepairRule* gRules = kBuiltInRules.data();
// Restores the built-in table at the Values reset stage.
const StateReset kStateReset(ResetStage::Values, [] { resetRepairRuleTable(); });

const RepairRule* ruleRow(int row) {
    if (row < 0 || row >= kRepairRuleRows) return nullptr;
    return &gRules[row];
}

constexpr WORD kRouteSlots = 6;

} // namespace

void setRepairRuleTable(const RepairRule* table) {
    // A null table restores the built-in one.
    gRules = table != nullptr ? table : kBuiltInRules.data();
}

void resetRepairRuleTable() {
    gRules = kBuiltInRules.data();
}

int searchRepairRule(BuildingKind kind) {
    // Returns the first row whose kind equals the building kind's byte, else kNoRepairRule.
    for (int row = 0; row < kRepairRuleRows; ++row)
        if (gRules[row].kind == kindByte(kind)) return row;
    return kNoRepairRule;
}

int getRepairRuleChance(int row, int band) {
    const RepairRule* rule = ruleRow(row);
    if (rule == nullptr || band < 0 || band >= 10) return 0;
    return rule->chance[band];
}

int getRepairRuleMin(int row) {
    const RepairRule* rule = ruleRow(row);
    return rule != nullptr ? rule->minSteps : 0;
}

int getRepairRuleMax(int row) {
    const RepairRule* rule = ruleRow(row);
    return rule != nullptr ? rule->maxSteps : 0;
}

int getRepairRuleKind(int row) {
    const RepairRule* rule = ruleRow(row);
    return rule != nullptr ? rule->kind : 0;
}

int checkBDhostileNeighbour(WORD base, WORD slot) {
    // Link bytes hold the neighbour's base number plus one, with 0 meaning no link. The result is
    // 1 only when the neighbour exists and is owned by another country at war with this base's
    // owner; an unowned base on either side gives 0.
    const BYTE owner = getBDnoCountry(base);
    if (owner == kNoOwner) return 0;
    const BYTE node = getBDnode(base, slot);
    // A link past the scenario's bases (a damaged table) names no neighbour.
    if (node == 0 || node - 1 >= getSDnumBase()) return 0;
    const WORD neighbour = static_cast<WORD>(node - 1);
    if (checkBDexistence(neighbour) == 0) return 0;
    const BYTE other = getBDnoCountry(neighbour);
    if (other == owner || other == kNoOwner) return 0;
    return getCDdiplo(owner, other) == kRelationWar ? 1 : 0;
}

int countBDhostileNeighbours(WORD base) {
    int count = 0;
    for (WORD slot = 0; slot < kRouteSlots; ++slot)
        count += checkBDhostileNeighbour(base, slot);
    return count;
}

int checkBDfortifying(WORD base) {
    // Returns 1 when any existing building's fortress check is not 1; orderBDfortification then
    // orders nothing at the base.
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (checkBdDexisntece(base, b) == 1 && checkBdDfortress(base, b) != 1) return 1;
    return 0;
}

// Each existing, unbroken building marked for repair that has a rule and a maximum endurance below
// kFortifyLimit gets its own roll in band maximum / kRepairBandWidth; a band past 9 has chance 0.
// The amount is capped at kFortifyLimit, and one the owner's points cannot cover stops the loop
// for the remaining buildings. The return is the last amount set, not a sum.
int orderBDfortification(WORD base, int chance) {
    if (checkBDexistence(base) == 0) return 0;
    const BYTE owner = getBDnoCountry(base);
    if (owner == 0 || owner == kNoOwner) return 0;
    if (checkBDfortifying(base) == 1) return 0;
    if (getRandomRange(0, 99) >= chance) return 0;
    int ordered = 0;
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDexisntece(base, b) == 0 || checkBdDbreak(base, b) == 1 || checkBdDrepair(base, b) != 1)
            continue;
        const int row = searchRepairRule(getBdDkind(base, b));
        if (row == kNoRepairRule) continue;
        const int maximum = getBdDmaxEndu(base, b);
        if (maximum >= kFortifyLimit) continue;
        if (getRandomRange(0, 99) >= getRepairRuleChance(row, maximum / kRepairBandWidth)) continue;
        int amount = getRandomRange(getRepairRuleMin(row), getRepairRuleMax(row)) * kRepairStepPoints;
        if (maximum + amount > kFortifyLimit) amount = kFortifyLimit - maximum;
        if (static_cast<DWORD>(amount) > getCDcPoint(owner)) break;
        setBdDfortressValue(base, b, amount);
        ordered = amount;
    }
    return ordered;
}

void runFacilityRepairPhase() {
    const WORD bases = getSDnumBase();
    for (WORD base = 0; base < bases; ++base) {
        // Three hostile neighbours give a chance of 15; a base with none is skipped.
        const int hostile = countBDhostileNeighbours(base);
        if (hostile != 0) orderBDfortification(base, 5 * hostile);
    }
}
