#include "tactics/tactical_painter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "strategy/label_text.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/map_scroll_bars.h"
#include "strategy/range_circles.h"
#include "strategy/view_sel_map.h"
#include "tactics/battle_panels.h"
#include "tactics/battle_setup.h"
#include "tactics/point_candidates.h"
#include "tactics/tactical_selection.h"
#include "tactics/unit_operations.h"

BYTE gTacFlagFrame = 0;

namespace {

constexpr int kSelCellPixels = 4;
constexpr DWORD kSelTroop = 0x40000000;
constexpr DWORD kSelBuilding = 0x80000000;
constexpr WORD kFollowTarget = 0xF0BF;
constexpr COLORREF kRouteColour = 0x02FFFFFF;
constexpr COLORREF kPanelWhite = 0x02FFFFFF;

// Map patterns drawn here.
constexpr WORD kPatternOnFire = 70;
constexpr WORD kPatternSubmarine = 73;
constexpr WORD kPatternTarget = 74;
constexpr WORD kPatternRuin = 75;

// The flag sheet holds two rows of eight pictures (kTacFlagPictures).
constexpr int kFlagOtherRow = 8;

// The view as one paint sees it.
struct View {
    int ox = 0, oy = 0; // origin, cells
    int w = 0, h = 0;   // size, cells, cut to the map
    WORD scale = 0;     // 0 large, 1 small
    int unit = 4;       // pixels a map unit
    int left = 0, top = 0;

    int cellPixels() const { return unit * kUnitsPerCell; }
    // Client pixel of a map position.
    POINT pixelOf(int mx, int my) const {
        return {left + (mx - ox * kUnitsPerCell) * unit, top + (my - oy * kUnitsPerCell) * unit};
    }
    // Units are drawn from their position less half a cell: the mark's cell starts there.
    POINT unitPixel(int mx, int my) const { return pixelOf(mx - kUnitsPerCell / 2, my - kUnitsPerCell / 2); }
    bool unitVisible(int mx, int my) const {
        return mx >= ox * kUnitsPerCell + 4 && mx <= (ox + w) * kUnitsPerCell - 4 &&
               my >= oy * kUnitsPerCell + 4 && my <= (oy + h) * kUnitsPerCell - 4;
    }
    // The blocks a unit or building registers: a cell's worth of selection cells.
    int selBlock() const { return cellPixels() / kSelCellPixels; }
};

View currentView() {
    View v;
    BYTE origin[2] = {0, 0};
    BYTE size[2] = {0, 0};
    WORD at[2] = {0, 0};
    v.scale = getViewScale() == 1 ? 1 : 0;
    getViewOrigin(origin);
    getViewMapSize(v.scale, size);
    getViewPosition(v.scale, at);
    v.ox = std::min<int>(origin[0], kTacMapSide);
    v.oy = std::min<int>(origin[1], kTacMapSide);
    v.w = std::min<int>(size[0], kTacMapSide - v.ox);
    v.h = std::min<int>(size[1], kTacMapSide - v.oy);
    v.unit = v.scale == 0 ? 4 : 2;
    v.left = at[0];
    v.top = at[1];
    return v;
}

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

DWORD troopCode(WORD country, WORD troop) {
    return kSelTroop | static_cast<DWORD>(country) << 12 | static_cast<DWORD>(troop + 1);
}

// Registers a block of the selection map from a client pixel; the part off the grid is cut (a
// view larger than the grid shows no more than the grid can tell).
void registerBlock(const View& v, POINT pixel, DWORD code) {
    const int side = v.selBlock();
    const int x = (pixel.x - v.left) / kSelCellPixels;
    const int y = (pixel.y - v.top) / kSelCellPixels;
    const int right = std::min<int>(x + side, kViewSelSide);
    const int bottom = std::min<int>(y + side, kViewSelSide);
    if (x < 0 || y < 0 || x >= right || y >= bottom) return;
    setViewSelMap2(static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(right - x),
                   static_cast<WORD>(bottom - y), code);
}

// ---- the work tables of one paint ----

// The mark chain: records 0-10 head the altitude classes; a unit's record follows the last one
// of its class, so walking the chain from record 0 draws the classes rising, each in table order.
constexpr int kAltitudeClasses = 11;
constexpr WORD kChainEnd = 0xFFFF;
struct MarkRecord {
    POINT at;
    int mark; // -1 for a head
    bool onFire;
    WORD next;
};
std::array<MarkRecord, kAltitudeClasses + kTacTroopListSize> gMarks{};
std::array<WORD, kAltitudeClasses> gClassTail{};
WORD gMarkCount = 0;

void clearMarkChain() {
    for (WORD c = 0; c < kAltitudeClasses; ++c) {
        gMarks[c] = {{0, 0}, -1, false, static_cast<WORD>(c + 1 < kAltitudeClasses ? c + 1 : kChainEnd)};
        gClassTail[c] = c;
    }
    gMarkCount = kAltitudeClasses;
}

void addMark(int altitudeClass, POINT at, int mark, bool onFire) {
    if (gMarkCount >= gMarks.size()) return;
    const auto c = static_cast<std::size_t>(std::clamp(altitudeClass, 0, kAltitudeClasses - 1));
    const WORD r = gMarkCount++;
    gMarks[r] = {at, mark, onFire, gMarks[gClassTail[c]].next};
    gMarks[gClassTail[c]].next = r;
    gClassTail[c] = r;
}

// The flags of the squadron flagships in view: as many as the battle can hold squadrons.
struct FlagEntry {
    POINT at;
    BYTE country; // bit 0x80: the fleet's flagship squadron
};
constexpr BYTE kFlagshipCorps = 0x80;
std::array<FlagEntry, kTacCorpsListSize> gFlags{};
WORD gFlagCount = 0;

bool leadsItsFleet(WORD country, WORD troop) {
    if (country >= kMajorPowerCount) return false;
    const WORD corps = getTDnoCorps(country, troop);
    if (corps >= kSquadronsPerPower) return false;
    const WORD fleet = getCpDnoFleet(country, corps);
    return fleet < kFleetsPerCountry && getFDnoFlagship(country, fleet) == corps;
}

void addFlag(POINT at, WORD country, bool flagship) {
    if (gFlagCount >= gFlags.size()) return;
    gFlags[gFlagCount++] = {at, static_cast<BYTE>(country | (flagship ? kFlagshipCorps : 0))};
}

// ---- painting ----

bool shownOnMap(WORD country, WORD troop) {
    if (checkTDenter(country, troop) != 1) return false;
    // An enemy is shown only while it is scouted.
    if (checkJapanEnemy(country) == 1 && checkTDscout(country, troop) != 1) return false;
    return checkTDfCarry(country, troop) != 1;
}

void collectUnits(const View& v) {
    clearMarkChain();
    gFlagCount = 0;
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        if (!shownOnMap(country, troop)) continue;
        WORD at[2] = {0, 0};
        getTDposition(country, troop, at);
        if (!v.unitVisible(at[0], at[1])) continue;
        const POINT pixel = v.unitPixel(at[0], at[1]);
        const int mark = getTacUnitMarkNo(country, troop, getTDfDirection(country, troop));
        addMark(getTDcPosition(country, troop), pixel, mark,
                checkTDstatusDamage(country, troop, kDamageFire) == 1);
        registerBlock(v, pixel, troopCode(country, troop));
        if (getTDtype(country, troop) == kFlagshipType && (kindOf(country, troop) & kAircraftKindBit) == 0) {
            addFlag(pixel, country, leadsItsFleet(country, troop));
            // The large flag reaches over the cells next to the ship: they are painted afresh.
            if (v.scale == 0) setMCredrowAround(at[0], at[1]);
        }
    }
}

void drawPattern(const View& v, POINT at, WORD pattern) {
    if (v.scale == 0)
        drowMapPatt(at.x, at.y, pattern);
    else
        drawMapPattSmall(at.x, at.y, pattern);
}

// ---- what a paint draws over the terrain ----

// A picture drawn over the terrain: a unit's mark (with its fire pattern), a flag or a ruin. A
// paint keeps its list for the next one, which repaints the cells of every picture that came, went
// or changed, so that no picture is left behind where a unit no longer is.
enum class SpriteKind : BYTE { Mark, Flag, Ruin };
struct Sprite {
    int x = 0, y = 0; // where it is drawn from, client pixels
    SpriteKind kind = SpriteKind::Mark;
    int picture = 0; // mark cell or flag picture
    int layer = 0;   // a mark's altitude class: its place in the drawing order
    bool onFire = false;
    friend auto operator<=>(const Sprite&, const Sprite&) = default;
};
std::vector<Sprite> gSprites;

// The client pixels a sprite covers: a mark reaches a map unit's pixels past its cell on each side.
RECT areaOf(const View& v, const Sprite& s) {
    const int side = v.cellPixels();
    const int reach = s.kind == SpriteKind::Mark ? v.unit : 0;
    return {s.x - reach, s.y - reach, s.x + side + reach, s.y + side + reach};
}

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The marks in drawing order (the chain: classes rising, each in table order), then the flags.
void listUnitSprites() {
    gSprites.clear();
    int layer = 0;
    for (WORD r = 0; r != kChainEnd; r = gMarks[r].next) {
        const MarkRecord& m = gMarks[r];
        if (r < kAltitudeClasses) layer = r;
        if (m.mark >= 0) gSprites.push_back({m.at.x, m.at.y, SpriteKind::Mark, m.mark, layer, m.onFire});
    }
    for (WORD i = 0; i < gFlagCount; ++i) {
        const FlagEntry& f = gFlags[i];
        const int country = f.country & ~kFlagshipCorps;
        const int picture =
            gTacFlagFrame + 2 * country + ((f.country & kFlagshipCorps) != 0 ? 0 : kFlagOtherRow);
        // The sheet has no picture for the later countries (or their other squadrons): no flag.
        if (hasTacFlagPicture(picture)) gSprites.push_back({f.at.x, f.at.y, SpriteKind::Flag, picture});
    }
}

// The battle base's buildings in view: a ruin for each destroyed one, and every one clickable.
void listBuildings(const View& v) {
    if (!isBaseBattle()) return;
    const auto base = getBattleBase();
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDenter(base, b) != 1) continue;
        BYTE cell[2] = {0, 0};
        getBdDposition(base, b, cell);
        const int column = cell[0] - v.ox;
        const int row = cell[1] - v.oy;
        if (column < 0 || row < 0 || column >= v.w || row >= v.h) continue;
        const POINT at{v.left + column * v.cellPixels(), v.top + row * v.cellPixels()};
        if (checkBdDbreak(base, b) == 1) gSprites.push_back({at.x, at.y, SpriteKind::Ruin});
        registerBlock(v, at, kSelBuilding | static_cast<DWORD>(b + 1));
    }
}

void drawSprite(const View& v, const Sprite& s) {
    const POINT at{s.x, s.y};
    switch (s.kind) {
    case SpriteKind::Mark:
        if (v.scale == 0)
            drowMark40(s.x, s.y, s.picture);
        else
            drowMark20(s.x, s.y, s.picture);
        if (s.onFire) drawPattern(v, at, kPatternOnFire);
        break;
    case SpriteKind::Flag:
        if (v.scale == 0)
            drowBigSFlag(s.x, s.y, s.picture);
        else
            drowSmallSFlag(s.x, s.y, static_cast<WORD>(s.picture));
        break;
    case SpriteKind::Ruin:
        drawPattern(v, at, kPatternRuin);
        break;
    }
}

// ---- the cells a paint repaints ----

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Marks the cells of the view under the pixels for redraw.
void markCellsUnder(const View& v, const RECT& area) {
    const int side = v.cellPixels();
    const int c0 = std::max(floorDiv(area.left - v.left, side), 0);
    const int c1 = std::min(floorDiv(area.right - 1 - v.left, side), v.w - 1);
    const int r0 = std::max(floorDiv(area.top - v.top, side), 0);
    const int r1 = std::min(floorDiv(area.bottom - 1 - v.top, side), v.h - 1);
    if (c0 > c1 || r0 > r1) return;
    rsetMCredrow(static_cast<WORD>(v.ox + c0), static_cast<WORD>(v.oy + r0), static_cast<WORD>(c1 - c0 + 1),
                 static_cast<WORD>(r1 - r0 + 1));
}

// The view and the pictures of the last paint.
struct LastPaint {
    bool kept = false;
    View view;
    std::vector<Sprite> sprites;
};
LastPaint gLastPaint;

bool sameView(const View& a, const View& b) {
    return a.ox == b.ox && a.oy == b.oy && a.w == b.w && a.h == b.h && a.scale == b.scale &&
           a.left == b.left && a.top == b.top;
}

// The cells of every picture the last paint drew that this one draws otherwise or not at all, and
// of every new one. After a scroll or a change of scale the old pictures stood elsewhere: the
// caller marks what it shows anew.
void markChangedSprites(const View& v) {
    if (!gLastPaint.kept || !sameView(gLastPaint.view, v)) return;
    std::vector<Sprite> now = gSprites;
    std::vector<Sprite> before = gLastPaint.sprites;
    std::ranges::sort(now);
    std::ranges::sort(before);
    std::vector<Sprite> changed;
    std::ranges::set_symmetric_difference(now, before, std::back_inserter(changed));
    for (const Sprite& s : changed)
        markCellsUnder(v, areaOf(v, s));
}

// A rectangle of view cells, columns x0 to x1 and rows y0 to y1, the ends excluded.
struct CellRect {
    int x0, y0, x1, y1;
};

// The marked cells of the view as rectangles: the runs of each row, a run joined to the rectangle
// above it when it spans the same columns.
std::vector<CellRect> markedRects(const View& v) {
    std::vector<CellRect> rects;
    if (v.w <= 0 || v.h <= 0) return rects;
    std::vector<std::size_t> above, here;
    const std::uint64_t columns = v.w >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << v.w) - 1;
    for (int row = 0; row < v.h; ++row) {
        std::uint64_t bits = getMCredrowRow(static_cast<WORD>(v.oy + row)) >> v.ox & columns;
        here.clear();
        while (bits != 0) {
            const int x0 = std::countr_zero(bits);
            const int x1 = x0 + std::countr_one(bits >> x0);
            bits &= x1 >= 64 ? 0 : ~std::uint64_t{0} << x1;
            const auto joined = std::ranges::find_if(
                above, [&](std::size_t i) { return rects[i].x0 == x0 && rects[i].x1 == x1; });
            if (joined != above.end()) {
                rects[*joined].y1 = row + 1;
                here.push_back(*joined);
            } else {
                rects.push_back({x0, row, x1, row + 1});
                here.push_back(rects.size() - 1);
            }
        }
        std::swap(above, here);
    }
    return rects;
}

RECT pixelsOf(const View& v, const CellRect& r) {
    const int side = v.cellPixels();
    return {v.left + r.x0 * side, v.top + r.y0 * side, v.left + r.x1 * side, v.top + r.y1 * side};
}

void paintTerrain(const View& v, const std::vector<CellRect>& rects) {
    const int side = v.cellPixels();
    for (const CellRect& r : rects) {
        for (int row = r.y0; row < r.y1; ++row) {
            for (int column = r.x0; column < r.x1; ++column) {
                const auto cx = static_cast<WORD>(v.ox + column);
                const auto cy = static_cast<WORD>(v.oy + row);
                const POINT at{v.left + column * side, v.top + row * side};
                if (v.scale == 0)
                    drowMGbig(at.x, at.y, getMCcode(cx, cy));
                else
                    drowMGsmall(at.x, at.y, getMCcode(cx, cy));
                if (checkMCsubmarine(cx, cy) == 1) drawPattern(v, at, kPatternSubmarine);
            }
        }
        rresetMCredrow(static_cast<WORD>(v.ox + r.x0), static_cast<WORD>(v.oy + r.y0),
                       static_cast<WORD>(r.x1 - r.x0), static_cast<WORD>(r.y1 - r.y0));
    }
}

// The pictures over the repainted cells, each cut to them; a whole view is drawn uncut, as its
// pictures may reach a little past it.
void drawSprites(const View& v, const std::vector<CellRect>& rects) {
    if (rects.size() == 1 && rects[0].x0 == 0 && rects[0].y0 == 0 && rects[0].x1 == v.w &&
        rects[0].y1 == v.h) {
        for (const Sprite& s : gSprites)
            drawSprite(v, s);
        return;
    }
    for (const CellRect& r : rects) {
        const RECT area = pixelsOf(v, r);
        const MaskedBlitClip clip(area);
        for (const Sprite& s : gSprites)
            if (overlap(areaOf(v, s), area)) drawSprite(v, s);
    }
}

void drawPickOverlay() {
    if (getSpecialLaunchUnit(nullptr, nullptr, nullptr) == 1) {
        drawSpecialWeaponRange();
        return;
    }
    WORD country = 0, troop = 0;
    getSelectedUnit(&country, &troop);
    drawTacRouteOverlay(country, troop);
    drawRangeCircles(country, troop);
}

// ---- the route overlay ----

bool isNone(const WORD* p) {
    return p[0] == kNoTargetPoint || p[1] == kNoTargetPoint;
}

void routePoint(WORD country, WORD troop, bool ofCorps, WORD corps, WORD index, WORD* out) {
    if (!ofCorps) {
        getTDtarget(country, troop, out, index);
        return;
    }
    DWORD entry = 0;
    getCpDtarget(country, corps, index, &entry);
    out[0] = LOWORD(entry);
    out[1] = HIWORD(entry);
}

// Where a ship's route comes from: its squadron's, or the fleet's flagship squadron's for a ship
// sailing with its fleet, whose points it reaches at its own place in the formation.
struct RouteSource {
    bool ofCorps = false;
    WORD corps = 0;
    bool inFormation = false;
    WORD ownPlace = 0;
    WORD referencePlace = 0;
};

RouteSource routeSourceOf(WORD country, WORD troop) {
    RouteSource s;
    if ((kindOf(country, troop) & kShipKindBits) == 0 || country >= kMajorPowerCount) return s;
    const WORD corps = getTDnoCorps(country, troop);
    if (corps >= kSquadronsPerPower) return s;
    s.ofCorps = true;
    s.corps = corps;
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet >= kFleetsPerCountry || checkCpDindepend(country, corps) == 1) return s;
    const WORD lead = getFDnoFlagship(country, fleet);
    if (lead >= kSquadronsPerPower) return s;
    const WORD reference = getCpDnoFlagship(country, lead);
    if (reference >= getMaxTroop(country)) return s;
    s.corps = lead;
    s.inFormation = true;
    getTDrelaFleet(country, troop, &s.ownPlace);
    getTDrelaFleet(country, reference, &s.referencePlace);
    return s;
}

struct Overlay {
    View v;
    POINT topLeft, bottomRight;
    void line(const WORD* from, const WORD* to) const { drawTacRouteLine(from, to, topLeft, bottomRight); }
    void mark(const WORD* at) const {
        const POINT p = v.pixelOf(at[0], at[1]);
        drawTacTargetMark(p.x, p.y, v.scale);
    }
};

Overlay overlayOf(const View& v) {
    const int right = ((v.ox + v.w) * kUnitsPerCell - 1) * v.unit + v.unit - 1;
    const int bottom = ((v.oy + v.h) * kUnitsPerCell - 1) * v.unit + v.unit - 1;
    return {v, {v.ox * v.cellPixels(), v.oy * v.cellPixels()}, {right, bottom}};
}

bool attackTargetAt(WORD country, WORD troop, WORD* out) {
    return checkTDtEnter(country, troop) == 1 && compTDtPosition(country, troop, out) == 1;
}

// ---- the panel ----

using Line = std::array<char, kTacPanelLineSize>;
std::array<Line, kTacPanelLines> gPanel{};
std::array<Line, kTacPanelLines> gPanelShown{};
COLORREF gPanelColour = kPanelWhite;

// What the lines describe, so that a turn's changes can reach them without a pointer move: the
// unit or building under the pointer, or the units of a crowded point (one line each).
struct PanelSubject {
    std::array<DWORD, kTacPointCodes> codes{};
    int count = 0; // 0: the lines describe nothing
    bool crowded = false;
    int total = 0; // how many stood at the crowded point, those past the lines included
};
PanelSubject gSubject;

const StateReset kStateReset(ResetStage::Values, [] {
    resetTacticalPainterState();
    gMarks = {};
    gClassTail = {};
    gFlags = {};
});

// Formats into the line, cut after the last whole character that fits.
template <typename... Args> void setLine(Line& line, const char* format, Args... args) {
    char wide[160];
    std::snprintf(wide, sizeof wide, format, args...);
    cutTextToLimit(wide, kTacPanelLineSize - 1);
    std::memcpy(line.data(), wide, std::strlen(wide) + 1);
}

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// A fixed-width name field as text: up to its NUL, within size bytes, never half a character.
void copyName(const BYTE* field, std::size_t size, char* out) {
    out[0] = '\0';
    if (field == nullptr) return;
    const std::size_t n = strnlen(reinterpret_cast<const char*>(field), size);
    std::memcpy(out, field, n);
    out[n] = '\0';
    cutTextToLimit(out, static_cast<int>(n));
}

void unitLines(WORD country, WORD troop) {
    const BYTE kind = kindOf(country, troop);
    const bool shipOrSub = (kind & kShipKindBits) != 0;
    const BYTE type = getTDtype(country, troop);
    const WORD corps = getTDnoCorps(country, troop);
    char name[24];
    char other[40];

    // Line 1: where the unit belongs.
    if (shipOrSub) {
        char corpsName[kCorpsNameSize + 4] = "";
        other[0] = '\0';
        if (country < kMajorPowerCount && corps < kSquadronsPerPower) {
            if (const WORD fleet = getCpDnoFleet(country, corps); fleet < kFleetsPerCountry)
                copyName(pgetFDsName(country, fleet), kFleetNameBytes, other);
            getCpDsName(country, corps, corpsName);
        }
        setLine(gPanel[0], "%s %s", other, corpsName);
    } else if (type == kAtBaseType && corps < liveBases()) {
        copyName(pgetBDnameBase(corps), kBaseNameBytes, other);
        setLine(gPanel[0], (kind & kAircraftKindBit) != 0 ? sj("%s基地航空隊") : sj("%s基地守備隊"), other);
    } else if ((kind & kAircraftKindBit) != 0) {
        const WORD carrier = getTDnoCarrier(country, troop);
        char group[kAirCorpsNameSize] = "";
        if (carrier != 0 && (carrier & 0x8000) == 0)
            makeAirCorpsName(country, static_cast<WORD>(carrier - 1), group);
        setLine(gPanel[0], "%s", group);
    }

    // Line 2: kind and name.
    copyName(pgetTDsName(country, troop), kTroopNameSize, name);
    setLine(gPanel[1], "%s %s", orEmpty(getUnitTypeName(kind)), name);

    // Line 3: state, order and altitude class.
    if (shipOrSub)
        std::snprintf(other, sizeof other, "%s",
                      orEmpty(getDamageStateName(country, troop, 0xFFFF, nullptr, 0)));
    else if ((kind & kAircraftKindBit) != 0)
        std::snprintf(other, sizeof other, sj("%3d機"), getTDnum(country, troop));
    else
        std::snprintf(other, sizeof other, sj("%3d人"), getTDendurance(country, troop, 0));
    setLine(gPanel[2], "%s %s %s", other, orEmpty(getOpeTypeName(getTDfOperation(country, troop))),
            orEmpty(getClassName(getTDcPosition(country, troop))));

    // Line 4: speed setting, top speed or the climb under way, fuel range.
    WORD speedBits = getTDspeedType(country, troop);
    if ((kind & kSurfaceKindBit) != 0 && country < kMajorPowerCount && corps < kSquadronsPerPower)
        speedBits = static_cast<WORD>(getCpDspeed(country, corps) & 0xF000);
    char speed[24];
    const BYTE upDown = getTDfUpDown1(country, troop);
    if ((upDown & 0xC0) == 0) {
        const WORD top = compTDmaxSpeed(country, troop);
        std::snprintf(speed, sizeof speed, "%4u.%1ukt", top / 10u, top % 10u);
    } else {
        const bool up = (upDown & 0x80) != 0;
        const bool submarine = (kind & kSubmarineKindBit) != 0 && (kind & kSurfaceKindBit) == 0;
        std::snprintf(speed, sizeof speed, "%s",
                      submarine ? sj(up ? "浮上中" : "沈降中") : sj(up ? "上昇中" : "下降中"));
    }
    char fuel[16];
    const WORD range = compTDfuelRange(country, troop);
    if (range == 0xFFFF)
        std::snprintf(fuel, sizeof fuel, "%s", sj("∞"));
    else
        std::snprintf(fuel, sizeof fuel, "%5d", range);
    setLine(gPanel[3], sj("%4s %8s  燃料 %s"), orEmpty(getSpeedTypeName(speedBits, 0)), speed, fuel);

    // Line 5: morale (the player's own only) and training.
    if (country == 0)
        setLine(gPanel[4], sj("士気 %2d        練度 %s"), getTDmorale(country, troop),
                getTDexpGrade(country, troop));
    else
        setLine(gPanel[4], sj("士気           練度 %s"), getTDexpGrade(country, troop));
}

void buildingLines(WORD building) {
    if (!isBaseBattle()) return;
    const auto base = getBattleBase();
    char name[24] = "";
    getBdDsName(base, building, name);
    setLine(gPanel[0], "%s", name);
    setLine(gPanel[1], sj("耐久度 %5d/%5d"), getBdDendurance(base, building), getBdDmaxEndu(base, building));
    const BuildingKind kind = getBdDkind(base, building);
    if (!holdsAircraft(kind)) return;
    std::array<WORD, kTacTroopListSize> held{};
    const WORD count = std::min<WORD>(listTDcarried(building, kBaseHolder, nullptr, 0), kTacTroopListSize);
    listTDcarried(building, kBaseHolder, held.data(), 0);
    unsigned aircraft = 0;
    for (WORD i = 0; i < count; ++i) {
        const WORD c = static_cast<WORD>(held[i] >> 12);
        const WORD t = static_cast<WORD>(held[i] & 0xFFF);
        if ((kindOf(c, t) & kAircraftKindBit) != 0) aircraft += getTDnum(c, t);
    }
    setLine(gPanel[2], sj("航空機 %3u機"), aircraft);
}

DWORD selectionAt(int x, int y) {
    WORD view[2] = {0, 0};
    getViewPosition(getViewScale(), view);
    if (x < view[0] || y < view[1]) return kViewSelNone;
    const int gx = (x - view[0]) / kSelCellPixels;
    const int gy = (y - view[1]) / kSelCellPixels;
    if (gx >= kViewSelSide || gy >= kViewSelSide) return kViewSelNone;
    return getViewSelMap(static_cast<WORD>(gx), static_cast<WORD>(gy));
}

} // namespace

void drawTacMap(int flag) {
    clearViewSelMap();
    const View v = currentView();
    setTacticalScrollPos();
    collectUnits(v);
    listUnitSprites();
    listBuildings(v);
    // The picked unit's route and ranges run across the view: it is all painted afresh.
    const bool overlay = getViewMode() == 1;
    if (overlay && v.w > 0 && v.h > 0)
        rsetMCredrow(static_cast<WORD>(v.ox), static_cast<WORD>(v.oy), static_cast<WORD>(v.w),
                     static_cast<WORD>(v.h));
    else
        markChangedSprites(v);
    const std::vector<CellRect> rects = markedRects(v);
    paintTerrain(v, rects);
    drawSprites(v, rects);
    if (overlay) drawPickOverlay();
    drawTacSelectionMarkers();
    gLastPaint = {true, v, gSprites};
    // Only what was painted goes to the window.
    if (HWND main = mainWindow())
        for (const CellRect& r : rects) {
            const RECT area = pixelsOf(v, r);
            InvalidateRect(main, &area, FALSE);
        }
    if (flag == 1)
        if (HWND whole = getWindowHandle(6)) SendMessageA(whole, kMsgTacRepaint, 0, 0);
}

void drawTacRouteOverlay(WORD country, WORD troop) {
    const Overlay o = overlayOf(currentView());
    const BYTE kind = kindOf(country, troop);
    const BYTE operation = getTDfOperation(country, troop);
    const RouteSource source = routeSourceOf(country, troop);
    WORD last[2] = {0, 0};
    getTDposition(country, troop, last);
    WORD target[2] = {0, 0};
    bool targetMarked = false;

    if ((operation == kOpEscort || operation == kOpAirCover) && attackTargetAt(country, troop, target)) {
        o.line(last, target);
        o.mark(target);
        targetMarked = true;
    }

    WORD previousRoute[2] = {last[0], last[1]};
    for (WORD i = 0; i < 4; ++i) {
        WORD point[2] = {0, 0};
        routePoint(country, troop, source.ofCorps, source.corps, i, point);
        if (isNone(point)) break;
        if (point[0] == kFollowTarget || point[1] == kFollowTarget) {
            if (!attackTargetAt(country, troop, target)) continue;
            point[0] = target[0];
            point[1] = target[1];
            o.mark(point);
            targetMarked = true;
        } else if (source.inFormation) {
            // Each leg turns the formation to the way its flagship goes from the point before.
            int heading = getCpDfDirection(country, source.corps);
            if (i > 0)
                getDistanceDirection({previousRoute[0], previousRoute[1]}, {point[0], point[1]}, &heading);
            previousRoute[0] = point[0];
            previousRoute[1] = point[1];
            offsetInFormation(point, source.ownPlace, source.referencePlace, static_cast<WORD>(heading));
        }
        o.line(last, point);
        last[0] = point[0];
        last[1] = point[1];
    }

    if (!targetMarked && operation != kOpLanding && attackTargetAt(country, troop, target)) {
        if ((kind & kAircraftKindBit) != 0) o.line(last, target);
        o.mark(target);
    }
    if (operation == kOpLanding) {
        WORD landing[2] = {0, 0};
        getTDlandinPoint(country, troop, landing);
        if (landing[0] != 0 && landing[1] != 0) {
            const WORD at[2] = {static_cast<WORD>(landing[0] - 1), static_cast<WORD>(landing[1] - 1)};
            o.mark(at);
        }
    }
    WORD moveTo[2] = {0, 0};
    if (checkTDmEnter(country, troop) == 1 && compTDmPosition(country, troop, moveTo) == 1) {
        o.line(last, moveTo);
        o.mark(moveTo);
    }
}

void drawTacRouteLine(const WORD* from, const WORD* to, POINT topLeft, POINT bottomRight) {
    const View v = currentView();
    POINT a{from[0] * v.unit, from[1] * v.unit};
    POINT b{to[0] * v.unit, to[1] * v.unit};
    // Both ends beyond one edge: the line never crosses it, and moving an end "onto" that edge
    // would only lengthen the line past the other end.
    if ((a.x < topLeft.x && b.x < topLeft.x) || (a.x > bottomRight.x && b.x > bottomRight.x) ||
        (a.y < topLeft.y && b.y < topLeft.y) || (a.y > bottomRight.y && b.y > bottomRight.y))
        return;
    // Each end in turn is moved onto the edge it crosses.
    POINT cut = b;
    int clipped = clipLineToRect(&cut, a, topLeft, bottomRight);
    if (clipped == kClipMissed) return;
    if (clipped == kClipMoved) a = cut;
    cut = a;
    clipped = clipLineToRect(&cut, b, topLeft, bottomRight);
    if (clipped == kClipMissed) return;
    if (clipped == kClipMoved) b = cut;
    const auto inside = [&](POINT p) {
        return p.x >= topLeft.x && p.x <= bottomRight.x && p.y >= topLeft.y && p.y <= bottomRight.y;
    };
    if (!inside(a) || !inside(b)) return;
    const int dx = v.left - v.ox * v.cellPixels();
    const int dy = v.top - v.oy * v.cellPixels();
    drawLine(a.x + dx, a.y + dy, b.x + dx, b.y + dy, kRouteColour);
}

void drawTacTargetMark(int x, int y, WORD scale) {
    WORD view[2] = {0, 0};
    WORD client[2] = {0, 0};
    getViewPosition(scale, view);
    getMainClientSize(client);
    const int half = scale == 0 ? 16 : 8;
    // The scroll bar's width and the pattern's side.
    const int reserve = scale == 0 ? 16 + 32 : 16 + 16;
    const int left = x - half;
    const int top = y - half;
    if (left < view[0] || left >= client[0] - reserve || top < view[1] || top >= client[1] - reserve) return;
    if (scale == 0)
        drowMapPatt(left, top, kPatternTarget);
    else
        drawMapPattSmall(left, top, kPatternTarget);
}

namespace {

bool isUnitCode(DWORD code) {
    return (code & kSelTroop) != 0 && (code & 0xFFF) != 0;
}
bool isBuildingCode(DWORD code) {
    return (code & kSelBuilding) != 0 && (code & 0xFFFF) != 0;
}

// A unit still drawn on the map (not sunk, shot down, taken aboard or lost from sight), or a
// building of the battle's base.
bool subjectStands(DWORD code) {
    if (isBuildingCode(code)) return isBaseBattle();
    if (!isUnitCode(code)) return false;
    const auto country = static_cast<WORD>(code >> 12 & 0xF);
    const auto troop = static_cast<WORD>((code & 0xFFF) - 1);
    return checkTDexistence(country, troop) == 1 && shownOnMap(country, troop);
}

void writePanelLines() {
    for (Line& line : gPanel)
        line[0] = '\0';
    const int shown = std::min<int>(gSubject.count, kTacPanelLines);
    if (gSubject.crowded) {
        for (int i = 0; i < shown; ++i)
            formatTacUnitLine(gSubject.codes[static_cast<std::size_t>(i)],
                              gPanel[static_cast<std::size_t>(i)].data());
        if (gSubject.total > kTacPanelLines) setLine(gPanel[kTacPanelLines - 1], "%s", sj(" ："));
    } else if (shown == 1) {
        const DWORD code = gSubject.codes[0];
        if (isUnitCode(code))
            unitLines(static_cast<WORD>(code >> 12 & 0xF), static_cast<WORD>((code & 0xFFF) - 1));
        else if (isBuildingCode(code))
            buildingLines(static_cast<WORD>((code & 0xFFFF) - 1));
    }
    for (int i = 2; i <= 4; ++i)
        cutTextToLimit(gPanel[static_cast<std::size_t>(i)].data(), 42);
    gPanelColour = kPanelWhite;
}

} // namespace

void drawTroopInfoPanel(LPARAM lParam) {
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    int mx = 0, my = 0;
    tacClientToMap(x, y, &mx, &my);
    if (mx >= 0 && my >= 0 && mx < kTacMapSide * kUnitsPerCell && my < kTacMapSide * kUnitsPerCell)
        sendTacInfo1070(0, static_cast<WORD>(mx), static_cast<WORD>(my));
    const DWORD code = selectionAt(x, y);
    if (code == kViewSelNone) return;
    gSubject = {};
    if (code == kViewSelSeveral) {
        gSubject.crowded = true;
        gSubject.total = listTacUnitsAtScreenPoint(x, y, gSubject.codes.data());
        gSubject.count = std::min<int>(gSubject.total, kTacPointCodes);
    } else if (isUnitCode(code) || isBuildingCode(code)) {
        gSubject.codes[0] = code;
        gSubject.count = 1;
    }
    writePanelLines();
}

void refreshTroopInfoPanel() {
    if (gSubject.count == 0) return;
    int kept = 0;
    for (int i = 0; i < gSubject.count; ++i) {
        const DWORD code = gSubject.codes[static_cast<std::size_t>(i)];
        if (subjectStands(code)) gSubject.codes[static_cast<std::size_t>(kept++)] = code;
    }
    gSubject.total -= gSubject.count - kept;
    gSubject.count = kept;
    writePanelLines();
}

void forgetTroopInfoPanel() {
    clearTacPanelLines();
    gPanelShown = {};
}

void formatTacUnitLine(DWORD code, char* out) {
    out[0] = '\0';
    if ((code & kSelBuilding) != 0) {
        if (!isBaseBattle() || (code & 0xFFFF) == 0) return;
        getBdDsName(getBattleBase(), static_cast<WORD>((code & 0xFFFF) - 1), out);
        return;
    }
    if ((code & 0xFFF) == 0) return;
    const auto country = static_cast<WORD>(code >> 12 & 0xF);
    const auto troop = static_cast<WORD>((code & 0xFFF) - 1);
    char name[24];
    copyName(pgetTDsName(country, troop), kTroopNameSize, name);
    char action[kActionTextSize] = "";
    getTDactionText(country, troop, action);
    Line line{};
    setLine(line, "%-20s%s", name, action);
    std::memcpy(out, line.data(), std::strlen(line.data()) + 1);
}

void syncTacInfoPanel() {
    bool changed = false;
    for (int i = 0; i < kTacPanelLines; ++i)
        changed = changed || std::strcmp(gPanel[static_cast<std::size_t>(i)].data(),
                                         gPanelShown[static_cast<std::size_t>(i)].data()) != 0;
    if (!changed) return;
    gPanelShown = gPanel;
    if (HWND info = getWindowHandle(7)) SendMessageA(info, kMsgTacInfoPanel, 0, 0);
}

void clearTacPanelLines() {
    for (Line& line : gPanel)
        line[0] = '\0';
    gSubject = {};
}

const char* getTacPanelLine(int n) {
    return n >= 0 && n < kTacPanelLines ? gPanel[static_cast<std::size_t>(n)].data() : "";
}

const char* getTacPanelShownLine(int n) {
    return n >= 0 && n < kTacPanelLines ? gPanelShown[static_cast<std::size_t>(n)].data() : "";
}

COLORREF getTacPanelColour() {
    return gPanelColour;
}

void resetTacticalPainterState() {
    gTacFlagFrame = 0;
    gPanel = {};
    gPanelShown = {};
    gPanelColour = kPanelWhite;
    gSubject = {};
    gMarkCount = 0;
    gFlagCount = 0;
    gSprites.clear();
    gLastPaint = {};
}
