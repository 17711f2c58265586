/*
 * Runs the dated and flag-driven events of each day, keeping its state in the global progress
 * flags, the special dates and the base, building, troop and country tables. On 1 January
 * doEarthquakeEvent draws a home and a foreign quake date for the year; on later days each date
 * that matches today shakes a base, which damages its buildings and the aircraft stationed there.
 * checkCDdefection moves deeply hostile neutrals into alliance with country 1. doDailyEventEffects
 * acts on flags set elsewhere: it reinforces named bases, repairs the canal base a share per day,
 * withholds one ship type and bases a one-day bomber raid.
 */
#include "flow/daily_events.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "shell/text_cutting.h"
#include "strategy/event_messages.h"
#include "tactics/attack_resolution.h"

namespace {

// The special date of the foreign earthquake (ProgressFlag::ForeignQuakeOdd: drawn odd).
constexpr WORD kForeignQuakeDate = 7;
constexpr int kDaysInDraw = 365;
constexpr int kHomeSpeaker = 33;
constexpr int kForeignSpeaker = 29;
constexpr int kQuakeColumns = 40;

constexpr std::array<const char*, 5> kHomeQuakeBases = {"TKY", "KRE", "NGY", "MRK", "SPR"};

// reinforceBuildings adds 3,000 to a building's maximum endurance, capped at 12,500: 11,000
// becomes 12,500.
constexpr WORD kRepairBonus = 3000;
constexpr WORD kRepairCap = 12500;
constexpr std::array<const char*, 6> kWestCoastBases = {"ANC", "VCV", "STL", "LOS", "SDG", "SFC"};
constexpr std::array<const char*, 35> kCityCodes = {
    "PNM", "SDC", "PTL", "OTW", "CCG", "STD", "MMS", "STL", "MTA", "ANC", "MNG", "ATL",
    "MPS", "NYK", "EPS", "GML", "IDP", "VCV", "WST", "STT", "CDB", "OKL", "REG", "PHS",
    "LOS", "MTR", "BSC", "WPG", "SFC", "NOL", "HST", "DVR", "CGR", "WRV", "SLC"};

// A type whose entry is set to 60,000 s-points is held back while country 0 has fewer than 600.
constexpr WORD kFujiEntry = 60000;
constexpr WORD kFujiSPointLimit = 600;

constexpr int kRaidBombers = 5;
constexpr BYTE kRaidStrength = 10;

// Base name fields are fixed-width and not terminated, so they are read over kBaseNameBytes.
std::string fixedName(const BYTE* field) {
    return nameFieldText(field, static_cast<int>(kBaseNameBytes));
}

// Only the first three bytes of the base name are compared; a missing base never matches.
bool codeIs(WORD base, const char* code) {
    const BYTE* name = pgetBDnamebase(base);
    return name != nullptr && std::memcmp(name, code, 3) == 0;
}

// The scenario's country count is capped so that the loops stay inside the country tables.
WORD liveCountries() {
    return std::min<WORD>(getSDnumCountry(), kMaxCountries);
}

// Air kind 0 units at the base of every country not at war with its owner take the loss, as a
// delegated battle would deal it.
void damageStationedAircraft(WORD base, BYTE owner, WORD loss) {
    std::vector<WORD> keys(kTroopListCapacity);
    // The flag stays at 1 only while this event's damage is applied. The owner's own units are
    // always hit; other countries are hit unless at war with the owner.
    gSilentResolution = 1;
    for (WORD c = 0; c < liveCountries(); ++c) {
        if (c != owner && getCDdiplo(owner, c) == kRelationWar) continue;
        const int n = getTDlistAirKind0AtBase(c, base, keys);
        for (int i = 0; i < n; ++i)
            applyTroopDamage(c, unitKeyIndex(keys[static_cast<std::size_t>(i)]), 0, loss);
    }
    gSilentResolution = 0;
}

// The loss is endurance × percent / 100 in int arithmetic: 800 at 15% loses 120, leaving 680. A
// building that holds aircraft passes the same loss to the aircraft at the base, but only when the
// base has an owner.
void damageBuildings(WORD base, int percent) {
    if (percent == 0) return;
    const BYTE owner = getBDnoCountry(base);
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDexisntece(base, b) != 1) continue;
        const WORD endurance = getBdDendurance(base, b);
        const auto loss = static_cast<WORD>(endurance * percent / 100);
        const BuildingKind kind = getBdDkind(base, b);
        if (holdsAircraft(kind) && owner != kNoOwner) damageStationedAircraft(base, owner, loss);
        setBdDendurance(base, b, static_cast<WORD>(endurance - loss));
    }
}

void showQuake(int speaker, const std::string& text) {
    showPortraitMessageWide(mainWindow(), 120, 96, kQuakeColumns, -1, speaker, text.c_str());
}

bool isToday(WORD special) {
    GameDate today{};
    GameDate date{};
    getUDdate(&today);
    getUDspecialDate(special, &date);
    return compareGameDates(today, date) == 0;
}

// Each date is a draw of 1-365 days after 1 January of today's year. An odd draw sets its flag,
// and nothing here clears it: a draw of 40 gives a harmless home quake unless the flag was already
// set.
void drawQuakeDays(const GameDate& today) {
    const int first = getRandomRange(1, kDaysInDraw);
    const GameDate home = addDaysToNewYear(today, first);
    setUDspecialDate(kHomeQuakeDate, &home);
    if (first % 2 == 1) setUDfGlobal(ProgressFlag::HomeQuakeHarm);
    const int second = getRandomRange(1, kDaysInDraw);
    const GameDate foreign = addDaysToNewYear(today, second);
    setUDspecialDate(kForeignQuakeDate, &foreign);
    if (second % 2 == 1) setUDfGlobal(ProgressFlag::ForeignQuakeOdd);
}

// The event's base is kept where the battle's is, as its number + 1 (0 is no base).
void recordEventBase(WORD base) {
    // The number + 1 is narrowed to a byte.
    setUDselBase(static_cast<BYTE>(base + 1));
}

// One of the five home bases the scenario holds.
void homeQuake() {
    // Only the listed codes the scenario defines are candidates; with none, no quake happens.
    std::vector<WORD> bases;
    for (const char* code : kHomeQuakeBases) {
        const WORD base = getEventBaseRef(code);
        if (base != kNoBaseRef) bases.push_back(base);
    }
    if (bases.empty()) return;
    const WORD base = bases[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(bases.size()) - 1))];
    recordEventBase(base);
    const bool harm = checkUDfGlobal(ProgressFlag::HomeQuakeHarm) == 1;
    const char* format = harm ? "%s基地で地震により、基地施設に若干の被害がでました。"
                              : "%s基地で地震が発生しましたが、基地施設には被害はありません。";
    std::string text = sj(format);
    // The base name replaces the single placeholder.
    text.replace(text.find("%s"), 2, fixedName(pgetBDnameBase(base)));
    showQuake(kHomeSpeaker, text);
    // A harmful home quake takes 5-20% of each building's endurance.
    if (harm) damageBuildings(base, getRandomRange(5, 20));
}

// A base in play on the map, held by a country other than the player. Base 0 is never drawn.
bool foreignQuakeBase(WORD base) {
    if (checkBDexistence(base) != 1 || checkBDscecret(base) == 1) return false;
    const BYTE owner = getBDnoCountry(base);
    return owner != kNoOwner && owner != 0;
}

void foreignQuake() {
    std::vector<WORD> bases;
    // The search starts at 1, which is why base 0 is never drawn.
    for (WORD b = 1; b < liveBases(); ++b)
        if (foreignQuakeBase(b)) bases.push_back(b);
    if (bases.empty()) return;
    const WORD base = bases[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(bases.size()) - 1))];
    recordEventBase(base);
    // With a draw of 0-25 the loss is 5-30%; above 20 the heavier message is shown: a draw of 18
    // gives 23%.
    const int percent = 5 + getRandomRange(0, 25);
    std::string text = sj(percent < 21 ? "%sの%s基地で地震が発生、基地施設に被害がでたようです。"
                                       : "%sの%s基地で地震が発生、基地施設にかなりの被害がでたようです。");
    // The country name fills the first placeholder and the base name the second, in the order of
    // the format.
    text.replace(text.find("%s"), 2, fixedName(pgetCDnameCountry(getBDnoCountry(base))));
    text.replace(text.find("%s"), 2, fixedName(pgetBDnameBase(base)));
    showQuake(kForeignSpeaker, text);
    damageBuildings(base, percent);
}

// Every existing building of the base strengthened and set to be repaired.
void reinforceBuildings(WORD base) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDexisntece(base, b) != 1) continue;
        setBdDmaxEndu(base, b,
                      static_cast<WORD>(std::min<int>(getBdDmaxEndu(base, b) + kRepairBonus, kRepairCap)));
        resetBdDrepair(base, b);
    }
}

void reinforceWestCoast() {
    for (const char* code : kWestCoastBases) {
        const WORD base = getEventBaseRef(code);
        // Only bases held by country 1 are reinforced.
        if (base != kNoBaseRef && getBDnoCountry(base) == 1) reinforceBuildings(base);
    }
}

// true while a building of the canal still needed repair.
bool repairPanama() {
    // Each damaged building regains maximum × 10 / 65 a day, capped at its maximum: a maximum of
    // 6,500 gains 1,000, so 6,000 becomes 6,500. The day the last building is mended still returns
    // true, so the flag is cleared the next day. A missing base returns false at once.
    const WORD base = getEventBaseRef("PNM");
    if (base == kNoBaseRef) return false;
    bool needed = false;
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDexisntece(base, b) != 1) continue;
        const WORD most = getBdDmaxEndu(base, b);
        const WORD now = getBdDendurance(base, b);
        if (now >= most) continue;
        needed = true;
        setBdDendurance(base, b, static_cast<WORD>(std::min<int>(now + most * 10 / 65, most)));
    }
    return needed;
}

void reinforceCities() {
    // An existing base of country 1 is reinforced when its code is one of the listed cities.
    for (WORD base = 0; base < liveBases(); ++base) {
        if (checkBDexistence(base) != 1 || getBDnoCountry(base) != 1) continue;
        if (std::any_of(kCityCodes.begin(), kCityCodes.end(),
                        [base](const char* c) { return codeIs(base, c); }))
            reinforceBuildings(base);
    }
}

void withholdFuji() {
    // searchUDname gives kUnitTypeCount when no name matches, and then nothing changes.
    const WORD type = searchUDname(sj("富士"));
    if (type < kUnitTypeCount && getCDsPoint(0) < kFujiSPointLimit) setUDnEnter(type, kFujiEntry);
}

bool alliedWithCountry1(BYTE owner) {
    return owner == 1 || (owner != kNoOwner && getCDdiplo(owner, 1) == kRelationAlliance);
}

// An airfield counts only while it exists and is not broken.
bool hasStandingAirfield(WORD base) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (checkBdDexisntece(base, b) == 1 && getBdDkind(base, b) == BuildingKind::Airfield &&
            checkBdDbreak(base, b) == 0)
            return true;
    return false;
}

// Five heavy bombers of country 1 at "KSH", when an ally of it holds the base with a working
// airfield; true when one was made.
bool sendRaid() {
    const WORD base = getEventBaseRef("KSH");
    const WORD type = getB30TypeRef();
    if (base == kNoBaseRef || type == kNoTypeRef) return false;
    if (!alliedWithCountry1(getBDnoCountry(base)) || !hasStandingAirfield(base)) return false;
    bool made = false;
    for (int i = 0; i < kRaidBombers; ++i) {
        // When no troop can be made, the loop stops, and the troops already made stay.
        const WORD troop = newTroopData(1, base, type);
        if (troop == kNoTroopNumber) break;
        setTDnum(1, troop, kRaidStrength);
        // Endurance is the strength times the type's endurance per unit: 10 × 40 = 400.
        setTDendurance(1, troop, 0, static_cast<WORD>(kRaidStrength * getUDendurance(type)));
        setTDtype(1, troop, kAtBaseType);
        made = true;
    }
    return made;
}

void runRaidDates() {
    GameDate today{};
    getUDdate(&today);
    // Once today is past the window end, all three flags are set, and doDailyEventEffects stops
    // calling this. On the raid day a failed raid leaves the flag clear, but the date no longer
    // matches on later days.
    const GameDate windowEnd{17, 4, 30, 0, 0, 0};
    const GameDate raidDay{17, 4, 17, 0, 0, 0};
    if (compareGameDates(today, windowEnd) > 0) {
        setUDfGlobal(ProgressFlag::RaidBombersBased);
        setUDfGlobal(ProgressFlag::SpecialRaidFlown);
        setUDfGlobal(ProgressFlag::RaidEnded);
    } else if (compareGameDates(today, raidDay) == 0 && getCDdiplo(0, 1) == kRelationWar) {
        if (sendRaid()) setUDfGlobal(ProgressFlag::RaidBombersBased);
    }
}

} // namespace

// The year is kept and the date reset to 1 January before the n days are added.
GameDate addDaysToNewYear(const GameDate& date, int n) {
    GameDate out = date;
    out.month = 1;
    out.day = 1;
    addDate(&out, DateSpan{0, 0, n});
    return out;
}

// On 1 January only the draw is made; no quake is checked that day.
void doEarthquakeEvent() {
    GameDate today{};
    getUDdate(&today);
    if (today.month == 1 && today.day == 1) {
        drawQuakeDays(today);
        return;
    }
    // Both quakes happen on a day that matches both dates.
    if (isToday(kHomeQuakeDate)) homeQuake();
    if (isToday(kForeignQuakeDate)) foreignQuake();
}

// Only while countries 0 and 1 are at war. A country in play that is neutral to both and whose
// value toward country 0 is -82 or lower allies with country 1 and with every ally of 1. Alliances
// made earlier in the same pass count for later countries.
void checkCDdefection() {
    if (getCDdiplo(0, 1) != kRelationWar) return;
    const WORD countries = liveCountries();
    for (WORD c = 0; c < countries; ++c) {
        if (checkCDenter(c) != 1 || getCDdiplo(c, 0) != kRelationNeutral ||
            getCDdiplo(c, 1) != kRelationNeutral || getCDconf(c, 0) >= -81)
            continue;
        for (WORD j = 0; j < countries; ++j) {
            if (j != c && j != 1 && getCDdiplo(j, 1) != kRelationAlliance) continue;
            setCDdiplo(c, j, kRelationAlliance);
            setCDdiplo(j, c, kRelationAlliance);
        }
    }
}

// Each one-shot flag is cleared after its action. PanamaRepair stays set while a building still
// needed repair. FujiClassWithheld keeps the withholding to one day.
void doDailyEventEffects() {
    if (checkUDfGlobal(ProgressFlag::WestCoastReinforcement) == 1) {
        reinforceWestCoast();
        resetUDfGlobal(ProgressFlag::WestCoastReinforcement);
    }
    if (checkUDfGlobal(ProgressFlag::PanamaRepair) == 1 && !repairPanama())
        resetUDfGlobal(ProgressFlag::PanamaRepair);
    if (checkUDfGlobal(ProgressFlag::CitiesReinforcement) == 1) {
        reinforceCities();
        resetUDfGlobal(ProgressFlag::CitiesReinforcement);
    }
    if (checkUDfGlobal(ProgressFlag::FujiClassAnnounced) == 1 &&
        checkUDfGlobal(ProgressFlag::FujiClassWithheld) == 0) {
        withholdFuji();
        setUDfGlobal(ProgressFlag::FujiClassWithheld);
    }
    // The raid dates are checked until the bombers are based or the window has passed.
    if (checkUDfGlobal(ProgressFlag::RaidBombersBased) == 0) runRaidDates();
}
