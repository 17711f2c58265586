/*
 * Closes the dialog with result 1 on its OK command or on any left click, and draws the OK button
 * from a shared bitmap that takeButtonBitmap acquires at most once and destroyDialog releases at
 * most once.
 */
#include "Class/bitmap_ok_dialog.h"

#include "platform/win/owner_draw.h"
#include "shell/owner_draw_button.h"
#include "shell/shared_bitmaps.h"

LONG BitmapOkDialog::onCommand(WindowMessage& msg) {
    if (LOWORD(msg.wParam) == okId_) closeWindow(*this, 1);
    return 1;
}

LONG BitmapOkDialog::onLButtonDown(WindowMessage&) {
    closeWindow(*this, 1);
    return 1;
}

LONG BitmapOkDialog::onDrawItem(WindowMessage& msg) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
    if (item == nullptr || static_cast<int>(item->CtlID) != okId_ || buttons_ == nullptr)
        return PaletteDialog::onDrawItem(msg);
    drawBitmapButton(item, buttons_, 0, 36, 0, 54, 36, 18);
    return 1;
}

void BitmapOkDialog::takeButtonBitmap() {
    if (buttons_ == nullptr) buttons_ = acquireSharedBitmap(kSmallButtonsBitmap);
}

void BitmapOkDialog::destroyDialog() {
    // Releases only when a bitmap was taken, and the pointer is cleared after, so a second call
    // does not release again.
    if (buttons_ != nullptr) releaseSharedBitmap(kSmallButtonsBitmap);
    buttons_ = nullptr;
}
