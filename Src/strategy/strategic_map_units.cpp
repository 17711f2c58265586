#include "strategy/strategic_map_units.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_table.h"
#include "shell/drawing.h"
#include "shell/memory.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/lane_editor.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/range_circles.h"
#include "strategy/strategic_map_view.h"
#include "strategy/target_picking.h"
#include "strategy/view_sel_map.h"

namespace {

constexpr COLORREF kPickRed = 0x021414C8;
constexpr int kMarkSide = 16;
constexpr int kMarkMiddle = kMarkSide / 2;
// A flag is 12 pixels high in a 16-pixel mark.
constexpr int kFlagDrop = 2;
// A border flag below the view stands 2 pixels lower, so that its top half ends at the view's edge.
constexpr int kBelowDrop = 2;
constexpr int kBottomRow = kStrMapHeight - 1;
constexpr int kLastDrawnRow = kStrMapHeight - 2;
// Scouting ranges are in nautical miles, 2.8 to a pixel.
constexpr int kMilesPerTenPixels = kMilesPerTenCells / kStrCellPixels;
static_assert(kMilesPerTenPixels * kStrCellPixels == kMilesPerTenCells);
constexpr int kRangeCircleRadius = 16;
constexpr WORD kSquadronMask = 0x00FF;
constexpr WORD kAirUnitMask = 0x0FFF;
constexpr BYTE kNoScoutTarget = 8;
constexpr WORD kDirections = 8;

// View modes of a target pick.
constexpr BYTE kFleetPick = 1;
constexpr BYTE kAirPick = 7;
constexpr BYTE kScoutPick = 8;

struct Offset {
    int dx, dy;
};
// An advancing army stands two cells from its base in its direction.
constexpr std::array<Offset, kDirections> kArmyOffsets = {
    {{0, 2}, {-2, 2}, {-2, 0}, {-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}}};
// The scouting direction marks round the air start point.
constexpr std::array<Offset, kDirections> kScoutDirOffsets = {
    {{0, -5}, {4, -4}, {5, 0}, {4, 4}, {0, 5}, {-4, 4}, {-5, 0}, {-4, -4}}};

std::array<POINT, kDirections> gScoutDirMarks{};
const StateReset kStateReset(ResetStage::Values, [] { gScoutDirMarks = {}; });

int wrapColumn(int x) {
    return ((x % kStrMapWidth) + kStrMapWidth) % kStrMapWidth;
}

class VisibleCells {
  public:
    VisibleCells() {
        WORD at[2] = {};
        WORD size[2] = {};
        getUDviewPos(at);
        getMapViewPixelSize(size);
        width_ = size[0];
        height_ = size[1];
        x0_ = at[0] / kStrCellPixels;
        y0_ = at[1] / kStrCellPixels;
        x1_ = x0_ - 2 + width_ / kStrCellPixels;
        y1_ = y0_ - 2 + height_ / kStrCellPixels;
        wraps_ = at[0] + width_ > kStrMapWidth * kStrCellPixels;
    }

    POINT first() const { return {x0_, y0_}; }
    // The map column as the view counts it: past the seam when the view spans it.
    int column(int x) const { return wraps_ && x < x0_ ? x + kStrMapWidth : x; }
    bool inside(int column, int row) const {
        return column >= x0_ && column <= x1_ && row >= y0_ && row <= y1_;
    }
    POINT pixel(int column, int row) const {
        return {(column - x0_) * kStrCellPixels, (row - y0_) * kStrCellPixels + kMapViewTop};
    }

    // For a cell one column or row outside: its border flag's part (1 below, 2 above, 3 above-left,
    // 4 above-right, 5 below-left, 6 below-right, 7 left, 8 right) and place at the view's
    // border. 0 for a cell inside or farther out.
    std::uint32_t edgeCode(int column, int row, POINT* at) const {
        const int side = column == x0_ - 1 ? 0 : column == x1_ + 1 ? 2 : inColumns(column) ? 1 : -1;
        const int level = row == y0_ - 1 ? 0 : row == y1_ + 1 ? 2 : inRows(row) ? 1 : -1;
        if (side < 0 || level < 0 || (side == 1 && level == 1)) return 0;
        static constexpr std::uint32_t kCodes[3][3] = {{3, 2, 4}, {7, 0, 8}, {5, 1, 6}};
        *at = pixel(column, row);
        if (side == 0) at->x = 0;
        if (level == 0) at->y = kMapViewTop;
        if (level == 2) at->y += kBelowDrop;
        return kCodes[level][side];
    }

    // The view's area of the client in pixels, for clipping lines.
    POINT clipMin() const { return {0, kMapViewTop}; }
    POINT clipMax() const { return {width_ - 1, kMapViewTop + height_ - 1}; }

  private:
    bool inColumns(int column) const { return column >= x0_ && column <= x1_; }
    bool inRows(int row) const { return row >= y0_ && row <= y1_; }

    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    int width_ = 0, height_ = 0;
    bool wraps_ = false;
};

using Step = StrMapStep;
using Kind = StrMapStep::Kind;

void registerMark(StrMapSteps& steps, POINT pixel, DWORD code) {
    steps.push_back({Kind::Register, pixel.x, pixel.y, static_cast<int>(code)});
}

void registerBlock(int x, int y, DWORD code) {
    setViewSelMap2(static_cast<WORD>(x / 4), static_cast<WORD>((y - kMapViewTop) / 4), 4, 4, code);
}

DWORD unitCode(WORD country, DWORD kind, WORD unit) {
    return (DWORD{country} << kSelCountryShift) | kind | unit;
}

int scoutRadius(WORD miles) {
    return miles * 10 / kMilesPerTenPixels;
}

void circleOnMark(StrMapSteps& steps, POINT pixel, int radius, COLORREF colour) {
    steps.push_back(
        {Kind::Circle, pixel.x + kMarkMiddle, pixel.y + kMarkMiddle, radius, static_cast<int>(colour)});
}

// The map cell of a fleet or squadron position: x low, y high.
POINT pointCell(DWORD point) {
    return {static_cast<LONG>(point & 0xFFFF), static_cast<LONG>(point >> 16)};
}

// One place in the base work list.
struct BaseEntry {
    std::int32_t x;
    std::int32_t y;
    BYTE owner;
    BYTE base;
    std::uint32_t edge;
};

struct FreeBlock {
    void operator()(void* block) const { freeMemory(block); }
};

// The linked base of node slot i, or none: in the lane editor the route table's lanes, else the
// scenario's links that are not roads. A number past the scenario's bases names none.
bool linkedBase(WORD base, WORD slot, WORD* linked) {
    const BYTE node = getStrLaneEditor() == 1 ? getMovHead(base, slot) : getBDnode(base, slot);
    if (node == 0 || node - 1 >= getSDnumBase()) return false;
    if (getStrLaneEditor() != 1 && checkBDnodeRoad(base, slot) == 1) return false;
    *linked = static_cast<WORD>(node - 1);
    return true;
}

// A link from a base inside the view, the short way round the seam, cut at the view's edge.
void listBaseLinks(StrMapSteps& steps, const VisibleCells& view, WORD base, int column, int row) {
    const POINT from = view.pixel(column, row);
    const POINT start{from.x + kMarkMiddle, from.y + kMarkMiddle};
    for (WORD slot = 0; slot < kMovSlots; ++slot) {
        WORD linked = 0;
        if (!linkedBase(base, slot, &linked)) continue;
        WORD cell[2] = {};
        getBDposition(linked, cell);
        int dx = wrapColumn(cell[0] - column);
        if (dx > kStrMapWidth / 2) dx -= kStrMapWidth;
        const POINT to = view.pixel(column + dx, cell[1]);
        const POINT end{to.x + kMarkMiddle, to.y + kMarkMiddle};
        POINT cut = start;
        const int clipped = clipLineToRect(&cut, end, view.clipMin(), view.clipMax());
        if (clipped == kClipInside)
            steps.push_back({Kind::Line, start.x, start.y, end.x, end.y});
        else if (clipped == kClipMoved)
            steps.push_back({Kind::Line, start.x, start.y, cut.x, cut.y});
    }
}

// Country 0 and its allies, whose bases show their scouting circles.
bool friendOfPlayer(WORD country) {
    return country == 0 || (country < getSDnumCountry() && getCDdiplo(country, 0) == kRelationAlliance);
}

// The switches are read from the ini file: once a drawing.
struct Switches {
    bool links;
    bool scouting;
};

void listBases(StrMapSteps& steps, const VisibleCells& view, Switches on) {
    const WORD count = getSDnumBase();
    const std::unique_ptr<void, FreeBlock> block(
        allocMemory(static_cast<std::uint32_t>(count * sizeof(BaseEntry))));
    const std::span<BaseEntry> list(static_cast<BaseEntry*>(block.get()), count);
    std::size_t used = 0;
    for (WORD b = 0; b < count; ++b) {
        if (checkBDenter(b) != 1) continue;
        const BYTE owner = getBDnoCountry(b);
        // Secret bases are known to their owner only, and only the player's are drawn.
        if (checkBDscecret(b) == 1 && owner != 0) continue;
        WORD cell[2] = {};
        getBDposition(b, cell);
        const int column = view.column(cell[0]);
        const int row = cell[1];
        POINT at{};
        std::uint32_t edge = 0;
        if (view.inside(column, row)) {
            at = view.pixel(column, row);
            registerMark(steps, at, kSelBase | b);
            if (on.links) listBaseLinks(steps, view, b, column, row);
        } else {
            edge = view.edgeCode(column, row, &at);
            if (edge == 0) continue;
        }
        list[used++] = BaseEntry{at.x, at.y, owner, static_cast<BYTE>(b), edge};
    }
    const BYTE* reach = getPickReachTable();
    for (const BaseEntry& e : list.first(used)) {
        // A base the pick cannot reach shows its flag from the dimmed row.
        const int dimmed = reach != nullptr && reach[e.base] == 0 ? 1 : 0;
        if (e.edge == 0)
            steps.push_back({Kind::Flag, e.x, e.y + kFlagDrop, e.owner, dimmed});
        else
            steps.push_back({Kind::BorderFlag, e.x, e.y, e.owner, dimmed, static_cast<int>(e.edge)});
    }
    if (!on.scouting) return;
    for (const BaseEntry& e : list.first(used)) {
        if (e.edge != 0 || e.owner == kNoOwner || !friendOfPlayer(e.owner)) continue;
        circleOnMark(steps, {e.x, e.y}, scoutRadius(getBDstrScout(e.base)), kPaletteWhite);
    }
}

// The cell a fleet or squadron is drawn in: the bottom row shows on the row above it, where the
// view's last row of marks lies.
bool unitPixel(const VisibleCells& view, DWORD point, POINT* at) {
    const POINT cell = pointCell(point);
    const int column = view.column(cell.x);
    const int row = cell.y == kBottomRow ? kLastDrawnRow : cell.y;
    if (!view.inside(column, row)) return false;
    *at = view.pixel(column, row);
    return true;
}

// A fleet's or squadron's mark (by drowStrMark's kind, state and mode), its code, and its
// scouting circle when asked for.
struct ForceMark {
    DWORD point;
    DWORD code;
    WORD kind;
    WORD state;
    int mode;
    WORD scout;
};

void listForceMark(StrMapSteps& steps, const VisibleCells& view, WORD country, const ForceMark& m,
                   bool circled) {
    POINT at{};
    if (!unitPixel(view, m.point, &at)) return;
    steps.push_back({Kind::ForceMark, at.x, at.y, country, m.kind, m.state, m.mode});
    registerMark(steps, at, m.code);
    if (circled) circleOnMark(steps, at, scoutRadius(m.scout), kPaletteWhite);
}

void listFleets(StrMapSteps& steps, const VisibleCells& view, WORD country, bool shown, bool scouting) {
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(country, f) != 1 || checkFDstay(country, f) == 1 ||
            checkFDnondeploy(country, f) != 0)
            continue;
        if (!shown && checkFDstatusScout(country, f, 0) != 1) continue;
        DWORD point = 0;
        getFDposition(country, f, &point);
        // A fleet's mark is its direction's column.
        listForceMark(steps, view, country,
                      {point, unitCode(country, kSelFleet, f), 0, getFDstrDirection(country, f), 1,
                       getFDstrScout(country, f)},
                      scouting);
    }
}

void listSquadrons(StrMapSteps& steps, const VisibleCells& view, WORD country, bool shown, bool scouting) {
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        // A squadron in a fleet is drawn as its fleet.
        if (checkCpDexistence(country, s) != 1 || checkCpDsubord(country, s) == 1 ||
            checkCpDstay(country, s) == 1 || checkCpDnondeploy(country, s) != 0)
            continue;
        if (!shown && checkCpDstatusScout(country, s, 0) != 1) continue;
        DWORD point = 0;
        getCpDposition(country, s, &point);
        listForceMark(steps, view, country,
                      {point, unitCode(country, kSelSquadron, s), getCpDkind(country, s),
                       getCpDstrDirection(country, s), 0, getCpDstrScout(country, s)},
                      scouting);
    }
}

void listForces(StrMapSteps& steps, const VisibleCells& view, bool scouting) {
    const WORD powers = std::min<WORD>(kMajorPowerCount, getSDnumCountry());
    for (WORD c = 0; c < powers; ++c) {
        // Another power's forces are known only where they were detected.
        const bool shown = c == 0 || getCDdiplo(c, 0) == kRelationAlliance || checkOverrideKey() == 1;
        listFleets(steps, view, c, shown, shown && scouting);
        listSquadrons(steps, view, c, shown, shown && scouting);
    }
}

void listArmies(StrMapSteps& steps, const VisibleCells& view) {
    const WORD countries = getSDnumCountry();
    for (WORD c = 0; c < countries; ++c) {
        const WORD troops = getMaxTroop(c);
        for (WORD t = nextTDarmyOverrun(c, 0); t < troops; t = nextTDarmyOverrun(c, t + 1)) {
            const WORD target = getTDarmyOverrun(c, t, nullptr);
            const WORD base = target & 0xFF;
            const WORD direction = target >> 8;
            // A damaged record may name no base or direction.
            if (base >= getSDnumBase() || direction >= kDirections) continue;
            WORD cell[2] = {};
            getBDposition(base, cell);
            const Offset step = kArmyOffsets[direction];
            const int column = view.column(wrapColumn(cell[0] + step.dx));
            const int row = cell[1] + step.dy;
            if (!view.inside(column, row)) continue;
            const POINT at = view.pixel(column, row);
            steps.push_back({Kind::ArmyMark, at.x, at.y, c});
            registerMark(steps, at, unitCode(c, kSelArmy, t));
        }
    }
}

// The pick's marks are drawn as they are listed: the pick changes with every pointer move.
void registerPick(POINT pixel, DWORD code) {
    registerBlock(pixel.x, pixel.y, code);
}

void pickCircle(POINT pixel, int radius) {
    drawMapCircle(pixel.x + kMarkMiddle, pixel.y + kMarkMiddle, radius, kPickRed);
}

// The pixel of the cell offset from the air start point.
POINT startPointPixel(const VisibleCells& view, Offset step, bool* inside) {
    const POINT cell = pointCell(getAirStartPoint());
    const int column = view.column(wrapColumn(cell.x + step.dx));
    const int row = cell.y + step.dy;
    *inside = view.inside(column, row);
    return view.pixel(column, row);
}

void drawScoutDirections(const VisibleCells& view, WORD country, WORD unit) {
    for (WORD d = 0; d < kDirections; ++d) {
        bool inside = false;
        const POINT at = startPointPixel(view, kScoutDirOffsets[d], &inside);
        setScoutDirMarkPos(at.x, at.y, d);
        if (!inside) continue;
        registerPick(at, kSelScoutDir | d);
        drowStrMarkDir(at.x, at.y, d, getActionTargetMark(d) != kNoScoutTarget ? 1 : 0);
    }
    drawScoutCircle(country, unit, view.first(), 0);
}

void drawAirRange(const VisibleCells& view, WORD country, WORD unit) {
    const BYTE step = getUDdayStep();
    // Unlimited fuel has no range to show.
    const WORD fuel = getTDfuel(country, unit & kAirUnitMask);
    if (fuel != kUnlimitedFuel) {
        int radius = scoutRadius(fuel);
        // The attack phase shows the shorter reach of an attack.
        if (step == kAttackStep) radius = static_cast<int>(compStrikeRadius(static_cast<DWORD>(radius)));
        bool inside = false;
        pickCircle(startPointPixel(view, {0, 0}, &inside), radius);
    }
    drawScoutCircle(country, unit, view.first(), step == kMoveStep ? 1 : 2);
}

// The selected fleet's or squadron's cell; one in port stands at its base.
POINT selectedUnitCell(WORD country, WORD unit) {
    DWORD point = 0;
    const bool squadron = (unit & kSquadronBit) != 0;
    const WORD index = squadron ? unit & kSquadronMask : unit;
    if (squadron)
        getCpDposition(country, index, &point);
    else
        getFDposition(country, index, &point);
    const bool inPort = squadron ? checkCpDstay(country, index) == 1 : checkFDstay(country, index) == 1;
    if (inPort && (point & 0xFFFF) < getSDnumBase()) {
        WORD cell[2] = {};
        getBDposition(static_cast<WORD>(point & 0xFFFF), cell);
        return {cell[0], cell[1]};
    }
    return pointCell(point);
}

void drawFleetPick(const VisibleCells& view, WORD country, WORD unit) {
    // Under the lane editor the selected unit is a base and a lane slot, in whichever day step.
    if (getStrLaneEditor() == 1) {
        drawEditedLane();
        return;
    }
    const BYTE step = getUDdayStep();
    if (step == kMoveStep) {
        drawRoutePlan(country, unit);
    } else if (step == kAttackStep) {
        const POINT cell = selectedUnitCell(country, unit);
        pickCircle(view.pixel(view.column(cell.x), cell.y), kRangeCircleRadius);
    }
}

void drawPickOverlay(const VisibleCells& view) {
    WORD country = 0;
    WORD unit = 0;
    getSelectedUnit(&country, &unit);
    switch (getViewMode()) {
    case kScoutPick:
        drawScoutDirections(view, country, unit);
        break;
    case kAirPick:
        drawAirRange(view, country, unit);
        break;
    case kFleetPick:
        drawFleetPick(view, country, unit);
        break;
    default:
        break;
    }
}

} // namespace

StrMapSteps listStrMapUnits() {
    StrMapSteps steps;
    const VisibleCells view;
    const Switches on{getSupportMode() == 1, getScoutMode() == 1};
    listBases(steps, view, on);
    listForces(steps, view, on.scouting);
    listArmies(steps, view);
    return steps;
}

void playStrMapSteps(std::span<const StrMapStep> steps, bool registerOnly) {
    for (const Step& s : steps) {
        switch (s.kind) {
        case Kind::Register:
            registerBlock(s.x, s.y, static_cast<DWORD>(s.a));
            break;
        case Kind::Flag:
        case Kind::BorderFlag:
            if (registerOnly) break;
            if (s.b == 1) setFlagRow2();
            if (s.kind == Kind::Flag)
                drowFlag(s.x, s.y, static_cast<WORD>(s.a));
            else
                drowFlag2(s.x, s.y, static_cast<WORD>(s.a), s.c);
            setFlagRow1();
            break;
        case Kind::Line:
            if (!registerOnly) drawLine(s.x, s.y, s.a, s.b, kPaletteWhite);
            break;
        case Kind::Circle:
            if (!registerOnly) drawMapCircle(s.x, s.y, s.a, static_cast<COLORREF>(s.b));
            break;
        case Kind::ForceMark:
            if (!registerOnly)
                drowStrMark(s.x, s.y, static_cast<WORD>(s.a), static_cast<WORD>(s.b), static_cast<WORD>(s.c),
                            s.d);
            break;
        case Kind::ArmyMark:
            if (!registerOnly) drowStrMarkArmy(s.x, s.y, static_cast<WORD>(s.a));
            break;
        }
    }
}

void drawStrMapPick() {
    drawPickOverlay(VisibleCells{});
}

void drawStrMapUnits() {
    playStrMapSteps(listStrMapUnits());
    drawStrMapPick();
}

void setScoutDirMarkPos(int x, int y, WORD d) {
    if (d >= kDirections) return;
    gScoutDirMarks[d] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

POINT getScoutDirMarkPos(WORD d) {
    return d < kDirections ? gScoutDirMarks[d] : POINT{0, 0};
}
