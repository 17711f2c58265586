/*
 * Carries out surrender in battle, in either direction. Both directions end in
 * surrenderBattleTroops. That function removes every existing troop of the surrendering country
 * listed in the tactical troop table and pays the receiver. Which troops count as being in the
 * battle, which fleets belong to the story's commanders, and the dialog texts are worked out by
 * the helpers in the anonymous namespace. Progress flags and the capture receiver are set before
 * the troops are removed, because the commander checks need the troops still present.
 */
#include "nations/battle_surrender.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "nations/national_affairs.h"
#include "platform/sys/cp932.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/random.h"
#include "shell/window_registry.h"
#include "strategy/command_bar.h"
#include "tactics/battle_aftermath.h"
#include "tactics/tactical_ground_orders.h"

namespace {

// The story's commanders whose fleets in the battle mark an accepted demand: A of the player's
// side, B and E of country 1 (event reference places).
constexpr int kCommanderA = 2;
constexpr int kCommanderB = 3;
constexpr int kCommanderE = 5;
constexpr WORD kShipsTakenDate = 3;
constexpr BYTE kTakenShipKind = 0x80;
constexpr BYTE kCommanderCaptured = 4;
constexpr BYTE kMoraleLimit = 99;
constexpr BYTE kRefusalMorale = 5;
constexpr std::size_t kCountryNameBytes = 16;
// The menus and notices of the surrender stand below the command bar.
constexpr int kMenuX = 208;
constexpr int kMenuY = kCommandBarHeight; // just below the command bar, clear of 再開
constexpr std::int16_t kNoticeY = 142;

// A troop of the battle that has entered the map or is still to enter it.
bool inBattle(WORD country, WORD troop) {
    return checkTDenter(country, troop) == 1 || checkTDnonEnter(country, troop) == 1;
}

// Visits every index of the tactical troop table in order, handing the visitor that entry's
// country and troop numbers.
template <typename Visit> void forEachBattleTroop(Visit visit) {
    const WORD n = getTTTtroopCount();
    for (WORD i = 0; i < n; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        visit(c, t);
    }
}

void centredNotice(HWND parent, const char* text) {
    NoticeDesc notice{-1, kNoticeY, 0, text, kDialogText, kDialogPanel, 1};
    showNotice(parent, &notice);
}

// The question with the country's name in the text (a cp932 format with one %s).
int askAbout(HWND parent, const char* format, WORD country) {
    // The buffer is one byte longer than the name field and starts zeroed, so the text is always
    // terminated, even when all 16 bytes are used. A missing field leaves the name empty.
    char name[kCountryNameBytes + 1] = {};
    if (const BYTE* field = pgetCDnameCountry(country)) std::memcpy(name, field, kCountryNameBytes);
    char text[128];
    std::snprintf(text, sizeof text, format, name);
    YesNoDesc ask{-1, kNoticeY, 0, text, kDialogText, kDialogPanel};
    return confirmYesNo(parent, &ask);
}

// The fleet the troop's squadron belongs to, kNoFleet for none.
WORD fleetOf(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    // A corps number out of range yields kNoFleet.
    if (corps >= kSquadronsPerPower) return kNoFleet;
    return getCpDnoFleet(country, corps);
}

// Whether the fleet is the one the story's commander (by reference place) leads.
bool ledBy(WORD fleet, int reference) {
    const BYTE commander = getCommanderRef(reference);
    // False when the fleet is kNoFleet or the story has no commander at that reference place.
    return fleet < kNoFleet && commander != kNoCommanderRef && searchADnoFleet(commander) == fleet;
}

void setCaptureFlag(BYTE receiver) {
    setUDfGlobal(ProgressFlag::Surrender);
    setBattleCaptureReceiver(receiver);
}

bool battleBaseOf(WORD country) {
    return isBaseBattle() && getBDnoCountry(getBattleBase()) == country;
}

} // namespace

std::vector<WORD> listSurrenderCountries() {
    // A country with many troops is marked once. Country 0 is never listed, because the loop below
    // starts at 1.
    std::array<bool, kMaxCountries> present{};
    forEachBattleTroop([&present](WORD c, WORD t) {
        if (c < kMaxCountries && inBattle(c, t)) present[c] = true;
    });
    std::vector<WORD> countries;
    for (WORD c = 1; c < kMaxCountries; ++c)
        if (present[c] && getCDdiplo(0, c) == kRelationWar) countries.push_back(c);
    return countries;
}

int selectSurrenderMenu(HWND window) {
    const int item = selectTextMenu(window, kMenuX, kMenuY, {"降伏勧告", "降伏打診"}, 8);
    // Returns -1 when the popup is dismissed, and 0 when there is no enemy or the flag menu is
    // dismissed.
    if (item < 0) return -1;
    const std::vector<WORD> countries = listSurrenderCountries();
    if (countries.empty()) {
        centredNotice(window, sj("敵部隊がいません"));
        return 0;
    }
    const int country = selectCountryByFlag(window, countries);
    if (country < 0) return 0;
    const WORD c = static_cast<WORD>(country);
    return item == 0 ? demandBattleSurrender(window, c) : soundOutBattleSurrender(window, c);
}

int demandBattleSurrender(HWND parent, WORD country) {
    if (askAbout(parent, sj("%sに降伏を勧告しますか"), country) != 1) return 0;
    DWORD count = 0, morale = 0;
    bool a = false, b = false, e = false;
    WORD taken = 0;
    // The troop count and morale cover only the target country's troops. The commander and
    // captured-ship checks look at ships of every country in the battle.
    forEachBattleTroop([&](WORD c, WORD t) {
        if (!inBattle(c, t)) return;
        if (c == country) {
            ++count;
            morale += getTDmorale(c, t);
        }
        const BYTE kind = getUDtype(getTDnoUnit(c, t));
        if (!isShipKind(kind)) return;
        const WORD fleet = fleetOf(c, t);
        if (c == 0 && ledBy(fleet, kCommanderA)) a = true;
        if (c == 1 && ledBy(fleet, kCommanderB)) b = true;
        if (c == 1 && ledBy(fleet, kCommanderE)) {
            e = true;
            if (kind == kTakenShipKind) ++taken;
        }
    });
    // Dividing by at least 1 means a country with no troops averages 0. An average of 0 skips the
    // roll, so the demand is accepted.
    const DWORD average = morale / std::max<DWORD>(count, 1);
    if (average != 0) {
        // The acceptance chance in percent falls as morale rises. An average of 73 gives (100 -
        // 73) / 10 = 2, so only a roll below 2 accepts. An average of 5 gives 9. An average of 100
        // or more gives 0.
        const int chance = static_cast<int>((100 - std::min<DWORD>(average, 100)) / 10);
        // The developer's key makes every demand succeed; without developer mode it is no key.
        if (getRandomRange(0, 99) >= chance && checkOverrideKey() == 0) {
            centredNotice(parent, sj("敵は受け入れませんでした"));
            forEachBattleTroop([country](WORD c, WORD t) {
                if (c != country || checkTDenter(c, t) != 1) return;
                // Only troops already on the map gain morale: each gains 5, capped at 99.
                const int raised = std::min<int>(getTDmorale(c, t) + kRefusalMorale, kMoraleLimit);
                setTDmorale(c, t, static_cast<BYTE>(raised));
            });
            return 0;
        }
    }
    // When the battle is at the target country's own base, the player, receiver 0, is recorded as
    // taking it.
    if (battleBaseOf(country)) setCaptureFlag(0);
    centredNotice(parent, sj("敵は受け入れました"));
    if (country == 1 && a && b) setUDfGlobal(ProgressFlag::BothAdmiralsAtSurrender);
    if (country == 1 && e && taken != 0) {
        setUDfGlobal(ProgressFlag::ShipsTaken);
        GameDate today{};
        getUDdate(&today);
        // The number of taken ships is stored in the minute field of the special date, capped at
        // 255.
        today.minute = static_cast<std::uint8_t>(std::min<WORD>(taken, 0xFF));
        setUDspecialDate(kShipsTakenDate, &today);
    }
    surrenderBattleTroops(country, 0);
    return 1;
}

int soundOutBattleSurrender(HWND parent, WORD country) {
    if (askAbout(parent, sj("%sに降伏を打診しますか"), country) != 1) return 0;
    // When the battle is at the player's base, the receiving country takes it.
    if (battleBaseOf(0)) setCaptureFlag(static_cast<BYTE>(country));
    surrenderBattleTroops(0, country);
    return 1;
}

void surrenderBattleTroops(WORD country, WORD receiver) {
    DWORD points = 0;
    forEachBattleTroop([&](WORD c, WORD t) {
        if (c != country || checkTDexistence(c, t) != 1) return;
        const WORD unit = getTDnoUnit(c, t);
        const BYTE kind = getUDtype(unit);
        // Counts every unit's points whatever its kind. The loss is the division's endurance for
        // divisions and the troop count for anything else.
        points += getUDnCPoint(unit);
        addUDlossCount(c, kind, kind == kDivisionKind ? getTDendurance(c, t, 0) : getTDnum(c, t));
        // The fleet's admiral is read before the troop goes: an emptied fleet may go with it.
        const WORD fleet = isShipKind(kind) ? fleetOf(c, t) : kNoFleet;
        const BYTE admiral = fleet < kNoFleet ? getFDnoAdmiral(c, fleet) : BYTE{0};
        killTroopData(c, t, 1);
        // The admiral number is stored one higher than the commander number, and 0 means none.
        if (admiral != 0) setADstatus(static_cast<WORD>(admiral - 1), kCommanderCaptured);
    });
    // Only a major power gains points: a fifth of them, rounded down. For example, 2400 points
    // gives 480. Any other receiver gains nothing.
    if (receiver < kMajorPowerCount) setCDcPoint(receiver, getCDcPoint(receiver) + points / 5);
}
