/*
 * Draws the game's owner-drawn buttons into the DC given in a DRAWITEMSTRUCT. ButtonDC makes that
 * DC the shared draw DC for one drawing, first selecting and realizing the game palette in it when
 * there is one, and restores the previous draw DC when it goes out of scope. drawButton paints a
 * bevelled face with the button's window text centred in one of two text styles, while
 * drawBitmapButton copies one of two regions of a bitmap instead.
 */
#include "shell/owner_draw_button.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"

// The previous draw DC is captured before setDrawDC replaces it, so nested scopes unwind in order.
ButtonDC::ButtonDC(HDC dc) : previous_(getDrawDC()) {
    if (gPalette != nullptr) {
        SelectPalette(dc, gPalette, FALSE);
        RealizePalette(dc);
    }
    setDrawDC(dc);
}

ButtonDC::~ButtonDC() {
    setDrawDC(previous_);
}

namespace {

void drawButton(const DRAWITEMSTRUCT* item, int cell, bool small) {
    if (item == nullptr) return;
    char label[256] = {};
    GetWindowTextA(item->hwndItem, label, sizeof label);
    ButtonDC scope(item->hDC);
    const RECT& r = item->rcItem;
    int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    bool pressed = (item->itemState & ODS_SELECTED) != 0;
    // Pressed wins over disabled, so a pressed button always draws its text as enabled.
    bool disabled = !pressed && (item->itemState & ODS_DISABLED) != 0;
    COLORREF light = kPanelLight, dark = kPanelDark;
    // Swapping the bevel colours turns the raised frame into a sunken one while the button is
    // pressed.
    if (pressed) std::swap(light, dark);
    drawBevelFrame(x, y, x + w - 1, y + h - 1, light, dark);
    fillBox(x + 1, y + 1, w - 2, h - 2, kPanelFill);
    int length = static_cast<int>(std::strlen(label));
    // An empty label leaves just the frame and face.
    if (length == 0) return;
    // Each byte counts as half a cell: a 4-byte label in a 52-wide button starts (52 - 32) / 2 =
    // 10 in with cell 16, or 14 in with cell 12, and never closer than 2.
    int left = x + std::max((w - length * cell / 2) / 2, 2);
    // The label drops one pixel while the button is pressed.
    int top = y + (h - cell) / 2 + (pressed ? 1 : 0);
    auto text = [small](int tx, int ty, const char* s, COLORREF c) {
        if (small)
            drawTextAlt(tx, ty, s, c);
        else
            drawText(tx, ty, s, c);
    };
    // Disabled text is drawn twice, one pixel apart, in two colours; enabled text draws a shadow
    // one pixel right, then black on top.
    if (disabled) {
        text(left, top, label, kPanelDark);
        text(left + 1, top, label, 0x02A0A0A0);
    } else {
        text(left + 1, top, label, kShadowGrey);
        text(left, top, label, kPanelBlack);
    }
}

} // namespace

LONG ownerDrawButtonProc(const DRAWITEMSTRUCT* item) {
    drawOwnerButton(item);
    return 1;
}

void drawOwnerButton(const DRAWITEMSTRUCT* item) {
    drawButton(item, 16, false);
}

LONG drawOwnerDrawButton(const DRAWITEMSTRUCT* item) {
    drawButton(item, 12, true);
    return 1;
}

void drawBitmapButton(const DRAWITEMSTRUCT* item, HBITMAP bitmap, int upX, int upY, int downX, int downY,
                      int width, int height) {
    if (item == nullptr) return;
    ButtonDC scope(item->hDC);
    bool down = (item->itemState & ODS_SELECTED) != 0;
    // Only the source origin changes with the selected state; the other arguments are the same for
    // both states.
    blitBitmap(0, 0, bitmap, down ? downX : upX, down ? downY : upY, width, height);
}
