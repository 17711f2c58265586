/*
 * Runs a modal unit-selection list for fleets, divisions and air units, together with the front
 * ends that fill it. A front end sets the shared settings (layout, title, mode flags) and builds a
 * list of unit keys, then calls runUnitSelectDialog. initDialog hides, greys and relabels buttons
 * from those settings and sizes the dialog. Clicks and drags tick rows through clickUnitSelRow and
 * tickRow, which may refuse with a notice. An order button copies the ticked keys into the
 * caller's result buffer and closes with their count. Air lists can switch between unit rows and
 * rows grouped by type (gGroups), and each switch reruns the dialog.
 */
#include "command/unit_selection_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "command/option_armaments.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/owner_draw_button.h"
#include "shell/shared_bitmaps.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/selection_handlers.h"
#include "strategy/strategic_map_view.h"
#include "strategy/target_picking.h"
#include "strategy/troop_action_popup.h"
#include "tactics/air_sortie.h"

namespace {

// Client sizes by layout, before the height cuts.
struct BaseSize {
    int width;
    int height;
};
// Indexed by gSettings.layout, clamped to the last entry in initDialog; the dialog template is
// built at the first entry's size.
constexpr std::array<BaseSize, 3> kBaseSizes = {{{584, 200}, {176, 200}, {240, 200}}};
// Each cut takes 22 pixels off the client height: air and division layouts lose one, and a list
// with no fleet orders that is neither a cell list nor a take-off list loses another. Example: an
// air list without fleet orders, cell or sortie mode opens 200-22-22=156 high.
constexpr int kHeightCut = 22;
constexpr int kButtonWidth = 52;
constexpr int kButtonHeight = 18;
constexpr int kListLeft = 8;
constexpr int kListTop = 8;
// clickUnitSelRow treats any y below this pixel row as outside the list.
constexpr int kListBottom = kListTop + kUnitSelectRows * kUnitSelectRowHeight - 1; // 151
// Passed as the page step to requestedScrollPosition in onScroll.
constexpr int kScrollPage = 4;
constexpr int kRowButtonSize = 16;

constexpr COLORREF kTickedRow = 0x0233CCFF;
constexpr COLORREF kPlainRow = 0x00800000;
constexpr COLORREF kListPanel = 0x02800000;
constexpr COLORREF kBusy = 0x00FF8000;
constexpr COLORREF kDeckDamaged = 0x021414C8;
constexpr COLORREF kFleetText = 0x00FFFF00;
constexpr COLORREF kFleetRepair = 0x000000FF;
constexpr COLORREF kSquadronRepair = 0x00000080;
constexpr COLORREF kLabelOrange = 0x0233CCFF;

constexpr BYTE kDeckDamage = 0x10;
// A carrier value selectAirSortieUnits treats as units waiting at a base: it picks the waiting
// title and leaves carrierMode off.
constexpr WORD kWaitingAtBase = 2040;
constexpr WORD kAirUnitType = 4; // troop type: stationed at a base

// The module's settings and, while the dialog is open, its row ticks, scroll position and drag.
struct OpenState {
    // One byte per list row, sized to the full list capacity in initDialog; nonzero means ticked.
    std::vector<BYTE> ticks;
    // List index of the row drawn at the top, kept between 0 and count minus the visible rows by
    // onScroll.
    int scroll = 0;
    bool dragging = false;
    // Row under the cursor at the last drag step, so that a move toggles only on entering a
    // different row; -1 outside the list.
    int lastRow = -1;
    int width = 0; // the layout's base width
    // Set by initDialog and cleared on destroy; clickUnitSelRow answers -1 while it is null.
    HWND dialog = nullptr;
};

// The grouped view's tables, by unit type, and the list they were made from.
struct Groups {
    // Sum of getTDnum over the counted units of each type.
    std::array<WORD, kUnitTypeCount> total{};
    // Number of counted units of each type.
    std::array<WORD, kUnitTypeCount> units{};
    // Slot of the last counted unit of each type, replaced when the group's row button picks a new
    // one.
    std::array<BYTE, kUnitTypeCount> slot{};
    // Keys the groups were made from; the group row button walks them to change each unit's load.
    std::vector<WORD> source;
};

UnitSelectSettings gSettings;
OpenState gOpen;
Groups gGroups;
// Where the next run opens, in the main window's client area.
POINT gRunAt{};
// The fleet list's enable flags, one a row, while a front end runs it (all rows enabled without).
const BYTE* gEnabled = nullptr;
// At the Windows reset stage the open state is emptied, as destroyDialog does.
const StateReset kWindowsReset(ResetStage::Windows, [] { gOpen = OpenState{}; });
// The lists' base: the supply dialog's.
WORD gSupplyBase = kMaxBases;
const StateReset kValuesReset(ResetStage::Values, [] {
    gSupplyBase = kMaxBases;
    gSettings = UnitSelectSettings{};
    gGroups = Groups{};
    gRunAt = POINT{};
    gEnabled = nullptr;
});

WORD keyCountry(WORD key) {
    return unitKeyCountry(key);
}
WORD keyIndex(WORD key) {
    return unitKeyIndex(key);
}
bool isSquadronKey(WORD key) {
    return (key & kSquadronKeyMark) != 0;
}
// The low byte of a fleet or squadron key, used as the record number by the fleet checks and
// drawing.
WORD keyNumber(WORD key) {
    return static_cast<WORD>(key & 0xFF);
}

// Callers convert their text with sj before passing it.
void notice(const char* text) {
    NoticeDesc desc{-1, -1, 0, text, kPaletteWhite, kDialogPanel, 1};
    showNotice(mainWindow(), &desc);
}

// False while the air list shows one row per unit type instead of one per unit.
bool ungrouped() {
    return gSettings.grouped == 0;
}

// The carrier's deck (damage bit 0x10) stops its aircraft; a unit aboard nothing has no carrier.
bool carrierDeckDamaged(WORD country, WORD troop) {
    const WORD carrier = getTDnoCarrier(country, troop);
    // 0 means aboard nothing, and values above 0x7FFF also count as no carrier. Otherwise the
    // carrier number is one-based, so carrier 5 is troop record 4.
    if (carrier == 0 || carrier > 0x7FFF) return false;
    return checkTDstatusDamage(country, static_cast<WORD>(carrier - 1), kDeckDamage) != 0;
}

bool badWeather() {
    // Only weather values 0 and 1 count as good; any other refuses a sortie silently and colours
    // sortie rows busy.
    const BYTE w = getUDweather();
    return w != 0 && w != 1;
}

// Whether a unit under command of the fleet list may not be ticked: the notice to give, or null
// for a silent refusal; false when it may be ticked.
struct Refusal {
    bool refused = false;
    const char* text = nullptr;
    const char* second = nullptr; // a two-line notice
    // Filled into the second line's %u.
    WORD days = 0;
};

Refusal fleetRowRefusal(WORD key) {
    const WORD country = keyCountry(key);
    // A row of another country is refused silently unless checkOverrideKey is set.
    if (country != 0 && checkOverrideKey() == 0) return {true};
    const WORD number = keyNumber(key);
    if (isSquadronKey(key)) {
        // A squadron key whose number equals kNoFormationKey has no record and is refused
        // silently.
        if (number == kNoFormationKey) return {true};
        // A squadron not under command may be ticked. One under command is refused with a notice
        // chosen by its status: bit 4 gives 補給中, bit 64 gives 航空機合流中, and anything else gives
        // 修理／改装中 with the days from checkFDneedRepairRemodel (last argument 0).
        if (checkCpDcommand(country, number) != 1) return {};
        const BYTE status = getCpDstatus(country, number);
        if ((status & 4) != 0) return {true, "補給中"};
        if ((status & 64) != 0) return {true, "航空機合流中"};
        return {true, "修理／改装中", "終了まで%u日", checkFDneedRepairRemodel(country, number, 0)};
    }
    // The new-fleet entry is never refused here.
    if (key == kNoFormationKey) return {};
    if (checkFDcommand(country, number) != 1) return {};
    // Fleets use other status bits than squadrons: 16 for 補給中 and 2 for 航空機合流中. The repair-day
    // query gets 1 instead of 0.
    const BYTE status = getFDstatus(country, number);
    if ((status & 16) != 0) return {true, "補給中"};
    if ((status & 2) != 0) return {true, "航空機合流中"};
    return {true, "修理／改装中", "終了まで%u日", checkFDneedRepairRemodel(country, number, 1)};
}

// A silent refusal shows nothing. For a two-line refusal, the format line goes through sj before
// the days are put in. The first line is held in a std::string so the pointer given to showNotice2
// stays valid through the call.
void showRefusal(const Refusal& r) {
    if (r.text == nullptr) return;
    if (r.second == nullptr) {
        notice(sj(r.text));
        return;
    }
    const std::string first = sj(r.text);
    char second[48];
    std::snprintf(second, sizeof second, sj(r.second), static_cast<unsigned>(r.days));
    Notice2Desc desc{-1, -1, 0, first.c_str(), second, kPaletteWhite, kDialogPanel, 1};
    showNotice2(mainWindow(), &desc);
}

// The take-off list's checks that refuse silently or with a notice (a question comes apart).
Refusal sortieRefusal(WORD country, WORD troop) {
    // Bad weather refuses without a notice.
    if (badWeather()) return {true};
    if (checkTDsupply(country, troop) != 0) return {true, "補給中です"};
    if (checkTDchangePack(country, troop) != 0) return {true, "兵装交換中です"};
    return {};
}

// Strategic actions only matter on strategic lists, that is, outside cell mode and sortie mode.
bool strategicActionMatters() {
    return gSettings.cellMode == 0 && gSettings.sortieMode == 0;
}

// Whether 全選択 ticks the entry: the checks of a click, all silent.
bool eligibleForAll(WORD key) {
    if (gSettings.layout == kUnitSelFleetLayout) return !fleetRowRefusal(key).refused;
    // Grouped rows are unit types, not unit keys, so each one is eligible.
    if (!ungrouped()) return true;
    const WORD country = keyCountry(key);
    const WORD troop = keyIndex(key);
    // These are the tests tickRow makes. A unit with a pending strategic action or take-off, which
    // tickRow would ask about, is simply left unticked.
    if (country != 0 && checkOverrideKey() == 0) return false;
    if (strategicActionMatters() && getTDstrAction(country, troop) != 0) return false;
    if (gSettings.sortieMode == 1 &&
        (sortieRefusal(country, troop).refused || checkTDfTakeoff(country, troop) != 0))
        return false;
    if (gSettings.carrierMode == 1 && carrierDeckDamaged(country, troop)) return false;
    return true;
}

// Short names of a record's fixed-width name field.
std::string fieldText(const BYTE* field, std::size_t bytes) {
    if (field == nullptr) return {};
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, bytes));
}

// Keeps its list state in gOpen and gSettings rather than in members; clickUnitSelRow and
// isUnitSelRowTicked read it there.
class UnitSelectDialog : public PaletteDialog {
  public:
    LONG onCommand(WindowMessage& msg) override;
    // A close from the frame reports command 0 and 0 ticked units, which runUnitSelectDialog hands
    // back unchanged.
    LONG onClose(WindowMessage&) override {
        gSettings.command = 0;
        closeWindow(*this, 0);
        return 1;
    }
    LONG onLButtonDown(WindowMessage& msg) override;
    // A release anywhere ends the drag.
    LONG onLButtonUp(WindowMessage&) override {
        gOpen.dragging = false;
        return 1;
    }
    LONG onMouse(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;
    LONG onDrawItem(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void destroyDialog() override;
    void paint() override;

  private:
    void finish(int command);
    void selectAll();
    void rowButton(int index);
    // Face of the row buttons, acquired in initDialog; destroyDialog releases it only when it was
    // acquired.
    HBITMAP rowFaces_ = nullptr;
};

void hide(HWND dialog, int id) {
    ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
}
void disable(HWND dialog, int id) {
    EnableWindow(GetDlgItem(dialog, id), FALSE);
}
void label(HWND dialog, int id, const char* text) {
    SetDlgItemTextA(dialog, id, sj(text));
}

// Invalidates the whole client without erasing and paints it at once.
void redrawRows(HWND dialog) {
    InvalidateRect(dialog, nullptr, FALSE);
    UpdateWindow(dialog);
}

// The opening steps, in order.
LONG UnitSelectDialog::initDialog(WindowMessage&) {
    HWND d = own;
    const UnitSelectSettings& s = gSettings;
    // Day step 3 greys the fleet orders and relabels the division and air move buttons 出撃.
    const bool step3 = getUDdayStep() == 3;
    // Drops ticks and scroll from any earlier run; setting gOpen.dialog marks the dialog open for
    // clickUnitSelRow.
    gOpen = OpenState{};
    gOpen.dialog = d;
    rowFaces_ = acquireSharedBitmap(kRowButtonsBitmap);
    SetWindowTextA(d, s.title.c_str());
    hide(d, kUnitSelectDecide);
    hide(d, kUnitSelectCancel);
    // On day step 3 the fleet list greys 全選択 and every port order.
    if (s.layout == kUnitSelFleetLayout && step3)
        for (int id : {kUnitSelectAll, kUnitSelectLeavePort, kUnitSelectOrganize, kUnitSelectSupply,
                       kUnitSelectRepair, kUnitSelectRefit})
            disable(d, id);
    if (s.layout == kUnitSelFleetLayout)
        for (int id : {kUnitSelectMove, kUnitSelectCover, kUnitSelectScout})
            hide(d, id);
    if (s.layout == kUnitSelDivisionLayout) {
        for (int id : {kUnitSelectMove, kUnitSelectCover, kUnitSelectScout, kUnitSelectSupply,
                       kUnitSelectRepair, kUnitSelectRefit})
            hide(d, id);
        disable(d, kUnitSelectLeavePort);
        label(d, kUnitSelectOrganize, step3 ? "出撃" : "移動");
    }
    if (s.layout == kUnitSelAirLayout) {
        disable(d, kUnitSelectLeavePort);
        disable(d, kUnitSelectOrganize);
        for (int id : {kUnitSelectSupply, kUnitSelectRepair, kUnitSelectRefit})
            hide(d, id);
        label(d, kUnitSelectGather, s.grouped != 0 ? "解散" : "集合");
        label(d, kUnitSelectMove, step3 ? "出撃" : "移動");
        // On day step 3 or in the take-off list, 直援 and 索敵 are greyed and only 移動/出撃 stays active
        // among the air orders.
        if (step3 || s.sortieMode == 1) {
            disable(d, kUnitSelectCover);
            disable(d, kUnitSelectScout);
        }
        // Take-off and cell lists always say 出撃, whatever the day step.
        if (s.sortieMode == 1 || s.cellMode == 1) label(d, kUnitSelectMove, "出撃");
    } else {
        // Only the air layout keeps 集合, which switches between unit rows and type rows.
        hide(d, kUnitSelectGather);
    }
    // Repair and refit need either the dock status bit or a port stay at the supply dialog's base.
    if (s.layout == kUnitSelFleetLayout) {
        const WORD base = getSupplyDialogBase();
        if ((getBDstatus(base) & kBaseStatusDock) == 0 && checkBDstayPort(base) == 0) {
            disable(d, kUnitSelectRefit);
            disable(d, kUnitSelectRepair);
        }
    }
    // Lists without fleet orders: the take-off list only loses the port row. The others also grey
    // 出港. Outside cell mode they hide 移動, 直援 and 索敵 and grey 全選択; in cell mode 移動 stays.
    if (s.fleetOrderMode == 0) {
        if (s.layout == kUnitSelAirLayout && s.sortieMode == 1) {
            for (int id : {kUnitSelectSupply, kUnitSelectRefit, kUnitSelectRepair})
                hide(d, id);
        } else {
            disable(d, kUnitSelectLeavePort);
            for (int id : {kUnitSelectSupply, kUnitSelectRepair, kUnitSelectRefit})
                hide(d, id);
            if (s.cellMode == 1) {
                disable(d, kUnitSelectCover);
                disable(d, kUnitSelectScout);
            } else {
                for (int id : {kUnitSelectMove, kUnitSelectCover, kUnitSelectScout})
                    hide(d, id);
                disable(d, kUnitSelectAll);
            }
        }
    }
    // A list headed by another country's unit, without the override, greys 直援 and 索敵, and also 移動
    // in the unit view.
    if (s.count > 0 && keyCountry(s.list[0]) != 0 && checkOverrideKey() == 0) {
        if (s.grouped == 0) disable(d, kUnitSelectMove);
        disable(d, kUnitSelectCover);
        disable(d, kUnitSelectScout);
    }
    // groupCount comes from the trial grouping in selectAirCorps; with no groups 集合 is greyed.
    if (s.groupCount == 0) disable(d, kUnitSelectGather);
    // Row buttons belong to the air layout only and are greyed in cell mode.
    for (int i = 0; i < kUnitSelectRowButtons; ++i) {
        if (s.layout != kUnitSelAirLayout) hide(d, kUnitSelectRowButton + i);
        if (s.cellMode == 1) disable(d, kUnitSelectRowButton + i);
    }
    if (s.layout == kUnitSelDivisionLayout && s.sortieMode == 1) {
        label(d, kUnitSelectCancel, "確認");
        hide(d, kUnitSelectDecide);
        disable(d, kUnitSelectAll);
    }

    // Size and place, then the controls from the layout's base size.
    const BaseSize base = kBaseSizes[std::min<std::size_t>(s.layout, kBaseSizes.size() - 1)];
    int height = base.height;
    if (s.layout == kUnitSelAirLayout || s.layout == kUnitSelDivisionLayout) height -= kHeightCut;
    const bool takeOffList = s.layout == kUnitSelAirLayout && s.sortieMode == 1;
    if (s.fleetOrderMode == 0 && s.cellMode != 1 && !takeOffList) height -= kHeightCut;
    gOpen.width = base.width;
    // Sized to the full capacity, which runUnitSelectDialog clamps count to, so every row index
    // below count is valid.
    gOpen.ticks.assign(kUnitSelectListCapacity, 0);
    POINT at = gRunAt;
    // gRunAt is in main-window client coordinates and becomes screen coordinates here; it is used
    // as is when there is no main window.
    if (HWND main = mainWindow()) ClientToScreen(main, &at);
    placeDialog(d, at.x, at.y, base.width, height, 0x01 | 0x02 | 0x10);
    const int w = base.width;
    // Controls are placed from the uncut base height, so after a cut the bottom row at h-22 falls
    // below the client area.
    const int h = base.height;
    // Each x is an offset from the right edge of the base width, so one table serves every layout.
    std::vector<DlgItemRow> rows = {
        {kUnitSelectScrollBar, w - 24, 8, 16, 144},
        {kUnitSelectMove, w - 576, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectCover, w - 520, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectScout, w - 464, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectGather, w - 224, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectAll, w - 168, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectLeavePort, w - 112, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectDecide, w - 112, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectOrganize, w - 56, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectCancel, w - 56, h - 44, kButtonWidth, kButtonHeight},
        {kUnitSelectSupply, w - 168, h - 22, kButtonWidth, kButtonHeight},
        {kUnitSelectRepair, w - 112, h - 22, kButtonWidth, kButtonHeight},
        {kUnitSelectRefit, w - 56, h - 22, kButtonWidth, kButtonHeight},
    };
    // One button per visible row, 1 pixel below the row's top, ending where the scroll bar begins
    // at w-24.
    for (int i = 0; i < kUnitSelectRowButtons; ++i)
        rows.push_back(
            {kUnitSelectRowButton + i, w - 40, 9 + kUnitSelectRowHeight * i, kRowButtonSize, kRowButtonSize});
    layoutDlgItems(d, rows.data(), static_cast<int>(rows.size()));
    HWND bar = GetDlgItem(d, kUnitSelectScrollBar);
    // The range runs from 0 to count minus the visible rows; a list no longer than the visible
    // rows gets 0..0.
    SetScrollRange(bar, SB_CTL, 0, std::max(0, s.count - kUnitSelectRows), FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    return 1;
}

// Clearing gOpen makes clickUnitSelRow see the dialog as closed.
void UnitSelectDialog::destroyDialog() {
    if (rowFaces_ != nullptr) releaseSharedBitmap(kRowButtonsBitmap);
    rowFaces_ = nullptr;
    gOpen = OpenState{};
}

// ---- painting ----

COLORREF troopColour(WORD country, WORD troop) {
    COLORREF colour = kPaletteWhite;
    if (strategicActionMatters() && getTDstrAction(country, troop) != 0) colour = kBusy;
    if (gSettings.sortieMode == 1 && (badWeather() || checkTDtakeoff(country, troop) == 0)) colour = kBusy;
    if (gSettings.carrierMode == 1 && carrierDeckDamaged(country, troop)) colour = kDeckDamaged;
    return colour;
}

// Fixed columns from x=8 to 416: flag, group name, unit name, count with 機, 練 with the experience
// grade, then getTDgunHeadName's label.
void drawAirRow(int y, WORD key) {
    const WORD country = keyCountry(key);
    const WORD troop = keyIndex(key);
    const COLORREF colour = troopColour(country, troop);
    drowFlag(8, y + 3, country);
    char group[kAirCorpsNameSize] = {};
    // A type-4 unit is named after the corps record getTDnoCorps gives, with kMaxCountries as
    // country. A carried unit is named after its one-based carrier, as in carrierDeckDamaged. A
    // unit with neither gets an empty name.
    if (getTDtype(country, troop) == kAirUnitType) {
        makeAirCorpsName(kMaxCountries, getTDnoCorps(country, troop), group);
    } else {
        const WORD carrier = getTDnoCarrier(country, troop);
        if (carrier != 0 && carrier <= 0x7FFF)
            makeAirCorpsName(country, static_cast<WORD>(carrier - 1), group);
    }
    drawText(24, y + 1, group, colour);
    drawTextN(168, y + 1, reinterpret_cast<const char*>(pgetTDsName(country, troop)), colour,
              static_cast<int>(kUnitNameSize));
    drawNumber(328, y + 1, getTDnum(country, troop), colour, 3, 0);
    drawText(352, y + 1, sj("機"), colour);
    drawText(376, y + 1, sj("練"), colour);
    drawText(392, y + 1, getTDexpGrade(country, troop), colour);
    drawText(416, y + 1, getTDgunHeadName(country, troop), colour);
}

// Here the key is a unit type, not a unit key, so counts come from gGroups. A type beyond the
// table draws only the flag.
void drawGroupRow(int y, WORD type) {
    drowFlag(8, y + 3, gSettings.groupCountry);
    if (type >= kUnitTypeCount) return;
    drawTextN(112, y + 1, reinterpret_cast<const char*>(pgetUDsName(type)), kPaletteWhite,
              static_cast<int>(kUnitNameSize));
    drawNumber(280, y + 1, gGroups.total[type], kPaletteWhite, 4, 0);
    drawText(312, y + 1, sj("機"), kPaletteWhite);
    drowUnitMark(336, y + 1, static_cast<WORD>(0x8000 | getUDnoMark(type)));
    drawText(368, y + 1, sj("×"), kPaletteWhite);
    drawNumber(384, y + 1, gGroups.units[type], kPaletteWhite, 3, 0);
    const BYTE slot = gGroups.slot[type];
    // Slot 0, or an armament number of 0, shows なし; otherwise the number is one-based into
    // getWDsName.
    const WORD armament = slot == 0 ? 0 : getUDwpNo(type, slot);
    if (armament == 0) {
        drawText(416, y + 1, sj("なし"), kPaletteWhite);
        return;
    }
    char name[kArmamentNameBufferSize] = {};
    getWDsName(static_cast<WORD>(armament - 1), name);
    drawText(416, y + 1, name, kPaletteWhite);
}

// A squadron is busy under command and repair colour when it needs repair; the later test wins. A
// fleet starts in kFleetText with the same two overrides. A row the enable table turns off always
// draws kLabelOrange.
void drawFleetRow(int y, WORD key, bool enabled) {
    const WORD country = keyCountry(key);
    const WORD number = keyNumber(key);
    drowFlag(8, y + 3, country);
    COLORREF colour = kPaletteWhite;
    std::string name;
    if (key == kNoFormationKey) {
        name = sj("新規艦隊");
    } else if (isSquadronKey(key)) {
        if (checkCpDcommand(country, number) == 1) colour = kBusy;
        if (checkCpDneedRepair(country, number) == 1) colour = kSquadronRepair;
        char text[kCorpsNameSize + 1] = {};
        getCpDsName(country, number, text);
        name = text;
    } else {
        colour = kFleetText;
        if (checkFDcommand(country, number) == 1) colour = kBusy;
        if (checkFDneedRepair(country, number) == 1) colour = kFleetRepair;
        name = fieldText(pgetFDsName(country, number), kFleetNameBytes);
    }
    if (!enabled) colour = kLabelOrange;
    drawText(24, y + 1, name.c_str(), colour);
}

void drawDivisionRow(int y, WORD key) {
    const WORD country = keyCountry(key);
    const WORD troop = keyIndex(key);
    const COLORREF colour = troopColour(country, troop);
    drowFlag(8, y + 3, country);
    drawTextN(32, y + 1, reinterpret_cast<const char*>(pgetTDsName(country, troop)), colour, 12);
    drawNumber(136, y + 1, getTDendurance(country, troop, 0), colour, 3, 0);
    drawText(160, y + 1, sj("人"), colour);
    drawText(184, y + 1, sj("練"), colour);
    drawText(200, y + 1, getTDexpGrade(country, troop), colour);
}

void UnitSelectDialog::paint() {
    RECT client{};
    GetClientRect(own, &client);
    const int width = client.right;
    // Air rows leave 48 pixels at the right for the row buttons and scroll bar; the others leave
    // 32 for the scroll bar.
    const int rowWidth = width - (gSettings.layout == kUnitSelAirLayout ? 48 : 32);
    fillWinBack(0, 0, client.right, client.bottom);
    drawBevelFrame(kListLeft - 1, kListTop - 1, kListLeft + rowWidth, kListBottom + 1, kPanelDark,
                   kPanelLight);
    fillBox(kListLeft, kListTop, rowWidth, kUnitSelectRows * kUnitSelectRowHeight, kListPanel);
    for (int i = 0; i < kUnitSelectRows; ++i) {
        const int row = gOpen.scroll + i;
        // Visible rows past the list's end keep the panel colour.
        if (row >= gSettings.count) break;
        const int y = kListTop + kUnitSelectRowHeight * i;
        const bool ticked = gOpen.ticks[static_cast<std::size_t>(row)] != 0;
        fillBox(kListLeft, y, rowWidth, kUnitSelectRowHeight, ticked ? kTickedRow : kPlainRow);
        drawLine(kListLeft, y + kUnitSelectRowHeight - 1, kListLeft + rowWidth - 1,
                 y + kUnitSelectRowHeight - 1, kRowRule);
        const WORD key = gSettings.list[row];
        switch (gSettings.layout) {
        case kUnitSelAirLayout:
            if (ungrouped())
                drawAirRow(y, key);
            else
                drawGroupRow(y, key);
            break;
        case kUnitSelFleetLayout:
            // Without an enable table every fleet row draws enabled.
            drawFleetRow(y, key, gEnabled == nullptr || gEnabled[row] != 0);
            break;
        default:
            drawDivisionRow(y, key);
            break;
        }
    }
}

LONG UnitSelectDialog::onDrawItem(WindowMessage& msg) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
    const int id = item == nullptr ? 0 : static_cast<int>(item->CtlID);
    // Only row buttons with a loaded face are drawn here; the rest go to PaletteDialog.
    if (id >= kUnitSelectRowButton && id < kUnitSelectRowButton + kUnitSelectRowButtons &&
        rowFaces_ != nullptr) {
        drawBitmapButton(item, rowFaces_, 0, 0, kRowButtonSize, 0, kRowButtonSize, kRowButtonSize);
        return 1;
    }
    return PaletteDialog::onDrawItem(msg);
}

// ---- ticking ----

// A refusal's notice or question: shown on a click, not while dragging.
int refuse(int row, const Refusal& r) {
    // Answers the row for a silent refusal or during a drag, so a drag goes on. After a notice it
    // answers -1, which keeps a click from starting a drag.
    if (r.text == nullptr) return row;
    if (gOpen.dragging) return row;
    showRefusal(r);
    return -1;
}

// Tests in order, and any of them may end without toggling: fleet refusal, another country without
// the override, a pending strategic action (offered for cancelling), sortie refusal, a pending
// take-off (offered for cancelling), a damaged carrier deck. Answers the row, or -1 after a popup
// or question.
int tickRow(HWND dialog, int row) {
    const WORD key = gSettings.list[row];
    const WORD country = keyCountry(key);
    const WORD troop = keyIndex(key);
    if (gSettings.layout == kUnitSelFleetLayout) {
        const Refusal r = fleetRowRefusal(key);
        if (r.refused) return refuse(row, r);
    }
    if (ungrouped()) {
        // Silent here: the row is answered so a drag carries on over it.
        if (country != 0 && checkOverrideKey() == 0) return row;
        if (gSettings.layout != kUnitSelFleetLayout && strategicActionMatters() &&
            getTDstrAction(country, troop) != 0) {
            if (gOpen.dragging) return row;
            // Cancelling the action in the popup also unticks the row.
            if (showTroopActionPopup(dialog, 0, 0, country, troop) == kTroopActionCancel) {
                setTDstrAction(country, troop, 0);
                setTDstrActionTarget(country, troop, 0);
                gOpen.ticks[static_cast<std::size_t>(row)] = 0;
                redrawRows(dialog);
            }
            return -1;
        }
    }
    if (ungrouped() && gSettings.sortieMode == 1) {
        const Refusal r = sortieRefusal(country, troop);
        if (r.refused) return refuse(row, r);
        if (checkTDfTakeoff(country, troop) != 0) {
            if (gOpen.dragging) return row;
            YesNoDesc ask{-1, -1, 0, sj("出撃を中止しますか"), kPaletteWhite, kDialogPanel};
            // A yes cancels the take-off but leaves the tick as it was.
            if (confirmYesNo(mainWindow(), &ask) == 1) {
                cancelTDtakeoff(country, troop);
                redrawRows(dialog);
            }
            return -1;
        }
    }
    if (ungrouped() && gSettings.carrierMode == 1 && carrierDeckDamaged(country, troop)) return row;
    BYTE& tick = gOpen.ticks[static_cast<std::size_t>(row)];
    // A toggle, so dragging over a ticked row unticks it.
    tick = tick != 0 ? 0 : 1;
    redrawRows(dialog);
    return row;
}

LONG UnitSelectDialog::onLButtonDown(WindowMessage& msg) {
    // The coordinates are the signed 16-bit halves of lParam.
    const int x = static_cast<short>(LOWORD(static_cast<DWORD>(msg.lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<DWORD>(msg.lParam)));
    const int row = clickUnitSelRow(own, x, y, true);
    // A row past the list's end also starts a drag, because clickUnitSelRow answers such a row
    // unchanged.
    if (row >= 0) {
        gOpen.dragging = true;
        gOpen.lastRow = row;
    }
    return 1;
}

LONG UnitSelectDialog::onMouse(WindowMessage& msg) {
    // wParam must equal MK_LBUTTON exactly, so moves made with Shift or Ctrl held are ignored.
    if (msg.message != WM_MOUSEMOVE || !gOpen.dragging || msg.wParam != MK_LBUTTON) return 0;
    const int x = static_cast<short>(LOWORD(static_cast<DWORD>(msg.lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<DWORD>(msg.lParam)));
    // Outside the list this answers -1 and lastRow becomes -1, so coming back onto the same row
    // toggles it again.
    const int row = clickUnitSelRow(own, x, y, false);
    if (row != gOpen.lastRow) {
        gOpen.lastRow = row;
        clickUnitSelRow(own, x, y, true);
    }
    return 1;
}

void UnitSelectDialog::selectAll() {
    const int n = gSettings.count;
    // Acts as a toggle for the whole list. If any row is ticked, all are cleared; otherwise each
    // row eligibleForAll accepts is ticked. Example: ticks 0,1,0 become 0,0,0; ticks 0,0,0 become
    // 1 on each eligible row.
    const bool any = std::any_of(gOpen.ticks.begin(), gOpen.ticks.begin() + n, [](BYTE t) { return t != 0; });
    for (int i = 0; i < n; ++i)
        gOpen.ticks[static_cast<std::size_t>(i)] = !any && eligibleForAll(gSettings.list[i]) ? 1 : 0;
    redrawRows(own);
}

// The per-row armament button. In the unit view, a pending strategic action must first be
// cancelled in the popup; then only a country-0 unit opens its armament menu. In the grouped view,
// the chosen slot goes to every source unit of the row's type. In sortie mode the row is unticked
// afterwards.
void UnitSelectDialog::rowButton(int index) {
    const int row = gOpen.scroll + index;
    if (row >= gSettings.count) return;
    const WORD key = gSettings.list[row];
    if (ungrouped()) {
        const WORD country = keyCountry(key);
        const WORD troop = keyIndex(key);
        bool open = true;
        if (getTDstrAction(country, troop) != 0) {
            open = showTroopActionPopup(own, 0, 0, country, troop) == kTroopActionCancel;
            if (open) {
                setTDstrAction(country, troop, 0);
                setTDstrActionTarget(country, troop, 0);
            }
        }
        if (open && country == 0) {
            const int chosen = selectOptionArmament(own, 0, 0, country, troop);
            // In a battle a unit being supplied or taking off keeps its load.
            if (chosen >= 0 && (chosen & kArmamentInUse) == 0 &&
                changeTDpack(country, troop, static_cast<BYTE>(chosen)) == 0)
                notice(sj(checkTDsupply(country, troop) != 0 ? "補給中のため兵装を交換できません"
                                                             : "出撃準備中のため兵装を交換できません"));
        }
    } else if (gSettings.groupCountry == 0 && key < kUnitTypeCount) {
        const int chosen = selectGroupOptionArmament(own, 0, 0, 0, key, key);
        if (chosen >= 0) {
            // The in-use bit is masked off before the slot is applied and remembered.
            const BYTE slot = static_cast<BYTE>(chosen & ~kArmamentInUse);
            // Groups are formed on the strategic map only, where a load is never refused.
            for (WORD unit : gGroups.source)
                if (getTDnoUnit(keyCountry(unit), keyIndex(unit)) == key)
                    (void)changeTDpack(keyCountry(unit), keyIndex(unit), slot);
            gGroups.slot[key] = slot;
        }
    }
    if (gSettings.sortieMode == 1) gOpen.ticks[static_cast<std::size_t>(row)] = 0;
    redrawRows(own);
}

// Copies the ticked keys, in list order, to the front of the caller's result and closes with their
// count, which runUnitSelectDialog returns. result must hold up to count keys.
void UnitSelectDialog::finish(int command) {
    gSettings.command = command;
    int n = 0;
    for (int i = 0; i < gSettings.count; ++i)
        if (gOpen.ticks[static_cast<std::size_t>(i)] != 0) gSettings.result[n++] = gSettings.list[i];
    closeWindow(*this, n);
}

LONG UnitSelectDialog::onCommand(WindowMessage& msg) {
    const int id = LOWORD(msg.wParam);
    switch (id) {
    case kUnitSelectAll:
        selectAll();
        break;
    case kUnitSelectOrganize:
        // In the division layout 編成 carries the label 出撃 or 移動 and reports as kUnitSelectDecide.
        finish(gSettings.layout == kUnitSelDivisionLayout ? kUnitSelectDecide : id);
        break;
    case kUnitSelectMove:
    case kUnitSelectCover:
    case kUnitSelectScout:
    case kUnitSelectLeavePort:
    case kUnitSelectSupply:
    case kUnitSelectRepair:
    case kUnitSelectRefit:
        finish(id);
        break;
    case kUnitSelectCancel:
        // Closes with 0 keys, but reports its own id as the command.
        gSettings.command = id;
        closeWindow(*this, 0);
        break;
    case kUnitSelectGather:
        // In the unit view the whole list is copied to result first. finish then overwrites the
        // front with the ticked keys, and the returned count is the ticked count.
        if (ungrouped()) std::copy(gSettings.list, gSettings.list + gSettings.count, gSettings.result);
        finish(id);
        break;
    default:
        if (id >= kUnitSelectRowButton && id < kUnitSelectRowButton + kUnitSelectRowButtons)
            rowButton(id - kUnitSelectRowButton);
        break;
    }
    return 1;
}

LONG UnitSelectDialog::onScroll(WindowMessage& msg) {
    HWND bar = GetDlgItem(own, kUnitSelectScrollBar);
    const int top = std::max(0, gSettings.count - kUnitSelectRows);
    // Scroll codes the helper does not handle give no position and are ignored. The answer is
    // clamped, and a repaint happens only when the position changes.
    const std::optional<int> asked = requestedScrollPosition(msg.wParam, gOpen.scroll, kScrollPage);
    if (!asked) return 1;
    const int position = std::clamp(*asked, 0, top);
    if (position == gOpen.scroll) return 1;
    gOpen.scroll = position;
    SetScrollPos(bar, SB_CTL, position, TRUE);
    redrawRows(own);
    return 1;
}

// Every control starts at 0,0 at its template size; initDialog places and relabels it.
DialogTemplate unitSelectTemplate() {
    DialogTemplate t;
    t.id = kUnitSelectTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("部隊選択");
    t.width = kBaseSizes[0].width;
    t.height = kBaseSizes[0].height;
    const DWORD button = BS_OWNERDRAW | WS_VISIBLE;
    // Owner-drawn buttons with their default captions.
    const std::pair<int, const char*> buttons[] = {
        {kUnitSelectDecide, "決定"},   {kUnitSelectCancel, "取消"},    {kUnitSelectAll, "全選択"},
        {kUnitSelectMove, "移動"},     {kUnitSelectCover, "直援"},     {kUnitSelectScout, "索敵"},
        {kUnitSelectOrganize, "編成"}, {kUnitSelectLeavePort, "出港"}, {kUnitSelectSupply, "補給"},
        {kUnitSelectRepair, "修理"},   {kUnitSelectRefit, "改装"},     {kUnitSelectGather, "集合"},
    };
    for (const auto& [id, text] : buttons)
        t.items.push_back({"BUTTON", id, sj(text), button, 0, 0, 0, kButtonWidth, kButtonHeight});
    for (int i = 0; i < kUnitSelectRowButtons; ++i)
        t.items.push_back(
            {"BUTTON", kUnitSelectRowButton + i, "", button, 0, 0, 0, kRowButtonSize, kRowButtonSize});
    t.items.push_back({"SCROLLBAR", kUnitSelectScrollBar, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 16, 144});
    return t;
}

// Built and registered as the program starts.
const DialogTemplateRegistration gUnitSelectTemplate{unitSelectTemplate()};

// ---- the front ends' lists ----

// A list buffer of the front ends, freed on every way out.
using KeyList = std::vector<WORD>;

// Each front end declares one first, so the mode flags are cleared on every return, early ones
// included.
struct ModesReset {
    ~ModesReset() { resetUnitSelectModes(); }
};

void setTitle(const char* utf8) {
    gSettings.title = sj(utf8);
}

// A negative answer makes sortUnitSelList swap a and b.
int compareEntries(WORD a, WORD b, int mode) {
    const WORD ca = keyCountry(a);
    const WORD cb = keyCountry(b);
    if (ca != cb) return static_cast<int>(cb) - static_cast<int>(ca);
    if (mode == 0)
        return static_cast<int>(getUDtype(getTDnoUnit(cb, keyIndex(b)))) -
               static_cast<int>(getUDtype(getTDnoUnit(ca, keyIndex(a))));
    if (mode == 1) {
        // The label comes in one shared buffer: the first is kept before the second is made.
        const char* first = getTDgunHeadName(ca, keyIndex(a));
        const std::string la = first == nullptr ? "" : first;
        const char* lb = getTDgunHeadName(cb, keyIndex(b));
        return std::strcmp(la.c_str(), lb == nullptr ? "" : lb);
    }
    return 0;
}

} // namespace

UnitSelectSettings& unitSelectSettings() {
    return gSettings;
}

// Clears only the mode flags. Layout, title and fleetOrderMode carry over to the next run, so each
// front end that depends on fleetOrderMode sets it itself.
void resetUnitSelectModes() {
    gSettings.cellMode = 0;
    gSettings.sortieMode = 0;
    gSettings.carrierMode = 0;
    gSettings.grouped = 0;
    gSettings.groupCount = 0;
}

// count is clamped to the list capacity, the size of the tick table. A negative answer from
// runDialog aborts the game. While 編成 closes with two or more ticked keys, a notice is shown and
// the dialog runs again, so 編成 always returns at most one key.
int runUnitSelectDialog(HWND owner, int x, int y, const WORD* list, int count, WORD* result, int* command) {
    gSettings.list = list;
    gSettings.count = std::clamp(count, 0, kUnitSelectListCapacity);
    gSettings.result = result;
    gRunAt = POINT{x, y};
    for (;;) {
        gSettings.command = 0;
        UnitSelectDialog dialog;
        const LONG n = runDialog(dialog, owner == nullptr ? mainWindow() : owner, kUnitSelectTemplate);
        if (n < 0) abortGameOnError();
        if (gSettings.command == kUnitSelectOrganize && n >= 2) {
            notice(sj("編成は１艦隊（戦隊）だけ選択してください"));
            continue;
        }
        if (command != nullptr) *command = gSettings.command;
        return static_cast<int>(n);
    }
}

int runUnitSelectDialog(HWND owner, int x, int y, const WORD* list, int count, WORD* result) {
    return runUnitSelectDialog(owner, x, y, list, count, result, nullptr);
}

// A selection-style pass that swaps whenever compareEntries answers negative. This puts countries
// and mode-0 unit types in ascending order and mode-1 labels in descending strcmp order. Example:
// countries 2,0,1 become 0,2,1, then 0,1,2. Equal entries may change order.
void sortUnitSelList(WORD* list, int count, int mode) {
    if (list == nullptr || count <= 1) return;
    std::vector<WORD> entries(list, list + count);
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (compareEntries(entries[i], entries[j], mode) < 0) std::swap(entries[i], entries[j]);
    std::copy(entries.begin(), entries.end(), list);
}

// Fills gGroups from a unit list and writes each type with a nonzero total to out, in ascending
// type order; out must hold kUnitTypeCount entries. Outside the air layout, or with grouped unset,
// it only clears the tables and answers 0; callers raise grouped around the call.
int groupUnitSelByType(const WORD* list, int count, WORD* out) {
    gGroups.total.fill(0);
    gGroups.units.fill(0);
    gGroups.slot.fill(0);
    if (gSettings.layout != kUnitSelAirLayout || gSettings.grouped == 0 || list == nullptr) return 0;
    gGroups.source.assign(list, list + std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        const WORD country = keyCountry(list[i]);
        const WORD troop = keyIndex(list[i]);
        if (country != 0) continue;
        const BYTE action = getTDstrAction(country, troop);
        // Only country-0 units count: in sortie mode those whose strategic action is 4 to 9,
        // otherwise those with none.
        const bool counts = gSettings.sortieMode == 1 ? action >= 4 && action <= 9 : action == 0;
        if (!counts) continue;
        const WORD type = getTDnoUnit(country, troop);
        // A damaged record's type beyond the table has no group.
        if (type >= kUnitTypeCount) continue;
        gGroups.total[type] = static_cast<WORD>(gGroups.total[type] + getTDnum(country, troop));
        gGroups.units[type] = static_cast<WORD>(gGroups.units[type] + 1);
        // The last counted unit of a type decides its slot.
        gGroups.slot[type] = getTDkGunHead(country, troop, 0);
    }
    gSettings.groupSourceCount = static_cast<WORD>(std::max(count, 0));
    int n = 0;
    for (WORD t = 0; t < kUnitTypeCount; ++t)
        if (gGroups.total[t] != 0) out[n++] = t;
    return n;
}

WORD getUnitSelGroupTotal(WORD type) {
    return type < kUnitTypeCount ? gGroups.total[type] : 0;
}
WORD getUnitSelGroupUnits(WORD type) {
    return type < kUnitTypeCount ? gGroups.units[type] : 0;
}
BYTE getUnitSelGroupSlot(WORD type) {
    return type < kUnitTypeCount ? gGroups.slot[type] : 0;
}

// Maps a client point to a list row. It answers -1 when no dialog is open, for a point outside the
// list box, or in the division sortie list. It answers the row unchanged when not toggling or past
// the list's end, and tickRow's answer otherwise. Example: y = kListTop + 2 rows' height + 5 with
// scroll 3 gives row 5.
int clickUnitSelRow(HWND dialog, int x, int y, bool toggle) {
    if (gOpen.dialog == nullptr) return -1;
    if (x < kListLeft || x > gOpen.width - 24 || y < kListTop || y > kListBottom) return -1;
    if (gSettings.layout == kUnitSelDivisionLayout && gSettings.sortieMode == 1) return -1;
    const int row = (y - kListTop) / kUnitSelectRowHeight + gOpen.scroll;
    if (!toggle || row >= gSettings.count) return row;
    return tickRow(dialog, row);
}

bool isUnitSelRowTicked(int row) {
    // Rows outside the tick table, such as any row while the dialog is closed, read as unticked.
    if (row < 0 || static_cast<std::size_t>(row) >= gOpen.ticks.size()) return false;
    return gOpen.ticks[static_cast<std::size_t>(row)] != 0;
}

// ---- the front ends ----

int selectDivisionsAtBase(HWND owner, const char* title, int x, int y, WORD base, WORD* result) {
    // Lists the ground units at the base for the owner and allies and runs the division layout;
    // with no units it answers 0 without showing anything. The title is stored as given, so
    // callers pass text already converted with sj.
    ModesReset reset;
    KeyList list(kUnitSelectListCapacity);
    const int n = getTDlistGroundAtBase(kOwnerAndAllies, base, list);
    if (n <= 0) return 0;
    gSettings.title = title == nullptr ? std::string() : title;
    gSettings.layout = kUnitSelDivisionLayout;
    return runUnitSelectDialog(owner, x, y, list.data(), n, result);
}

void pickDivisionsAtBase(HWND owner, WORD base) {
    setSupplyDialogBase(base);
    pickDivisionsToMove(owner);
}

// Runs the division list for the supply dialog's base and hands the choice to target picking.
// Several units go to the unit reference list with multi-select on, and the first becomes the
// selected unit either way. On success owner is ended as a dialog.
int pickDivisionsToMove(HWND owner) {
    const POINT at = quarterInside(owner);
    std::vector<WORD> chosen(kUnitSelectListCapacity);
    // The order buttons (全選択, 移動 or 出撃) are this list's own, whatever list ran before.
    gSettings.fleetOrderMode = 1;
    const int n =
        selectDivisionsAtBase(owner, sj("師団選択"), at.x, at.y, getSupplyDialogBase(), chosen.data());
    // Cleared again so the next list does not inherit the fleet orders.
    gSettings.fleetOrderMode = 0;
    if (n <= 0) return 0;
    if (n > 1) {
        clearUnitRefList();
        for (int i = 0; i < n; ++i)
            addUnitRef(keyCountry(chosen[static_cast<std::size_t>(i)]),
                       keyIndex(chosen[static_cast<std::size_t>(i)]));
        setMultiSelect(1);
    }
    setSelectedUnit(keyCountry(chosen[0]), keyIndex(chosen[0]));
    startDivisionTargetPick(getUDdayStep() == 0 ? 0 : 1);
    resetStrMapView();
    if (owner != nullptr) EndDialog(owner, 0);
    return 1;
}

int selectFleetsAtBase(HWND window, const char* title, int x, int y, WORD base, WORD* keys, int* button) {
    ModesReset reset;
    if (button != nullptr) *button = 0;
    KeyList list(kFleetsAtBaseCapacity);
    std::vector<BYTE> enabled(kFleetsAtBaseCapacity, 1);
    int first = 0;
    // With fleet orders on at the event base "KRE", the list starts with the new-fleet entry, and
    // the found entries are written after it.
    if (gSettings.fleetOrderMode == 1 && base == getEventBaseRef("KRE")) list[first++] = kNoFormationKey;
    const int found = getFDCpDlistAtPlace(
        kOwnerAndAllies, base,
        std::span<WORD>(list).subspan(static_cast<std::size_t>(first), kFleetsAtBaseListed));
    // When no fleet is found nothing is shown, even if the new-fleet entry was added.
    if (found <= 0) return 0;
    const int n = first + found;
    gSettings.title = title == nullptr ? std::string() : title;
    gSettings.layout = kUnitSelFleetLayout;
    gSettings.fleetOrderMode = 1;
    // Every entry of the enable table is 1, so each row draws enabled. The pointer is cleared
    // after the run so no later list reads the freed buffer.
    gEnabled = enabled.data();
    const int chosen = runUnitSelectDialog(window, x, y, list.data(), n, keys, button);
    gEnabled = nullptr;
    return chosen;
}

// Answers the list index of the one entry closed with 編成. It answers -1 for an empty list, any
// other close or any other count.
int pickOneFleetOrSquadron(HWND owner, int x, int y, const WORD* list, int count) {
    ModesReset reset;
    if (list == nullptr || count <= 0) return -1;
    std::vector<BYTE> enabled(static_cast<std::size_t>(count), 1);
    KeyList chosen(static_cast<std::size_t>(count));
    setTitle("戦隊艦隊選択");
    gSettings.layout = kUnitSelFleetLayout;
    gSettings.fleetOrderMode = 0;
    gEnabled = enabled.data();
    int command = 0;
    const int n = runUnitSelectDialog(owner, x, y, list, count, chosen.data(), &command);
    gEnabled = nullptr;
    if (command != kUnitSelectOrganize || n != 1) return -1;
    for (int i = 0; i < count; ++i)
        if (list[i] == chosen[0]) return i;
    return -1;
}

namespace {

// Every air unit at the base of its owner and the owner's allies, country by country.
KeyList airUnitsOfBase(WORD base) {
    KeyList list;
    const BYTE owner = getBDnoCountry(base);
    if (owner >= kMaxCountries) return list;
    // A scenario of fewer countries has no records for the others.
    const WORD countries = std::min<WORD>(kMaxCountries, getSDnumCountry());
    for (WORD c = 0; c < countries; ++c) {
        // Another country counts only when checkCDenter is set and its getCDdiplo value towards
        // the owner is 0.
        if (c != owner && (checkCDenter(c) == 0 || getCDdiplo(owner, c) != 0)) continue;
        const WORD troops = getMaxTroop(c);
        for (WORD t = 0; t < troops; ++t) {
            if (checkTDexistence(c, t) == 0 || getTDtype(c, t) != kAirUnitType) continue;
            if (getTDnoCorps(c, t) != base) continue;
            const WORD type = getTDnoUnit(c, t);
            if ((getUDtype(type) & 0x40) == 0 || getUDairKind(type) == 2) continue;
            list.push_back(makeUnitKey(c, t));
        }
    }
    return list;
}

} // namespace

// Builds the air list: at batch 0 from a place, otherwise every air unit at a base. It sorts by
// country and type, then loops. 集合 switches between unit rows and type rows and reruns the dialog;
// any other close applies the chosen order. Answers 1 only for 索敵, 直援 or 移動 from the unit view.
int selectAirCorps(HWND owner, int batch, WORD base, int listFlag, WORD country, WORD place) {
    ModesReset reset;
    clearUnitRefList();
    setMultiSelect(0);
    KeyList list;
    if (batch == 0) {
        list.assign(kUnitSelectListCapacity, 0);
        const int n = getTDlistAirAtPlace(country, place, listFlag, list);
        list.resize(static_cast<std::size_t>(std::max(n, 0)));
        if (list.empty()) {
            notice(sj("航空隊はいません"));
            return 0;
        }
        // Only the place list checks carrier decks.
        gSettings.carrierMode = 1;
    } else {
        list = airUnitsOfBase(base);
        if (list.empty()) return 0;
    }
    gSettings.layout = kUnitSelAirLayout;
    gSettings.fleetOrderMode = 1;
    sortUnitSelList(list.data(), static_cast<int>(list.size()), 0);
    const POINT at = quarterInside(owner);
    KeyList groups(kUnitTypeCount);
    // Large enough for the result of either view.
    KeyList chosen(std::max(list.size(), groups.size()));
    // The group count decides whether 集合 is offered.
    gSettings.grouped = 1;
    gSettings.groupCount =
        static_cast<WORD>(groupUnitSelByType(list.data(), static_cast<int>(list.size()), groups.data()));
    gSettings.grouped = 0;
    bool grouped = false;
    int groupRows = 0;
    for (;;) {
        setTitle(grouped && batch == 1 ? "一括航空隊選択" : "航空隊選択");
        gSettings.grouped = grouped ? 1 : 0;
        int command = 0;
        const int n = grouped ? runUnitSelectDialog(owner, at.x, at.y, groups.data(), groupRows,
                                                    chosen.data(), &command)
                              : runUnitSelectDialog(owner, at.x, at.y, list.data(),
                                                    static_cast<int>(list.size()), chosen.data(), &command);
        if (command == kUnitSelectGather) {
            if (grouped) {
                grouped = false;
                continue;
            }
            gSettings.grouped = 1;
            // Type rows draw the first unit's flag, and only country 0 gets the group armament
            // menu.
            gSettings.groupCountry = keyCountry(list[0]);
            groupRows = groupUnitSelByType(list.data(), static_cast<int>(list.size()), groups.data());
            // With no groups the unit view simply runs again.
            if (groupRows > 0) grouped = true;
            gSettings.grouped = 0;
            continue;
        }
        KeyList picked(chosen.begin(), chosen.begin() + n);
        // Chosen types are expanded back to each listed unit of those types, type by type, before
        // the order is applied.
        if (grouped && n > 0) {
            KeyList units;
            for (WORD type : picked)
                for (WORD key : list)
                    if (getTDnoUnit(keyCountry(key), keyIndex(key)) == type) units.push_back(key);
            picked = std::move(units);
        }
        const int count = static_cast<int>(picked.size());
        if (command == kUnitSelectScout)
            applyAirScoutSelection(owner, count, picked, static_cast<int>(list.size()), list);
        else if (command == kUnitSelectCover)
            confirmDirectCover(owner, count, picked);
        else if (command == kUnitSelectMove)
            applyAirCorpsSelection(owner, count, picked);
        const bool order =
            command == kUnitSelectScout || command == kUnitSelectCover || command == kUnitSelectMove;
        return !grouped && order ? 1 : 0;
    }
}

// Lists the country-0 units of the tactical troop table that checkTDnonEnter marks. It uses the
// air layout in cell mode: 移動 is relabelled 出撃, 直援, 索敵 and the row buttons are greyed, and the
// strategic action test is off.
int selectTacUnitsAtCell(HWND owner, int x, int y, WORD* result) {
    ModesReset reset;
    KeyList list;
    const WORD rows = getTTTtroopCount();
    for (WORD i = 0; i < rows; ++i) {
        WORD country = 0;
        WORD troop = 0;
        getTTTtroop(i, &country, &troop);
        if (country == 0 && checkTDnonEnter(country, troop) != 0) list.push_back(makeUnitKey(country, troop));
    }
    if (list.empty()) return 0;
    setTitle("未登場航空隊登場");
    gSettings.layout = kUnitSelAirLayout;
    gSettings.cellMode = 1;
    // The tactical lists offer no strategic orders, whatever the last strategic list left.
    gSettings.fleetOrderMode = 0;
    sortUnitSelList(list.data(), static_cast<int>(list.size()), 0);
    return runUnitSelectDialog(owner, x, y, list.data(), static_cast<int>(list.size()), result);
}

// Sortie mode: ticking checks weather, supply, armament change and any pending take-off. Sorting
// uses mode 1, by label. From a base (kWaitingAtBase) carrier decks are not checked.
int selectAirSortieUnits(HWND owner, int x, int y, WORD country, WORD carrier, WORD* result) {
    ModesReset reset;
    KeyList list(kUnitSelectListCapacity);
    const int n = listTDcarried(country, carrier, list.data(), 0);
    if (n <= 0) {
        notice(sj("航空部隊はいません"));
        return 0;
    }
    if (carrier == kWaitingAtBase) {
        setTitle("待機部隊出撃");
    } else {
        setTitle("搭載部隊出撃");
        gSettings.carrierMode = 1;
    }
    gSettings.layout = kUnitSelAirLayout;
    gSettings.sortieMode = 1;
    gSettings.fleetOrderMode = 0;
    sortUnitSelList(list.data(), n, 1);
    return runUnitSelectDialog(owner, x, y, list.data(), n, result);
}

int selectCarriedDivisions(HWND owner, int x, int y, WORD country, WORD carrier, WORD* result) {
    ModesReset reset;
    KeyList list(kUnitSelectListCapacity);
    const int n = listTDcarried(country, carrier, list.data(), 0);
    if (n <= 0) return 0;
    setTitle("搭載師団");
    gSettings.layout = kUnitSelDivisionLayout;
    // In the division sortie list clickUnitSelRow refuses every row and 全選択 is greyed, so no row
    // can be ticked.
    gSettings.sortieMode = 1;
    // Without the fleet orders the dialog would lose its button row below the client area.
    gSettings.fleetOrderMode = 1;
    return runUnitSelectDialog(owner, x, y, list.data(), n, result);
}

// Also the base initDialog checks for the fleet layout's repair and refit buttons.
WORD getSupplyDialogBase() {
    return gSupplyBase;
}

void setSupplyDialogBase(WORD base) {
    gSupplyBase = base;
}
