/*
 * Works out how far a fleet or squadron can go on the fuel of its subordinate troops, and runs the
 * unit settings opened from the strategic map: the division overrun dialog, the move mode and
 * speed popups, the fuel averaging dialog and the unit information panel. Both range functions
 * pass their speed type through fuelSelector and scan the troops in smallestRange.
 * openFuelAverageDialog measures the range before and after averaging, inside a game data backup
 * that the dialog's answer ends. openUnitInfoFromMap fills gInfoShown and then calls the opener
 * hook, which only setFleetInfoOpener changes. The Values reset clears gInfoShown but leaves the
 * hook.
 */
#include "strategy/unit_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/paint.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/popup_menus.h"
#include "shell/start_up_hooks.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_map_view.h"
#include "strategy/target_picking.h"
#include "strategy/troop_action_popup.h"
#include "strategy/unit_moves.h"

namespace {

// The smallest range over the troops the test picks. A test that picks subordinates only picks
// existing troops: the others are passed by at their record's status byte (when the country's
// records are all there to read), without the test's lookups.
template <typename Picks>
DWORD smallestRange(WORD country, BYTE speedType, bool lowUse, DWORD cap, bool existingOnly, Picks picks) {
    // The troop's fuel use comes from its unit type under this selector, so the speed type changes
    // every troop's rate alike.
    const WORD selector = fuelSelector(speedType);
    // Stays kUnlimitedRange when no troop is picked or every picked troop has unlimited fuel.
    DWORD best = kUnlimitedRange;
    const WORD troops = getMaxTroop(country);
    const std::span<const BYTE> block = troopBlockInRange(country);
    // The status bytes are read straight from the block only when the block covers every troop
    // record. Otherwise each troop goes to the test.
    const bool direct = existingOnly && block.size() >= std::size_t{troops} * kTroopRecordSize;
    for (WORD troop = 0; troop < troops; ++troop) {
        // A record whose status bit 0 is clear is skipped.
        if (direct && (block[std::size_t{troop} * kTroopRecordSize + troop_field::kStatus] & 0x01) == 0)
            continue;
        if (!picks(troop)) continue;
        const WORD fuel = getTDfuel(country, troop);
        // Troops with unlimited fuel do not limit the range.
        if (fuel == kUnlimitedFuel) continue;
        DWORD rate = getUDfconv(getTDnoUnit(country, troop), selector);
        // Low fuel use halves the rate, which doubles the range. A rate of 1 halves to 0, and the
        // next line lifts it back to 1 so the division below never divides by zero.
        if (lowUse) rate >>= 1;
        if (rate == 0) rate = 1;
        // The range is fuel times 10 divided by the rate, rounded up and then capped. For example,
        // fuel 25 at rate 4 gives (250 + 3) / 4 = 63. With low use the rate is 2, which gives 125.
        best = std::min(best, std::min(cap, (static_cast<DWORD>(fuel) * 10 + rate - 1) / rate));
    }
    return best;
}

constexpr int kCellPixels = kStrCellPixels;
constexpr int kMapColumns = kStrMapWidth;
constexpr int kOverrunYOffsets[4] = {44, 12, -20, -52};
constexpr int kOverrunWidth = 176;
constexpr int kOverrunHeight = 88;
constexpr int kFuelWidth = 248;
constexpr int kFuelHeight = 92;
constexpr COLORREF kNameBar = 0x021414C8;
constexpr COLORREF kLightBlue = 0x02FFC080;
constexpr int kDivisionNameBytes = 18;

constexpr std::array<const char*, 6> kMoveModes = {"通常移動", "索敵移動", "隠密移動",
                                                   "高速移動", "誘致移動", "訓練移動"};
constexpr std::array<const char*, 4> kSpeedTypes = {"全  速", "巡  航", "微  速", "停  止"};

UnitInfoShown gInfoShown{};
// Handed over as the program starts (setFleetInfoOpener): configuration, which no reset clears.
void noFleetInfo(HWND, WORD, WORD, int) {}
using FleetInfoOpener = void (*)(HWND window, WORD country, WORD number, int fleetFlag);
// The default opener does nothing, so the information panel still fills gInfoShown and redraws the
// map before any opener is set.
constinit FleetInfoOpener gFleetInfoOpenerHook = noFleetInfo;
const HookPoint kHookPoint(gFleetInfoOpenerHook, "setFleetInfoOpener");
const StateReset kStateReset(ResetStage::Values, [] { gInfoShown = {}; });

// Units of country 0 are always editable. Any other country's units are editable only while the
// override key check answers 1.
int editableFor(WORD country) {
    return country == 0 || checkOverrideKey() == 1 ? 1 : 0;
}

POINT baseCell(WORD base) {
    WORD at[2] = {};
    getBDposition(base, at);
    return {at[0], at[1]};
}

// In port a fleet or squadron holds its base in the low half of its position.
POINT moverCell(DWORD position, bool inPort) {
    if (inPort) return baseCell(LOWORD(position));
    return {LOWORD(position), HIWORD(position)};
}

POINT fleetCell(WORD country, WORD fleet) {
    DWORD position = 0;
    getFDposition(country, fleet, &position);
    return moverCell(position, checkFDstay(country, fleet) == 1);
}

POINT squadronCell(WORD country, WORD corps) {
    DWORD position = 0;
    getCpDposition(country, corps, &position);
    return moverCell(position, checkCpDstay(country, corps) == 1);
}

// The window's top-left corner in the main window's client area.
POINT offsetInMain(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    POINT p{r.left, r.top};
    if (HWND main = mainWindow()) ScreenToClient(main, &p);
    return p;
}

template <std::size_t N>
int choose(HWND window, const std::array<const char*, N>& texts, int width, POINT by) {
    // Each text is followed by a zero byte inside the string, and c_str adds one more, so the item
    // list ends with two zeros.
    std::string items;
    for (const char* text : texts) {
        items += sj(text);
        items += '\0';
    }
    // The menu opens at the given offset from the window's top-left corner, measured in the main
    // window's client area.
    const POINT at = offsetInMain(window);
    SelectMenuDesc menu{};
    menu.x = static_cast<std::int16_t>(at.x + by.x);
    menu.y = static_cast<std::int16_t>(at.y + by.y);
    menu.count = static_cast<std::int16_t>(N);
    menu.itemWidth = static_cast<std::int16_t>(width);
    menu.items = items.c_str();
    return selectMenu(window, &menu, nullptr);
}

// The popup of a unit setting: a choice other than the current value is stored; 1 when it was.
template <std::size_t N, typename Store>
int chooseSetting(HWND window, const std::array<const char*, N>& texts, int width, POINT by, int now,
                  Store store) {
    const int chosen = choose(window, texts, width, by);
    // A negative answer from the menu means nothing was chosen. Picking the current value again
    // stores nothing and also answers 0.
    if (chosen < 0 || chosen == now) return 0;
    store(chosen);
    return 1;
}

// The division itself, or every unit of the multiple selection.
template <typename Act> void forSelectedOr(WORD country, WORD division, Act act) {
    if (checkMultiSelect() != 1) {
        act(country, division);
        return;
    }
    // Walks the reference list in order and stops at the first key whose index is past the troop
    // list capacity. Keys after that one are not acted on.
    for (WORD i = 0; i < getUnitRefCount(); ++i) {
        const WORD key = getUnitRef(i);
        if (unitKeyIndex(key) >= kTroopListCapacity) break;
        act(unitKeyCountry(key), unitKeyIndex(key));
    }
}

void paintPanel(int width, int height) {
    fillRectTiled(0, 0, width, height, 0);
    drawBevelFrame(7, 7, width - 8, height - 8, kPanelDark, kPanelLight);
    fillBox(8, 8, width - 16, height - 16, kDialogPanel);
}

class OverrunDialog : public PaletteDialog {
  public:
    OverrunDialog(WORD country, WORD division) : country_(country), division_(division) {
        WORD value = 0;
        // The low byte of the overrun answer is a base number, and the value written back tells
        // night (1) from day.
        base_ = static_cast<WORD>(getTDarmyOverrun(country, division, &value) & 0xFF);
        night_ = value == 1;
        editable_ = editableFor(country) == 1;
    }

    LONG onCommand(WindowMessage& msg) override {
        const WORD id = LOWORD(msg.wParam);
        // Cancel closes with result 0. The id then fails the button test below, so nothing else
        // runs.
        if (id == IDCANCEL) closeWindow(*this, 0);
        if (id != kOverrunButtonId) return 1;
        // One button serves both steps: during the attack step it attacks, and during any other
        // step it withdraws.
        if (getUDdayStep() == kAttackStep)
            attack();
        else
            withdraw();
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        // The cell to place beside is the overrun base. Left-half cells put the dialog 32 pixels
        // to their right, right-half cells put it 184 pixels to their left, and the height follows
        // the row quarter of the view.
        const POINT at = placeBesideCell(baseCell(base_), 32, -184, kOverrunYOffsets);
        POINT screen = at;
        if (HWND main = mainWindow()) ClientToScreen(main, &screen);
        placeDialog(own, screen.x, screen.y, kOverrunWidth, kOverrunHeight, 0x03);
        HWND button = GetDlgItem(own, kOverrunButtonId);
        MoveWindow(button, 16, 52, 36, 18, FALSE);
        SetWindowTextA(button, sj(getUDdayStep() == kAttackStep ? "攻撃" : "撤退"));
        WORD at2[2] = {};
        getBDposition(base_, at2);
        // The button is disabled when the country is not editable, and also while storm weather is
        // over the base.
        EnableWindow(button, editable_ && getWeatherAt(at2) != kStormWeather ? TRUE : FALSE);
        return 1;
    }
    void paint() override {
        paintPanel(kOverrunWidth, kOverrunHeight);
        drowFlag(16, 12, country_);
        fillBox(16, 24, 144, 16, kNameBar);
        drawTextN(16 + 2, 24, reinterpret_cast<const char*>(pgetTDsName(country_, division_)), kDialogText,
                  kDivisionNameBytes);
        drawNumber(120, 24, getTDendurance(country_, division_, 0), kDialogText, 3, 0);
        drawText(144, 24, sj("人"), kDialogText);
        // The day/night label appears only when the button would attack and the player may edit
        // the division.
        if (editable_ && getUDdayStep() == kAttackStep)
            drawText(56, 52, sj(night_ ? "夜戦" : "昼戦"), kDialogText);
        drawText(128, 52, sj("練"), kLightBlue);
        if (const char* grade = getTDexpGrade(country_, division_)) drawText(144, 52, grade, kDialogText);
    }

  private:
    void attack() {
        const POINT at = offsetInMain(own);
        // A negative answer means the player dismissed the day/night choice. Nothing is ordered
        // then, and the label stays as it was.
        const int night = selectDayNightBattle(own, at.x + 32, at.y + 24);
        if (night < 0) return;
        // Every selected unit is ordered at kOverrunNoTarget with the same day or night choice,
        // and then the label is repainted to match that choice.
        forSelectedOr(country_, division_,
                      [night](WORD c, WORD t) { orderTDtoTarget(c, t, kOverrunNoTarget, night); });
        night_ = night == 1;
        InvalidateRect(own, nullptr, FALSE);
    }
    void withdraw() {
        // A division that is not on a move order goes straight to target picking without the
        // popup.
        if (getTDstrAction(country_, division_) == kActionMove) {
            RECT r{};
            GetWindowRect(own, &r);
            // The pending move goes only when the player cancels it in the popup.
            if (showTroopActionPopup(own, r.left + 48, r.top + 16, country_, division_) != kTroopActionCancel)
                return;
            // Each selected unit switches to a day or night attack on its own overrun base, which
            // is read again for that unit.
            forSelectedOr(country_, division_, [](WORD c, WORD t) {
                WORD value = 0;
                const WORD target = static_cast<WORD>(getTDarmyOverrun(c, t, &value) & 0xFF);
                setTDstrAction(c, t, value == 1 ? kActionNightAttack : kActionDayAttack);
                setTDstrActionTarget(c, t, target);
            });
        }
        setSelectedUnit(country_, division_);
        startDivisionTargetPick(2);
        resetStrMapView();
        // Result 1 tells openOverrunDialog to keep the multiple selection, so the target pick that
        // just started can use it.
        closeWindow(*this, 1);
    }

    WORD country_;
    WORD division_;
    WORD base_ = 0;
    bool night_ = false;
    bool editable_ = false;
};

class FuelAverageDialog : public PaletteDialog {
  public:
    FuelAverageDialog(DWORD before, DWORD after) : before_(before), after_(after) {}

    LONG onCommand(WindowMessage& msg) override {
        const WORD id = LOWORD(msg.wParam);
        // The OK button answers 0. Cancel, Escape and closing the window all answer 1.
        if (id == kFuelAverageOkId) closeWindow(*this, 0);
        if (id == kFuelAverageCancelId || id == IDCANCEL) closeWindow(*this, 1);
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        RECT r{};
        GetWindowRect(parent, &r);
        // The dialog's corner is placed a quarter of the parent's width and height in from the
        // parent's top-left corner.
        placeDialog(own, r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4, kFuelWidth,
                    kFuelHeight, 0x03);
        const DlgItemRow rows[] = {{kFuelAverageOkId, 112, 66, 52, 18},
                                   {kFuelAverageCancelId, 176, 66, 52, 18}};
        layoutDlgItems(own, rows, 2);
        return 1;
    }
    void paint() override {
        paintPanel(kFuelWidth, kFuelHeight);
        drawText(8, 9, sj("燃料を平均化します。"), kDialogText);
        drawText(8, 27, sj("航続距離"), kDialogText);
        drawNumber(80, 27, before_, kDialogText, 6, 0);
        drawText(128, 27, sj("浬 →"), kDialogText);
        drawNumber(176, 27, after_, kDialogText, 6, 0);
        drawText(224, 27, sj("浬"), kDialogText);
        drawText(8, 45, sj("になります。"), kDialogText);
    }

  private:
    DWORD before_;
    DWORD after_;
};

DialogTemplate overrunTemplate() {
    DialogTemplate t;
    t.id = kOverrunDialogTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.caption = sj("師団情報");
    t.width = kOverrunWidth;
    t.height = kOverrunHeight;
    t.items.push_back({"BUTTON", kOverrunButtonId, sj("攻撃"), BS_OWNERDRAW | WS_VISIBLE, 0, 16, 52, 36, 18});
    return t;
}

DialogTemplate fuelAverageTemplate() {
    DialogTemplate t;
    t.id = kFuelAverageTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = kFuelWidth;
    t.height = kFuelHeight;
    t.items.push_back(
        {"BUTTON", kFuelAverageOkId, sj("決定"), BS_OWNERDRAW | WS_VISIBLE, 0, 112, 66, 52, 18});
    t.items.push_back(
        {"BUTTON", kFuelAverageCancelId, sj("取消"), BS_OWNERDRAW | WS_VISIBLE, 0, 176, 66, 52, 18});
    return t;
}

// Both templates are registered during static initialisation, before any runDialog can ask for
// their ids.
const DialogTemplateRegistration gOverrunTemplate{overrunTemplate()};
const DialogTemplateRegistration gFuelAverageTemplate{fuelAverageTemplate()};

} // namespace

WORD fuelSelector(BYTE speedType) {
    // Speed type 2 and speed type 0 each have their own selector. Speed type 1, speed type 3 and
    // any other value share 0x4000.
    if (speedType == 2) return 0x2000;
    if (speedType == 0) return 0x8000;
    return 0x4000;
}

DWORD compFDrange(WORD country, WORD fleet) {
    // Marks the existing squadrons that belong to this fleet, so each troop's test only needs to
    // look up its corps in the marks.
    std::array<bool, kSquadronsPerPower> marked{};
    bool any = false;
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
        marked[corps] =
            checkCpDexistence(country, corps) == 1 && checkCpDsubordFor(country, corps, fleet) == 1;
        any = any || marked[corps];
    }
    // A fleet without a single subordinate squadron is never limited by fuel.
    if (!any) return kUnlimitedRange;
    return smallestRange(country, getFDtypeSpeed(country, fleet), checkFDlowFuelUse(country, fleet) == 1,
                         kUnlimitedRange, true, [&](WORD troop) {
                             if (checkTDsubord(country, troop) != 1) return false;
                             const BYTE corps = getTDnoCorps(country, troop);
                             // A troop whose corps number lies past the table is never picked.
                             return corps < kSquadronsPerPower && marked[corps];
                         });
}

DWORD compCpDrange(WORD country, WORD corps) {
    // A squadron number past the table is reported by the test for each troop, as it always was.
    return smallestRange(country, getCpDtypeSpeed(country, corps), checkCpDlowFuelUse(country, corps) == 1,
                         kSquadronRangeCap, corps < kSquadronsPerPower,
                         [&](WORD troop) { return checkTDsubordFor(country, troop, corps) == 1; });
}

// Gives a position relative to the top-left corner of the map view. The overrun dialog treats this
// as the main window's client area. The view's width and height in cells are kept at least 1, so
// the divisions below never divide by zero.
POINT placeBesideCell(POINT cell, int xLeft, int xRight, const int (&yOffsets)[4]) {
    WORD at[2] = {};
    WORD size[2] = {};
    getUDviewPos(at);
    getMapViewPixelSize(size);
    const int viewX = at[0] / kCellPixels;
    const int viewY = at[1] / kCellPixels;
    const int viewW = std::max(1, size[0] / kCellPixels);
    const int viewH = std::max(1, size[1] / kCellPixels);
    int x = cell.x;
    // A cell to the left of the view is counted one map width further on, so a view that crosses
    // the map's wrap still measures it to the right.
    if (x < viewX) x += kMapColumns;
    const int dx = (x - viewX) * kCellPixels;
    const int dy = (cell.y - viewY) * kCellPixels;
    // Picks the y offset by the quarter of the view height that holds the cell's row. For example,
    // a row 15 cells down in a 20-cell view gives 15 * 4 / 20 = 3.
    const int quarter = std::clamp((cell.y - viewY) * 4 / viewH, 0, 3);
    return {dx + (x - viewX < viewW / 2 ? xLeft : xRight), dy + yOffsets[quarter]};
}

int openOverrunDialog(HWND window, WORD country, WORD division) {
    OutputDebugStringA(
        ("division dialog: " + std::to_string(country) + " " + std::to_string(division)).c_str());
    OverrunDialog dialog(country, division);
    // A result of -1 aborts the game. A result of 0 (cancel or right click) drops the multiple
    // selection. A result of 1 keeps it for the target pick that follows.
    const LONG result = runDialog(dialog, window, kOverrunDialogTemplate);
    if (result == -1) abortGameOnError();
    if (result == 0) {
        setMultiSelect(0);
        clearUnitRefList();
    }
    return result;
}

int setFDmoveMode(HWND window, WORD country, WORD unit, int fleetFlag) {
    // A fleetFlag of 1 edits the fleet, and any other value edits the squadron with that number.
    const bool fleet = fleetFlag == 1;
    return chooseSetting(window, kMoveModes, 8, {32, 32},
                         fleet ? getFDmove(country, unit) : getCpDmove(country, unit), [&](int v) {
                             fleet ? setFDmove(country, unit, static_cast<WORD>(v))
                                   : setCpDmove(country, unit, static_cast<WORD>(v));
                         });
}

int setFDspeedType(HWND window, WORD country, WORD unit, int fleetFlag) {
    const bool fleet = fleetFlag == 1;
    return chooseSetting(window, kSpeedTypes, 6, {64, 32},
                         fleet ? getFDtypeSpeed(country, unit) : getCpDtypeSpeed(country, unit), [&](int v) {
                             fleet ? setFDtypeSpeed(country, unit, static_cast<BYTE>(v))
                                   : setCpDtypeSpeed(country, unit, static_cast<BYTE>(v));
                         });
}

int openFuelAverageDialog(HWND window, WORD country, WORD unit, int fleetFlag) {
    // The range is measured once before averaging and once after it, so the dialog can show both
    // figures.
    auto range = [&] { return fleetFlag == 1 ? compFDrange(country, unit) : compCpDrange(country, unit); };
    const DWORD before = range();
    // The averaging runs inside a backup of the country's game data. endBackupGameData gets 0 when
    // the player confirmed with OK and 1 otherwise.
    backupGameData(country);
    averageFDfuel(country, unit, fleetFlag == 1 ? 1 : 0);
    FuelAverageDialog dialog(before, range());
    const LONG result = runDialog(dialog, window, kFuelAverageTemplate);
    if (result == -1) abortGameOnError();
    endBackupGameData(country, result == 0 ? 0 : 1);
    return result == 0 ? 0 : 1;
}

int openUnitInfoFromMap(HWND window, WORD country, WORD number, int fleetFlag, LPARAM place) {
    // Every field starts from zero on each opening, so the position stays zero unless place is 1.
    gInfoShown = {};
    // Uses the same editing rule as editableFor.
    gInfoShown.editable = country == 0 || checkOverrideKey() == 1 ? 1 : 0;
    const POINT cell = fleetFlag == 1 ? fleetCell(country, number) : squadronCell(country, number);
    WORD at[2] = {static_cast<WORD>(cell.x), static_cast<WORD>(cell.y)};
    gInfoShown.weather = getWeatherAt(at);
    if (place == 1) gInfoShown.place = placeBesideCell(cell, kInfoPlaceLeft, kInfoPlaceRight, kInfoYOffsets);
    std::array<WORD, kTroopListCapacity> keys{};
    // The strength adds up the counts of the troops under the fleet or squadron, and then the air
    // units at the same place.
    const int count = fleetFlag == 1 ? getTDlistOfFleet(country, number, keys, 0)
                                     : getTDlistSubordFor(country, number, keys, 0);
    for (int i = 0; i < count; ++i)
        gInfoShown.strength += getTDnum(country, unitKeyIndex(keys[static_cast<std::size_t>(i)]));
    const int air = getTDlistAirAtPlace(country, number, fleetFlag == 1 ? 1 : 0, keys);
    for (int i = 0; i < air; ++i)
        gInfoShown.strength += getTDnum(country, unitKeyIndex(keys[static_cast<std::size_t>(i)]));
    std::array<BYTE, 6> kinds{};
    // The ship figure is the sum of all six kind counts.
    countTDkinds(country, number, fleetFlag == 1 ? 1 : 0, kinds);
    for (BYTE n : kinds)
        gInfoShown.ships += n;
    // The hook runs only after gInfoShown is complete, so the opener can read it through
    // getUnitInfoShown.
    gFleetInfoOpenerHook(window, country, number, fleetFlag);
    redrawStrMap(0);
    if (HWND main = mainWindow()) InvalidateRect(main, nullptr, FALSE);
    return 1;
}

void openFDinfoFromMap(HWND window, WORD key, LPARAM place) {
    openUnitInfoFromMap(window, unitKeyCountry(key), unitKeyIndex(key), 1, place);
}

void openCpDinfoFromMap(HWND window, WORD key, LPARAM place) {
    openUnitInfoFromMap(window, unitKeyCountry(key), unitKeyIndex(key), 0, place);
}

const UnitInfoShown& getUnitInfoShown() {
    return gInfoShown;
}

void setFleetInfoOpener(void (*open)(HWND window, WORD country, WORD number, int fleetFlag)) {
    gFleetInfoOpenerHook = open;
}
