// The battle-occurred choice: where a battle with the player is, who brings what, and whether the
// player fights it on the tactical map or leaves it to automatic resolution.
//
// Dialog 225 "戦闘発生" lists the place on its first line, then one line per country in the battle
// (the lead country first when it takes part, then the others by number): its flag and the forces
// it brings, counted from the tactical troop table. The look-only form (a battle at the player's
// own base) offers 確認 alone. The dialog opens centred on the main window every time; its last
// place is written to the ini file when it closes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/scenario_record.h"
#include "platform/win/types.h"

inline constexpr int kBattleChoiceTemplate = 225;
inline constexpr int kBattleFightId = 1131;
inline constexpr int kBattleDelegateId = 1132;
inline constexpr int kBattleConfirmId = 1245;

// The arguments of the current choice.
extern DWORD gBattleChoiceCheckOnly;
extern WORD gBattleChoiceLead;

// A country's forces in the battle: carriers, battleships, cruisers, destroyers, submarines,
// transports, aircraft and men. The counters wrap as 16-bit values.
inline constexpr int kForceCounters = 8;
using ForceCounters = std::array<WORD, kForceCounters>;
using BattleForces = std::array<ForceCounters, kMaxCountries>;

// Counts every troop of the tactical troop table under its country: a ship by its class (a ship
// kind outside the class table counts nowhere), a submarine as one, an air unit by its aircraft, a
// division by its men (section 0's endurance).
void countBattleForces(BattleForces& forces);

// The countries the dialog lists, in order: the lead country when its bit is in the mask, then
// every other country of bits 0-9 by number.
std::vector<WORD> battleChoiceCountries(WORD mask, WORD lead);

// A country's forces line (cp932): " 空母%u" and the rest for the counters that are not 0. A piece
// that would take the line past 40 bytes is not shown; " ・・" ends the line in its place.
std::string battleForcesLine(const ForceCounters& counters);

// The place line (cp932): "<base name>で戦闘発生" for a battle at a base, else
// "[x,y]地点にて戦闘発生".
std::string battleChoicePlaceLine();

// Runs dialog 225 over the main window. checkOnly: the set-up's result (1, a battle at the
// player's own base, only acknowledges); leadCountry: the country listed first, whose unit met the
// enemy. 1 when the player fights (戦闘), 0 for 委任 and 確認. A dialog that cannot be made ends
// the game.
int showBattleChoice(DWORD checkOnly, WORD leadCountry);
