/*
 * Runs the tactical order dialog for one unit and holds the order rules its buttons use.
 * showTacOrderDialog clamps the position and stores it, with the country and troop, in the
 * file-wide gOrder before the modal dialog starts, because initDialog, command, setTacOrder and
 * setTacSpeed all read them from there. tacOrderButtons chooses a button layout from the unit's
 * kind, and onDrawItem draws toggle buttons as held down by asking tacOrderButtonPressed about the
 * unit's current state. Each command either opens another dialog or menu, or writes an operation
 * or speed and then repaints the buttons it affects. Closing with result 1 makes the caller redraw
 * the tactical map.
 */
#include "battleui/unit_order_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "battleui/armament_dialog.h"
#include "battleui/attack_settings.h"
#include "battleui/map_point_units.h"
#include "battleui/tactical_list_window.h"
#include "battleui/tactical_order_entry.h"
#include "battleui/tactical_unit_picks.h"
#include "command/damage_status_dialog.h"
#include "command/line_up_dialogs.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/list_filters.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/unit_notices.h"
#include "tactics/battle_panels.h"
#include "tactics/tactical_movement.h"
#include "tactics/tactical_selection.h"
#include "tactics/unit_operations.h"

namespace {

constexpr int kButtonWidth = 36;
constexpr int kWideButtonWidth = 68;
constexpr int kButtonHeight = 18;
constexpr int kMarkSize = 16;
constexpr int kMarksX = 8;
constexpr int kMarksY = 106;
// Set in a troop's status by setTacOrder whenever an operation is applied to a single troop rather
// than to a whole squadron.
constexpr BYTE kOrderedBit = 0x40;
// The speed types selectSpeedMenu returns, which are then stored as a squadron's or troop's speed
// type.
constexpr WORD kSpeedFull = 0x8000;
constexpr WORD kSpeedCruise = 0x4000;
constexpr WORD kSpeedSlow = 0x2000;
constexpr WORD kSpeedStop = 0x1000;
constexpr int kFleetFlagOffset = 8;
// smallFleetFlag returns -1 for any flag number at or above this.
constexpr int kSmallFlags = 16;

// One order button's id and its top-left position in the dialog's client area.
struct Place {
    WORD id;
    int x;
    int y;
};

// Surface ships get ten buttons. The submarine layout adds Surface, Dive and Special, and at
// thirteen buttons it is the largest layout, which fits the 16 slots that tacOrderButtons returns.
constexpr Place kShipPlaces[] = {
    {kOrderTarget, 8, 45},       {kOrderSpeed, 52, 45},  {kOrderAbility, 96, 45}, {kOrderStatus, 140, 45},
    {kOrderArmament, 8, 65},     {kOrderAttack, 52, 65}, {kOrderLineUp, 140, 65}, {kOrderIndependent, 8, 85},
    {kOrderSubordinate, 52, 85}, {kOrderLanding, 96, 85}};
constexpr Place kSubmarinePlaces[] = {
    {kOrderTarget, 8, 45},      {kOrderSpeed, 52, 45},       {kOrderAbility, 96, 45},
    {kOrderStatus, 140, 45},    {kOrderArmament, 8, 65},     {kOrderAttack, 52, 65},
    {kOrderLineUp, 140, 65},    {kOrderSurface, 184, 45},    {kOrderDive, 184, 65},
    {kOrderIndependent, 8, 85}, {kOrderSubordinate, 52, 85}, {kOrderSpecial, 140, 85},
    {kOrderLanding, 96, 85}};
constexpr Place kAircraftPlaces[] = {
    {kOrderTarget, 8, 45},    {kOrderSpeed, 52, 45},  {kOrderAbility, 96, 45},  {kOrderArmament, 8, 65},
    {kOrderAttack, 52, 65},   {kOrderNormal, 8, 85},  {kOrderAirCover, 48, 85}, {kOrderEscort, 88, 85},
    {kOrderStandBy, 128, 85}, {kOrderReturn, 168, 85}};
constexpr Place kGroundPlaces[] = {{kOrderTarget, 8, 45},   {kOrderSpeed, 52, 45},  {kOrderAbility, 96, 45},
                                   {kOrderArmament, 8, 65}, {kOrderAttack, 52, 65}, {kOrderEmbark, 8, 85}};

// The one open order dialog and its subject. x and y are the clamped top-left corner in
// main-window client coordinates.
struct OrderState {
    HWND dialog = nullptr;
    int x = 0;
    int y = 0;
    WORD country = 0;
    WORD troop = 0;
};
OrderState gOrder;
// At the window-reset stage, a dialog that is still open is destroyed. Its destroyDialog then
// clears the handle.
const StateReset kWindowReset(ResetStage::Windows, [] {
    if (gOrder.dialog != nullptr && IsWindow(gOrder.dialog)) DestroyWindow(gOrder.dialog);
});
const StateReset kStateReset(ResetStage::Values, [] { gOrder = OrderState{}; });

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// The kind bits are tested in this order, so a kind with both the surface and submarine bits set
// gets the surface-ship layout. Any kind with none of the three bits gets the ground layout.
std::span<const Place> placesFor(BYTE kind) {
    if ((kind & kSurfaceKindBit) != 0) return kShipPlaces;
    if ((kind & kSubmarineKindBit) != 0) return kSubmarinePlaces;
    if ((kind & kAircraftKindBit) != 0) return kAircraftPlaces;
    return kGroundPlaces;
}

// Only Attack and Special get the wide width, both in the template and in the layout.
int widthOf(WORD id) {
    return id == kOrderAttack || id == kOrderSpecial ? kWideButtonWidth : kButtonWidth;
}

// The squadron and fleet of a unit; a fleet past the table means none.
struct Formation {
    WORD squadron;
    WORD fleet;
};
Formation formationOf(WORD country, WORD troop) {
    const WORD squadron = getTDnoCorps(country, troop);
    // The fleet table is read only for a valid squadron. An out-of-range squadron yields kNoFleet,
    // and callers check for that.
    const WORD fleet = squadron < kSquadronsPerPower ? getCpDnoFleet(country, squadron) : kNoFleet;
    return {squadron, fleet};
}

bool fleetFlagshipSquadron(WORD country, const Formation& f) {
    // True only when the unit's squadron is the flagship squadron of a real fleet.
    return f.fleet < kNoFleet && getFDnoFlagship(country, f.fleet) == f.squadron;
}

// Visits each troop of the active multi-selection.
template <typename Visit> void forEachSelected(Visit visit) {
    // Only the low 12 bits of each reference are used as the troop. The walk stops at the end
    // marker even if the count claims more entries.
    const WORD n = getUnitRefCount();
    for (WORD i = 0; i < n; ++i) {
        const WORD entry = getUnitRef(i);
        if ((entry & 0xFFF) == kUnitRefEnd) break;
        visit(static_cast<WORD>(entry & 0xFFF));
    }
}

void repaintButtons(HWND dialog, std::initializer_list<WORD> ids) {
    if (dialog == nullptr) return;
    // UpdateWindow forces the owner-drawn buttons to repaint at once, so their held-down look
    // follows the unit's new state straight away.
    for (WORD id : ids)
        if (HWND item = GetDlgItem(dialog, id)) {
            InvalidateRect(item, nullptr, FALSE);
            UpdateWindow(item);
        }
}

void notice(HWND parent, const char* text) {
    // The caption goes through sj before it is shown.
    NoticeDesc desc{-1, -1, 0, sj(text), kDialogText, kDialogPanel, 1};
    showNotice(parent, &desc);
}

// ---- the panel ----

std::string nameOf(const BYTE* bytes, int n) {
    // Copies a fixed-width name field of n bytes, then cuts it at the first NUL. A field with no
    // NUL keeps all n bytes.
    if (bytes == nullptr) return {};
    std::string s(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    s.resize(std::strlen(s.c_str()));
    return s;
}

void paintHeader(WORD country, WORD troop) {
    const BYTE kind = kindOf(country, troop);
    // Paints the whole client area: the frame, the tiled button area, and two maroon bands, one at
    // the top for the names and one at the bottom for status and fuel.
    fillWinBack(0, 0, kTacOrderWidth, kTacOrderHeight);
    drawBevelFrame(7, 7, 7 + 224, 7 + 160, kPanelDark, kPanelLight);
    fillRectTiled(8, 44, 216, 80, 1);
    fillBox(8, 8, 216, 36, kMaroonBand);
    fillBox(8, 124, 216, 36, kMaroonBand);
    if (checkUDfGlobal(ProgressFlag::ShipTest) == 0) drowFlag(8, 11, country);
    const BYTE type = getTDtype(country, troop);
    std::string first;
    if (type == kAtBaseType) {
        // At the base, aircraft show the base air group label and other troops show their own
        // name.
        first = isAircraftKind(kind) ? sj("基地航空隊") : nameOf(pgetTDsName(country, troop), 16);
    } else if (isAircraftKind(kind)) {
        const WORD carrier = getTDnoCarrier(country, troop);
        char group[kAirCorpsNameSize] = {};
        // The carrier number is stored as one more than the carrier. Zero means none, and a set
        // building bit also means no group name is drawn, leaving the first line empty.
        if (carrier != 0 && (carrier & kCarrierIsBuilding) == 0)
            makeAirCorpsName(country, static_cast<WORD>(carrier - 1), group);
        first = group;
    } else if (kind == kDivisionKind) {
        first = nameOf(pgetTDsName(country, troop), 16);
    } else {
        char full[kCpDfullNameSize] = {};
        const WORD squadron = getTDnoCorps(country, troop);
        if (squadron < kSquadronsPerPower) makeCpDfullName(country, squadron, full);
        first = full;
    }
    drawText(24, 9, first.c_str(), kPaletteWhite);
    if (isAircraftKind(kind)) {
        drawText(24, 27, nameOf(pgetTDsName(country, troop), 20).c_str(), kPaletteWhite);
    } else if (isShipKind(kind)) {
        // Player ships other than transports show the unit's class name and the ship's own name
        // side by side. Everything else shows a 20-byte troop name.
        if (country == 0 && kind != kTransportKind) {
            drawText(24, 27, nameOf(pgetUDsName(getTDnoUnit(country, troop)), 14).c_str(), kPaletteWhite);
            drawText(136, 27, nameOf(pgetTDsName(country, troop), 10).c_str(), kPaletteWhite);
        } else {
            drawText(24, 27, nameOf(pgetTDsName(country, troop), 20).c_str(), kPaletteWhite);
        }
    }
    drawText(8, 143, sj("燃料"), kPaletteWhite);
    const WORD range = compTDfuelRange(country, troop);
    if (range == kUnlimitedFuel)
        drawText(48, 143, sj("∞"), kPaletteWhite);
    else
        drawNumber(48, 143, range, kPaletteWhite, 5, 0);
    drawText(96, 143, sj("士気"), kPaletteWhite);
    // Morale is printed only for the player's country. The label is drawn either way.
    if (country == 0) drawNumber(136, 143, getTDmorale(country, troop), kPaletteWhite, 2, 0);
    drawText(160, 143, sj("練度"), kPaletteWhite);
    if (const char* grade = getTDexpGrade(country, troop)) drawText(200, 143, grade, kPaletteWhite);
}

std::string tenths(unsigned value, const char* unit) {
    char text[32] = {};
    // Prints a tenths value with one decimal place, padded to four whole digits: 215 with "kt"
    // gives "  21.5kt".
    std::snprintf(text, sizeof text, "%4u.%1u%s", value / 10, value % 10, unit);
    return text;
}

void paintStatus(WORD country, WORD troop) {
    const BYTE kind = kindOf(country, troop);
    // Repaints only the status row of the bottom band. The fuel, morale and grade row below it is
    // left alone.
    fillBox(8, 124, 216, 18, kMaroonBand);
    constexpr int y = 125;
    if (isShipKind(kind)) {
        // The small fleet flag is drawn in the top band at every paint. It is skipped when
        // tacOrderSmallFlag returns -1.
        const int flag = tacOrderSmallFlag(country, troop);
        if (flag >= 0) drowSmallSFlag(8, 27, static_cast<WORD>(flag));
        COLORREF colour = kPaletteWhite;
        if (const char* state = getDamageStateName(country, troop, 0xFFFF, &colour, 0))
            drawText(8, y, state, colour);
        drawText(56, y, tenths(compTDspeed(country, troop), "kt").c_str(), kPaletteWhite);
        const BYTE upDown = getTDfUpDown1(country, troop);
        if (isSubmarineKind(kind) && upDown != 0) {
            // Bit 0x80 of the up/down byte picks surfacing over diving. A zero byte shows neither,
            // and the depth is then not drawn.
            drawText(120, y, sj((upDown & 0x80) != 0 ? "浮上中" : "沈降中"), kPaletteWhite);
            if (const char* depth = getClassName(getTDcPosition(country, troop)))
                drawText(168, y, depth, kPaletteWhite);
        }
    } else if (isAircraftKind(kind)) {
        drawNumber(8, y, getTDnum(country, troop), kPaletteWhite, 3, 0);
        drawText(32, y, sj("機"), kPaletteWhite);
        // Converts the speed from knots to km using 1.852 = 463/250: 2500 (250.0 kt) × 463 / 250 =
        // 4630, shown as "463.0km".
        drawText(56, y, tenths(compTDspeed(country, troop) * 463u / 250u, "km").c_str(), kPaletteWhite);
        const BYTE upDown = getTDfUpDown1(country, troop);
        if (upDown != 0) drawText(120, y, sj((upDown & 0x80) != 0 ? "上昇中" : "下降中"), kPaletteWhite);
        if (const char* height = getClassName(getTDcPosition(country, troop)))
            drawText(168, y, height, kPaletteWhite);
    } else {
        drawNumber(176, y, getTDendurance(country, troop, 0), kPaletteWhite, 3, 0);
        drawText(200, y, sj("人"), kPaletteWhite);
        drawText(56, y, tenths(compTDspeed(country, troop) * 463u / 250u, "km").c_str(), kPaletteWhite);
    }
}

void repaintStatus(HWND dialog) {
    if (dialog == nullptr) return;
    // The same rectangle that paintStatus fills, so only the status row is redrawn after a speed
    // change.
    RECT band{8, 124, 8 + 216, 124 + 18};
    InvalidateRect(dialog, &band, FALSE);
    UpdateWindow(dialog);
}

// ---- the dialog ----

void drawCarriedStrip(const DRAWITEMSTRUCT* item, bool army) {
    // Divisions show one mark, taken from the first carried unit and drawn with direction 4.
    // Aircraft show one 16-pixel mark per unit shown.
    const ButtonDC scope(item->hDC);
    WORD keys[kOrderCarriedMarks] = {};
    bool turned = false;
    const int n = tacOrderCarried(gOrder.country, gOrder.troop, keys, &turned);
    if (n == 0) return;
    if (army) {
        drowMark20(0, 0, getTacUnitMarkNo(unitKeyCountry(keys[0]), unitKeyIndex(keys[0]), 4));
        return;
    }
    fillBox(0, 0, kMarkSize * n, kMarkSize, kDialogPanel);
    for (int i = 0; i < n; ++i) {
        // When more units are carried than there are marks, the last mark is drawn with direction
        // 2 instead of 0.
        const int direction = turned && i == kOrderCarriedMarks - 1 ? 2 : 0;
        drowMark20(kMarkSize * i, 0,
                   getTacUnitMarkNo(unitKeyCountry(keys[i]), unitKeyIndex(keys[i]), direction));
    }
}

// A modal dialog whose every button comes from orderTemplate. The buttons start hidden at (0, 0),
// and initDialog moves, shows and enables only those in the unit's layout.
class TacOrderDialog : public PaletteDialog {
  public:
    LONG initDialog(WindowMessage&) override {
        // Recorded here so getTacOrderDialog and the window reset can reach the dialog while it is
        // open.
        gOrder.dialog = own;
        const WORD c = gOrder.country;
        const WORD t = gOrder.troop;
        POINT at{gOrder.x, gOrder.y};
        // gOrder holds main-client coordinates, but placeDialog needs screen coordinates.
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        // The client takes the size asked; the frame and caption are added to it.
        placeDialog(own, at.x, at.y, kTacOrderWidth, kTacOrderHeight, kPlaceClientSize | 0x80);
        int n = 0;
        const auto buttons = tacOrderButtons(c, t, &n);
        for (int i = 0; i < n; ++i) {
            const TacOrderButton& b = buttons[static_cast<std::size_t>(i)];
            HWND item = GetDlgItem(own, b.id);
            if (item == nullptr) continue;
            MoveWindow(item, b.x, b.y, b.width, kButtonHeight, FALSE);
            ShowWindow(item, SW_SHOW);
            EnableWindow(item, b.enabled ? TRUE : FALSE);
        }
        // Divisions relabel the Ability button, which otherwise keeps its template caption.
        if (kindOf(c, t) == kDivisionKind) SetWindowTextA(GetDlgItem(own, kOrderAbility), sj("能力"));
        WORD keys[kOrderCarriedMarks] = {};
        bool turned = false;
        const int carried = tacOrderCarried(c, t, keys, &turned);
        if (carried > 0) {
            // The first carried unit decides the kind of the whole strip: a division picks the
            // army button, anything else the air button. The other button stays hidden.
            const bool army = kindOf(unitKeyCountry(keys[0]), unitKeyIndex(keys[0])) == kDivisionKind;
            HWND shown = GetDlgItem(own, army ? kOrderCarriedArmy : kOrderCarriedAir);
            ShowWindow(GetDlgItem(own, army ? kOrderCarriedAir : kOrderCarriedArmy), SW_HIDE);
            MoveWindow(shown, kMarksX, kMarksY, army ? kMarkSize : kMarkSize * carried, kMarkSize, FALSE);
            ShowWindow(shown, SW_SHOW);
            // The strip can be clicked only when the unit may be ordered at all, the same test
            // tacOrderButtons uses.
            EnableWindow(shown, mayOrderTacUnit(c, t) == 1 ? TRUE : FALSE);
        }
        return 1;
    }
    // Cleared so getTacOrderDialog returns null once the window is gone.
    void destroyDialog() override { gOrder.dialog = nullptr; }
    void paint() override {
        paintHeader(gOrder.country, gOrder.troop);
        paintStatus(gOrder.country, gOrder.troop);
    }
    LONG onDrawItem(WindowMessage& msg) override {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(msg.lParam);
        if (item->CtlID == kOrderCarriedAir || item->CtlID == kOrderCarriedArmy) {
            drawCarriedStrip(item, item->CtlID == kOrderCarriedArmy);
            return 1;
        }
        // Works on a copy so the held-down state can be added without changing the system's
        // structure. Disabled buttons, and buttons that are really pressed, are drawn as given.
        DRAWITEMSTRUCT drawn = *item;
        if ((drawn.itemState & (ODS_DISABLED | ODS_SELECTED)) == 0 &&
            tacOrderButtonPressed(gOrder.country, gOrder.troop, static_cast<WORD>(drawn.CtlID)))
            drawn.itemState |= ODS_SELECTED;
        drawOwnerButton(&drawn);
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        // Closing by the close box or Escape clears the tactical selection and ends with 0, so the
        // caller does not redraw the map.
        clearTacSelection(1);
        closeWindow(*this, 0);
        return 1;
    }
    LONG onCommand(WindowMessage& msg) override {
        // Owner-drawn buttons send other notifications too; only clicks act.
        if (getCmdNotify(msg) != BN_CLICKED) return 1;
        // Escape closes the dialog as its close box does.
        if (getCmdId(msg) == IDCANCEL) {
            WindowMessage close{WM_CLOSE, 0, 0, 0};
            onClose(close);
            return 1;
        }
        command(static_cast<WORD>(getCmdId(msg)));
        return 1;
    }

  private:
    // A result of 1 makes showTacOrderDialog redraw the tactical map.
    void end(LONG result) { closeWindow(*this, result); }
    // setTacOrder returns 1 only when a division has gone aboard a transport. In that case the
    // dialog closes; otherwise the given buttons are repainted to show the new operation.
    void order(BYTE code, std::initializer_list<WORD> repaint) {
        if (setTacOrder(own, gOrder.country, gOrder.troop, code) == 1) {
            end(1);
            return;
        }
        repaintButtons(own, repaint);
    }
    void command(WORD id) {
        const WORD c = gOrder.country;
        const WORD t = gOrder.troop;
        const int x = gOrder.x;
        const int y = gOrder.y;
        const Formation f = formationOf(c, t);
        switch (id) {
        // The dialog closes so the target pick can take the map input, with the unit selected
        // first so the pick knows whose target it sets.
        case kOrderTarget:
            if (refuseTacOrderInStorm(own, c, t) == 1) return;
            setSelectedUnit(c, t);
            startTacTargetPick();
            end(1);
            return;
        case kOrderSpeed:
            // The status row shows the speed, so it is repainted only when a speed was actually
            // set.
            if (setTacSpeed(own, c, t) == 1) repaintStatus(own);
            return;
        case kOrderAbility: {
            const BYTE kind = kindOf(c, t);
            if (kind == kDivisionKind || kind == kTransportKind)
                openUnitAbilityDetail(own, c, t);
            else
                openWeaponDetailOfUnit(own, c, t);
            return;
        }
        case kOrderStatus:
            showDamageStatusDialog(own, x, y, c, t, 1);
            // If the damage-status dialog left the troop gone, the list window's fleet page is
            // refreshed and this dialog closes, since its subject no longer exists.
            if (checkTDexistence(c, t) != 1) {
                if (HWND list = getWindowHandle(kTacListSlot))
                    SendMessageA(list, kMsgTacListFleets, kSquadronsPerPower,
                                 static_cast<LPARAM>(c | kNoFleet << 16));
                end(1);
            }
            return;
        case kOrderArmament:
            runArmamentDialog(own, x + 48, y + 105, c, t, 1);
            return;
        case kOrderAttack:
            if (refuseTacOrderInStorm(own, c, t) == 1) return;
            showAttackSettings(own, x + 32, y + 8, c, t);
            return;
        case kOrderLineUp:
            if (refuseTacOrderInStorm(own, c, t) == 1) return;
            // The flagship squadron of a fleet lines up the whole fleet. Any other valid squadron
            // lines up only itself. Each sets a move state of 3 only when its dialog returns 1.
            if (fleetFlagshipSquadron(c, f)) {
                if (runFleetLineDialog(own, c, f.fleet) == 1) setFDfMove(c, f.fleet, 3);
            } else if (f.squadron < kSquadronsPerPower) {
                if (runCorpsLineDialog(own, c, f.squadron) == 1) setCpDfMove(c, f.squadron, 3);
            }
            return;
        case kOrderSurface:
        case kOrderDive:
            // Landing is repainted with the surface and dive pair because both switches write the
            // same operation byte.
            order(id == kOrderSurface ? kOpSurfaced : kOpSubmerged,
                  {kOrderLanding, kOrderSurface, kOrderDive});
            return;
        case kOrderLanding:
            // Toggles the operation: a landing unit goes back to attack, and any other unit starts
            // landing.
            order(getTDfOperation(c, t) != kOpLanding ? kOpLanding : kOpAttack,
                  {kOrderLanding, kOrderSurface, kOrderDive});
            return;
        case kOrderNormal:
        case kOrderAirCover:
        case kOrderEscort:
        case kOrderStandBy:
        case kOrderReturn: {
            static constexpr BYTE codes[] = {kOpAttack, kOpAirCover, kOpEscort, kOpStandBy, kOpReturn};
            // Indexing by id - kOrderNormal requires the five ids to be consecutive in the order
            // Normal, AirCover, Escort, StandBy, Return, matching codes.
            order(codes[id - kOrderNormal],
                  {kOrderNormal, kOrderAirCover, kOrderEscort, kOrderStandBy, kOrderReturn});
            return;
        }
        case kOrderEmbark:
            // setTacOrder opens the transport list for kOpEmbark and reports whether the division
            // boarded.
            order(kOpEmbark, {});
            return;
        case kOrderIndependent:
        case kOrderSubordinate:
            if (refuseTacOrderInStorm(own, c, t) == 1) return;
            // Both buttons flip the same setting. Troops with no valid squadron only get a
            // repaint.
            if (f.squadron < kSquadronsPerPower) toggleCpDindependent(c, f.squadron);
            repaintButtons(own, {kOrderIndependent, kOrderSubordinate});
            return;
        case kOrderSpecial:
            if (refuseTacOrderInStorm(own, c, t) == 1) return;
            // After a special weapon is chosen, the unit is selected and view mode 1 is set before
            // the dialog closes.
            if (selectSpecialWeapon(own, x + 32, y + 184, c, t) == 1) {
                setSelectedUnit(c, t);
                setViewMode(1);
                end(1);
            }
            return;
        case kOrderCarriedAir:
            sortieCarriedAircraft(own, x + 32, y + 96, c, t);
            return;
        case kOrderCarriedArmy:
            showCarriedDivisions(own, x + 32, y + 96, c, t);
            return;
        default:
            return;
        }
    }
};

// Lists all 21 buttons any layout can use, each owner-drawn with its template width. The two
// carried-unit buttons have empty captions because drawCarriedStrip paints them.
DialogTemplate orderTemplate() {
    DialogTemplate t;
    t.id = kTacOrderDialog;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("部隊情報");
    t.width = kTacOrderWidth;
    t.height = kTacOrderHeight;
    const struct {
        WORD id;
        const char* caption;
    } items[] = {{kOrderTarget, "目標"},      {kOrderSpeed, "速力"},       {kOrderAbility, "性能"},
                 {kOrderStatus, "状況"},      {kOrderArmament, "兵装"},    {kOrderAttack, "攻撃設定"},
                 {kOrderLineUp, "隊列"},      {kOrderSurface, "浮上"},     {kOrderDive, "潜航"},
                 {kOrderNormal, "通常"},      {kOrderAirCover, "制空"},    {kOrderEscort, "護衛"},
                 {kOrderStandBy, "待機"},     {kOrderReturn, "帰還"},      {kOrderEmbark, "乗船"},
                 {kOrderIndependent, "独航"}, {kOrderSubordinate, "従属"}, {kOrderSpecial, "特殊兵装"},
                 {kOrderCarriedAir, ""},      {kOrderCarriedArmy, ""},     {kOrderLanding, "上陸"}};
    for (const auto& i : items)
        t.items.push_back(
            {"BUTTON", i.id, sj(i.caption), BS_OWNERDRAW, 0, 0, 0, widthOf(i.id), kButtonHeight});
    return t;
}
// Registers the template during static initialisation, so runDialog can find it by
// kTacOrderDialog.
const DialogTemplateRegistration gOrderTemplate{orderTemplate()};

} // namespace

POINT placeTacOrderDialog(int x, int y) {
    WORD client[2] = {0, 0};
    getMainClientSize(client);
    // Keeps the whole dialog inside the main client area. If the client is smaller than the
    // dialog, the limit is 0 and the dialog is pinned to the left or top.
    const int right = std::max(0, client[0] - kTacOrderWidth);
    const int bottom = std::max(0, client[1] - kTacOrderHeight);
    // y is rounded down to even before clamping: (-5, 37) becomes (0, 36).
    return POINT{std::clamp(x, 0, right), std::clamp(y & ~1, 0, bottom)};
}

int showTacOrderDialog(HWND parent, int x, int y, WORD country, WORD troop) {
    const POINT at = placeTacOrderDialog(x, y);
    // These must be set before runDialog, because initDialog reads them at once.
    gOrder.x = at.x;
    gOrder.y = at.y;
    gOrder.country = country;
    gOrder.troop = troop;
    TacOrderDialog dialog;
    const LONG result = runDialog(dialog, parent, kTacOrderDialog);
    // A result of -1 from runDialog ends the game through abortGameOnError.
    if (result == -1) abortGameOnError();
    if (result == 1) redrawTacMap();
    return static_cast<int>(result);
}

HWND getTacOrderDialog() {
    return gOrder.dialog;
}

int mayOrderTacUnit(WORD country, WORD troop) {
    // The override key allows anything. Without it, only the player's country (0) may be ordered,
    // and never a troop staying in port during a base battle.
    if (checkOverrideKey() != 0) return 1;
    if (country != 0) return 0;
    return checkTDstayPort(country, troop) != 0 && checkUDfGlobal(ProgressFlag::BaseBattle) != 0 ? 0 : 1;
}

// Fills one entry per button of the unit's layout, all enabled at first, then disables those the
// unit's state rules out. count receives how many entries are used.
std::array<TacOrderButton, 16> tacOrderButtons(WORD country, WORD troop, int* count) {
    std::array<TacOrderButton, 16> out{};
    const BYTE kind = kindOf(country, troop);
    int n = 0;
    for (const Place& p : placesFor(kind))
        out[static_cast<std::size_t>(n++)] = {p.id, p.x, p.y, widthOf(p.id), true};
    // Only entries within the layout are searched, so disabling an id the layout lacks does
    // nothing.
    const auto disable = [&](WORD id) {
        for (int i = 0; i < n; ++i)
            if (out[static_cast<std::size_t>(i)].id == id) out[static_cast<std::size_t>(i)].enabled = false;
    };
    if (isShipKind(kind)) {
        if (getTDtype(country, troop) == 0) {
            const Formation f = formationOf(country, troop);
            // Independent and subordinate apply only to a squadron in a fleet that is not the
            // fleet's flagship squadron, and whose fleet flagship troop is valid and has entered
            // the battle.
            bool noToggle = f.fleet >= kNoFleet || getFDnoFlagship(country, f.fleet) == f.squadron;
            if (!noToggle) {
                const WORD lead = getCpDnoFlagship(country, getFDnoFlagship(country, f.fleet));
                noToggle = lead >= kNoTroopNumber || checkTDenter(country, lead) != 1;
            }
            if (noToggle) {
                disable(kOrderIndependent);
                disable(kOrderSubordinate);
            }
            // Landing needs a valid squadron for which checkCpDcarriesKind1 is nonzero.
            if (f.squadron >= kSquadronsPerPower || checkCpDcarriesKind1(country, f.squadron) == 0)
                disable(kOrderLanding);
        } else {
            // Ships of any type other than 0 lose every button that acts on a squadron or fleet.
            for (WORD id : {kOrderSpeed, kOrderLineUp, kOrderAttack, kOrderIndependent, kOrderSubordinate,
                            kOrderLanding})
                disable(id);
        }
    } else if (kind == kDivisionKind) {
        // Embarking takes a single division with at least one transport in reach. Passing null
        // keys only counts the transports.
        if (checkMultiSelect() == 1 || listEmbarkCarriers(country, troop, nullptr) == 0)
            disable(kOrderEmbark);
    }
    // Units that may not be ordered keep only the two read-only buttons, Ability and Status.
    if (mayOrderTacUnit(country, troop) != 1)
        for (int i = 0; i < n; ++i) {
            TacOrderButton& b = out[static_cast<std::size_t>(i)];
            if (b.id != kOrderAbility && b.id != kOrderStatus) b.enabled = false;
        }
    if (listSpecialWeaponSlots(country, troop, nullptr) == 0) disable(kOrderSpecial);
    if (count != nullptr) *count = n;
    return out;
}

bool tacOrderButtonPressed(WORD country, WORD troop, WORD id) {
    const BYTE kind = kindOf(country, troop);
    const BYTE op = getTDfOperation(country, troop);
    // The held-down look is given only to type-0 ships whose squadron and fleet are both valid.
    // The fleet's own flagship squadron never shows Subordinate held down.
    const auto fleetSquadron = [&](bool independent) {
        if (!isShipKind(kind) || getTDtype(country, troop) != 0) return false;
        const Formation f = formationOf(country, troop);
        if (f.fleet >= kNoFleet || f.squadron >= kSquadronsPerPower) return false;
        if (independent) return checkCpDindepend(country, f.squadron) != 0;
        return checkCpDindepend(country, f.squadron) == 0 && getFDnoFlagship(country, f.fleet) != f.squadron;
    };
    switch (id) {
    case kOrderIndependent:
        return fleetSquadron(true);
    case kOrderSubordinate:
        return fleetSquadron(false);
    case kOrderLanding:
        return op == kOpLanding;
    case kOrderSurface:
        // Surface shows as held down for every operation except submerged, so exactly one of
        // Surface and Dive is always down.
        return op != kOpSubmerged;
    case kOrderDive:
        return op == kOpSubmerged;
    case kOrderAirCover:
        return op == kOpAirCover;
    case kOrderEscort:
        return op == kOpEscort;
    case kOrderStandBy:
        return op == kOpStandBy;
    case kOrderReturn:
        // A return after being attacked also counts as Return. Normal is down exactly when none of
        // the other four air operations holds.
        return op == kOpReturn || op == kOpReturnAttacked;
    case kOrderNormal:
        return op != kOpAirCover && op != kOpEscort && op != kOpStandBy && op != kOpReturn &&
               op != kOpReturnAttacked;
    default:
        return false;
    }
}

int tacOrderCarried(WORD country, WORD troop, WORD* keys, bool* turned) {
    std::vector<WORD> all(kCarriedListSize);
    // The count is capped at the buffer size, so the copy below never reads past the list even if
    // listTDcarried reports more.
    const WORD n = std::min<WORD>(listTDcarried(country, troop, all.data(), 1), kCarriedListSize);
    const int shown = std::min<int>(n, kOrderCarriedMarks);
    if (keys != nullptr) std::copy_n(all.begin(), shown, keys);
    // turned marks that units were left out, which drawCarriedStrip shows on the last mark.
    if (turned != nullptr) *turned = n > kOrderCarriedMarks;
    return shown;
}

int tacOrderSmallFlag(WORD country, WORD troop) {
    // Only type-0 ships have a fleet flag. Every other unit gets -1.
    if (!isShipKind(kindOf(country, troop)) || getTDtype(country, troop) != 0) return -1;
    return smallFleetFlag(country, fleetFlagshipSquadron(country, formationOf(country, troop)));
}

int smallFleetFlag(WORD country, bool fleetLead) {
    // Each country has two flags, fleet lead at country × 2 and others 8 higher: country 3 as a
    // non-lead gives 14, and country 4 as a non-lead gives 16, returned as -1.
    const int n = country * 2 + (fleetLead ? 0 : kFleetFlagOffset);
    return n < kSmallFlags ? n : -1;
}

int refuseTacOrderInStorm(HWND parent, WORD country, WORD troop) {
    // Submarines are never refused. Other units are refused only in storm weather, after a notice
    // is shown.
    if (isSubmarineKind(kindOf(country, troop)) || getUDweather() != kStormWeather) return 0;
    notice(parent, "嵐の為操作不能です");
    return 1;
}

int setTacOrder(HWND parent, WORD country, WORD troop, BYTE code) {
    // Returns 0 when refused. 1 is returned only when an embark succeeded.
    if (refuseTacOrderInStorm(parent, country, troop) == 1) return 0;
    // Unit events stay off while operations are written. No path between the two calls returns
    // early, so they are always turned back on.
    setUnitEventEnabled(0);
    int end = 0;
    if (code == kOpEmbark) {
        // The transport list opens at an offset from gOrder, so this path expects the order
        // dialog's position to have been set.
        end = chooseEmbarkCarrier(parent, gOrder.x + 32, gOrder.y + 96, country, troop) == 1 ? 1 : 0;
    } else if (getTDtype(country, troop) == 0) {
        const WORD squadron = getTDnoCorps(country, troop);
        if (squadron < kSquadronsPerPower) {
            // A type-0 troop sets its squadron's operation and applies it to the whole squadron.
            // The ordered bit is not set in that case.
            setCpDfOperation(country, squadron, code);
            applyCpDoperation(country, squadron);
        }
    } else if (checkMultiSelect() == 1) {
        forEachSelected([&](WORD t) {
            applyTDoperation(country, t, code);
            bsetTDstatus(country, t, kOrderedBit);
        });
    } else {
        applyTDoperation(country, troop, code);
        bsetTDstatus(country, troop, kOrderedBit);
    }
    setUnitEventEnabled(1);
    return end;
}

WORD selectSpeedMenu(HWND parent, int x, int y, BYTE kind) {
    std::string items;
    for (const char* item : {"全  速", "巡  航", "通  常", "微  速", "停  止"}) {
        items += sj(item);
        items += '\0';
    }
    SelectMenuDesc desc{};
    desc.x = static_cast<std::int16_t>(x);
    // The low bit of y is always set.
    desc.y = static_cast<std::int16_t>(y | 1);
    desc.count = 5;
    desc.itemWidth = 6;
    desc.items = items.c_str();
    // The mask depends on the kind: aircraft, divisions and everything else each get their own
    // value.
    desc.mask = isAircraftKind(kind) ? 0xC0000000u : kind == kDivisionKind ? 0xB8000000u : 0xD8000000u;
    static constexpr WORD kTypes[] = {kSpeedFull, kSpeedCruise, kSpeedCruise, kSpeedSlow, kSpeedStop};
    const int item = selectMenu(parent, &desc, nullptr);
    // The five items map in order to full, cruise, cruise, slow and stop. A cancel, or any index
    // outside 0 to 4, returns 0, which setTacSpeed treats as no change.
    return item >= 0 && item < 5 ? kTypes[item] : 0;
}

int setTacSpeed(HWND parent, WORD country, WORD troop) {
    if (refuseTacOrderInStorm(parent, country, troop) == 1) return 0;
    const BYTE type = getTDtype(country, troop);
    // Troops of the member type are refused with a notice before the menu opens.
    if (type == kMemberType) {
        notice(parent, "従属部隊は設定できません");
        return 0;
    }
    const WORD speed = selectSpeedMenu(parent, gOrder.x + 96, gOrder.y + 88, kindOf(country, troop));
    if (speed == 0) return 0;
    if (type == 0) {
        const Formation f = formationOf(country, troop);
        if (f.squadron >= kSquadronsPerPower) return 0;
        setCpDspeedType(country, f.squadron, speed);
        // A squadron that is not subordinate, is independent, or has no fleet adjusts its own
        // speed. Otherwise the fleet's speed is adjusted, with flag 1.
        if (checkCpDsubord(country, f.squadron) == 0 || checkCpDindepend(country, f.squadron) != 0 ||
            f.fleet >= kNoFleet)
            adjustTacFlCpSpeed(country, f.squadron, 0);
        else
            adjustTacFlCpSpeed(country, f.fleet, 1);
        return 1;
    }
    // Troops of any other type set their own speed type and adjust their speed, for every selected
    // troop under multi-select or for this troop alone.
    const auto set = [&](WORD t) {
        setTDspeedType(country, t, speed);
        adjustTDspeed(country, t);
    };
    if (checkMultiSelect() == 1)
        forEachSelected(set);
    else
        set(troop);
    return 1;
}

void toggleCpDindependent(WORD country, WORD squadron) {
    const WORD fleet = getCpDnoFleet(country, squadron);
    // Leaving independence takes effect even without a fleet. With a fleet, its top speed is
    // recomputed and the fleet is adjusted, given move state 3 and moved as a fleet.
    if (checkCpDindepend(country, squadron) != 0) {
        resetCpDindepend(country, squadron);
        if (fleet >= kNoFleet) return;
        compFDmaxSpeed(country, fleet);
        adjustTacFlCpSpeed(country, fleet, 1);
        setFDfMove(country, fleet, 3);
        procTacMove(country, fleet, 1);
        return;
    }
    // Only a squadron in a fleet can become independent. It is then given move state 3 and moved
    // on its own.
    if (fleet >= kNoFleet) return;
    makeCpDindependent(country, squadron);
    setCpDfMove(country, squadron, 3);
    procTacMove(country, squadron, 0);
}
