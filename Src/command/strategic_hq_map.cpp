/*
 * Draws the strategic headquarters map's overlay layers (bases and supply lines, fleets and
 * squadrons, base air units, ground divisions) and records each drawn mark in a hit grid. Drawing
 * and hit-testing share one coding. A grid cell holds a layer kind and a 16-bit code whose top 4
 * bits are the country and whose low 12 bits name the unit or base plus one. hqInfoText later
 * decodes a hit from StrHqHitGrid::at into the status text. Scaling from map cells to pixels
 * depends on the mode, as do the view-frame and view-position conversions, through scaleHqCell and
 * the per-mode table kSizes.
 */
#include "command/strategic_hq_map.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "shell/colour_contrast.h"
#include "shell/drawing.h"
#include "shell/window_registry.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"

namespace {

// Read only through hqSize, which clamps the mode to 0..2; this file reads the mapWidth, mapHeight
// and viewDivisor fields.
constexpr std::array<HqSize, 3> kSizes = {{
    {1378, 640, 376, 640, 320, 10},
    {1402, 320, 188, 320, 160, 20},
    {1379, 160, 108, 160, 80, 40},
}};

// Map width in cells; hqSupplySegments treats the map as wrapping east–west at this width.
constexpr int kMapCells = 800;
constexpr WORD kFleets = 16;
// Squadron codes hold k + 1 in the low byte that fleetInfo reads back, and 96 fits in it.
constexpr WORD kSquadrons = 96;
constexpr int kMarkSize = 8;

// These tables are indexed by an objective's place in the player's list, not by its plan entry.
constexpr std::array<COLORREF, 3> kObjectiveColours = {PALETTERGB(200, 20, 20), PALETTERGB(20, 204, 20),
                                                       PALETTERGB(128, 0, 0)};
constexpr std::array<POINT, 3> kObjectiveLabels = {{{144, 300}, {280, 300}, {416, 300}}};
constexpr std::array<const char*, 3> kObjectiveOrdinals = {"第１", "第２", "第３"};

// Owners that are not major powers are drawn white.
COLORREF countryColour(WORD country) {
    return country < kMajorPowerCount ? kHqCountryColours[country] : kPaletteWhite;
}

// The major powers the scenario has: a scenario of fewer countries has no tables for the others.
int drawnPowers() {
    return std::min<int>(kMajorPowerCount, getSDnumCountry());
}

// A country other than the player's that is not at peace with it.
bool isEnemy(WORD country) {
    return country != 0 && getCDdiplo(country, 0) != 0;
}

// Base positions are cell coordinates; the result is in the mode's map pixels.
POINT basePoint(int mode, WORD base) {
    WORD cell[2] = {};
    getBDposition(base, cell);
    return scaleHqCell(mode, cell[0], cell[1]);
}

// The top-left of an 8 × 8 mark centred on the point, kept inside the map area.
POINT markCorner(int mode, POINT at) {
    const HqSize& s = hqSize(mode);
    return POINT{std::clamp<LONG>(at.x - 2, 0, s.mapWidth - kMarkSize),
                 std::clamp<LONG>(at.y - 2, 0, s.mapHeight - kMarkSize)};
}

// ---- Bases layer ----

struct Objectives {
    bool read = false;
    std::array<int, 3> bases{-1, -1, -1};
    int count = 0;
};

// The plan holds three (kind, base) byte pairs, and kinds 1–3 in the low 7 bits are kept in order.
// Plan {0x81, 12, 0, 0, 2, 40} gives bases {12, 40, −1} with count 2, so base 40 gets the second
// label.
Objectives playerObjectives() {
    Objectives list;
    list.read = true;
    BYTE plan[6] = {};
    getCDplan(0, plan);
    for (int e = 0; e < 3; ++e) {
        const int kind = plan[2 * e] & 0x7F;
        if (kind >= 1 && kind <= 3) list.bases[static_cast<std::size_t>(list.count++)] = plan[2 * e + 1];
    }
    return list;
}

// Secret bases owned by the player (country 0) are not hidden.
bool hiddenSecret(WORD base) {
    return checkBDscecret(base) != 0 && getBDnoCountry(base) != 0;
}

// Walks the base's six link slots, where 0 means no link and n links base n − 1. Developer mode
// reads getMovHead instead of getBDnode and skips the diplomacy test.
void drawSupplyLines(int mode, WORD base, bool developer) {
    const WORD owner = getBDnoCountry(base);
    const WORD bases = getSDnumBase();
    for (WORD slot = 0; slot < 6; ++slot) {
        const BYTE node = developer ? getMovHead(base, slot) : getBDnode(base, slot);
        if (node == 0) continue;
        const WORD linked = static_cast<WORD>(node - 1);
        // Only links to this base or to higher-numbered bases within the scenario are drawn from
        // here.
        if (linked < base || linked >= bases) continue;
        if (hiddenSecret(linked)) continue;
        // A link without a road in this slot is drawn only when either end has a nonzero trans
        // value.
        if (checkBDnodeRoad(base, slot) == 0 && getBDtrans(base) == 0 && getBDtrans(linked) == 0) continue;
        const WORD other = getBDnoCountry(linked);
        COLORREF colour = kPaletteWhite;
        // Bases of the same major power use its colour. Otherwise, outside developer mode, the
        // link is dropped if either owner is out of range or the two owners are not at peace. What
        // remains is drawn white.
        if (owner == other && owner < kMajorPowerCount) {
            colour = countryColour(owner);
        } else if (!developer &&
                   (owner >= kMaxCountries || other >= kMaxCountries || getCDdiplo(owner, other) != 0)) {
            continue;
        }
        WORD from[2] = {}, to[2] = {};
        getBDposition(base, from);
        getBDposition(linked, to);
        for (const HqSegment& s : hqSupplySegments(mode, POINT{from[0], from[1]}, POINT{to[0], to[1]}))
            drawLine(s.a.x, s.a.y, s.b.x, s.b.y, colour);
    }
}

void drawObjective(int i, POINT at) {
    const COLORREF colour = kObjectiveColours[static_cast<std::size_t>(i)];
    const POINT label = kObjectiveLabels[static_cast<std::size_t>(i)];
    // The label frame is 132 × 20 around its text, and a line joins the label frame's top-left to
    // the 8 × 8 frame around the base.
    drawFrame(label.x - 2, label.y - 2, label.x + 130, label.y + 18, colour);
    // The label stands over the map picture, whose land and sea can be of the label's own hue:
    // the frame is filled with the ground that its colour reads on.
    fillBox(label.x - 1, label.y - 1, 130, 18, contrastingGround(colour));
    char text[32];
    std::snprintf(text, sizeof text, sj("%s作戦目標基地"),
                  sj(kObjectiveOrdinals[static_cast<std::size_t>(i)]));
    drawText(label.x, label.y, text, colour);
    drawFrame(at.x - 3, at.y - 3, at.x + 5, at.y + 5, colour);
    drawLine(label.x - 2, label.y - 2, at.x - 3, at.y + 4, colour);
}

// Supply lines are drawn in the loop even when sw.bases is 0, since drawHqLayers also calls this
// for supply alone.
void drawBasesLayer(int mode, const HqLayerSwitches& sw, StrHqHitGrid& grid) {
    const bool developer = checkOverrideKey() != 0;
    Objectives objectives;
    // Objectives are read only for the large map with no filter; otherwise objectives.read stays
    // false.
    if (mode == kHqLarge && sw.filter == 0) objectives = playerObjectives();
    const bool lines = mode == kHqLarge && sw.supply != 0;
    const WORD bases = getSDnumBase();
    for (WORD base = 0; base < bases; ++base) {
        if (checkBDenter(base) == 0) continue;
        if (hiddenSecret(base) && !developer) continue;
        if (lines) drawSupplyLines(mode, base, developer);
        if (sw.bases == 0) continue;
        const POINT at = basePoint(mode, base);
        const bool shown =
            sw.filter == 0 ||
            (sw.filter <= 2 && (sw.ranges[sw.filter - 1u] & (1u << hqBaseRange(sw.filter, base))) != 0);
        if (shown) {
            fillBoxCorners(at.x - 1, at.y - 1, at.x + 2, at.y + 2, countryColour(getBDnoCountry(base)));
            // The code is base + 1 with no country bits, so 0 stays free for "no hit".
            grid.mark(at.x, at.y, kHqHitBase, static_cast<WORD>(base + 1));
        }
        if (!objectives.read) continue;
        for (int i = 0; i < objectives.count; ++i)
            if (objectives.bases[static_cast<std::size_t>(i)] == base) drawObjective(i, at);
    }
}

// ---- Unit layers ----

// Where a fleet or squadron is drawn: at its base while it stays there (never an enemy's), at its
// own point at sea (an enemy's only once the player has scouted it).
bool unitPoint(int mode, WORD country, bool stays, DWORD point, bool scouted, POINT* at) {
    // When the unit stays, the low word is read as a base number instead of an x cell.
    const WORD x = static_cast<WORD>(point & 0xFFFF);
    const WORD y = static_cast<WORD>(point >> 16);
    if (stays) {
        if (isEnemy(country)) return false;
        *at = basePoint(mode, x);
        return true;
    }
    if (isEnemy(country) && !scouted) return false;
    *at = scaleHqCell(mode, x, y);
    return true;
}

// The hit is marked at corner + 2, the offset markCorner subtracted, so an unclamped mark is hit
// at the unit's own point.
void drawUnitMark(int mode, POINT at, WORD country, BYTE kind, WORD code, StrHqHitGrid& grid,
                  void (*draw)(int, int, int)) {
    const POINT corner = markCorner(mode, at);
    draw(corner.x, corner.y, country);
    grid.mark(corner.x + 2, corner.y + 2, kind, code);
}

void drawFleetLayer(int mode, StrHqHitGrid& grid) {
    // Countries run from the highest down to 0, so the player's marks are drawn last and win in
    // both the picture and the grid where they overlap.
    for (int c = drawnPowers() - 1; c >= 0; --c) {
        const WORD country = static_cast<WORD>(c);
        for (WORD k = 0; k < kSquadrons; ++k) {
            // Squadrons that do not exist, are not deployed, or return 1 from checkCpDsubord are
            // left out.
            if (checkCpDexistence(country, k) == 0 || checkCpDnondeploy(country, k) == 1 ||
                checkCpDsubord(country, k) == 1)
                continue;
            DWORD point = 0;
            getCpDposition(country, k, &point);
            POINT at{};
            if (!unitPoint(mode, country, checkCpDstay(country, k) != 0, point,
                           checkCpDstatusScout(country, k, 0) == 1, &at))
                continue;
            drawUnitMark(mode, at, country, kHqHitFleet,
                         static_cast<WORD>(country << 12 | kHqSquadronCode | (k + 1)), grid, drawSheet3Mark);
        }
        for (WORD f = 0; f < kFleets; ++f) {
            if (checkFDexistence(country, f) == 0 || checkFDnondeploy(country, f) == 1) continue;
            DWORD point = 0;
            getFDposition(country, f, &point);
            POINT at{};
            if (!unitPoint(mode, country, checkFDstay(country, f) != 0, point,
                           checkFDstatusScout(country, f, 0) == 1, &at))
                continue;
            drawUnitMark(mode, at, country, kHqHitFleet, static_cast<WORD>(country << 12 | (f + 1)), grid,
                         drawSheet3Mark);
        }
    }
}

void drawAirLayer(int mode, StrHqHitGrid& grid) {
    for (int c = drawnPowers() - 1; c >= 0; --c) {
        const WORD country = static_cast<WORD>(c);
        // Air marks are skipped for enemy countries, at sea or not.
        if (isEnemy(country)) continue;
        const WORD last = getMaxTroop(country);
        for (WORD t = nextExistingTroop(country, 0); t < last; t = nextExistingTroop(country, t + 1)) {
            if (getTDtype(country, t) != kAtBaseType) continue;
            // Only troops whose unit kind has kAircraftKindBit set, and which are at a base within
            // the scenario, get a mark coded by base + 1.
            if ((getUDtype(getTDnoUnit(country, t)) & kAircraftKindBit) == 0) continue;
            const WORD base = getTDnoCorps(country, t);
            if (base >= getSDnumBase()) continue;
            drawUnitMark(mode, basePoint(mode, base), country, kHqHitAir,
                         static_cast<WORD>(country << 12 | (base + 1)), grid, drawSheet3MarkAlt);
        }
    }
}

void drawDivisionLayer(int mode, StrHqHitGrid& grid) {
    for (int c = drawnPowers() - 1; c >= 0; --c) {
        const WORD country = static_cast<WORD>(c);
        // Countries that fail checkCDenter are left out, as are enemies.
        if (checkCDenter(country) == 0 || isEnemy(country)) continue;
        const WORD last = getMaxTroop(country);
        for (WORD t = nextExistingTroop(country, 0); t < last; t = nextExistingTroop(country, t + 1)) {
            if (getUDtype(getTDnoUnit(country, t)) != kDivisionKind) continue;
            WORD base = 0;
            WORD code = 0;
            // An overrunning troop is marked at the base in the low byte of its overrun value and
            // coded by troop + kHqOverrunCode. A troop at a base is coded by base + 1. hqInfoText
            // tells the two apart by comparing with kHqOverrunCode.
            if (checkTDarmyOverrun(country, t) == 1) {
                base = static_cast<WORD>(getTDarmyOverrun(country, t, nullptr) & 0xFF);
                code = static_cast<WORD>(country << 12 | (t + kHqOverrunCode));
            } else if (getTDtype(country, t) == kAtBaseType) {
                base = getTDnoCorps(country, t);
                code = static_cast<WORD>(country << 12 | (base + 1));
            } else {
                continue;
            }
            if (base >= getSDnumBase()) continue;
            drawUnitMark(mode, basePoint(mode, base), country, kHqHitDivisions, code, grid, drawSheet3Level);
        }
    }
}

// ---- Info text ----

std::string fixedText(const BYTE* bytes, std::size_t n) {
    // strnlen stops at n bytes, so a field without a terminator still gives at most n characters;
    // null gives an empty string.
    if (bytes == nullptr) return {};
    const char* s = reinterpret_cast<const char*>(bytes);
    return std::string(s, strnlen(s, n));
}

std::string shortName(WORD base) {
    return fixedText(pgetBDnamebase(base), 3);
}

template <typename... Args> void formatInfo(HqInfo& info, const char* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, sj(format), args...);
    // The formatted text is cut at a CP932 character boundary to fit info.text less its
    // terminator, so a double-byte character is never split.
    const std::size_t n = cp932CutLength(std::string_view(text), info.text.size() - 1);
    std::memcpy(info.text.data(), text, n);
    info.text[n] = '\0';
}

// Keys are split into country and troop index, and each troop's getTDnum is added.
unsigned listStrength(std::span<const WORD> keys) {
    unsigned total = 0;
    for (WORD key : keys)
        total += getTDnum(unitKeyCountry(key), unitKeyIndex(key));
    return total;
}

void fleetInfo(HqInfo& info, WORD country, WORD unit) {
    const bool squadron = (unit & kHqSquadronCode) != 0;
    // The low byte less one is the fleet or squadron index; the squadron bit selects the record
    // kind and, for countTDkinds, flag 0 rather than 1.
    const WORD index = static_cast<WORD>((unit & 0xFF) - 1);
    char name[64] = {};
    if (squadron)
        getCpDsName(country, index, name);
    else
        std::snprintf(name, sizeof name, "%s", fixedText(pgetFDsName(country, index), 16).c_str());
    std::array<BYTE, 6> kinds{};
    countTDkinds(country, index, squadron ? 0 : 1, kinds);
    formatInfo(info, "%s 空母%u  戦艦%u  巡洋艦%u  駆逐艦%u  潜水艦%u  輸送艦%u", name, unsigned{kinds[0]},
               unsigned{kinds[1]}, unsigned{kinds[2]}, unsigned{kinds[3]}, unsigned{kinds[4]},
               unsigned{kinds[5]});
}

void airInfo(HqInfo& info, WORD base) {
    std::array<WORD, kTroopListCapacity> a{};
    std::array<WORD, kTroopListCapacity> b{};
    // The base's two air lists are summed: the unit count is n1 + n0 and planes is the sum of
    // getTDnum over both.
    const int n1 = getTDlistAirKind1AtBase(kOwnerAndAllies, base, a);
    const int n0 = getTDlistAirKind0AtBase(kOwnerAndAllies, base, b);
    const unsigned planes = listStrength(std::span<const WORD>(a.data(), static_cast<std::size_t>(n1))) +
                            listStrength(std::span<const WORD>(b.data(), static_cast<std::size_t>(n0)));
    formatInfo(info, "%3s 基地航空隊  航空隊数%u  総合機数%u", shortName(base).c_str(), unsigned(n1 + n0),
               planes);
}

void garrisonInfo(HqInfo& info, WORD base) {
    std::array<WORD, kTroopListCapacity> list{};
    const int n = getTDlistGroundAtBase(kOwnerAndAllies, base, list);
    unsigned men = 0;
    // Strength is the sum of getTDendurance over the ground list's troops.
    for (int i = 0; i < n; ++i) {
        const WORD key = list[static_cast<std::size_t>(i)];
        men += getTDendurance(unitKeyCountry(key), unitKeyIndex(key), 0);
    }
    formatInfo(info, "%3s 基地守備隊  師団数%u  総合兵力%u", shortName(base).c_str(), unsigned(n), men);
}

void overrunInfo(HqInfo& info, WORD country, WORD troop) {
    const WORD base = static_cast<WORD>(getTDarmyOverrun(country, troop, nullptr) & 0xFF);
    formatInfo(info, "%3s 基地攻撃隊  兵員 %u人", shortName(base).c_str(),
               unsigned{getTDendurance(country, troop, 0)});
}

void baseInfo(HqInfo& info, WORD base) {
    const WORD owner = getBDnoCountry(base);
    const std::string name = fixedText(pgetBDnameBase(base), kBaseNameBytes);
    // The owner is friendly when it is the player or a listed country at peace with it; only then
    // is the stock shown.
    const bool friendly = owner == 0 || (owner < kMaxCountries && getCDdiplo(owner, 0) == 0);
    if (friendly)
        formatInfo(info, "%3s %s 生産力 %5u  備蓄Ｐ %5u", shortName(base).c_str(), name.c_str(),
                   unsigned{getBDpoint(base)}, unsigned{getBDcts(base)});
    else
        formatInfo(info, "%3s %s 生産力 %5u", shortName(base).c_str(), name.c_str(),
                   unsigned{getBDpoint(base)});
    // Base codes carry no country bits, so the owner replaces the country 0 that hqInfoText took
    // from the code.
    info.country = owner;
}

} // namespace

const HqSize& hqSize(int mode) {
    // Out-of-range modes take the nearest table entry.
    return kSizes[static_cast<std::size_t>(std::clamp(mode, 0, 2))];
}

// Integer scaling per mode. Cell 500 gives 400 on the large map, 200 on the medium one and 400 / 4
// = 100 otherwise.
POINT scaleHqCell(int mode, int x, int y) {
    switch (mode) {
    case kHqLarge:
        return POINT{x * 4 / 5, y * 4 / 5};
    case kHqMedium:
        return POINT{x * 4 / 10, y * 4 / 10};
    default:
        return POINT{x * 4 / 5 / 4, y * 4 / 5 / 4};
    }
}

// The grid has one 4 × 4-pixel cell per entry with 3 bytes each (kind, code low byte, code high
// byte). Points off the grid are dropped, and a later put overwrites the cell.
void StrHqHitGrid::put(int x, int y, BYTE kind, WORD code) {
    if (x < 0 || y < 0) return;
    const int column = x / 4;
    const int row = y / 4;
    if (column >= kColumns || row >= kRows) return;
    const std::size_t at = (static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)) * 3;
    cells_[at] = kind;
    cells_[at + 1] = static_cast<BYTE>(code & 0xFF);
    cells_[at + 2] = static_cast<BYTE>(code >> 8);
}

void StrHqHitGrid::mark(int x, int y, BYTE kind, WORD code) {
    // Four points 2 pixels out from the centre, so a mark covers the neighbouring grid cells
    // around it.
    put(x - 2, y, kind, code);
    put(x + 2, y, kind, code);
    put(x, y + 2, kind, code);
    put(x, y - 2, kind, code);
}

HqHit StrHqHitGrid::at(int x, int y) const {
    // Truncation toward zero would put the pixels just left of and above the grid into its first
    // column and row: they are off it.
    if (x < 0 || y < 0) return {};
    const int column = x / 4;
    const int row = y / 4;
    if (column >= kColumns || row >= kRows) return {};
    // Pixel (10, 7) reads column 2, row 1, at byte (kColumns + 2) × 3.
    const std::size_t i = (static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)) * 3;
    return HqHit{cells_[i], static_cast<WORD>(cells_[i + 1] | cells_[i + 2] << 8)};
}

// Filter 1 bands the stock against 10000, 5000 and 1, and any other filter bands production
// against 500, 200 and 1. The first threshold reached gives 0–2, and a value of 0 gives 3: stock
// 6000 is band 1.
int hqBaseRange(int filter, WORD base) {
    const unsigned value = filter == 1 ? getBDcts(base) : getBDpoint(base);
    const std::array<unsigned, 3> thresholds =
        filter == 1 ? std::array<unsigned, 3>{10000, 5000, 1} : std::array<unsigned, 3>{500, 200, 1};
    for (int i = 0; i < 3; ++i)
        if (value >= thresholds[static_cast<std::size_t>(i)]) return i;
    return 3;
}

// Returns one segment, two segments across the map's east–west seam, or none.
std::vector<HqSegment> hqSupplySegments(int mode, POINT fromCell, POINT toCell) {
    const HqSize& s = hqSize(mode);
    const int w = s.mapWidth;
    const POINT a = scaleHqCell(mode, fromCell.x, fromCell.y);
    const POINT b = scaleHqCell(mode, toCell.x, toCell.y);
    const int direct = std::abs(static_cast<int>(fromCell.x - toCell.x));
    // The straight line is used when it is no longer than the way round: cells 100 and 300 are 200
    // apart against 600, so one segment.
    if (kMapCells - direct >= direct) return {HqSegment{a, b}};
    if (toCell.x < fromCell.x) {
        // Eastward from this base over the date line.
        POINT crossing = a;
        const POINT shifted{b.x + w, b.y};
        // The segment runs from this base toward the linked base moved one map width east and is
        // cut at the map's edge. If the clip does not report kClipMoved, nothing is returned.
        if (clipLineToRect(&crossing, shifted, POINT{0, 0}, POINT{w - 1, s.mapHeight - 1}) != kClipMoved)
            return {};
        return {HqSegment{a, crossing}, HqSegment{b, POINT{0, crossing.y}}};
    }
    // Westward: the linked base runs east toward this base moved one map width on.
    const POINT shifted{a.x + w, a.y};
    // The y where the line crosses x = w is found by linear interpolation with a 64-bit product.
    // For cells 50 and 750 this branch joins the western base to the left edge and the eastern one
    // to the right edge at that y.
    const int y =
        b.x == shifted.x
            ? b.y
            : static_cast<int>(b.y + static_cast<long long>(shifted.y - b.y) * (w - b.x) / (shifted.x - b.x));
    return {HqSegment{a, POINT{0, y}}, HqSegment{b, POINT{w - 1, y}}};
}

void drawHqLayers(int mode, const HqLayerSwitches& switches, StrHqHitGrid& grid) {
    // Clearing first means the small map, which draws nothing, also answers no hits.
    grid.clear();
    if (mode == kHqSmall) return;
    // Later layers overwrite earlier ones in the grid: divisions win over air, air over fleets,
    // fleets over bases.
    if (switches.bases != 0 || switches.supply != 0) drawBasesLayer(mode, switches, grid);
    if (switches.fleets != 0) drawFleetLayer(mode, grid);
    if (switches.air != 0) drawAirLayer(mode, grid);
    if (switches.divisions != 0) drawDivisionLayer(mode, grid);
}

std::array<RECT, 2> hqViewFrames(int mode, WORD px, WORD py, WORD w, WORD h) {
    const HqSize& s = hqSize(mode);
    const int d = s.viewDivisor;
    // View coordinates are rounded down to multiples of 8 and divided by the mode's divisor: with
    // a divisor of 10, 1234 gives 1232 / 10 = 123.
    const int left = px / 8 * 8 / d;
    const int top = py / 8 * 8 / d + kHqMapTop;
    const int bottom = top + h / 8 * 8 / d - 1;
    const int width = w / 8 * 8 / d;
    // A frame of −1s marks an unused second frame.
    std::array<RECT, 2> frames{RECT{-1, -1, -1, -1}, RECT{-1, -1, -1, -1}};
    // A view that reaches past the map's right end is split: one frame to the right edge, and the
    // rest starting again at x 0.
    if (px + w < 6401) {
        frames[0] = RECT{left, top, left + width - 1, bottom};
        return frames;
    }
    frames[0] = RECT{left, top, s.mapWidth - 1, bottom};
    frames[1] = RECT{0, top, width - (kMapCells - px / 8) * 8 / d - 1, bottom};
    return frames;
}

// Maps a point on the mini-map back to a view position: scaled up by the divisor, rounded down to
// a multiple of 16, and with y kept so the view's bottom stays within 3200.
POINT hqViewAt(int mode, int x, int y, int viewHeight) {
    const int d = hqSize(mode).viewDivisor;
    const int px = std::max(0, x) * d / 8 * 8 / 16 * 16;
    int py = std::max(0, y - kHqMapTop) * d / 8 * 8 / 16 * 16;
    py = std::min(py, 3200 - viewHeight);
    return POINT{px, std::max(0, py)};
}

HqInfo hqInfoText(const HqHit& hit) {
    HqInfo info;
    // Code 0 means an empty hit cell and returns the default info.
    if (hit.code == 0) return info;
    const WORD country = static_cast<WORD>(hit.code >> 12);
    const WORD value = static_cast<WORD>(hit.code & 0xFFF);
    info.country = country;
    switch (hit.kind) {
    case kHqHitFleet:
        fleetInfo(info, country, value);
        break;
    case kHqHitAir:
        if (value >= 1 && value <= getSDnumBase()) airInfo(info, static_cast<WORD>(value - 1));
        break;
    case kHqHitDivisions:
        // Overrun codes are read first, so a base code must stay below kHqOverrunCode to be read
        // as a garrison.
        if (value >= kHqOverrunCode)
            overrunInfo(info, country, static_cast<WORD>(value - kHqOverrunCode));
        else if (value >= 1 && value <= getSDnumBase())
            garrisonInfo(info, static_cast<WORD>(value - 1));
        break;
    case kHqHitBase:
        // Base hits use the whole code, which has no country part.
        if (hit.code >= 1 && hit.code <= getSDnumBase()) baseInfo(info, static_cast<WORD>(hit.code - 1));
        break;
    default:
        break;
    }
    return info;
}
