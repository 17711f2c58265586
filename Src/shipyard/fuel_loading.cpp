/*
 * Moves transport fuel between the ships of one fleet or squadron and the stock of the base they
 * lie at, inside a modal palette dialog. runFuelLoadWindow fills a FuelLoad through gatherFuelLoad
 * and then runs the dialog. The arrow buttons go through pressFuelButton and clicks on the carried
 * figure through clickFuelFigure; each is followed by a repaint that reads the same FuelLoad.
 * Nothing reaches the game tables until 決定 calls acceptFuelLoad, so 取消 or closing the window drops
 * every edit. initDialog takes the shared button bitmap and destroyDialog gives it back, so faces_
 * is only set between the two.
 */
#include "shipyard/fuel_loading.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/input_dialogs.h"
#include "shell/owner_draw_button.h"
#include "shell/shared_bitmaps.h"
#include "shell/window_placement.h"
#include "strategy/unit_moves.h"

namespace {

// The key bit that marks a squadron rather than a fleet; the country sits in the key's top four
// bits and the number in its low byte.
constexpr WORD kSquadronBit = 0x100;
// The left edge of both six-digit figures; each place is kCharWidth wide, so place p spans x 224 +
// 8p to 231 + 8p.
constexpr int kFigureX = 224;
constexpr int kCharWidth = 8;
// The carried figure's row; only this row takes clicks, and the stock figure is drawn 40 pixels
// lower.
constexpr int kCarriedY = 0;
constexpr int kStockY = 40;
constexpr int kArrowSize = 18;
constexpr COLORREF kSelectedPlace = 0x0233CCFF;
// One step's worth at each place, so place 3 moves 100 and place 5 moves 1. It also decides
// leading blanks, because a value below a place's step prints a space there in a six-wide figure.
constexpr std::array<DWORD, kFuelPlaces> kPlaceSteps{100000, 10000, 1000, 100, 10, 1};

struct ButtonPlace {
    int id;
    const char* caption; // UTF-8
    int x, y, width, height;
    int face; // x of the picture's column in bitmap 213, -1 for a drawn button
};
// The four arrows sit side by side 18 pixels apart, and their face offsets step by the same 18,
// one picture column per arrow.
constexpr std::array<ButtonPlace, 6> kButtons{{
    {kFuelAllAboard, "", 216, 20, kArrowSize, kArrowSize, 0},
    {kFuelStepAboard, "", 234, 20, kArrowSize, kArrowSize, 18},
    {kFuelStepAshore, "", 252, 20, kArrowSize, kArrowSize, 36},
    {kFuelAllAshore, "", 270, 20, kArrowSize, kArrowSize, 54},
    {kFuelAccept, "決定", 336, 62, 40, 18, -1},
    {kFuelCancel, "取消", 376, 62, 40, 18, -1},
}};

// After a move, a place that now stands on a leading blank goes to the ones.
void keepPlaceOnDigit(BYTE& place, DWORD value) {
    // Example: carried 1000 with place 2 selected; a step ashore leaves 0, which is below 1000, so
    // place 2 is now blank and the selection drops to place 5. kNoFuelPlace is left as it is.
    if (place < kFuelPlaces && fuelPlaceIsBlank(value, place)) place = kFuelPlaces - 1;
}

// The digit under the selected place's cell, dark on its light fill.
void drawSelectedDigit(const char* figure, BYTE place, int y) {
    // With no place selected, nothing is redrawn.
    if (place >= kFuelPlaces) return;
    // The figure's first six characters are its right-aligned digits, so the character at index
    // place belongs to that place's cell.
    const char digit[2] = {figure[place], '\0'};
    drawText(kFigureX + kCharWidth * place, y, digit, kPanelBlack);
}

} // namespace

bool fuelPlaceIsBlank(DWORD value, BYTE place) {
    // The ones place is never blank, so a value of 0 still shows a selectable 0; places past it
    // are also reported as not blank.
    if (place >= kFuelPlaces - 1) return false;
    // Example: 2500 is below 100000 and 10000, so places 0 and 1 are blank and place 2 holds the
    // first digit.
    return value < kPlaceSteps[place];
}

FuelLoad gatherFuelLoad(WORD key, WORD base) {
    FuelLoad load;
    // Example: key 0x3105 gives country 3 and number 5, and its 0x100 bit makes it a squadron.
    load.country = static_cast<WORD>(key >> 12);
    load.number = static_cast<WORD>(key & 0xFF);
    load.isSquadron = (key & kSquadronBit) != 0 ? 1 : 0;
    load.base = base;
    std::array<WORD, kTroopListCapacity> keys{};
    // A squadron lists its subordinates and a fleet its own units; the loop below never reads past
    // the key buffer, even if n is larger.
    const int n = load.isSquadron != 0 ? getTDlistSubordFor(load.country, load.number, keys, 0)
                                       : getTDlistOfFleet(load.country, load.number, keys, 0);
    for (int i = 0; i < std::min<int>(n, static_cast<int>(keys.size())); ++i) {
        const WORD unit = keys[static_cast<std::size_t>(i)];
        // The low twelve bits of a unit key are the troop number that every table call below
        // takes.
        const WORD troop = static_cast<WORD>(unit & 0xFFF);
        const WORD type = getTDnoUnit(load.country, troop);
        // Ships whose type has unlimited fuel take no part. Once units is full, later ships are
        // left out of the list and out of both totals.
        if (getUDnFPoint(type) == kUnlimitedFuel || load.unitCount >= load.units.size()) continue;
        load.units[load.unitCount++] = unit;
        // carried and capacity are summed over the kept ships, so the window edits one pooled
        // figure rather than ship by ship.
        load.carried += getTDtransFuel(load.country, troop);
        load.capacity += getUDtransFuel(type);
    }
    // Only the stock is read from the base; stockLimit keeps the FuelLoad default.
    load.stock = getBDcts(base);
    return load;
}

void pressFuelButton(FuelLoad& load, int id) {
    switch (id) {
    case kFuelAllAboard: {
        // Ships already holding their capacity (or more) take nothing.
        if (load.carried >= load.capacity) break;
        // Example: capacity 1000, carried 300, stock 5000 gives room 700, so 700 goes aboard and
        // the stock falls to 4300.
        const DWORD room = load.capacity - load.carried;
        const DWORD moved = std::min(load.stock, room);
        load.carried += moved;
        load.stock -= moved;
        break;
    }
    case kFuelAllAshore: {
        // A stock at or above the limit takes nothing more (the room left would wrap round).
        if (load.stock >= load.stockLimit) break;
        // Example: a stock of 59000 under the default limit 60000, with 5000 carried, takes only
        // 1000 ashore.
        const DWORD moved = std::min(load.carried, load.stockLimit - load.stock);
        load.stock += moved;
        load.carried -= moved;
        break;
    }
    case kFuelStepAboard:
    case kFuelStepAshore: {
        // Both step buttons use the carried figure's place; with none selected they do nothing.
        if (load.placeCarried >= kFuelPlaces) break;
        const DWORD step = kPlaceSteps[load.placeCarried];
        if (id == kFuelStepAboard) {
            // A step the source can't cover or the target can't hold moves nothing at all, not a
            // part of the step.
            if (load.stock < step || load.carried + step > load.capacity) break;
            load.stock -= step;
            load.carried += step;
        } else {
            if (load.carried < step || load.stock + step > load.stockLimit) break;
            load.carried -= step;
            load.stock += step;
        }
        break;
    }
    default:
        // Ids other than the four arrows return here, before the place checks.
        return;
    }
    // After any move, both selections are kept off leading blanks of their own figures.
    keepPlaceOnDigit(load.placeCarried, load.carried);
    keepPlaceOnDigit(load.placeStock, load.stock);
}

void clickFuelFigure(FuelLoad& load, int x, int y) {
    // The hit box is the six digits of the carried row, x 224 to 271 and y 0 to 16; clicks on the
    // stock row are ignored.
    if (x < kFigureX || x >= kFigureX + kFuelPlaces * kCharWidth || y < kCarriedY || y > kCarriedY + 16)
        return;
    // Example: x 250 gives (250 - 224) / 8 = 3, the hundreds place.
    const auto place = static_cast<BYTE>((x - kFigureX) / kCharWidth);
    if (fuelPlaceIsBlank(load.carried, place)) return;
    load.placeCarried = place;
    // Selecting a carried place clears any stock selection.
    load.placeStock = kNoFuelPlace;
}

void acceptFuelLoad(const FuelLoad& load) {
    // The order is the unit's supplied status, then the base stock, then each ship resupplied at
    // the base, and last the carried fuel spread over the ships.
    if (load.isSquadron != 0)
        bsetCpDstatus(load.country, load.number, kCorpsSupplied);
    else
        bsetFDstatus(load.country, load.number, kFleetSupplied);
    // The base stock is stored as a WORD, so a stock above 65535 is saved as 65535.
    setBDcts(load.base, static_cast<WORD>(std::min<DWORD>(load.stock, 0xFFFF)));
    const std::span<const WORD> units(load.units.data(), load.unitCount);
    for (WORD unit : units)
        supplyTDatBase(load.country, static_cast<WORD>(unit & 0xFFF), load.base, 0);
    // Zero capacity returns before the division below; the status, stock and resupply above have
    // already been applied.
    if (load.capacity == 0) return;
    const DWORD carried = std::min(load.carried, load.capacity);
    // share is the percentage of capacity that is filled. The missing part rounds down, so share
    // rounds up: capacity 1000 with 300 carried gives 100 - 70 = 30, and capacity 3 with 1 carried
    // gives 100 - 66 = 34.
    const DWORD share = 100 - (load.capacity - carried) * 100 / load.capacity;
    for (WORD unit : units) {
        const WORD troop = static_cast<WORD>(unit & 0xFFF);
        const WORD tank = getUDtransFuel(getTDnoUnit(load.country, troop));
        // Ships with no transport tank, or with kUnlimitedFuel as their tank figure, keep what
        // they have.
        if (tank == 0 || tank == kUnlimitedFuel) continue;
        // Each ship gets its own tank size times the share: a 400 tank at 30 percent gets 120.
        setTDtransFuel(load.country, troop, static_cast<WORD>(DWORD{tank} * share / 100));
    }
}

LONG FuelLoadWindow::initDialog(WindowMessage&) {
    // The bitmap is shared, and destroyDialog releases it only when this call returned one.
    faces_ = acquireSharedBitmap(kSmallButtonsBitmap);
    SetWindowTextA(own, sj("燃料搭載"));
    // Each kButtons entry becomes an owner-drawn child whose control id is the entry's id, which
    // is how onDrawItem and onCommand find it again.
    for (const ButtonPlace& b : kButtons)
        CreateWindowExA(0, "BUTTON", sj(b.caption), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, b.x, b.y, b.width,
                        b.height, own, reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), nullptr, nullptr);
    // The position comes from at, which runFuelLoadWindow sets before the dialog runs.
    placeDialog(own, at.x, at.y, kFuelWindowWidth, kFuelWindowHeight, kPlaceClientSize);
    return 1;
}

void FuelLoadWindow::destroyDialog() {
    if (faces_ != nullptr) releaseSharedBitmap(kSmallButtonsBitmap);
    faces_ = nullptr;
}

void FuelLoadWindow::paint() {
    // The steps go in this order: background, then the selected cells' fill, then the white
    // figures, then the selected digit in black over its fill. Any other order hides either the
    // highlight or the digit.
    fillBox(0, 0, kFuelWindowWidth, kFuelWindowHeight, kDialogPanel);
    if (load.placeCarried < kFuelPlaces)
        fillBox(kFigureX + kCharWidth * load.placeCarried, kCarriedY, kCharWidth, 16, kSelectedPlace);
    if (load.placeStock < kFuelPlaces)
        fillBox(kFigureX + kCharWidth * load.placeStock, kStockY, kCharWidth, 16, kSelectedPlace);
    // A squadron's name is copied into a zeroed buffer. A fleet's name is read in place with a
    // fixed byte count, and a null fleet name draws nothing.
    char name[kCorpsNameSize + 1] = {};
    if (load.isSquadron != 0) {
        getCpDsName(load.country, load.number, name);
        drawTextN(8, 0, name, kPaletteWhite, 16);
    } else if (const BYTE* fleet = pgetFDsName(load.country, load.number)) {
        drawTextN(8, 0, reinterpret_cast<const char*>(fleet), kPaletteWhite,
                  static_cast<int>(kFleetNameBytes));
    }
    char text[48];
    drawText(112, 0, sj("搭載燃料合計"), kPaletteWhite);
    // Both rows use the same format, so their digits line up under kFigureX and one set of place
    // cells fits either row.
    std::snprintf(text, sizeof text, sj("%6dＰ/%6dＰ"), static_cast<int>(load.carried),
                  static_cast<int>(load.capacity));
    drawText(kFigureX, kCarriedY, text, kPaletteWhite);
    drawSelectedDigit(text, load.placeCarried, kCarriedY);
    if (const BYTE* code = pgetBDnamebase(load.base)) {
        // Only the first three bytes of the base's name go in front of the stock label.
        std::snprintf(text, sizeof text, "%.3s%s", reinterpret_cast<const char*>(code), sj("基地備蓄"));
        drawText(120, kStockY, text, kPaletteWhite);
    }
    std::snprintf(text, sizeof text, sj("%6dＰ/%6dＰ"), static_cast<int>(load.stock),
                  static_cast<int>(load.stockLimit));
    drawText(kFigureX, kStockY, text, kPaletteWhite);
    drawSelectedDigit(text, load.placeStock, kStockY);
}

LONG FuelLoadWindow::onClose(WindowMessage&) {
    closeWindow(*this, 0);
    return 1;
}

LONG FuelLoadWindow::onLButtonDown(WindowMessage& msg) {
    // Every press repaints, whether or not it changed the selection.
    clickFuelFigure(load, getMsgX(msg), getMsgY(msg));
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

LONG FuelLoadWindow::onDrawItem(WindowMessage& msg) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
    if (item == nullptr) return 1;
    for (const ButtonPlace& b : kButtons) {
        // Each WM_DRAWITEM is matched to its kButtons entry by control id.
        if (b.id != static_cast<int>(item->CtlID)) continue;
        // Arrow faces need the bitmap; without it the arrows fall back to the drawn button.
        if (b.face >= 0 && faces_ != nullptr)
            drawBitmapButton(item, faces_, b.face, 0, b.face, kArrowSize, kArrowSize, kArrowSize);
        else
            drawOwnerButton(item);
    }
    return 1;
}

LONG FuelLoadWindow::onCommand(WindowMessage& msg) {
    const int id = getCmdId(msg);
    // Only 決定 writes the edit back and closes with 1; 取消 and the window's own cancel close with 0
    // and discard it.
    if (id == kFuelAccept) {
        acceptFuelLoad(load);
        closeWindow(*this, 1);
    } else if (id == kFuelCancel || id == IDCANCEL) {
        closeWindow(*this, 0);
    } else if (id >= kFuelAllAboard && id <= kFuelAllAshore) {
        pressFuelButton(load, id);
        InvalidateRect(own, nullptr, FALSE);
    }
    return 1;
}

LONG runFuelLoadWindow(FuelLoadWindow& window, HWND owner, WORD key, WORD base, int x, int y) {
    // The figures are gathered once here, so the window shows the tables as they stood when it
    // opened.
    window.load = gatherFuelLoad(key, base);
    window.at = {x, y};
    // Example: an owner spanning x 100 to 900 puts the window's left edge at 100 + 800 / 4 = 300.
    // Without an owner the main window is used, and if neither yields a rectangle the window stays
    // at (0, 0).
    if (x == 0 && y == 0) {
        RECT r{};
        HWND from = owner != nullptr ? owner : mainWindow();
        if (from != nullptr && GetWindowRect(from, &r) != FALSE)
            window.at = {r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4};
    }
    // A failed run aborts the game; otherwise the result is 1 whichever button closed the window.
    if (runDialog(window, owner, kInputNumberTemplate) == -1) abortGameOnError();
    return 1;
}
