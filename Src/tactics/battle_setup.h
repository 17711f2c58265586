// Battle set-up: gathering the sides of a battle into the tactical troop table and placing their
// units on the tactical map. The battle map, clock and an empty troop table must be ready (battle
// start), and a base battle's buildings placed, before setupTacticalBattle runs.
#pragma once

#include "platform/win/types.h"

// 1 in clear or cloudy weather: defending aircraft may take off at once.
extern BYTE gGoodWeather;
// Kinds of the attackers entered so far: 4 aircraft, 2 divisions, 1 ships.
extern BYTE gAttackerKinds;
// 0 while the defenders are placed, 1 once the attackers are being entered.
extern BYTE gDefendersPlaced;

// Sets up the battle that the attackers with strategic action kind (4-9) against target (a base
// for 4 and 7, else the UnitKey of a fleet or squadron) start. 0 when the player has a troop in
// the battle, 1 when it is at the player's base without one, 2 when the player is not involved.
int setupTacticalBattle(WORD kind, WORD target);

// Whole fleets and single squadrons entered round the map point {x, y}: at sea in formation,
// facing the heading (0-7); in the battle base's port all at the point.
void setupTacticalFleet(WORD country, WORD fleet, const WORD* point, WORD heading);
void setupTacticalSquadron(WORD country, WORD corps, const WORD* point, WORD heading);
void setupFleetAtBase(WORD country, WORD fleet, const WORD* point, WORD heading);
void setupSquadronAtBase(WORD country, WORD corps, const WORD* point, WORD heading);

// Places one troop at the point, or at the fallback when its kind may not enter the point's cell,
// with what it carries. 0 when the troop could not be entered (the troop table is full).
[[nodiscard]] int placeBattleTroop(WORD country, WORD troop, const WORD* point, const WORD* fallback,
                                   WORD heading, int arriving);
// Enters one troop into the troop table at the point (kept 8..504 on both axes) with its tactical
// state reset; arriving 0 marks an aircraft that comes in flying. 0, and nothing of any troop
// changed, when the table is full.
[[nodiscard]] int enterTacTroop(WORD country, WORD troop, const WORD* point, WORD heading, int arriving);
// Moves the map point from the reference ship's place to the place of a ship whose formation
// place is own (two signed bytes, x low, y high, as the reference's), with the formation turned
// to the heading (0-7).
void offsetInFormation(WORD* point, WORD own, WORD reference, WORD heading);
// The heading (0-7) from the map point toward the map's centre.
WORD getFacingToCentre(const WORD* point);
// Puts a defending aircraft in the air: half its fuel, its ceiling (at most class 8), air cover.
void launchDefenceAir(WORD country, WORD troop);

// The state of a fresh process.
void resetBattleSetupState();

// Where the country's overrunning division enters the battle map, in map units (cell × 8): the
// division entry cell of the first direction, from the one its overrun record keeps and going round
// clockwise, whose terrain a division may enter; when there is none, the battle's landing cell,
// searched first when none is known yet. out is left as it was when no landing cell is found either.
void getTDoverrunEntryPos(WORD country, WORD troop, WORD* out);
