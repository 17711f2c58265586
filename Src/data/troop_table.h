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
// Strength: ships or aircraft in the unit.
BYTE getTDnum(WORD country, WORD troop);
// Brings the divisions of a major power to the army types its technology level gives.
void evolveTDarmy(WORD country);
// Pointer to the 20-byte name field; null when out of range.
BYTE* pgetTDsName(WORD country, WORD troop);
WORD getTDendurance(WORD country, WORD troop, WORD section);
BYTE getTDkGunHead(WORD country, WORD troop, WORD slot);
// Strategic action code (15 = scouting) and its target slot.
BYTE getTDstrAction(WORD country, WORD troop);
WORD getTDstrActionTarget(WORD country, WORD troop);
// 1 while the troop may still be remodelled (bit 0 of status byte 3 clear).
BYTE ableTDremodel(WORD country, WORD troop);
// Equipment bits: 0x01 missile, 0x04 special armament, 0x08 jammer, 0x10 fire control, 0xE0 radar.
BYTE getTDfScout(WORD country, WORD troop);
