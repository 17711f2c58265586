// Troop table: 5,790 troop records of 118 bytes in per-country blocks, the 48-byte tactical
// record of each troop in battle, and their storage, fuel rules, display name and record-level
// operations. The field and status accessors come with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "platform/win/types.h"

// Start-up allocates the troop, tactical and index tables (1), or stops at the first that fails (0).
[[nodiscard]] int allocTroopTables();
// 0 at the first table that was never allocated.
int freeTroopTables();
// Zeroes every country's block and the tactical table; the tactical index keeps its rows.
void clearTroopTables();
// The troop blocks of the save file: each country of the scenario as a packed block behind a u32
// length (u16 in saves of versions 1 to 3), the tactical table the same way, then the raw
// tactical index (80,000 bytes in version 1, of which the first 11,580 count). load installs
// nothing unless every block was read whole and sound (1); otherwise it keeps every table as it
// was and gives 0.
[[nodiscard]] int loadTroopTables(HANDLE file);
// 1 when every block was written.
[[nodiscard]] int saveTroopTables(HANDLE file);
// The bytes saveTroopTables would write now.
std::uint32_t sizeTroopTables();
// mode 1 copies one country's block and the tactical table; any other mode drops the copy,
// first putting it back when restore is 1. The copy goes back to the country it was taken
// from, whichever country the call names.
void snapTroopTables(WORD country, int mode, int restore);
// Zeroes one country's whole block.
void allclrTroopData(WORD country);

// Fuel that never runs out: a unit type's fuel points (a design's too), and the fuel of its troops.
inline constexpr WORD kUnlimitedFuel = 0xFFFF;
// Fuel and transport fuel are kept in the same proportion of the unit type's capacities.
WORD getTDtransFuel(WORD country, WORD troop);
void setTDtransFuel(WORD country, WORD troop, WORD value);
void setTDfuel(WORD country, WORD troop, WORD value);
// Fuel as range at cruising consumption; 65,535 (unlimited) as it is, else at most 65,000.
WORD compTDfuelRange(WORD country, WORD troop);
// An air unit's strike radius: two fifths of its reach, rounded down. The reach is its fuel in
// nautical miles (unlimited fuel too), or that fuel's circle on the map in pixels.
DWORD compStrikeRadius(DWORD reach);

// Brings the divisions of a major power to the army types its technology level gives.
void evolveTDarmy(WORD country);

// The label of a troop: its fleet's name (or, outside a fleet, its corps' name), the separator and
// the troop's name. A troop with no corps is labelled by its name alone. out must hold
// kTroopFullNameSize bytes; the label is cut to fit and always terminated.
inline constexpr std::size_t kTroopFullNameSize = 64;
void buildTDfullName(WORD country, WORD troop, char* out, const char* separator);

// A 118-byte buffer from allocMemory for a record copy; the caller frees it with freeMemory.
BYTE* allocTroopBuf();
// Copies the troop's record into buffer (118 bytes); compare gives 1 while buffer still equals it.
void getTroopRecord(WORD country, WORD troop, BYTE* buffer);
BYTE compareTroopRecord(WORD country, WORD troop, const BYTE* buffer);

// Deletion in two steps: the mark, then the wipe of a marked record at the day step.
void setTDdeleteFlag(WORD country, WORD troop);
void checkprocTDdeleteFlag(WORD country, WORD troop);

// Strategic action code with its continuation flag in bit 7: setting the code writes the whole
// byte, so it also ends a continuation. The codes with a rule of their own (the daily movement
// carries out the move and the boarding):
inline constexpr BYTE kActionMove = 1;
inline constexpr BYTE kActionDayAttack = 4;
// By day on a fleet at sea, the target a UnitKey of the fleet.
inline constexpr BYTE kActionDayFleetAttack = 5;
inline constexpr BYTE kActionNightAttack = 7;
inline constexpr BYTE kActionBoard = 14;
inline constexpr BYTE kActionScout = 15;
inline constexpr BYTE kActionCover = 16;
void setTDstrAction(WORD country, WORD troop, BYTE code);
BYTE getTDstrAction(WORD country, WORD troop);
void setTDstrActionContinue(WORD country, WORD troop);
BYTE checkTDstrActionContinue(WORD country, WORD troop);
WORD getTDstrActionTarget(WORD country, WORD troop);
void setTDstrActionTarget(WORD country, WORD troop, WORD target);
// Armament number of the troop's missile (weapon slot 7).
BYTE getTDnoMissile(WORD country, WORD troop);
void setTDnoMissile(WORD country, WORD troop, BYTE armament);
