/*
 * Lets the player pick a fleet, squadron or base unit from those near or at the same place as a
 * given unit. listFleetSelectKeys gathers the candidate keys. runFleetSelectWindow hands them to a
 * FleetSelectWindow through its keys and count fields, but only while the modal dialog runs. The
 * dialog shows them in an owner-drawn list box whose rows drawFleetSelectRow paints with the help
 * of rowText. Picking a real row closes the dialog with that row's key, and closing it any other
 * way ends it with -1.
 */
#include "command/fleet_select_window.h"

#include <array>
#include <string>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/unit_lists.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/input_dialogs.h"
#include "shell/list_colours.h"
#include "shell/palette.h"
#include "shell/text_cutting.h"
#include "strategy/map_marks.h"

namespace {

constexpr int kClientWidth = 176;
constexpr int kClientHeight = 160;
constexpr int kRowHeight = 18;
constexpr int kShownRows = 8;
constexpr COLORREF kPicked = PALETTERGB(255, 204, 51);
constexpr COLORREF kFleetText = PALETTERGB(0, 255, 255);
// Item data that marks a padding row: it is drawn as a blank panel, and its index is never
// returned.
constexpr LPARAM kEmptyItem = -1;

// A key whose top four bits equal kBaseAirKey names a base's own unit rather than a fleet or
// squadron, and its low byte is then the base number.
bool isBaseKey(WORD key) {
    return (key & 0xF000) == kBaseAirKey;
}

// The row's country flag and its name, as the key names it.
void rowText(WORD key, WORD& country, std::string& text, bool& fleet) {
    fleet = false;
    if (isBaseKey(key)) {
        country = getBDnoCountry(static_cast<WORD>(key & 0xFF));
        text = sj((key & kSquadronKeyMark) != 0 ? "基地守備隊" : "基地航空隊");
        return;
    }
    // Other keys carry the country in the top four bits and the unit number in the low byte.
    // kSquadronKeyMark picks a squadron name over a fleet name, and only fleets set fleet, so only
    // fleet rows are drawn in kFleetText.
    country = static_cast<WORD>(key >> 12);
    if ((key & kSquadronKeyMark) != 0) {
        char name[kCorpsNameSize] = {};
        getCpDsName(country, static_cast<WORD>(key & 0xFF), name);
        text = nameFieldText(reinterpret_cast<const BYTE*>(name), static_cast<int>(kCorpsNameSize));
        return;
    }
    fleet = true;
    text = nameFieldText(pgetFDsName(country, static_cast<WORD>(key & 0xFF)), kFleetNameBytes);
}

} // namespace

int listFleetSelectKeys(WORD country, WORD unit, WORD kind, std::span<WORD, kFleetSelectCapacity> out) {
    const int isSquadron = kind == 1 ? 1 : 0;
    std::array<WORD, kFleetSelectCapacity> found{};
    // With kOwnerAndAllies the unit argument is itself the place. Otherwise the place is where the
    // unit stays, and at sea the units in range are gathered instead of those at a base.
    const WORD place = country == kOwnerAndAllies ? unit : getUnitStayBase(country, unit, isSquadron);
    int n = 0;
    if (place == kPlaceAtSea) {
        n = getFDCpDlistInRange(country, unit, isSquadron == 1 ? 0 : 1, found);
    } else {
        if (country != kOwnerAndAllies) {
            // A specific country at a base also gets the base's air unit and garrison as the first
            // two rows.
            found[0] = static_cast<WORD>(kBaseAirKey | place);
            found[1] = static_cast<WORD>(kBaseGarrisonKey | place);
            n = 2;
        }
        n += getFDCpDlistAtPlace(kOwnerAndAllies, place,
                                 std::span<WORD>(found).subspan(static_cast<std::size_t>(n)));
    }
    // The unit's own key is built the same way as the listed keys so it can be dropped from the
    // result; e.g. country 2, unit 5 gives 0x2005, plus the squadron mark for a squadron.
    const WORD own = static_cast<WORD>(country << 12 | unit | (isSquadron == 1 ? kSquadronKeyMark : 0));
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (found[static_cast<std::size_t>(i)] != own)
            out[static_cast<std::size_t>(kept++)] = found[static_cast<std::size_t>(i)];
    return kept;
}

WORD runFleetSelectWindow(FleetSelectWindow& window, HWND owner, WORD country, WORD unit, WORD kind) {
    std::array<WORD, kFleetSelectCapacity> keys{};
    const int n = listFleetSelectKeys(country, unit, kind, keys);
    // With nothing to offer, no dialog is shown.
    if (n == 0) return kNoFleetPicked;
    // keys points into this local array, so both fields are cleared once runDialog returns.
    window.keys = keys.data();
    window.count = static_cast<DWORD>(n);
    const LONG picked = runDialog(window, owner, kInputNumberTemplate);
    window.keys = nullptr;
    window.count = 0;
    // A close through onClose returns -1, which becomes 0xFFFF here.
    return static_cast<WORD>(picked);
}

LONG drawFleetSelectRow(const DRAWITEMSTRUCT* item) {
    if (item == nullptr) return 0;
    // The shared draw DC is swapped for the item's DC and put back before returning, because the
    // drawing helpers take no DC argument.
    const HDC before = getDrawDC();
    setDrawDC(item->hDC);
    const int x = item->rcItem.left;
    const int y = item->rcItem.top;
    const int width = item->rcItem.right - item->rcItem.left;
    const bool picked = (item->itemState & ODS_SELECTED) != 0;
    const bool empty = static_cast<LPARAM>(item->itemData) == kEmptyItem;
    // Padding rows stay unhighlighted even when selected.
    fillBox(x, y, width, kRowHeight, picked && !empty ? kPicked : kDialogPanel);
    drawLine(x, y + kRowHeight - 1, x + width - 1, y + kRowHeight - 1, kRowRule);
    if (!empty) {
        const WORD key = static_cast<WORD>(item->itemData);
        WORD country = 0;
        std::string text;
        bool fleet = false;
        rowText(key, country, text, fleet);
        drowFlag(x, y + 1, country);
        drawText(x + 16, y + 1, text.c_str(), picked ? kPanelBlack : fleet ? kFleetText : kPaletteWhite);
    }
    setDrawDC(before);
    return 1;
}

LONG FleetSelectWindow::onInitDialog(WindowMessage&) {
    setWindowText(sj("艦隊戦隊選択"));
    fitWindowToClient(*this, 0, 0, kClientWidth, kClientHeight, 0x8003013);
    // The x and y values go in the low and high words: the list sits at 8,8, is 152 wide, and is 8
    // rows of 18, or 144 pixels, high.
    const ControlCreateBlock block{0, WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED,
                                   static_cast<DWORD>(8 | 8 << 16),
                                   static_cast<DWORD>(152 | (kShownRows * kRowHeight) << 16)};
    list = std::make_unique<ListBoxControl>(block);
    list->create(own, kFleetSelectList, 0);
    list->drawFunction = drawFleetSelectRow;
    list->setListItemHeight(0, kRowHeight);
    for (DWORD i = 0; i < count; ++i) {
        const int item = list->addListString("");
        list->setListItemData(item, keys[i]);
    }
    // With fewer than eight keys, empty rows are added until the visible area is filled.
    if (count < static_cast<DWORD>(kShownRows)) list->addListEmptyItems(kShownRows - static_cast<int>(count));
    return 1;
}

LONG FleetSelectWindow::onPaint(WindowMessage&) {
    const PalettePaint scope(own);
    fillWinBack(0, 0, kClientWidth, kClientHeight);
    return 1;
}

LONG FleetSelectWindow::onClose(WindowMessage&) {
    closeWindow(*this, -1);
    return 1;
}

LONG FleetSelectWindow::onDrawItem(WindowMessage& msg) {
    if (!list) return 0;
    return list->drawItem(reinterpret_cast<DRAWITEMSTRUCT*>(msg.lParam));
}

LONG FleetSelectWindow::onCommand(WindowMessage& msg) {
    if (LOWORD(msg.wParam) != kFleetSelectList || HIWORD(msg.wParam) != LBN_SELCHANGE || !list) return 0;
    const int item = static_cast<int>(list->sendControlMessage(LB_GETCURSEL, 0, 0));
    // Selecting a padding row does nothing; only real rows close the dialog with their key.
    if (item < 0 || static_cast<DWORD>(item) >= count) return 1;
    closeWindow(*this, keys[item]);
    return 1;
}
