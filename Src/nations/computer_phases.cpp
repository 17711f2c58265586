#include "nations/computer_phases.h"

#include "data/country_table.h"
#include "data/troop_records.h"
#include "flow/event_references.h"

// The computer countries' daily development is not written yet: nothing is built.
void runCompDevelopPhase() {}

// The computer countries' daily army build-up is not written yet: no unit is raised.
void runCompArmyPhase() {}

// The computer countries' scouting is not written yet: nothing is scouted.
void runCompScoutPhase() {}

// Other countries' diplomacy toward the player is not written yet: no act is made.
void runDiplomacyEventPhase() {}

// The computer countries' strategy is not written yet: no order is given.
void runCompStrategyPhase() {}

// The computer countries' offensives are not written yet: no attack is ordered.
void runCompOffensivePhase() {}

// The computer countries' planning is not written yet: no plan is made.
void runCompPlanPhase() {}

// The player's operations are not written yet: none can end.
void finishOperation() {}

// The month's dated events are not written yet: none runs.
void runMonthlyEvents() {}

// The aid requests (dialog 153 and the confidence they cost) are not written yet: nobody asks.
void askPlayerForAid() {}

// The commanders' fate after a battle is not written yet: nobody is promoted or lost, and the
// reports of a fleet wiped out and of a base taken or lost (showAnnihilatedReport,
// showOccupationReport) that it shows are not called.
void reportAdmiralFate() {}

namespace {

constexpr BYTE kPlanOccupation = 1;
constexpr BYTE kPlanDestruction = 2;

// Calls settle(country, entry) for each entry of a major power in use whose kind passes and whose
// target is the base.
template <typename Settle> void forPlansOnBase(WORD base, bool destructionOnly, Settle settle) {
    for (WORD c = 0; c < kMajorPowerCount && c < troopCountryLimit(TroopCountryBound::Scenario); ++c) {
        if (checkCDenter(c) == 0) continue;
        BYTE plan[6] = {};
        getCDplan(c, plan);
        for (WORD entry = 0; entry < 3; ++entry) {
            const BYTE kind = plan[2 * entry];
            const bool match = destructionOnly ? kind == kPlanDestruction
                                               : kind == kPlanOccupation || kind == kPlanDestruction;
            if (match && plan[2 * entry + 1] == base) settle(c, entry);
        }
    }
}

} // namespace

void cancelCDplanOnBase(WORD base) {
    if (getCDnoBase(1) == base) {
        const WORD hawaii = getEventBaseRef("HWI");
        const WORD sanFrancisco = getEventBaseRef("SFC");
        if (base == hawaii && sanFrancisco != kNoBaseRef)
            setCDnoBase(1, static_cast<BYTE>(sanFrancisco));
        else if (base == sanFrancisco && getEventBaseRef("NYK") != kNoBaseRef)
            setCDnoBase(1, static_cast<BYTE>(getEventBaseRef("NYK")));
    }
    forPlansOnBase(base, false, [](WORD c, WORD entry) { setCDproponent(c, entry); });
}

void clearCDplanOnBase(WORD base) {
    forPlansOnBase(base, true, [](WORD c, WORD entry) {
        setCDproponent(c, entry);
        clearCDplan(c, entry);
    });
}
