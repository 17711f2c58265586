/*
 * Shows a troop's weapons as rows with their rounds left and loaded shell, and lets the player
 * reload the guns of his own ships. runArmamentDialog builds the rows, sizes and clamps the
 * dialog, and holds the row-button bitmap while runDialog runs ArmamentDialog. The dialog's paint,
 * menus and buttons all read the one shared gArm state; the row buttons reload one gun through
 * changeShell, and the group buttons reload whole squadrons or fleets through setGroupShells. Two
 * StateReset hooks destroy a still-open dialog and then clear gArm, releasing the bitmap if it is
 * still held.
 */
#include "battleui/armament_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "command/unit_selection_dialog.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/shared_bitmaps.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "tactics/air_sortie.h"

namespace {

constexpr int kWidth = 216;
constexpr int kShipWidth = 240; // room for the row buttons
constexpr int kRowHeight = 16;
constexpr int kFirstRowY = 24;
constexpr int kGroupButtonHeight = 18;
constexpr int kGroupButtonWidth = 68;
constexpr int kRowButtonX = 216;
constexpr int kRowButtonSize = 16;
constexpr int kNameChars = 16;
constexpr WORD kMissileRoundsSlot = 6;
constexpr POINT kShellMenuAt{224, 32};
constexpr POINT kGroupMenuAt{32, 32};
constexpr std::uint32_t kFirstItemBit = 0x80000000u;

// Shared by the dialog object and the free functions. x and y are in main-window client
// coordinates, size is the client size from armamentDialogSize, and faces is non-null only while
// runArmamentDialog holds the shared bitmap.
struct ArmamentState {
    HWND dialog = nullptr;
    int x = 0;
    int y = 0;
    WORD country = 0;
    WORD troop = 0;
    int mode = 0;
    POINT size{};
    std::vector<ArmamentRow> rows;
    HBITMAP faces = nullptr;
};
ArmamentState gArm;
// The window stage destroys a dialog that is still open; the value stage then drops the bitmap
// reference before wiping gArm, so that no acquire is left without its release.
const StateReset kWindowReset(ResetStage::Windows, [] {
    if (gArm.dialog != nullptr && IsWindow(gArm.dialog)) DestroyWindow(gArm.dialog);
});
const StateReset kStateReset(ResetStage::Values, [] {
    if (gArm.faces != nullptr) releaseSharedBitmap(kRowButtonsBitmap);
    gArm = ArmamentState{};
});

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// The armament number of a row.
WORD armamentOf(const ArmamentRow& row) {
    // Rows store armament number + 1 so that 0 can mean an empty slot, which buildArmamentRows
    // skips; a value of 5 is armament 4.
    return static_cast<WORD>(row.value - 1);
}

bool isGun(WORD armament) {
    return armament < kGunArmamentCount;
}

// Round counts are kept per slot and shell, at index slot * kWarheadKinds + shell; slot 2 with
// shell 1 reads entry 2 * kWarheadKinds + 1.
BYTE roundsOf(WORD country, WORD troop, WORD slot, BYTE shell) {
    return getTDrestGun(country, troop, static_cast<WORD>(slot * kWarheadKinds + shell));
}

// The shell from `first` on, going round, that the slot still has rounds of; kWarheadKinds for none.
BYTE firstShellWithRounds(WORD country, WORD troop, WORD slot, BYTE first) {
    // With the three shells of the header and first 2, this tries 2, then 0, then 1, so a shell
    // that has run out gives way to the next one round the cycle.
    for (int i = 0; i < kWarheadKinds; ++i) {
        const BYTE shell = static_cast<BYTE>((first + i) % kWarheadKinds);
        if (roundsOf(country, troop, slot, shell) != 0) return shell;
    }
    return kWarheadKinds;
}

// The row buttons appear only in mode 1, for country 0, and never for an aircraft.
bool ownGunButtons() {
    return gArm.country == 0 && gArm.mode == 1 && !isAircraftKind(kindOf(gArm.country, gArm.troop));
}

// The flagship of a fleet or squadron in its order of battle, the one that sets a group.
bool leadsGroup(WORD country, WORD troop) {
    return isShipKind(kindOf(country, troop)) && getTDtype(country, troop) == 0;
}

// True only when the troop's squadron is a valid one, belongs to a fleet, and is that fleet's
// flagship squadron; this chooses the fleet button over the squadron button.
bool leadsFleet(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    if (corps >= kSquadronsPerPower) return false;
    const WORD fleet = getCpDnoFleet(country, corps);
    return fleet < kNoFleet && getFDnoFlagship(country, fleet) == corps;
}

// Row i starts at y 24 + 16·i, so row 3 sits at y 72 with its rule at y 87. Only gun slots (kind
// below kWeaponSlotCount, never for an aircraft) get a shell label, and any shell other than the
// first two shows the third label. The ray row never reads a count and shows ∞; the missile row
// reads its count from slot 6.
void paintRows() {
    const int w = gArm.size.x;
    const bool aircraft = isAircraftKind(kindOf(gArm.country, gArm.troop));
    for (std::size_t i = 0; i < gArm.rows.size(); ++i) {
        const ArmamentRow& row = gArm.rows[i];
        const int y = kFirstRowY + kRowHeight * static_cast<int>(i);
        fillBox(8, y, w - 32, kRowHeight, kDialogPanel);
        drawLine(8, y + 15, w - 9, y + 15, kRowRule);
        const WORD armament = armamentOf(row);
        char name[kArmamentNameBufferSize] = {};
        getWDsName(armament, name);
        drawTextN(8, y, name, kDialogText, kNameChars);
        if (!aircraft && isGun(armament) && row.kind < kWeaponSlotCount) {
            const BYTE shell = getTDkGunHead(gArm.country, gArm.troop, row.kind);
            const char* text = shell == kShellArmourPiercing ? "徹甲"
                               : shell == kShellOrdinary     ? "通常"
                                                             : "対空";
            drawText(176, y, sj(text), kDialogText);
        }
        BYTE rounds = kUnlimitedRounds;
        if (row.kind != kArmamentRayRow)
            rounds = compgetTDrestGun(gArm.country, gArm.troop,
                                      row.kind == kArmamentMissileRow ? kMissileRoundsSlot : row.kind);
        if (rounds == kUnlimitedRounds)
            drawText(152, y, sj("∞"), kDialogText);
        else
            drawNumber(144, y, rounds, kDialogText, 3, 0);
    }
}

// The full repaint draws a bevel frame from (7, 7) down to y 31 + 16·rows, a title band across the
// top, and the panel under the rows, then the rows themselves. ArmamentDialog::paint reaches it.
void paintAll() {
    const int w = gArm.size.x;
    const int rows = static_cast<int>(gArm.rows.size());
    fillWinBack(0, 0, w, gArm.size.y);
    drawBevelFrame(7, 7, 7 + (w - 8), 7 + kRowHeight * rows + 24, kPanelDark, kPanelLight);
    fillBox(8, 8, w - 16, 16, kDialogTitle);
    drawText(40, 8, sj("兵 装 名    弾数 弾頭"), kDialogText);
    fillBox(8, kFirstRowY, w - 16, kRowHeight * rows, kDialogPanel);
    paintRows();
}

// Used after a reload changes a shell. It does nothing once the dialog is gone and draws only the
// rows, inside a PaletteDrawing on the dialog.
void repaintRows() {
    if (gArm.dialog == nullptr) return;
    PaletteDrawing drawing(gArm.dialog);
    paintRows();
}

// The shell menu of a row's gun, at the dialog's place; the chosen shell loaded when it differs.
void changeShell(std::size_t rowIndex) {
    // Returns without a menu for a row out of range, for the missile and ray rows, and when the
    // gun has no rounds of any shell. It also returns when the menu is dismissed (negative) or the
    // loaded shell is picked again.
    if (rowIndex >= gArm.rows.size()) return;
    const WORD slot = gArm.rows[rowIndex].kind;
    if (slot >= kWeaponSlotCount) return;
    const std::uint32_t mask = shellMenuMask(gArm.country, gArm.troop, slot);
    if (mask == 0) return;
    // The labels are packed into one string, each followed by a NUL; std::string keeps the
    // embedded NULs, so c_str() passes all three to the menu.
    std::string items;
    for (const char* shell : {"徹甲弾", "通常弾", "対空弾"}) {
        items += sj(shell);
        items += '\0';
    }
    SelectMenuDesc menu{};
    menu.x = static_cast<std::int16_t>(gArm.x + kShellMenuAt.x);
    menu.y = static_cast<std::int16_t>(gArm.y + kShellMenuAt.y);
    menu.count = kWarheadKinds;
    menu.itemWidth = 6;
    menu.items = items.c_str();
    menu.mask = mask;
    const int chosen = selectMenu(gArm.dialog, &menu, nullptr);
    if (chosen < 0 || chosen >= kWarheadKinds) return;
    if (chosen == getTDkGunHead(gArm.country, gArm.troop, slot)) return;
    loadTDgunHead(gArm.country, gArm.troop, slot, static_cast<BYTE>(chosen));
    repaintRows();
}

// The three menu items map to settings 0, 1 and 2, the kShell constants that setGroupShells
// expects; a dismissed menu changes nothing.
void chooseGroupShell(bool wholeFleet) {
    const int chosen = selectTextMenu(gArm.dialog, gArm.x + kGroupMenuAt.x, gArm.y + kGroupMenuAt.y,
                                      {"対艦", "対地", "対空"}, 4);
    if (chosen < 0 || chosen >= kWarheadKinds) return;
    setGroupShells(gArm.country, gArm.troop, wholeFleet, static_cast<BYTE>(chosen));
    repaintRows();
}

class ArmamentDialog : public PaletteDialog {
  public:
    // gArm.x and y are turned from main-window client coordinates into screen coordinates before
    // placing the dialog with a client size of gArm.size.
    LONG initDialog(WindowMessage&) override {
        gArm.dialog = own;
        POINT at{gArm.x, gArm.y};
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        placeDialog(own, at.x, at.y, gArm.size.x, gArm.size.y, kPlaceClientSize | 0x80);
        std::vector<DlgItemRow> rows;
        const bool gunButtons = ownGunButtons();
        // One button per entry of kArmamentRowButtons is laid out at x 216 beside row i. Each is
        // shown only in own-gun mode and only for a real row that is a gun slot, so buttons past
        // the last row stay hidden.
        for (std::size_t i = 0; i < std::size(kArmamentRowButtons); ++i) {
            const bool shown = gunButtons && i < gArm.rows.size() && gArm.rows[i].kind < kWeaponSlotCount &&
                               isGun(armamentOf(gArm.rows[i]));
            HWND button = GetDlgItem(own, kArmamentRowButtons[i]);
            ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
            rows.push_back({kArmamentRowButtons[i], kRowButtonX,
                            kFirstRowY + kRowHeight * static_cast<int>(i), kRowButtonSize, kRowButtonSize});
        }
        // Both group buttons share one place under the rows, and at most one of them is visible:
        // the fleet button when the troop's squadron leads its fleet, the squadron button
        // otherwise. With 3 rows they sit at y 24 + 48 + 8 = 80.
        const bool group = gArm.country == 0 && leadsGroup(gArm.country, gArm.troop);
        const bool fleet = group && leadsFleet(gArm.country, gArm.troop);
        ShowWindow(GetDlgItem(own, kArmamentFleetButton), group && fleet ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(own, kArmamentCorpsButton), group && !fleet ? SW_SHOW : SW_HIDE);
        const int groupY = kFirstRowY + kRowHeight * static_cast<int>(gArm.rows.size()) + 8;
        rows.push_back({kArmamentFleetButton, 8, groupY, kGroupButtonWidth, kGroupButtonHeight});
        rows.push_back({kArmamentCorpsButton, 8, groupY, kGroupButtonWidth, kGroupButtonHeight});
        layoutDlgItems(own, rows.data(), static_cast<int>(rows.size()));
        return 1;
    }
    void destroyDialog() override { gArm.dialog = nullptr; }
    void paint() override { paintAll(); }
    // Row buttons take their face from the shared bitmap while it is loaded. The group buttons,
    // and every button when the bitmap is missing, fall back to PaletteDialog's drawing.
    LONG onDrawItem(WindowMessage& msg) override {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
        const int id = item == nullptr ? 0 : static_cast<int>(item->CtlID);
        if (id != kArmamentFleetButton && id != kArmamentCorpsButton && gArm.faces != nullptr) {
            drawBitmapButton(item, gArm.faces, 0, 0, kRowButtonSize, 0, kRowButtonSize, kRowButtonSize);
            return 1;
        }
        return PaletteDialog::onDrawItem(msg);
    }
    // Only clicks act, and every command answers 1. A group button reloads the group; a row button
    // reloads the gun of the row with the same index.
    LONG onCommand(WindowMessage& msg) override {
        if (getCmdNotify(msg) != BN_CLICKED) return 1;
        const int id = getCmdId(msg);
        if (id == kArmamentFleetButton || id == kArmamentCorpsButton) {
            chooseGroupShell(id == kArmamentFleetButton);
            return 1;
        }
        for (std::size_t i = 0; i < std::size(kArmamentRowButtons); ++i)
            if (id == kArmamentRowButtons[i]) changeShell(i);
        return 1;
    }
};

// Sized for the widest case: 240 wide and 24 + 16·9 + 8 + 18 = 194 high. Every button starts at y
// 0 and is moved by initDialog's layoutDlgItems.
DialogTemplate armamentTemplate() {
    DialogTemplate t;
    t.id = kArmamentDialog;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("兵装");
    t.width = kShipWidth;
    t.height = kFirstRowY + kRowHeight * kArmamentMaxRows + 8 + kGroupButtonHeight;
    for (WORD id : kArmamentRowButtons)
        t.items.push_back(
            {"BUTTON", id, "", BS_OWNERDRAW, 0, kRowButtonX, 0, kRowButtonSize, kRowButtonSize});
    t.items.push_back({"BUTTON", kArmamentFleetButton, sj("艦隊兵装"), BS_OWNERDRAW, 0, 8, 0,
                       kGroupButtonWidth, kGroupButtonHeight});
    t.items.push_back({"BUTTON", kArmamentCorpsButton, sj("戦隊兵装"), BS_OWNERDRAW, 0, 8, 0,
                       kGroupButtonWidth, kGroupButtonHeight});
    return t;
}
const DialogTemplateRegistration gArmamentTemplate{armamentTemplate()};

} // namespace

// Returns no rows for a troop that does not exist, and an empty result makes runArmamentDialog
// show its notice instead of the dialog.
std::vector<ArmamentRow> buildArmamentRows(WORD country, WORD troop) {
    std::vector<ArmamentRow> rows;
    if (checkTDexistence(country, troop) != 1) return rows;
    const WORD type = getTDnoUnit(country, troop);
    // For an aircraft, slots 0 and 1 each give a row of their own. At the first armed slot from 2
    // on, getTDkGunHead of slot 0 is read as the slot of the chosen load, and that slot's weapon
    // becomes a single row 2 before the loop stops. For example, with slots 0, 3 and 4 armed and a
    // load of 4, the rows are {0, slot 0} and {2, slot 4's weapon}.
    if (isAircraftKind(getUDtype(type))) {
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const WORD value = getUDwpNo(type, slot);
            if (value == 0) continue;
            if (slot < 2) {
                rows.push_back({static_cast<BYTE>(slot), value});
                continue;
            }
            // The rest are the loads to choose from: the one taken shows.
            const WORD loaded = getTDkGunHead(country, troop, 0);
            if (loaded < kWeaponSlotCount && getUDwpNo(type, loaded) != 0)
                rows.push_back({2, getUDwpNo(type, loaded)});
            break;
        }
        return rows;
    }
    for (WORD slot = 0; slot < kWeaponSlotCount; ++slot)
        if (const WORD value = getUDwpNo(type, slot); value != 0)
            rows.push_back({static_cast<BYTE>(slot), value});
    // The missile and ray rows are added only when the troop's refit flags carry them, and the ray
    // row only when the special armament number is in range.
    const BYTE fitted = getTDfScout(country, troop);
    if ((fitted & kRefitMissile) != 0)
        rows.push_back({kArmamentMissileRow, static_cast<WORD>(getTDnoMissile(country, troop) + 1)});
    if ((fitted & kRefitSpecial) != 0) {
        const WORD ray = getTDspecialArmament();
        if (ray < kArmamentCount) rows.push_back({kArmamentRayRow, static_cast<WORD>(ray + 1)});
    }
    return rows;
}

// Shell 0 sets bit 31 and shell 2 sets bit 29, so rounds of shells 0 and 2 only give 0xA0000000.
std::uint32_t shellMenuMask(WORD country, WORD troop, WORD slot) {
    std::uint32_t mask = 0;
    for (BYTE shell = 0; shell < kWarheadKinds; ++shell)
        if (roundsOf(country, troop, slot, shell) != 0) mask |= kFirstItemBit >> shell;
    return mask;
}

void setGroupShells(WORD country, WORD troop, bool wholeFleet, BYTE setting) {
    const WORD corps = getTDnoCorps(country, troop);
    // Does nothing for a troop outside the squadron table or for a setting that is not a shell
    // kind.
    if (corps >= kSquadronsPerPower || setting >= kWarheadKinds) return;
    std::array<bool, kSquadronsPerPower> marked{};
    marked[corps] = true;
    const WORD fleet = getCpDnoFleet(country, corps);
    // For a whole fleet, every squadron of the same country found in the tactical corps table that
    // belongs to this fleet and is not independent is marked as well.
    if (wholeFleet && fleet < kNoFleet) {
        const WORD n = getTTTcorpsCount();
        for (WORD i = 0; i < n; ++i) {
            WORD c = 0, s = 0;
            getTTTcorps(i, &c, &s);
            if (c == country && s < kSquadronsPerPower && getCpDnoFleet(c, s) == fleet &&
                checkCpDindepend(c, s) == 0)
                marked[s] = true;
        }
    }
    const WORD n = getTTTtroopCount();
    for (WORD i = 0; i < n; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        // Each troop reloaded must be of the same country, entered, a ship, and in a marked
        // squadron. Its guns are the slots whose armament is of kind kArmamentGun.
        if (c != country || checkTDenter(c, t) != 1 || !isShipKind(kindOf(c, t))) continue;
        const WORD s = getTDnoCorps(c, t);
        if (s >= kSquadronsPerPower || !marked[s]) continue;
        const WORD type = getTDnoUnit(c, t);
        std::vector<WORD> guns;
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const WORD value = getUDwpNo(type, slot);
            if (value != 0 && getWDtype(static_cast<WORD>(value - 1)) == kArmamentGun) guns.push_back(slot);
        }
        for (std::size_t g = 0; g < guns.size(); ++g) {
            const WORD slot = guns[g];
            BYTE shell = setting;
            // The last gun of several keeps to its own warhead, but for anti-aircraft fire.
            if (guns.size() > 1 && g + 1 == guns.size()) {
                const BYTE own = compWDgunHead(static_cast<WORD>(getUDwpNo(type, slot) - 1));
                shell = setting == kShellAntiAircraft                              ? kShellAntiAircraft
                        : setting == kShellOrdinary && own == kShellArmourPiercing ? kShellOrdinary
                                                                                   : own;
            }
            // A shell with no rounds is replaced through firstShellWithRounds; a gun with no
            // rounds at all keeps what it has.
            const BYTE loaded = firstShellWithRounds(c, t, slot, shell);
            if (loaded < kWarheadKinds) loadTDgunHead(c, t, slot, loaded);
        }
    }
}

POINT armamentDialogSize(WORD country, WORD troop, int mode) {
    const BYTE kind = kindOf(country, troop);
    const int rows = static_cast<int>(buildArmamentRows(country, troop).size());
    // Width is 240 for a ship in mode 1 and 216 otherwise. Height is 16 per row plus 32, plus 18
    // for the buttons when the troop leads a group; three rows in a group leader make 48 + 32 + 18
    // = 98.
    POINT size{isShipKind(kind) && mode == 1 ? kShipWidth : kWidth, kRowHeight * rows + 32};
    if (leadsGroup(country, troop)) size.y += kGroupButtonHeight;
    return size;
}

int runArmamentDialog(HWND parent, int x, int y, WORD country, WORD troop, int mode) {
    std::vector<ArmamentRow> rows = buildArmamentRows(country, troop);
    // With no rows the notice is shown and gArm is left as it was.
    if (rows.empty()) {
        NoticeDesc notice{-1, -1, 0, sj("兵装はありません"), kDialogText, kDialogPanel, 1};
        showNotice(parent, &notice);
        return 0;
    }
    gArm.country = country;
    gArm.troop = troop;
    gArm.mode = mode;
    gArm.rows = std::move(rows);
    gArm.size = armamentDialogSize(country, troop, mode);
    WORD client[2] = {0, 0};
    getMainClientSize(client);
    // The clamp keeps the whole dialog inside the main client area: with a client 640 wide, a
    // dialog 216 wide and x 500, x becomes 424. When the client is smaller than the dialog,
    // std::max makes the bound 0.
    gArm.x = std::clamp(x, 0, std::max(0, client[0] - static_cast<int>(gArm.size.x)));
    gArm.y = std::clamp(y, 0, std::max(0, client[1] - static_cast<int>(gArm.size.y)));
    gArm.faces = acquireSharedBitmap(kRowButtonsBitmap);
    ArmamentDialog dialog;
    const LONG result = runDialog(dialog, parent, kArmamentDialog);
    // The bitmap and rows are given up once runDialog returns; gArm.dialog has already been
    // cleared by destroyDialog. A result of -1 means the dialog could not be made, and the game
    // aborts.
    if (gArm.faces != nullptr) releaseSharedBitmap(kRowButtonsBitmap);
    gArm.faces = nullptr;
    gArm.rows.clear();
    if (result == -1) abortGameOnError();
    return 0;
}

HWND getArmamentDialog() {
    return gArm.dialog;
}
