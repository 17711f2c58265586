/*
 * Opens the list of units and buildings found at a tactical map point and turns clicks on it into
 * changes of the tactical selection. It also opens a menu of a unit's special weapons and fires
 * the chosen one at a clicked point. The point list lives in gTacPointList, filled by
 * collectTacUnitsNear. Each row's selected mark mirrors the tactical selection and is kept in step
 * by the hook's helpers. The menu structs extend LineMenuDesc, so callbacks cast back to reach
 * their extra fields. A chosen weapon is stored with setSpecialLaunchUnit, and launchSpecialWeapon
 * later reads it back to check range, terrain and line of fire. launchSpecialWeapon then asks the
 * player before handing off to fireLure, fireDecoyTorpedo or fireSeabedTorpedo.
 */
#include "battleui/map_point_units.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Class/window_handles.h"
#include "command/merge_replenish_dialog.h"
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
#include "data/troop_combat.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "tactics/attack_animation.h"
#include "tactics/battle_panels.h"
#include "tactics/tactical_movement.h"
#include "tactics/tactical_painter.h"
#include "tactics/tactical_selection.h"
#include "tactics/target_fire.h"

// Set to 1 by decide when Ctrl is held on an own division or aircraft unit; selectTacUnitsAtPoint
// clears it before each list.
DWORD gTacCtrlConfirm = 0;
// Set to 1 by mergeOwnAir after a merge; runTacPointList clears it before the menu and redraws the
// map when it is set afterwards.
DWORD gTacMergeDone = 0;

namespace {

const StateReset kStateReset(ResetStage::Values, [] {
    gTacCtrlConfirm = 0;
    gTacMergeDone = 0;
});

// ---- the list at a point ----

constexpr COLORREF kRowMarked = 0x0233CCFF;

// Building rows have no unit type and yield 0, so they never count as aircraft or division.
BYTE kindOf(const TacPointEntry& e) {
    return e.country == kBuildingCountry ? 0 : getUDtype(getTDnoUnit(e.country, e.index));
}
// Country 0 is treated as the player's own throughout this file.
bool isOwnAir(const TacPointEntry& e) {
    return e.country == 0 && (kindOf(e) & kAircraftKindBit) != 0;
}
bool isOwnDivision(const TacPointEntry& e) {
    return e.country == 0 && kindOf(e) == kDivisionKind;
}

// pick makes a row click end the menu with that row. buttons is 0, 3 or 4 and sets how many
// entries of kTacPointButtons appear. country and troop, either of which may be null, receive the
// chosen row.
struct TacPointMenu : LineMenuDesc {
    bool pick = false;
    int buttons = 0;
    WORD* country = nullptr;
    WORD* troop = nullptr;
};

constexpr HotSpot kTacPointRowSpot{0, 0, 191, 15, 3, 0, 0, 0, 0};
// In the order the button count takes them: three, then 合流 as the fourth.
constexpr std::array<HotSpot, 4> kTacPointButtons{{
    {120, 110, 151, 125, 3, kTacPointDecide, 0, 0, 0},
    {160, 110, 191, 125, 3, kTacPointCancel, 0, 0, 0},
    {64, 110, 111, 125, 3, kTacPointSelectAll, 0, 0, 0},
    {24, 110, 55, 125, 3, kTacPointMerge, 0, 0, 0},
}};

void paintTacPointHeader(LineMenuDesc* desc) {
    const auto* menu = static_cast<TacPointMenu*>(desc);
    fillWinBack(0, 0, desc->width, desc->height);
    drawBevelFrame(7, 7, 7 + 200, 7 + 104, kPanelDark, kPanelLight);
    fillBox(8, 8, 192, 96, kDialogPanel);
    if (menu->buttons == 0) return;
    drawCaptionBox(64, 110, 48, 16, sj("全選択"));
    drawCaptionBox(120, 110, 32, 16, sj("決定"));
    drawCaptionBox(160, 110, 32, 16, sj("取消"));
    if (menu->buttons == 4) drawCaptionBox(24, 110, 32, 16, sj("合流"));
}

void drawTacPointRow(const TacPointEntry& e, int x, int y) {
    fillBox(x, y, 192, 16, e.selected != 0 ? kRowMarked : kDialogPanel);
    drawLine(x, y + 15, x + 191, y + 15, kRowRule);
    if (e.country == kBuildingCountry) {
        const WORD base = getBattleBase();
        drowFlag(x + 16, y + 2, getBDnoCountry(base));
        char name[32] = {};
        getBdDsName(base, e.index, name);
        drawText(x + 32, y, name, kPaletteWhite);
        return;
    }
    // Type 0 rows get a small flag: picture 2 × country for the fleet's flagship, and 8 higher
    // otherwise, so country 3 non-flagship uses 14.
    if (getTDtype(e.country, e.index) == 0) {
        const WORD corps = getTDnoCorps(e.country, e.index);
        const WORD fleet = corps < kSquadronsPerPower ? getCpDnoFleet(e.country, corps) : kNoFleet;
        const bool flagship = fleet < kFleetsPerCountry && getFDnoFlagship(e.country, fleet) == corps;
        const int picture = 2 * e.country + (flagship ? 0 : 8);
        // The later countries' squadrons have no picture on the flag sheet.
        if (hasTacFlagPicture(picture)) drowSmallSFlag(x, y, static_cast<WORD>(picture));
    }
    // The country flag is drawn only while the ShipTest progress flag is clear.
    if (checkUDfGlobal(ProgressFlag::ShipTest) == 0) drowFlag(x + 16, y + 2, e.country);
    drawTextN(x + 32, y, reinterpret_cast<const char*>(pgetTDsName(e.country, e.index)), kPaletteWhite,
              static_cast<int>(kTroopNameSize));
}

// Drawing stops at whichever ends first, the list or totalRows, so a short list leaves the lower
// rows blank.
void drawTacPointRows(LineMenuDesc* desc, int) {
    for (int r = 0; r < desc->visibleRows; ++r) {
        const std::size_t row = static_cast<std::size_t>(desc->firstRow + r);
        if (row >= gTacPointList.size() || row >= desc->totalRows) break;
        drawTacPointRow(gTacPointList[row], desc->rowX, desc->firstRowY + 16 * r);
    }
}

void unmarkAll() {
    for (TacPointEntry& e : gTacPointList)
        e.selected = 0;
}

// The row is returned as row + 1 so that 0 stays free to mean nothing chosen.
void endWithRow(HWND menu, TacPointMenu* desc, int row) {
    const TacPointEntry& e = gTacPointList[static_cast<std::size_t>(row)];
    if (desc->country != nullptr) *desc->country = e.country;
    if (desc->troop != nullptr) *desc->troop = e.index;
    EndDialog(menu, row + 1);
}

void mergeOwnAir(HWND menu, TacPointMenu* desc) {
    std::vector<WORD> keys;
    for (const TacPointEntry& e : gTacPointList)
        if (isOwnAir(e)) keys.push_back(static_cast<WORD>(e.country << 12 | e.index));
    POINT at{desc->x + 16, desc->y + 16};
    if (mainWindow() != nullptr) ClientToScreen(mainWindow(), &at);
    // Only a result of 1 counts as a merge; any other result leaves the list open and the
    // selection as it was.
    if (openTroopMergeDialog(menu, sj("部隊合流"), at.x, at.y, keys.data(), static_cast<int>(keys.size())) !=
        1)
        return;
    gTacMergeDone = 1;
    clearTacSelection(1);
    EndDialog(menu, 0);
}

// The last marked row is the one returned. Ctrl on an own division or aircraft unit only raises
// gTacCtrlConfirm. A single own-group mark keeps multi-select off while the selection holds fewer
// than two units. Two or more marks turn multi-select on.
void decide(HWND menu, TacPointMenu* desc) {
    int last = -1, marked = 0;
    for (std::size_t i = 0; i < gTacPointList.size(); ++i)
        if (gTacPointList[i].selected != 0) {
            last = static_cast<int>(i);
            ++marked;
        }
    if (last < 0) {
        EndDialog(menu, 0);
        return;
    }
    const TacPointEntry& s = gTacPointList[static_cast<std::size_t>(last)];
    const bool ownGroup = isOwnAir(s) || isOwnDivision(s);
    if (ownGroup && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        gTacCtrlConfirm = 1;
    } else if (marked == 1 && ownGroup) {
        if (getTacSelectionCount() < 2)
            clearTacSelection(1);
        else
            setMultiSelect(1);
    } else if (marked >= 2) {
        setMultiSelect(1);
    }
    endWithRow(menu, desc, last);
}

// The own divisions or the own aircraft units of the list as the selection; with both in it the
// player says which.
void selectAll(HWND menu, TacPointMenu* desc) {
    int division = -1, air = -1;
    for (std::size_t i = 0; i < gTacPointList.size(); ++i) {
        if (division < 0 && isOwnDivision(gTacPointList[i])) division = static_cast<int>(i);
        if (air < 0 && isOwnAir(gTacPointList[i])) air = static_cast<int>(i);
    }
    // With both groups present, answer 0 keeps the aircraft units, answer 1 keeps the divisions,
    // and any other answer drops both, so nothing is selected.
    if (division >= 0 && air >= 0) {
        const int group = selectTextMenu(menu, desc->x + 32, desc->y + 64, {"航空隊選択", " 師団選択"}, 10);
        if (group == 0)
            division = -1;
        else if (group == 1)
            air = -1;
        else
            division = air = -1;
    }
    const int anchor = division >= 0 ? division : air;
    if (anchor < 0) return;
    // Every mark and every non-building selection entry is cleared first, so the rebuilt selection
    // holds only what addTacSelection accepts from here on.
    for (TacPointEntry& e : gTacPointList) {
        e.selected = 0;
        if (e.country != kBuildingCountry) removeTacSelection(e.country, e.index);
    }
    TacPointEntry& first = gTacPointList[static_cast<std::size_t>(anchor)];
    // The anchor is marked whatever the answer: refused (a unit of the other group is selected
    // elsewhere), the rows of its group after it are refused too.
    (void)addTacSelection(first.country, first.index);
    first.selected = 1;
    for (std::size_t i = 0; i < gTacPointList.size(); ++i) {
        TacPointEntry& e = gTacPointList[i];
        // Each row is offered in list order, including rows of the other group and buildings; only
        // those for which addTacSelection returns 1 get marked.
        if (static_cast<int>(i) != anchor && addTacSelection(e.country, e.index) == 1) e.selected = 1;
    }
}

// A row clicked outside a pick: what the selection makes of it.
void offerRow(int row) {
    TacPointEntry& e = gTacPointList[static_cast<std::size_t>(row)];
    // 0 drops the unit. 1 adds it, and when it is now the only selected unit, the other rows'
    // marks are wiped. Any other answer restarts the selection with this row alone.
    switch (addTacSelection(e.country, e.index)) {
    case 0:
        e.selected = 0;
        removeTacSelection(e.country, e.index);
        break;
    case 1:
        if (getTacSelectionCount() == 1) unmarkAll();
        e.selected = 1;
        break;
    default:
        clearTacSelection(1);
        unmarkAll();
        e.selected = 1;
        // The selection was just emptied: it takes an own division or air unit.
        if (isOwnAir(e) || isOwnDivision(e)) (void)addTacSelection(e.country, e.index);
        break;
    }
}

void tacPointMenuHook(HWND menu, int choice, LineMenuDesc* d) {
    auto* desc = static_cast<TacPointMenu*>(d);
    // Cancel, or any negative choice, also empties the tactical selection before the menu ends
    // with 0.
    if (choice < 0 || choice == kTacPointCancel) {
        clearTacSelection(1);
        EndDialog(menu, 0);
    } else if (choice == kTacPointMerge) {
        mergeOwnAir(menu, desc);
    } else if (choice == kTacPointDecide) {
        decide(menu, desc);
    } else if (choice == kTacPointSelectAll) {
        selectAll(menu, desc);
    } else if (choice < static_cast<int>(gTacPointList.size())) {
        if (desc->pick)
            endWithRow(menu, desc, choice);
        else
            offerRow(choice);
    }
}

} // namespace

// Every list here puts its first row at (8, 8) inside the menu, 16 pixels per row, with one hot
// spot per row; a negative total becomes 0.
void setBattleListRows(LineMenuDesc& menu, int x, int y, int width, int height, int visibleRows,
                       int totalRows, const HotSpot* row) {
    menu.x = static_cast<std::int16_t>(x);
    menu.y = static_cast<std::int16_t>(y);
    menu.width = static_cast<std::int16_t>(width);
    menu.height = static_cast<std::int16_t>(height);
    menu.rowHeight = 16;
    menu.visibleRows = static_cast<std::uint16_t>(visibleRows);
    menu.totalRows = static_cast<std::uint16_t>(std::max(totalRows, 0));
    menu.rowX = 8;
    menu.firstRowY = 8;
    menu.spotsPerRow = 1;
    menu.rowTemplate = row;
    menu.scrollX = -1;
}

int selectTacUnitsAtPoint(HWND parent, int x, int y, const WORD* point, WORD* country, WORD* troop) {
    // Outside view mode 1, the pick mode, multi-select is switched off before each lookup.
    if (getViewMode() != 1) setMultiSelect(0);
    gTacCtrlConfirm = 0;
    const int count = collectTacUnitsNear(point, nullptr);
    if (count == 0) return -1;
    // One unit at the point is returned directly as index 0, without opening a list; no unit
    // returns -1.
    if (count == 1) {
        if (country != nullptr) *country = gTacPointList[0].country;
        if (troop != nullptr) *troop = gTacPointList[0].index;
        return 0;
    }
    // The list opens 16 pixels up and to the left of the given position.
    return runTacPointList(parent, x - 16, y - 16, count, country, troop);
}

int runTacPointList(HWND parent, int x, int y, int count, WORD* country, WORD* troop) {
    const bool pick = getViewMode() == 1;
    int ownAir = 0;
    for (int i = 0; i < count; ++i)
        if (isOwnAir(getTacPointEntry(i))) ++ownAir;
    TacPointMenu menu{};
    menu.pick = pick;
    // In pick mode there are no buttons. Otherwise the merge button is added only when at least
    // two own aircraft units are in the list, since a merge needs two.
    menu.buttons = pick ? 0 : (ownAir >= 2 ? 4 : 3);
    menu.country = country;
    menu.troop = troop;
    setBattleListRows(menu, x, y, kTacPointListWidth, pick ? kTacPointPickHeight : kTacPointListHeight,
                      kTacPointRows, std::min<int>(count, static_cast<int>(gTacPointList.size())),
                      &kTacPointRowSpot);
    menu.paint = paintTacPointHeader;
    menu.drawItems = drawTacPointRows;
    // The buttons are laid out last: the first menu.buttons of the table.
    menu.extraCount = static_cast<std::uint16_t>(menu.buttons);
    menu.extraSpots = kTacPointButtons.data();
    menu.acceptSpot = kTacPointDecide;
    // Marks start as a copy of the current selection; building rows always start unmarked.
    for (TacPointEntry& e : gTacPointList)
        e.selected = e.country != kBuildingCountry && checkTacSelected(e.country, e.index) == 1 ? 1 : 0;
    gTacMergeDone = 0;
    const int chosen = selectLineMenu(parent, &menu, tacPointMenuHook);
    if (gTacMergeDone == 1 && mainWindow() != nullptr) {
        getMemDC(0);
        drawTacMap(0);
        releaseMemDC(0);
        InvalidateRect(mainWindow(), nullptr, FALSE);
        UpdateWindow(mainWindow());
    }
    // The menu's result is passed on only when it is an index inside the list, and -1 otherwise.
    return chosen >= 0 && chosen < static_cast<int>(gTacPointList.size()) ? chosen : -1;
}

namespace {

// ---- special weapons ----

WORD gLaunchDistance = 0;
const StateReset kLaunchReset(ResetStage::Values, [] { gLaunchDistance = 0; });

constexpr COLORREF kEmptyWeapon = 0x00FF8000;
// The shot of every special weapon is drawn as a torpedo's run.
constexpr WORD kLaunchShotType = 3;
constexpr HotSpot kSpecialWeaponRowSpot{0, 0, 159, 15, 3, 0, 0, 0, 0};

struct SpecialWeaponMenu : LineMenuDesc {
    // Country 2, troop 5 packs to 0x2005; the country takes the top four bits and the troop the
    // lower twelve.
    WORD owner = 0; // country << 12 | troop
    std::vector<WORD> slots;
};

WORD launcherCountry(const SpecialWeaponMenu* m) {
    return static_cast<WORD>(m->owner >> 12);
}
WORD launcherTroop(const SpecialWeaponMenu* m) {
    return static_cast<WORD>(m->owner & 0xFFF);
}

void drawSpecialWeaponHeader(LineMenuDesc* d) {
    fillWinBack(0, 0, d->width, d->height);
    drawBevelFrame(7, 7, 7 + 168, 7 + 88, kPanelDark, kPanelLight);
    fillBox(8, 8, 160, 80, kDialogPanel);
}

void drawSpecialWeaponRow(LineMenuDesc* d, int) {
    const auto* menu = static_cast<SpecialWeaponMenu*>(d);
    const WORD c = launcherCountry(menu), t = launcherTroop(menu);
    // Every visible row is painted, with blank ruled rows past the last slot. A weapon with no
    // rounds left is drawn in kEmptyWeapon.
    for (int r = 0; r < d->visibleRows; ++r) {
        const std::size_t row = static_cast<std::size_t>(d->firstRow + r);
        const int x = d->rowX, y = d->firstRowY + 16 * r;
        fillBox(x, y, 160, 16, kDialogPanel);
        drawLine(x, y + 15, x + 159, y + 15, kRowRule);
        if (row >= menu->slots.size()) continue;
        const WORD slot = menu->slots[row];
        const BYTE rounds = compgetTDrestGun(c, t, slot);
        const COLORREF colour = rounds == 0 ? kEmptyWeapon : kPaletteWhite;
        char name[kArmamentNameSize + 1] = {};
        const WORD armament = getUDwpNo(getTDnoUnit(c, t), slot);
        // Armament numbers count from one, so 0 means an empty slot and leaves the name blank.
        if (armament != 0) getWDsName(static_cast<WORD>(armament - 1), name);
        drawTextN(x, y, name, colour, static_cast<int>(kArmamentNameSize));
        drawNumber(x + 136, y, rounds, colour, 3, 0);
    }
}

void specialWeaponMenuHook(HWND menu, int choice, LineMenuDesc* d) {
    const auto* desc = static_cast<SpecialWeaponMenu*>(d);
    if (choice < 0) {
        EndDialog(menu, 0);
        return;
    }
    if (static_cast<std::size_t>(choice) >= desc->slots.size()) return;
    const WORD slot = desc->slots[static_cast<std::size_t>(choice)];
    // A weapon without rounds cannot be chosen: the menu stays.
    if (compgetTDrestGun(launcherCountry(desc), launcherTroop(desc), slot) == 0) return;
    // The chosen slot is stored for launchSpecialWeapon, which reads it back on the next map
    // click.
    setSpecialLaunchUnit(launcherCountry(desc), launcherTroop(desc), slot);
    EndDialog(menu, 2);
}

void refuseLaunch(const char* utf8) {
    NoticeDesc desc{-1, -1, 0, sj(utf8), kDialogText, kDialogPanel, 1};
    showNotice(mainWindow(), &desc);
}

bool askLaunch(const char* utf8) {
    YesNoDesc ask{-1, -1, 0, sj(utf8), kDialogText, kDialogPanel};
    return confirmYesNo(mainWindow(), &ask) == 1;
}

// The memory DC is taken only when a main window exists, and the window is refreshed only then;
// redrawViewAt runs in both cases.
void repaintView(int flag) {
    HWND main = mainWindow();
    if (main != nullptr) getMemDC(0);
    redrawViewAt(flag);
    if (main == nullptr) return;
    releaseMemDC(0);
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

// The clicked cell marked by a small white square on the view.
void markTarget(int mx, int my) {
    HWND main = mainWindow();
    if (main == nullptr) return;
    const WORD at[2] = {static_cast<WORD>(mx), static_cast<WORD>(my)};
    std::int32_t vx = 0, vy = 0;
    mapToViewPos(at, &vx, &vy);
    // The mark is 4 pixels square at view scale 0 and 2 pixels otherwise.
    const int side = getViewScale() == 0 ? 4 : 2;
    getMemDC(0);
    fillBox(vx, vy, side, side, kPaletteWhite);
    releaseMemDC(0);
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

// The target of a 海遊: the one unit at the point, or the one picked from the list there.
// False when the player called the pick off.
bool lureTarget(HWND parent, int x, int y, int mx, int my, WORD* tc, WORD* tt) {
    const WORD point[2] = {static_cast<WORD>(mx), static_cast<WORD>(my)};
    const int n = collectTacUnitsNear(point, nullptr);
    // An empty point stores kNoLaunchTarget and leaves tt untouched; launchSpecialWeapon then
    // refuses it.
    if (n == 0) {
        *tc = kNoLaunchTarget;
        return true;
    }
    if (n == 1) {
        *tc = gTacPointList[0].country;
        *tt = gTacPointList[0].index;
        return true;
    }
    return runTacPointList(parent, x - 16, y - 16, n, tc, tt) >= 0;
}

// One round less (never below none).
void useRound(WORD country, WORD troop, WORD slot) {
    const BYTE rounds = compgetTDrestGun(country, troop, slot);
    if (rounds != 0) compsetTDrestGun(country, troop, slot, static_cast<BYTE>(rounds - 1));
}

} // namespace

// The count is returned either way; slots may be null to count only, and otherwise needs room for
// kSpecialWeaponSlots entries.
int listSpecialWeaponSlots(WORD country, WORD troop, WORD* slots) {
    const WORD type = getTDnoUnit(country, troop);
    int n = 0;
    for (WORD slot = 0; slot < kSpecialWeaponSlots; ++slot) {
        const WORD armament = getUDwpNo(type, slot);
        if (armament == 0) continue;
        const BYTE kind = getWDtype(static_cast<WORD>(armament - 1));
        if (kind != kArmamentLure && kind != kArmamentDecoyTorpedo && kind != kArmamentSeabedTorpedo)
            continue;
        if (slots != nullptr) slots[n] = slot;
        ++n;
    }
    return n;
}

int selectSpecialWeapon(HWND parent, int x, int y, WORD country, WORD troop) {
    SpecialWeaponMenu menu{};
    menu.owner = static_cast<WORD>(country << 12 | troop);
    // Sized first for every slot so listSpecialWeaponSlots can write freely, then cut to the
    // number it found.
    menu.slots.assign(kSpecialWeaponSlots, 0);
    menu.slots.resize(static_cast<std::size_t>(listSpecialWeaponSlots(country, troop, menu.slots.data())));
    setBattleListRows(menu, x, y, kSpecialWeaponMenuWidth, kSpecialWeaponMenuHeight, 5,
                      static_cast<int>(menu.slots.size()), &kSpecialWeaponRowSpot);
    menu.paint = drawSpecialWeaponHeader;
    menu.drawItems = drawSpecialWeaponRow;
    return selectLineMenu(parent, &menu, specialWeaponMenuHook) == 1 ? 1 : 0;
}

void launchSpecialWeapon(HWND parent, int x, int y) {
    WORD c = 0, t = 0, slot = 0;
    // Nothing happens unless a launch unit was stored by specialWeaponMenuHook.
    if (getSpecialLaunchUnit(&c, &t, &slot) != 1) return;
    int mx = 0, my = 0;
    tacClientToMap(x, y, &mx, &my);
    // A click beside the map names no point on it.
    if (mx < 0 || my < 0 || mx >= kTacMapUnits || my >= kTacMapUnits) return;
    // A stored slot out of range is treated like an empty one.
    const WORD w = slot < kSpecialWeaponSlots ? getUDwpNo(getTDnoUnit(c, t), slot) : 0;
    if (w == 0) return;
    const WORD armament = static_cast<WORD>(w - 1);
    const BYTE kind = getWDtype(armament);
    // reach is the weapon's range times 8. With a range of 3, a distance of 23 is accepted. A
    // distance of exactly 24 is accepted only when the target shares the launcher's x or y.
    const int reach = 8 * getWDrange(armament);
    WORD from[2] = {0, 0};
    getTDposition(c, t, from);
    const int d = getDistanceDirection(POINT{from[0], from[1]}, POINT{mx, my}, nullptr);
    gLaunchDistance = static_cast<WORD>(d);
    if (!(d < reach || (d == reach && (from[0] == mx || from[1] == my)))) {
        refuseLaunch("射程外です");
        return;
    }
    // The target cell is the map point divided by 8; it must be passable for a submarine.
    if (checkMGmove(getMCcode(static_cast<WORD>(mx / 8), static_cast<WORD>(my / 8)), kSubmarineKindBit) ==
        0) {
        refuseLaunch("陸地には発射できません");
        return;
    }
    // kLineOfFirePoint ORed into the country argument makes checkTacLineOfFire treat it as a map
    // point rather than a troop; the same packing names the point for the torpedo animation.
    if (checkTacLineOfFire(c, t, static_cast<WORD>(kLineOfFirePoint | mx), static_cast<WORD>(my)) == 0) {
        refuseLaunch("間に障害物があります");
        return;
    }
    // The view origin is saved before the mark and the questions, and restored only after a
    // launch.
    BYTE origin[2] = {0, 0};
    getViewOrigin(origin);
    markTarget(mx, my);
    const WORD pointCountry = static_cast<WORD>(kLineOfFirePoint | mx), pointTroop = static_cast<WORD>(my);
    const WORD point[2] = {static_cast<WORD>(mx), static_cast<WORD>(my)};
    bool launched = false;
    if (kind == kArmamentLure) {
        WORD tc = kNoLaunchTarget, tt = 0;
        if (!lureTarget(parent, x, y, mx, my, &tc, &tt)) {
            // A cancelled pick repaints the view, which removes the target mark.
            repaintView(0);
            return;
        }
        if (tc == kNoLaunchTarget || tc == kBuildingCountry) {
            refuseLaunch("目標には部隊を選択してください");
            return;
        }
        if ((getUDtype(getTDnoUnit(tc, tt)) & kSubmarineKindBit) == 0) {
            refuseLaunch("目標は潜水艦のみです");
            return;
        }
        if (askLaunch("海遊を発射しますか")) {
            drawAttackAnimation(c, t, tc, tt, kLaunchShotType, 0, 1);
            fireLure(c, t, slot, tc, tt);
            launched = true;
        }
    } else if (kind == kArmamentDecoyTorpedo || kind == kArmamentSeabedTorpedo) {
        const bool decoy = kind == kArmamentDecoyTorpedo;
        if (askLaunch(decoy ? "囮魚雷を発射しますか" : "海底魚雷を発射しますか")) {
            drawAttackAnimation(c, t, pointCountry, pointTroop, kLaunchShotType, 0, 1);
            if (decoy)
                fireDecoyTorpedo(c, t, slot, point);
            else
                fireSeabedTorpedo(c, t, slot, point);
            launched = true;
        }
    }
    // A launch the player declined also repaints the view, removing the mark.
    if (!launched) {
        repaintView(0);
        return;
    }
    setViewOrigin(origin);
    // After a launch the stored launch unit is cleared and view mode returns to 0, so the next
    // click is not taken as another target.
    setSpecialLaunchUnit(kNoLaunchCountry, 0, 0);
    setViewMode(0);
    refreshTacPanels();
    repaintView(1);
}

void fireLure(WORD country, WORD troop, WORD slot, WORD targetCountry, WORD targetTroop) {
    WeaponShotInfo shot{};
    getTDwpAttackPower(country, troop, slot, 2, gLaunchDistance, 6, &shot);
    // hitPower acts as a percentage: with a hitPower of 40, rolls from 0 to 39 succeed.
    if (getRandomRange(0, 99) < shot.hitPower) {
        refuseLaunch("敵が海遊から流れる音により混乱しています");
        // Morale drops by 50 to 80 and never below 1: morale 100 with a drop of 55 leaves 45,
        // while morale 60 with a drop of 70 leaves 1.
        const int drop = getRandomRange(50, 80);
        const int morale = getTDmorale(targetCountry, targetTroop);
        setTDmorale(targetCountry, targetTroop, static_cast<BYTE>(morale <= drop ? 1 : morale - drop));
    } else {
        refuseLaunch("海遊による策略は失敗しました");
    }
    // The round is spent whether the lure works or not.
    useRound(country, troop, slot);
}

void fireDecoyTorpedo(WORD country, WORD troop, WORD slot, const WORD* point) {
    const DWORD empty = MAKELONG(kNoLaunchPoint, kNoLaunchPoint);
    const DWORD target = MAKELONG(point[0], point[1]);
    const WORD count = getTTTcorpsCount();
    // Every present corps of any country but 0 has targets 1 to 3 emptied and target 0 set to the
    // torpedo's point.
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0, corps = 0;
        getTTTcorps(i, &c, &corps);
        if (c == 0 || checkCpDenter(c, corps) != 1) continue;
        for (WORD k = 1; k < 4; ++k)
            setCpDtarget(c, corps, k, &empty);
        setCpDtarget(c, corps, 0, &target);
        const BYTE fleet = getCpDnoFleet(c, corps);
        // The flagship of a fleet that is not independent moves its whole fleet; any other corps
        // moves alone.
        if (fleet < kFleetsPerCountry && checkCpDindepend(c, corps) != 1 &&
            getFDnoFlagship(c, fleet) == corps) {
            setFDfMove(c, fleet, 1);
            procTacMove(c, fleet, 1);
        } else {
            setCpDfMove(c, corps, 1);
            procTacMove(c, corps, 0);
        }
    }
    useRound(country, troop, slot);
}

void fireSeabedTorpedo(WORD country, WORD troop, WORD slot, const WORD* point) {
    // Only the map cell is marked, and then one round is spent.
    setMCsubmarineAt(point[0], point[1]);
    useRound(country, troop, slot);
}
