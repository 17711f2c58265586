// The event references: numbers of the unit types, armaments, bases and commanders that the event
// scripts and the fixed story rules name, looked up again after every load and new game.
#pragma once

#include <optional>

#include "data/progress_flags.h"
#include "data/scenario_record.h"
#include "platform/win/types.h"

void resolveEventReferences();

// The bases the story and the fixed rules name by their three-letter codes ("KPT", "HWI", "SEZ",
// "PNM", "KIL", ...). The base number whose code is the given one (the last base bearing it), or
// kNoBaseRef when the running scenario has none or the code is not one the references look for:
// base 0 is a real base and must not stand in for a missing one.
inline constexpr WORD kNoBaseRef = kMaxBases;
WORD getEventBaseRef(const char* code);
// An air attack on either of two home bases ("TKY", "KRE") while the player holds it sets
// ProgressFlag::KeyBaseAirRaid; country 1's four key bases ("HWI", "SFC", "NYK", "WST") are taken
// in this order when a hit on a headquarters sets AmericaHqHit. kNoBaseRef for a code the scenario
// lacks and for n out of range.
inline constexpr int kAirRaidKeyBaseCount = 2;
WORD getAirRaidKeyBase(int n);
inline constexpr int kCountry1KeyBaseCount = 4;
WORD getCountry1KeyBase(int n);
// The unit types the story names, by the start of their names (UTF-8, as listed in the table of
// the module: "伊９００", "鹵獲戦艦", "Ｚ44", "B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ", ...), and the armaments, by their
// first six bytes ("怪力線", "45cm魚雷", ...). kNoTypeRef when nothing matches.
inline constexpr WORD kNoTypeRef = 0xFFFF;
WORD getEventUnitTypeRef(const char* name);
WORD getEventArmamentRef(const char* name);
// The heavy bomber ("B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ") that picks no troop as a target of its own and that the
// dated reinforcement sends, or kNoTypeRef.
WORD getB30TypeRef();

// The commanders the scripts and the new game's phase scripts name, found by the first four bytes
// (the surname) of their names. Reference 0 is the player's main fleet commander.
inline constexpr int kCommanderRefCount = 13;
// A reference whose name no commander of the running scenario bears.
inline constexpr BYTE kNoCommanderRef = 0xFF;
// The commander number of reference n, or kNoCommanderRef (also for n outside 0-12).
BYTE getCommanderRef(int n);
// The cp932 surname reference n looks for (four bytes), or null outside 0-12.
const char* commanderRefName(int n);

// A hit on a ship led by one of the enemy's five leading admirals sets that admiral's progress flag
// (admiralHitFlag). The flag for the admiral's name (the start of the 16-byte commander name
// field, each name over its own length of 8 or 12 bytes), or none when the name is none of the
// five or null.
inline constexpr int kAdmiralHitNameCount = 5;
std::optional<ProgressFlag> getAdmiralHitFlag(const BYTE* name);
