/*
 * Turns clicks on the battle map into orders for the selected troop. In view mode 0,
 * handleTacClick works out what was clicked and opens the order dialog or the building info.
 * startTacTargetPick then enters view mode 1 and saves the troop's four route points and its move
 * and attack targets in gPick. During the pick, enterTacOrder adds a route point or a target per
 * click, stepBackTacPick undoes a step or cancels back to the saved values, and confirmTacTarget
 * commits. gPick.pointsLeft drives the sequence: 5 means nothing entered yet, and 4 down to 0
 * count the free route slots.
 */
#include "battleui/tactical_order_entry.h"

#include <algorithm>

#include "Class/window_handles.h"
#include "battleui/facility_list.h"
#include "battleui/map_point_units.h"
#include "battleui/unit_order_dialog.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "strategy/main_menu.h"
#include "strategy/map_geometry.h"
#include "strategy/range_circles.h"
#include "strategy/view_sel_map.h"
#include "tactics/battle_panels.h"
#include "tactics/tactical_movement.h"
#include "tactics/tactical_selection.h"
#include "tactics/target_menus.h"
#include "tactics/unit_operations.h"

namespace {

// Shared by every step of a pick and filled by startTacTargetPick, which must run before any click
// is entered.
TacOrderPick gPick{};
const StateReset kStateReset(ResetStage::Values, [] { gPick = {}; });

struct Unit {
    WORD country = 0;
    WORD troop = 0;
};

Unit selectedUnit() {
    Unit u;
    getSelectedUnit(&u.country, &u.troop);
    return u;
}

BYTE kindOf(Unit u) {
    return getUDtype(getTDnoUnit(u.country, u.troop));
}

bool isShip(Unit u) {
    return (kindOf(u) & kShipKindBits) != 0;
}

// A ship's route points are its squadron's; every other troop keeps its own.
bool routeOfCorps(Unit u, WORD* corps) {
    if (!isShip(u)) return false;
    *corps = getTDnoCorps(u.country, u.troop);
    // A ship with no squadron falls back to its own route.
    return *corps < kNoSquadron;
}

void getRoute(Unit u, WORD index, WORD* point) {
    WORD corps = 0;
    if (routeOfCorps(u, &corps)) {
        DWORD entry = 0;
        getCpDtarget(u.country, corps, index, &entry);
        // A squadron route entry packs x in its low word and y in its high word, the same way
        // setRoute writes it through packMapPoint.
        point[0] = static_cast<WORD>(entry & 0xFFFF);
        point[1] = static_cast<WORD>(entry >> 16);
        return;
    }
    getTDtarget(u.country, u.troop, point, index);
}

void setRoute(Unit u, WORD index, WORD x, WORD y) {
    WORD corps = 0;
    if (routeOfCorps(u, &corps)) {
        const DWORD entry = packMapPoint(x, y);
        setCpDtarget(u.country, corps, index, &entry);
        return;
    }
    const WORD point[2] = {x, y};
    setTDtarget(u.country, u.troop, point, index);
}

void setMoveTarget(Unit u, WORD country, WORD troop) {
    setTDmCountry(u.country, u.troop, country);
    setTDmTroop(u.country, u.troop, troop);
}

void setAttackTarget(Unit u, WORD country, WORD troop) {
    setTDtCountry(u.country, u.troop, country);
    setTDtTroop(u.country, u.troop, troop);
}

// Writes back all four route points saved when the pick began.
void restoreRoute(Unit u) {
    for (WORD i = 0; i < 4; ++i)
        setRoute(u, i, gPick.savedRoute[i][0], gPick.savedRoute[i][1]);
}

void restoreSaved(Unit u) {
    restoreRoute(u);
    setMoveTarget(u, gPick.savedMove[0], gPick.savedMove[1]);
    setAttackTarget(u, gPick.savedAttack[0], gPick.savedAttack[1]);
}

// Shows the text as a notice over the main window; the pick stays open.
void refuse(const char* utf8) {
    NoticeDesc desc{-1, -1, 0, sj(utf8), kDialogText, kDialogPanel, 1};
    showNotice(mainWindow(), &desc);
}

// Redraws the view inside the memory-DC bracket, then invalidates and updates the main window so
// the change shows at once. Without a main window only the view redraw runs.
void redrawTacView() {
    HWND main = mainWindow();
    if (main != nullptr) getMemDC(0);
    redrawViewAt(0);
    if (main == nullptr) return;
    releaseMemDC(0);
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

// The end of a pick whatever became of it: the menu back and the panels brought up to date.
void endPick() {
    setViewMode(0);
    enableGameMenu(0);
    refreshTacPanels();
    redrawTacView();
}

// What the painter drew under the client point: 0 none, 0xFFFF several, else a troop or building.
DWORD codeAt(int x, int y) {
    WORD view[2] = {0, 0};
    getViewPosition(getViewScale(), view);
    const int gx = (x - view[0]) / 4;
    const int gy = (y - view[1]) / 4;
    // The explicit origin comparisons matter because integer division rounds toward zero: a point
    // 3 pixels left of the origin would otherwise land in cell 0.
    if (x < view[0] || y < view[1] || gx >= kViewSelSide || gy >= kViewSelSide) return kViewSelNone;
    return getViewSelMap(static_cast<WORD>(gx), static_cast<WORD>(gy));
}

// The route point clicked (answer 0); true when one was entered.
bool enterRoutePoint(HWND window, Unit u, int x, int y, int mx, int my) {
    // With the four route points entered a further point has nowhere to go.
    if (gPick.pointsLeft == 0) return false;
    const BYTE kind = kindOf(u);
    // Terrain is read per map cell of 8 units.
    const auto cx = static_cast<WORD>(mx / 8);
    const auto cy = static_cast<WORD>(my / 8);
    if (checkMGmove(getMCcode(cx, cy), kind) == 0) {
        refuse("移動不可能な地形です");
        return false;
    }
    if (checkTDstayPort(u.country, u.troop) == 1) {
        refuse("停泊中の艦船は移動できません");
        return false;
    }
    if ((kind & kShipKindBits) != 0 && checkTDfleetLeader(u.country, u.troop) == 0) {
        refuse("設定できるのは攻撃目標のみです");
        return false;
    }
    // A point outside the edge band leaves the battle area, so it is accepted only on a yes
    // answer.
    if (mx < kTacEdgeLow || mx > kTacEdgeHigh || my < kTacEdgeLow || my > kTacEdgeHigh) {
        YesNoDesc ask{static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y),
                      0,
                      sj("戦闘区域より離脱しますか？"),
                      kDialogText,
                      kDialogPanel};
        if (confirmYesNo(window, &ask) != 1) return false;
    }
    // For a landing operation, the first point of a pick clears any earlier landing point. On a
    // landing cell the menu is offered: a negative answer stops, and answer 1 stores the point one
    // past the click so that 0 keeps meaning none.
    if (getTDfOperation(u.country, u.troop) == kOpLanding) {
        if (gPick.pointsLeft == 5) {
            const WORD none[2] = {0, 0};
            setTDlandinPoint(u.country, u.troop, none);
        }
        if (checkMClanding(cx, cy) == 1) {
            const int answer = showLandingTargetMenu(window, x, y, u.country, u.troop);
            if (answer < 0) return false;
            if (answer == 1) {
                const WORD landing[2] = {static_cast<WORD>(mx + 1), static_cast<WORD>(my + 1)};
                setTDlandinPoint(u.country, u.troop, landing);
            }
        }
    }
    // The first point moves the count from 5 to 4, and for aircraft it also clears the attack
    // target.
    if (gPick.pointsLeft == 5) {
        if ((kind & kAircraftKindBit) != 0) setAttackTarget(u, 0, 0);
        gPick.pointsLeft = 4;
    }
    // The slot is 4 - pointsLeft: 4 left writes slot 0 and 1 left writes slot 3, after which the
    // decrement leaves 0.
    setRoute(u, static_cast<WORD>(4 - gPick.pointsLeft), static_cast<WORD>(mx), static_cast<WORD>(my));
    --gPick.pointsLeft;
    return true;
}

// The refusal of a target, or null when the target may be taken.
const char* targetRefusal(Unit u, int answer, bool attack, WORD tc, WORD ti) {
    const WORD base = getBattleBase();
    const BYTE op = getTDfOperation(u.country, u.troop);
    if (attack) {
        // A building's owner is the base's country. Only a real country other than the troop's own
        // and allied with it is refused.
        const WORD owner = tc == kBuildingCountry ? getBDnoCountry(base) : tc;
        if (owner < kBuildingCountry && owner != u.country &&
            getCDdiplo(u.country, owner) == kRelationAlliance)
            return "同盟国には攻撃できません";
    }
    // A returning troop taking answer 1 needs a proper home. A building must be a port for a
    // seaplane or an airfield otherwise, and it must belong to the troop's country; a troop must
    // be of the same country and able to carry it.
    if ((op == kOpReturn || op == kOpReturnAttacked) && answer == 1) {
        if (tc == kBuildingCountry) {
            const bool seaplane = getUDairKind(getTDnoUnit(u.country, u.troop)) == 1;
            const BuildingKind kind = getBdDkind(base, ti);
            if (seaplane && kind != BuildingKind::Port) return "水上機基地ではありません";
            if (!seaplane && kind != BuildingKind::Airfield) return "空港ではありません";
            if (getBDnoCountry(base) != u.country) return "他国の建物には着陸できません";
        } else {
            if (tc != u.country) return "他国の部隊には帰還できません";
            if (checkTrooptoCarrier(u.country, u.troop, ti, 1) != 1)
                return "搭載不可能な部隊には帰還できません";
        }
    }
    const bool self = tc == u.country && ti == u.troop;
    if (op == kOpEscort && answer == 1 && self) return "自部隊は護衛できません";
    if (attack && self) return "自部隊は攻撃できません";
    if (tc == kBuildingCountry && checkBdDbreak(base, ti) == 1) return "建物は破壊されています";
    return nullptr;
}

// Stopped means nothing was taken, Entered means the target was set and picking goes on, and
// Confirmed means the pick was already committed.
enum class TargetResult { Stopped, Entered, Confirmed };

// The troop or building clicked as a target (answer 1 or 2).
TargetResult enterTarget(HWND window, Unit u, int answer, int x, int y, int mx, int my) {
    const WORD point[2] = {static_cast<WORD>(mx), static_cast<WORD>(my)};
    WORD tc = 0, ti = 0;
    // The point may hold several units; a negative answer from the chooser stops the entry.
    if (selectTacUnitsAtPoint(window, x, y, point, &tc, &ti) < 0) return TargetResult::Stopped;
    // A troop that is not returning always attacks. A returning troop attacks only with answer 2;
    // otherwise the target becomes its move target.
    const bool attack = checkTDreturning(u.country, u.troop) == 0 || answer == 2;
    if (const char* refusal = targetRefusal(u, answer, attack, tc, ti)) {
        refuse(refusal);
        return TargetResult::Stopped;
    }
    const bool first = gPick.pointsLeft == 5;
    const bool follows = checkTDmoveOrder(u.country, u.troop) == 1;
    // On the first entry, a troop not following a move order gets its saved route back, and the
    // count leaves room only after it: two saved points give pointsLeft 2. A follower starts from
    // 4 and overwrites its route.
    if (first) {
        if (!follows) {
            restoreRoute(u);
            const auto kept = std::count_if(std::begin(gPick.savedRoute), std::end(gPick.savedRoute),
                                            [](const WORD* p) { return p[0] != kNoRoutePoint; });
            gPick.pointsLeft = static_cast<WORD>(4 - kept);
        } else {
            gPick.pointsLeft = 4;
        }
    }
    // Targets are stored one past country and troop, so 0 means none.
    if (attack)
        setAttackTarget(u, static_cast<WORD>(tc + 1), static_cast<WORD>(ti + 1));
    else
        setMoveTarget(u, static_cast<WORD>(tc + 1), static_cast<WORD>(ti + 1));
    // A follower takes the follow marker in the next route slot. Setting followSet makes
    // enterTacOrder treat every later click as a route point.
    if (follows && gPick.pointsLeft > 0) {
        setRoute(u, static_cast<WORD>(4 - gPick.pointsLeft), kFollowPoint, kFollowPoint);
        --gPick.pointsLeft;
        gPick.followSet = 1;
    }
    // A ship that is not a fleet leader, or any ship on its first entry, commits at once; other
    // troops keep picking.
    if (isShip(u) && (checkTDfleetLeader(u.country, u.troop) == 0 || first)) {
        confirmTacTarget();
        return TargetResult::Confirmed;
    }
    return TargetResult::Entered;
}

// Binds a returning troop to the base building or carrier of its move target.
void bindToNewHome(WORD country, WORD troop, WORD mC, WORD mT) {
    // A building target stores type 4, the base in the corps field, and the building index with
    // the high bit set as carrier. A troop target stores type 2 and the troop as carrier.
    if (mC == kBuildingTarget) {
        setTDtype(country, troop, 4);
        setTDnoCorps(country, troop, getBattleBase());
        setTDnoCarrier(country, troop, static_cast<WORD>(mT | 0x8000));
    } else {
        setTDtype(country, troop, 2);
        setTDnoCarrier(country, troop, mT);
    }
}

bool returnsHome(WORD country, WORD troop) {
    const BYTE op = getTDfOperation(country, troop);
    return op == kOpReturn || op == kOpReturnAttacked;
}

void bindReturningUnits(Unit u) {
    const WORD mC = getTDmCountry(u.country, u.troop);
    const WORD mT = getTDmTroop(u.country, u.troop);
    // Does nothing unless the troop is returning and has a move target.
    if (!returnsHome(u.country, u.troop) || mC == 0) return;
    if (checkMultiSelect() != 1) {
        bindToNewHome(u.country, u.troop, mC, mT);
        return;
    }
    // With several units selected, each returning unit is rebound and given the same move target.
    // Units already carried are skipped when the move target still equals the saved one.
    const bool changed = mC != gPick.savedMove[0] || mT != gPick.savedMove[1];
    for (WORD i = 0;; ++i) {
        const WORD code = getUnitRef(i);
        if (code == kNoTroopNumber) break;
        // Selection codes hold the country in the top 4 bits and the troop in the low 12, so
        // 0x2005 is country 2, troop 5.
        const WORD c = code >> 12, t = code & 0xFFF;
        if (!returnsHome(c, t) || (getTDnoCarrier(c, t) != 0 && !changed)) continue;
        bindToNewHome(c, t, mC, mT);
        setTDmCountry(c, t, mC);
        setTDmTroop(c, t, mT);
    }
}

// Moves the squadron alone when it is outside a fleet or independent, and otherwise the whole
// fleet. A ship with no squadron does not move.
void startShipMove(Unit u) {
    const WORD corps = getTDnoCorps(u.country, u.troop);
    if (corps >= kNoSquadron) return;
    const WORD fleet = getCpDnoFleet(u.country, corps);
    if (fleet == kCorpsOutsideFleet || checkCpDindepend(u.country, corps) == 1) {
        setCpDfMove(u.country, corps, 1);
        procTacMove(u.country, corps, 0);
    } else {
        setFDfMove(u.country, fleet, 1);
        procTacMove(u.country, fleet, 1);
    }
}

} // namespace

const TacOrderPick& getTacOrderPick() {
    return gPick;
}

void forwardTacClick(HWND window, WPARAM wParam, LPARAM lParam) {
    handleTacClick(window, wParam, lParam);
}

void handleTacClick(HWND window, WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed 16-bit halves of lParam, so points left of or above the client
    // come through negative.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    // In view mode 1 a click belongs to the pick. A pending special launch takes it as its target;
    // otherwise it is entered as an order point or target.
    if (getViewMode() == 1) {
        if (getSpecialLaunchUnit(nullptr, nullptr, nullptr) == 1)
            launchSpecialWeapon(window, x, y);
        else
            enterTacOrder(window, x, y);
        return;
    }
    if (getViewMode() != 0) return;
    const DWORD code = codeAt(x, y);
    WORD country = 0, troop = 0;
    bool single = true;
    // With several things under the point, the chooser picks one. Clicks off the map are ignored,
    // and a chooser that ends as a multi-selection opens no dialog.
    if (code == kViewSelSeveral) {
        int mx = 0, my = 0;
        tacClientToMap(x, y, &mx, &my);
        if (mx < 0 || my < 0 || mx >= kTacMapUnits || my >= kTacMapUnits) return;
        const WORD point[2] = {static_cast<WORD>(mx), static_cast<WORD>(my)};
        if (selectTacUnitsAtPoint(window, x, y, point, &country, &troop) < 0) return;
        if (gTacCtrlConfirm == 1) return; // the list ended as a multi-selection
        single = false;
    } else if ((code & 0x40000000u) != 0 && (code & 0xFFF) != 0) {
        country = static_cast<WORD>(code >> 12 & 0xF);
        troop = static_cast<WORD>((code & 0xFFF) - 1);
    } else if ((code & 0x80000000u) != 0 && (code & 0xFFFF) != 0) {
        country = kBuildingCountry;
        troop = static_cast<WORD>((code & 0xFFFF) - 1);
    } else {
        return;
    }
    // A building, whether clicked directly or chosen from the list, clears the selection and shows
    // its info instead of the order dialog.
    if (country == kBuildingCountry) {
        clearTacSelection(1);
        showBuildingInfo(window, x, y, troop);
        return;
    }
    // Ctrl-click on a single unit toggles it: it is added, or removed when adding answers 0. A
    // unit picked from the chooser is never toggled.
    if ((wParam & MK_CONTROL) != 0 && single) {
        if (addTacSelection(country, troop) == 0) removeTacSelection(country, troop);
        return;
    }
    // Clicking an already selected unit opens the dialog for the whole selection. A single
    // unselected unit clears the previous selection first.
    if (checkTacSelected(country, troop) == 1)
        setMultiSelect(1);
    else if (single)
        clearTacSelection(1);
    showTacOrderDialog(window, x, y, country, troop);
}

void startTacTargetPick() {
    const Unit u = selectedUnit();
    gPick.followSet = 0;
    setViewMode(1);
    gPick.pointsLeft = 5;
    for (WORD i = 0; i < 4; ++i)
        getRoute(u, i, gPick.savedRoute[i]);
    gPick.savedMove[0] = getTDmCountry(u.country, u.troop);
    gPick.savedMove[1] = getTDmTroop(u.country, u.troop);
    gPick.savedAttack[0] = getTDtCountry(u.country, u.troop);
    gPick.savedAttack[1] = getTDtTroop(u.country, u.troop);
    // Only ships get range circles, computed and shown before picking starts.
    if (isShip(u)) {
        computeRangeCircles(u.country, u.troop);
        redrawTacView();
    }
    enableGameMenu(1);
}

void enterTacOrder(HWND window, int x, int y) {
    const Unit u = selectedUnit();
    int mx = 0, my = 0;
    tacClientToMap(x, y, &mx, &my);
    // A click beside the map (over the bar, or past the map's last cell) names no place on it.
    if (mx < 0 || my < 0 || mx >= kTacMapUnits || my >= kTacMapUnits) return;
    // Once a point is entered, clicking the last entered point again confirms. With 2 left, the
    // last point is slot 1.
    if (gPick.pointsLeft < 4) {
        WORD last[2] = {0, 0};
        getRoute(u, static_cast<WORD>(3 - gPick.pointsLeft), last);
        if (last[0] == mx && last[1] == my) {
            confirmTacTarget();
            return;
        }
    }
    int answer = 0;
    // Answer 0 is a route point, and 1 or 2 is a kind of target. Followers and empty cells give
    // route points, non-leader ships can only take targets, and everyone else is asked through the
    // menu, where a negative answer cancels.
    if (gPick.followSet == 1 || codeAt(x, y) == kViewSelNone) {
        answer = 0;
    } else if (isShip(u) && checkTDfleetLeader(u.country, u.troop) == 0) {
        answer = 1;
    } else {
        answer = showTargetKindMenu(window, x, y, u.country, u.troop);
        if (answer < 0) return;
    }
    if (answer == 0) {
        if (!enterRoutePoint(window, u, x, y, mx, my)) return;
    } else {
        const TargetResult r = enterTarget(window, u, answer, x, y, mx, my);
        if (r != TargetResult::Entered) return;
    }
    // After an entry, the next free slot is marked empty so the route ends there; with 0 left
    // there is no slot to mark.
    if (gPick.pointsLeft > 0 && gPick.pointsLeft <= 4)
        setRoute(u, static_cast<WORD>(4 - gPick.pointsLeft), kNoRoutePoint, kNoRoutePoint);
    redrawTacView();
}

void confirmTacTarget() {
    // A pending special launch has no target yet, so confirming is refused and the pick stays
    // open.
    if (getSpecialLaunchUnit(nullptr, nullptr, nullptr) == 1) {
        refuse("目標が設定されていません");
        return;
    }
    const Unit u = selectedUnit();
    // A troop that no longer exists simply leaves the pick.
    if (checkTDexistence(u.country, u.troop) != 1) {
        setViewMode(0);
    } else {
        bindReturningUnits(u);
        setViewMode(0);
        // For a troop of type 1, the saved route and move target are put back, so only an attack
        // target change survives.
        if (getTDtype(u.country, u.troop) == 1) {
            restoreRoute(u);
            setMoveTarget(u, gPick.savedMove[0], gPick.savedMove[1]);
        } else if (!isShip(u)) {
            // Other non-ship troops take the order through the new-order status. With several
            // selected, every other selected unit first copies this troop's targets.
            if (checkMultiSelect() == 1) {
                for (WORD i = 0;; ++i) {
                    const WORD code = getUnitRef(i);
                    if (code == kNoTroopNumber) break;
                    const WORD c = code >> 12, t = code & 0xFFF;
                    if (c != u.country || t != u.troop) copyTDtarget(c, t, u.country, u.troop);
                    bsetTDstatus(c, t, kStatusNewOrder);
                }
            } else {
                bsetTDstatus(u.country, u.troop, kStatusNewOrder);
            }
        } else {
            startShipMove(u);
        }
        flushInput();
    }
    clearTacSelection(0);
    endPick();
}

// Returns 0 when the pick ended and 1 when one point was taken back.
int stepBackTacPick() {
    const Unit u = selectedUnit();
    // A pending special launch is cancelled outright.
    if (getSpecialLaunchUnit(nullptr, nullptr, nullptr) == 1) {
        setSpecialLaunchUnit(255, 0, 0);
        endPick();
        return 0;
    }
    // With no point entered (4 or 5 left), everything saved is restored and the pick is cancelled.
    if (gPick.pointsLeft >= 4) {
        restoreSaved(u);
        clearTacSelection(1);
        endPick();
        return 0;
    }
    // The slot is computed after the increment: 2 left becomes 3, and slot 1 is cleared.
    ++gPick.pointsLeft;
    const auto index = static_cast<WORD>(4 - gPick.pointsLeft);
    WORD point[2] = {0, 0};
    getRoute(u, index, point);
    if (getTDfOperation(u.country, u.troop) == kOpLanding) {
        // The landing point is kept one past the point clicked, so that 0 means none.
        WORD landing[2] = {0, 0};
        getTDlandinPoint(u.country, u.troop, landing);
        if (landing[0] == point[0] + 1 && landing[1] == point[1] + 1) {
            const WORD none[2] = {0, 0};
            setTDlandinPoint(u.country, u.troop, none);
        }
    }
    // Removing the follow marker also clears the attack target set with it and allows ordinary
    // route points again.
    if (point[0] == kFollowPoint && point[1] == kFollowPoint) {
        setAttackTarget(u, 0, 0);
        gPick.followSet = 0;
    }
    setRoute(u, index, kNoRoutePoint, kNoRoutePoint);
    redrawTacView();
    return 1;
}

// Only type 0 troops can lead. Those without a squadron, in an independent squadron or in a
// squadron outside any fleet lead; otherwise the answer is 1 for every troop of the fleet's
// flagship squadron.
int checkTDfleetLeader(WORD country, WORD troop) {
    if (getTDtype(country, troop) != 0) return 0;
    const WORD corps = getTDnoCorps(country, troop);
    if (corps == kNoSquadron || checkCpDindepend(country, corps) == 1) return 1;
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet == kCorpsOutsideFleet) return 1;
    return getFDnoFlagship(country, fleet) == corps ? 1 : 0;
}

void annihilateTacEnemies() {
    bool marked[kBuildingCountry] = {};
    // The count is capped so marked is never indexed past kBuildingCountry.
    const WORD countries = std::min<WORD>(getSDnumCountry(), kBuildingCountry);
    // A country is marked when it is in the battle, is not country 0 and is at war with country 0.
    for (WORD c = 0; c < countries; ++c)
        marked[c] = checkCDenter(c) == 1 && c != 0 && getCDdiplo(c, 0) == kRelationWar;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        if (country < kBuildingCountry && marked[country] && checkTDexistence(country, troop) == 1)
            killTroopData(country, troop, 1);
    }
    // In a base battle with an owner other than 0, the headquarters' endurance drops to 0 when the
    // base has one.
    if (!isBaseBattle()) return;
    const auto base = getBattleBase();
    const BYTE owner = getBDnoCountry(base);
    if (owner == 0) return;
    const WORD headquarters = searchBdDkind(base, BuildingKind::Headquarters);
    if (headquarters != kNoBuilding) setBdDendurance(base, headquarters, 0);
}
