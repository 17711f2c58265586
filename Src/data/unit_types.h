// Unit types (690 records of 130 bytes), the two armament tables and the improvement sources of
// the improved aircraft types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

inline constexpr WORD kUnitTypeCount = 690;
// The range-error text of every unit-type accessor.
inline constexpr const char* kUnitTypeOutOfRange = "兵器番号が範囲外です";
inline constexpr std::uint32_t kUnitRecordSize = 130;
inline constexpr std::uint32_t kUnitTableSize = kUnitTypeCount * kUnitRecordSize; // 89,700
// Types 0-524 come from the scenario's unit-type file; 525-689 are made during play and saved.
inline constexpr WORD kScenarioUnitTypes = 525;
inline constexpr std::uint32_t kUnitFileMaxSize = kScenarioUnitTypes * kUnitRecordSize; // 68,250
inline constexpr std::uint32_t kUserUnitTypesSize = kUnitTableSize - kUnitFileMaxSize;  // 21,450
// Improved aircraft types 589-689 each remember the type they were made from.
inline constexpr WORD kFirstImprovedType = 589;
inline constexpr WORD kImprovedTypeCount = kUnitTypeCount - kFirstImprovedType; // 101
inline constexpr std::uint32_t kUnitImproveFlagsSize = kImprovedTypeCount * 2;  // 202
inline constexpr WORD kNoImproveSource = 0xFFFF;

inline constexpr std::uint32_t kUnitNameSize = 20;
// The full-width characters a name holds.
inline constexpr WORD kUnitNameChars = kUnitNameSize / 2;
inline constexpr std::uint32_t kWeaponSlotCount = 7;
inline constexpr std::uint32_t kWeaponSlotSize = 8;

// Armaments 0-143 are guns and fixed armament (table 1), 144-267 the rest (table 2).
inline constexpr WORD kArmamentCount = 268;
inline constexpr WORD kGunArmamentCount = 144;
// Armament numbers below this are guns whose weapon slots keep an endurance of their own.
inline constexpr WORD kGunArmamentLimit = 125;
inline constexpr std::uint32_t kGunRecordSize = 30;
inline constexpr std::uint32_t kGunTableSize = kGunArmamentCount * kGunRecordSize; // 4,320
inline constexpr std::uint32_t kOtherArmamentRecordSize = 28;
inline constexpr std::uint32_t kOtherArmamentTableSize =
    (kArmamentCount - kGunArmamentCount) * kOtherArmamentRecordSize; // 3,472
inline constexpr std::uint32_t kArmamentNameSize = 16;
inline constexpr int kWarheadKinds = 3;
inline constexpr int kHitTargetClasses = 6;

// Byte offsets of a unit-type record.
namespace unit_field {
inline constexpr std::uint32_t kKind = 0;
inline constexpr std::uint32_t kCountry = 1;
inline constexpr std::uint32_t kName = 2;
inline constexpr std::uint32_t kCPoint = 22;
inline constexpr std::uint32_t kFPoint = 24;
inline constexpr std::uint32_t kEPoint = 26;
inline constexpr std::uint32_t kFConv = 28; // 3 bytes: speed states 0x2000, 0x4000, 0x8000
inline constexpr std::uint32_t kEConv = 31; // 3 bytes, the same order
inline constexpr std::uint32_t kCarrier = 34;
inline constexpr std::uint32_t kBoarding = 35;
inline constexpr std::uint32_t kCapacity = 36;
inline constexpr std::uint32_t kMark = 38;
inline constexpr std::uint32_t kEnter = 40;
inline constexpr std::uint32_t kEndurance = 42;
inline constexpr std::uint32_t kGunEnd = 44;
inline constexpr std::uint32_t kDefType = 45;
inline constexpr std::uint32_t kSpeedHigh = 46;
inline constexpr std::uint32_t kSpeedLow = 48;
inline constexpr std::uint32_t kClimb = 50;
inline constexpr std::uint32_t kDescent = 52;
inline constexpr std::uint32_t kCeiling = 54;
inline constexpr std::uint32_t kTurn = 56;
inline constexpr std::uint32_t kBomb = 57; // also torpedo tubes and shift
inline constexpr std::uint32_t kScAir = 58;
inline constexpr std::uint32_t kScWat = 59;
inline constexpr std::uint32_t kScUnd = 60;
inline constexpr std::uint32_t kElect = 61;
inline constexpr std::uint32_t kRateMag = 63;
inline constexpr std::uint32_t kTakeoff = 64;
inline constexpr std::uint32_t kAvoid = 65;
inline constexpr std::uint32_t kRelishStart = 66;
inline constexpr std::uint32_t kRelishEnd = 68;
inline constexpr std::uint32_t kTransFuel = 70;
inline constexpr std::uint32_t kEvolution = 72;
inline constexpr std::uint32_t kWeapons = 74; // 7 slots of 8 bytes
} // namespace unit_field

// Byte offsets of a table-1 (gun) and a table-2 armament record.
namespace armament_field {
inline constexpr std::uint32_t kGunType = 0;
inline constexpr std::uint32_t kGunLength = 1;  // barrel length in calibres
inline constexpr std::uint32_t kGunCalibre = 2; // u16, millimetres
inline constexpr std::uint32_t kGunRange = 4;
inline constexpr std::uint32_t kGunCharge = 5;
inline constexpr std::uint32_t kGunWarheads = 6; // 3 blocks of 8: u16 attack, 6 hit powers
inline constexpr std::uint32_t kWarheadSize = 8;
inline constexpr std::uint32_t kOtherType = 0;
inline constexpr std::uint32_t kOtherCharge = 1;
inline constexpr std::uint32_t kOtherName = 2; // 16 bytes
inline constexpr std::uint32_t kOtherRange = 18;
inline constexpr std::uint32_t kOtherAttack = 20; // u16
inline constexpr std::uint32_t kOtherHits = 22;   // 6 hit powers
} // namespace armament_field

// Start-up gives three zeroed tables (1) or nothing (0, memory short).
[[nodiscard]] int allocUnitTables();
int freeUnitTables();
// What a table file of the scenario must be to be read: whole records, filling the table when it
// must (whole). A file longer than its table gives just the table's bytes.
struct TableFileShape {
    std::uint32_t recordSize;
    std::uint32_t maxBytes;
    bool whole;
    [[nodiscard]] constexpr bool fits(std::uint64_t size) const {
        const std::uint64_t taken = size < maxBytes ? size : maxBytes;
        return taken != 0 && taken % recordSize == 0 && (!whole || taken == maxBytes);
    }
    // A file of the table's own kind: one that fits with no byte past the table.
    [[nodiscard]] constexpr bool holds(std::uint64_t size) const { return size <= maxBytes && fits(size); }
};
inline constexpr TableFileShape kUnitTypeFileShape{kUnitRecordSize, kUnitFileMaxSize, false};
inline constexpr TableFileShape kArmamentFileShape{kGunRecordSize, kGunTableSize, true};
inline constexpr TableFileShape kArmamentFile2Shape{kOtherArmamentRecordSize, kOtherArmamentTableSize, true};

// The scenario's files, each read from the start. The unit-type file fills at most rows 0-524:
// rows 525-689 belong to the game and were restored from the save before the file is read again.
// A file of another shape (one that ends inside a record, or is empty) is reported and changes
// nothing. The bytes taken.
DWORD loadUnitTypeFile(const char* name);
DWORD loadArmamentFile(const char* name);
DWORD loadArmamentFile2(const char* name);
// A new game: rows 525-689 zeroed, no improved type, work buffer 3 zeroed.
void clearUserUnitTypes();

// The played types' block of the save file: rows 525-689 as a packed block, the improvement
// sources raw, then work buffer 3 as a packed block. load installs nothing unless every part was
// read whole (1), else keeps everything and gives 0.
[[nodiscard]] int loadUserUnitTypes(HANDLE file);
[[nodiscard]] int saveUserUnitTypes(HANDLE file);
std::uint32_t sizeUserUnitTypes();

// Kind byte: bit 0x80 surface ship (kTransportKind a transport), 0x20 submarine, 0x40 aircraft,
// 1 division, 0 no type.
BYTE getUDtype(WORD type);
inline constexpr BYTE kSurfaceKindBit = 0x80;
inline constexpr BYTE kSubmarineKindBit = 0x20;
inline constexpr BYTE kAircraftKindBit = 0x40;
inline constexpr BYTE kShipKindBits = kSurfaceKindBit | kSubmarineKindBit;
inline constexpr BYTE kDivisionKind = 1;
inline constexpr BYTE kTransportKind = kSurfaceKindBit | 0x10;
// A heavy cruiser: its missile launcher carries half the usual rounds.
inline constexpr BYTE kHeavyCruiserKind = kSurfaceKindBit | 0x05;
// The rounds of a full load for the missile launcher of a ship of the kind (ammunition index 18).
inline constexpr BYTE scoutPlaneRounds(BYTE kind) {
    return kind == kHeavyCruiserKind ? 12 : 24;
}
// A seaplane support ship, where seaplanes refuel.
inline constexpr BYTE kSeaplaneTenderKind = 35;
// Tests of a kind byte: a ship (surface ship or submarine), a surface ship, a submarine, an
// aircraft.
inline constexpr bool isShipKind(BYTE kind) {
    return (kind & kShipKindBits) != 0;
}
inline constexpr bool isSurfaceKind(BYTE kind) {
    return (kind & kSurfaceKindBit) != 0;
}
inline constexpr bool isSubmarineKind(BYTE kind) {
    return (kind & kSubmarineKindBit) != 0;
}
inline constexpr bool isAircraftKind(BYTE kind) {
    return (kind & kAircraftKindBit) != 0;
}
// Carrier kinds with a flight deck (129-132, 139, 143); every other carrier launches and takes
// aircraft aboard by catapult.
inline constexpr bool isFlightDeckKind(BYTE kind) {
    return kind == 0x81 || kind == 0x82 || kind == 0x83 || kind == 0x84 || kind == 0x8B || kind == 0x8F;
}
BYTE checkUDexistence(WORD type);
BYTE getUDfCountry(WORD type);
// The 20-byte cp932 name (not terminated); null out of range.
BYTE* pgetUDsName(WORD type);
// The whole 130-byte record, for the shipyard's builders of the played types; null out of range.
BYTE* pgetUDrecord(WORD type);
WORD getUDnCPoint(WORD type);
WORD getUDnFPoint(WORD type);
WORD getUDnEPoint(WORD type);
// Conversion of a speed state: the first of 0x8000, 0x4000, 0x2000 present in bits decides.
BYTE getUDfconv(WORD type, WORD bits);
BYTE getUDeconv(WORD type, WORD bits);
BYTE getUDfCarrier(WORD type);
BYTE getUDfhCarrier(WORD type);
WORD getUDrCarrier(WORD type);
BYTE getUDnoMark(WORD type);
// Base types: the s-points at which the type enters service; played types: days until usable.
WORD getUDnEnter(WORD type);
void setUDnEnter(WORD type, WORD value);
WORD getUDendurance(WORD type);
BYTE getUDgunEnd(WORD type);
BYTE getUDdefType(WORD type);
// Altitude class below 4 reads the low-altitude speed, 4 and above the high one.
WORD getUDspMax(WORD type, WORD altitudeClass);
// dir 0 climb, 1 descent.
WORD getUDspClass(WORD type, WORD dir);
WORD getUDmaxClass(WORD type);
// Altitude class of an aircraft's ceiling (4 for anything else).
BYTE getUDmaxHi(WORD type);
// Depth class of a submarine (4 for anything else).
BYTE getUDmaxLow(WORD type);
BYTE getUDturnSpeed(WORD type);
BYTE getUDbomb(WORD type);
BYTE getUDforTube(WORD type);
BYTE getUDshift(WORD type);
BYTE getUDscAir(WORD type);
BYTE getUDscWat(WORD type);
BYTE getUDscUnd(WORD type);
BYTE getUDelect(WORD type);
BYTE getUDrateMag(WORD type);
BYTE getUDtimeTakeoff(WORD type);
BYTE getUDavoid(WORD type);
WORD getUDrelishStart(WORD type);
WORD getUDrelishEnd(WORD type);
WORD getUDtransFuel(WORD type);
BYTE getUDevolution(WORD type);
// Weapon slots 0-6: armament number + 1 (0 empty), guns, count, counts by relative direction
// (direction 0, direction 4, any other).
WORD getUDwpNo(WORD type, WORD slot);
BYTE getUDwpGun(WORD type, WORD slot);
BYTE getUDwpNum(WORD type, WORD slot);
BYTE getUDwpRelaNum(WORD type, WORD slot, WORD direction);
// Endurance and defence of the gun in a slot, by its calibre; 0 for no gun.
WORD getUDgunEndurance(WORD type, WORD slot);
BYTE getUDgunDeffence(WORD type, WORD slot);
// 1 for the seaplane and flying-boat kinds, 2 for anything that is not an aircraft, else 0.
BYTE classifyUDairKind(BYTE kind);
BYTE getUDairKind(WORD type);

// Whether the type may be built now (1) or not (0).
BYTE checkUDevolution(WORD type);
// The newest division type of the same maker that its s-points allow; other types unchanged.
WORD getUDevolutionArmy(WORD type);
// The lowest base type of kTransportKind or 1 (division) made by the country; 525 for none.
// A country of 5 or more searches for country 0.
WORD searchUDkind144(WORD country);
WORD searchUDkind1(WORD country);
// The first existing type whose name begins with the cp932 text (compared over the text's length);
// kUnitTypeCount for none.
WORD searchUDname(const char* text);
// The type whose picture stands for the type.
WORD getUDsNameUser(WORD type);
// The base type an improved type (589-689) was made from; kNoImproveSource when the row is free.
WORD getUDimproveSource(WORD type);
void setUDimproveSource(WORD type, WORD source);

// Armaments.
// Armament types (getWDtype) the rules single out by number.
inline constexpr BYTE kArmamentGun = 1;
inline constexpr BYTE kArmamentTorpedo = 3;
inline constexpr BYTE kArmamentMachineGun = 10;
inline constexpr BYTE kArmamentBomb = 11;
BYTE getWDtype(WORD armament);
BYTE getWDrange(WORD armament);
BYTE getWDcharge(WORD armament);
WORD getWDgunAttPower(WORD armament, WORD warhead);
BYTE getWDgunHitPower(WORD armament, WORD targetClass, WORD warhead);
// Calibre in millimetres of a gun (armament below 144).
WORD getWDcentimeter(WORD armament);
// Writes the armament's name, NUL-terminated: a gun's "12.7cm40口径砲" form, else its 16-byte name.
// out must hold kArmamentNameBufferSize bytes.
inline constexpr std::size_t kArmamentNameBufferSize = 32;
void getWDsName(WORD armament, char* out);
// Warhead class of a gun: 0 heavy calibre (150 mm or more), 1 main gun, 2 high-angle gun.
BYTE compWDgunHead(WORD armament);
// The gun of type 1 or 2 with this barrel length and calibre: its number + 1, 0 for none.
WORD searchWDgun(BYTE length, WORD calibre);

// Draws the unit's picture at (200, 24) and its name centred below it. isTroop 1: the type is the
// troop's own, and the three special submarine types show their refitted picture once refitted.
void drawUDgraph(WORD country, WORD troop, WORD type, int isTroop);
