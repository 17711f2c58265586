/*
 * Runs a modal dialog in which the player moves divisions of one base's garrison onto ships of a
 * squadron at that base, and back ashore. showEmbarkDialog takes the player's backup, fills the
 * file-wide gState with the garrison and the player's squadrons at the base, then runs
 * EmbarkDialog. The dialog fills its combo from gState.squadrons and lists the chosen squadron's
 * ships; its arrow buttons load or unload a division and rebuild the garrison. When the dialog
 * ends, the backup is ended with 0 after 決定 and with 1 after any other ending, and gState is
 * cleared again.
 */
#include "command/embark_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Class/control_wrappers.h"
#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "command/list_page_drawing.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/label_text.h"
#include "strategy/troop_action_popup.h"
#include "strategy/unit_moves.h"

namespace {

// Client size of the dialog, used both by placeDialog and by the background fill in paint.
constexpr int kWidth = 464;
constexpr int kHeight = 166;
// Rows moved by one scroll-bar page step of the garrison list.
constexpr int kPageStep = 4;
// The player's country number; every list and change in this file is made for country 0.
constexpr WORD kPlayer = 0;
// Marks "no squadron chosen" in gState.squadron and "nothing carried" from firstCarried.
constexpr WORD kNoUnit = 0xFFFF;
// Bit of the unit type's carrier flags that lets a ship take a division; carriesDivisions tests
// it.
constexpr BYTE kCarriesDivisions = 0x08;
// Text colour of a garrison row whose division has a pending action.
constexpr COLORREF kUnderOrders = PALETTERGB(0, 128, 255);

// State shared by the free helpers and the dialog class. It is built by showEmbarkDialog before
// the dialog opens, and cleared on entry, on exit and at the Windows reset stage.
struct EmbarkState {
    WORD base = 0;
    // Dialog position in the main window's client area; initDialog converts it to screen
    // coordinates.
    POINT at{};
    HWND dialog = nullptr;
    std::vector<WORD> garrison;  // troop numbers of the player's divisions at the base
    std::vector<WORD> squadrons; // squadron numbers behind the combo
    // Stays kNoUnit until a combo selection, so the ship list starts empty.
    WORD squadron = kNoUnit;
    std::vector<WORD> ships; // the chosen squadron's ships, in sequence order
    // An absolute index into garrison, not a visible row, so it survives scrolling; -1 means no
    // division is chosen.
    int garrisonRow = -1;
    // Index into ships. The ship list has no scroll bar, so this index is also its visible row; -1
    // means no ship is chosen.
    int shipRow = -1;
};
EmbarkState gState;
// Clears the state at the Windows reset stage, so a stale dialog handle or stale lists do not
// outlive a reset.
const StateReset kStateReset(ResetStage::Windows, [] { gState = EmbarkState{}; });

WORD carriedCount(WORD troop) {
    // The buffer is sized to the list capacity because listTDcarried writes the carried keys into
    // it even when only the count is wanted.
    std::vector<WORD> carried(kTroopListCapacity);
    return listTDcarried(kPlayer, troop, carried.data(), 0);
}

// The first troop the ship carries, or kNoUnit.
WORD firstCarried(WORD troop) {
    std::vector<WORD> carried(kTroopListCapacity);
    // Only the first carried key is used; with a count of 0 the buffer is not read.
    return listTDcarried(kPlayer, troop, carried.data(), 0) > 0 ? carried[0] : kNoUnit;
}

bool carriesDivisions(WORD troop) {
    // Tests the flags of the ship's unit type, not of the ship record.
    return (getUDfCarrier(getTDnoUnit(kPlayer, troop)) & kCarriesDivisions) != 0;
}
bool canTake(WORD troop) {
    // A ship takes a division only while it carries nothing, so each ship holds at most one
    // division loaded here.
    return carriesDivisions(troop) && carriedCount(troop) == 0;
}
bool canGiveBack(WORD troop) {
    // A ship can give a division back only if it can carry divisions and has something aboard.
    return carriesDivisions(troop) && carriedCount(troop) > 0;
}

// The first ship from row `from` on that passes, else the first from row 0 when from is not 0 (or
// no row is chosen); -1 for none.
template <typename Test> int findShip(int from, Test test) {
    // Scans from `from` to the end, then wraps to the rows before it. Example: with 5 ships, from
    // = 3 and only ship 1 passing, the first loop tries 3 and 4, the second tries 0 to 2 and
    // returns 1. With from = -1 the first loop starts at 0 and the second does nothing.
    const int n = static_cast<int>(gState.ships.size());
    for (int i = std::max(from, 0); i < n; ++i)
        if (test(gState.ships[static_cast<std::size_t>(i)])) return i;
    for (int i = 0; i < std::min(std::max(from, 0), n); ++i)
        if (test(gState.ships[static_cast<std::size_t>(i)])) return i;
    return -1;
}

bool isDivisionKey(WORD key) {
    // kNoUnit is rejected before the key is split into country and index, so the unit tables are
    // never read for it.
    return key != kNoUnit && getUDtype(getTDnoUnit(unitKeyCountry(key), unitKeyIndex(key))) == kDivisionKind;
}

void buildGarrison() {
    std::vector<WORD> keys(kTroopListCapacity);
    // A negative count is clamped to 0 below, which leaves the garrison empty.
    const int n = getTDlistGroundAtBase(kPlayer, gState.base, keys);
    // The listed keys are reduced to troop indices, since every garrison troop belongs to the
    // player.
    gState.garrison =
        unitKeyIndices(std::span<const WORD>(keys.data(), static_cast<std::size_t>(std::max(n, 0))));
}

void buildSquadrons() {
    std::vector<WORD> keys(kSquadronListCapacity);
    // The list can hold allies' squadrons at the same place; only the player's are kept, so each
    // combo index maps to gState.squadrons.
    const int n = getCpDlistCarrierAtPlace(kPlayer, gState.base, keys);
    gState.squadrons.clear();
    for (int i = 0; i < n; ++i)
        if (unitKeyCountry(keys[static_cast<std::size_t>(i)]) == kPlayer)
            gState.squadrons.push_back(unitKeyIndex(keys[static_cast<std::size_t>(i)]));
}

void listShips() {
    // With no squadron chosen the list is emptied rather than read.
    gState.ships =
        gState.squadron == kNoUnit ? std::vector<WORD>{} : listTroopsOf(kPlayer, gState.squadron, 1);
}

// A division with a pending order keeps it unless the player cancels it in the popup.
bool clearOrders(HWND dialog, WORD troop) {
    // A division without a pending action needs no question and counts as free.
    if (getTDstrAction(kPlayer, troop) == 0) return true;
    RECT r{};
    // The popup is placed 48 and 16 pixels inside the dialog's top-left corner, in screen
    // coordinates.
    GetWindowRect(dialog, &r);
    if (showTroopActionPopup(dialog, r.left + 48, r.top + 16, kPlayer, troop) != kTroopActionCancel)
        return false;
    // Both the action and its target are zeroed, so the division shows as having no orders.
    setTDstrAction(kPlayer, troop, 0);
    setTDstrActionTarget(kPlayer, troop, 0);
    return true;
}

// Maps a client point to an entry index. Example: with first = 2, a click in the third visible row
// gives 2 + 2 = 4, which is returned only when count is above 4.
int rowAt(int x, int y, int listX, int width, int first, std::size_t count) {
    if (x < listX || x >= listX + width || y < kEmbarkListTop ||
        y >= kEmbarkListTop + kEmbarkRows * kEmbarkRowHeight)
        return -1;
    const int index = first + (y - kEmbarkListTop) / kEmbarkRowHeight;
    // A negative index turns into a huge size_t in the cast and so also yields -1.
    return static_cast<std::size_t>(index) < count ? index : -1;
}

void drawRow(int x, int y, int width, bool selected) {
    fillBox(x, y, width, kEmbarkRowHeight, selected ? kPageHeaderText : kPageRow);
    // The rule is drawn on the row's last pixel line, inside its height.
    drawLine(x, y + kEmbarkRowHeight - 1, x + width - 1, y + kEmbarkRowHeight - 1, kPageRowRule);
}

class EmbarkDialog : public PaletteDialog {
  public:
    // The close box ends the dialog with 0, the same as 取消, so it counts as not confirmed.
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }
    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    // Clears the handle so embarkWindow reports null once the dialog is gone.
    void destroyDialog() override { gState.dialog = nullptr; }
    void paint() override;

  private:
    void refreshBar();
    void embark();
    void disembark();

    // Scrolls only the garrison list; the ship list shows its first kEmbarkRows ships.
    ScrollBarControl bar_;
};

LONG EmbarkDialog::initDialog(WindowMessage&) {
    gState.dialog = own;
    POINT at = gState.at;
    // Without a main window the point is used as it stands.
    if (HWND main = mainWindow()) ClientToScreen(main, &at);
    placeDialog(own, at.x, at.y, kWidth, kHeight, kPlaceClientSize);
    SendDlgItemMessageA(own, kEmbarkSquadronBox, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    // Names are added in gState.squadrons order, so the combo index selects
    // gState.squadrons[index] in onCommand.
    for (WORD corps : gState.squadrons) {
        char name[kCpDfullNameSize + 1] = {};
        makeCpDfullName(kPlayer, corps, name);
        SendDlgItemMessageA(own, kEmbarkSquadronBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // The template leaves every item at 0,0; these rows give their real positions and sizes.
    static constexpr DlgItemRow kRows[] = {
        {kEmbarkScroll, 184, 32, 16, 108}, {kEmbarkAboard, 206, 59, 36, 18},
        {kEmbarkAshore, 206, 95, 36, 18},  {kEmbarkDecide, 344, 144, 52, 18},
        {kEmbarkCancel, 400, 144, 52, 18}, {kEmbarkSquadronBox, 246, 8, 208, 132},
    };
    layoutDlgItems(own, kRows, static_cast<int>(std::size(kRows)));
    bar_.create(own, kEmbarkScroll, 0);
    // One page is a screen of kEmbarkRows rows, so the largest position leaves a full last page.
    bar_.setScrollPage(kEmbarkRows, 0);
    bar_.setScrollStep(kPageStep);
    refreshBar();
    return 1;
}

void EmbarkDialog::refreshBar() {
    // The range follows the garrison size, which changes after each load or unload.
    bar_.setScrollMax(static_cast<int>(gState.garrison.size()));
    // Re-clamps the position after the garrison shrinks, so no empty screen is left scrolled into
    // view.
    bar_.setScrollPosInRange(bar_.getScrollPos());
    InvalidateRect(own, nullptr, FALSE);
}

void EmbarkDialog::paint() {
    fillWinBack(0, 0, kWidth, kHeight);
    drawBevelFrame(7, 7, 200, 140, kPanelDark, kPanelLight);
    fillBox(8, 8, 192, 24, kPageHeader);
    // Draws the base's three-byte code ahead of the caption; it is skipped when the table has no
    // name.
    if (const BYTE* code = pgetBDnamebase(gState.base))
        drawTextN(8, 12, reinterpret_cast<const char*>(code), kPaletteWhite, 3);
    drawText(32, 12, sj("基地守備隊"), kPaletteWhite);
    // Both list backgrounds are filled before the rows, so rows without an entry still show the
    // list colour.
    fillBox(kEmbarkGarrisonX, kEmbarkListTop, kEmbarkGarrisonWidth, kEmbarkRows * kEmbarkRowHeight, kPageRow);
    fillBox(kEmbarkShipX, kEmbarkListTop, kEmbarkShipWidth, kEmbarkRows * kEmbarkRowHeight, kPageRow);
    const int first = bar_.getScrollPos();
    for (int r = 0; r < kEmbarkRows; ++r) {
        const int y = kEmbarkListTop + kEmbarkRowHeight * r;
        const int index = first + r;
        // Garrison rows follow the scroll position, while ship rows below use r directly because
        // that list never scrolls.
        drawRow(kEmbarkGarrisonX, y, kEmbarkGarrisonWidth, index == gState.garrisonRow);
        if (static_cast<std::size_t>(index) < gState.garrison.size()) {
            const WORD troop = gState.garrison[static_cast<std::size_t>(index)];
            const COLORREF colour = getTDstrAction(kPlayer, troop) != 0 ? kUnderOrders : kPaletteWhite;
            if (const BYTE* name = pgetTDsName(kPlayer, troop))
                drawTextN(8, y, reinterpret_cast<const char*>(name), colour, 12);
            // The division's strength is its first section's endurance, in three digits.
            drawNumber(112, y, getTDendurance(kPlayer, troop, 0), colour, 3, 0);
            drawText(136, y, sj("人"), colour);
            drawText(152, y, sj("練"), colour);
            drawText(168, y, getTDexpGrade(kPlayer, troop), colour);
        }
        drawRow(kEmbarkShipX, y, kEmbarkShipWidth, r == gState.shipRow);
        if (static_cast<std::size_t>(r) >= gState.ships.size()) continue;
        const WORD ship = gState.ships[static_cast<std::size_t>(r)];
        if (const BYTE* name = pgetTDsName(kPlayer, ship))
            drawTextN(kEmbarkShipX, y, reinterpret_cast<const char*>(name), kPaletteWhite, 10);
        // Only the first carried troop is shown, and only when it is a division.
        const WORD carried = firstCarried(ship);
        if (isDivisionKey(carried))
            if (const BYTE* name = pgetTDsName(unitKeyCountry(carried), unitKeyIndex(carried)))
                drawTextN(328, y, reinterpret_cast<const char*>(name), kPaletteWhite, 16);
    }
}

void EmbarkDialog::embark() {
    // Nothing happens unless a division is chosen.
    if (gState.garrisonRow < 0) return;
    // Searches from the chosen ship, so a full chosen ship passes the division to the next empty
    // one, wrapping round.
    const int ship = findShip(gState.shipRow, canTake);
    if (ship < 0) return;
    const WORD troop = gState.garrison[static_cast<std::size_t>(gState.garrisonRow)];
    // If the player keeps the division's pending order, it stays ashore.
    if (!clearOrders(own, troop)) return;
    loadTDonCarrier(kPlayer, troop, gState.ships[static_cast<std::size_t>(ship)]);
    buildGarrison();
    // Example: with 3 entries and row 2 chosen, loading leaves 2 entries, so the choice moves to
    // row 1. Emptying the list leaves -1.
    if (static_cast<std::size_t>(gState.garrisonRow) >= gState.garrison.size()) --gState.garrisonRow;
    refreshBar();
}

void EmbarkDialog::disembark() {
    if (gState.shipRow < 0) return;
    const WORD ship = gState.ships[static_cast<std::size_t>(gState.shipRow)];
    // Only a division aboard the chosen ship is put ashore.
    const WORD carried = firstCarried(ship);
    if (!isDivisionKey(carried)) return;
    stationTDatBase(unitKeyCountry(carried), unitKeyIndex(carried), gState.base);
    // The choice moves to the next ship that still carries, or to -1 when none does.
    gState.shipRow = findShip(gState.shipRow, canGiveBack);
    buildGarrison();
    refreshBar();
}

LONG EmbarkDialog::onCommand(WindowMessage& msg) {
    switch (getCmdId(msg)) {
    case kEmbarkSquadronBox:
        if (getCmdNotify(msg) == CBN_SELCHANGE) {
            // The combo's own selection is read back; -1 (none) fails the range test below.
            const auto i = static_cast<int>(SendDlgItemMessageA(own, kEmbarkSquadronBox, CB_GETCURSEL, 0, 0));
            if (i >= 0 && static_cast<std::size_t>(i) < gState.squadrons.size()) {
                gState.squadron = gState.squadrons[static_cast<std::size_t>(i)];
                // The ship choice is dropped because its index referred to the previous squadron's
                // list.
                gState.shipRow = -1;
                listShips();
                InvalidateRect(own, nullptr, FALSE);
            }
        }
        break;
    case kEmbarkAboard:
        embark();
        break;
    case kEmbarkAshore:
        disembark();
        break;
    case kEmbarkDecide:
        // 決定 ends with 1, the only result that showEmbarkDialog treats as confirmed.
        closeWindow(*this, 1);
        break;
    case kEmbarkCancel:
        closeWindow(*this, 0);
        break;
    default:
        break;
    }
    return 1;
}

LONG EmbarkDialog::onLButtonDown(WindowMessage& msg) {
    const int x = getMsgX(msg), y = getMsgY(msg);
    // Garrison hits count from the scroll position; ship hits count from 0, since that list never
    // scrolls.
    if (const int g =
            rowAt(x, y, kEmbarkGarrisonX, kEmbarkGarrisonWidth, bar_.getScrollPos(), gState.garrison.size());
        g >= 0) {
        // Choosing a division that has orders asks first; if the order is kept, the earlier choice
        // stays.
        if (!clearOrders(own, gState.garrison[static_cast<std::size_t>(g)])) return 1;
        gState.garrisonRow = g;
    } else if (const int s = rowAt(x, y, kEmbarkShipX, kEmbarkShipWidth, 0, gState.ships.size()); s >= 0) {
        gState.shipRow = s;
    } else {
        return 1;
    }
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

LONG EmbarkDialog::onScroll(WindowMessage& msg) {
    // Repaints only when the scroll handler reports that the position moved.
    if (bar_.handleScrollBar(msg.wParam, msg.lParam) == 1) InvalidateRect(own, nullptr, FALSE);
    return 1;
}

// Builds the dialog template: items get sizes only, and initDialog places them.
DialogTemplate embarkTemplate() {
    DialogTemplate t;
    t.id = kEmbarkTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("乗船/下船");
    t.width = kWidth;
    t.height = kHeight;
    const DWORD button = BS_OWNERDRAW | WS_VISIBLE;
    t.items.push_back({"SCROLLBAR", kEmbarkScroll, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 16, 108});
    t.items.push_back({"BUTTON", kEmbarkAboard, sj("→"), button, 0, 0, 0, 36, 18});
    t.items.push_back({"BUTTON", kEmbarkAshore, sj("←"), button, 0, 0, 0, 36, 18});
    t.items.push_back({"BUTTON", kEmbarkDecide, sj("決定"), button, 0, 0, 0, 52, 18});
    t.items.push_back({"BUTTON", kEmbarkCancel, sj("取消"), button, 0, 0, 0, 52, 18});
    t.items.push_back({"COMBOBOX", kEmbarkSquadronBox, "",
                       WS_VSCROLL | WS_TABSTOP | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 0, 208, 132});
    return t;
}

// Registers the template when the program starts, so runDialog can find kEmbarkTemplate.
const DialogTemplateRegistration gEmbarkTemplate{embarkTemplate()};

} // namespace

// Takes x and y in the main window's client area; they are converted to screen coordinates when
// the dialog opens.
int showEmbarkDialog(HWND owner, int x, int y, WORD base) {
    backupGameData(kPlayer);
    // Clears any earlier run's lists before the new base's are built.
    gState = EmbarkState{};
    gState.base = base;
    gState.at = POINT{x, y};
    buildGarrison();
    buildSquadrons();
    EmbarkDialog dialog;
    // With no owner the dialog is owned by the main window.
    const LONG result = runDialog(dialog, owner != nullptr ? owner : mainWindow(), kEmbarkTemplate);
    // A result of -1 means the dialog could not be made, which ends the game.
    if (result == -1) abortGameOnError();
    // Passes 0 to the backup's end after 決定 and 1 on every other ending.
    endBackupGameData(kPlayer, result == 1 ? 0 : 1);
    // Cleared again so nothing of this base outlives the dialog.
    gState = EmbarkState{};
    return result == 1 ? 1 : 0;
}

HWND embarkWindow() {
    return gState.dialog;
}
