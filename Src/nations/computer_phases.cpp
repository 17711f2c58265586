#include "nations/computer_phases.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Class/window_handles.h"
#include "battleui/battle_reports.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_records.h"
#include "nations/ally_cooperation.h"
#include "nations/daily_planning.h"
#include "nations/diplomacy_events.h"
#include "nations/offensives.h"
#include "nations/operation_plans.h"
#include "nations/plan_selection.h"
#include "nations/production_choice.h"
#include "nations/redeployment.h"
#include "platform/sys/cp932.h"
#include "shell/cd_music.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "strategy/army_buildup.h"
#include "strategy/event_messages.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/story_calls.h"
#include "tactics/battle_aftermath.h"

namespace {

constexpr ComputerPowerCalls kRealCalls = {
    .chooseCompProduct = chooseCompProduct,
    .buildUpCompArmy = buildUpCompArmy,
    .reorganizeCompFleets = reorganizeCompFleets,
    .raiseCompDivisions = raiseCompDivisions,
    .replenishCompUnits = replenishCompUnits,
    .runCompScouting = runCompScouting,
    .redeployCompForces = redeployCompForces,
    .launchCompOffensive = launchCompOffensive,
    .planComputerCountries = planComputerCountries,
    .makeCompOperationPlan = makeCompOperationPlan,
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
// Countries 1 to 3 attack on their days or on request (offensiveRequestFlag); country 4 only on
// request.
struct OffensiveRow {
    DWORD days;
    WORD country;
};
constexpr OffensiveRow kOffensives[] = {
    {bits({6, 13, 21, 28}), 1},
    {bits({2, 9, 17, 24}), 2},
    {bits({5, 12, 20, 27}), 3},
    {0, 4},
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

const ComputerPowerCalls& realComputerPowerCalls() {
    return kRealCalls;
}

int runCompDevelopPhase() {
    // Every empty line of every country looks for its types: the lists are read once for all.
    const CompProductLineTypes lineTypes;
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

namespace {

struct DatedCountries {
    int day;
    std::initializer_list<WORD> countries;
};
constexpr DatedCountries kSurrenderDemands[] = {{4, {1}}, {14, {2}}, {24, {3}}, {20, {4}}};
constexpr DatedCountries kAidRequests[] = {{4, {1}},     {19, {1}}, {14, {2, 4}},
                                           {28, {2, 4}}, {9, {3}},  {24, {3}}};
constexpr int kCompAidDay = 7;
constexpr BYTE kBreakYear = 16;
constexpr BYTE kBreakMonth = 12;
constexpr BYTE kBreakDay = 11;
constexpr WORD kBreakCountry = 6;
constexpr int kRelationDaysFrom = 11;
constexpr int kRelationDaysTo = 19;
constexpr signed char kAskFrom = 50;
constexpr signed char kGiftFrom = 85;

void runDated(const DatedCountries* begin, const DatedCountries* end, int day, void (*event)(WORD)) {
    for (const DatedCountries* d = begin; d != end; ++d)
        if (d->day == day)
            for (WORD country : d->countries)
                event(country);
}

bool giftComes(signed char confidence) {
    const int r = getRandomRange(0, 99);
    return (confidence >= 95 && r < 10) || (confidence >= 90 && r < 7) || r < 5;
}

// The major allies' own initiative: one asks the player to join its operation or makes a gift,
// and the scan ends. False when a country out of use ended the whole phase.
bool runAllyInitiatives(HWND main) {
    for (WORD country = 1; country < kMajorPowerCount; ++country) {
        if (!inUse(country)) return false;
        const signed char c = getCDconf(country, 0);
        const bool ally = getCDdiplo(country, 0) == kRelationAlliance;
        if (c > kAskFrom && ally && getUDcoopRequest(country, nullptr, nullptr) != 1 &&
            getRandomRange(0, 100) == 0) {
            askPlayerToCooperate(main, country);
            break;
        }
        if (c >= kGiftFrom && ally && giftComes(c)) {
            giveAircraftGift(country);
            break;
        }
    }
    return true;
}

constexpr WORD kMoraleCap = 99;
constexpr DWORD kRichFrom = 500000;
constexpr DWORD kSpendFrom = 5000;
constexpr WORD kLowMorale = 50;
constexpr WORD kTechnologyCap = 2400;
constexpr DWORD kTechnologyFrom = 100000;
constexpr DWORD kPurchasePrice = 500;

// False when a country out of use ended the phase.
bool buyMoraleAndTechnology() {
    for (WORD country = 1; country < kMajorPowerCount; ++country) {
        if (!inUse(country)) return false;
        DWORD p = getCDcPoint(country);
        const WORD m = getCDmPoint(country);
        if (m < kMoraleCap && (p >= kRichFrom || (p >= kSpendFrom && m < kLowMorale))) {
            setCDmPoint(country, static_cast<WORD>(m + 1));
            p -= kPurchasePrice;
            setCDcPoint(country, p);
        }
        const WORD s = getCDsPoint(country);
        if (s < kTechnologyCap && p >= kTechnologyFrom) {
            setCDsPoint(country, static_cast<WORD>(s + 1));
            setCDcPoint(country, p - kPurchasePrice);
        }
    }
    return true;
}

} // namespace

// What the other countries do toward the player and each other, in a fixed order: the answers to
// the player's cooperation requests, surrender demands, the computer powers' aid, alliances
// broken and wars declared, the allies' own initiative, their requests for aid, and on days
// ending in 1 their purchases of morale and technology.
void runDiplomacyEventPhase() {
    HWND main = getWindowHandle(0);
    for (WORD country = 0; country < kMajorPowerCount; ++country) {
        BYTE ally = 0, entry = 0;
        if (countUDcoopRequest(country) == 1 && getUDcoopRequest(country, &ally, &entry) == 1)
            answerCoopRequest(main, ally, country, entry);
    }
    const int day = dayOfMonth();
    runDated(std::begin(kSurrenderDemands), std::end(kSurrenderDemands), day, runSurrenderDemand);
    if (getGameResult() != 0) return;
    if (day == kCompAidDay) {
        runCompAid(1);
        runCompAid(2);
    }
    if (checkGameDate(0, kBreakYear, kBreakMonth, kBreakDay) == 1 &&
        checkUDfGlobal(ProgressFlag::Country6EntersWar) == 1)
        runAllianceBreakOrWar(kBreakCountry, 1);
    if (day >= kRelationDaysFrom && day <= kRelationDaysTo)
        runAllianceBreakOrWar(static_cast<WORD>(day - kRelationDaysFrom + 1), 0);
    if (!runAllyInitiatives(main)) return;
    runDated(std::begin(kAidRequests), std::end(kAidRequests), day, requestAid);
    if (day % 10 == 1) buyMoraleAndTechnology();
}

int runCompStrategyPhase() {
    forCountriesInUse(countriesOfDay(kStrategyDays, dayOfMonth()),
                      [](WORD country) { gCalls.redeployCompForces(country); });
    return 1;
}

int runCompOffensivePhase() {
    const int d = dayOfMonth();
    // The first row that holds attacks; a later request waits for a day no earlier row takes.
    for (const OffensiveRow& row : kOffensives) {
        const ProgressFlag request = offensiveRequestFlag(row.country);
        if (!has(row.days, d) && checkUDfGlobal(request) != 1) continue;
        // The request is spent even when its country is out of the game.
        resetUDfGlobal(request);
        if (inUse(row.country)) gCalls.launchCompOffensive(row.country);
        break;
    }
    return 1;
}

int runCompPlanPhase() {
    gCalls.planComputerCountries();
    return 1;
}

// The player's operation ends first (its speech and the staffs' proposals), then the computer
// powers'.
void finishOperation() {
    finishPlayerOperation();
    for (WORD country = 1; country < kMajorPowerCount; ++country) {
        if (!inUse(country)) continue;
        const bool succeeded = settleOperationPlan(country);
        if (succeeded || isOperationRunning(country) == 0) gCalls.makeCompOperationPlan(country);
    }
}

namespace {

// The monthly event bands: from this event level up, the first incident (monthlyIncidentFlag)
// when the roll is below its odds, else the second below its own (kNoIncident: none).
constexpr int kNoIncident = -1;
struct MonthlyBand {
    BYTE fromLevel;
    int incident1;
    int below1;
    int incident2;
    int below2;
};
constexpr MonthlyBand kMonthlyBands[] = {
    {96, 12, 30, kNoIncident, 0}, {81, 11, 30, kNoIncident, 0}, {71, 10, 10, kNoIncident, 0},
    {61, 8, 15, 9, 30},           {51, 7, 40, kNoIncident, 0},  {41, 5, 17, 6, 30},
    {31, 4, 25, 14, 50},          {21, 2, 35, 3, 65},           {11, 0, 45, 1, 85},
};
constexpr int kMonthlyEventDay = 11;

} // namespace

void runMonthlyEvents() {
    if (dayOfMonth() != kMonthlyEventDay) return;
    const BYTE level = getUDeventLevel();
    const int roll = getRandomRange(0, 99);
    for (const MonthlyBand& band : kMonthlyBands) {
        if (level < band.fromLevel) continue;
        if (roll < band.below1)
            setUDfGlobal(monthlyIncidentFlag(static_cast<std::size_t>(band.incident1)));
        else if (band.incident2 != kNoIncident && roll < band.below2)
            setUDfGlobal(monthlyIncidentFlag(static_cast<std::size_t>(band.incident2)));
        break;
    }
    runEventsByTrigger(EventTrigger::Monthly);
}

namespace {

constexpr AdmiralFateCalls kRealFateCalls = {
    .getBattleBaseCapture = getBattleBaseCapture,
    .showOccupationReport = showOccupationReport,
    .showAnnihilatedReport = showAnnihilatedReport,
    .showPortraitMessage = showPortraitMessage,
    .playCDTrack = playCDTrack,
    .judgeGameEnd = judgeGameEnd,
};
AdmiralFateCalls gFate = kRealFateCalls;
const StateReset kFateReset(ResetStage::Values, [] { gFate = kRealFateCalls; });

constexpr BYTE kActive = 1;
constexpr BYTE kCaptured = 4;
// The commander whose promotion and fate end the game: the second of the story's commanders.
constexpr int kCommanderD = 1;
constexpr int kFallenCapitalTrack = 10;

void reportBase() {
    const BaseCapture capture = gFate.getBattleBaseCapture();
    const BYTE selected = getUDselBase();
    if (capture.changed != 1 || selected == 0) return;
    const WORD base = static_cast<WORD>(selected - 1);
    if (capture.newOwner == 0) {
        gFate.showOccupationReport(base, 1);
    } else if (capture.formerOwner == 0) {
        if (base == getEventBaseRef("TKY")) gFate.playCDTrack(kFallenCapitalTrack, 1);
        gFate.showOccupationReport(base, 0);
    }
}

// Country 3's fleets lost while it fights on a second front end the game's judgement: true when
// it set a result.
bool judgeCountry3Losses() {
    const WORD majors = std::min<WORD>(getSDnumCountry(), kMajorPowerCount);
    for (WORD c = 1; c < majors; ++c) {
        for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet) {
            if (checkTacFleet(c, fleet) != 1) continue;
            if (checkUDfGlobal(ProgressFlag::Country3AtTokyo) == 1 && c == 3) {
                setUDfGlobal(ProgressFlag::FinaleDecided);
                gFate.judgeGameEnd();
                if (getGameResult() != 0) return true;
            }
        }
    }
    return false;
}

void mournCommander(WORD no, BYTE status, bool isD) {
    if (status == kCaptured)
        gFate.showPortraitMessage(
            mainWindow(), no,
            sj(isD ? "もはやこれまでか・・・・うっ・・" : "人命はなにものにも変え難い。潔く降伏しよう。"));
    if (isD) return;
    const BYTE* field = pgetADname(no);
    std::string name;
    if (field != nullptr) {
        const auto* chars = reinterpret_cast<const char*>(field);
        name.assign(chars, strnlen(chars, kCommanderNameBytes));
    }
    const std::string text = std::string(sj("なんですと！")) + name + sj("司令が") +
                             sj(status == kCaptured ? "捕虜に" : "戦死") +
                             sj("！？@0・・・そうですか・・残念です・・・");
    gFate.showPortraitMessage(mainWindow(), 0, text.c_str());
}

int activeAdmirals() {
    int n = 0;
    for (WORD no = 0; no < kCommanderCount; ++no)
        if (getADnoCountry(no) == 0 && getADstatus(no) == kActive && checkADadmiral(no) == 1) ++n;
    return n;
}

} // namespace

void setAdmiralFateCallsForTest(const AdmiralFateCalls* calls) {
    gFate = calls != nullptr ? *calls : kRealFateCalls;
}

void reportAdmiralFate() {
    reportBase();
    for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet)
        if (checkTacFleet(0, fleet) == 1) gFate.showAnnihilatedReport(mainWindow(), 0, fleet);
    if (judgeCountry3Losses()) return;

    const BYTE d = getCommanderRef(kCommanderD);
    bool lost = false;
    for (WORD no = 0; no < kCommanderCount; ++no) {
        if (checkTacAdmiral(no) != 1 || getADnoCountry(no) != 0) continue;
        const BYTE status = getADstatus(no);
        if (status == kActive) continue;
        lost = true;
        mournCommander(no, status, no == d);
    }
    if (!lost) return;
    const bool promoted = checkUDfGlobal(ProgressFlag::CommanderDPromoted) == 1;
    const BYTE dStatus = d != kNoCommanderRef ? getADstatus(d) : 0;
    const int admirals = activeAdmirals();
    if (promoted && dStatus == kCommanderLost) {
        setGameResult(7);
    } else if (promoted && dStatus == kCaptured) {
        setGameResult(8);
    } else if (admirals == 0) {
        setGameResult(9);
    } else if (admirals == 1 && !promoted && d != kNoCommanderRef && getRandomRange(0, 99) < 50) {
        setADadmiral(d);
        setUDfGlobal(ProgressFlag::CommanderDPromoted);
    }
}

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
