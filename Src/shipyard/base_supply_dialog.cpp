/*
 * The base information dialog. openSupplyDialog records the base and decides once whether its
 * figures may be shown. When opened from the map, it also works out where the dialog goes, then
 * runs it modally through supplyProc. On WM_INITDIALOG the window is remembered in gSupplyWindow,
 * placed and refreshed. refreshSupplyDialog enables or disables each of the seven owner-draw
 * buttons by supplyButtonRules and writes the counts into their captions; paintSupplyDialog draws
 * the labels and the base's other figures. Each button opens another dialog or window and
 * refreshes this one afterwards. The globals hold the one open dialog's state and are cleared at
 * each values reset.
 */
#include "shipyard/base_supply_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <span>

#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "command/building_repair.h"
#include "command/embark_dialog.h"
#include "command/fleet_info_window.h"
#include "command/merge_replenish_dialog.h"
#include "command/status_notices.h"
#include "command/unit_selection_dialog.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/list_filters.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "shipyard/base_fleet_choice.h"
#include "strategy/map_marks.h"
#include "strategy/unit_moves.h"

namespace {

// The day step during which supplyButtonRules turns off transports, stockpile and embarking.
constexpr BYTE kEmbarkLockedStep = 3;
constexpr COLORREF kAbsent = 0x02FF8000;
// Offsets of the dialog from the base's cell, by the side of the view's middle the base lies on.
constexpr int kLeftOfBase = -352;
constexpr int kRightOfBase = 32;
constexpr int kAboveBase = -148;
constexpr int kBelowBase = 52;

// The open dialog: set on WM_INITDIALOG and cleared on its own WM_DESTROY. refreshSupplyDialog
// acts only on this window.
HWND gSupplyWindow = nullptr;
// 1 when figures may be shown, decided at opening by supplyDetailsVisible and kept while the
// dialog is open.
DWORD gSupplyDetailsVisible = 0;
// Point in the main window's client area, computed when the dialog is opened from the map.
// placeSupplyDialog converts it to screen coordinates.
POINT gSupplyDialogPos{0, 0};
LPARAM gFromMap = 0;
const StateReset kStateReset(ResetStage::Values, [] {
    gSupplyWindow = nullptr;
    gSupplyDetailsVisible = 0;
    gSupplyDialogPos = {0, 0};
    gFromMap = 0;
});

struct ButtonPlace {
    int id;
    const char* caption; // UTF-8
    int x, y, width, height;
};
// The first five captions are only unit suffixes; setCount replaces them with the counts on each
// refresh.
constexpr std::array<ButtonPlace, 7> kButtons{{
    {kSupplyShips, "隻", 64, 29, 60, 18},
    {kSupplyAircraft, "機", 64, 49, 60, 18},
    {kSupplyDivisions, "個", 64, 69, 60, 18},
    {kSupplyTransports, "隻", 64, 89, 60, 18},
    {kSupplyStockpile, "Ｐ", 64, 109, 60, 18},
    {kSupplyStatus, "状況", 168, 129, 36, 18},
    {kSupplyEmbark, "乗船／下船", 136, 69, 84, 18},
}};

// Built once at static initialisation. Each entry of kButtons becomes a visible owner-drawn
// button, painted through WM_DRAWITEM.
const DialogTemplateRegistration gTemplate{[] {
    DialogTemplate t;
    t.id = kSupplyDialogTemplate;
    t.caption = sj("基地情報");
    t.width = kSupplyDialogWidth;
    t.height = kSupplyDialogHeight;
    for (const ButtonPlace& b : kButtons)
        t.items.push_back(
            {"BUTTON", b.id, sj(b.caption), BS_OWNERDRAW | WS_VISIBLE, 0, b.x, b.y, b.width, b.height});
    return t;
}()};

DWORD sumStrengths(WORD base, int (*list)(WORD, WORD, std::span<WORD>)) {
    std::array<WORD, kTroopListCapacity> keys{};
    // The count is clamped to the buffer, so a list that reports more keys than fit is read only
    // up to kTroopListCapacity, and a negative count reads nothing.
    const int n = std::min<int>(list(kAnyCountry, base, keys), static_cast<int>(keys.size()));
    DWORD total = 0;
    for (int i = 0; i < n; ++i) {
        const WORD key = keys[static_cast<std::size_t>(i)];
        // Each key splits into a country (top four bits) and an index (low twelve bits). The total
        // adds each unit's getTDnum: two keys with 12 and 9 give 21.
        total += getTDnum(static_cast<WORD>(key >> 12), static_cast<WORD>(key & 0xFFF));
    }
    return total;
}

void setCount(HWND dialog, int id, DWORD value, const char* unit) {
    char text[32];
    // Visible details pad the number to five places, so 12 gives "   12隻". Hidden details show a
    // full-width Ｘ in its place: "   Ｘ隻".
    if (gSupplyDetailsVisible != 0)
        std::snprintf(text, sizeof text, "%5u%s", static_cast<unsigned>(value), sj(unit));
    else
        std::snprintf(text, sizeof text, "   %s%s", sj("Ｘ"), sj(unit));
    SetDlgItemTextA(dialog, id, text);
}

void showCounts(HWND dialog) {
    const SupplyCounts c = countSupplyBase(getSupplyDialogBase());
    setCount(dialog, kSupplyShips, c.ships, "隻");
    setCount(dialog, kSupplyAircraft, c.aircraft, "機");
    setCount(dialog, kSupplyDivisions, c.divisions, "個");
    setCount(dialog, kSupplyTransports, c.transports, "隻");
    setCount(dialog, kSupplyStockpile, c.stockpile, "Ｐ");
}

void paintSupplyDialog() {
    const WORD base = getSupplyDialogBase();
    fillWinBack(0, 0, kSupplyDialogWidth, kSupplyDialogHeight);
    fillBox(8, 8, 232, 140, kDialogPanel);
    drawBevelFrame(8, 8, 8 + 231, 8 + 139, kPanelDark, kPanelLight);
    drawBevelFrame(0, 0, kSupplyDialogWidth - 1, kSupplyDialogHeight - 1, kPanelLight, kPanelDark);
    drowFlag(8, 12, getBDnoCountry(base));
    // The base code and name are drawn only when their pointers exist; the code is limited to
    // three bytes.
    if (const BYTE* code = pgetBDnamebase(base))
        drawTextN(24, 10, reinterpret_cast<const char*>(code), kPaletteWhite, 3);
    if (const BYTE* name = pgetBDnameBase(base))
        drawTextN(56, 10, reinterpret_cast<const char*>(name), kPaletteWhite,
                  static_cast<int>(kBaseNameBytes));
    static constexpr std::array<const char*, 6> kLabels{"艦船", "航空機", "師団", "輸送船", "備蓄Ｐ", "施設"};
    for (std::size_t i = 0; i < kLabels.size(); ++i)
        drawText(8, 30 + 20 * static_cast<int>(i), sj(kLabels[i]), kPaletteWhite);
    drawText(136, 30, sj("生産力"), kPaletteWhite);
    drawNumber(192, 30, getBDpoint(base), kPaletteWhite, 5, 0);
    drawText(136, 50, sj("ドック"), kPaletteWhite);
    const bool dock = (getBDstatus(base) & kBaseStatusDock) != 0;
    drawText(192, 50, sj(dock ? "有" : "無"), dock ? kPaletteWhite : kAbsent);
    drawText(136, 110, sj("補給待    日"), kPaletteWhite);
    // The supply-wait days are hidden like the counts when details may not be shown.
    if (gSupplyDetailsVisible != 0)
        drawNumber(184, 110, getBDwaitSupport(base), kPaletteWhite, 4, 0);
    else
        drawText(200, 110, sj("Ｘ"), kPaletteWhite);
    // The base's endurance at index 0 over its maximum, each padded to five digits, for example "
    // 300/ 1200".
    char endurance[24];
    std::snprintf(endurance, sizeof endurance, "%5u/%5u", static_cast<unsigned>(getBdDendurance(base, 0)),
                  static_cast<unsigned>(getBdDmaxEndu(base, 0)));
    drawText(64, 130, endurance, kPaletteWhite);
}

void tellStrategicWindows() {
    notifyStrListCountry(0);
    notifyStrListBase(0, kAnyBase);
    notifyStrHq();
}

void runShips(HWND dialog) {
    // The answer is kNoChosenKey unless the list handed back one existing formation from its
    // organise button.
    const WORD key = selectFleetForFuelLoad(dialog);
    if (key == kNoChosenKey) {
        refreshSupplyDialog(dialog, 0);
        return;
    }
    FleetInfoWindow info;
    const WORD number = static_cast<WORD>(key & 0xFF);
    // kind is 1 for a squadron and 0 for a fleet. An info window answer of 1 ends the supply
    // dialog as well.
    const DWORD kind = (key & kSquadronKeyMark) != 0 ? 1 : 0;
    if (runFleetInfoWindow(info, dialog, static_cast<WORD>(key >> 12), number, kind, kFleetInfoLastPage) == 1)
        EndDialog(dialog, 1);
    else
        refreshSupplyDialog(dialog, 0);
}

void runBaseUnits(HWND dialog, BYTE page) {
    // EndDialog only marks the dialog to end once control returns to its message loop. The fleet
    // info window therefore still opens over it, and the supply dialog closes afterwards.
    EndDialog(dialog, 1);
    FleetInfoWindow info;
    runFleetInfoWindow(info, dialog, kAnyCountry, getSupplyDialogBase(), 0, page);
    if (page == kFleetInfoDivisionPage) tellStrategicWindows();
}

// The quarter point for the popups that are placed by a point of the screen (the replenishment
// dialog), where the others take one of the main window's client area.
POINT quarterInsideOnScreen(HWND dialog) {
    POINT at = quarterInside(dialog);
    if (HWND main = mainWindow()) ClientToScreen(main, &at);
    return at;
}

void onCommand(HWND dialog, int id) {
    const WORD base = getSupplyDialogBase();
    switch (id) {
    case kSupplyShips:
        runShips(dialog);
        break;
    case kSupplyAircraft:
        runBaseUnits(dialog, kFleetInfoAirPage);
        break;
    case kSupplyDivisions:
        runBaseUnits(dialog, kFleetInfoDivisionPage);
        break;
    case kSupplyTransports: {
        const POINT at = quarterInsideOnScreen(dialog);
        // The dialog is refreshed only when the replenishment answers 1, but the strategic windows
        // are told either way.
        if (replenishBaseTransports(dialog, at.x, at.y, base) == 1) refreshSupplyDialog(dialog, 0);
        tellStrategicWindows();
        break;
    }
    case kSupplyStockpile: {
        const POINT at = quarterInsideOnScreen(dialog);
        if (replenishBaseStockpile(dialog, at.x, at.y, base) == 1) {
            if (getBDnoCountry(base) == 0)
                setBDwaitSupport(base, static_cast<BYTE>(std::min<WORD>(compSupplyDays(0, base), 0xFF)));
            refreshSupplyDialog(dialog, 0);
            InvalidateRect(dialog, nullptr, FALSE);
        }
        tellStrategicWindows();
        break;
    }
    case kSupplyEmbark: {
        const POINT at = quarterInside(dialog);
        if (showEmbarkDialog(dialog, at.x, at.y, base) == 1) {
            refreshSupplyDialog(dialog, 0);
            notifyStrListBase(0, kAnyBase);
            notifyStrListFleet(0, kAllFleets, kAllSquadrons);
            notifyStrHq();
        }
        break;
    }
    case kSupplyStatus: {
        // The window keeps what it needs of the object for as long as it runs.
        const auto object = std::make_unique<WindowObject>();
        openBuildingRepairWindow(*object, dialog, base);
        InvalidateRect(dialog, nullptr, FALSE);
        break;
    }
    // IDCANCEL (Escape) ends the dialog with 1, like every other way out.
    case IDCANCEL:
        EndDialog(dialog, 1);
        break;
    default:
        break;
    }
}

void placeSupplyDialog(HWND dialog) {
    POINT at{0, 0};
    // From the map, the stored client point is converted to screen coordinates. Otherwise the
    // dialog sits a quarter of the way into its parent, or into the main window when the parent's
    // rectangle cannot be read: a parent at (100,100)-(900,700) gives (300,250).
    if (gFromMap != 0) {
        at = gSupplyDialogPos;
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
    } else {
        RECT r{};
        HWND parent = GetParent(dialog);
        if (parent == nullptr || GetWindowRect(parent, &r) == FALSE) GetWindowRect(mainWindow(), &r);
        at = {r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4};
    }
    placeDialog(dialog, at.x, at.y, kSupplyDialogWidth, kSupplyDialogHeight, kPlaceClientSize);
}

INT_PTR supplyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Must be set before refreshSupplyDialog runs, because that function ignores any window
        // other than gSupplyWindow.
        gSupplyWindow = dialog;
        registerPalWindow(dialog);
        placeSupplyDialog(dialog);
        // first is 1 here, so every button is moved to its kButtons rectangle before the rules and
        // counts are applied.
        refreshSupplyDialog(dialog, 1);
        return TRUE;
    case WM_PAINT: {
        PalettePaint scope(dialog);
        paintSupplyDialog();
        return TRUE;
    }
    // Nothing is erased, because paintSupplyDialog fills the whole client area first.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_DRAWITEM:
        drawOwnerButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) onCommand(dialog, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return TRUE;
    case WM_DESTROY:
        unregisterPalWindow(dialog);
        if (gSupplyWindow == dialog) gSupplyWindow = nullptr;
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

} // namespace

bool supplyDetailsVisible(WORD base) {
    const BYTE owner = getBDnoCountry(base);
    // The player's base (owner 0) always shows its figures. Another country's base shows them only
    // when the owner is below kMaxCountries and getCDdiplo(owner, 0) is 0. Otherwise they show
    // only while checkOverrideKey is non-zero.
    if (owner == 0) return true;
    if (owner < kMaxCountries && getCDdiplo(owner, 0) == 0) return true;
    return checkOverrideKey() != 0;
}

SupplyButtons supplyButtonRules(WORD base, bool detailsVisible) {
    SupplyButtons b;
    if (!detailsVisible) {
        // With hidden details, only the status button works.
        b = SupplyButtons{false, false, false, false, false, false, true};
        return b;
    }
    b = SupplyButtons{true, true, true, true, true, true, true};
    if (getUDdayStep() == kEmbarkLockedStep) {
        // During the locked step, transports, stockpile and embarking go off, and the building and
        // port rules below are not checked.
        b.transports = b.stockpile = b.embark = false;
        return b;
    }
    const BYTE owner = getBDnoCountry(base);
    const WORD home = getCDnoBase(0);
    // On the player's own base, the stockpile needs a route from the player's home base
    // (getCDnoBase(0)). At any base, a fuel tank that exists must not be broken.
    if (owner == 0 && checkBDrouteEnter(0, home, base) != 1) b.stockpile = false;
    const WORD tank = searchBdDkind(base, BuildingKind::FuelTank);
    if (tank != kNoBuilding && checkBdDbreak(base, tank) == 1) b.stockpile = false;
    // Without a port, neither ships nor transports work. With a port, another country's base still
    // refuses transports unless the override key is held.
    if (searchBdDkind(base, BuildingKind::Port) == kNoBuilding) {
        b.ships = b.transports = false;
    } else if (owner != 0 && checkOverrideKey() == 0) {
        b.transports = false;
    }
    return b;
}

SupplyCounts countSupplyBase(WORD base) {
    SupplyCounts c;
    std::array<WORD, kTroopListCapacity> keys{};
    // Ships and divisions count the units listed at the base, with a negative list answer counted
    // as 0. Aircraft add the strengths from the two air lists.
    c.ships = static_cast<DWORD>(std::max(getTDlistAtPlace(kAnyCountry, base, keys), 0));
    c.aircraft = sumStrengths(base, getTDlistAirKind0AtBase) + sumStrengths(base, getTDlistAirKind1AtBase);
    c.divisions = static_cast<DWORD>(std::max(getTDlistGroundAtBase(kAnyCountry, base, keys), 0));
    c.transports = getBDtrans(base);
    c.stockpile = getBDcts(base);
    return c;
}

POINT supplyDialogPlace(WORD base, int viewX, int viewY, int viewWidth, int viewHeight) {
    WORD at[2] = {};
    getBDposition(base, at);
    int bx = at[0];
    const int by = at[1];
    // A base left of the view origin lies across the map's wrap, so it is moved one map width
    // right. With the view at 790 and the base at 5, bx becomes 5 + kStrMapWidth.
    if (bx < viewX) bx += kStrMapWidth;
    // The dialog goes on the side away from the view's middle. With viewX 100 and width 40, a base
    // at cell 130 (at or past 120) gets 352 pixels left of its cell; one at 110 gets 32 pixels
    // right.
    const int x = (bx - viewX) * kStrCellPixels + (bx >= viewX + viewWidth / 2 ? kLeftOfBase : kRightOfBase);
    const int y = (by - viewY) * kStrCellPixels + (by >= viewY + viewHeight / 2 ? kAboveBase : kBelowBase);
    return {x, y};
}

int openSupplyDialogFromMap(HWND parent, WORD base, LPARAM fromMap) {
    setSupplyDialogBase(base);
    return openSupplyDialog(parent, base, fromMap);
}

int openSupplyDialog(HWND parent, WORD base, LPARAM fromMap) {
    setSupplyDialogBase(base);
    gSupplyDetailsVisible = supplyDetailsVisible(base) ? 1 : 0;
    gFromMap = fromMap;
    if (fromMap != 0) {
        WORD view[2] = {};
        WORD size[2] = {};
        getUDviewPos(view);
        getMapViewPixelSize(size);
        // The view origin and size come in pixels and are turned into cells by dividing by
        // kStrCellPixels.
        gSupplyDialogPos = supplyDialogPlace(base, view[0] / kStrCellPixels, view[1] / kStrCellPixels,
                                             size[0] / kStrCellPixels, size[1] / kStrCellPixels);
    }
    selectStrListBase(base);
    const INT_PTR result =
        DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kSupplyDialogTemplate), parent, supplyProc, 0);
    // DialogBoxParamA answers -1 only when the dialog could not be made, and the game is aborted
    // then. Every other ending returns 1.
    if (result == -1) abortGameOnError();
    return 1;
}

void refreshSupplyDialog(HWND dialog, int first) {
    // Calls for any other window, or after the dialog is gone, do nothing.
    if (dialog == nullptr || dialog != gSupplyWindow) return;
    if (first == 1) {
        for (const ButtonPlace& b : kButtons)
            if (HWND item = GetDlgItem(dialog, b.id)) MoveWindow(item, b.x, b.y, b.width, b.height, FALSE);
    }
    const SupplyButtons rules = supplyButtonRules(getSupplyDialogBase(), gSupplyDetailsVisible != 0);
    const std::array<std::pair<int, bool>, 7> states{{{kSupplyShips, rules.ships},
                                                      {kSupplyAircraft, rules.aircraft},
                                                      {kSupplyDivisions, rules.divisions},
                                                      {kSupplyTransports, rules.transports},
                                                      {kSupplyStockpile, rules.stockpile},
                                                      {kSupplyStatus, rules.status},
                                                      {kSupplyEmbark, rules.embark}}};
    for (const auto& [id, on] : states)
        if (HWND item = GetDlgItem(dialog, id)) EnableWindow(item, on ? TRUE : FALSE);
    showCounts(dialog);
    InvalidateRect(dialog, nullptr, FALSE);
}
