#include "game/battle_finder.h"

#include <algorithm>

#include "Class/window_handles.h"
#include "battleui/battle_choice.h"
#include "battleui/battle_reports.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "flow/event_table.h"
#include "flow/game_end.h"
#include "nations/computer_phases.h"
#include "platform/win/message_queue.h"
#include "shell/state_resets.h"
#include "strategy/main_mode.h"
#include "tactics/battle_setup.h"
#include "tactics/battle_start.h"
#include "tactics/delegated_battles.h"

namespace {

constexpr BYTE kNightBattleStep = 5;
constexpr BYTE kDayFought = 10;
constexpr BYTE kNightFought = 11;

constexpr BattleFinderCalls kRealCalls = {
    .setupTacticalBattle = setupTacticalBattle,
    .showBattleNotice = showBattleNotice,
    .showBattleChoice = showBattleChoice,
    .showBattleOccurredReport = showBattleOccurredReport,
    .reportAdmiralFate = reportAdmiralFate,
    .showBattleResultReport = showBattleResultReport,
    .runEventsByTrigger = runEventsByTrigger,
    .getBattleBaseCapture = getBattleBaseCapture,
    .judgeCountryFall = judgeCountryFall,
    .judgeGameEnd = judgeGameEnd,
};
BattleFinderCalls gCalls = kRealCalls;
const StateReset kStateReset(ResetStage::Values, [] { gCalls = kRealCalls; });

bool gameOver() {
    return getGameResult() != 0;
}

// A battle about to start: its action and target, where it is fought and on which map.
struct Battle {
    WORD action = 0;
    WORD target = 0;
    WORD map = 0;
    bool atBase = false;
    WORD point[2] = {0, 0};
};

// The attacks of the phase: against a base, a fleet and a squadron, by day 4-6 and by night 7-9.
bool isPhaseAttack(BYTE action, bool night) {
    return night ? action >= 7 && action <= 9 : action >= 4 && action <= 6;
}

BYTE fightingWork(bool night) {
    return night ? kNightFought : kDayFought;
}

void splitPoint(DWORD packed, WORD* point) {
    point[0] = LOWORD(packed);
    point[1] = HIWORD(packed);
}

// A base target: not one a division marches on through a storm, and unowned or held by an enemy
// of the attacker. The battle is fought on the base's map with its buildings.
bool aimAtBase(WORD country, WORD troop, Battle& battle) {
    const WORD base = battle.target;
    // The target comes from a saved game: a base the scenario does not have is no battle.
    if (base >= getSDnumBase()) return false;
    getBDposition(base, battle.point);
    WORD at[2] = {battle.point[0], battle.point[1]};
    if (getUDtype(getTDnoUnit(country, troop)) == kDivisionKind && getWeatherAt(at) == kStormWeather)
        return false;
    const BYTE owner = getBDnoCountry(base);
    if (owner != kNoOwner && getCDdiplo(country, owner) != kRelationWar) return false;
    battle.atBase = true;
    battle.map = getBDnoMap(base);
    setUDselBase(static_cast<BYTE>(base + 1));
    setUDfGlobal(ProgressFlag::BaseBattle);
    setUDfGlobal(ProgressFlag::BaseBattleStart);
    const WORD tank = searchBdDkind(base, BuildingKind::FuelTank);
    if (tank != kNoBuilding) setUDbattleWord(getBdDendurance(base, tank));
    return true;
}

// A fleet or squadron target: still there, at sea, and its flagship not yet in a battle of this
// phase. The battle is fought where it is, on map 0.
bool aimAtUnit(bool fleet, bool night, Battle& battle) {
    const WORD country = static_cast<WORD>(battle.target >> 12);
    const WORD number = static_cast<WORD>(battle.target & 0x0FFF);
    DWORD position = 0;
    WORD flagship = 0;
    if (fleet) {
        if (checkFDexistence(country, number) != 1 || checkFDstay(country, number) == 1) return false;
        flagship = getCpDnoFlagship(country, getFDnoFlagship(country, number));
        getFDposition(country, number, &position);
    } else {
        if (checkCpDexistence(country, number) != 1 || checkCpDstay(country, number) == 1) return false;
        flagship = getCpDnoFlagship(country, number);
        getCpDposition(country, number, &position);
    }
    if (getTDwWork(country, flagship) == fightingWork(night)) return false;
    splitPoint(position, battle.point);
    battle.map = 0;
    setUDselBase(0);
    resetUDfGlobal(ProgressFlag::BaseBattle);
    resetUDfGlobal(ProgressFlag::BaseBattleStart);
    return true;
}

// The attack of the troop that the phase starts a battle for, or false.
bool findAttack(WORD country, WORD troop, bool night, Battle& battle) {
    if (checkTDexistence(country, troop) != 1 || getTDtype(country, troop) == kNoSquadronType) return false;
    const BYTE work = getTDwWork(country, troop);
    if (work == kDayFought || work == kNightFought) return false;
    const BYTE action = getTDstrAction(country, troop);
    if (!isPhaseAttack(action, night)) return false;
    battle.action = action;
    battle.target = getTDstrActionTarget(country, troop);
    switch (action) {
    case 4:
    case 7:
        return aimAtBase(country, troop, battle);
    case 5:
    case 8:
        return aimAtUnit(true, night, battle);
    default:
        return aimAtUnit(false, night, battle);
    }
}

// A base that changed hands may have been its owner's last hold: true when the game ended.
bool countryFallEndsGame() {
    const BaseCapture capture = gCalls.getBattleBaseCapture();
    // The country that lost the base is the one that may have fallen, to the one that took it.
    if (capture.changed != 1 || gCalls.judgeCountryFall(capture.formerOwner, capture.newOwner) != 1)
        return false;
    gCalls.judgeGameEnd();
    return gameOver();
}

enum class Outcome { Settled, Fought, GameOver };

Outcome fight(WORD country, const Battle& battle, bool night) {
    WORD at[2] = {battle.point[0], battle.point[1]};
    startTacticalBattle(battle.map, getWeatherAt(at), night ? 1 : 0);
    if (battle.atBase && battle.map != 0) placeBdD(battle.target);
    const int result = gCalls.setupTacticalBattle(battle.action, battle.target);
    if (result == 2) {
        gCalls.showBattleNotice();
        resetUDfGlobal(ProgressFlag::BaseBattleStart);
        gCalls.runEventsByTrigger(EventTrigger::AfterBattle);
        if (gameOver() || countryFallEndsGame()) return Outcome::GameOver;
        return Outcome::Settled;
    }
    if (gCalls.showBattleChoice(static_cast<DWORD>(result), country) == 1) {
        gCalls.showBattleOccurredReport(mainWindow(), getUDselBase(), battle.point);
        postModeChange(2, 0);
        return Outcome::Fought;
    }
    gCalls.showBattleNotice();
    gCalls.reportAdmiralFate();
    if (gameOver()) return Outcome::GameOver;
    // The player's results first, then the player's losses.
    gCalls.showBattleResultReport(mainWindow(), 1);
    gCalls.showBattleResultReport(mainWindow(), 0);
    gCalls.runEventsByTrigger(EventTrigger::AfterBattle);
    if (gameOver() || countryFallEndsGame()) return Outcome::GameOver;
    return Outcome::Settled;
}

} // namespace

int findStrBattles() {
    if (checkUDfGlobal(ProgressFlag::JudgeBeforeBattles) != 0) {
        gCalls.judgeGameEnd();
        if (gameOver()) return 1;
    }
    const bool night = getUDdayStep() == kNightBattleStep;
    WORD firstCountry = 0;
    WORD firstTroop = 0;
    getUDbattleScanPos(&firstCountry, &firstTroop);
    // Only the countries the scenario plays have troops.
    const WORD countries = std::min<WORD>(kMaxCountries, getSDnumCountry());
    for (WORD country = firstCountry; country < countries; ++country) {
        const WORD troops = getMaxTroop(country);
        // Only a troop that exists can attack (findAttack asks again).
        for (WORD troop = nextExistingTroop(country, country == firstCountry ? firstTroop : 0);
             troop < troops; troop = nextExistingTroop(country, static_cast<WORD>(troop + 1))) {
            // Nearly every troop has no attack of the phase: its action byte, read from the record
            // where the record is in range, turns it away before findAttack's questions (which
            // would turn it away too, changing nothing).
            if (const BYTE* record = troopRecordInRange(country, troop);
                record != nullptr &&
                !isPhaseAttack(static_cast<BYTE>(record[troop_field::kAction] & 0x7F), night))
                continue;
            Battle battle;
            if (!findAttack(country, troop, night, battle)) continue;
            // The return from a battle fought on the map scans on from the next troop: this one's
            // attack is done even when the battle could not take it in and it carries no work value.
            setUDbattleScanPos(country, static_cast<WORD>(troop + 1));
            if (fight(country, battle, night) != Outcome::Settled) return 1;
        }
    }
    PostMessageA(mainWindow(), kMsgDayTimer, 0, 0);
    return 1;
}

void setBattleFinderCallsForTest(const BattleFinderCalls* calls) {
    gCalls = calls ? *calls : kRealCalls;
}

const BattleFinderCalls& realBattleFinderCalls() {
    return kRealCalls;
}
