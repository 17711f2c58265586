// Base table: up to 225 bases of 153 bytes, a 41-byte head and eight 14-byte buildings each; the
// buildings' repair and fortification work, and their placing on a base's battle map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/scenario_record.h"
#include "platform/win/types.h"

inline constexpr std::uint32_t kBaseRecordSize = 153;
inline constexpr std::uint32_t kBaseHeadSize = 41;
inline constexpr WORD kBuildingsPerBase = 8;
inline constexpr std::uint32_t kBuildingRecordSize = 14;
inline constexpr std::uint32_t kBaseTableSize = kMaxBases * kBaseRecordSize;
// A base number that names no base.
inline constexpr WORD kNoBase = kMaxBases;
// Endurance is counted in steps of 50: the stored maximum and fortress levels are multiplied by it.
inline constexpr int kEnduranceStep = 50;
// The most a one-byte maximum endurance can hold, in points.
inline constexpr int kMaxBuildingEndurance = 255 * kEnduranceStep;

// A building's kind, the byte at offset 1 of its record; the kinds' one home. The record keeps the
// byte as the file gives it: getBdDkind answers any byte, and a value from Count up names no kind
// (getBdDsName shows none for it). Names by the game's words: 7, 8 and 9 are all "工場".
enum class BuildingKind : BYTE {
    Headquarters = 0,
    Airfield = 1,
    Port = 2,    // port facilities: seaplanes berth here
    Battery = 3, // fires at ships and ground troops
    Radar = 4,
    City = 5,
    Capital = 6,
    Factory = 7,
    KeyFactory = 8,   // the factory a country's industrial output is read from
    SpecialWorks = 9, // the works the story follows
    FuelTank = 10,
    AntiAircraftBattery = 11, // fires at aircraft; a battle map has no cell of its own for it
    Lock = 12,
    Count = 13,
    // No kind: getBuildingKindOfCode for a cell with no building, the content tools for an empty
    // slot.
    None = Count,
};
inline constexpr std::size_t kBuildingKindCount = static_cast<std::size_t>(BuildingKind::Count);
// The kind's byte as the record stores it, and the row of a table indexed by kind.
constexpr BYTE kindByte(BuildingKind kind) {
    return static_cast<BYTE>(kind);
}
// The kinds whose guns fire in a battle: the headquarters and both batteries.
constexpr bool isArmedBuilding(BuildingKind kind) {
    return kind == BuildingKind::Headquarters || kind == BuildingKind::Battery ||
           kind == BuildingKind::AntiAircraftBattery;
}
// The kinds that hold aircraft: the airfield, and the port facilities for seaplanes.
constexpr bool holdsAircraft(BuildingKind kind) {
    return kind == BuildingKind::Airfield || kind == BuildingKind::Port;
}
// The building number of none, as searchBdDkind answers when the base has no building of a kind.
inline constexpr WORD kNoBuilding = kBuildingsPerBase;
// The slots the game berths aircraft at on a base it owns, whatever stands there: seaplanes at
// the port's and other aircraft at the airfield's. The scenario's bases keep those kinds there.
inline constexpr WORD kAirfieldSlot = kindByte(BuildingKind::Airfield);
inline constexpr WORD kPortSlot = kindByte(BuildingKind::Port);

[[nodiscard]] int allocBaseData();
int freeBaseData();
// The live bases: the scenario's count, never more than the table holds.
WORD liveBases();
// Raw blocks of the scenario's base count x 153 bytes; no snapshot and no reset. load gives 1 when
// the block was read whole (the table is then replaced), 0 when it was short (nothing changes).
[[nodiscard]] int loadBaseData(HANDLE file);
[[nodiscard]] int saveBaseData(HANDLE file);
std::uint32_t sizeBaseData();

// Head of a base. Base numbers are checked against the scenario's base count.
BYTE getBDstatus(WORD base);
// Status bit of a base with a dock: its ships are repaired there and its stock is refilled at
// double the rate.
inline constexpr BYTE kBaseStatusDock = 0x04;
void setBDstatus(WORD base, BYTE status);
// 1 when the status is not 0.
BYTE checkBDexistence(WORD base);
// 1 when the base is in play: status bit 0 set and bit 1 clear.
BYTE checkBDenter(WORD base);
// Status bit 3.
BYTE checkBDscecret(WORD base);
// The owner of a base that no country holds.
inline constexpr BYTE kNoOwner = kMaxCountries;
// Owner 0-9, kNoOwner for none.
BYTE getBDnoCountry(WORD base);
void setBDnoCountry(WORD base, BYTE country);
// The 16-byte cp932 display name and the 3-letter code (neither terminated); null out of range.
inline constexpr std::uint32_t kBaseNameBytes = 16;
inline constexpr std::uint32_t kBaseCodeBytes = 3;
BYTE* pgetBDnameBase(WORD base);
BYTE* pgetBDnamebase(WORD base);
// Entry of the tactical map file for battles at the base.
BYTE getBDnoMap(WORD base);
// x and y on the strategic map into out[0] and out[1].
void getBDposition(WORD base, WORD* out);
// The same position as a packed map point (0 for a base out of range).
DWORD getBDpositionPoint(WORD base);
// The production value, scaled by the state of the base's first factory.
WORD getBDpoint(WORD base);
// The stock a base can hold.
inline constexpr WORD kMaxBaseStock = 60000;
WORD getBDcts(WORD base);
void setBDcts(WORD base, WORD value);
BYTE getBDtrans(WORD base);
void setBDtrans(WORD base, BYTE value);
// Route node n (0-5) and whether it is linked by road.
BYTE getBDnode(WORD base, WORD n);
BYTE checkBDnodeRoad(WORD base, WORD n);
// What the road network searches read of a base's head, decoded at once: the status byte (in
// play, secret), the owner, the transit byte, the road bits (bit n: node n linked by road) and the
// six route nodes.
struct BaseRoadFields {
    BYTE status = 0;
    BYTE owner = 0;
    BYTE trans = 0;
    BYTE roads = 0;
    std::array<BYTE, 6> nodes{};
};
// The fields of bases 0 .. out.size() - 1 straight from their records, for searches that read
// every base many times. False, with nothing reported, when one of them is past liveBases() or
// the table does not exist: the accessors above are then the ones to ask (they report).
[[nodiscard]] bool readBaseRoadFields(std::span<BaseRoadFields> out);
// 8 out of range.
BYTE getBDwaitSupport(WORD base);
void setBDwaitSupport(WORD base, BYTE value);
// Scouting strength: 200 with a standing radar, 50 without; a destroyed radar scouts as 50.
void compBDstrScout(WORD base);
WORD getBDstrScout(WORD base);
// 2 without standing port facilities, 0 when they can serve as a port, 1 when they cannot.
BYTE checkBDstayPort(WORD base);
// 1 when a standing port or airfield of the base keeps more than a quarter of its maximum
// endurance.
BYTE checkEnablePort(WORD base);
BYTE checkEnableAirport(WORD base);

// Buildings: b is checked against 8 after the base.
// Status, bits 0-5 of byte 0: 0 none, 2 standing. The setter keeps the repair setting.
BYTE getBdDstatus(WORD base, WORD b);
void setBdDstatus(WORD base, WORD b, BYTE status);
// Repair setting, bits 6-7: check gives 1 (work goes on; also out of range), 2 (bit 6) or 0
// (bit 7, stopped). set(0) gives 2, set(anything else) gives 0; reset gives 1.
void setBdDrepair(WORD base, WORD b, BYTE value);
void resetBdDrepair(WORD base, WORD b);
BYTE checkBdDrepair(WORD base, WORD b);
// The kind as the record holds it; out of range the byte 0 (BuildingKind::Headquarters), as every
// accessor gives 0.
BuildingKind getBdDkind(WORD base, WORD b);
BYTE getBdDnoNormal(WORD base, WORD b);
// Maximum endurance in points (stored in steps of 50, at most 12,750).
WORD getBdDmaxEndu(WORD base, WORD b);
void setBdDmaxEndu(WORD base, WORD b, WORD value);
WORD getBdDendurance(WORD base, WORD b);
void setBdDendurance(WORD base, WORD b, WORD value);
// The building's cell on the base's battle map, x and y bytes.
void getBdDposition(WORD base, WORD b, BYTE* out);
void setBdDposition(WORD base, WORD b, const BYTE* in);
// Pending fortification in levels: positive to build, negative to remove.
std::int16_t getBdDfortress(WORD base, WORD b);
void setBdDfortress(WORD base, WORD b, std::int16_t levels);
// The same in endurance points (levels x 50); the setter truncates toward zero.
int getBdDfortressValue(WORD base, WORD b);
void setBdDfortressValue(WORD base, WORD b, int value);
void resetBdDfortress(WORD base, WORD b);
// 0 building pending, 1 nothing pending (also out of range), 2 removal pending.
BYTE checkBdDfortress(WORD base, WORD b);
// 1 when the status is not 0.
BYTE checkBdDexisntece(WORD base, WORD b);
// 1 when the building stands (status 2).
BYTE checkBdDenter(WORD base, WORD b);
// 1 when the endurance is 0.
BYTE checkBdDbreak(WORD base, WORD b);

// The first standing building of the kind, 0-7; kNoBuilding for none and out of range.
WORD searchBdDkind(WORD base, BuildingKind kind);
// The first standing port facility, or kNoBuilding.
WORD searchBdDkind2(WORD base);
// Building + 1 of the first standing building on the cell (x, y bytes); 0 for none.
WORD searchBdDposition(WORD base, const BYTE* cell);
// Base + 1 of the first base in play whose 2 x 2 cells hold the point {x, y} (bit 15 of each, a
// caller's mark, is ignored); 0 for none.
WORD searchBDposition(const WORD* position);
// The display name of the building's kind, cp932 and terminated, into out (at least 16 bytes);
// an empty text for a kind without one or an index out of range.
void getBdDsName(WORD base, WORD b, char* out);
// Copies the map number and all eight buildings of one base over another's.
void copyBdD(WORD to, WORD from);

// Matches the base's buildings to the building cells of the tactical map loaded for a battle there
// and marks the landing cells; buildings without a cell are gone.
void placeBdD(WORD base);
// The building kind whose cell map code 48-63 is in terrain set 0-3 (placeBdD takes a cell of an
// anti-aircraft battery for a battery), BuildingKind::None for any other code or set; and the plain
// ground an unmatched cell becomes.
BuildingKind getBuildingKindOfCode(WORD set, BYTE code);
BYTE getPlainGroundCode(WORD set);
// One day of fortification work on the buildings whose work goes on, paid from the owner's
// c-points; the first building that cannot proceed stops the base. 1 when every one proceeded.
[[nodiscard]] int stepBDrepair(WORD base);
