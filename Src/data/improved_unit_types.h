// The played unit types: user-designed ship types (525-588, one per design record) and improved
// aircraft types (589-689, each made from an existing aircraft type). Builders that create, change
// and delete their rows, and the name test for new ship types. Every builder checks its type
// range, reports a type outside it and then changes nothing.
#pragma once

#include "platform/win/types.h"

inline constexpr WORD kFirstUserType = 525;
inline constexpr WORD kLastUserType = 588;
inline constexpr WORD kLastImprovedType = 689;
// The answer of the free-row searches when every row is taken.
inline constexpr WORD kNoFreeUnitType = 690;

// Makes the improved type a copy of the source type, remembering the source; the improved type
// becomes usable after country 0's technology points in days.
void copyUnitAirImprov(WORD improved, WORD source);
void killUnitAirImprov(WORD type);
// Clears a user ship type together with its design record.
void killUnitUser(WORD type);
WORD findFreeUserType();
WORD findFreeImproveType();
// 1 for an aircraft type that has no improved version yet.
BYTE checkUDimprov(WORD type);

// The first aircraft-gun row: the armament type-26 "75" gun that ranks 10 (268 when none). The
// improvement's gun menu counts its guns from it.
WORD aircraftGunBase();

// Changes to an improved type.
// The name: up to 20 cp932 bytes of a terminated text, the rest of the field zeroed.
void improvUDAsName(WORD type, const char* name);
// A new gun (armament number + 1) in a weapon slot; manoeuvre and speed follow the change of rank
// against the source type's gun.
void improvUDAgun(WORD type, WORD source, WORD slot, WORD armament);
// The c-points a gun change costs (negative: saves).
int improvUDAgunCPoint(WORD type, WORD source, WORD slot);
void improvUDAengine(WORD type);
void improvUDAbullet(WORD type);
void improvUDAuntiair(WORD type);
void improvUDAchef(WORD type);
void improvUDAnCPoint(WORD type, WORD points);

// 1 when no ship type (flag 0, compared over the name's length) or no ship of country 0 (flag 1,
// over the whole 20-byte name) has the name; 0 when it is taken.
int checkNameUnique(const char* name, int flag);
