// Troop table: 5,790 troop records of 118 bytes in per-country blocks.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Troop, tactical troop and tactical index tables; the blocks carry a u32 length.
int allocTroopTables();
int freeTroopTables();
int loadTroopTables(HANDLE file);
int saveTroopTables(HANDLE file);
std::uint32_t sizeTroopTables();
void snapTroopTables(WORD country, int mode, int restore);
void clearTroopTables();
void allclrTroopData(WORD country);

BYTE checkTDexistence(WORD country, WORD troop);
WORD getTDnoUnit(WORD country, WORD troop);
// Pointer to the 20-byte name field; null when out of range.
BYTE* pgetTDsName(WORD country, WORD troop);
WORD getTDendurance(WORD country, WORD troop, WORD section);
BYTE getTDkGunHead(WORD country, WORD troop, WORD slot);
// Strategic action code (15 = scouting) and its target slot.
BYTE getTDstrAction(WORD country, WORD troop);
WORD getTDstrActionTarget(WORD country, WORD troop);
