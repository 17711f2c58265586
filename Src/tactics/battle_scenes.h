// The spoken scenes of a tactical battle: the secret weapons, the disc aircraft's sighting and a
// fleet's retreat call. Each scene plays once in the campaign, guarded by its progress flag; what a
// battle saw is kept until the next battle starts, for the leaders' reactions afterwards.
#pragma once

#include <array>

#include "platform/win/types.h"

// A speaker number that stands for none: the line goes out under the soldiers' heading.
inline constexpr WORD kNoSceneSpeaker = 0xFFFF;
// The map mark of the disc aircraft, whose first sighting in a battle plays its scene.
inline constexpr BYTE kDiscAircraftMark = 35;
// A scene-memory entry that no country filled.
inline constexpr WORD kNoSceneCountry = 0xFFFF;

// The scene memory's entries: the country each weapon's shock struck, and who saw whose disc
// aircraft.
enum class SceneSlot : int {
    FirstGun = 1,
    SecondGun = 2,
    Rocket = 3,
    Ray = 4,
    DiscSeenByEnemy = 5,  // country 1 or 2 saw the player's disc aircraft
    DiscSeenByPlayer = 6, // the player saw country 3's
};
WORD getSceneCountry(SceneSlot slot);
void setSceneCountry(SceneSlot slot, WORD country);

// One fleet's ships in the battle. admiral is the commander number + 1, 0 for none.
struct FleetStrengthRow {
    WORD admiral = 0;
    BYTE total = 0;
    BYTE carriers = 0;
    BYTE battleships = 0;
    BYTE cruisers = 0;
    BYTE destroyers = 0;
    BYTE spare = 0; // no class is counted here
    BYTE transports = 0;
};
inline constexpr WORD kFleetStrengthRows = 16;
using FleetStrength = std::array<FleetStrengthRow, kFleetStrengthRows>;

// The country's ships taking part in the battle (not carried on another unit), counted by the fleet
// they serve in. Squadrons outside every fleet are not counted.
void countFleetStrength(WORD country, FleetStrength& rows);
// The commander of the fleet the troop's squadron serves in, or kNoSceneSpeaker when the troop is
// no ship, its squadron has no fleet or the fleet no commander.
WORD getTDadmiral(WORD country, WORD troop);
// A line of a scene: the commander's own portrait message closing by itself, or under the
// country's soldiers' heading when there is no commander.
void speakSceneLine(WORD country, WORD speaker, const char* text);

// At battle start: no scene seen yet in this battle, and the fleets' starting strength taken.
void resetSpecialScenes();
// A fleet of the player's cut down to a few small ships calls the retreat (once a battle).
void showRetreatCall();
// The first sighting of country 3's disc aircraft by the player's troops.
void checkDiscAircraftSighting();
// The sighting scene: country's disc aircraft seen by seenBy, spoken by speaker (or seenBy's
// soldiers). Country 3's is seen only while neither sighting has played, country 0's once.
void showDiscAircraftSighting(WORD country, WORD seenBy, WORD speaker);
