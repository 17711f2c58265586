/*
 * Handles the strategic map's target picks: it starts each pick, turns left clicks and pointer
 * moves into orders, windows and cursor-panel lines, and draws a picked fleet's route and a
 * scout's range. A start function sets the selected unit's pick origin, reach table or air start
 * point, then the view mode. Clicks and moves branch on that view mode and on the developer
 * switches. Targets under the pointer come from the 4-pixel selection map through codeAtPixel. The
 * low word of a code holds the target's country above kSelCountryShift and its index in the low 12
 * bits, or a whole base index.
 */
#include "strategy/target_picking.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "strategy/day_cycle.h"
#include "strategy/lane_editor.h"
#include "strategy/main_menu.h"
#include "strategy/map_candidates.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/range_circles.h"
#include "strategy/strategic_map_units.h"
#include "strategy/strategic_map_view.h"
#include "strategy/unit_settings.h"
#include "strategy/view_sel_map.h"

namespace {

// Size of the base list for a division pick: at most six listed bases are marked reachable,
// however many the lister reports.
constexpr int kDivisionBaseCap = 6;
// A ship piece is appended only while the counted length, which starts at 2 for the leading
// spaces, stays below 41.
constexpr std::size_t kCompositionLimit = 41;
// A scout radius of 3000 or more draws no circle.
constexpr int kScoutCircleLimit = 3000;

// Casting to short sign-extends the word, so positions left of or above the client area come out
// negative and codeAtPixel rejects them.
int pixelX(LPARAM lParam) {
    return static_cast<short>(LOWORD(lParam));
}
int pixelY(LPARAM lParam) {
    return static_cast<short>(HIWORD(lParam));
}

// The first cell of the map view.
POINT viewCell() {
    // Integer division of the view's pixel position gives the cell it starts in; a view starting
    // partway into a cell reports that cell.
    WORD view[2] = {0, 0};
    getUDviewPos(view);
    return {view[0] / kStrCellPixels, view[1] / kStrCellPixels};
}

// ---- the passages ----

struct PassageGroup {
    const char* baseCode;
    std::span<const DWORD> cells;
};
// The first two passage cells belong to the SEZ base and the rest to PNM, each base found by its
// event code.
const std::array<PassageGroup, 2> kPassageGroups{{
    {"SEZ", std::span<const DWORD>(kPassageCells).first(2)},
    {"PNM", std::span<const DWORD>(kPassageCells).subspan(2)},
}};

// A passage is open to the country when its base is the country's or a friend's.
bool passageOpenTo(WORD base, WORD country) {
    const WORD owner = getBDnoCountry(base);
    if (owner == country) return true;
    return owner != kNoOwner && getCDdiplo(owner, country) == kRelationAlliance;
}

// Clears the movement-map bit of every cell of a passage whose base belongs to neither the country
// nor an ally. A code with no base reference is skipped and its cells stay as they are; nothing
// here sets a bit back.
void closeForeignPassages(WORD country) {
    for (const PassageGroup& group : kPassageGroups) {
        const WORD base = getEventBaseRef(group.baseCode);
        if (base == kNoBaseRef || passageOpenTo(base, country)) continue;
        for (DWORD cell : group.cells)
            resetMoveMapBit(cell);
    }
}

// ---- where an air unit's flight starts ----

struct AirOrigin {
    // kind and index go to setPickOrigin; start is a map point with x in the low 16 bits and y in
    // the high 16.
    BYTE kind = kOriginBase;
    WORD index = 0;
    DWORD start = 0;
};

// withPorts: a pick from a fleet or squadron in port ends in its base's window (the move and attack
// picks); the scouting pick goes back to the unit.
AirOrigin airOrigin(WORD country, WORD troop, bool withPorts) {
    AirOrigin o;
    // A unit of type 4 uses its getTDnoCorps value as a base index and starts at that base; kind
    // stays kOriginBase.
    if (getTDtype(country, troop) == 4) {
        o.index = getTDnoCorps(country, troop);
        o.start = getBDpositionPoint(o.index);
        return o;
    }
    const WORD aboard = getTDnoCarrier(country, troop);
    // Neither at a base nor aboard (in the air): the flight starts where the unit is, and no window
    // waits for it at the end.
    if (aboard == 0) {
        WORD at[2] = {};
        getTDposition(country, troop, at);
        o.kind = kOriginOwn;
        o.start = at[0] | DWORD{at[1]} << 16;
        return o;
    }
    // aboard is the carrier's troop index plus one, maybe with bit 15 set: 0x8006 gives 5.
    const WORD carrier = static_cast<WORD>((aboard - 1) & 0x7FFF);
    const WORD squadron = getTDnoCorps(country, carrier);
    // An out-of-range squadron number returns the default origin: base 0, start 0.
    if (squadron >= kSquadronsPerPower) return o;
    const WORD fleet = getCpDnoFleet(country, squadron);
    DWORD at = 0;
    bool atBase = false;
    if (fleet < kFleetsPerCountry) {
        getFDposition(country, fleet, &at);
        atBase = checkFDstay(country, fleet) == 1;
        o.kind = kOriginFleet;
        // The country goes above bit 12 and the fleet below: country 2, fleet 5 gives 0x2005.
        o.index = static_cast<WORD>(country << 12 | fleet);
    } else {
        getCpDposition(country, squadron, &at);
        atBase = checkCpDstay(country, squadron) == 1;
        o.kind = kOriginSquadron;
        o.index = static_cast<WORD>(country << 12 | squadron);
    }
    // In port the position's low half is the base: the flight starts at its place on the map, and
    // a move or attack pick ends in the base's window.
    const WORD port = static_cast<WORD>(at & 0xFFFF);
    atBase = atBase && port < kMaxBases;
    // Away from a base, bit 15 of each half is cleared from the position to give the start.
    o.start = atBase ? getBDpositionPoint(port) : at & 0x7FFF7FFF;
    if (atBase && withPorts) {
        o.kind = kOriginBase;
        o.index = port;
    }
    return o;
}

// Takes the low 12 bits of the selected unit, then sets the origin, the start point for
// drawScoutCircle, the view mode and the menu in that order.
void beginAirPick(bool withPorts, BYTE viewMode) {
    WORD country = 0, unit = 0;
    getSelectedUnit(&country, &unit);
    const AirOrigin o = airOrigin(country, unit & 0xFFF, withPorts);
    setPickOrigin(o.kind, o.index);
    setAirStartPoint(o.start);
    setViewMode(viewMode);
    enableGameMenu(1);
}

// ---- cursor lines ----

std::string cutName(const void* bytes, std::size_t n) {
    // Reads up to the first NUL within n bytes, then keeps the length cp932CutLength allows for n.
    if (bytes == nullptr) return {};
    const char* text = static_cast<const char*>(bytes);
    const std::string_view whole(text, strnlen(text, n));
    return std::string(whole.substr(0, cp932CutLength(whole, n)));
}

void copyLine(char* out, const std::string& text) {
    if (out == nullptr) return;
    // Copies at most kMapTargetTextBytes - 1 bytes and always ends with a NUL; a null out is
    // ignored, so callers may skip a line by passing nullptr.
    const std::size_t n = std::min(text.size(), kMapTargetTextBytes - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The aircraft aboard a fleet (isFleet 1) or squadron. The list holds unit keys, each with its
// unit's own country.
unsigned aircraftAboard(WORD country, WORD unit, int isFleet) {
    // The vector is sized by the country's troop count as room for the lister; only its first n
    // keys are read, and their getTDnum values are summed.
    std::vector<WORD> keys(getMaxTroop(country));
    const int n = getTDlistAirAtPlace(country, unit, isFleet, keys);
    unsigned total = 0;
    for (int i = 0; i < n; ++i) {
        const WORD key = keys[static_cast<std::size_t>(i)];
        total += getTDnum(unitKeyCountry(key), unitKeyIndex(key));
    }
    return total;
}

void describeShips(WORD country, WORD unit, int isFleet, char* detail, char* aircraft) {
    // Six kind counts, in the order of formatShipCounts' six pieces.
    std::array<BYTE, 6> counts{};
    countTDkinds(country, unit, isFleet, counts);
    copyLine(detail, formatShipCounts(counts));
    if (aircraft == nullptr) return;
    const unsigned planes = aircraftAboard(country, unit, isFleet);
    // With no aircraft the line stays empty, as describeMapTarget left it.
    if (planes == 0) return;
    char line[kMapTargetTextBytes];
    std::snprintf(line, sizeof line, sj("   航空機 %u"), planes);
    copyLine(aircraft, line);
}

void setStatus(const char* utf8, COLORREF colour) {
    setCursorLine(kCursorStatusLine, sj(utf8));
    setCursorLineColor(colour);
}

void fleetPickStatus(int x, int y) {
    // Day step 0 judges a waypoint: none left, reach 1, or something blocking on the way. Step 3
    // judges an attack: reach 1, several targets under the pointer, or out of range. Other steps
    // leave the status line as it was.
    const BYTE step = getUDdayStep();
    const int reach = checkCursorReach(x, y);
    if (step == 0) {
        if (getPickWaypoints() == 0)
            setStatus("これ以上移動地点は指定できません", kCursorRed);
        else if (reach == 1)
            setStatus("移動指定可能です", kCursorWhite);
        else
            setStatus("移動不可能な地点が間にあります", kCursorRed);
    } else if (step == 3) {
        if (reach == 1)
            setStatus("攻撃可能です", kCursorWhite);
        else if (codeAtPixel(x, y) == kViewSelSeveral)
            setStatus("目標が複数あるため確定できません", kCursorRed);
        else
            setStatus("攻撃範囲外です", kCursorRed);
    }
}

// One target fills rows 0 and 1 and, when it has aircraft, the status row. Several fill two rows
// each (2i, 2i+1) for up to three candidates. With more than three, rows 4 and 5 get dots in place
// of the third: five candidates show the first two in rows 0-3.
void targetLines(int x, int y, DWORD code) {
    char name[kMapTargetTextBytes];
    char detail[kMapTargetTextBytes];
    if (code != kViewSelSeveral) {
        // A single target leaves the third row free for its aircraft: the status line, which
        // only a fleet or squadron pick writes otherwise.
        char aircraft[kMapTargetTextBytes];
        describeMapTarget(code, name, detail, aircraft);
        setCursorLine(0, name);
        setCursorLine(1, detail);
        if (aircraft[0] != '\0') setCursorLine(kCursorStatusLine, aircraft);
    } else {
        DWORD codes[3] = {};
        const int count = listCursorCandidates(x, y, codes);
        for (int i = 0; i < std::min(count, 3); ++i) {
            if (i == 2 && count > 3) {
                setCursorLine(4, sj(" ："));
                setCursorLine(5, sj(" ："));
                break;
            }
            describeMapTarget(codes[i], name, detail, nullptr);
            setCursorLine(2 * i, name);
            setCursorLine(2 * i + 1, detail);
        }
    }
    setCursorLineColor(kCursorWhite);
}

// The scouting direction under the pointer framed; the one framed before drawn plain again.
void highlightDirection(HWND window, DWORD code) {
    // Only scout-direction codes are framed; staying on the framed direction redraws nothing.
    if ((code & kSelScoutDir) == 0) return;
    const BYTE direction = static_cast<BYTE>(code & 0xFFFF);
    const BYTE before = getStrMapHighlight();
    if (direction == before) return;
    // Into the map's picture, as the rest of the view draws; the invalidated boxes bring it out.
    getMemDC(0);
    // A stored highlight of 8 or more means none is framed, so only values below 8 are drawn plain
    // again.
    if (before < 8) {
        const POINT at = getScoutDirMarkPos(before);
        drowStrMarkDir(at.x, at.y, before, getActionTargetMark(before) != 8 ? 1 : 0);
        // Two pixels beyond the 16-pixel mark on each side, enough to cover the outer frame drawn
        // from -1.
        const RECT old{at.x - 2, at.y - 2, at.x + 18, at.y + 18};
        InvalidateRect(window, &old, FALSE);
    }
    const POINT at = getScoutDirMarkPos(direction);
    // Two nested frames, the outer one a pixel larger on every side.
    drawBevelFrame(at.x - 1, at.y - 1, at.x + 16, at.y + 16, kCursorWhite, PALETTERGB(64, 64, 64));
    drawBevelFrame(at.x, at.y, at.x + 15, at.y + 15, kCursorWhite, PALETTERGB(64, 64, 64));
    releaseMemDC(0);
    const RECT now{at.x - 2, at.y - 2, at.x + 18, at.y + 18};
    InvalidateRect(window, &now, FALSE);
    setStrMapHighlight(direction);
}

// The x of a cell relative to the view, the shorter way round the seam.
int nearColumn(int x, int viewX) {
    // For a map W cells wide with the view at column 0, cell W-1 gives dx = W-1 >= W/2, so -1: one
    // column west of the view.
    int dx = (x - viewX) % kStrMapWidth;
    if (dx < -kStrMapWidth / 2) dx += kStrMapWidth;
    if (dx >= kStrMapWidth / 2) dx -= kStrMapWidth;
    return dx;
}

} // namespace

DWORD codeAtPixel(int x, int y) {
    // One selection entry per 4x4 pixel block below kMapViewTop; pixel (10, kMapViewTop + 9) reads
    // entry (2, 2). x is checked separately because x/4 truncates toward zero.
    const int sx = x / 4, sy = (y - kMapViewTop) / 4;
    if (x < 0 || y < kMapViewTop || sx >= kViewSelSide || sy >= kViewSelSide) return kViewSelNone;
    return getViewSelMap(static_cast<WORD>(sx), static_cast<WORD>(sy));
}

// ---- the starts ----

void startTargetPick() {
    WORD country = 0, unit = 0;
    getSelectedUnit(&country, &unit);
    // Foreign passages are closed on the movement map before the fleet pick starts; only at day
    // step 0, the waypoint pick, is the unit's route saved.
    closeForeignPassages(country);
    setViewMode(kViewFleetPick);
    enableGameMenu(1);
    if (getUDdayStep() == 0) saveRouteForPick(country, unit);
}

void startAirTargetPick() {
    // Allocates the reach table first, keeps port windows for the pick and then marks the target
    // bases.
    allocPickReachTable();
    beginAirPick(true, kViewAirPick);
    markAirTargetBases(1);
}

void startAirScoutPick() {
    // Scouting keeps no port window and uses no reach table.
    beginAirPick(false, kViewScoutPick);
}

void startDivisionTargetPick(DWORD mode) {
    WORD country = 0, unit = 0;
    getSelectedUnit(&country, &unit);
    const WORD troop = unit & 0xFFF;
    // Mode 0 lists bases road-linked to the home base, mode 1 the foreign neighbours, and any
    // other mode the bases road-linked to the overrun base (low byte) with flag 1. Only modes 0
    // and 1 set the origin to the home base. A listed base past the table or under a storm is left
    // unmarked.
    setDivisionPickMode(mode);
    allocPickReachTable();
    std::array<BYTE, kDivisionBaseCap> bases{};
    const WORD home = getTDnoCorps(country, troop);
    int n = 0;
    if (mode == 0) {
        n = getBDlistRoadLinked(country, home, bases, 0);
    } else if (mode == 1) {
        n = getBDlistNeighbourForeign(country, home, bases);
    } else {
        WORD value = 0;
        const WORD overrun = static_cast<WORD>(getTDarmyOverrun(country, troop, &value) & 0xFF);
        n = getBDlistRoadLinked(country, overrun, bases, 1);
    }
    if (mode == 0 || mode == 1) setPickOrigin(kOriginBase, home);
    BYTE* reach = getPickReachTable();
    for (int i = 0; i < std::min(n, kDivisionBaseCap); ++i) {
        const WORD base = bases[static_cast<std::size_t>(i)];
        if (base >= kReachTableSize) continue;
        WORD at[2] = {0, 0};
        getBDposition(base, at);
        if (getWeatherAt(at) == kStormWeather) continue;
        reach[base] = 1;
    }
    setViewMode(kViewDivisionPick);
    enableGameMenu(1);
}

// ---- the left button ----

void onStrMapClick(HWND window, LPARAM lParam) {
    (void)window;
    // The plain map goes to onStrMapPlainClick; the scout pick orders only on a direction mark;
    // the lane editor takes the point; anything else becomes a map order.
    const int x = pixelX(lParam), y = pixelY(lParam);
    const BYTE mode = getViewMode();
    if (mode == kViewPlainMap) {
        onStrMapPlainClick(lParam);
        return;
    }
    if (mode == kViewScoutPick) {
        const DWORD code = codeAtPixel(x, y);
        if ((code & kSelScoutDir) != 0) issueScoutOrder(static_cast<int>(code & 0xFFFF));
        return;
    }
    if (getStrLaneEditor() == 1) {
        addLanePoint(x, y);
        return;
    }
    dispatchMapOrder(x, y);
}

void onStrMapPlainClick(LPARAM lParam) {
    const int x = pixelX(lParam), y = pixelY(lParam);
    if (getStrMoveMapEditing() == 1) {
        // Flips the movement-map bit of the clicked cell and paints a 2x2 dot, black where it was
        // open and white where it was set. Only the dot is invalidated, then queued input is
        // dropped.
        const DWORD cell = mapPointAtPixel(x, y);
        const bool open = checkMoveMapBit(cell) == 1;
        if (open)
            resetMoveMapBit(cell);
        else
            setMoveMapBit(cell);
        getMemDC(0);
        fillBox(x, y, 2, 2, open ? PALETTERGB(0, 0, 0) : PALETTERGB(255, 255, 255));
        releaseMemDC(0);
        if (HWND main = mainWindow()) {
            const RECT dot{x, y, x + 2, y + 2};
            InvalidateRect(main, &dot, FALSE);
        }
        flushInput();
        return;
    }
    DWORD code = codeAtPixel(x, y);
    // Several targets open a chooser 16 pixels up and left of the pointer; a negative answer
    // cancels the click.
    if (code == kViewSelSeveral) {
        BYTE country = 0;
        WORD index = 0;
        if (pickMapCandidate(mainWindow(), x - 16, y - 16, mapPointAtPixel(x, y), &country, &index) < 0)
            return;
        code = candidateToCode(country, index);
    }
    if (code == kViewSelNone) return;
    // An army takes its country and index from this word; a base, fleet or squadron message
    // carries the whole word.
    const WORD low = static_cast<WORD>(code & 0xFFFF);
    if (getStrLaneEditor() == 1) {
        if ((code & kSelBase) != 0) openLaneEditor(mainWindow(), x, y, low);
        return;
    }
    HWND main = mainWindow();
    // Army comes before base, fleet and squadron; each message is posted with lParam 1.
    if ((code & kSelArmy) != 0) {
        openOverrunDialog(main, static_cast<WORD>(low >> kSelCountryShift), static_cast<WORD>(low & 0xFFF));
        return;
    }
    UINT message = 0;
    if ((code & kSelBase) != 0)
        message = kMsgMapBaseWindow;
    else if ((code & kSelFleet) != 0)
        message = kMsgMapFleetWindow;
    else if ((code & kSelSquadron) != 0)
        message = kMsgMapSquadronWindow;
    if (message != 0 && main != nullptr) PostMessageA(main, message, low, 1);
}

// ---- the pointer ----

void onStrMapPointerMove(HWND window, LPARAM lParam) {
    const int x = pixelX(lParam), y = pixelY(lParam);
    // Every move updates the information panel's cursor cell before any mode check; fleet and air
    // picks also call notifyInfoPickEnd.
    const DWORD cell = mapPointAtPixel(x, y);
    setInfoPanelCursor(mapCellX(cell), mapCellY(cell), 0);
    const BYTE mode = getViewMode();
    if (mode == kViewFleetPick || mode == kViewAirPick) notifyInfoPickEnd();
    const DWORD code = codeAtPixel(x, y);
    if (mode == kViewScoutPick) {
        highlightDirection(window, code);
        return;
    }
    // A lane under edit is no fleet's route: its base and slot are not a unit to measure from.
    if (mode == kViewFleetPick && getStrLaneEditor() != 1) {
        // The fleet pick writes only the status line, not the target lines.
        fleetPickStatus(x, y);
        return;
    }
    // Over no target the lines stay as they were.
    if (code != kViewSelNone) targetLines(x, y, code);
}

void describeMapTarget(DWORD code, char* name, char* detail, char* aircraft) {
    // All three lines are cleared first, so an unknown kind or a base index past kMaxBases leaves
    // them empty.
    copyLine(name, {});
    copyLine(detail, {});
    copyLine(aircraft, {});
    const WORD low = static_cast<WORD>(code & 0xFFFF);
    const WORD country = low >> kSelCountryShift;
    const WORD index = low & 0xFFF;
    char line[kMapTargetTextBytes];
    if ((code & kSelArmy) != 0) {
        // Army names are cut at 18 bytes.
        copyLine(name, cutName(pgetTDsName(country, index), 18));
        // A division's men are its first section's endurance; its count is 1 for any division.
        std::snprintf(line, sizeof line, sj("  人数 %u人"),
                      static_cast<unsigned>(getTDendurance(country, index, 0)));
        copyLine(detail, line);
    } else if ((code & kSelFleet) != 0) {
        copyLine(name, cutName(pgetFDsName(country, index), kFleetNameBytes));
        describeShips(country, index, 1, detail, aircraft);
    } else if ((code & kSelBase) != 0 && low < kMaxBases) {
        copyLine(name, cutName(pgetBDnameBase(low), kBaseNameBytes));
        const WORD owner = getBDnoCountry(low);
        // Only the player's own and friendly bases show their stores.
        if (owner == 0 || (owner != kNoOwner && getCDdiplo(owner, 0) == kRelationAlliance))
            std::snprintf(line, sizeof line, sj("  生産力 %5u  備蓄Ｐ %5u"),
                          static_cast<unsigned>(getBDpoint(low)), static_cast<unsigned>(getBDcts(low)));
        else
            std::snprintf(line, sizeof line, sj("  生産力 %5u"), static_cast<unsigned>(getBDpoint(low)));
        copyLine(detail, line);
    } else if ((code & kSelSquadron) != 0) {
        char text[kCorpsNameSize] = {};
        getCpDsName(country, index, text);
        copyLine(name, text);
        describeShips(country, index, 0, detail, aircraft);
    }
}

// Zero counts are skipped. A piece that would bring the count to 41 or more becomes dots without
// being counted: at 36, a 6-byte piece (42) gives dots, but a 4-byte piece after it (40) is
// appended.
std::string formatShipCounts(std::span<const BYTE, 6> counts) {
    static constexpr const char* kPieces[6] = {" 空母%u",   " 戦艦%u",   " 巡洋艦%u",
                                               " 駆逐艦%u", " 潜水艦%u", " 輸送艦%u"};
    std::string text = "  ";
    std::size_t counted = 2;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        char piece[24];
        const int n = std::snprintf(piece, sizeof piece, sj(kPieces[i]), static_cast<unsigned>(counts[i]));
        const std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
        // The stand-in is not counted, so that a shorter piece after it may still fit.
        if (counted + length >= kCompositionLimit) {
            text += sj(" ・・");
            continue;
        }
        text.append(piece, length);
        counted += length;
    }
    return text;
}

// ---- drawing ----

void drawRoutePlan(WORD country, WORD unit) {
    // Bit 15 marks a squadron, indexed by the low 8 bits; a fleet uses the low 12.
    const bool squadron = (unit & 0x8000) != 0;
    const WORD index = squadron ? unit & 0xFF : unit & 0xFFF;
    DWORD at = 0;
    if (squadron)
        getCpDposition(country, index, &at);
    else
        getFDposition(country, index, &at);
    // Only bit 15 of the low half is cleared from the first point.
    DWORD prev = at & ~DWORD{0x8000};
    const POINT view = viewCell();
    // Slots 1 to 4 are drawn at most, each leg from the point before, stopping at kRouteEndMarker.
    for (WORD slot = 1; slot < 5; ++slot) {
        DWORD p = 0;
        if (squadron)
            getCpDstrTarget(country, index, slot, &p);
        else
            getFDstrTarget(country, index, slot, &p);
        if (p == kRouteEndMarker) break;
        drawRouteLeg(prev, p, view);
        prev = p;
    }
}

void drawRouteLeg(DWORD a, DWORD b, POINT view) {
    // For a map W cells wide, a at column W-2 and b at column 1 without the west flag give bx = ax
    // + 3 - W < ax, so W is added: the leg goes 3 cells east across the seam.
    const int ax = nearColumn(mapCellX(a), view.x);
    int bx = ax + (mapCellX(b) - mapCellX(a));
    // A leg crossing the seam continues beyond the map's edge, the way its west flag says.
    const bool west = (b & kWaypointWest) != 0;
    if (west && bx > ax) bx -= kStrMapWidth;
    if (!west && bx < ax) bx += kStrMapWidth;
    // Lines run 4 pixels into each cell on both axes.
    const int ay = (mapCellY(a) - view.y) * kStrCellPixels + kMapViewTop + 4;
    const int by = (mapCellY(b) - view.y) * kStrCellPixels + kMapViewTop + 4;
    // Copies a map's width to either side, so that a view spanning the seam shows the leg whole.
    for (int shift : {-kStrMapWidth, 0, kStrMapWidth})
        drawLine((ax + shift) * kStrCellPixels + 4, ay, (bx + shift) * kStrCellPixels + 4, by, kCursorWhite);
}

void drawScoutCircle(WORD country, WORD unit, POINT view, int flag) {
    // A pick whose unit is gone (lost at the end of a battle) has no range to show.
    const WORD troop = unit & 0xFFF;
    // A nonzero flag, an out-of-range country or troop, or a unit that no longer exists draws
    // nothing.
    if (flag != 0 || country >= kMaxCountries || troop >= getMaxTroop(country) ||
        checkTDexistence(country, troop) != 1)
        return;
    const DWORD start = getAirStartPoint();
    // Integer arithmetic: a scout value of 140 gives radius 50.
    const int radius = compTDairScout(country, troop) * 10 / 28;
    if (radius >= kScoutCircleLimit) return;
    // The centre lies 8 pixels into the start cell on each axis.
    const int x = nearColumn(mapCellX(start), view.x) * kStrCellPixels + 8;
    const int y = (mapCellY(start) - view.y) * kStrCellPixels + kMapViewTop + 8;
    drawMapCircle(x, y, radius, kCursorWhite);
}
