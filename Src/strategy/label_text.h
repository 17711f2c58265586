// The short labels the map and the lists print: grade letters, counter words and the names of air
// groups and squadrons, cut as shell/text_cutting cuts names.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/types.h"

// The grade letter of a value: "e", "E", "d", "D", "c", "C", "b", "B", "a" in steps of 25 from 0
// (the first step 24 wide), "A" from 224.
const char* getGradeLetter(int value);
// The grade letter of the troop's experience.
const char* getTDexpGrade(WORD country, WORD troop);
// The counter word of a unit kind's count: "機" for aircraft (bit 0x40), "人" for a division
// (kind 1), else "隻".
const char* getCounterWord(BYTE kind);

// Bytes makeAirCorpsName and makeCpDfullName may write, the terminator included.
inline constexpr std::size_t kAirCorpsNameSize = 19;
inline constexpr std::size_t kCpDfullNameSize = 32;
// An air group's name: owner 10 is a base's group ("<its code cut to 3 bytes>基地航空隊", unit the
// base); otherwise the group of a carrier ("<its name cut to 12 bytes>航空隊", unit the carrier troop
// of country owner). Names are cut at a blank or a whole character. Empty after a range report.
void makeAirCorpsName(WORD owner, WORD unit, char* out);
// The group an air troop flies with: its base's when stationed at one, its carrier's when aboard,
// else empty (kAirCorpsNameSize bytes).
void makeTDairGroupName(WORD country, WORD troop, char* out);
// "<fleet> <squadron>": the fleet's name cut to 10 bytes (10 blanks for a squadron in no fleet) and
// the squadron's display name.
void makeCpDfullName(WORD country, WORD squadron, char* out);
