/*
 * Carries out the player's clicks on the strategic map while a target pick is open: fleet and
 * squadron routes and attacks, air unit moves and strikes, division orders, scouting, and the war
 * declaration that attacking a country not yet at war requires. dispatchMapOrder is the entry
 * point; it chooses a handler by view mode and by the day step (step 0 orders moves, later steps
 * order attacks). The handlers share gPick (the waypoint countdown, the route saved for an
 * abandoned pick, the window to reopen afterwards and the division mode), the base reach table and
 * the air start point. Every question goes through gPrompts, which setMapOrderPrompts can replace
 * and resetMapOrderState restores. A pick ends through issueTargetOrder, stepBackTargetPick,
 * endTargetPick or endDivisionTargetPick, each of which calls endPick.
 */
#include "strategy/map_orders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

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
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/day_cycle.h"
#include "strategy/event_messages.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/map_candidates.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/stay_troops.h"
#include "strategy/unit_moves.h"
#include "strategy/view_sel_map.h"

namespace {

constexpr WORD kRouteSlots = 5;
constexpr DWORD kSeveral = kViewSelSeveral;

// Pick state. waypoints counts down the free route slots: it is kNoWaypointYet before the first
// click, 4 once slot 0 holds the start, and 0 when slots 1 to 4 are all used.
struct PickState {
    WORD waypoints = kNoWaypointYet;
    std::array<DWORD, kRouteSlots> savedTargets{};
    WORD savedLongMove = 0;
    BYTE originKind = kOriginBase;
    WORD originIndex = 0;
    DWORD divisionMode = 0;
};

// One byte per base; 1 marks a base the current pick may choose. It is allocated only for a pick,
// and getPickReachTable gives null while it is absent.
std::unique_ptr<std::array<BYTE, kReachTableSize>> gReachTable;
DWORD gAirStartPoint = 0;
PickState gPick;

// ---- the player's answers ----

void realNotice(HWND window, const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kPaletteWhite, kDialogPanel, 1};
    showNotice(window, &notice);
}

int realAskBerth(HWND window, int x, int y) {
    return selectTextMenu(window, x, y, {"  する", " しない"}, 8, "港に停泊");
}

int realYesNo(HWND window, const char* question) {
    YesNoDesc ask{-1, -1, 0, question, kPaletteWhite, kDialogPanel};
    return confirmYesNo(window, &ask);
}

constexpr MapOrderPrompts kRealPrompts{
    .notice = realNotice,
    .askBerth = realAskBerth,
    .dayOrNight = selectDayNightBattle,
    .yesNo = realYesNo,
    .stayRisk = confirmStayTroopRisk,
    .pickCandidate = pickMapCandidate,
    .airMoveTargets = listAirMoveTargets,
    .airAttackTargets = listAirAttackTargets,
};
// Replaceable through setMapOrderPrompts. A null argument, or the state reset, puts the real
// dialogs back.
MapOrderPrompts gPrompts = kRealPrompts;
// Registers resetMapOrderState to run at the Values stage of a state reset.
const StateReset kStateReset(ResetStage::Values, [] { resetMapOrderState(); });

void notice(const char* utf8) {
    // Runs the UTF-8 text through sj before it reaches the notice prompt.
    gPrompts.notice(mainWindow(), sj(utf8));
}

void redrawMap() {
    if (HWND main = mainWindow()) PostMessageA(main, kMsgMapRedraw, 0, 0);
}

// ---- points ----

POINT cellOf(DWORD p) {
    return {mapCellX(p), mapCellY(p)};
}
DWORD milesBetween(DWORD a, DWORD b) {
    // Measures the distance between the two points' cells with getMapDistance and converts that
    // cell count to miles with mapMiles.
    return mapMiles(static_cast<DWORD>(getMapDistance(cellOf(a), cellOf(b), nullptr)));
}
BYTE weatherAt(DWORD p) {
    WORD at[2] = {mapCellX(p), mapCellY(p)};
    return getWeatherAt(at);
}
bool fairWeather(DWORD p) {
    // Weather codes 0 and 1 count as fair; every higher code refuses a move or strike.
    return weatherAt(p) <= 1;
}
WORD baseAtPoint(DWORD p) {
    WORD at[2] = {mapCellX(p), mapCellY(p)};
    // searchBDposition gives the base number plus one, with 0 meaning no base. That is why the
    // result is shifted down and 0 becomes kNoBase.
    const WORD found = searchBDposition(at);
    return found == 0 ? kNoBase : static_cast<WORD>(found - 1);
}

// ---- the fleet or squadron of a route pick: bit 15 names a squadron ----

bool isSquadron(WORD unit) {
    return (unit & 0x8000) != 0;
}
WORD squadronNo(WORD unit) {
    // A squadron's number is the low 8 bits of the unit word; a fleet's number is the low 12 bits.
    return unit & 0xFF;
}
WORD fleetNo(WORD unit) {
    return unit & 0xFFF;
}
DWORD routeSlot(WORD c, WORD unit, WORD slot) {
    DWORD p = 0;
    if (isSquadron(unit))
        getCpDstrTarget(c, squadronNo(unit), slot, &p);
    else
        getFDstrTarget(c, fleetNo(unit), slot, &p);
    return p;
}
void setRouteSlot(WORD c, WORD unit, WORD slot, DWORD p) {
    if (isSquadron(unit))
        setCpDstrTarget(c, squadronNo(unit), slot, &p);
    else
        setFDstrTarget(c, fleetNo(unit), slot, &p);
}
DWORD unitPosition(WORD c, WORD unit) {
    DWORD p = 0;
    if (isSquadron(unit))
        getCpDposition(c, squadronNo(unit), &p);
    else
        getFDposition(c, fleetNo(unit), &p);
    return p;
}
void setUnitPosition(WORD c, WORD unit, DWORD p) {
    if (isSquadron(unit))
        setCpDposition(c, squadronNo(unit), &p);
    else
        setFDposition(c, fleetNo(unit), &p);
}
WORD longMove(WORD c, WORD unit) {
    return isSquadron(unit) ? getCpDlongMove(c, squadronNo(unit)) : getFDlongMove(c, fleetNo(unit));
}
void setLongMove(WORD c, WORD unit, WORD miles) {
    if (isSquadron(unit))
        setCpDlongMove(c, squadronNo(unit), miles);
    else
        setFDlongMove(c, fleetNo(unit), miles);
}
// Writes back the route slots and long move that saveRouteForPick stored, undoing every waypoint
// the pick wrote.
void restoreSavedRoute(WORD c, WORD unit) {
    for (WORD s = 0; s < kRouteSlots; ++s)
        setRouteSlot(c, unit, s, gPick.savedTargets[s]);
    setLongMove(c, unit, gPick.savedLongMove);
}

void selected(WORD* country, WORD* unit) {
    getSelectedUnit(country, unit);
}

// The previous point of the route for the next leg; false when every slot is used.
bool previousRoutePoint(WORD c, WORD unit, DWORD* prev) {
    // Used by checkCursorReach. Before any waypoint the leg starts at the unit; afterwards it
    // starts at the last slot written, 4 - n. For example, n = 2 means slot 2 was filled last.
    const WORD n = gPick.waypoints;
    if (n == 0) return false;
    *prev = n == kNoWaypointYet ? unitPosition(c, unit) : routeSlot(c, unit, static_cast<WORD>(4 - n));
    return true;
}

// ---- targets ----

struct Target {
    DWORD kind = 0; // one of the kSel bits
    WORD owner = kNoOwner;
    WORD index = 0; // base, fleet, squadron or troop number
    DWORD position = 0;
};

// The low 16 bits of a base code are the base number, and the owner is read from the base table.
// For units, the bits at and above kSelCountryShift give the owner and the low 12 bits give the
// index. An army target's position is left at 0.
Target decodeTarget(DWORD code) {
    Target t;
    t.kind = code & (kSelBase | kSelFleet | kSelSquadron | kSelArmy);
    const WORD low = static_cast<WORD>(code & 0xFFFF);
    if (t.kind == kSelBase) {
        t.index = low;
        t.owner = getBDnoCountry(low);
        t.position = getBDpositionPoint(low);
        return t;
    }
    t.owner = low >> kSelCountryShift;
    t.index = low & 0xFFF;
    if (t.kind == kSelFleet)
        getFDposition(t.owner, t.index, &t.position);
    else if (t.kind == kSelSquadron)
        getCpDposition(t.owner, t.index, &t.position);
    return t;
}

// The action codes of an attack, by day and by night.
BYTE attackAction(const Target& t, bool night) {
    // Day codes are 4, 5 and 6 and night codes are 7, 8 and 9, for a base, a fleet and anything
    // else (a squadron) respectively.
    if (t.kind == kSelBase) return night ? 7 : 4;
    if (t.kind == kSelFleet) return night ? 8 : 5;
    return night ? 9 : 6;
}
WORD attackKind(const Target& t) {
    // Attacks on bases pass 0 as the kind; attacks on units pass the owner country.
    return t.kind == kSelBase ? 0 : t.owner;
}

bool atWarWith(WORD a, WORD owner) {
    // A target with no owner needs no declaration, so it counts as already at war.
    return owner == kNoOwner || getCDdiplo(a, owner) == kRelationWar;
}

std::string cutName(const BYTE* bytes, std::size_t n) {
    if (bytes == nullptr) return {};
    const char* text = reinterpret_cast<const char*>(bytes);
    // The name is read up to its first NUL within n bytes. It is then cut at the length
    // cp932CutLength gives for n bytes, so a bytes view without a terminator is never overrun.
    const std::string_view whole(text, strnlen(text, n));
    return std::string(whole.substr(0, cp932CutLength(whole, n)));
}

// The range refusal with the unit's name (at most 20 bytes), the range and the distance.
void rangeNotice(const char* format, WORD c, WORD unit, DWORD range, DWORD distance) {
    const std::string name = cutName(pgetTDsName(c, unit), kTroopNameSize);
    // Together, the converted format, the name and both numbers must fit 160 bytes; snprintf
    // truncates anything longer.
    char text[160];
    std::snprintf(text, sizeof text, sj(format), name.c_str(), static_cast<unsigned>(range),
                  static_cast<unsigned>(distance));
    gPrompts.notice(mainWindow(), text);
}

// The listed units (several selected) or the selected one, each as (country, troop).
template <typename Action> void forEachOrdered(WORD c, WORD unit, Action action) {
    // Without a multi-selection only the selected unit acts, with listed = false. Otherwise each
    // reference key packs the country above bit 12 and the troop in the low 12 bits. The list ends
    // at the first key whose troop part is kNoAttackingUnit, and the selected unit itself is not
    // added separately.
    if (checkMultiSelect() == 0) {
        action(c, unit, false);
        return;
    }
    for (WORD i = 0; i < getUnitRefCount(); ++i) {
        const WORD key = getUnitRef(i);
        if ((key & 0xFFF) == kNoAttackingUnit) break;
        action(static_cast<WORD>(key >> 12), static_cast<WORD>(key & 0xFFF), true);
    }
}

void clearMultiSelect() {
    setMultiSelect(0);
    clearUnitRefList();
}

// A seaplane refuels at a support ship and flies on from the clicked point.
void refuellingHop(DWORD point) {
    notice("水上機支援艦より給油を行います");
    // The pick continues from the clicked point instead of giving an order: the start point moves
    // there, the reach table is rebuilt from scratch against the new start, and the map redraws.
    setAirStartPoint(point & 0x7FFF7FFF);
    markAirTargetBases(1);
    redrawMap();
}

BYTE airKindOf(WORD c, WORD unit) {
    // Air kind 1 is handled as a seaplane throughout: it needs ports rather than airfields and can
    // refuel at a tender.
    return getUDairKind(getTDnoUnit(c, unit));
}

bool selectionHoldsSeaplane() {
    // Only the multi-selection list is checked here. For a single unit the caller tests its air
    // kind directly.
    if (checkMultiSelect() == 0) return false;
    for (WORD i = 0; i < getUnitRefCount(); ++i) {
        const WORD key = getUnitRef(i);
        if ((key & 0xFFF) == kNoAttackingUnit) break;
        if (airKindOf(key >> 12, key & 0xFFF) == 1) return true;
    }
    return false;
}

// The passages a fleet or squadron pick closed are open again whichever way the pick ends.
void openPassageCells() {
    // Sets every cell of kPassageCells in the movement map again. issueTargetOrder and the
    // attack-step branch of stepBackTargetPick both call this for fleet picks.
    for (DWORD cell : kPassageCells)
        setMoveMapBit(cell);
}

// Every end of a pick (an order given, a pick abandoned or stepped back out of) takes with it what
// the pick told the information window of the pointer: its status line and its distance.
void endPick() {
    setViewMode(kViewPlainMap);
    enableGameMenu(0);
    setStrCommandBarState();
    clearCursorLines();
    notifyCursorLines();
    notifyInfoPickEnd();
}

void postOriginWindow() {
    static constexpr UINT kOriginMessage[] = {kMsgMapBaseWindow, kMsgMapFleetWindow, kMsgMapSquadronWindow};
    // When the pick was started from a window, that window is reopened by posting its message,
    // with the origin index as wParam and 1 as lParam. Origin kinds above 2 reuse the squadron
    // message.
    if (gPick.originKind == kOriginOwn) return;
    if (HWND main = mainWindow())
        PostMessageA(main, kOriginMessage[std::min<BYTE>(gPick.originKind, 2)], gPick.originIndex, 1);
}

} // namespace

// Sets kWaypointWest when the leg heads toward smaller x, either directly or by wrapping across
// the map edge, whichever way is shorter. For example, if kStrMapWidth were 200, going from x 10
// to x 190 has direct 180 and across 20, so the leg wraps westward and gets the flag. Going from
// 190 to 10 has the same distances but takes the other branch, so it gets no flag.
DWORD withWestFlag(DWORD prev, DWORD p) {
    const int from = mapCellX(prev), to = mapCellX(p);
    const int direct = std::abs(from - to);
    const int across = kStrMapWidth - direct;
    const bool west = (from < to && across < direct) || (from >= to && direct < across);
    return west ? p | kWaypointWest : p & ~kWaypointWest;
}

// ---- the pick state ----

BYTE* getPickReachTable() {
    return gReachTable ? gReachTable->data() : nullptr;
}

void allocPickReachTable() {
    gReachTable = std::make_unique<std::array<BYTE, kReachTableSize>>();
}

void freePickReachTable() {
    gReachTable.reset();
}

DWORD getAirStartPoint() {
    return gAirStartPoint;
}

void setAirStartPoint(DWORD point) {
    gAirStartPoint = point;
}

WORD getPickWaypoints() {
    return gPick.waypoints;
}

void setPickWaypoints(WORD n) {
    // Clamps the count so that nothing larger than kNoWaypointYet is stored.
    gPick.waypoints = std::min<WORD>(n, kNoWaypointYet);
}

void saveRouteForPick(WORD country, WORD unit) {
    // Must run before the first waypoint click. It saves all five slots and the long move for a
    // later restore, then zeroes the unit's long move while the pick lasts.
    gPick.waypoints = kNoWaypointYet;
    for (WORD s = 0; s < kRouteSlots; ++s)
        gPick.savedTargets[s] = routeSlot(country, unit, s);
    gPick.savedLongMove = longMove(country, unit);
    setLongMove(country, unit, 0);
}

void setPickOrigin(BYTE kind, WORD index) {
    gPick.originKind = kind;
    gPick.originIndex = index;
}

BYTE getPickOriginKind() {
    return gPick.originKind;
}

WORD getPickOriginIndex() {
    return gPick.originIndex;
}

void setDivisionPickMode(DWORD mode) {
    gPick.divisionMode = mode;
}

DWORD getDivisionPickMode() {
    return gPick.divisionMode;
}

void setMapOrderPrompts(const MapOrderPrompts* prompts) {
    gPrompts = prompts != nullptr ? *prompts : kRealPrompts;
}

void resetMapOrderState() {
    freePickReachTable();
    gAirStartPoint = 0;
    // Clears the pick to its defaults, so the next pick starts with no waypoint and a base origin.
    gPick = PickState{};
    gPrompts = kRealPrompts;
}

// ---- dispatch ----

void dispatchMapOrder(int x, int y) {
    const DWORD point = mapPointAtPixel(x, y);
    DWORD code = kViewSelNone;
    // The selection map has cells 4 pixels square, starting 28 pixels below the client's top;
    // clicks outside it leave code as kViewSelNone.
    const int sx = x / 4, sy = (y - 28) / 4;
    if (y >= 28 && sx >= 0 && sx < kViewSelSide && sy < kViewSelSide)
        code = getViewSelMap(static_cast<WORD>(sx), static_cast<WORD>(sy));
    WORD country = 0, unit = 0;
    selected(&country, &unit);
    const BYTE step = getUDdayStep();
    switch (getViewMode()) {
    case kViewAirPick:
        // Air picks strip the unit word to its 12-bit troop number. Route picks keep bit 15, which
        // tells a squadron from a fleet.
        if (step == 0)
            checkAirMoveOrder(x, y, country, unit & 0xFFF, point, code);
        else
            checkAirAttackOrder(x, y, country, unit & 0xFFF, point, code);
        break;
    case kViewDivisionPick:
        checkDivisionOrder(x, y, point);
        break;
    default:
        if (step == 0)
            checkMoveOrder(x, y, country, unit, point, code);
        else
            checkAttackOrder(x, y, country, unit, point, code);
        break;
    }
    // Discards input that queued up during the dialogs the handler may have opened.
    flushInput();
}

// ---- fleet or squadron route ----

void checkMoveOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code) {
    // Drops bits 15 and 31 of the clicked point before any waypoint flag is added.
    DWORD p = point & 0x7FFF7FFF;
    // With the override key held, the unit jumps straight to the point and no waypoint is written.
    if (checkOverrideKey() == 1) {
        setUnitPosition(country, unit, p);
        return;
    }
    WORD& n = gPick.waypoints;
    // Clicking the cell of the last waypoint a second time finishes the route as it stands.
    if (n < 4) {
        const DWORD last = routeSlot(country, unit, static_cast<WORD>(4 - n));
        if (mapCellX(last) == mapCellX(p) && mapCellY(last) == mapCellY(p)) {
            issueTargetOrder();
            return;
        }
    }
    // All four waypoints are used, so further clicks are ignored.
    if (n == 0) return;
    DWORD prev = 0;
    bool startWritten = false;
    // The first click writes the unit's own position into slot 0 as the start. If the leg is then
    // refused, the count goes back to kNoWaypointYet, so the saved route is still restored when
    // the pick is abandoned.
    if (n == kNoWaypointYet) {
        prev = unitPosition(country, unit);
        setRouteSlot(country, unit, 0, prev);
        n = 4;
        startWritten = true;
    } else {
        prev = routeSlot(country, unit, static_cast<WORD>(4 - n));
    }
    p = withWestFlag(prev, p);
    if (checkRouteLine(prev, p) != 1) {
        notice("移動不可能な場所が航路にあります");
        if (startWritten) n = kNoWaypointYet;
        return;
    }
    bool berth = false;
    // The berth question is asked only for a base the unit may enter. Under a "several" mark that
    // means a base of the unit's own country at that point; under a base mark, a base that is its
    // own or an ally's. A stay-port state of 2 means the question is never asked.
    if (code != kViewSelNone) {
        WORD base = kNoBase;
        bool ask = false;
        if (code == kSeveral) {
            base = baseAtPoint(p);
            ask = base != kNoBase && getBDnoCountry(base) == country;
        } else if ((code & kSelBase) != 0) {
            base = static_cast<WORD>(code & 0xFFFF);
            const WORD owner = getBDnoCountry(base);
            ask = owner == country || (owner != kNoOwner && getCDdiplo(owner, country) == kRelationAlliance);
        }
        if (ask && checkBDstayPort(base) != 2) {
            const int answer = gPrompts.askBerth(mainWindow(), x - 4, y - 32);
            // A negative answer cancels the click without writing anything. Answer 0 chooses
            // berthing; any other answer adds the point as a plain waypoint.
            if (answer < 0) return;
            if (answer == 0) {
                const bool onlySubmarines = isSquadron(unit)
                                                ? getCpDkind(country, squadronNo(unit)) == 5
                                                : checkFDallSubmarine(country, fleetNo(unit)) == 1;
                // The "KPT" base accepts a squadron of kind 5, or a fleet for which
                // checkFDallSubmarine gives 1.
                if (base == getEventBaseRef("KPT") && !onlySubmarines) {
                    notice("ヴェルトラ島へ入港できるのは潜水艦のみです");
                    return;
                }
                if (checkBDstayPort(base) == 1) {
                    notice("港湾が破壊されている為移動できません");
                    return;
                }
                if (checkOverrideKey() == 1) {
                    // Both refusals of the port were told just above: it takes the unit.
                    if (isSquadron(unit))
                        (void)enterCpDport(country, squadronNo(unit), base);
                    else
                        (void)enterFDport(country, fleetNo(unit), base);
                    return;
                }
                p |= kWaypointBerth;
                berth = true;
            }
        }
    }
    // The point goes into slot 5 - n before the decrement, and the next slot receives the end
    // marker. Starting from n = 4, the point lands in slot 1, n becomes 3, and slot 2 gets the
    // marker. When n reaches 0, slot 4 holds the last point and no marker is written.
    setRouteSlot(country, unit, static_cast<WORD>(5 - n), p);
    --n;
    if (n > 0) setRouteSlot(country, unit, static_cast<WORD>(5 - n), kRouteEndMarker);
    // A berthing waypoint always ends the route and the pick.
    if (berth) {
        issueTargetOrder();
        return;
    }
    notifyInfoRouteChanged();
    redrawMap();
}

// ---- fleet or squadron attack ----

void checkAttackOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code) {
    if (code == kViewSelNone) return;
    if (code == kSeveral) {
        BYTE c = 0;
        WORD i = 0;
        // A negative result from the candidate menu cancels; otherwise the chosen country and
        // index are turned back into a selection code.
        if (gPrompts.pickCandidate(mainWindow(), x - 16, y - 16, point, &c, &i) < 0) return;
        code = candidateToCode(c, i);
    }
    const Target t = decodeTarget(code);
    if (t.owner == country) {
        notice(t.kind == kSelBase ? "自国の基地には戦闘をしかけることはできません"
                                  : "自国の部隊には戦闘をしかけることはできません");
        return;
    }
    if (t.kind == kSelArmy) {
        notice("師団を目標にはできません");
        return;
    }
    if (t.kind == kSelBase && searchBdDkind(t.index, BuildingKind::Port) == kNoBuilding) {
        notice("内陸部の基地には攻撃できません");
        return;
    }
    // Weather code 5 at the target refuses the attack.
    if (weatherAt(t.position) == 5) {
        notice("目標地点が嵐の為攻撃できません");
        return;
    }
    // A target for which checkPosNearWrap does not give 1 is ignored without a notice;
    // checkCursorReach applies the same test to the pointer.
    if (checkPosNearWrap(t.position & 0x7FFF7FFF, unitPosition(country, unit) & 0x7FFF7FFF) != 1) return;
    const int choice = gPrompts.dayOrNight(mainWindow(), x - 4, y - 16);
    if (choice < 0) return;
    // For a country not at war, confirmAttackOnNeutral declares war; if the player declines, the
    // attack is dropped.
    if (!atWarWith(country, t.owner) && confirmAttackOnNeutral(country, t.owner, kNoAttackingUnit, code) == 0)
        return;
    // The order goes to the flagship, and the pick then ends through issueTargetOrder's fleet
    // branch.
    setFlagshipAction(country, unit, attackAction(t, choice != 0), attackKind(t), t.index);
    issueTargetOrder();
}

// ---- air unit move ----

void checkAirMoveOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code) {
    if (code == kViewSelNone) return;
    WORD dc = country, di = unit;
    // The target menu fills dc and di: a base number when dc is kCandidateBase, otherwise a
    // troop's country and number.
    if (gPrompts.airMoveTargets(mainWindow(), x, y, point, &dc, &di) < 0) return;
    const BYTE airKind = airKindOf(country, unit);
    DWORD destination = 0;
    const bool toBase = dc == kCandidateBase;
    if (toBase) {
        const BuildingKind facility =
            airKind == 1 || selectionHoldsSeaplane() ? BuildingKind::Port : BuildingKind::Airfield;
        if (searchBdDkind(di, facility) == kNoBuilding) {
            notice("収容できる施設がありません");
            return;
        }
        const BYTE usable = facility == BuildingKind::Port ? checkEnablePort(di) : checkEnableAirport(di);
        if (usable == 0) {
            notice(airKind == 1 ? "港湾が破壊されている為移動できません"
                                : "飛行場が破壊されている為移動できません");
            return;
        }
        destination = getBDpositionPoint(di);
    } else {
        // A troop destination means the position of the fleet holding the troop's squadron. If
        // there is no such fleet, the squadron's own position is used. An invalid squadron leaves
        // the destination at 0.
        const WORD squadron = getTDnoCorps(dc, di);
        const WORD fleet = squadron < kSquadronsPerPower ? getCpDnoFleet(dc, squadron) : kNoFleet;
        if (fleet < kFleetsPerCountry)
            getFDposition(dc, fleet, &destination);
        else if (squadron < kSquadronsPerPower)
            getCpDposition(dc, squadron, &destination);
    }
    const WORD fuel = getTDfuel(country, unit);
    // Fuel is compared as miles from the air start point. kUnlimitedFuel and the override key both
    // skip the check.
    if (checkOverrideKey() != 1 && fuel != kUnlimitedFuel) {
        const DWORD distance = milesBetween(getAirStartPoint(), destination);
        if (fuel < distance) {
            rangeNotice("%sの航続距離(%u浬)では目標(%u浬)まで移動できません", country, unit, fuel, distance);
            return;
        }
    }
    if (!fairWeather(destination)) {
        notice("目標地点が天候不良の為移動できません");
        return;
    }
    // A seaplane sent to a seaplane tender refuels there and keeps picking rather than moving.
    if (airKind == 1 && !toBase && getUDtype(getTDnoUnit(dc, di)) == kSeaplaneTenderKind) {
        refuellingHop(point);
        return;
    }
    const bool developer = checkOverrideKey() == 1;
    forEachOrdered(country, unit, [&](WORD c, WORD t, bool listed) {
        // Listed units that already hold a strategic action are skipped. With the override key, a
        // listed unit or any base move is placed with setTDnoCorps at once; every other case gets
        // a move order.
        if (listed && getTDstrAction(c, t) != 0) return;
        if (developer && (listed || toBase))
            setTDnoCorps(c, t, di);
        else
            setTDactionMoveTo(c, t, dc, di);
    });
    clearMultiSelect();
    endTargetPick();
}

// ---- air unit attack ----

void checkAirAttackOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code) {
    if (code == kViewSelNone) return;
    if (code == kSeveral) {
        WORD c = country, i = unit;
        // Answer 2 cancels and answer 1 means the chosen unit is the player's own. Any other
        // answer gives a candidate to attack.
        const int answer = gPrompts.airAttackTargets(mainWindow(), x, y, point, &c, &i);
        if (answer == 2) return;
        if (answer == 1) {
            notice("自国の部隊には戦闘をしかけることはできません");
            return;
        }
        code = candidateToCode(static_cast<BYTE>(c), i);
    }
    const Target t = decodeTarget(code);
    const BYTE airKind = airKindOf(country, unit);
    bool ownCarrier = false;
    // Enemy armies are refused. An own unit is accepted only as a seaplane's refuelling stop: a
    // fleet or squadron holding a tender. Own bases and all other own units are refused.
    if (t.owner != country) {
        if (t.kind == kSelArmy) {
            notice("師団を目標にはできません");
            return;
        }
    } else if (t.kind == kSelBase) {
        notice("自国の基地には戦闘をしかけることはできません");
        return;
    } else if (t.kind != kSelArmy && airKind == 1 &&
               checkSeaplaneTender(country, t.index, t.kind == kSelFleet ? 1 : 0) == 1) {
        ownCarrier = true;
    } else {
        notice("自国の部隊には戦闘をしかけることはできません");
        return;
    }
    const WORD fuel = getTDfuel(country, unit);
    if (fuel != kUnlimitedFuel) {
        // A strike is limited by the radius compStrikeRadius derives from the fuel, measured from
        // the air start point. Unlike the move, the override key does not skip this check.
        const DWORD radius = compStrikeRadius(fuel);
        const DWORD distance = milesBetween(getAirStartPoint(), t.position);
        if (radius < distance) {
            rangeNotice("%sの作戦行動距離(%u浬)では目標(%u浬)まで移動できません", country, unit, radius,
                        distance);
            return;
        }
    }
    if (!fairWeather(t.position)) {
        notice("目標地点が天候不良の為移動できません");
        return;
    }
    if (ownCarrier) {
        refuellingHop(point);
        return;
    }
    const int choice = gPrompts.dayOrNight(mainWindow(), x - 4, y - 16);
    if (choice < 0) return;
    if (!atWarWith(country, t.owner)) {
        if (confirmAttackOnNeutral(country, t.owner, unit, code) == 0) return;
        // The ordered unit may have been lost with the forces it left at the enemy's bases.
        if (checkTDexistence(country, unit) != 1) {
            clearMultiSelect();
            endTargetPick();
            return;
        }
    }
    const BYTE action = attackAction(t, choice != 0);
    forEachOrdered(country, unit, [&](WORD c, WORD u, bool listed) {
        if (listed && getTDstrAction(c, u) != 0) return;
        setTDactionAttack(c, u, action, attackKind(t), t.index);
    });
    clearMultiSelect();
    endTargetPick();
}

// Gives 1 when a living troop of the country that is a seaplane tender and not of type 3 belongs
// to the fleet (level 1) or squadron (any other level) numbered unit. Countries from
// kMajorPowerCount upward always give 0.
int checkSeaplaneTender(WORD country, WORD unit, int level) {
    if (country >= kMajorPowerCount) return 0;
    const WORD max = getMaxTroop(country);
    for (WORD t = 0; t < max; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) == 3) continue;
        if (getUDtype(getTDnoUnit(country, t)) != kSeaplaneTenderKind) continue;
        const WORD squadron = getTDnoCorps(country, t);
        if (squadron >= kSquadronsPerPower) continue;
        const WORD holder = level == 1 ? getCpDnoFleet(country, squadron) : squadron;
        if (holder == unit) return 1;
    }
    return 0;
}

// ---- divisions and scouting ----

void checkDivisionOrder(int x, int y, DWORD point) {
    const WORD base = baseAtPoint(point);
    const BYTE* reach = getPickReachTable();
    // Only a base marked 1 in the reach table accepts the order, so clicks are ignored when no
    // table is allocated.
    if (base == kNoBase || reach == nullptr || reach[base] != 1) return;
    WORD country = 0, unit = 0;
    selected(&country, &unit);
    unit &= 0xFFF;
    // Mode 0 orders a move and mode 1 an attack, which asks for day or night and may declare war.
    // Any other mode gets the plain move order as well, and so does mode 0 without the override
    // key.
    const DWORD mode = gPick.divisionMode;
    int night = 0;
    if (mode == 1) {
        const int choice = gPrompts.dayOrNight(mainWindow(), x, y);
        if (choice < 0) return;
        night = choice != 0 ? 1 : 0;
        const WORD owner = getBDnoCountry(base);
        if (!atWarWith(country, owner) && confirmAttackOnNeutral(country, owner, unit, kSelBase | base) == 0)
            return;
    }
    const bool developer = checkOverrideKey() == 1;
    forEachOrdered(country, unit, [&](WORD c, WORD t, bool) {
        if (mode == 0 && developer)
            setTDnoCorps(c, t, base);
        else if (mode == 1)
            orderTDtoTarget(c, t, base, night);
        else
            setTDactionMove(c, t, base);
    });
    clearMultiSelect();
    endDivisionTargetPick();
}

void issueScoutOrder(int direction) {
    // The continue question is asked once, before the loop, and its answer applies to every
    // ordered unit.
    const bool goOn = gPrompts.yesNo(mainWindow(), sj("索敵任務を継続させますか")) == 1;
    WORD country = 0, unit = 0;
    selected(&country, &unit);
    forEachOrdered(country, static_cast<WORD>(unit & 0xFFF), [&](WORD c, WORD t, bool) {
        setTDactionScout(c, t, static_cast<WORD>(direction));
        if (goOn) setTDstrActionContinue(c, t);
    });
    clearMultiSelect();
    endTargetPick();
    redrawMap();
}

// ---- declaration of war ----

int confirmAttackOnNeutral(WORD a, WORD b, WORD unit, DWORD code) {
    // Gives 1 once war is declared and 0 when either country number is out of range or the player
    // declines. withdrawStayTroops(a, b, 0) decides whether a stay-troop risk prompt replaces the
    // plain question.
    if (b >= getSDnumCountry() || a >= getSDnumCountry()) return 0;
    const bool staying = withdrawStayTroops(a, b, 0) == 1;
    if (getCDdiplo(a, b) != kRelationAlliance || !staying) {
        if (gPrompts.yesNo(mainWindow(), sj("宣戦布告していない国ですがよろしいですか")) != 1) return 0;
    } else {
        // For the risk prompt: the unit is of type 4 and its corps number names a base that b
        // owns.
        const bool basedAtB = unit != kNoAttackingUnit && getTDtype(a, unit) == 4 &&
                              getTDnoCorps(a, unit) < getSDnumBase() &&
                              getBDnoCountry(getTDnoCorps(a, unit)) == b;
        if (gPrompts.stayRisk(mainWindow(), a, b, basedAtB ? 1 : 0) != 1) return 0;
        // Once the risk is accepted, stay troops are withdrawn in both directions before the war
        // begins.
        withdrawStayTroops(a, b, 1);
        withdrawStayTroops(b, a, 1);
    }
    // Only country 0 sets the global war flag, plus the offensive request flag when b is below 5.
    if (a == 0) {
        setUDfGlobal(warDeclaredFlag(b));
        if (b < 5) setUDfGlobal(offensiveRequestFlag(b));
    }
    setCDdiplo(a, b, kRelationWar);
    setCDdiplo(b, a, kRelationWar);
    setCDconf(b, a, -99);
    setCDmPoint(b, 99);
    if (a == 0) {
        // When country 0 declares, every other country that has entered, other than b, turns
        // against country 0. An ally of b drops to -99; a country neutral to b loses 50, floored
        // at -99. For example, 20 becomes -30 and -70 becomes -99.
        for (WORD k = 1; k < getSDnumCountry(); ++k) {
            if (k == b || checkCDenter(k) != 1) continue;
            const BYTE relation = getCDdiplo(b, k);
            if (relation == kRelationAlliance)
                setCDconf(k, 0, -99);
            else if (relation == kRelationNeutral)
                setCDconf(k, 0, static_cast<signed char>(std::max(getCDconf(k, 0) - 50, -99)));
        }
    }
    const WORD special = getEventBaseRef("HWI");
    // An attack on the "HWI" base shows the portrait message instead of the usual dialog, but only
    // once, while country 1 owns that base and the AmericaRoused flag is not yet set.
    const bool specialBase = (code & kSelBase) != 0 && (code & 0xFFFF) == special && special != kNoBaseRef;
    if (specialBase && getBDnoCountry(special) == 1 && checkUDfGlobal(ProgressFlag::AmericaRoused) == 0) {
        setUDfGlobal(ProgressFlag::AmericaRoused);
        setCDmPoint(1, 99);
        showPortraitMessage(mainWindow(), 8,
                            sj("我々は日本の卑劣な行為を許す訳にはいかない。全力をもって日本を叩くのだ！！"));
    } else {
        // The dialog title is built from b's country name, cut to 4 bytes.
        const std::string name = cutName(pgetCDnameCountry(b), 4);
        char title[32];
        std::snprintf(title, sizeof title, sj("%s政府"), name.c_str());
        showMessageDialog(mainWindow(), title,
                          sj("我々は貴国の卑劣な振る舞いは許しておくことはできない。我が国は全力をもって貴国"
                             "と戦うことを決意する。"));
    }
    return 1;
}

// ---- the end of a pick ----

void issueTargetOrder() {
    const BYTE mode = getViewMode();
    // Air, scout and division picks end without further work. Fleet picks also reopen the
    // passages, and any mode that is none of these does nothing.
    if (mode == kViewAirPick || mode == kViewScoutPick) {
        endTargetPick();
        return;
    }
    if (mode == kViewDivisionPick) {
        endDivisionTargetPick();
        return;
    }
    if (mode != kViewFleetPick) return;
    openPassageCells();
    // In the move step, a count of 4 or more means no waypoint was added, so the saved route is
    // put back. Otherwise the route written during the pick stays.
    if (getUDdayStep() == 0 && gPick.waypoints >= 4) {
        WORD country = 0, unit = 0;
        selected(&country, &unit);
        restoreSavedRoute(country, unit);
    }
    gPick.waypoints = kNoWaypointYet;
    endPick();
    notifyInfoRouteChanged();
    redrawMap();
}

// Gives 1 only when one waypoint was taken back and the pick stays open; every other case ends the
// pick and gives 0.
int stepBackTargetPick() {
    switch (getViewMode()) {
    case kViewFleetPick:
        if (getUDdayStep() != 0) {
            openPassageCells();
            endPick();
            redrawMap();
            return 0;
        }
        if (gPick.waypoints < 4) {
            WORD country = 0, unit = 0;
            selected(&country, &unit);
            // Overwrites the last waypoint (slot 4 - n) with the end marker and frees its slot.
            // For example, with n = 2, slot 2 becomes the marker, n becomes 3, and the next click
            // writes slot 2 again.
            setRouteSlot(country, unit, static_cast<WORD>(4 - gPick.waypoints), kRouteEndMarker);
            ++gPick.waypoints;
            notifyInfoRouteChanged();
            redrawMap();
            return 1;
        }
        // No waypoint to take back: the pick is abandoned with the old orders.
        gPick.waypoints = kNoWaypointYet;
        issueTargetOrder();
        return 0;
    case kViewAirPick:
    case kViewScoutPick:
        clearMultiSelect();
        endTargetPick();
        return 0;
    case kViewDivisionPick:
        clearMultiSelect();
        endDivisionTargetPick();
        return 0;
    default:
        return 0;
    }
}

void endTargetPick() {
    endPick();
    freePickReachTable();
    postOriginWindow();
    redrawMap();
}

void endDivisionTargetPick() {
    endPick();
    freePickReachTable();
    // Only the move and attack modes reopen the base window, posting its message with the origin
    // index.
    if (gPick.divisionMode == 0 || gPick.divisionMode == 1) {
        if (HWND main = mainWindow()) PostMessageA(main, kMsgMapBaseWindow, gPick.originIndex, 1);
    }
    redrawMap();
}

// ---- the air reach table and the distances ----

void markAirTargetBases(int clear) {
    // Does nothing while no reach table is allocated. Without clear == 1, existing marks are kept
    // and only new ones are added.
    if (gReachTable == nullptr) return;
    BYTE* reach = gReachTable->data();
    if (clear == 1) std::fill(reach, reach + kReachTableSize, BYTE{0});
    WORD country = 0, unit = 0;
    selected(&country, &unit);
    unit &= 0xFFF;
    const BYTE step = getUDdayStep();
    const BYTE airKind = airKindOf(country, unit);
    const WORD fuel = getTDfuel(country, unit);
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        if (checkBDenter(b) != 1) continue;
        const WORD owner = getBDnoCountry(b);
        bool candidate = false;
        // In the move step, a base qualifies when it is own or allied and has a usable port (for
        // seaplanes) or airfield. In other steps, any base not owned by the country qualifies. In
        // both cases the base must have entered and its weather must be fair.
        if (step == 0) {
            const bool friendly =
                owner == country || (owner != kNoOwner && getCDdiplo(owner, country) == kRelationAlliance);
            const BYTE usable = airKind == 1 ? checkEnablePort(b) : checkEnableAirport(b);
            candidate = friendly && usable != 0;
        } else {
            candidate = owner != country;
        }
        if (!candidate || !fairWeather(getBDpositionPoint(b))) continue;
        if (fuel != kUnlimitedFuel) {
            // Step 3 measures reach by the strike radius; every other step uses the full fuel in
            // miles from the air start point.
            const DWORD range = step == 3 ? compStrikeRadius(fuel) : fuel;
            if (range < milesBetween(getAirStartPoint(), getBDpositionPoint(b))) continue;
        }
        reach[b] = 1;
    }
}

// Adds the cell distances from the unit's position through slots 1 to 4, stopping at the first end
// marker, then converts the total with mapMiles. Slot 0 is not read because it holds the start.
DWORD compRouteLength(WORD country, WORD unit) {
    DWORD cells = 0;
    DWORD prev = unitPosition(country, unit);
    for (WORD s = 1; s < kRouteSlots; ++s) {
        const DWORD p = routeSlot(country, unit, s);
        if (p == kRouteEndMarker) break;
        cells += static_cast<DWORD>(getMapDistance(cellOf(prev), cellOf(p), nullptr));
        prev = p;
    }
    return mapMiles(cells);
}

DWORD compDistanceToCursor(int x, int y) {
    // x and y are packed into a map point directly, x in the low half and y in the high half,
    // without the pixel conversion that mapPointAtPixel performs.
    const DWORD cell = static_cast<DWORD>(x & 0xFFFF) | static_cast<DWORD>(y & 0xFFFF) << 16;
    DWORD from = getAirStartPoint();
    if (getViewMode() == kViewFleetPick) {
        WORD country = 0, unit = 0;
        selected(&country, &unit);
        const WORD n = gPick.waypoints;
        // A fleet pick in the move step measures from the last waypoint written. Before any
        // waypoint, and in attack steps, it measures from the unit. Other picks measure from the
        // air start point.
        from = getUDdayStep() == 0 && n != kNoWaypointYet && n < kNoWaypointYet
                   ? routeSlot(country, unit, static_cast<WORD>(4 - n))
                   : unitPosition(country, unit);
    }
    return milesBetween(from, cell);
}

int checkCursorReach(int x, int y) {
    if (getViewMode() != kViewFleetPick) return 0;
    WORD country = 0, unit = 0;
    selected(&country, &unit);
    const DWORD point = mapPointAtPixel(x, y);
    if (getUDdayStep() == 0) {
        DWORD prev = 0;
        if (!previousRoutePoint(country, unit, &prev)) return 0;
        return checkRouteLine(prev, withWestFlag(prev, point));
    }
    // Only attack step 3 checks the pointer's mark; other steps give 0.
    if (getUDdayStep() != 3) return 0;
    // A pointer left of the client (a drag still holding the capture) is over no mark.
    const int sx = x / 4, sy = (y - 28) / 4;
    if (x < 0 || y < 28 || sx >= kViewSelSide || sy >= kViewSelSide) return 0;
    const DWORD code = getViewSelMap(static_cast<WORD>(sx), static_cast<WORD>(sy));
    // Empty cells, "several" marks and army marks give 0; any other mark gives 1 when
    // checkPosNearWrap accepts it.
    if (code == kViewSelNone || code == kSeveral || (code & kSelArmy) != 0) return 0;
    const Target t = decodeTarget(code);
    return checkPosNearWrap(t.position & 0x7FFF7FFF, unitPosition(country, unit) & 0x7FFF7FFF) == 1 ? 1 : 0;
}

// Gives 0 for day and 1 for night; callers treat any negative result as a cancel.
int selectDayNightBattle(HWND owner, int x, int y) {
    return selectTextMenu(owner, x, y, {" 昼戦", " 夜戦"}, 5);
}
