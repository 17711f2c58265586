// Country table: one 57-byte record per country (points, relations, flags), with the side tables
// of the national plans, the intelligence picture of the other major powers, the force patterns
// of the computer powers and the scouting report rings. The production lines and the weapon stock
// (production_lines.h) travel with it in the save file and in snapshots.
#pragma once

#include <cstdint>

#include "data/game_date.h"
#include "platform/win/types.h"

inline constexpr std::uint32_t kCountryRecordSize = 57;
inline constexpr std::uint32_t kCountryTableSize = 10 * kCountryRecordSize;
// The major powers, countries 0-4: the only ones with fleets, squadrons and their own plans.
inline constexpr WORD kMajorPowerCount = 5;
// Country 3, whose alliance and presence several rules of the war turn on.
inline constexpr WORD kGermany = 3;
inline constexpr std::uint32_t kPlanRowSize = 8;
inline constexpr std::uint32_t kIntelRowSize = 35;
inline constexpr std::uint32_t kForcePatternRowSize = 8;
inline constexpr std::uint32_t kScoutReportCount = 16;
inline constexpr std::uint32_t kScoutReportSize = 15;
inline constexpr std::uint32_t kScoutRingSize = 2 + kScoutReportCount * kScoutReportSize;
// The side tables after the records: plans 40, intelligence 140, intelligence dates 24, force
// patterns 40, scout rings 1210.
inline constexpr std::uint32_t kCountrySideTablesSize = 1454;

// Field offsets of a country record.
namespace country_field {
inline constexpr std::uint32_t kStatus = 0;
inline constexpr std::uint32_t kName = 1; // 16 bytes
inline constexpr std::uint32_t kCapital = 17;
inline constexpr std::uint32_t kKeyBase = 18;
inline constexpr std::uint32_t kPresident = 19;
inline constexpr std::uint32_t kCPoint = 20; // u32
inline constexpr std::uint32_t kSPoint = 24;
inline constexpr std::uint32_t kMPoint = 26;
inline constexpr std::uint32_t kProfPoint = 28;
inline constexpr std::uint32_t kMaxFPoint = 30;
inline constexpr std::uint32_t kReservist = 32; // u32
inline constexpr std::uint32_t kDiplo = 36;     // 10 x u8
inline constexpr std::uint32_t kConf = 46;      // 10 x i8
inline constexpr std::uint32_t kStatus2 = 56;
} // namespace country_field

// The country group: allocates the tables above and the production tables; 0 when memory is short.
[[nodiscard]] int allocCountryData();
int freeCountryData();
// Raw blocks: the live countries' records, plans, intelligence, intelligence dates (absent before
// save version 5 and then zero), force patterns, scout rings, then the production blocks. load
// gives 1 when the whole group was read and installed; on a short file it gives 0 and keeps every
// table as it was.
[[nodiscard]] int loadCountryData(HANDLE file);
[[nodiscard]] int saveCountryData(HANDLE file);
std::uint32_t sizeCountryData();
// Snapshot of one country's record, its production block and the whole weapon stock.
void snapCountryData(WORD country, int mode, int restore);

// The snapshot that force-organisation dialogs take of one country's forces (and the commanders
// and the attack settings), and its end: restore 1 puts every table back, 0 keeps the changes.
void backupGameData(WORD country);
void endBackupGameData(WORD country, int restore);

// Status in bits 0-6 of byte 0: 0 not in play, 1 in play, 2 fallen.
BYTE getCDstatus(WORD country);
void setCDstatus(WORD country, BYTE status);
// 1 when the country takes part in the campaign (status 1).
BYTE checkCDenter(WORD country);
// The 16-byte cp932 name (not terminated); null out of range.
BYTE* pgetCDnameCountry(WORD country);
BYTE getCDnoCapital(WORD country);
void setCDnoCapital(WORD country, BYTE base);
// The base searched first for the country's factory, where joining squadrons gather.
BYTE getCDnoBase(WORD country);
void setCDnoBase(WORD country, BYTE base);
BYTE getCDnoPresident(WORD country);
void setCDnoPresident(WORD country, BYTE person);
// National power points, at most 999999.
DWORD getCDcPoint(WORD country);
void setCDcPoint(WORD country, DWORD points);
// s-points a country can hold.
inline constexpr WORD kMaxSPoints = 3000;
// Technology level; setting it brings the country's divisions to the army types of the new level.
WORD getCDsPoint(WORD country);
void setCDsPoint(WORD country, WORD points);
WORD getCDmPoint(WORD country);
void setCDmPoint(WORD country, WORD points);
// The most morale points and reservists a country holds.
inline constexpr WORD kMaxMorale = 99;
inline constexpr DWORD kMaxReservists = 999999;
WORD getCDprofPoint(WORD country);
void setCDprofPoint(WORD country, WORD points);
WORD getCDmaxfPoint(WORD country);
// Industrial output from the state of the country's factory; 0 for a minor country.
WORD getCDfPoint(WORD country);
DWORD getCDreservist(WORD country);
// Returns to the reservists stop here.
inline constexpr DWORD kReservistCap = 999999;
void setCDreservist(WORD country, DWORD men);
// Relation of one country toward another.
inline constexpr BYTE kRelationAlliance = 0;
inline constexpr BYTE kRelationNeutral = 1;
inline constexpr BYTE kRelationCeasefire = 2;
inline constexpr BYTE kRelationWar = 3;
// Relation of a toward b, one of the above. The setter writes a's side only; the reverse
// direction is a separate call.
BYTE getCDdiplo(WORD a, WORD b);
void setCDdiplo(WORD a, WORD b, BYTE relation);
// Conference standing of a toward b.
signed char getCDconf(WORD a, WORD b);
void setCDconf(WORD a, WORD b, signed char value);
// Byte 56 with 0x100 for bit 7 of byte 0. bset/breset of exactly 0x100 move that bit; any other
// value is OR-ed into or cleared from byte 56.
WORD getCDstatus2(WORD country);
void bsetCDstatus2(WORD country, WORD bits);
void bresetCDstatus2(WORD country, WORD bits);
BYTE checkCDvt(WORD country);
BYTE checkCDleader(WORD country);
// 1 when the country is not 0 and country 0 is at war with it.
BYTE checkJapanEnemy(WORD country);
// Multiplier 1-4 that the vt flag gives to weapon attack power.
WORD getCDvtFactor(WORD country);

// National plans of the major powers: three entries {code with the proponent bit 7, argument}.
void getCDplan(WORD country, BYTE* out6);
void setCDplan(WORD country, const BYTE* in6, BYTE proponent);
BYTE getCDelapsedDate(WORD country);
void setCDelapsedDate(WORD country, BYTE days);
BYTE getCDproponent(WORD country);
void setCDproponent(WORD country, WORD entry);
BYTE checkCDproponent(WORD country, WORD entry);
void clearCDplan(WORD country, WORD entry);

// What country 0's intelligence knows of a major power 1-4.
struct CountrySummary {
    BYTE country;
    BYTE president;
    DWORD cPoint;
    WORD sPoint;
    // High byte: conference standing toward country 0 + 100; low byte: m-points.
    WORD confAndMPoint;
    WORD fPoint;
    DWORD reservist;
    WORD transports;
    WORD aircraft;
    WORD warships;
};
void setIntelPlan(WORD country);
void getIntelPlan(WORD country, BYTE* out6);
void setIntelPower(WORD country);
void setIntelPowerPresident(WORD country, BYTE person);
void getIntelPower(WORD country, CountrySummary* out);
void setAddIntelDate(WORD country, const GameDate* date);
void getAddIntelDate(WORD country, GameDate* out);
void setAddIntelPlanDate(WORD country, const GameDate* date);
void getAddIntelPlanDate(WORD country, GameDate* out);

// Force patterns of the computer powers: ships of the next squadron by kind 0-6, fleet pattern.
BYTE getTWcorpsConstiNum(WORD country, WORD kind);
void setTWcorpsConstiNum(WORD country, WORD kind, BYTE value);
BYTE getTWfleetPatt(WORD country);
void setTWfleetPatt(WORD country, BYTE value);

// Scouting reports: a ring of 16 per major power; the newest overwrites the oldest.
void setScoutInfo(WORD country, WORD unitCountry, WORD unitNumber, int isFleet);
// Report n (0 the latest): its date (year, month, day), position, the sighted country and six
// counts (carriers, battleships, cruisers, destroyers, submarines, transports). 1 when there is
// such a report, else 0 and nothing is written.
int getScoutInfo(WORD country, WORD n, BYTE* date3, DWORD* position, WORD* unitCountry, BYTE* counts6);
