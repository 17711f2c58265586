// The campaign's compiled event table: entries of {trigger type, script offset} followed by the
// scripts, read from the scenario's event file after every load and new game. The interpreter
// that runs the scripts comes with the turn engine.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

inline constexpr std::uint32_t kEventTableSize = 6000;
inline constexpr BYTE kEventTriggerTypes = 5;

// The table, emptied; 1.
int allocEventTable();
// 1 when a table was in use, 0 when there was none.
int freeEventTable();
// Reads the file's entry count and body size, then the body. The table is taken only when the
// body fits (size <= 6,000), the entries fit inside it (count x 3 <= size), the whole body was
// read and every entry has a known trigger type and a script start inside the scripts; otherwise
// the error is reported, the table is left empty (no events run) and 0 is returned.
int loadEventTable(const char* name);

WORD getEventCount();
WORD getEventBodySize();
// Trigger type and script start (from the script base) of entry n; 0 past the entries.
BYTE getEventTrigger(WORD n);
WORD getEventScriptStart(WORD n);
// The scripts, from the script base to the end of the body.
std::span<const BYTE> viewEventScripts();

// The script act that makes the person (a commander number) the country's head of state, with the
// intelligence record of that country naming him too (countries 1-4 keep one).
void changeCDpresident(WORD country, WORD person);

// The script act that sets the relation between countries a and b both ways (0 alliance, 1
// neutral, 3 war). War or peace between the player and country 1 keeps country 1's m-points at
// 50 or more; the player's change toward a major power sets its progress flag (133 + b, 148 for
// country 4).
void changeDiplomacy(WORD a, WORD b, BYTE relation);

// 1 when today's date stands in the relation op to (year, month, day): 0 the same day, 2 later,
// 3 earlier, 4 the same or later, 5 the same or earlier; 0 for op 1 and any other code.
BYTE checkGameDate(int op, BYTE year, BYTE month, BYTE day);

// Runs the events of the trigger type whose conditions hold (0 the day start, 2 after a battle, 4
// the start of a new game).
void runEventsByTrigger(int trigger);

// The last base that changed hands and the country that took it, for the scripts that ask; the
// battle aftermath writes them (225 and 10 for none). Both are 0 at start-up.
void setEventCapturedBase(WORD base, WORD country);
WORD getEventCapturedBase();
WORD getEventCapturedCountry();
