/*
 * Walks the player through the menus that pick the part to hold in the design screen (armament,
 * machinery or superstructure) and sets protection, torpedo load and a submarine's gun count. Each
 * menu's enabled items come from setMenuPlaceMask: a row is open only when the country's tech
 * reaches its threshold and the hull's part list holds a matching code. Nested menus step back to
 * the previous menu when one is left. A finished choice is written to inHand with true. A new
 * armament group or engine that replaces an old one asks first, then clears the old parts and
 * rebuilds the layout. Settings written straight into the design redraw the performance readout.
 * Every question goes through designPrompts, so tests can supply the answers.
 */
#include "shipyard/design_selections.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "platform/sys/cp932.h"
#include "shell/window_registry.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_parameters.h"
#include "shipyard/design_parts.h"
#include "shipyard/design_readout.h"
#include "shipyard/design_rules.h"
#include "shipyard/equipment_tables.h"
#include "shipyard/working_design.h"

namespace {

constexpr BYTE kArmamentGroup = 0;
constexpr BYTE kEngineGroup = 1;
constexpr BYTE kDriveGroup = 2;
constexpr BYTE kFittingGroup = 5;
constexpr std::uint32_t kBridgeAircraftAt = 4; // in a bridge's parameter row
constexpr WORD kStatusRay = 0x0001;            // country status bit 0: the death ray
constexpr WORD kStatusRocket = 0x0100;         // bit 8: rockets
constexpr BYTE kFirstEngineKind = 8;
constexpr BYTE kLastEngineKind = 10;

constexpr WORD kPhaseAllOpen = 8;

// Converts the text to cp932 with sj, the encoding the prompts take.
const char* notice(const char* utf8) {
    designPrompts().notice(sj(utf8));
    return nullptr;
}

// The prompt's answer, where 1 means yes; callers treat anything else as no.
int ask(const std::string& utf8) {
    return designPrompts().yesNo(sj(utf8));
}

// Each row's label is converted to cp932; in the mask, bit 31 - i enables row i.
int menu(std::span<const DesignMenuRow> rows, DWORD mask) {
    std::vector<std::string> items;
    for (const DesignMenuRow& row : rows)
        items.emplace_back(sj(row.label));
    return designPrompts().menu(items, mask);
}

// designEngineKind gives 255 when no engine slot is used.
bool hasEngine(const WorkingDesign& d) {
    return designEngineKind(d) != 255;
}

bool isSubmarine(const WorkingDesign& d) {
    return hullClassOf(d.hullKind) == HullClass::Submarine;
}

// Some forward bridge of the hull's list houses aircraft: its grade's figure in the parameter
// table is not 0.
bool listsHangarBridge(const WorkingDesign& d) {
    for (WORD r = 0; r < d.hull.listRows; ++r) {
        const PartCode& c = d.hull.partList[r].code;
        if (c[0] != kBridgeGroup || c[1] != kForwardBridgeKind) continue;
        // The bridge's figures start at its grade's offset; the aircraft figure is 4 further in.
        // The bounds test makes a short table read as no aircraft.
        const std::size_t at = bridgeParameterAt(c[2]) + kBridgeAircraftAt;
        if (at < d.parameters.size() && d.parameters[at] != 0) return true;
    }
    return false;
}

// The menu bit of item i: bit(0) is 0x80000000 and bit(5) is 0x04000000. The mask loops stop at i
// = 32.
DWORD bit(std::size_t i) {
    return 0x80000000u >> i;
}

// The rows of a code table of the equipment.
template <std::size_t N> std::vector<DesignMenuRow> rowsOf(const std::array<TechRow, N>& table) {
    // Name, value and threshold are copied as they stand, so a row keeps its table's tech
    // threshold.
    std::vector<DesignMenuRow> rows;
    for (const TechRow& t : table)
        rows.push_back({t.name, t.value, t.threshold});
    return rows;
}

// Each row's value equals its index; it becomes code[9] and indexes equipment and torpedoLoad.
constexpr std::array<DesignMenuRow, 7> kGroupRows{{
    {"兵装１", 0, 0},
    {"兵装２", 1, 0},
    {"兵装３", 2, 0},
    {"兵装４", 3, 0},
    {"兵装５", 4, 0},
    {"兵装６", 5, 0},
    {"兵装７", 6, 0},
}};
// The second field goes into the code's kind byte and the third is the tech threshold
// designTechReaches checks, so the later rows open as tech grows.
constexpr std::array<DesignMenuRow, 11> kKindRows{{
    {"砲", 0, 0},
    {"高角砲", 2, 0},
    {"機銃", 3, 0},
    {"魚雷", 4, 0},
    {"爆雷", 5, 0},
    {"噴進弾", 6, 720},
    {"対潜噴進弾", 22, 1300},
    {"機関砲", 23, 1400},
    {"怪力線", 7, 1440},
    {"ン式噴進弾", 21, 1600},
    {"誘導魚雷", 24, 1800},
}};
// These are positions in kKindRows, not kinds: row 5 holds kind 6, row 8 kind 7 and row 2 kind 3.
constexpr std::size_t kRocketRow = 5;
constexpr std::size_t kRayRow = 8;
constexpr std::size_t kMachineGunRow = 2;
// Listed from the largest mount down, with the value going into code[3]. Machine guns get
// subspan(2), the rows from value 3 down to 0.
constexpr std::array<DesignMenuRow, 6> kMountRows{{
    {"7連装", 5, 0},
    {"5連装", 4, 0},
    {"4連装", 3, 0},
    {"3連装", 2, 0},
    {"連装", 1, 0},
    {"単装", 0, 0},
}};
// A submarine's torpedo size menu, used in place of the mounts.
constexpr std::array<DesignMenuRow, 7> kStorageRows{{
    {"12本格納型", 0, 0},
    {"16本格納型", 1, 0},
    {"20本格納型", 2, 0},
    {"24本格納型", 3, 0},
    {"28本格納型", 4, 0},
    {"32本格納型", 5, 0},
    {"48本格納型", 6, 0},
}};
constexpr std::array<DesignMenuRow, 3> kRocketRows{{{"対空", 0, 0}, {"対地", 1, 0}, {"対艦", 2, 0}}};
// Kinds 8-10 are engines, in the engine group; 11-13 go to the drive group, as the kLastEngineKind
// test in selectMachinery decides.
constexpr std::array<DesignMenuRow, 6> kMachineryRows{{
    {"通常機関", 8, 0},
    {"ワルター", 9, 0},
    {"原子力", 10, 1800},
    {"モーター", 11, 0},
    {"タービン", 12, 0},
    {"電池", 13, 0},
}};
constexpr std::array<DesignMenuRow, 1> kBatteryRows{{{"電池", 0, 0}}};

// A submarine's machine guns in one group, by hull kind 27-31.
constexpr std::array<BYTE, 5> kSubmarineGunLimits{6, 6, 4, 4, 2};

// Every placed part the test picks out goes.
template <typename F> void clearParts(WorkingDesign& d, F&& test) {
    // Entries that are empty with kind 255 are passed over; the rest go when the test picks them.
    // The layout is rebuilt afterwards so the grid loses the removed parts.
    for (PlacedPart& p : d.parts())
        if (!(p.empty() && p.code[1] == 255) && test(p)) p = emptyPlacedPart();
    rebuildDesignLayout();
}

// An armament group that holds another type asks before it is cleared for the new one.
bool makeRoomInGroup(WorkingDesign& d, const PartCode& code) {
    // A conflict is an armament part of the same group, with a kind set, whose code does not match
    // the new code's pattern. On yes, every armament part of the group goes; on no, false ends the
    // selection.
    const BYTE group = code[9];
    const bool heldElsewise = std::any_of(d.parts().begin(), d.parts().end(), [&](const PlacedPart& p) {
        return p.code[9] == group && p.code[0] == kArmamentGroup && p.code[1] != 255 &&
               !matchDesignPattern(code, p.code);
    });
    if (!heldElsewise) return true;
    if (ask("変更されました クリアします") != 1) return false;
    clearParts(d, [&](const PlacedPart& p) { return p.code[9] == group && p.code[0] == kArmamentGroup; });
    return true;
}

// A menu of the rows with the place mask of the field: the chosen row's value, or -1.
int chooseValue(const PartCode& code, WORD field, std::span<const DesignMenuRow> rows, DWORD extraMask = ~0u,
                DWORD addedRows = 0) {
    // addedRows can open rows the hull list does not hold; extraMask then closes rows whatever
    // their source. An item out of range reads as -1.
    const int item = menu(rows, (setMenuPlaceMask(code, field, rows) | addedRows) & extraMask);
    if (item < 0 || item >= static_cast<int>(rows.size())) return -1;
    return rows[static_cast<std::size_t>(item)].value;
}

// The gun's menus: calibre, mount, barrel, each stepping back to the one before when left.
bool chooseGun(PartCode& code) {
    const std::vector<DesignMenuRow> calibres = rowsOf(kGunCalibreRows);
    // Unless the progress flag or the override key allows it, the first calibre row is masked out.
    const bool bigGun = checkUDfGlobal(ProgressFlag::Gun80cmOpen) != 0 || checkOverrideKey() != 0;
    // Step 0 writes code[2], step 1 code[3] and step 2 code[4]. Leaving a menu goes back one step
    // and resets the earlier step's byte to 255. Example: leaving the barrel menu at step 2 sets
    // code[3] to 255 and shows the mount menu again. Leaving step 0 gives -1 and false.
    int step = 0;
    while (step >= 0 && step < 3) {
        int value = -1;
        if (step == 0) {
            value = chooseValue(code, kFieldGrade, calibres, bigGun ? ~0u : ~bit(0));
            if (value >= 0) code[2] = static_cast<BYTE>(value);
        } else if (step == 1) {
            value = chooseValue(code, kFieldSize, kMountRows);
            if (value >= 0) code[3] = static_cast<BYTE>(value);
        } else {
            std::vector<DesignMenuRow> barrels = rowsOf(kGunBarrelRows);
            // The barrel thresholds come from gunThreshold for the chosen calibre and the barrel's
            // index, replacing the table's own.
            for (std::size_t b = 0; b < barrels.size(); ++b)
                barrels[b].threshold = gunThreshold(code[2], static_cast<int>(b));
            value = chooseValue(code, kFieldExtra, barrels);
            if (value >= 0) code[4] = static_cast<BYTE>(value);
        }
        step = value < 0 ? step - 1 : step + 1;
        if (value < 0 && step >= 0) code[static_cast<std::size_t>(step + 2)] = 255;
    }
    return step == 3;
}

// Two menus in turn (the first may be left out): true when both were answered.
bool chooseTwo(PartCode& code, std::span<const DesignMenuRow> first, WORD firstField, std::size_t firstAt,
               std::span<const DesignMenuRow> second, WORD secondField, std::size_t secondAt) {
    // With no first menu, the walk starts at step 1, so leaving the second menu ends it at once
    // with false. Otherwise leaving the second menu returns to the first and resets code[firstAt]
    // to 255.
    int step = first.empty() ? 1 : 0;
    const int start = step;
    while (step >= start && step < 2) {
        const bool one = step == 0;
        const int value = one ? chooseValue(code, firstField, first) : chooseValue(code, secondField, second);
        if (value >= 0) code[one ? firstAt : secondAt] = static_cast<BYTE>(value);
        step = value < 0 ? step - 1 : step + 1;
        if (value < 0 && step == 0) code[firstAt] = 255;
    }
    return step == 2;
}

} // namespace

bool designTechReaches(WORD threshold) {
    // Phase 8 opens everything; otherwise country 0's point must reach the threshold.
    return getUDphase() == kPhaseAllOpen || getCDsPoint(0) >= threshold;
}

// For each row, a copy of base gets the row's value in `field`. Its bit is set only when tech
// reaches the row and some hull list row matches. With no working design the mask is 0.
DWORD setMenuPlaceMask(const PartCode& base, WORD field, std::span<const DesignMenuRow> rows) {
    const WorkingDesign* d = getWorkingDesign();
    DWORD mask = 0;
    if (d == nullptr) return 0;
    for (std::size_t i = 0; i < rows.size() && i < 32; ++i) {
        PartCode code = base;
        setDesignSlot(code, rows[i].value, field);
        if (!designTechReaches(rows[i].threshold)) continue;
        for (WORD r = 0; r < d->hull.listRows; ++r)
            if (matchDesignPattern(code, d->hull.partList[r].code)) {
                mask |= bit(i);
                break;
            }
    }
    return mask;
}

// Only the tech thresholds count, not the hull's list.
DWORD setMenuAffordMask(std::span<const DesignMenuRow> rows) {
    DWORD mask = 0;
    for (std::size_t i = 0; i < rows.size() && i < 32; ++i)
        if (designTechReaches(rows[i].threshold)) mask |= bit(i);
    return mask;
}

void setProtection() {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return;
    if (isSubmarine(*d)) {
        notice("潜水艦に防御設定は出来ません");
        return;
    }
    if (!hasEngine(*d)) {
        notice("機関を配置してください");
        return;
    }
    // Rows 1 to lowest - 1 stay closed, while row 0 and every row from lowest up are open.
    // Example: a cruiser gets row 0 and rows 7 up. Battleships can also open rows 1 and 2 at tech
    // 720 and 540.
    BYTE lowest = 10;
    switch (hullClassOf(d->hullKind)) {
    case HullClass::Carrier:
        lowest = 4;
        break;
    case HullClass::Battleship:
        lowest = 3;
        break;
    case HullClass::Cruiser:
        lowest = 7;
        break;
    default:
        break;
    }
    DWORD mask = bit(0);
    for (std::size_t r = 1; r < kProtectionRows; ++r)
        if (r >= lowest) mask |= bit(r);
    if (hullClassOf(d->hullKind) == HullClass::Battleship) {
        if (designTechReaches(720)) mask |= bit(1);
        if (designTechReaches(540)) mask |= bit(2);
    }
    std::vector<std::string> items;
    for (const char* name : kProtectionNames)
        items.emplace_back(sj(name));
    const int chosen = designPrompts().menu(items, mask);
    // A cancelled item, an item out of range or a closed item leaves the protection unchanged.
    if (chosen < 0 || chosen >= kProtectionRows || (mask & bit(static_cast<std::size_t>(chosen))) == 0)
        return;
    d->protection = static_cast<BYTE>(chosen);
    drowDesignPerformance();
}

void askTorpedoLoad(const PartCode& lastInHand) {
    WorkingDesign* d = getWorkingDesign();
    const BYTE kind = lastInHand[1];
    const BYTE group = lastInHand[9];
    // Torpedo load is asked only on surface ships, for torpedo or guided torpedo kinds.
    if (d == nullptr || isSubmarine(*d) || (kind != kTorpedoKind && kind != kGuidedKind) ||
        group >= kArmamentGroups)
        return;
    WORD& load = d->torpedoLoad[group];
    const EquipmentSlotRow& slot = d->equipment[group];
    // A group that is empty, or holds another kind, has its load reset to 0.
    if (slot.count == 0 || slot.code[1] != kind) {
        load = 0;
        return;
    }
    // The most is nextDesignSize of the mount times the mount count times 2. Example: if
    // nextDesignSize gives 4 with 2 mounts, the most is 16. The stored load is clamped first so
    // the prompt starts in range.
    const long most = static_cast<long>(nextDesignSize(slot.code[3])) * slot.count * 2;
    load = static_cast<WORD>(std::min<long>(load, most));
    const long answer = designPrompts().number(sj("搭載魚雷数を入力してください"), most, load);
    // A cancelled prompt keeps the clamped load, and the readout is still redrawn.
    if (answer >= 0) load = static_cast<WORD>(std::min(answer, most));
    drowDesignPerformance();
}

BYTE submarineGunLimit(BYTE hullKind) {
    // Gives 0 outside 27-31, which also keeps the extra machine gun row closed in selectArmament.
    if (hullKind < 27 || hullKind > 31) return 0;
    return kSubmarineGunLimits[static_cast<std::size_t>(hullKind - 27)];
}

void askGunLoad(BYTE group) {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr || !isSubmarine(*d) || group >= kArmamentGroups) return;
    // Each armament group has a fixed entry at kFirstGroupPart + group, which holds the count in
    // code[4].
    PlacedPart& entry = d->parts()[kFirstGroupPart + group];
    const long most = submarineGunLimit(d->hullKind);
    const long initial = entry.code[1] == kMachineGunKind ? std::min<long>(entry.code[4], most) : 0;
    const long answer = designPrompts().number(sj("搭載機銃数を入力してください"), most, initial);
    if (answer < 0) return;
    // An answer of 0 empties the entry. A non-zero count turns any other part there into a machine
    // gun entry, and the count is clamped to the hull's limit.
    if (answer == 0) {
        entry = emptyPlacedPart();
    } else {
        if (entry.code[1] != kMachineGunKind) {
            entry = emptyPlacedPart();
            entry.code[0] = kArmamentGroup;
            entry.code[1] = kMachineGunKind;
            entry.code[2] = 3; // 25 mm, the submarines' own
            entry.code[9] = group;
        }
        entry.code[4] = static_cast<BYTE>(std::min(answer, most));
    }
    rebuildDesignLayout();
}

bool selectArmament(PartCode& inHand) {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return false;
    if (!hasEngine(*d)) {
        notice("機関を配置してください");
        return false;
    }
    // The override key sets both status bits for country 0 before they are read, so the rocket and
    // ray rows open.
    if (checkOverrideKey() != 0) {
        bsetCDstatus2(0, kStatusRay);
        bsetCDstatus2(0, kStatusRocket);
    }
    const WORD status = getCDstatus2(0);
    // The outer loop is the group menu; leaving the kind menu returns to it. Leaving a sub-menu
    // continues the inner loop, so the kind menu is shown again.
    for (;;) {
        // The groups in use are marked.
        std::vector<std::string> groups;
        for (const DesignMenuRow& row : kGroupRows)
            groups.emplace_back(sj(std::string(d->equipment[row.value].count > 0 ? "*" : "") + row.label));
        const int group = designPrompts().menu(groups, ~0u);
        if (group < 0 || group >= kArmamentGroups) return false;
        PartCode code = blankPartCode();
        code[0] = kArmamentGroup;
        code[9] = static_cast<BYTE>(group);
        for (;;) {
            DWORD extra = ~0u;
            DWORD extraRows = 0;
            if ((status & kStatusRocket) == 0) extra &= ~bit(kRocketRow);
            if ((status & kStatusRay) == 0) extra &= ~bit(kRayRow);
            // A submarine's machine guns are a count in the group, not a part of its hull's list:
            // the row is offered wherever the hull carries any.
            if (isSubmarine(*d) && submarineGunLimit(d->hullKind) > 0) extraRows |= bit(kMachineGunRow);
            const int kind = chooseValue(code, kFieldKind, kKindRows, extra, extraRows);
            if (kind < 0) break;
            PartCode part = code;
            part[1] = static_cast<BYTE>(kind);
            bool chosen = true;
            // Kinds without a case of their own count as chosen as soon as they are picked.
            switch (kind) {
            case 0:
            case 2:
                chosen = chooseGun(part);
                break;
            case kMachineGunKind:
                if (isSubmarine(*d)) {
                    // On a submarine the machine guns are set as a count, so nothing is put in
                    // hand.
                    askGunLoad(static_cast<BYTE>(group));
                    return false;
                }
                chosen = chooseTwo(part, rowsOf(kMachineGunRows), kFieldGrade, 2,
                                   std::span(kMountRows).subspan(2), kFieldSize, 3);
                break;
            case kTorpedoKind:
            case kGuidedKind: {
                const std::vector<DesignMenuRow> grades =
                    kind == kTorpedoKind ? rowsOf(kTorpedoRows) : std::vector<DesignMenuRow>{};
                chosen = isSubmarine(*d)
                             ? chooseTwo(part, grades, kFieldGrade, 2, kStorageRows, kFieldSize, 3)
                             : chooseTwo(part, grades, kFieldGrade, 2, kMountRows, kFieldSize, 3);
                break;
            }
            case 6:
                chosen = chooseTwo(part, {}, 0, 0, kRocketRows, kFieldGrade, 2);
                break;
            default:
                break;
            }
            if (!chosen) continue;
            if (!makeRoomInGroup(*d, part)) return false;
            inHand = part;
            return true;
        }
    }
}

bool selectMachinery(PartCode& inHand) {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return false;
    for (;;) {
        DWORD mask = 0;
        for (std::size_t i = 0; i < kMachineryRows.size(); ++i) {
            const BYTE kind = kMachineryRows[i].value;
            PartCode code = blankPartCode();
            code[0] = kind <= kLastEngineKind ? kEngineGroup : kDriveGroup;
            code[9] = kind;
            // Each row is checked alone; the one-row mask comes back in bit 0 and is shifted right
            // by i into bit(i).
            mask |= setMenuPlaceMask(code, kFieldKind, std::span(kMachineryRows).subspan(i, 1)) >> i;
        }
        const int item = menu(kMachineryRows, mask);
        if (item < 0 || item >= static_cast<int>(kMachineryRows.size())) return false;
        const BYTE kind = kMachineryRows[static_cast<std::size_t>(item)].value;
        PartCode code = blankPartCode();
        code[0] = kind <= kLastEngineKind ? kEngineGroup : kDriveGroup;
        code[1] = kind;
        code[9] = kind;
        // The machinery's own grade, then I to VI in the size field.
        std::vector<DesignMenuRow> grades;
        // The kind chooses the kEngineRows family and the grade in code[2]; a submarine's boiler
        // uses family 1 and grade 4. Kind 13 has a single battery row.
        BYTE family = 0;
        switch (kind) {
        case kBoilerKind:
            family = isSubmarine(*d) ? 1 : 0;
            code[2] = isSubmarine(*d) ? 4 : 0;
            break;
        case 9:
            family = 2;
            code[2] = 5;
            break;
        case 10:
            family = 3;
            code[2] = 6;
            break;
        case 11:
            family = 4;
            code[2] = 7;
            break;
        case 12:
            family = 5;
            code[2] = 0;
            break;
        default:
            code[2] = 0;
            break;
        }
        if (kind == 13)
            grades.assign(kBatteryRows.begin(), kBatteryRows.end());
        else
            grades = rowsOf(kEngineRows[family]);
        const int size = chooseValue(code, kFieldSize, grades);
        // Leaving the size menu returns to the machinery menu.
        if (size < 0) continue;
        code[3] = static_cast<BYTE>(size);
        // Another engine than the one placed clears the old one first.
        const BYTE engine = designEngineKind(*d);
        // Only engines (8-10) trigger this. A different engine already placed has every part of
        // its kind cleared on yes; no ends the selection with false.
        if (kind >= kFirstEngineKind && kind <= kLastEngineKind && engine != 255 && engine != kind) {
            if (ask("変更されました クリアします") != 1) return false;
            clearParts(*d, [engine](const PlacedPart& p) { return p.code[1] == engine; });
        }
        inHand = code;
        return true;
    }
}

bool selectSuperstructure(PartCode& inHand) {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return false;
    if (!hasEngine(*d)) {
        notice("機関を配置してください");
        return false;
    }
    const HullClass hull = hullClassOf(d->hullKind);
    const BYTE engine = designEngineKind(*d);
    struct Fitting {
        const char* label;
        BYTE group, kind;
    };
    const std::array<Fitting, 6> fittings{{
        {" エレベータ", kFittingGroup, 14},
        {"   格納庫", kFittingGroup, 15},
        {hull == HullClass::Carrier ? "    艦橋" : "   前艦橋", kBridgeGroup, 16},
        {"   後艦橋", kBridgeGroup, 17},
        {"   射出機", kFittingGroup, 18},
        {"   探照灯", kFittingGroup, 20},
    }};
    struct Electronics {
        const char* label;
        WORD status; // country 0's second status bit that opens it
        BYTE bits;   // its bits in the design
    };
    constexpr std::array<Electronics, 3> electronics{
        {{"電波探信儀", 0x20, 0xE0}, {"電波照準儀", 0x04, 0x10}, {"電波妨害装置", 0x02, 0x08}}};
    std::vector<std::string> items;
    DWORD mask = 0;
    // The forward bridge's row is hidden on light carriers on boilers, and on a submarine whose
    // list holds no bridge that houses aircraft.
    const bool lightOnBoilers = (d->hullKind == 4 || d->hullKind == 5) && engine == kBoilerKind;
    // The menu holds the six fittings as items 0-5, then the electronics as items 6-8.
    const bool noBridgeRow = lightOnBoilers || (isSubmarine(*d) && !listsHangarBridge(*d));
    for (std::size_t i = 0; i < fittings.size(); ++i) {
        const Fitting& f = fittings[i];
        // A fitting is marked as used by equipment[kind].count, so equipment is indexed by kind
        // here.
        const bool used = d->equipment[f.kind].count > 0;
        items.emplace_back(sj(std::string(used ? "*" : "") + f.label));
        // The hidden bridge row is still listed but never enabled.
        if (f.kind == kForwardBridgeKind && noBridgeRow) continue;
        PartCode code = blankPartCode();
        code[0] = f.group;
        code[1] = f.kind;
        const DesignMenuRow row{f.label, f.kind, 0};
        if (setMenuPlaceMask(code, kFieldKind, std::span(&row, 1)) != 0) mask |= bit(i);
    }
    const WORD status = getCDstatus2(0);
    for (std::size_t e = 0; e < electronics.size(); ++e) {
        const bool mounted = (d->electronics & electronics[e].bits) != 0;
        items.emplace_back(sj(std::string(mounted ? "*" : "") + electronics[e].label));
        // Electronics open by country 0's status bits alone, whatever the hull.
        if ((status & electronics[e].status) != 0) mask |= bit(fittings.size() + e);
    }
    const int item = designPrompts().menu(items, mask);
    if (item < 0 || (mask & bit(static_cast<std::size_t>(item))) == 0) return false;
    if (item >= static_cast<int>(fittings.size())) {
        const Electronics& e = electronics[static_cast<std::size_t>(item) - fittings.size()];
        const bool mounted = (d->electronics & e.bits) != 0;
        if (ask(std::string(e.label) + (mounted ? "を取り外します" : "を搭載します")) == 1) {
            // Removing clears the kind's set bits and mounting sets all of them. Example: radar
            // uses 0xE0, so 0x20 becomes 0x00, and 0x00 becomes 0xE0. Electronics never put a part
            // in hand.
            d->electronics =
                static_cast<BYTE>(d->electronics ^ (mounted ? (d->electronics & e.bits) : e.bits));
            drowDesignPerformance();
        }
        return false;
    }
    const Fitting& f = fittings[static_cast<std::size_t>(item)];
    PartCode code = blankPartCode();
    code[0] = f.group;
    code[1] = f.kind;
    code[9] = f.kind;
    // A forward bridge on hull kinds 0-3 gets code[5] 0 with boilers, else 1.
    if (f.kind == 16 && d->hullKind <= 3) code[5] = engine == kBoilerKind ? 0 : 1;
    // A further catapult takes the grade of the one already placed.
    if (f.kind == 18 && d->equipment[18].count > 0) code[2] = d->equipment[18].code[2];
    inHand = code;
    return true;
}
