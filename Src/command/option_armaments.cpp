/*
 * Shows the option-armament pick list for an air unit's type. listOptionArmaments gathers the
 * type's filled weapon slots 2 to 6 and marks the one in use. runArmamentList puts those entries
 * into an ArmamentMenu, a LineMenuDesc with the entries and the unit type added, and hands it to
 * selectLineMenu with three callbacks: the frame painter, the row drawer and the pick check. The
 * row drawer and the pick check cast the descriptor back to read the entries. The chosen index is
 * then turned back into its entry, which still carries the in-use bit.
 */
#include "command/option_armaments.h"

#include <array>

#include "command/unit_selection_dialog.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "shell/drawing.h"
#include "shell/hot_spots.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"

namespace {

constexpr int kRowWidth = 160;
constexpr int kRowHeight = 16;
constexpr int kPanelLeft = 8;
constexpr int kCountX = kPanelLeft + 136;
// A load count of 255 is drawn as "∞" instead of a number.
constexpr BYTE kUnlimited = 255;
constexpr COLORREF kRowHot = 0x0233CCFF;
// The loads not carried stand out from the one in use, which is white.
constexpr COLORREF kOtherLoad = 0x00FF8000;
// The hot spot of a single row, relative to that row, set as the menu's rowTemplate with one spot
// per row.
constexpr HotSpot kArmamentRow = {0, 0, kRowWidth - 1, kRowHeight - 1, 0, 0, 0, 0, 0};

// The callbacks get a LineMenuDesc* and static_cast it to ArmamentMenu. That cast is valid only
// because runArmamentList is the only caller that builds the menu, and it always passes an
// ArmamentMenu.
struct ArmamentMenu : LineMenuDesc {
    std::array<WORD, kArmamentSlotCount> entries{};
    WORD unitType = 0;
};

void paintArmamentMenu(LineMenuDesc* desc) {
    fillWinBack(0, 0, desc->width, desc->height);
    // The frame always encloses all five rows, however few entries there are.
    drawBevelFrame(kPanelLeft - 1, kPanelLeft - 1, kPanelLeft + kRowWidth,
                   kPanelLeft + kArmamentSlotCount * kRowHeight, kPanelDark, kPanelLight);
}

void drawArmamentRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<ArmamentMenu*>(desc);
    for (int r = 0; r < menu->visibleRows; ++r) {
        const int y = kPanelLeft + kRowHeight * r;
        fillBox(kPanelLeft, y, kRowWidth, kRowHeight, r == current ? kRowHot : kDialogPanel);
        drawLine(kPanelLeft, y + kRowHeight - 1, kPanelLeft + kRowWidth - 1, y + kRowHeight - 1, kRowRule);
        // Rows past the listed entries keep their background and rule but get no text.
        if (r >= menu->totalRows) continue;
        const WORD entry = menu->entries[static_cast<std::size_t>(r)];
        // An entry of 0x8004 draws slot 4 in white as the load in use; a plain 0x0003 draws slot 3
        // in the other-load colour.
        const WORD slot = entry & ~kArmamentInUse;
        const COLORREF colour = (entry & kArmamentInUse) != 0 ? kDialogText : kOtherLoad;
        char name[kArmamentNameBufferSize] = {};
        const WORD armament = getUDwpNo(menu->unitType, slot);
        // Armament number 0 means an empty slot, so the name index is the number less one and an
        // empty slot leaves the name blank.
        if (armament != 0) getWDsName(static_cast<WORD>(armament - 1), name);
        drawTextN(kPanelLeft, y, name, colour, 16);
        const BYTE count = getUDwpGun(menu->unitType, slot);
        if (count == kUnlimited)
            drawText(kCountX, y, sj("∞"), colour);
        else
            drawNumber(kCountX, y, count, colour, 3, 0);
    }
}

// In the tactical mode re-arming takes an hour of battle: a load other than the one carried is
// confirmed first, and the list stays open on "no".
void confirmArmamentPick(HWND menu, int choice, LineMenuDesc* desc) {
    const auto* list = static_cast<ArmamentMenu*>(desc);
    // A click outside the listed rows, a blank row for example, closes the list with 0.
    if (choice < 0 || choice >= list->totalRows) {
        EndDialog(menu, 0);
        return;
    }
    const WORD entry = list->entries[static_cast<std::size_t>(choice)];
    if (getUDmode() == 1 && (entry & kArmamentInUse) == 0) {
        YesNoDesc ask{-1, -1, 0, sj("換装には１時間要しますがよろしいですか"), kDialogText, kDialogPanel};
        if (confirmYesNo(menu, &ask) != 1) return;
    }
    // Ends with the index plus one, so 0 stays free for "nothing chosen".
    EndDialog(menu, choice + 1);
}

int runArmamentList(HWND owner, WORD unitType, WORD slotInUse) {
    ArmamentMenu menu{};
    menu.unitType = unitType;
    const int count = listOptionArmaments(unitType, slotInUse, menu.entries);
    if (count == 0) {
        NoticeDesc notice{-1, -1, 0, sj("オプション兵装はありません"), kDialogText, kDialogPanel, 1};
        showNotice(owner, &notice);
        return -1;
    }
    menu.x = menu.y = -1;
    menu.width = kRowWidth + 2 * kPanelLeft;
    // Width 160 + 2*8 = 176 and height 5*16 + 2*8 = 96: one row per slot inside an 8-pixel margin.
    menu.height = kArmamentSlotCount * kRowHeight + 2 * kPanelLeft;
    menu.rowHeight = kRowHeight;
    menu.visibleRows = kArmamentSlotCount;
    menu.totalRows = static_cast<std::uint16_t>(count);
    menu.paint = paintArmamentMenu;
    menu.drawItems = drawArmamentRows;
    menu.rowX = kPanelLeft;
    menu.firstRowY = kPanelLeft;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kArmamentRow;
    menu.scrollX = -1;
    const int chosen = selectLineMenu(owner, &menu, confirmArmamentPick);
    // The returned entry keeps kArmamentInUse, so a pick of the carried slot 4 returns 0x8004.
    if (chosen < 0 || chosen >= count) return -1;
    return menu.entries[static_cast<std::size_t>(chosen)];
}

} // namespace

int listOptionArmaments(WORD unitType, WORD slotInUse, std::span<WORD, kArmamentSlotCount> entries) {
    int n = 0;
    // Only slots with a non-zero armament number become entries, so n is at most five and fits the
    // span. Entries past n are left as they were. A slotInUse outside 2-6 marks nothing.
    for (WORD slot = 2; slot < 2 + kArmamentSlotCount; ++slot) {
        if (getUDwpNo(unitType, slot) == 0) continue;
        entries[static_cast<std::size_t>(n++)] = slot == slotInUse ? (slot | kArmamentInUse) : slot;
    }
    return n;
}

int selectOptionArmament(HWND owner, int, int, WORD country, WORD troop) {
    // The slot in use is taken from getTDkGunHead with argument 0.
    return runArmamentList(owner, getTDnoUnit(country, troop), getTDkGunHead(country, troop, 0));
}

int selectGroupOptionArmament(HWND owner, int, int, WORD, WORD unitType, WORD groupType) {
    // The slot in use comes from the group type through getUnitSelGroupSlot, not from a troop.
    return runArmamentList(owner, unitType, getUnitSelGroupSlot(groupType));
}
