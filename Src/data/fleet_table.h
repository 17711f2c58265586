// Fleet table: 16 fleets of 57 bytes for each of the major powers 0 to 4, their fields, speeds,
// scouting strength, creation and deletion, and the levelling of their ships' speeds in battle.
#pragma once

#include <cstdint>
#include <vector>

#include "data/country_table.h"
#include "platform/win/types.h"

inline constexpr WORD kFleetsPerCountry = 16;
inline constexpr std::uint32_t kFleetRecordSize = 57;
inline constexpr std::uint32_t kFleetBlockSize = kFleetsPerCountry * kFleetRecordSize;
// "None" among fleet numbers.
inline constexpr WORD kNoFleet = kFleetsPerCountry;
inline constexpr std::uint32_t kFleetNameBytes = 16;

// Five blocks of 912 bytes, zeroed when allocated.
[[nodiscard]] int allocFleetData();
int freeFleetData();
// Each block behind a u16 packed length (0: the raw block follows). A damaged or short file
// installs nothing and gives 0.
[[nodiscard]] int loadFleetData(HANDLE file);
[[nodiscard]] int saveFleetData(HANDLE file);
std::uint32_t sizeFleetData();
// mode 1 copies one country's block (a minor power has none: any earlier copy is dropped); any
// other mode drops the copy, first putting it back where it came from when restore is 1.
void snapshotFleetData(WORD country, int mode, int restore);
void allclrFleetData(WORD country);

// Status bits: 0x01 exists, 0x02 replenishing, 0x04 under repair or refit, 0x08 not deployed,
// 0x10 supplying, 0x40 in combat, 0x80 staying at a base.
inline constexpr BYTE kFleetUnderRepair = 0x04;
inline constexpr BYTE kFleetNotDeployed = 0x08;
inline constexpr BYTE kFleetSupplied = 0x10;
inline constexpr BYTE kFleetInPort = 0x80;
BYTE getFDstatus(WORD country, WORD fleet);
void bsetFDstatus(WORD country, WORD fleet, BYTE bits);
void bresetFDstatus(WORD country, WORD fleet, BYTE bits);
BYTE checkFDexistence(WORD country, WORD fleet);
// The first of the byte fields with a bound whose stored value is past it (its getter's name), or null.
const char* brokenFleetBound(WORD country, WORD fleet);
BYTE checkFDstay(WORD country, WORD fleet);
BYTE checkFDnondeploy(WORD country, WORD fleet);
// Busy at its base: replenishing, under repair or supplying.
BYTE checkFDcommand(WORD country, WORD fleet);

// The fleet's 16-byte cp932 name (not terminated when full); null out of range. set copies up to
// the text's terminator or 16 bytes and pads with NULs.
BYTE* pgetFDsName(WORD country, WORD fleet);
void setFDsName(WORD country, WORD fleet, const char* text);
// Strategic move method 0-6.
BYTE getFDmove(WORD country, WORD fleet);
void setFDmove(WORD country, WORD fleet, WORD method);
// Commander number + 1 of the fleet's admiral; 0 for none.
BYTE getFDnoAdmiral(WORD country, WORD fleet);
void setFDnoAdmiral(WORD country, WORD fleet, WORD admiral);
// Speed type: 0 full, 1 cruise, 2 slow, 3 stop.
BYTE getFDtypeSpeed(WORD country, WORD fleet);
void setFDtypeSpeed(WORD country, WORD fleet, BYTE type);
BYTE getFDstrDirection(WORD country, WORD fleet);
void setFDstrDirection(WORD country, WORD fleet, BYTE value);
// The slowest member squadron's maximum speed.
WORD getFDmaxSpeed(WORD country, WORD fleet);
void setFDmaxSpeed(WORD country, WORD fleet, WORD speed);
WORD getFDlongMove(WORD country, WORD fleet);
void setFDlongMove(WORD country, WORD fleet, WORD miles);
// Strategic target point 0-4.
void getFDstrTarget(WORD country, WORD fleet, WORD index, DWORD* point);
void setFDstrTarget(WORD country, WORD fleet, WORD index, const DWORD* point);
// Map point {u16 x, u16 y} of the fleet (the base in the x half while in port).
void getFDposition(WORD country, WORD fleet, DWORD* point);
void setFDposition(WORD country, WORD fleet, const DWORD* point);
// The stored scouting strength; the getter gives it as the move method changes it.
void setFDstrScout(WORD country, WORD fleet, WORD value);
WORD getFDstrScout(WORD country, WORD fleet);
BYTE getFDcompThink(WORD country, WORD fleet);
void bsetFDcompThink(WORD country, WORD fleet, BYTE bits);
void bresetFDcompThink(WORD country, WORD fleet, BYTE bits);
// Squadron number of the flagship squadron, 96 for none.
BYTE getFDnoFlagship(WORD country, WORD fleet);
void setFDnoFlagship(WORD country, WORD fleet, BYTE corps);
// Member troops counted in the current tactical move; check gives 1 when none is left.
void clrFDfTroop(WORD country, WORD fleet);
void setFDfTroop(WORD country, WORD fleet);
void resetFDfTroop(WORD country, WORD fleet);
BYTE checkFDfTroop(WORD country, WORD fleet);
BYTE getFDfMove(WORD country, WORD fleet);
void setFDfMove(WORD country, WORD fleet, BYTE value);
// Scouted-by bits, one per observing major power.
void bsetFDstatusScout(WORD country, WORD fleet, WORD observer);
void bresetFDstatusScout(WORD country, WORD fleet, WORD observer);
BYTE checkFDstatusScout(WORD country, WORD fleet, WORD observer);
void initFDstatusScout(WORD country, WORD fleet);

// The lowest free fleet number; 16 when all are in use or on a range error.
WORD getFDnullNo(WORD country);
// A new, empty fleet; 16 when there is no free number or on a range error.
[[nodiscard]] WORD newFleetData(WORD country);
// Marks the fleet gone; its other fields stay until the number is used again.
void killFleetData(WORD country, WORD fleet);
// Deletes every squadron of the fleet with its troops, then the fleet.
void killFleetDataDown(WORD country, WORD fleet);
// The existing squadrons of the fleet, in squadron order.
std::vector<WORD> squadronsOfFleet(WORD country, WORD fleet);

// The maximum speed as the speed type allows it.
WORD getFDspeed(WORD country, WORD fleet);
// Cells a day at the speed type and move method.
WORD getFDcruiseSpeed(WORD country, WORD fleet);
// Stores the slowest member squadron's maximum speed (0xFFFF for a fleet without squadrons).
void compFDmaxSpeed(WORD country, WORD fleet);
// Stores the best member squadron's scouting strength, taken without its own move method.
void compFDstrScout(WORD country, WORD fleet);
void refreshFDstrScout(WORD country, WORD fleet);
// Gives every ship of a squadron (isFleet 0), or of the squadrons moving with a fleet (isFleet 1),
// the battle speed of the slowest of them.
void adjustTacFlCpSpeed(WORD country, WORD number, int isFleet);
