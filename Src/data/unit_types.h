// Unit types (690 records of 130 bytes) and the two armament tables.
#pragma once

#include "platform/win/types.h"

inline constexpr WORD kUnitTypeCount = 690;

// Allocated and zeroed at start-up; filled from the scenario's files, not from the save file
// (the played types 525-689 travel with the shipyard's block).
int allocUnitTables();
int freeUnitTables();
void loadUnitTypeFile(const char* name);
void loadArmamentFile(const char* name);
void loadArmamentFile2(const char* name);
void clearUserUnitTypes();

// Kind byte: bit 0x80 surface ship, 0x20 submarine, 0x40 aircraft, 1 division, 0 no type.
BYTE getUDtype(WORD type);
BYTE checkUDexistence(WORD type);
BYTE getUDfCountry(WORD type);
WORD getUDnEnter(WORD type);
WORD getUDendurance(WORD type);
WORD getUDgunEndurance(WORD type, WORD slot);
BYTE getUDwpGun(WORD type, WORD slot);
// Armament number + 1 in the weapon slot; 0 = empty.
WORD getUDwpNo(WORD type, WORD slot);

BYTE getWDtype(WORD armament);
// Writes the armament's full name (NUL-terminated, at most 32 bytes with the NUL).
void getWDsName(WORD armament, char* out);
// Warhead class of a gun: 0 heavy calibre, 1 main gun, 2 high-angle gun.
BYTE compWDgunHead(WORD armament);
