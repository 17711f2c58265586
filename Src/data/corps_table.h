// Corps table: 96 squadrons and air groups of 68 bytes for each major power 0 to 4, their fields,
// speeds, scouting strength, creation and deletion with the troops below, and display names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/country_table.h"
#include "platform/win/types.h"

inline constexpr WORD kSquadronsPerPower = 96;
inline constexpr std::uint32_t kCorpsRecordSize = 68;
inline constexpr std::uint32_t kCorpsBlockSize = kSquadronsPerPower * kCorpsRecordSize;
// "None" among squadron numbers, and the fleet field of a squadron in no fleet.
inline constexpr WORD kNoSquadron = kSquadronsPerPower;
inline constexpr BYTE kCorpsOutsideFleet = 96;
// An empty half of a tactical target entry.
inline constexpr WORD kNoTacTarget = 0xF0C0;
// A squadron or a fleet has this many strategic target points.
inline constexpr WORD kStrTargetCount = 5;
// An empty strategic target entry (of a squadron or a fleet): the empty half in both halves.
inline constexpr DWORD kNoStrTarget = 0xF0C0F0C0;
// Room for the longest display name ("第２５５輸送船団") and its terminator.
inline constexpr std::size_t kCorpsNameSize = 20;

// Five blocks of 6,528 bytes, zeroed when allocated.
[[nodiscard]] int allocCorpsData();
int freeCorpsData();
// Each block behind a u16 packed length (0: the raw block follows). A damaged or short file
// installs nothing and gives 0.
[[nodiscard]] int loadCorpsData(HANDLE file);
[[nodiscard]] int saveCorpsData(HANDLE file);
std::uint32_t sizeCorpsData();
// mode 1 copies one country's block (a minor power has none: any earlier copy is dropped); any
// other mode drops the copy, first putting it back where it came from when restore is 1.
void snapCorpsData(WORD country, int mode, int restore);
void allclrCorpsData(WORD country);

// Status bits: 0x01 exists, 0x02 not deployed, 0x04 supplying, 0x08 in combat, 0x10 staying at a
// base, 0x20 under repair or refit, 0x40 replenishing.
inline constexpr BYTE kCorpsNotDeployed = 0x02;
inline constexpr BYTE kCorpsSupplied = 0x04;
inline constexpr BYTE kCorpsInPort = 0x10;
inline constexpr BYTE kCorpsUnderRepair = 0x20;
BYTE getCpDstatus(WORD country, WORD corps);
void bsetCpDstatus(WORD country, WORD corps, BYTE bits);
void bresetCpDstatus(WORD country, WORD corps, BYTE bits);
BYTE checkCpDexistence(WORD country, WORD corps);
// The first of the byte fields with a bound whose stored value is past it (its getter's name), or null.
const char* brokenCorpsBound(WORD country, WORD corps);
BYTE checkCpDstay(WORD country, WORD corps);
BYTE checkCpDnondeploy(WORD country, WORD corps);
// Busy at its base: supplying, under repair or replenishing.
BYTE checkCpDcommand(WORD country, WORD corps);
// Exists and its flagship troop is not marked as out of the battle (second status bit 0x04).
BYTE checkCpDenter(WORD country, WORD corps);

// Kind 0-6: the display name's format.
// The squadron kind of submarines.
inline constexpr BYTE kSubmarineSquadron = 5;
inline constexpr BYTE kTransportSquadron = 6;
BYTE getCpDkind(WORD country, WORD corps);
void setCpDkind(WORD country, WORD corps, WORD kind);
// The fleet the squadron belongs to, 96 for none.
BYTE getCpDnoFleet(WORD country, WORD corps);
void setCpDnoFleet(WORD country, WORD corps, WORD fleet);
BYTE getCpDfMove(WORD country, WORD corps);
void setCpDfMove(WORD country, WORD corps, BYTE value);
// Troop number of the flagship, kNoTroopNumber for none.
WORD getCpDnoFlagship(WORD country, WORD corps);
void setCpDnoFlagship(WORD country, WORD corps, WORD troop);
BYTE pgetCpDseqNo(WORD country, WORD corps);
void setCpDseqNo(WORD country, WORD corps, BYTE number);
// Tactical heading 0-7 and order 0-20.
BYTE getCpDfDirection(WORD country, WORD corps);
void setCpDfDirection(WORD country, WORD corps, WORD direction);
BYTE getCpDfOperation(WORD country, WORD corps);
void setCpDfOperation(WORD country, WORD corps, WORD order);
// The tactical speed word: a speed in the low 12 bits, state bits 0x8000, 0x4000, 0x2000, 0x1000
// above. setCpDspeed replaces the speed and keeps the state; setCpDspeedType the reverse.
WORD getCpDspeed(WORD country, WORD corps);
void setCpDspeed(WORD country, WORD corps, WORD value);
void setCpDspeedType(WORD country, WORD corps, WORD bits);
// The slowest member troop's maximum speed.
WORD getCpDmaxSpeed(WORD country, WORD corps);
void setCpDmaxSpeed(WORD country, WORD corps, WORD speed);
// Tactical target 0-3: two 16-bit halves, 0xF0C0 in both for an empty entry.
void getCpDtarget(WORD country, WORD corps, WORD index, DWORD* entry);
void setCpDtarget(WORD country, WORD corps, WORD index, const DWORD* entry);
// Moves targets 1-3 down to 0-2 and empties target 3.
void cutCpDtarget(WORD country, WORD corps);
// Map point {u16 x, u16 y} (the base in the x half while in port).
void getCpDposition(WORD country, WORD corps, DWORD* point);
void setCpDposition(WORD country, WORD corps, const DWORD* point);
BYTE getCpDwWork(WORD country, WORD corps);
void setCpDwWork(WORD country, WORD corps, BYTE value);
BYTE getCpDstrDirection(WORD country, WORD corps);
void setCpDstrDirection(WORD country, WORD corps, BYTE value);
// Strategic move method 0-6 and speed type (0 full, 1 cruise, 2 slow, 3 stop).
BYTE getCpDmove(WORD country, WORD corps);
void setCpDmove(WORD country, WORD corps, WORD method);
BYTE getCpDtypeSpeed(WORD country, WORD corps);
void setCpDtypeSpeed(WORD country, WORD corps, BYTE type);
// Member troops counted in the current tactical move; check gives 1 when none is left.
void clrCpDfTroop(WORD country, WORD corps);
void setCpDfTroop(WORD country, WORD corps, WORD troop);
void resetCpDfTroop(WORD country, WORD corps, WORD troop);
BYTE checkCpDfTroop(WORD country, WORD corps);
// Moves on its own in battle rather than with its fleet.
BYTE checkCpDindepend(WORD country, WORD corps);
void setCpDindepend(WORD country, WORD corps);
void resetCpDindepend(WORD country, WORD corps);
WORD getCpDlongMove(WORD country, WORD corps);
void setCpDlongMove(WORD country, WORD corps, WORD miles);
// Strategic target point 0-4.
void getCpDstrTarget(WORD country, WORD corps, WORD index, DWORD* point);
void setCpDstrTarget(WORD country, WORD corps, WORD index, const DWORD* point);
// Fleet relation: the signed low byte is the slot in the fleet's formation.
WORD getCpDrela(WORD country, WORD corps);
void setCpDrela(WORD country, WORD corps, const WORD* value);
// The stored scouting strength; the getter gives it as the move method changes it.
void setCpDstrScout(WORD country, WORD corps, WORD value);
WORD getCpDstrScout(WORD country, WORD corps);
BYTE getCpDcompThink(WORD country, WORD corps);
void bsetCpDcompThink(WORD country, WORD corps, BYTE bits);
void bresetCpDcompThink(WORD country, WORD corps, BYTE bits);
// Scouted-by bits, one per observing major power.
void bsetCpDstatusScout(WORD country, WORD corps, WORD observer);
void bresetCpDstatusScout(WORD country, WORD corps, WORD observer);
BYTE checkCpDstatusScout(WORD country, WORD corps, WORD observer);
void initCpDstatusScout(WORD country, WORD corps);

// The lowest free squadron number, 96 when all are in use or on a range error.
WORD getCpDnullNo(WORD country);
// A new squadron of kind 0 in the fleet (96 for none), without a flagship; 96 when there is no
// free number or on a range error.
[[nodiscard]] WORD newCorpsData(WORD country, WORD fleet);
// Zeroes the record; the troops stay.
void killCorpsData(WORD country, WORD corps);
// Deletes the squadron's troops (counting them as losses while a battle runs), then the record.
void killCorpsDataDown(WORD country, WORD corps);
// In a fleet at all, and in the given one.
BYTE checkCpDsubord(WORD country, WORD corps);
BYTE checkCpDsubordFor(WORD country, WORD corps, WORD fleet);
// The troops the squadron leads, in troop order. A power the scenario does not play has none (and
// asking each of its troop numbers would report every one).
std::vector<WORD> troopsOfSquadron(WORD country, WORD corps);

// Writes the display name ("第３戦隊" and the like, full-width digits), terminated; out holds
// kCorpsNameSize bytes. A kind without a name format gives an empty name.
void getCpDsName(WORD country, WORD corps, char* out);
// The lowest sequence number free among the other squadrons of its kind group (kinds 2 and 3
// share one).
WORD searchCpDseqNo(WORD country, WORD corps);

// Stores the slowest member's maximum speed (0xFFFF for an empty squadron).
void compCpDmaxSpeed(WORD country, WORD corps);
// Stores the best member's scouting skill.
void compCpDstrScout(WORD country, WORD corps);
// The maximum speed as the speed type allows it.
WORD compCpDtypeSpeed(WORD country, WORD corps);
// Cells a day at the speed type and move method.
WORD getCpDcruiseSpeed(WORD country, WORD corps);
// The speed in battle by the speed word's state bits.
WORD compTacCpDspeed(WORD country, WORD corps);
