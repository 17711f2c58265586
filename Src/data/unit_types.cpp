/*
 * Keeps the unit type table, the gun and other armament tables, the improvement sources and work
 * buffer 3, and answers field queries on them by type, weapon slot or armament number.
 * allocUnitTables must succeed before anything else is read: every accessor returns zero, null or
 * a fixed default while the tables are absent, and reports an index out of range through
 * checkRange or reportRange. The unit and armament files fill the tables from the data folder. The
 * user rows past the unit file's part, the improvement sources and work buffer 3 are saved and
 * loaded together as one block sequence, and the state reset frees everything.
 */
#include "data/unit_types.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/troop_table.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/block_packing.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/reder_archive.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/text_cutting.h"
#include "shell/work_buffers.h"

namespace {

// Unit type records of kUnitRecordSize bytes each, type t at t * kUnitRecordSize; the unit file
// fills the first kUnitFileMaxSize bytes and user rows follow.
ModuleTable gUnits;
// Gun records of kGunRecordSize bytes, for armament numbers below kGunArmamentCount.
ModuleTable gGuns;
// Records for armament numbers from kGunArmamentCount up to kArmamentCount, stored from index
// zero.
ModuleTable gOtherArmaments;
// Improvement sources of types 589-689, u16 little-endian each, as saved.
std::vector<BYTE> gImproveSources;
// Every table, also when the unit types were never read (the game's own free stops there).
const StateReset kStateReset(ResetStage::Values, [] {
    gUnits.release();
    gGuns.release();
    gOtherArmaments.release();
    std::vector<BYTE>().swap(gImproveSources);
});

constexpr std::string_view kTypeKind = "兵器番号";
constexpr std::string_view kSlotKind = "兵装インデックス";
constexpr std::string_view kArmamentKind = "兵装番号";
constexpr WORD kWorkBuffer3 = 3;
// 32 * 1024 = 32768 bytes, the length of work buffer 3 that is saved, loaded and cleared here.
constexpr std::uint32_t kWorkBuffer3Size = 32 * 1024;

// Null when the type is at or past kUnitTypeCount or the table is not allocated; otherwise the
// record start, for example type 3 at 3 * kUnitRecordSize.
BYTE* unitAt(WORD type, std::string_view accessor) {
    if (!checkRange(type, kUnitTypeCount, kTypeKind, accessor) || !gUnits.allocated()) return nullptr;
    return gUnits.data() + type * kUnitRecordSize;
}

// The slot kind only labels the range report, so a caller can name the index after its own
// meaning.
BYTE* slotAt(WORD type, WORD slot, std::string_view accessor, std::string_view slotKind = kSlotKind) {
    BYTE* record = unitAt(type, accessor);
    if (record == nullptr || !checkRange(slot, kWeaponSlotCount, slotKind, accessor)) return nullptr;
    return record + unit_field::kWeapons + slot * kWeaponSlotSize;
}

// An armament's record in whichever table holds it; null after a range report.
const BYTE* gunAt(WORD armament) {
    return gGuns.allocated() ? gGuns.data() + armament * kGunRecordSize : nullptr;
}
const BYTE* otherAt(WORD armament) {
    return gOtherArmaments.allocated()
               ? gOtherArmaments.data() + (armament - kGunArmamentCount) * kOtherArmamentRecordSize
               : nullptr;
}
// Checks only the overall armament range; callers then choose gunAt or otherAt by comparing with
// kGunArmamentCount.
bool armamentInRange(WORD armament, std::string_view accessor) {
    return checkRange(armament, kArmamentCount, kArmamentKind, accessor) && gGuns.allocated() &&
           gOtherArmaments.allocated();
}

// Reads up to the table's size from the start of a file, keeping only whole records: a file of
// another shape is damaged and leaves the table as it was. (A table whose file must fill it would
// otherwise lose the records past a cut at a record boundary without a word.) The file is named by
// its path in the data folder; one that cannot be opened (while failures are quiet) as such, not
// as one of the wrong length.
DWORD loadTableFile(const char* name, ModuleTable& table, const TableFileShape& shape) {
    if (name == nullptr || !table.allocated()) return 0;
    // Reading into scratch first means a file of the wrong length never touches the table.
    std::vector<BYTE> scratch(shape.maxBytes);
    HANDLE file = nullptr;
    if (openDataFile(&file, name, 0) != 1) {
        reportUnopenedDataFile(name);
        return 0;
    }
    const DWORD got = readDataFile(file, scratch.data(), shape.maxBytes);
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    if (!shape.fits(got)) {
        reportDataFileError(name, sj("データファイルの長さが不正です"));
        return 0;
    }
    // Only the bytes read are copied, so a shorter valid file leaves the rest of the table as it
    // was; the return is that byte count, zero on any failure.
    std::copy_n(scratch.begin(), got, table.data());
    return got;
}

// The calibre table of gun endurance and defence, largest calibre first.
struct CalibreRow {
    WORD calibre;
    BYTE defence;
    WORD endurance;
};
// Each row pairs a calibre with the defence and endurance that getUDgunDeffence and
// getUDgunEndurance return for guns up to it.
constexpr CalibreRow kCalibreRows[] = {
    {800, 95, 1500}, {610, 95, 1000}, {560, 87, 900}, {508, 78, 800}, {460, 70, 700}, {457, 69, 600},
    {432, 57, 550},  {410, 45, 400},  {381, 38, 300}, {380, 37, 300}, {356, 30, 200}, {305, 25, 150},
    {280, 23, 100},  {254, 20, 80},   {203, 15, 60},  {155, 10, 40},  {152, 10, 40},  {150, 10, 40},
    {140, 8, 30},    {133, 7, 20},    {127, 6, 12},   {114, 5, 12},   {105, 4, 10},   {102, 4, 10},
    {100, 4, 10},    {88, 3, 8},      {76, 3, 8},
};

// The calibre row of the gun in a slot; null for an empty slot or one holding no gun.
const CalibreRow* slotCalibreRow(WORD type, WORD slot, std::string_view accessor) {
    const BYTE* weapon = slotAt(type, slot, accessor, "砲種類");
    if (weapon == nullptr || !gGuns.allocated()) return nullptr;
    const WORD stored = loadLe16(weapon);
    // Slots store armament numbers one-based, with zero for an empty slot, so only 1 to
    // kGunArmamentCount name a gun; searchWDgun returns numbers in the same form.
    if (stored == 0 || stored > kGunArmamentCount) return nullptr;
    const WORD calibre = loadLe16(gunAt(static_cast<WORD>(stored - 1)) + armament_field::kGunCalibre);
    // The smallest listed calibre that still covers the gun; above the largest, the largest.
    for (auto row = std::rbegin(kCalibreRows); row != std::rend(kCalibreRows); ++row)
        if (row->calibre >= calibre) return &*row;
    return &kCalibreRows[0];
}

// Barrel length and calibre pairs of the high-angle guns.
struct GunPair {
    BYTE length;
    WORD calibre;
};
// A gun under 150 calibre whose length and calibre match a pair here makes compWDgunHead return 2.
constexpr GunPair kHighAngleGuns[] = {
    {40, 127}, {45, 120}, {65, 100}, {50, 100}, {40, 76}, {60, 76}, {25, 127},
    {38, 127}, {23, 76},  {50, 76},  {65, 105}, {45, 88}, {76, 88}, {50, 133},
    {45, 120}, {45, 114}, {50, 114}, {45, 102}, {45, 76},
};

// The three special submarines whose picture changes once they are refitted.
bool isRefittablePictureType(WORD type) {
    // Each call looks the names up again with searchUDname, so the answer follows whatever records
    // are loaded; a name that is not found gives kUnitTypeCount, which never equals a valid type.
    for (const char* name : {"伊６０１", "伊５００", "伊７０１"})
        if (searchUDname(sj(name)) == type) return true;
    return false;
}

} // namespace

int allocUnitTables() {
    // All three tables or none: a failure releases whatever did succeed and returns 0.
    if (!gUnits.allocate(kUnitTableSize) || !gGuns.allocate(kGunTableSize) ||
        !gOtherArmaments.allocate(kOtherArmamentTableSize)) {
        gUnits.release();
        gGuns.release();
        gOtherArmaments.release();
        return 0;
    }
    // 0xFF bytes make each u16 entry 0xFFFF, which getUDsNameUser reads as a row with no source.
    gImproveSources.assign(kUnitImproveFlagsSize, 0xFF);
    return 1;
}

int freeUnitTables() {
    // Returns 0 without touching the other tables when the unit table was never allocated; the
    // state reset frees them in any case.
    if (!gUnits.allocated()) return 0;
    gUnits.release();
    gGuns.release();
    gOtherArmaments.release();
    std::vector<BYTE>().swap(gImproveSources);
    return 1;
}

DWORD loadUnitTypeFile(const char* name) {
    return loadTableFile(name, gUnits, kUnitTypeFileShape);
}
DWORD loadArmamentFile(const char* name) {
    return loadTableFile(name, gGuns, kArmamentFileShape);
}
DWORD loadArmamentFile2(const char* name) {
    return loadTableFile(name, gOtherArmaments, kArmamentFile2Shape);
}

void clearUserUnitTypes() {
    // Only the user rows past the unit file's part are zeroed, so the types read from the unit
    // file survive.
    if (gUnits.allocated()) std::fill(gUnits.bytes().begin() + kUnitFileMaxSize, gUnits.bytes().end(), 0);
    std::fill(gImproveSources.begin(), gImproveSources.end(), 0xFF);
    if (BYTE* buffer = getWorkBuffer(kWorkBuffer3)) std::fill_n(buffer, kWorkBuffer3Size, 0);
}

int loadUserUnitTypes(HANDLE file) {
    if (!gUnits.allocated()) return 0;
    // All three parts are read into scratch first and committed only after every read succeeds, so
    // a failing save file leaves the tables, sources and buffer as they were.
    std::vector<BYTE> rows(kUserUnitTypesSize);
    std::vector<BYTE> sources(kUnitImproveFlagsSize);
    std::vector<BYTE> buffer3(kWorkBuffer3Size);
    // The order of blocks here must match saveUserUnitTypes and sizeUserUnitTypes: packed user
    // rows, raw improvement sources, packed work buffer 3.
    if (loadBlock(file, rows.data(), kUserUnitTypesSize, BlockLength::U16) != 1) return 0;
    // The sources are stored unpacked, so anything short of the full kUnitImproveFlagsSize bytes
    // fails.
    if (readDataFile(file, sources.data(), kUnitImproveFlagsSize) != kUnitImproveFlagsSize) return 0;
    if (loadBlock(file, buffer3.data(), kWorkBuffer3Size, BlockLength::U16) != 1) return 0;
    std::copy(rows.begin(), rows.end(), gUnits.data() + kUnitFileMaxSize);
    // Assigning the vector also restores the sources after freeUnitTables emptied them.
    gImproveSources = sources;
    if (BYTE* target = getWorkBuffer(kWorkBuffer3)) std::copy(buffer3.begin(), buffer3.end(), target);
    return 1;
}

namespace {
// Work buffer 3 as saved: zeros when the buffers are not there.
std::vector<BYTE> workBuffer3Bytes() {
    // Zero-filled first, so a missing buffer is still saved and sized as 32768 zero bytes.
    std::vector<BYTE> bytes(kWorkBuffer3Size, 0);
    if (const BYTE* buffer = getWorkBuffer(kWorkBuffer3)) std::copy_n(buffer, kWorkBuffer3Size, bytes.data());
    return bytes;
}
} // namespace

int saveUserUnitTypes(HANDLE file) {
    if (!gUnits.allocated()) return 0;
    const std::vector<BYTE> buffer3 = workBuffer3Bytes();
    if (saveBlock(file, gUnits.data() + kUnitFileMaxSize, kUserUnitTypesSize, BlockLength::U16) != 1)
        return 0;
    // writeDataFile reports success as 1, unlike readDataFile, which returns a byte count.
    if (writeDataFile(file, gImproveSources.data(), kUnitImproveFlagsSize) != 1) return 0;
    return saveBlock(file, buffer3.data(), kWorkBuffer3Size, BlockLength::U16);
}

std::uint32_t sizeUserUnitTypes() {
    if (!gUnits.allocated()) return 0;
    const std::vector<BYTE> buffer3 = workBuffer3Bytes();
    // The sum must equal what saveUserUnitTypes writes: two packed blocks around the unpacked
    // sources.
    return packedBlockSize(gUnits.data() + kUnitFileMaxSize, kUserUnitTypesSize, BlockLength::U16) +
           kUnitImproveFlagsSize + packedBlockSize(buffer3.data(), kWorkBuffer3Size, BlockLength::U16);
}

// The plain fields, one line each: accessor, width and offset.
#define QORV_UNIT_FIELDS(X)                                                                                  \
    X(getUDtype, BYTE, unit_field::kKind)                                                                    \
    X(getUDfCountry, BYTE, unit_field::kCountry)                                                             \
    X(getUDnCPoint, WORD, unit_field::kCPoint)                                                               \
    X(getUDnFPoint, WORD, unit_field::kFPoint)                                                               \
    X(getUDnEPoint, WORD, unit_field::kEPoint)                                                               \
    X(getUDfCarrier, BYTE, unit_field::kCarrier)                                                             \
    X(getUDfhCarrier, BYTE, unit_field::kBoarding)                                                           \
    X(getUDrCarrier, WORD, unit_field::kCapacity)                                                            \
    X(getUDnoMark, BYTE, unit_field::kMark)                                                                  \
    X(getUDnEnter, WORD, unit_field::kEnter)                                                                 \
    X(getUDendurance, WORD, unit_field::kEndurance)                                                          \
    X(getUDgunEnd, BYTE, unit_field::kGunEnd)                                                                \
    X(getUDdefType, BYTE, unit_field::kDefType)                                                              \
    X(getUDmaxClass, WORD, unit_field::kCeiling)                                                             \
    X(getUDturnSpeed, BYTE, unit_field::kTurn)                                                               \
    X(getUDbomb, BYTE, unit_field::kBomb)                                                                    \
    X(getUDforTube, BYTE, unit_field::kBomb)                                                                 \
    X(getUDshift, BYTE, unit_field::kBomb)                                                                   \
    X(getUDscAir, BYTE, unit_field::kScAir)                                                                  \
    X(getUDscWat, BYTE, unit_field::kScWat)                                                                  \
    X(getUDscUnd, BYTE, unit_field::kScUnd)                                                                  \
    X(getUDelect, BYTE, unit_field::kElect)                                                                  \
    X(getUDrateMag, BYTE, unit_field::kRateMag)                                                              \
    X(getUDtimeTakeoff, BYTE, unit_field::kTakeoff)                                                          \
    X(getUDavoid, BYTE, unit_field::kAvoid)                                                                  \
    X(getUDrelishStart, WORD, unit_field::kRelishStart)                                                      \
    X(getUDrelishEnd, WORD, unit_field::kRelishEnd)                                                          \
    X(getUDtransFuel, WORD, unit_field::kTransFuel)                                                          \
    X(getUDevolution, BYTE, unit_field::kEvolution)

// Each getter passes its own name as the accessor for range reports and reads a little-endian
// value of the listed width, giving zero for a bad type or an absent table.
#define QORV_UNIT_GETTER(name, T, offset)                                                                    \
    T name(WORD type) {                                                                                      \
        const BYTE* record = unitAt(type, #name);                                                            \
        return record != nullptr ? loadLe<T>(record + (offset)) : T{0};                                      \
    }
QORV_UNIT_FIELDS(QORV_UNIT_GETTER)
#undef QORV_UNIT_GETTER

BYTE checkUDexistence(WORD type) {
    const BYTE* record = unitAt(type, "checkUDexistence");
    // A record whose kind byte is zero counts as absent, so an empty user row reads as 0.
    return record != nullptr && record[unit_field::kKind] != 0 ? 1 : 0;
}

BYTE* pgetUDsName(WORD type) {
    BYTE* record = unitAt(type, "pgetUDsName");
    // Points into the table itself; the name is kUnitNameSize bytes and not necessarily
    // terminated.
    return record != nullptr ? record + unit_field::kName : nullptr;
}

BYTE* pgetUDrecord(WORD type) {
    return unitAt(type, "pgetUDrecord");
}

void setUDnEnter(WORD type, WORD value) {
    if (BYTE* record = unitAt(type, "setUDnEnter")) storeLe16(record + unit_field::kEnter, value);
}

namespace {
// Byte of a speed state within a conversion triple: 0x8000 first, then 0x4000, then 0x2000.
int speedStateIndex(WORD bits) {
    // The highest set bit wins, so 0xC000 gives index 2 and 0x6000 gives index 1.
    if ((bits & 0x8000) != 0) return 2;
    if ((bits & 0x4000) != 0) return 1;
    if ((bits & 0x2000) != 0) return 0;
    return -1;
}
BYTE conversion(WORD type, WORD bits, std::uint32_t offset, std::string_view accessor) {
    const BYTE* record = unitAt(type, accessor);
    if (record == nullptr) return 0;
    const int index = speedStateIndex(bits);
    // Bits with none of the three states set are reported and read as 0.
    if (index < 0) {
        reportRange("速度タイプ", accessor);
        return 0;
    }
    // Each conversion field is three bytes, indexed 0 to 2 by the speed state.
    return record[offset + static_cast<std::uint32_t>(index)];
}
} // namespace

BYTE getUDfconv(WORD type, WORD bits) {
    return conversion(type, bits, unit_field::kFConv, "getUDfconv");
}
BYTE getUDeconv(WORD type, WORD bits) {
    return conversion(type, bits, unit_field::kEConv, "getUDeconv");
}

WORD getUDspMax(WORD type, WORD altitudeClass) {
    const BYTE* record = unitAt(type, "getUDspMax");
    if (record == nullptr || !checkRange(altitudeClass, kUnitTypeCount, "高度", "getUDspMax")) return 0;
    // Classes below 4 read the low speed field and all others the high one.
    return loadLe16(record + (altitudeClass < 4 ? unit_field::kSpeedLow : unit_field::kSpeedHigh));
}

WORD getUDspClass(WORD type, WORD dir) {
    const BYTE* record = unitAt(type, "getUDspClass");
    if (record == nullptr || !checkRange(dir, 2, "上昇下降", "getUDspClass")) return 0;
    // Direction 0 reads the climb field and 1 the descent field; anything else fails the range
    // check.
    return loadLe16(record + (dir == 0 ? unit_field::kClimb : unit_field::kDescent));
}

BYTE getUDmaxHi(WORD type) {
    const BYTE* record = unitAt(type, "getUDmaxHi");
    // A non-aircraft, or a bad type, gets class 4.
    if (record == nullptr || !isAircraftKind(record[unit_field::kKind])) return 4;
    const WORD ceiling = loadLe16(record + unit_field::kCeiling);
    // The ceiling picks the class: for example 5000 is not below 4000 but is below 8000, giving 7,
    // and 16000 or above gives 10.
    if (ceiling <= 50) return 5;
    if (ceiling < 4000) return 6;
    if (ceiling < 8000) return 7;
    if (ceiling < 12000) return 8;
    if (ceiling < 16000) return 9;
    return 10;
}

BYTE getUDmaxLow(WORD type) {
    const BYTE* record = unitAt(type, "getUDmaxLow");
    // A non-submarine, or a bad type, gets class 4, and deeper submarines go lower: depth 100 is
    // over 50 but within 150, giving class 1.
    if (record == nullptr || !isSubmarineKind(record[unit_field::kKind])) return 4;
    const WORD depth = loadLe16(record + unit_field::kCeiling);
    if (depth <= 10) return 3;
    if (depth <= 50) return 2;
    if (depth <= 150) return 1;
    return 0;
}

WORD getUDwpNo(WORD type, WORD slot) {
    // The raw stored armament number, one-based with zero for an empty slot.
    const BYTE* weapon = slotAt(type, slot, "getUDwpNo");
    return weapon != nullptr ? loadLe16(weapon) : 0;
}
BYTE getUDwpGun(WORD type, WORD slot) {
    const BYTE* weapon = slotAt(type, slot, "getUDwpGun");
    return weapon != nullptr ? weapon[2] : 0;
}
BYTE getUDwpNum(WORD type, WORD slot) {
    const BYTE* weapon = slotAt(type, slot, "getUDwpNum");
    return weapon != nullptr ? weapon[3] : 0;
}
BYTE getUDwpRelaNum(WORD type, WORD slot, WORD direction) {
    const BYTE* weapon = slotAt(type, slot, "getUDwpRelaNum");
    if (weapon == nullptr) return 0;
    // Direction 0 reads byte 4, direction 4 byte 5, and any other value byte 6 of the slot.
    return weapon[direction == 0 ? 4 : direction == 4 ? 5 : 6];
}

WORD getUDgunEndurance(WORD type, WORD slot) {
    const CalibreRow* row = slotCalibreRow(type, slot, "getUDgunEndurance");
    return row != nullptr ? row->endurance : 0;
}
BYTE getUDgunDeffence(WORD type, WORD slot) {
    const CalibreRow* row = slotCalibreRow(type, slot, "getUDgunDeffence");
    return row != nullptr ? row->defence : 0;
}

BYTE classifyUDairKind(BYTE kind) {
    // The listed kinds give 1, other aircraft kinds 0, and anything that is not an aircraft 2.
    switch (kind) {
    case 74:
    case 75:
    case 78:
    case 79:
    case 80:
    case 81:
    case 86:
        return 1;
    default:
        return !isAircraftKind(kind) ? 2 : 0;
    }
}

BYTE getUDairKind(WORD type) {
    const BYTE* record = unitAt(type, "getUDairKind");
    return record != nullptr ? classifyUDairKind(record[unit_field::kKind]) : 0;
}

BYTE checkUDevolution(WORD type) {
    const BYTE* record = unitAt(type, "checkUDevolution");
    if (record == nullptr) return 0;
    const BYTE kind = record[unit_field::kKind];
    const BYTE maker = record[unit_field::kCountry];
    // While the home fleet is withheld the player's own scenario ships cannot be built.
    if (checkUDfGlobal(ProgressFlag::Phase3) == 1 && type < kScenarioUnitTypes && isShipKind(kind) &&
        kind != kTransportKind && maker == 0)
        return 0;
    // Any type with a nonzero maker is buildable; only maker 0 consults the evolution field.
    if (maker != 0) return 1;
    switch (record[unit_field::kEvolution]) {
    case 0:
        return 1;
    case 1:
        // Evolution 1 needs alliance in getCDdiplo(0, 3) and evolution 2 needs its absence; other
        // values refuse.
        return getCDdiplo(0, 3) == kRelationAlliance ? 1 : 0;
    case 2:
        return getCDdiplo(0, 3) != kRelationAlliance ? 1 : 0;
    default:
        return 0;
    }
}

WORD getUDevolutionArmy(WORD type) {
    const BYTE* record = unitAt(type, "getUDevolutionArmy");
    // Only kind 1 types of makers 0 to 4 advance; anything else, including a bad type, returns
    // itself.
    if (record == nullptr || record[unit_field::kKind] != 1 || record[unit_field::kCountry] >= 5) return type;
    const BYTE maker = record[unit_field::kCountry];
    const WORD level = getCDsPoint(maker);
    WORD answer = type;
    // Scans every later scenario type and keeps the last one of the same kind and maker whose
    // entry value is within the maker's getCDsPoint level, so the highest qualifying type wins; a
    // type at or past kScenarioUnitTypes stays as it is.
    for (WORD t = static_cast<WORD>(type + 1); t < kScenarioUnitTypes; ++t) {
        const BYTE* later = gUnits.data() + t * kUnitRecordSize;
        if (later[unit_field::kKind] == 1 && later[unit_field::kCountry] == maker &&
            loadLe16(later + unit_field::kEnter) <= level)
            answer = t;
    }
    return answer;
}

namespace {
WORD searchBaseKind(WORD country, BYTE kind) {
    if (!gUnits.allocated()) return kScenarioUnitTypes;
    // Countries 5 and above search country 0's types.
    if (country >= 5) country = 0;
    // The first scenario type matching both kind and country wins; kScenarioUnitTypes means none
    // matched.
    for (WORD t = 0; t < kScenarioUnitTypes; ++t) {
        const BYTE* record = gUnits.data() + t * kUnitRecordSize;
        if (record[unit_field::kKind] == kind && record[unit_field::kCountry] == country) return t;
    }
    return kScenarioUnitTypes;
}
} // namespace

WORD searchUDkind144(WORD country) {
    return searchBaseKind(country, kTransportKind);
}
WORD searchUDkind1(WORD country) {
    return searchBaseKind(country, 1);
}

WORD searchUDname(const char* text) {
    if (text == nullptr || !gUnits.allocated()) return kUnitTypeCount;
    // Compares only the text's own length, capped at the name size, so a text matching the start
    // of a longer name finds that type; the first non-empty record that matches wins.
    const std::size_t length = std::min<std::size_t>(std::strlen(text), kUnitNameSize);
    // Empty text finds nothing rather than matching every record.
    if (length == 0) return kUnitTypeCount;
    for (WORD t = 0; t < kUnitTypeCount; ++t) {
        const BYTE* record = gUnits.data() + t * kUnitRecordSize;
        if (record[unit_field::kKind] != 0 && std::memcmp(record + unit_field::kName, text, length) == 0)
            return t;
    }
    return kUnitTypeCount;
}

WORD getUDimproveSource(WORD type) {
    // Types below kFirstImprovedType have no entry and answer kNoImproveSource, as does any type
    // before allocation.
    if (!checkRange(type, kUnitTypeCount, kTypeKind, "getUDimproveSource") || type < kFirstImprovedType ||
        gImproveSources.empty())
        return kNoImproveSource;
    // Two bytes per type counted from kFirstImprovedType, matching the saved layout.
    return loadLe16(gImproveSources.data() + (type - kFirstImprovedType) * 2);
}

void setUDimproveSource(WORD type, WORD source) {
    if (!checkRange(type, kUnitTypeCount, kTypeKind, "setUDimproveSource") || gImproveSources.empty()) return;
    // Unlike the getter, writing a type below the first improved type is reported.
    if (type < kFirstImprovedType) {
        reportRange(kTypeKind, "setUDimproveSource");
        return;
    }
    storeLe16(gImproveSources.data() + (type - kFirstImprovedType) * 2, source);
}

WORD getUDsNameUser(WORD type) {
    if (!checkRange(type, kUnitTypeCount, kTypeKind, "getUDsNameUser")) return type;
    // Base types are their own picture.
    if (type < kFirstImprovedType) return type;
    const WORD source = getUDimproveSource(type);
    // A free row has no source: it stands for itself, and has no picture of its own.
    if (source >= kUnitTypeCount) return type;
    // Improved forms of these aircraft have pictures of their own, in the rows after the base types.
    struct OwnPicture {
        const char* name;
        WORD picture;
    };
    static constexpr OwnPicture kOwnPictures[] = {
        {"２式飛行艇", 525}, {"１００式司偵", 526}, {"９６式陸攻１１型", 527}, {"紫電１１型", 528}};
    // The source row's name is compared by the sj form of each listed name, up to the name size;
    // the first match gives its fixed picture.
    const BYTE* name = gUnits.data() + source * kUnitRecordSize + unit_field::kName;
    for (const auto& own : kOwnPictures) {
        const char* wanted = sj(own.name);
        if (std::memcmp(name, wanted, std::min<std::size_t>(std::strlen(wanted), kUnitNameSize)) == 0)
            return own.picture;
    }
    // Any other improved type borrows its source type's picture.
    return source;
}

// Armaments.

BYTE getWDtype(WORD armament) {
    if (!armamentInRange(armament, "getWDtype")) return 0;
    // Numbers below kGunArmamentCount read the gun table and the rest the other armament table,
    // each at its own field offsets.
    return armament < kGunArmamentCount ? gunAt(armament)[armament_field::kGunType]
                                        : otherAt(armament)[armament_field::kOtherType];
}

BYTE getWDrange(WORD armament) {
    if (!armamentInRange(armament, "getWDrange")) return 0;
    return armament < kGunArmamentCount ? gunAt(armament)[armament_field::kGunRange]
                                        : otherAt(armament)[armament_field::kOtherRange];
}

BYTE getWDcharge(WORD armament) {
    if (!armamentInRange(armament, "getWDcharge")) return 0;
    return armament < kGunArmamentCount ? gunAt(armament)[armament_field::kGunCharge]
                                        : otherAt(armament)[armament_field::kOtherCharge];
}

WORD getWDgunAttPower(WORD armament, WORD warhead) {
    if (!armamentInRange(armament, "getWDgunAttPower") ||
        !checkRange(warhead, kWarheadKinds, "弾頭種類", "getWDgunAttPower"))
        return 0;
    // Other armaments have one attack value, so the warhead, though range-checked, does not select
    // anything for them.
    if (armament >= kGunArmamentCount) return loadLe16(otherAt(armament) + armament_field::kOtherAttack);
    // Each warhead block of a gun starts with this u16 attack value.
    return loadLe16(gunAt(armament) + armament_field::kGunWarheads + warhead * armament_field::kWarheadSize);
}

BYTE getWDgunHitPower(WORD armament, WORD targetClass, WORD warhead) {
    if (!armamentInRange(armament, "getWDgunHitPower") ||
        !checkRange(targetClass, kHitTargetClasses, "目標種類", "getWDgunHitPower") ||
        !checkRange(warhead, kWarheadKinds, "弾頭種類", "getWDgunHitPower"))
        return 0;
    if (armament >= kGunArmamentCount) return otherAt(armament)[armament_field::kOtherHits + targetClass];
    // Hit bytes follow the two-byte attack value inside the warhead block, one per target class.
    return gunAt(
        armament)[armament_field::kGunWarheads + warhead * armament_field::kWarheadSize + 2 + targetClass];
}

WORD getWDcentimeter(WORD armament) {
    // Only guns have a calibre: numbers of other armaments fail the range check here.
    if (!checkRange(armament, kGunArmamentCount, kArmamentKind, "getWDcentimeter") || !gGuns.allocated())
        return 0;
    return loadLe16(gunAt(armament) + armament_field::kGunCalibre);
}

void getWDsName(WORD armament, char* out) {
    if (out == nullptr) return;
    // The output is emptied first, so it is an empty string after any failed check.
    out[0] = '\0';
    if (!armamentInRange(armament, "getWDsName")) return;
    if (armament < kGunArmamentCount) {
        const BYTE* gun = gunAt(armament);
        const unsigned calibre = loadLe16(gun + armament_field::kGunCalibre);
        // The calibre is split into whole and tenth parts, so 127 prints as 12.7 before the barrel
        // length.
        std::snprintf(out, kArmamentNameBufferSize, sj("%2u.%1ucm%u口径砲"), calibre / 10, calibre % 10,
                      static_cast<unsigned>(gun[armament_field::kGunLength]));
        return;
    }
    // Other armaments copy their fixed-size stored name and terminate it, so the buffer needs
    // kArmamentNameSize + 1 bytes.
    std::memcpy(out, otherAt(armament) + armament_field::kOtherName, kArmamentNameSize);
    out[kArmamentNameSize] = '\0';
}

BYTE compWDgunHead(WORD armament) {
    if (!checkRange(armament, kGunArmamentCount, kArmamentKind, "compWDgunHead") || !gGuns.allocated())
        return 0;
    const BYTE* gun = gunAt(armament);
    const WORD calibre = loadLe16(gun + armament_field::kGunCalibre);
    // Calibres of 150 and up give 0; smaller guns give 2 when listed as high-angle and 1
    // otherwise.
    if (calibre >= 150) return 0;
    const BYTE length = gun[armament_field::kGunLength];
    for (const GunPair& pair : kHighAngleGuns)
        if (pair.length == length && pair.calibre == calibre) return 2;
    return 1;
}

WORD searchWDgun(BYTE length, WORD calibre) {
    if (!gGuns.allocated()) return 0;
    for (WORD row = 0; row < kGunArmamentCount; ++row) {
        const BYTE* gun = gunAt(row);
        const BYTE type = gun[armament_field::kGunType];
        // Only gun types 1 and 2 are matched; the answer is one-based, as slots store it, with 0
        // for no match.
        if ((type == 1 || type == 2) && gun[armament_field::kGunLength] == length &&
            loadLe16(gun + armament_field::kGunCalibre) == calibre)
            return static_cast<WORD>(row + 1);
    }
    return 0;
}

void drawUDgraph(WORD country, WORD troop, WORD type, int isTroop) {
    // A bad type draws nothing; past this check the type is known to be in range.
    if (unitAt(type, "drawUDgraph") == nullptr) return;
    // A refitted special submarine shows the picture of the type after it.
    if (isTroop == 1 && type + 1 < kUnitTypeCount && isRefittablePictureType(type)) {
        if (ableTDremodel(country, troop) == 0 || getTDfScout(country, troop) != getUDelect(type))
            type = static_cast<WORD>(type + 1);
    }
    constexpr UINT kPictureFile = 1360;
    RederEntry entry;
    // The picture is chosen by getUDsNameUser, while the name drawn below comes from the type's
    // own record.
    HBITMAP picture = loadRederBitmap(&entry, loadResString(kPictureFile), getUDsNameUser(type), 0);
    if (picture == nullptr) {
        // Without its picture the unit is still shown by name elsewhere: play goes on.
        reportRange("兵器画像がありません", "drawUDgraph");
        return;
    }
    drawBitmapAt(picture, 200, 24, 240, 92);
    // One byte more than the name so the copied name is always terminated.
    char name[kUnitNameSize + 1] = {};
    std::memcpy(name, gUnits.data() + type * kUnitRecordSize + unit_field::kName, kUnitNameSize);
    // breakTextLine gives the length to keep, and the terminator is placed there.
    const int length = breakTextLine(name, static_cast<int>(kUnitNameSize));
    name[length] = '\0';
    // The name is centred in a 30-character field of 8 pixels each: a 10-byte name starts at 200 +
    // 10 * 8 = 280.
    drawText(200 + ((30 - length) / 2) * 8, 124, name, 0x02FFFFFF);
}
