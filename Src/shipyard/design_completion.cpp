/*
 * Turns the working design into a user unit type. completeDesign checks the type range, the
 * working design and the unit record. It then builds the picture, stores the design record, clears
 * the usable flag and computes the figures from the points getCDsPoint(0) returns.
 * writeDesignUnitRecord then zeroes the record in place and fills it field by field, writing the
 * weapon slots last through writeDesignWeaponSlots, which walks the armament groups and tallies
 * each group's placed parts with groupParts. Sixteen-bit fields go in little-endian through put16.
 */
#include "shipyard/design_completion.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/ship_designs.h"
#include "shell/window_registry.h"
#include "shipyard/design_parameters.h"
#include "shipyard/design_parts.h"
#include "shipyard/design_requests.h"
#include "shipyard/ship_pictures.h"

namespace {

// Compared with the figures' engine kind; a submarine of this kind gets 255 in all three EConv
// bytes.
constexpr BYTE kDieselKind = 9;
// The equipment slot whose count picks the takeoff byte on hulls with class byte 128 and on hull
// 31.
constexpr BYTE kElevatorSlot = 14;
// Offset of weapon slot 0; slot j starts kWeaponSlotSize * j bytes after it.
constexpr std::uint32_t kSlotAt = unit_field::kWeapons;

// The first armament numbers of the families the design menus offer, as the armament table of
// the game's data holds them: machine guns 40 mm to 12.7 mm, torpedoes 45 cm up to 80 cm (the
// menus list them from 80 cm down), then single weapons.
constexpr WORD kMachineGunFamily = 175;
constexpr WORD kTorpedoFamilyTop = 174; // grade 0 (80 cm); grade g is 174 - g
// Grades 0 to 5 are valid; torpedoArmament returns 0 from grade 6 up.
constexpr WORD kTorpedoGrades = 6;
// A rocket slot names kRocketFamily + grade + 1, so grade 0 writes 145.
constexpr WORD kRocketFamily = 144;
// The single armaments below are all written plus one, as every slot stores its armament number +
// 1.
constexpr WORD kRayArmament = 147;
constexpr WORD kDepthChargeArmament = 148;
constexpr WORD kAsRocketArmament = 182;
constexpr WORD kGuidedArmament = 183;
constexpr WORD kCannonArmament = 184;
constexpr WORD kLateRocketArmament = 185;

// Gun calibres in mm by grade; the menus and the design requests offer grade 16 (10 cm) too.
constexpr std::array<WORD, 17> kCalibres{800, 610, 560, 508, 460, 432, 410, 381, 356,
                                         305, 254, 203, 155, 152, 140, 127, 100};
// Indexed by the barrel step in code[4]; steps 5 and up give no gun.
constexpr std::array<BYTE, 5> kBarrelLengths{45, 50, 55, 60, 65};

bool isSubmarine(const WorkingDesign& d) {
    return hullClassOf(d.hullKind) == HullClass::Submarine;
}

// Keeps only the low 16 bits, low byte first, so 0x1234 writes 0x34 then 0x12 and 65535 writes FF
// FF.
void put16(std::span<BYTE, kUnitRecordSize> record, std::uint32_t at, DWORD value) {
    record[at] = static_cast<BYTE>(value);
    record[at + 1] = static_cast<BYTE>(value >> 8);
}

// Hull kinds 0-3 give 130, 4-5 give 131, 6-11 give 128, 12-13 give 129, 14-18 give 133, 19-22 give
// 134, 23-26 give 135, and 27 up give 32.
BYTE unitKindOf(BYTE hull) {
    if (hull <= 3) return 130;
    if (hull <= 5) return 131;
    if (hull <= 11) return 128;
    if (hull <= 13) return 129;
    if (hull <= 18) return 133;
    if (hull <= 22) return 134;
    if (hull <= 26) return 135;
    return 32;
}

// Hull 13 is the only battleship giving 128, so the takeoff code later treats it like a carrier
// and reads its elevator slot.
BYTE classByteOf(BYTE hull) {
    switch (hullClassOf(hull)) {
    case HullClass::Carrier:
        return 128;
    case HullClass::Battleship:
        return hull == 13 ? 128 : 32;
    case HullClass::Cruiser:
        return 32;
    case HullClass::Destroyer:
        return 0;
    case HullClass::Submarine:
        return 64;
    }
    // Reached only when hullClassOf yields a value outside the five cases.
    return 0;
}

// The map mark of the hull's class. A submarine takes the submarine mark (4); 5 is the transport's.
BYTE markOf(BYTE hull) {
    switch (hullClassOf(hull)) {
    case HullClass::Carrier:
        return 1;
    case HullClass::Battleship:
        return 0;
    case HullClass::Cruiser:
        return 2;
    case HullClass::Destroyer:
        return 3;
    case HullClass::Submarine:
        return 4;
    }
    return 0;
}

// Grade 0 gives 175 and grade 5 gives 170; these are armament numbers + 1, as slots store them.
BYTE torpedoArmament(BYTE grade) {
    return grade < kTorpedoGrades ? static_cast<BYTE>(kTorpedoFamilyTop - grade + 1) : 0;
}

// Totals over one armament group's laid-out parts, which groupParts builds and the gun and
// submarine torpedo slots read.
struct GroupParts {
    int a = 0; // standing mounts, a paired part off the centre line counting two
    int e = 0; // parts
    int f = 0; // standing mounts of parts whose rows are flagged bit 4
    int g = 0; // the others
    // Torpedo tubes, (code[4] + 1) * 2 per part, split by whether the box starts at column 78 or
    // later.
    int bow = 0;
    int stern = 0;
};

// One paired part off the centre line with code[4] = 1 adds 2 to a, 1 to e, 2 to f or g, and 4
// tubes to bow or stern.
GroupParts groupParts(const WorkingDesign& d, BYTE group) {
    GroupParts out;
    for (WORD n = 0; n < kLaidOutParts; ++n) {
        const PlacedPart& p = d.parts()[n];
        // Rows past listRows are skipped so rowOf stays inside the listed rows.
        if (p.empty() || p.row >= d.hull.listRows || p.code[9] != group) continue;
        const PartListRow& row = d.rowOf(p);
        const int standing =
            (row.placeFlags & kPlacePaired) != 0 && (row.placeFlags & kPlaceCentreLine) == 0 ? 2 : 1;
        out.a += standing;
        ++out.e;
        ((row.viewFlags & 0x10) != 0 ? out.f : out.g) += standing;
        const int tubes = (p.code[4] + 1) * 2;
        (p.boxX >= 78 ? out.bow : out.stern) += tubes;
    }
    return out;
}

// Writes the 16-bit armament at the slot's start and the five bytes at +2 to +6 in order; j must
// stay below kWeaponSlotCount.
void writeSlot(std::span<BYTE, kUnitRecordSize> record, int j, WORD armament, BYTE b76, BYTE b77, BYTE b78,
               BYTE b79, BYTE b80) {
    const std::uint32_t at = kSlotAt + kWeaponSlotSize * static_cast<std::uint32_t>(j);
    put16(record, at, armament);
    record[at + 2] = b76;
    record[at + 3] = b77;
    record[at + 4] = b78;
    record[at + 5] = b79;
    record[at + 6] = b80;
}

// A zero whole gives 0 rather than dividing; the result is truncated, so 3 of 4 gives 75.
BYTE percentOf(int part, int whole) {
    return whole == 0 ? 0 : static_cast<BYTE>(part * 100 / whole);
}

} // namespace

BYTE designUnitKind(BYTE hullKind) {
    return unitKindOf(hullKind);
}

WORD designGunArmament(BYTE grade, BYTE barrel) {
    // Out-of-range indexes return 0 before the tables are read; grade 9 with barrel 1 asks
    // searchWDgun for 50 calibres at 305 mm.
    if (grade >= kCalibres.size() || barrel >= kBarrelLengths.size()) return 0;
    return searchWDgun(kBarrelLengths[barrel], kCalibres[grade]);
}

// j advances only after a slot is written, so skipped groups leave no gap; the walk stops once j
// reaches kWeaponSlotCount.
void writeDesignWeaponSlots(const WorkingDesign& d, std::span<BYTE, kUnitRecordSize> record) {
    const bool submarine = isSubmarine(d);
    int j = 0;
    for (BYTE k = 0; k < kArmamentGroups && j < static_cast<int>(kWeaponSlotCount); ++k) {
        const EquipmentSlotRow& group = d.equipment[k];
        PartCode code = group.code;
        int c = group.count;
        // The load entry is used only for kinds 3 and 23 with a count of 1 to 254.
        if (c == 0 && submarine) {
            // A submarine's machine guns or cannon held as a count in its group entry.
            const PlacedPart& load = d.parts()[kFirstGroupPart + k];
            if (load.code[4] == 0 || load.code[4] == 0xFF || (load.code[1] != 3 && load.code[1] != 23))
                continue;
            code = load.code;
            c = load.code[4];
        }
        if (c == 0) continue;
        const BYTE kind = code[1], grade = code[2], size = code[3];
        // A submarine's machine guns held as a count name no mount: single ones.
        const int s = size == 0xFF ? 1 : nextDesignSize(size);
        // Counts wrap to a byte, so 300 is written as 44.
        const auto lo = [](long v) { return static_cast<BYTE>(v); };
        switch (kind) {
        case 0:
        case 1: {
            const GroupParts parts = groupParts(d, k);
            // With size 1 (b 2), a = 4, g = 3, f = 1 and e = 3, whole is 8 and the three
            // percentages are 75, 25 and 75.
            const int b = size + 1;
            const int whole = b * parts.a;
            writeSlot(record, j, designGunArmament(grade, code[4]), lo(c), lo(whole),
                      percentOf(b * parts.g, whole), percentOf(b * parts.f, whole),
                      percentOf(parts.e * b, whole));
            break;
        }
        case 2:
            writeSlot(record, j, designGunArmament(grade, code[4]), 255, lo(s * c), 50, 50, 50);
            break;
        case 3:
            // Grade 0 names armament 176.
            writeSlot(record, j, static_cast<WORD>(kMachineGunFamily + grade + 1), 255, lo(s * c), 25, 25,
                      25);
            break;
        case 23:
            // Four cannon are written for each counted unit.
            writeSlot(record, j, kCannonArmament + 1, 255, lo(4 * c), 25, 25, 25);
            break;
        case kTorpedoKind:
        case kGuidedKind:
            // Bow 6 and stern 4 write 10 tubes and then 1 and 1, a truncated third of each side.
            if (submarine) {
                const GroupParts parts = groupParts(d, k);
                const WORD armament =
                    kind == kTorpedoKind ? torpedoArmament(grade) : WORD{kGuidedArmament + 1};
                const long count = designParameter(d, submarineStorageParameterAt(size) + 4);
                writeSlot(record, j, armament, lo(c * count), lo(parts.bow + parts.stern),
                          lo(parts.bow * 33 / 100), lo(parts.stern * 33 / 100), 0);
            } else {
                const WORD armament =
                    kind == kTorpedoKind ? torpedoArmament(grade) : WORD{kGuidedArmament + 1};
                // Surface ships write the group's own torpedo load and the mount size, with 100 in
                // the last byte.
                writeSlot(record, j, armament, lo(d.torpedoLoad[k]), lo(s), 0, 0, 100);
            }
            break;
        case 5:
            // Both bytes scale a design parameter by the group count and wrap to a byte.
            writeSlot(record, j, kDepthChargeArmament + 1, lo(c * designParameter(d, 2930)),
                      lo(c * designParameter(d, 2932)), 0, 100, 100);
            break;
        case 22:
            writeSlot(record, j, kAsRocketArmament + 1, lo(c * designParameter(d, 3315)), lo(c), 0, 100, 100);
            break;
        case 6:
            writeSlot(record, j, static_cast<WORD>(kRocketFamily + grade + 1),
                      lo(c * designParameter(d, 2938)), 2, 100, 100, 100);
            break;
        case 21:
            writeSlot(record, j, kLateRocketArmament + 1, lo(c * designParameter(d, 3309)), 1, 100, 100, 100);
            break;
        case 7:
            writeSlot(record, j, kRayArmament + 1, 255, lo(c), 100, 100, 100);
            break;
        default:
            // continue skips the ++j, so the next group takes this slot.
            continue;
        }
        ++j;
    }
}

// kBomb is written twice: the shifted figure first, then a submarine's tube byte overwrites it.
void writeDesignUnitRecord(const WorkingDesign& d, const DesignFigures& f, DWORD techPoints, bool request,
                           std::span<BYTE, kUnitRecordSize> record) {
    // Zeroing first leaves every field not written, and every unused weapon slot, at 0.
    std::fill(record.begin(), record.end(), BYTE{0});
    const BYTE hull = d.hullKind;
    const bool submarine = isSubmarine(d);
    const std::uint32_t row = hullParameterAt(hull);
    record[unit_field::kKind] = unitKindOf(hull);
    record[unit_field::kCountry] = request ? 3 : 0;
    std::copy_n(d.hull.name.begin(), kUnitNameSize, record.begin() + unit_field::kName);
    put16(record, unit_field::kCPoint, f.cost);
    // A reactor writes 65535 in place of a fuel figure.
    put16(record, unit_field::kFPoint, f.engineKind == kReactorKind ? 65535u : f.fuel);
    put16(record, unit_field::kEPoint, f.battery);

    // Copies the engine row's bytes at +6 to +8, each times the slot's count and truncated to a
    // byte.
    const auto slotBytes = [&](BYTE slot, std::uint32_t at) {
        const EquipmentSlotRow& machine = d.equipment[slot];
        const std::uint32_t machineRow = engineParameterAt(machine.code[2], machine.code[3]);
        for (std::uint32_t i = 0; i < 3; ++i)
            record[at + i] = static_cast<BYTE>(designParameterByte(d, machineRow + 6 + i) * machine.count);
    };
    // Only the first of slots 8 to 10 with a count fills FConv.
    for (BYTE slot = 8; slot <= 10; ++slot)
        if (d.equipment[slot].count > 0) {
            slotBytes(slot, unit_field::kFConv);
            break;
        }
    // Other submarine engines, and all surface ships, leave EConv at zero.
    if (submarine && f.engineKind == kBoilerKind) slotBytes(kMotorSlot, unit_field::kEConv);
    if (submarine && f.engineKind == kDieselKind)
        std::fill_n(record.begin() + unit_field::kEConv, 3, BYTE{255});

    record[unit_field::kCarrier] = f.aircraft == 0 ? 0 : classByteOf(hull);
    put16(record, unit_field::kCapacity, f.aircraft);
    record[unit_field::kMark] = markOf(hull);
    put16(record, unit_field::kEnter, 7);
    put16(record, unit_field::kEndurance, f.durability);
    record[unit_field::kGunEnd] = d.protection;
    // 0% protected gives 2, 1-53% gives 1, and 54% or more gives 0.
    record[unit_field::kDefType] = d.protectedPercent == 0 ? 2 : d.protectedPercent < 54 ? 1 : 0;
    put16(record, unit_field::kSpeedHigh, f.surfaceSpeed);
    put16(record, unit_field::kSpeedLow, f.submergedSpeed);
    // Hulls up to 13 and from 27 turn at 30, the others at 20.
    record[unit_field::kTurn] = hull <= 13 || hull >= 27 ? 30 : 20;
    record[unit_field::kBomb] = f.shifted;
    for (std::uint32_t i = 0; i < 3; ++i)
        record[unit_field::kScAir + i] = designParameterByte(d, row + kHullSearchAt + i);
    record[unit_field::kElect] = d.electronics;

    // The rate figure of the last group of guns or rockets.
    long rate = 0;
    // Each gun (kind up to 2) or rocket group overwrites rate; rockets count 6 per unit.
    for (BYTE k = 0; k < kArmamentGroups; ++k) {
        const EquipmentSlotRow& group = d.equipment[k];
        if (group.count == 0) continue;
        if (group.code[1] <= 2)
            rate = static_cast<long>(group.count) * designParameterByte(d, gunRateParameterAt(group.code[2]));
        if (group.code[1] == 6) rate = static_cast<long>(group.count) * 6;
    }
    // A rate of 0-59 gives 1, 60-119 gives 2, and 120 or more gives 3.
    record[unit_field::kRateMag] = static_cast<BYTE>(rate >= 120 ? 3 : rate / 60 + 1);

    // The elevator count offsets the parameter read, so zero elevators leave takeoff at 0; other
    // hulls use the catapult's row offset by its count.
    if (classByteOf(hull) == 128 || hull == 31) {
        const WORD elevators = d.equipment[kElevatorSlot].count;
        if (elevators > 0) record[unit_field::kTakeoff] = designParameterByte(d, 3021u + elevators);
    } else if (d.equipment[kCatapultSlot].count > 0) {
        const EquipmentSlotRow& catapult = d.equipment[kCatapultSlot];
        record[unit_field::kTakeoff] =
            designParameterByte(d, catapultParameterAt(catapult.code[2]) + 3u + catapult.count);
    }
    // Surface 200 and submerged 80 give (280 / 2) / 10 = 14.
    const int knots = submarine ? (f.surfaceSpeed + f.submergedSpeed) / 2 / 10 : f.surfaceSpeed / 10;
    record[unit_field::kAvoid] = static_cast<BYTE>(knots);
    put16(record, unit_field::kTransFuel, designParameter(d, row + kHullTransFuelAt));

    if (submarine) {
        struct Diving {
            WORD climb, descent, ceiling;
            BYTE tubes;
        };
        // The same points as the figures pick the diving set: hull 31, hulls up to 28, or the
        // rest.
        const bool late = techPoints >= 800;
        Diving diving{};
        if (hull == 31)
            diving = late ? Diving{40, 40, 100, 2} : Diving{60, 60, 50, 2};
        else if (hull <= 28)
            diving = late ? Diving{40, 40, 150, 1} : Diving{60, 60, 100, 2};
        else
            diving = late ? Diving{20, 20, 300, 0} : Diving{40, 40, 150, 1};
        put16(record, unit_field::kClimb, diving.climb);
        put16(record, unit_field::kDescent, diving.descent);
        put16(record, unit_field::kCeiling, diving.ceiling);
        record[unit_field::kBomb] = diving.tubes;
    }
    // Runs last, after the zero fill, so slots left empty stay zero.
    writeDesignWeaponSlots(d, record);
}

// Returns without a change when there is no working design, the type is out of range or design
// record n is missing.
void storeDesignRecord(WORD type) {
    const WorkingDesign* d = getWorkingDesign();
    if (d == nullptr || type < kFirstDesignType || type >= kFirstDesignType + kShipDesignCount) return;
    const auto n = static_cast<WORD>(type - kFirstDesignType);
    if (getShipDesign(n) == nullptr) return;
    setShipDesignHull(n, d->hullKind);
    setShipDesignName(n, d->hull.name.data());
    // The placed parts are packed into a local buffer before being handed over.
    std::array<BYTE, kPlacedPartsSize> parts{};
    writePlacedParts(d->parts(), parts);
    setShipDesignParts(n, parts.data());
    setShipDesignArmour(n, d->protection);
    setShipDesignElectronics(n, d->electronics);
    for (WORD k = 0; k < kArmamentGroups; ++k)
        setShipDesignTorpedoLoad(n, k, d->torpedoLoad[k]);
}

// Nothing is written unless all of the checks pass; the design record is stored before the unit
// record is built.
void completeDesign(WORD type) {
    const WorkingDesign* d = getWorkingDesign();
    BYTE* unit = pgetUDrecord(type);
    if (d == nullptr || unit == nullptr || type < kFirstDesignType ||
        type >= kFirstDesignType + kShipDesignCount)
        return;
    buildShipPicture(type);
    storeDesignRecord(type);
    resetUDfUseableUnit(type);
    const DWORD points = getCDsPoint(0);
    const DesignFigures figures = computeDesignFigures(*d, points);
    const std::span<BYTE, kUnitRecordSize> record(unit, kUnitRecordSize);
    writeDesignUnitRecord(*d, figures, points, designRequestActive(), record);
    setUDfInfoUnit(type);
    // With the override key, the enter field is raised from 7 to 17 and the type becomes usable at
    // once.
    if (checkOverrideKey() != 0) {
        put16(record, unit_field::kEnter, 7 + 10);
        setUDfUseableUnit(type);
    }
}
