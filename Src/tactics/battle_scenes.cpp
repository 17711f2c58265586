/*
 * Holds the battle's scene memory and plays the spoken scenes. Fleet strength is counted per fleet
 * from the tactical troop table: only the given country's ships that take part and ride on no
 * carrier, grouped by their squadron's fleet. resetSpecialScenes has to run at battle start so
 * that showRetreatCall can compare the present counts with the starting ones. Every line goes
 * through speakSceneLine, which uses the commander's portrait when there is one. The disc sighting
 * is gated by two progress flags, so each sighting plays once in the campaign.
 */
#include "tactics/battle_scenes.h"

#include "Class/window_handles.h"
#include "data/battle_movies.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "strategy/event_messages.h"

namespace {

// The map mark of the disc aircraft's unit types.
constexpr WORD kDiscCountry = 3;
// Second status bit of a troop that takes part in the battle without being entered on the map.
constexpr BYTE kStatus2Fighting = 0x10;

// A fleet this large at the start that is cut down to a handful of small ships calls the retreat.
constexpr BYTE kRetreatFleetSize = 10;
constexpr BYTE kRetreatLeft = 6;

// Indexed by the SceneSlot values 1 to 6; entry 0 is named by no slot.
constexpr int kSceneSlots = 7;
std::array<WORD, kSceneSlots> gScenes{};
FleetStrength gStartStrength{};
// Non-zero once the retreat call has played in this battle; resetSpecialScenes clears it.
DWORD gRetreatShown = 0;

// At a new game every entry reads as no country, and the starting strength and the retreat mark
// are cleared.
const StateReset kStateReset(ResetStage::Game, [] {
    gScenes.fill(kNoSceneCountry);
    gStartStrength = {};
    gRetreatShown = 0;
});

// One heading for each country 0 to 9; a higher number gives nullptr as the dialog heading.
const char* soldierLabel(WORD country) {
    static const char* const kLabels[] = {"日本兵",     "アメリカ兵", "イギリス兵",       "ドイツ兵",
                                          "ソビエト兵", "オランダ兵", "オーストラリア兵", "タイ兵",
                                          "インド兵",   "中国兵"};
    return country < std::size(kLabels) ? sj(kLabels[country]) : nullptr;
}

// A troop counts when it was entered on the map or when it carries the fighting bit in its second
// status.
bool takesPart(WORD country, WORD troop) {
    return checkTDenter(country, troop) != 0 || (getTDstatus2(country, troop) & kStatus2Fighting) != 0;
}

// The fleet a ship's squadron serves in, kNoFleet for none.
WORD fleetOfShip(WORD country, WORD troop) {
    // Only major powers' ships have squadrons; a squadron number at or past kSquadronsPerPower is
    // treated as none.
    if (country >= kMajorPowerCount || !isShipKind(getUDtype(getTDnoUnit(country, troop)))) return kNoFleet;
    const WORD corps = getTDnoCorps(country, troop);
    if (corps >= kSquadronsPerPower) return kNoFleet;
    // A squadron outside every fleet carries 96 or more here: it has no row.
    const WORD fleet = getCpDnoFleet(country, corps);
    return fleet < kNoFleet ? fleet : kNoFleet;
}

// Every ship adds to total, even one whose movie class is none of the five counted, so total can
// exceed the sum of the class counts.
void countShip(FleetStrengthRow& row, BYTE movieClass) {
    ++row.total;
    switch (movieClass) {
    case kMovieCarrier:
        ++row.carriers;
        break;
    case kMovieBattleship:
        ++row.battleships;
        break;
    case kMovieCruiser:
        ++row.cruisers;
        break;
    case kMovieDestroyer:
        ++row.destroyers;
        break;
    case kMovieTransport:
        ++row.transports;
        break;
    default:
        break;
    }
}

const char* const kRetreatLines[] = {
    "「いかん！このままでは全滅する！全艦この海域から離脱せよ！」",
    "「まずいぞ、形勢が不利だ！全艦離脱せよっ！」",
    "「だ、脱出しろっ！この海域からっ！早くっ！！」",
    "「やむをえん。全艦、この海域から離脱せよ。」",
};

} // namespace

WORD getSceneCountry(SceneSlot slot) {
    return gScenes[static_cast<std::size_t>(slot)];
}

void setSceneCountry(SceneSlot slot, WORD country) {
    gScenes[static_cast<std::size_t>(slot)] = country;
}

// Rows start empty on each call. The admiral is rewritten for each ship counted, so a fleet with
// no ship left keeps admiral 0.
void countFleetStrength(WORD country, FleetStrength& rows) {
    rows = {};
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (c != country || !takesPart(c, t) || getTDnoCarrier(c, t) != 0) continue;
        const WORD fleet = fleetOfShip(c, t);
        if (fleet == kNoFleet) continue;
        FleetStrengthRow& row = rows[fleet];
        row.admiral = getFDnoAdmiral(c, fleet);
        countShip(row, getUDmovieClass(getTDnoUnit(c, t)));
    }
}

// The stored value is the commander number + 1: stored 5 gives speaker 4, and stored 0 gives
// kNoSceneSpeaker.
WORD getTDadmiral(WORD country, WORD troop) {
    const WORD fleet = fleetOfShip(country, troop);
    if (fleet == kNoFleet) return kNoSceneSpeaker;
    const BYTE admiral = getFDnoAdmiral(country, fleet);
    return admiral == 0 ? kNoSceneSpeaker : static_cast<WORD>(admiral - 1);
}

void speakSceneLine(WORD country, WORD speaker, const char* text) {
    if (speaker != kNoSceneSpeaker)
        showPortraitMessageEx(mainWindow(), 0, 0, speaker, sj(text), 1);
    else
        showMessageDialog(mainWindow(), soldierLabel(country), sj(text));
}

// The starting strength is always the player's (country 0), which is what showRetreatCall compares
// against.
void resetSpecialScenes() {
    gScenes.fill(kNoSceneCountry);
    gRetreatShown = 0;
    countFleetStrength(0, gStartStrength);
}

// A fleet qualifies when it started with at least 10 ships, still has a commander and has at most
// 6 ships left, all destroyers or transports. For example, 12 at the start and now 4 destroyers
// and 2 transports calls the retreat; 5 ships including a cruiser do not. The first fleet that
// qualifies speaks, and the check at the top of the loop stops the rest.
void showRetreatCall() {
    FleetStrength now{};
    countFleetStrength(0, now);
    for (WORD fleet = 0; fleet < kFleetStrengthRows; ++fleet) {
        const FleetStrengthRow& row = now[fleet];
        if (gRetreatShown != 0) return;
        if (gStartStrength[fleet].total < kRetreatFleetSize || row.admiral == 0 || row.total > kRetreatLeft)
            continue;
        if (row.total != row.destroyers + row.transports) continue;
        // The bounds 0 and size - 1 pick one of the four lines at random.
        const int line = getRandomRange(0, static_cast<int>(std::size(kRetreatLines)) - 1);
        speakSceneLine(0, static_cast<WORD>(row.admiral - 1), kRetreatLines[line]);
        gRetreatShown = 1;
    }
}

// Plays only while neither sighting flag is set and country 0 is at war with country 3. The
// speaker is the commander of the first entered player troop whose fleet has one; without such a
// troop it stays none.
void checkDiscAircraftSighting() {
    if (checkUDfGlobal(ProgressFlag::DiscSeenByEnemy) != 0 ||
        checkUDfGlobal(ProgressFlag::DiscSeenByPlayer) != 0)
        return;
    if (getCDdiplo(0, kDiscCountry) != kRelationWar) return;
    bool discs = false;
    bool player = false;
    WORD speaker = kNoSceneSpeaker;
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (checkTDenter(c, t) == 0) continue;
        if (c == kDiscCountry && getUDnoMark(getTDnoUnit(c, t)) == kDiscAircraftMark) discs = true;
        if (c == 0) {
            player = true;
            if (speaker == kNoSceneSpeaker) speaker = getTDadmiral(c, t);
        }
    }
    // Both sides must have entered troops: a disc-marked unit of country 3 and any troop of the
    // player.
    if (discs && player) showDiscAircraftSighting(kDiscCountry, 0, speaker);
}

// For country 3 both flags are checked and DiscSeenByPlayer is set; for country 0 only its own
// flag is checked and set; any other country plays nothing. seenBy is recorded in the matching
// scene slot.
void showDiscAircraftSighting(WORD country, WORD seenBy, WORD speaker) {
    if (country == kDiscCountry) {
        if (checkUDfGlobal(ProgressFlag::DiscSeenByPlayer) != 0 ||
            checkUDfGlobal(ProgressFlag::DiscSeenByEnemy) != 0)
            return;
        setSceneCountry(SceneSlot::DiscSeenByPlayer, seenBy);
        setUDfGlobal(ProgressFlag::DiscSeenByPlayer);
        speakSceneLine(seenBy, speaker,
                       "「な、何だ？　あの皿のような飛行物体は？　ものすごい速さで接近してくるぞ！」");
    } else if (country == 0) {
        if (checkUDfGlobal(ProgressFlag::DiscSeenByEnemy) != 0) return;
        setSceneCountry(SceneSlot::DiscSeenByEnemy, seenBy);
        setUDfGlobal(ProgressFlag::DiscSeenByEnemy);
        speakSceneLine(seenBy, speaker, "「な、何だ？　あの皿のような飛行物体は？」");
    }
}
