/*
 * Wraps each window event in the palette steps around the derived dialog's own virtual step. The
 * window is registered before initDialog and unregistered only after destroyDialog, so a palette
 * change reaches the dialog during both steps.
 */
#include "Class/palette_dialog.h"

#include "platform/win/owner_draw.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/window_registry.h"

LONG PaletteDialog::onInitDialog(WindowMessage& msg) {
    registerPalWindow(own);
    return initDialog(msg);
}

LONG PaletteDialog::onDestroy(WindowMessage&) {
    destroyDialog();
    unregisterPalWindow(own);
    return 1;
}

LONG PaletteDialog::onPaint(WindowMessage&) {
    // The scope object stays alive until the function returns, so paint() runs with the palette
    // selected.
    PalettePaint scope(own);
    paint();
    return 1;
}

LONG PaletteDialog::onDrawItem(WindowMessage& msg) {
    drawOwnerButton(reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam));
    return 1;
}

LONG PaletteDialog::onMessage(WindowMessage& msg) {
    return answerPalette(own, msg);
}

LONG PaletteDialog::initDialog(WindowMessage&) {
    return 1;
}

void PaletteDialog::destroyDialog() {}

void PaletteDialog::paint() {}
