#include "tactics/battle_clock.h"

#include <algorithm>
#include <array>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/random.h"
#include "strategy/unit_moves.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_panels.h"
#include "tactics/delegated_battles.h"

namespace {

// A battle starts at 10:00 by day and 22:00 by night and runs out four hours later.
constexpr int kDayStartHour = 10;
constexpr int kNightStartHour = 22;
constexpr int kBattleHours = 4;

constexpr BYTE kEngineDamage = 0x20;
constexpr WORD kFireDamage = 5;
constexpr int kSpeedLossCap = 200;
// Crews do not lose heart below this.
constexpr BYTE kMoraleFloor = 10;

// A base stands while one of these is not broken.
constexpr std::array<BuildingKind, 3> kKeyBuildingKinds = {BuildingKind::Headquarters,
                                                           BuildingKind::SpecialWorks, BuildingKind::Lock};

// The clock's milestones; 1 when time has run out (the player has been told).
bool clockRunsOut() {
    GameDate date{};
    getUDdate(&date);
    const int start = checkNightBattle() != 0 ? kNightStartHour : kDayStartHour;
    if (date.hour == start && date.minute == 30) resetUDfGlobal(ProgressFlag::BaseBattleStart);
    if (date.hour == start + 1 && date.minute == 0) resetUDfGlobal(ProgressFlag::BaseBattle);
    if (date.hour != (start + kBattleHours) % 24 || checkUDfGlobal(ProgressFlag::Exercise) != 0) return false;
    NoticeDesc notice{-1, -1, 0, sj("戦闘作戦時間が経過しました"), kDialogText, kDialogPanel, 1};
    showNotice(mainWindow(), &notice);
    return true;
}

struct Presence {
    std::array<bool, kMaxCountries> present{};
    bool playerDivisions = false; // the player has divisions on the map
    bool playerLanded = false;    // one of them is ashore (not carried)
};

Presence takePresence() {
    Presence p;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD country = 0;
        WORD troop = 0;
        getTTTtroop(i, &country, &troop);
        if (country >= kMaxCountries) continue;
        const bool entered = checkTDenter(country, troop) != 0;
        if (!entered && checkTDnonEnter(country, troop) == 0) continue;
        p.present[country] = true;
        if (country != 0 || !entered || getUDtype(getTDnoUnit(country, troop)) != kDivisionKind) continue;
        p.playerDivisions = true;
        if (checkTDfCarry(country, troop) == 0) p.playerLanded = true;
    }
    return p;
}

bool keyBuildingStands(WORD base) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDenter(base, b) == 0 || checkBdDbreak(base, b) != 0) continue;
        const BuildingKind kind = getBdDkind(base, b);
        if (std::find(kKeyBuildingKinds.begin(), kKeyBuildingKinds.end(), kind) != kKeyBuildingKinds.end())
            return true;
    }
    return false;
}

bool atWar(WORD a, WORD b) {
    return getCDdiplo(a, b) == kRelationWar;
}

// 1 when the crew masters the damage: r against a quarter of the morale.
bool moraleHolds(BYTE morale) {
    return getRandomRange(0, 99) <= morale / 4;
}

// The spread of the troop's damage for one turn; nothing more once the fire has destroyed it.
void updateTroop(WORD country, WORD troop) {
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    bool worsened = false;
    BYTE morale = 0;
    if (checkTDstatusDamage(country, troop, kDamageFire) != 0) {
        if (applyTroopDamage(country, troop, 0, kFireDamage) == 0) return;
        if (isSurfaceKind(kind)) {
            if (applyTroopDamage(country, troop, 1, kFireDamage) == 0) return;
            if (applyTroopDamage(country, troop, 4, kFireDamage) == 0) return;
        }
        morale = getTDmorale(country, troop);
        if (!moraleHolds(morale)) {
            worsened = true;
        } else {
            resetTDstatusDamage(country, troop, kDamageFire);
            WORD at[2] = {0, 0};
            getTDposition(country, troop, at);
            setMCredrowAround(at[0], at[1]);
        }
    }
    if (checkTDstatusDamage(country, troop, kDamageFlooding) != 0) {
        const BYTE loss = getTDdecSpeed(country, troop);
        if (loss < kSpeedLossCap) setTDdecSpeed(country, troop, static_cast<BYTE>(loss + 1));
        const BYTE type = getTDtype(country, troop);
        if (type == kAboardType || type == kAtBaseType)
            adjustTDspeed(country, troop);
        else
            updateCpDspeedOnDamage(country, troop);
        morale = getTDmorale(country, troop);
        if (!moraleHolds(morale))
            worsened = true;
        else
            resetTDstatusDamage(country, troop, kDamageFlooding);
    }
    if (checkTDstatusDamage(country, troop, kEngineDamage) != 0) {
        const BYTE loss = getTDdecSpeed2(country, troop);
        const int step = getUDshift(getTDnoUnit(country, troop)) == 0 ? 5 : 1;
        if (loss < kSpeedLossCap)
            setTDdecSpeed2(country, troop, static_cast<BYTE>(std::min(loss + step, kSpeedLossCap)));
        morale = getTDmorale(country, troop);
        // A failed test leaves the engine as it is: it does not shake the crew.
        if (moraleHolds(morale)) resetTDstatusDamage(country, troop, kEngineDamage);
    }
    if (worsened && morale > kMoraleFloor) setTDmorale(country, troop, static_cast<BYTE>(morale - 1));
}

} // namespace

int checkBattleEnd() {
    if (clockRunsOut()) return 1;
    const Presence p = takePresence();
    if (!p.present[0]) {
        runAutoCombat(0);
        return 1;
    }
    const bool baseBattle = isBaseBattle();
    const WORD base = baseBattle ? getBattleBase() : 0;
    const BYTE owner = baseBattle ? getBDnoCountry(base) : kNoOwner;
    bool hostileBase = false;
    if (baseBattle && checkUDfGlobal(ProgressFlag::Surrender) == 0 && owner != 0 &&
        (owner >= kMaxCountries || getCDdiplo(0, owner) != kRelationAlliance)) {
        hostileBase = true;
        if (keyBuildingStands(base)) return 0;
    }
    for (WORD i = 0; i < kMaxCountries; ++i)
        for (WORD j = static_cast<WORD>(i + 1); j < kMaxCountries; ++j)
            if (p.present[i] && p.present[j] && atWar(i, j)) return 0;
    if (baseBattle && owner < kMaxCountries && getCDdiplo(0, owner) == kRelationAlliance)
        for (WORD c = 0; c < kMaxCountries; ++c)
            if (c != owner && p.present[c] && atWar(c, owner)) return 0;
    // The player's landing force is still aboard: the assault on the base has not begun.
    if (hostileBase && p.playerDivisions && !p.playerLanded) return 0;
    return 1;
}

void updateTacTroopsPerTurn() {
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD country = 0;
        WORD troop = 0;
        getTTTtroop(i, &country, &troop);
        if (checkTDenter(country, troop) == 0 || checkTDfCarry(country, troop) != 0) continue;
        // A troop the fire destroyed has nothing left to update; the troops after it still burn
        // and flood this turn.
        updateTroop(country, troop);
    }
}

void requestTacBreak() {
    setUserBreak(1);
    setTacInfoProgressRed();
}
