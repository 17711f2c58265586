/*
 * Applies the placement and completion rules of the ship designer to the working design.
 * checkPlacement runs a candidate through a fixed series of rule checks over a RuleView, which
 * hides the part being moved and treats cells outside the grid as empty. addPlacedPart adds
 * per-slot limits and the submarine torpedo sections, stores the part and lays the design out
 * again. When a boiler or funnel changes it re-places the funnels, and it drops turbines or motors
 * left with no machinery ahead. findDesignFault judges a finished design by its fittings, weight,
 * cost and name. Notices and questions go through the replaceable gPrompts, which a state reset
 * restores.
 */
#include "shipyard/design_rules.h"

#include <algorithm>
#include <array>

#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "shell/drawing.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_parameters.h"
#include "shipyard/design_parts.h"
#include "shipyard/design_readout.h"

namespace {

void realNotice(const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kPaletteWhite, kDialogPanel, 1};
    showNotice(mainWindow(), &notice);
}

int realYesNo(const char* question) {
    YesNoDesc ask{-1, -1, 0, question, kPaletteWhite, kDialogPanel};
    return confirmYesNo(mainWindow(), &ask);
}

int realMenu(const std::vector<std::string>& items, DWORD mask) {
    // selectMenu takes a mask of 0 for all items: a menu with nothing to choose is not shown.
    if (mask == 0 || items.empty()) return -1;
    // selectMenu takes the items as one buffer of NUL-terminated strings; each item is given the
    // byte width of the widest one plus one.
    std::string texts;
    std::size_t widest = 0;
    for (const std::string& item : items) {
        texts += item;
        texts += '\0';
        widest = std::max(widest, item.size());
    }
    SelectMenuDesc menu{};
    // Under the row of command buttons of the design screen.
    menu.x = 16;
    menu.y = 26;
    menu.count = static_cast<std::int16_t>(items.size());
    menu.itemWidth = static_cast<std::int16_t>(widest + 1);
    menu.items = texts.c_str();
    menu.mask = mask;
    return selectMenu(mainWindow(), &menu, nullptr);
}

long realNumber(const char* prompt, long most, long initial) {
    // The input is bounded from 0 to most and starts at initial.
    InputNumberDesc desc{-1, -1, 0, 0, static_cast<std::uint32_t>(most), static_cast<std::uint32_t>(initial),
                         1};
    return inputNumber(mainWindow(), &desc, prompt, 1);
}

constexpr DesignPrompts kRealPrompts{
    .notice = realNotice,
    .yesNo = realYesNo,
    .menu = realMenu,
    .number = realNumber,
};
DesignPrompts gPrompts = kRealPrompts;
const StateReset kStateReset(ResetStage::Values, [] { gPrompts = kRealPrompts; });

void notice(const char* utf8) {
    // Every notice text is written in UTF-8 here and converted to cp932 before it is shown.
    gPrompts.notice(sj(utf8));
}

constexpr BYTE kWalterKind = 9;
constexpr BYTE kMotorKind = 11;
constexpr BYTE kHangarKind = 15;
constexpr BYTE kAftBridgeKind = 17;
constexpr BYTE kCatapultKind = 18;
constexpr BYTE kFunnelKind = 19;
constexpr BYTE kMachineryGroup = 1;
constexpr BYTE kFittingGroup = 2;
constexpr BYTE kFunnelGroup = 4;
constexpr BYTE kNoFunnelGrade = 4;
constexpr int kTorpedoRoomX = 78;
constexpr int kBoilerScanY = 27;
constexpr DWORD kMostCost = 40000;

bool isHeavyCruiser(BYTE hullKind) {
    return hullKind >= 14 && hullKind <= 18;
}

bool hasFunnels(BYTE hullKind) {
    return hullKind >= 4 && hullKind <= 26;
}

bool isGroupKind(const PlacedPart& p, BYTE group, BYTE kind) {
    return p.code[0] == group && p.code[1] == kind;
}

// The grid and masks as the rules read them: a cell outside the grid is no hull and no part, and
// the part being moved is not there.
class RuleView {
  public:
    RuleView(const WorkingDesign& design, WORD moving) : design_(design), moving_(moving) {}

    BYTE plan(int y, int x) const { return inside(x, y, 0) ? design_.hull.plan(y, x) : 0; }
    BYTE side(int z, int x) const { return inside(x, 0, z) ? design_.hull.side(z, x) : 0; }
    // The entry filling a cell, or null.
    const PlacedPart* at(int x, int y, int z) const {
        if (!inside(x, y, z)) return nullptr;
        const BYTE n = design_.cell(x, y, z);
        // The empty marker, an index past the placed entries and the entry being moved all read as
        // a free cell, so a part never collides with its own old position.
        if (n == kEmptyCell || n == moving_ || n >= kPlacedParts) return nullptr;
        return &design_.parts()[n];
    }
    // Every placed entry but the one being moved.
    template <typename F> bool any(F&& test) const {
        // Only the laid-out entries are tested, and empty ones are skipped.
        for (WORD n = 0; n < kLaidOutParts; ++n) {
            const PlacedPart& p = design_.parts()[n];
            if (n != moving_ && !p.empty() && test(p)) return true;
        }
        return false;
    }

  private:
    static bool inside(int x, int y, int z) {
        // The y and z coordinates are both bounded by kGridRows.
        return x >= 0 && x < kGridLength && y >= 0 && y < kGridRows && z >= 0 && z < kGridRows;
    }
    const WorkingDesign& design_;
    WORD moving_;
};

bool shares(BYTE mask, BYTE classes) {
    return (mask & classes) != 0;
}

// Rule 2: the cells of the hull under, beside and above the part admit its classes.
bool standsOnHull(const RuleView& v, const PartListRow& row, const PlacedPart& c) {
    // Only the part's first and last columns, x and x2, are tested against the hull masks, never
    // the columns between them.
    const BYTE k = row.classBits;
    const int x = c.boxX, x2 = c.boxX + c.lx - 1, y = c.boxY, z = c.boxZ;
    const int yEnd = y + c.ly, zEnd = z + c.lz;
    const auto planBoth = [&](int r) { return shares(v.plan(r, x), k) && shares(v.plan(r, x2), k); };
    const auto planClear = [&](int r) { return v.plan(r, x) == 0 && v.plan(r, x2) == 0; };
    const auto sideBoth = [&](int s) { return shares(v.side(s, x), k) && shares(v.side(s, x2), k); };
    const auto sideClear = [&](int s) { return v.side(s, x) == 0 && v.side(s, x2) == 0; };
    // An on-deck part needs hull in the row just past its last row and none in its own last row,
    // and needs side hull at its first and last layers.
    if ((row.viewFlags & kViewOnDeck) != 0)
        return planBoth(yEnd) && planClear(yEnd - 1) && sideBoth(z) && sideBoth(zEnd - 1);
    // An outboard part needs hull at its first row and none in the row before it, and needs side
    // hull in the layer before its first layer but none in its first layer.
    if ((row.viewFlags & kViewOutboard) != 0)
        return planBoth(y) && planClear(y - 1) && sideBoth(z - 1) && sideClear(z);
    if (!planBoth(y)) return false;
    // An inset part needs the row before its first row to be free of hull; any other part needs
    // hull in its own last row as well. Both need side hull at their first and last layers.
    if ((row.placeFlags & kPlaceInset) != 0) {
        if (!planClear(y - 1) || !sideBoth(z) || !sideBoth(zEnd - 1)) return false;
    } else if (!planBoth(yEnd - 1) || !sideBoth(z) || !sideBoth(zEnd - 1)) {
        return false;
    }
    // An under-deck part also needs the layer just past its last layer to be free of side hull.
    if ((row.placeFlags & kPlaceUnderDeck) != 0)
        return planBoth(y) && planClear(y - 1) && sideBoth(z) && sideClear(zEnd);
    return true;
}

// Rule 3: the footprint (and a paired part's far copy) on free cells; on heavy cruisers torpedoes
// and machinery may share. With placement flag 7 the plan mask under it must be empty.
bool footprintFree(const WorkingDesign& d, const RuleView& v, const PartListRow& row, const PlacedPart& c) {
    // A shape index past the loaded patterns rejects the part outright.
    if (row.shape >= d.patterns.size()) return false;
    const ShapePattern& pattern = d.patterns[row.shape];
    const bool heavy = isHeavyCruiser(d.hullKind);
    const bool paired = (row.placeFlags & kPlacePaired) != 0;
    const bool clearPlan = (row.placeFlags & kPlaceClearPlan) != 0;
    // The far copy is the mirror across the layers: with boxZ 2 and lz 3 it starts at layer
    // kGridRows − 5.
    const int farFirst = kGridRows - (c.boxZ + c.lz);
    // Only on a heavy cruiser may a torpedo share cells with machinery, and the exception works in
    // both directions.
    const auto mayShare = [&](const PlacedPart& other) {
        if (!heavy) return false;
        return (c.code[1] == kTorpedoKind && other.code[0] == kMachineryGroup) ||
               (c.code[0] == kMachineryGroup && other.code[1] == kTorpedoKind);
    };
    // The loops are bounded by both the part's box and the pattern's size, so bits past either are
    // never read.
    const int rows = std::min<int>(c.ly, kPatternRows);
    const int layers = std::min<int>(c.lz, kPatternRows);
    const int columns = std::min<int>(c.lx, kPatternColumns);
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t upper = pattern.upper[static_cast<std::size_t>(r)];
        for (int col = 0; col < columns; ++col) {
            if (!ShapePattern::cell(upper, col)) continue;
            const int x = c.boxX + col, y = c.boxY + r;
            // With placement flag 7, any set upper cell over plan hull rejects the part, whichever
            // layer it is on.
            if (clearPlan && v.plan(y, x) != 0) return false;
            for (int s = 0; s < layers; ++s) {
                const auto taken = [&](int z) {
                    const PlacedPart* other = v.at(x, y, z);
                    return other != nullptr && !mayShare(*other);
                };
                if (ShapePattern::cell(pattern.lower[static_cast<std::size_t>(s)], col) && taken(c.boxZ + s))
                    return false;
                if (paired && ShapePattern::cell(pattern.far[static_cast<std::size_t>(s)], col) &&
                    taken(farFirst + s))
                    return false;
            }
        }
    }
    return true;
}

// Rule 4: big machinery keeps a gap to the machinery beside it.
bool machinerySpaced(const RuleView& v, const PlacedPart& c) {
    // Only machinery of grade above 3 is spaced. With x 20 and lx 4, a machine found at cell 26
    // and anchored at 25 or 26 rejects the part, as does one found at cell 17 and anchored at 15
    // or 14.
    if (c.code[0] != kMachineryGroup || c.code[2] <= 3) return true;
    const int x = c.boxX, lx = c.lx;
    const auto machineryAt = [&](int cx, int first, int second) {
        const PlacedPart* p = v.at(cx, c.boxY, c.boxZ);
        return p != nullptr && p->code[0] == kMachineryGroup && (p->boxX == first || p->boxX == second);
    };
    return !machineryAt(x + lx + 2, x + lx + 1, x + lx + 2) && !machineryAt(x - 3, x - lx - 1, x - lx - 2);
}

// Rule 6: torpedo mounts of a heavy cruiser two cells apart; bridges in order about the funnels;
// a submarine's catapult behind its forward bridge.
bool inOrder(const RuleView& v, BYTE hullKind, const PlacedPart& c) {
    if (isHeavyCruiser(hullKind) && c.code[1] == kTorpedoKind) {
        // This check uses the part's own x, y, z and length, not its box.
        const int h = c.lowerHeight;
        const auto torpedoAt = [&](int x, int z) {
            const PlacedPart* p = v.at(x, c.y, z);
            return p != nullptr && p->code[1] == kTorpedoKind;
        };
        // With x 30 and length 3, the cells tested are 28 and 34, each at the part's bottom and
        // top layers.
        const int before = c.x - 2, after = c.x + c.length + 1;
        if (torpedoAt(before, c.z) || torpedoAt(before, c.z + h - 1) || torpedoAt(after, c.z) ||
            torpedoAt(after, c.z + h - 1))
            return false;
    }
    const bool submarine = hullClassOf(hullKind) == HullClass::Submarine;
    // A forward bridge fails if any funnel or aft bridge is anchored at a greater x than it.
    if (isGroupKind(c, kBridgeGroup, kForwardBridgeKind)) {
        if (v.any([&](const PlacedPart& p) {
                return (p.code[0] == kFunnelGroup || isGroupKind(p, kBridgeGroup, kAftBridgeKind)) &&
                       p.boxX > c.boxX;
            }))
            return false;
        // The catapult must stay behind the bridge.
        if (submarine &&
            v.any([&](const PlacedPart& p) { return p.code[1] == kCatapultKind && p.boxX >= c.boxX; }))
            return false;
    }
    // An aft bridge fails if any funnel or forward bridge is anchored at a smaller x than it.
    if (isGroupKind(c, kBridgeGroup, kAftBridgeKind) && v.any([&](const PlacedPart& p) {
            return (p.code[0] == kFunnelGroup || isGroupKind(p, kBridgeGroup, kForwardBridgeKind)) &&
                   p.boxX < c.boxX;
        }))
        return false;
    // A submarine catapult needs at least one forward bridge anchored at a greater x.
    if (submarine && c.code[1] == kCatapultKind && !v.any([&](const PlacedPart& p) {
            return isGroupKind(p, kBridgeGroup, kForwardBridgeKind) && p.boxX > c.boxX;
        }))
        return false;
    return true;
}

// Rules 7-10: the part's place across the ship.
bool acrossRight(const PartListRow& row, const PlacedPart& c) {
    const int z = c.boxZ, zEnd = c.boxZ + c.lz;
    // centre is the first layer that places the part's depth in the middle, for example (kGridRows
    // − 3) / 2 for a part 3 layers deep.
    const int centre = (kGridRows - c.lz) / 2;
    const BYTE f = row.placeFlags;
    // A centre-line part that is neither paired nor middle-plane must start exactly at the centre
    // layer.
    if ((f & kPlaceCentreLine) != 0 && (f & (kPlacePaired | kPlaceMiddlePlane)) == 0 && z != centre)
        return false;
    // A paired part off the centre line must not straddle kMiddlePlane.
    if ((f & kPlacePaired) != 0 && (f & kPlaceCentreLine) == 0 && z < kMiddlePlane && zEnd > kMiddlePlane)
        return false;
    // An off-middle part may neither start nor end at kMiddlePlane.
    if ((f & kPlaceOffMiddle) != 0 && (z == kMiddlePlane || zEnd == kMiddlePlane)) return false;
    // A middle-plane part must start or end at kMiddlePlane, or stand centred.
    if ((f & kPlaceMiddlePlane) != 0 && z != kMiddlePlane && zEnd != kMiddlePlane && z != centre)
        return false;
    return true;
}

// Rule 11: a funnel within the x range its boilers give it.
bool withinRange(const PlacedPart& c) {
    if (c.code[0] != kFunnelGroup) return true;
    // The range was written into code[3] and code[4] by placeDesignFunnels, and 255 in either
    // means no range. With a 40, b 42 and lx 4 the funnel must stand at x 40; with b 50 it may
    // stand anywhere from 40 to 46.
    const int a = c.code[3], b = c.code[4];
    if (a == 255 || b == 255) return true;
    if (b - a < c.lx) return c.boxX == a;
    return c.boxX >= a && c.boxX + c.lx <= b;
}

const WorkingDesign* design() {
    return getWorkingDesign();
}

int entryCount(const WorkingDesign& d, const PlacedPart& p) {
    // A paired row counts two entries against a slot's limit; a row outside the hull's list counts
    // one.
    return p.row < d.hull.listRows && (d.rowOf(p).placeFlags & kPlacePaired) != 0 ? 2 : 1;
}

} // namespace

void setDesignPrompts(const DesignPrompts& prompts) {
    gPrompts = prompts;
}

void resetDesignPrompts() {
    gPrompts = kRealPrompts;
}

const DesignPrompts& designPrompts() {
    return gPrompts;
}

bool checkPlacement(const PlacedPart& c, WORD moving) {
    const WorkingDesign* d = design();
    // Empty candidates and rows past the hull's list are rejected before any cell is read, and the
    // grid fit is checked before the views read cells.
    if (d == nullptr || c.empty() || c.row >= d->hull.listRows) return false;
    if (!placedPartFitsGrid(c)) return false;
    const PartListRow& row = d->hull.partList[c.row];
    const RuleView v(*d, moving);
    if (!standsOnHull(v, row, c)) return false;
    if (!footprintFree(*d, v, row, c)) return false;
    if (!machinerySpaced(v, c)) return false;
    // A motor or turbine fitting needs some machinery at a greater x than its own.
    if (c.code[0] == kFittingGroup && (c.code[1] == kMotorKind || c.code[1] == kTurbineKind) &&
        !v.any([&](const PlacedPart& p) { return p.code[0] == kMachineryGroup && p.x > c.x; }))
        return false;
    if (!inOrder(v, d->hullKind, c)) return false;
    if (!acrossRight(row, c)) return false;
    if (!withinRange(c)) return false;
    // A hangar needs the four corner cells of the row just before its box to be free of parts.
    if (c.code[1] == kHangarKind) {
        const int x2 = c.boxX + c.lx - 1, y = c.boxY - 1, zEnd = c.boxZ + c.lz - 1;
        if (v.at(c.boxX, y, c.boxZ) != nullptr || v.at(x2, y, c.boxZ) != nullptr ||
            v.at(c.boxX, y, zEnd) != nullptr || v.at(x2, y, zEnd) != nullptr)
            return false;
    }
    return true;
}

// Only the hand-placed entries are searched, because the funnel entries are filled by
// placeDesignFunnels alone.
int findFreePartEntry() {
    const WorkingDesign* d = design();
    if (d == nullptr) return -1;
    for (WORD n = 0; n < kHandPlacedParts; ++n)
        if (d->parts()[n].empty()) return n;
    return -1;
}

BYTE funnelGrade(BYTE hullKind, int count) {
    // The grade is the number of bounds that count reaches. For a battleship, a count of 10 passes
    // 3 and 9 and stops at 13, giving 2. A submarine always gets grade 0.
    const auto step = [count](std::initializer_list<int> bounds) {
        BYTE grade = 0;
        for (int bound : bounds) {
            if (count < bound) return grade;
            ++grade;
        }
        return grade;
    };
    switch (hullClassOf(hullKind)) {
    case HullClass::Carrier:
        return step({5});
    case HullClass::Battleship:
        return step({3, 9, 13, 15});
    case HullClass::Cruiser:
        return step({5, 7, 11, 13});
    case HullClass::Destroyer:
        return step({2, 3, 5});
    case HullClass::Submarine:
        break;
    }
    return 0;
}

bool placeDesignFunnels(WorkingDesign& d) {
    // Hulls without funnels succeed at once and keep their parts unchanged.
    if (!hasFunnels(d.hullKind)) return true;
    PlacedParts& parts = d.parts();
    // The old funnels are kept so that a failed layout can be restored, and so that a funnel that
    // still fits can stay where it stood.
    std::array<PlacedPart, kFunnelParts> old{};
    for (WORD i = 0; i < kFunnelParts; ++i) {
        old[i] = parts[kFirstFunnelPart + i];
        parts[kFirstFunnelPart + i] = emptyPlacedPart();
    }
    // The layout without funnels lets the scan below see only machinery in row kBoilerScanY on the
    // middle plane.
    layOutDesign(d, nullptr);
    const auto undo = [&] {
        for (WORD i = 0; i < kFunnelParts; ++i)
            parts[kFirstFunnelPart + i] = old[i];
        layOutDesign(d, nullptr);
        return false;
    };
    const auto machineryAt = [&](int x) -> const PlacedPart* {
        if (x < 0 || x >= kGridLength) return nullptr;
        const BYTE n = d.cell(x, kBoilerScanY, kMiddlePlane);
        if (n == kEmptyCell || n >= kLaidOutParts || parts[n].code[0] != kMachineryGroup) return nullptr;
        return &parts[n];
    };
    WORD made = 0;
    int start = 0;
    // Each pass finds the next machine from start and counts the machines found at each further
    // step of its lx. For example, a first machine at 30 with lx 4 is followed by checks at 34 and
    // 38; two hits give a count of 3 and a range from 30 to 42. At most kFunnelParts funnels are
    // made.
    while (made < kFunnelParts && start < kGridLength) {
        const PlacedPart* first = nullptr;
        int x = start;
        for (; x < kGridLength && first == nullptr; ++x)
            first = machineryAt(x);
        if (first == nullptr) break;
        const int lx = std::max<int>(first->lx, 1);
        // Machinery of grade kNoFunnelGrade gets no funnel, and the scan moves past it.
        if (first->code[2] == kNoFunnelGrade) {
            start = std::max(x, first->boxX + lx);
            continue;
        }
        int count = 1;
        while (machineryAt(first->boxX + count * lx) != nullptr)
            ++count;
        const int length = lx * count;
        // A paired machinery row doubles the count before the grade is chosen.
        if (first->row < d.hull.listRows && (d.rowOf(*first).placeFlags & kPlacePaired) != 0) count *= 2;
        // start always moves past the cell already scanned, so every pass progresses, including
        // the skipped ones.
        start = std::max(x, first->boxX + length);

        PartCode code = blankPartCode();
        code[0] = kFunnelGroup;
        code[1] = kFunnelKind;
        code[2] = funnelGrade(d.hullKind, count);
        code[3] = first->boxX;
        code[4] = static_cast<BYTE>(std::min(first->boxX + length, 255));
        WORD row = kNoPartRow;
        for (WORD r = 0; r < d.hull.listRows && row == kNoPartRow; ++r)
            if (matchDesignPattern(code, d.hull.partList[r].code, kFieldGroup | kFieldKind | kFieldGrade))
                row = r;
        if (row == kNoPartRow) continue; // the hull has no funnel of that size
        // The equipment slot is taken from the list row that matched, not from the code built
        // here.
        code[9] = d.hull.partList[row].code[9];

        // A funnel of that size already standing in the new range stays where it is.
        PlacedPart funnel = emptyPlacedPart();
        // When several old funnels match, the last one in the old entries is kept.
        for (const PlacedPart& o : old) {
            if (!o.empty() && o.code[1] == kFunnelKind && o.code[2] == code[2] && o.boxX >= code[3] &&
                o.boxX + o.lx <= std::max<int>(code[4], code[3] + o.lx))
                funnel = o;
        }
        if (funnel.empty()) {
            // A new funnel is built at the range's first column in the upper view.
            DesignCell cell;
            cell.view = static_cast<BYTE>(kHitUpper);
            cell.column = code[3];
            funnel = buildCandidate(code, row, kHitUpper, cell, emptyPlacedPart());
        }
        funnel.row = row;
        funnel.code = code;
        // One funnel that breaks the rules undoes the whole layout and returns false.
        if (!checkPlacement(funnel)) return undo();
        parts[kFirstFunnelPart + made] = funnel;
        ++made;
        // The design is laid out again after each funnel, so the next checkPlacement sees the
        // funnels already placed.
        layOutDesign(d, nullptr);
    }
    return true;
}

namespace {

// After machinery moves: turbines (a submarine's motors when it runs on diesels) with no machinery
// ahead of them go.
void dropStrandedFittings(WorkingDesign& d) {
    const bool submarine = hullClassOf(d.hullKind) == HullClass::Submarine;
    // Motors are checked on a submarine whose engine is kBoilerKind, and turbines in every other
    // case.
    const BYTE kind = submarine && designEngineKind(d) == kBoilerKind ? kMotorKind : kTurbineKind;
    PlacedParts& parts = d.parts();
    // Only hand-placed entries can be dropped, but machinery is looked for among all laid-out
    // entries.
    for (WORD n = 0; n < kHandPlacedParts; ++n) {
        PlacedPart& p = parts[n];
        if (p.empty() || p.code[1] != kind) continue;
        const bool ahead =
            std::any_of(parts.begin(), parts.begin() + kLaidOutParts, [&](const PlacedPart& m) {
                return !m.empty() && m.code[0] == kMachineryGroup && m.x > p.x;
            });
        if (!ahead) p = emptyPlacedPart();
    }
}

} // namespace

int addPlacedPart(const PlacedPart& c, WORD entry) {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr || c.empty() || c.row >= d->hull.listRows) return -1;
    PlacedParts& parts = d->parts();
    // An entry in the hand-placed or funnel range means an existing part is being moved or
    // replaced; any other value asks for a free entry.
    const bool existing = entry < kHandPlacedParts || (entry >= kFirstFunnelPart && entry < kLaidOutParts);
    const PartListRow& row = d->hull.partList[c.row];
    const PartShapeRow& shape = d->hull.shapes[row.shape];
    const BYTE slot = c.code[9];
    // A limit of 255 means no limit. A part replacing one in the same slot does not count twice:
    // with limit 4 and a slot count of 4, moving a paired part gives 4 + 2 − 2 = 4, which passes.
    if (shape.limit != 255 && slot < kEquipmentSlots) {
        int count = d->equipment[slot].count + entryCount(*d, c);
        if (existing && !parts[entry].empty() && parts[entry].code[9] == slot)
            count -= entryCount(*d, parts[entry]);
        if (count > shape.limit) {
            notice("現部品はこれ以上配置できません");
            return -1;
        }
    }
    if (hullClassOf(d->hullKind) == HullClass::Submarine && c.code[1] == kTorpedoKind) {
        // A stern torpedo, whose plan cell has the low two bits clear, is refused while another
        // torpedo stands below x 78; any other torpedo is refused while one stands above it. The
        // entry being replaced is ignored.
        const bool stern = (d->hull.plan(c.y, c.x) & 0x03) == 0;
        for (WORD n = 0; n < kLaidOutParts; ++n) {
            const PlacedPart& p = parts[n];
            if (n == entry || p.empty() || p.code[1] != kTorpedoKind) continue;
            if (stern ? p.x < kTorpedoRoomX : p.x > kTorpedoRoomX) {
                notice("その区画には既に配置されています");
                return -1;
            }
        }
    }
    int n = existing ? entry : findFreePartEntry();
    if (n < 0) {
        notice("搭載個数を超えました");
        return -1;
    }
    // The full part set is copied so that a failed funnel layout can put every entry back.
    const PlacedParts before = parts;
    parts[static_cast<std::size_t>(n)] = c;
    layOutDesign(*d, nullptr);
    if (c.code[1] == kBoilerKind || c.code[1] == kFunnelKind) {
        if (!placeDesignFunnels(*d)) {
            parts = before;
            layOutDesign(*d, nullptr);
            notice("煙突配置ができません");
            return -1;
        }
    }
    // Moving machinery other than the Walter kind drops any turbines or motors it leaves stranded.
    if (c.code[0] == kMachineryGroup && c.code[1] != kWalterKind) dropStrandedFittings(*d);
    // The layout is rebuilt last; the entry that now holds the part is returned.
    rebuildDesignLayout();
    return n;
}

void removePlacedPart(WORD entry) {
    WorkingDesign* d = getWorkingDesign();
    // Out-of-range or already empty entries are ignored.
    if (d == nullptr || entry >= kLaidOutParts || d->parts()[entry].empty()) return;
    PlacedParts& parts = d->parts();
    const bool bridge = isGroupKind(parts[entry], kBridgeGroup, kForwardBridgeKind);
    parts[entry] = emptyPlacedPart();
    // A submarine's catapult stands behind its forward bridge; with the last bridge it goes.
    if (bridge && hullClassOf(d->hullKind) == HullClass::Submarine &&
        std::none_of(parts.begin(), parts.begin() + kLaidOutParts,
                     [](const PlacedPart& p) { return isGroupKind(p, kBridgeGroup, kForwardBridgeKind); })) {
        for (PlacedPart& p : parts)
            if (!p.empty() && p.code[1] == kCatapultKind) p = emptyPlacedPart();
    }
    rebuildDesignLayout();
}

// The search steps one row up or down from `from` and returns the first row that matches the part
// in hand. With no match, `from` is returned unchanged. The search runs over all kPartListRows,
// not only the hull's listRows.
WORD searchDesignPartList(const PartCode& inHand, WORD from, WORD button) {
    const WorkingDesign* d = design();
    if (d == nullptr) return from;
    const int step = button == kPartListUp ? -1 : 1;
    for (int r = from + step; r >= 0 && r < kPartListRows; r += step)
        if (matchDesignPattern(inHand, d->hull.partList[static_cast<std::size_t>(r)].code))
            return static_cast<WORD>(r);
    return from;
}

BYTE designEngineKind(const WorkingDesign& d) {
    // Equipment slots 8 to 10 hold the engines, and the first one that has a count decides the
    // kind.
    for (BYTE slot = 8; slot <= 10; ++slot)
        if (d.equipment[slot].count > 0) return d.equipment[slot].code[1];
    return 255;
}

// Faults are checked in a fixed order, and only the first one found is reported. The name is
// checked last, so a design with several faults shows its engine or fitting fault before its
// weight, cost or name.
int findDesignFault(const WorkingDesign& d, DWORD weight, DWORD cost) {
    const BYTE engine = designEngineKind(d);
    const auto has = [&](BYTE slot) { return d.equipment[slot].count > 0; };
    if (engine == 255) return kDesignNoEngine;
    const BYTE hull = d.hullKind;
    switch (hullClassOf(hull)) {
    case HullClass::Carrier:
        if (engine != kWalterKind && !has(12)) return kDesignNoTurbine;
        // Carrier hulls 4 and 5 need no bridge when they run on kBoilerKind engines.
        if (!has(16) && !((hull == 4 || hull == 5) && engine == kBoilerKind)) return kDesignNoBridge;
        if (!has(14)) return kDesignNoElevator;
        if (!has(15)) return kDesignNoHangar;
        break;
    case HullClass::Battleship:
    case HullClass::Cruiser:
    case HullClass::Destroyer:
        if (engine != kWalterKind && !has(12)) return kDesignNoTurbine;
        if (!has(16)) return kDesignNoForwardBridge;
        if (!has(17)) return kDesignNoAftBridge;
        if (!has(20)) return kDesignNoSearchlight;
        // Hulls 12 and 13 also need an elevator and a hangar.
        if (hull == 12 || hull == 13) {
            if (!has(14)) return kDesignNoElevator;
            if (!has(15)) return kDesignNoHangar;
        }
        break;
    case HullClass::Submarine:
        if (engine == kBoilerKind) {
            if (!has(11)) return kDesignNoMotor;
            if (!has(13)) return kDesignNoBattery;
        }
        // A submarine whose engine kind is 10 needs a turbine in slot 12.
        if (engine == 10 && !has(12)) return kDesignNoTurbine;
        if (!has(16)) return kDesignNoForwardBridge;
        break;
    }
    // The limit is a little-endian 16-bit figure at the hull's offset in the parameter table. Past
    // the table the limit is 0, so any weight above 0 is overweight.
    const std::size_t limitAt = hullParameterAt(hull) + kHullLimitAt;
    const DWORD limit = limitAt + 1 < d.parameters.size()
                            ? static_cast<DWORD>(d.parameters[limitAt] | d.parameters[limitAt + 1] << 8)
                            : 0;
    if (weight > limit) return kDesignOverweight;
    if (cost > kMostCost) return kDesignTooCostly;
    // The name needs a character other than the full-width space before it ends.
    const auto& name = d.hull.name;
    // The name is read in two-byte steps. For example, two full-width spaces followed by 'A' pass
    // at the third step, while a name of spaces only, or one that ends first, has no name.
    for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
        if (name[i] == 0) return kDesignNoName;
        if (!(name[i] == 0x81 && name[i + 1] == 0x40)) return kDesignPasses;
    }
    return kDesignNoName;
}

const char* designFaultText(int code) {
    // The texts are indexed by fault code, so each kDesign code must equal its text's position
    // here. Codes outside the table give no text.
    static constexpr std::array<const char*, 13> kTexts{
        "機関が配置されていません",
        "タービンが配置されていません",
        "モーターが配置されていません",
        "電池が配置されていません",
        "前艦橋が配置されていません",
        "艦橋が配置されていません",
        "後艦橋が配置されていません",
        "制限重量を越えています",
        "この様な艦は我が国力では建造できません",
        "艦型名がつけられていません",
        "エレベータを配置してください",
        "格納庫を配置してください",
        "探照灯を配置してください",
    };
    return code >= 0 && code < static_cast<int>(kTexts.size()) ? kTexts[static_cast<std::size_t>(code)] : "";
}

int checkDesign(bool mayAsk) {
    const WorkingDesign* d = design();
    if (d == nullptr) return 0;
    // The weight and cost come from the readout's totals, so they reflect the readout's last
    // computation.
    const int fault = findDesignFault(*d, getDesignWeight(), getDesignCost());
    if (fault == kDesignPasses) return 1;
    notice(designFaultText(fault));
    // 1 passes. -1 means the player chose to give up, which is offered only when mayAsk is set. 0
    // means the fault stands, and also covers a missing design.
    if (mayAsk && gPrompts.yesNo(sj("設計を取りやめます")) == 1) return -1;
    return 0;
}
