#include "nations/computer_phases.h"

#include <algorithm>
#include <initializer_list>

#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/troop_records.h"
#include "flow/event_references.h"
#include "flow/event_table.h"
#include "nations/army_buildup.h"
#include "nations/daily_planning.h"
#include "nations/fleet_reorganisation.h"
#include "nations/offensives.h"
#include "nations/production_choice.h"
#include "nations/redeployment.h"
#include "shell/state_resets.h"

namespace {

constexpr ComputerPowerCalls kRealCalls = {
    chooseCompProduct, buildUpCompArmy,    reorganizeCompFleets, raiseCompDivisions,    replenishCompUnits,
    runCompScouting,   redeployCompForces, launchCompOffensive,  planComputerCountries,
};
ComputerPowerCalls gCalls = kRealCalls;
const StateReset kStateReset(ResetStage::Values, [] { gCalls = kRealCalls; });

// Country 1 builds nothing up to and including this date of the early war.
constexpr BYTE kEarlyWarYear = 16;
constexpr BYTE kEarlyWarMonth = 12;
constexpr BYTE kEarlyWarDay = 15;
constexpr int kSameOrEarlier = 5;

// A country past the scenario's count is never in use (and never asked, which would report it).
bool inUse(WORD country) {
    return country < getSDnumCountry() && checkCDenter(country) == 1;
}

bool earlyWar() {
    return checkGameDate(kSameOrEarlier, kEarlyWarYear, kEarlyWarMonth, kEarlyWarDay) == 1;
}

int dayOfMonth() {
    GameDate date{};
    getUDdate(&date);
    return date.day;
}

// A set of days of the month, or of countries, as bits.
constexpr DWORD bits(std::initializer_list<int> members) {
    DWORD set = 0;
    for (int m : members)
        set |= 1u << m;
    return set;
}

bool has(DWORD set, int member) {
    return member >= 0 && member < 32 && (set >> member & 1) != 0;
}

// One row of a day schedule: its days, and its countries, called in increasing order.
struct DayRow {
    DWORD days;
    DWORD countries;
};

// The countries of the first row listing the day; none when no row does.
template <std::size_t N> DWORD countriesOfDay(const DayRow (&rows)[N], int d) {
    for (const DayRow& row : rows)
        if (has(row.days, d)) return row.countries;
    return 0;
}

constexpr DayRow kBuildUpDays[] = {
    {bits({2, 8, 14, 20, 26}), bits({1})},
    {bits({4, 10, 16, 22, 28}), bits({2, 4})},
    {bits({6, 12, 18, 24, 1}), bits({3})},
    {bits({3, 13, 23}), bits({5, 6, 7, 8, 9})},
};
// By the day's last digit; 0 and 9 replenish nobody.
constexpr DayRow kReplenishDigits[] = {
    {bits({3, 6, 8}), bits({1, 5, 7})},
    {bits({1, 4, 7}), bits({2, 6, 9})},
    {bits({2, 5}), bits({3, 4, 8})},
};
constexpr DayRow kStrategyDays[] = {
    {bits({2, 8, 14, 20, 26}), bits({1})},
    {bits({4, 10, 16, 22, 28}), bits({2, 4})},
    {bits({1, 6, 12, 18, 24}), bits({3})},
};
// Countries 1 to 3 attack on their days or on request (flags 134-136); country 4 only on request
// (flag 148).
struct OffensiveRow {
    DWORD days;
    WORD flag;
    WORD country;
};
constexpr OffensiveRow kOffensives[] = {
    {bits({6, 13, 21, 28}), 134, 1},
    {bits({2, 9, 17, 24}), 135, 2},
    {bits({5, 12, 20, 27}), 136, 3},
    {0, 148, 4},
};

// Calls act(country) for each country of the set that is in use, in increasing order.
template <typename Act> void forCountriesInUse(DWORD set, Act act) {
    for (WORD c = 0; c < 32; ++c)
        if (has(set, c) && inUse(c)) act(c);
}

} // namespace

void setComputerPowerCallsForTest(const ComputerPowerCalls* calls) {
    gCalls = calls != nullptr ? *calls : kRealCalls;
}

int runCompDevelopPhase() {
    for (WORD country = 1; country < kMajorPowerCount; ++country) {
        if (!inUse(country) || (country == 1 && earlyWar())) continue;
        for (WORD kind = 0; kind < 2; ++kind) {
            for (WORD line = 0; line < kProductionLines; ++line)
                if (getPLno(country, kind, line) == 0) gCalls.chooseCompProduct(country, kind, line);
        }
    }
    return 1;
}

int runCompArmyPhase() {
    const int d = dayOfMonth();
    forCountriesInUse(countriesOfDay(kBuildUpDays, d), [](WORD country) {
        if (country >= kMajorPowerCount) {
            gCalls.raiseCompDivisions(country);
        } else if (country != 1 || !earlyWar()) {
            gCalls.buildUpCompArmy(country);
            gCalls.reorganizeCompFleets(country);
        }
    });
    // Every day and whatever was built; country 1's units are refilled from the war's first day.
    forCountriesInUse(countriesOfDay(kReplenishDigits, d % 10),
                      [](WORD country) { gCalls.replenishCompUnits(country); });
    return 1;
}

int runCompScoutPhase() {
    gCalls.runCompScouting();
    return 1;
}

// Other countries' diplomacy toward the player is not written yet: no act is made.
void runDiplomacyEventPhase() {}

int runCompStrategyPhase() {
    forCountriesInUse(countriesOfDay(kStrategyDays, dayOfMonth()),
                      [](WORD country) { gCalls.redeployCompForces(country); });
    return 1;
}

int runCompOffensivePhase() {
    const int d = dayOfMonth();
    // The first row that holds attacks; a later request waits for a day no earlier row takes.
    for (const OffensiveRow& row : kOffensives) {
        if (!has(row.days, d) && checkUDfGlobal(row.flag) != 1) continue;
        // The request is spent even when its country is out of the game.
        resetUDfGlobal(row.flag);
        if (inUse(row.country)) gCalls.launchCompOffensive(row.country);
        break;
    }
    return 1;
}

int runCompPlanPhase() {
    gCalls.planComputerCountries();
    return 1;
}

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
