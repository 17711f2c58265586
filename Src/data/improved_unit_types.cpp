#include "data/improved_unit_types.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/ship_designs.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"

namespace {

// Byte offsets of the fields the improvements change.
constexpr std::uint32_t kCost = unit_field::kCPoint;         // u16
constexpr std::uint32_t kFuel = unit_field::kFPoint;         // u16
constexpr std::uint32_t kEndurance = unit_field::kEndurance; // u16
constexpr std::uint32_t kSpeed = unit_field::kSpeedHigh;     // u16
constexpr std::uint32_t kClimb = unit_field::kClimb;         // u16
constexpr std::uint32_t kDescent = unit_field::kDescent;     // u16
constexpr std::uint32_t kCeiling = unit_field::kCeiling;     // u16
constexpr std::uint32_t kAvoid = unit_field::kAvoid;         // byte
constexpr std::uint32_t kElect = unit_field::kElect;         // byte

// A record of an improved type, or null after "<kind>(<accessor>)\n".
BYTE* rowIn(WORD type, WORD first, WORD last, std::string_view kind, std::string_view accessor) {
    if (type < first || type > last) {
        reportRange(kind, accessor);
        return nullptr;
    }
    return pgetUDrecord(type);
}
BYTE* improvedRow(WORD type, std::string_view accessor) {
    return rowIn(type, kFirstImprovedType, kLastImprovedType, kUnitTypeOutOfRange, accessor);
}

WORD u16At(const BYTE* row, std::uint32_t at) {
    return loadLe16(row + at);
}
// Scaled u16 fields stop at the top of the field rather than wrapping round.
void putU16(BYTE* row, std::uint32_t at, DWORD value) {
    storeLe16(row + at, static_cast<WORD>(std::min<DWORD>(value, 0xFFFF)));
}
void scaleU16(BYTE* row, std::uint32_t at, DWORD num, DWORD den) {
    putU16(row, at, static_cast<DWORD>(u16At(row, at)) * num / den);
}
void scaleAvoid(BYTE* row, DWORD num, DWORD den) {
    row[kAvoid] = static_cast<BYTE>(std::min<DWORD>(static_cast<DWORD>(row[kAvoid]) * num / den, 99));
}

// Gun ranks count up from the smallest aircraft gun: the first "75" gun of armament type 26 is
// rank 10, heavier guns (earlier rows) rank higher.
int gunRankBase() {
    for (WORD a = kGunArmamentCount; a < kArmamentCount; ++a) {
        if (getWDtype(a) != 26) continue;
        char name[kArmamentNameBufferSize];
        getWDsName(a, name);
        if (std::strncmp(name, "75", 2) == 0) return a;
    }
    return kArmamentCount;
}
int gunRank(WORD armament, int base) {
    return armament == 0 ? 0 : base - armament + 10;
}

// Rank differences beyond the tables count as the largest step they hold.
constexpr std::size_t kRankSteps = 10;
std::size_t rankStep(int difference) {
    return static_cast<std::size_t>(std::min<int>(std::abs(difference), kRankSteps - 1));
}
constexpr std::array<int, kRankSteps> kCostSteps = {0, 1, 2, 2, 3, 3, 4, 4, 5, 6};
constexpr std::array<DWORD, kRankSteps> kAvoidGain = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<DWORD, kRankSteps> kAvoidLoss = {0, 2, 4, 6, 8, 10, 12, 14, 18, 20};
constexpr std::array<DWORD, kRankSteps> kSpeedStep = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5};

// Compares the first length bytes of a name field with the name, both padded with zeros.
bool sameName(const BYTE* field, const std::array<char, kUnitNameSize>& name, std::size_t length) {
    return field != nullptr && std::memcmp(field, name.data(), length) == 0;
}

} // namespace

WORD aircraftGunBase() {
    return static_cast<WORD>(gunRankBase());
}

void copyUnitAirImprov(WORD improved, WORD source) {
    BYTE* row = rowIn(improved, kFirstImprovedType, kLastImprovedType, "改良兵器番号が範囲外です",
                      "copyUnitAirImprov");
    if (row == nullptr) return;
    // A source past the table would copy from outside it.
    const BYTE* from = source < kUnitTypeCount ? pgetUDrecord(source) : nullptr;
    if (from == nullptr) {
        if (source >= kUnitTypeCount) reportRange(kUnitTypeOutOfRange, "copyUnitAirImprov");
        return;
    }
    std::memmove(row, from, kUnitRecordSize);
    setUDimproveSource(improved, source);
    setUDnEnter(improved, getCDsPoint(0));
}

void killUnitAirImprov(WORD type) {
    BYTE* row = rowIn(type, kFirstImprovedType, kLastImprovedType, "改良兵器番号", "killUnitAirImprov");
    if (row == nullptr) return;
    std::memset(row, 0, kUnitRecordSize);
    // The table marks a free row by its own value: 0 is a real type that may be a source.
    setUDimproveSource(type, kNoImproveSource);
}

void killUnitUser(WORD type) {
    BYTE* row = rowIn(type, kFirstUserType, kLastUserType, "ユーザー兵器番号", "killUnitUser");
    if (row == nullptr) return;
    std::memset(row, 0, kUnitRecordSize);
    // Its design record goes with it; without a design table there is none to clear.
    clearShipDesign(static_cast<WORD>(type - kFirstDesignType));
}

WORD findFreeUserType() {
    for (WORD t = kFirstUserType; t <= kLastUserType; ++t)
        if (checkUDexistence(t) == 0) return t;
    return kNoFreeUnitType;
}

WORD findFreeImproveType() {
    for (WORD t = kFirstImprovedType; t <= kLastImprovedType; ++t)
        if (checkUDexistence(t) == 0) return t;
    return kNoFreeUnitType;
}

BYTE checkUDimprov(WORD type) {
    if (!checkRange(type, kUnitTypeCount, kUnitTypeOutOfRange, "checkUDimprov")) return 0;
    if (!isAircraftKind(getUDtype(type))) return 0;
    for (WORD t = kFirstImprovedType; t <= kLastImprovedType; ++t)
        if (getUDimproveSource(t) == type) return 0;
    return 1;
}

void improvUDAsName(WORD type, const char* name) {
    BYTE* row = improvedRow(type, "improvUDAsName");
    if (row == nullptr || name == nullptr) return;
    // Never half a double-byte character at the end of the field.
    const std::size_t length = cp932CutLength(std::string_view(name), kUnitNameSize);
    std::memset(row + unit_field::kName, 0, kUnitNameSize);
    std::memcpy(row + unit_field::kName, name, length);
}

int improvUDAgunCPoint(WORD type, WORD source, WORD slot) {
    if (improvedRow(type, "improvUDAgunCPoint") == nullptr) return 0;
    const int base = gunRankBase();
    const int r0 = gunRank(getUDwpNo(source, slot), base);
    const int r1 = gunRank(getUDwpNo(type, slot), base);
    const int step = kCostSteps[rankStep(r1 - r0)];
    return r1 > r0 ? step : r1 < r0 ? -step : 0;
}

void improvUDAgun(WORD type, WORD source, WORD slot, WORD armament) {
    BYTE* row = improvedRow(type, "improvUDAgun");
    if (row == nullptr || !checkRange(slot, kWeaponSlotCount, "兵装インデックス", "improvUDAgun")) return;
    const int base = gunRankBase();
    const int r0 = gunRank(getUDwpNo(source, slot), base);
    const int r1 = gunRank(armament, base);
    BYTE* weapon = row + unit_field::kWeapons + slot * kWeaponSlotSize;
    weapon[0] = static_cast<BYTE>(armament);
    if (r0 == 0) {
        weapon[2] = 255;
        weapon[3] = 2;
        weapon[4] = 100;
        weapon[5] = 0;
    }
    const std::size_t k = rankStep(r1 - r0);
    if (r1 > r0) {
        // A heavier gun costs manoeuvre and speed.
        scaleAvoid(row, 100 - kAvoidLoss[k], 100);
        scaleU16(row, kSpeed, 100 - kSpeedStep[k], 100);
    } else if (r1 < r0) {
        scaleAvoid(row, kAvoidGain[k] + 100, 100);
        scaleU16(row, kSpeed, kSpeedStep[k] + 100, 100);
    }
}

void improvUDAengine(WORD type) {
    BYTE* row = improvedRow(type, "improvUDAengine");
    if (row == nullptr) return;
    scaleAvoid(row, 11, 10);
    scaleU16(row, kSpeed, 106, 100);
    scaleU16(row, kClimb, 90, 100);
    scaleU16(row, kDescent, 90, 100);
    // 65535 is unlimited fuel and stays so.
    if (u16At(row, kFuel) != 0xFFFF) scaleU16(row, kFuel, 110, 100);
    scaleU16(row, kCeiling, 108, 100);
}

void improvUDAbullet(WORD type) {
    BYTE* row = improvedRow(type, "improvUDAbullet");
    if (row == nullptr) return;
    scaleAvoid(row, 23, 25);
    scaleU16(row, kSpeed, 24, 25);
    scaleU16(row, kEndurance, 13, 10);
}

void improvUDAuntiair(WORD type) {
    BYTE* row = improvedRow(type, "improvUDAuntiair");
    if (row == nullptr) return;
    row[unit_field::kScAir] = 40;
    row[unit_field::kScWat] = 30;
    row[unit_field::kScUnd] = 15;
    row[kElect] = static_cast<BYTE>(row[kElect] | 0xE0);
}

void improvUDAchef(WORD type) {
    BYTE* row = improvedRow(type, "improvUDAchef");
    if (row == nullptr) return;
    row[kElect] = static_cast<BYTE>(row[kElect] | 0x08);
}

void improvUDAnCPoint(WORD type, WORD points) {
    BYTE* row = improvedRow(type, "improvUDAnCPoint");
    if (row == nullptr) return;
    storeLe16(row + kCost, points);
}

int checkNameUnique(const char* name, int flag) {
    if (name == nullptr) return 1;
    // The name as a zero-padded field, so that a short text is never read past its end.
    std::array<char, kUnitNameSize> field{};
    const std::size_t textLength = strnlen(name, kUnitNameSize);
    std::memcpy(field.data(), name, textLength);
    if (flag == 0) {
        // While the scenario's own ships are withheld (phase 3) only the user types count.
        const WORD first = checkUDfGlobal(ProgressFlag::Phase3) != 0 ? kFirstUserType : 0;
        for (WORD t = first; t <= kLastUserType; ++t)
            if (isShipKind(getUDtype(t)) && sameName(pgetUDsName(t), field, textLength)) return 0;
        return 1;
    }
    const WORD count = getMaxTroop(0);
    for (WORD t = 0; t < count; ++t) {
        if (checkTDexistence(0, t) == 0) continue;
        if (isShipKind(getUDtype(getTDnoUnit(0, t))) && sameName(pgetTDsName(0, t), field, kUnitNameSize))
            return 0;
    }
    return 1;
}
