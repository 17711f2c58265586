// The base of the game's own dialogs that paint in the game palette. While its window exists the
// dialog is entered in the palette-window registry, so that a newly realised palette repaints it;
// it answers WM_PALETTECHANGED and WM_QUERYNEWPALETTE; WM_PAINT draws through paint() with the
// palette selected and realised; and its owner-drawn push buttons are drawn in the game's style.
// A dialog derived from it keeps only what differs: its start (initDialog), its own last step
// (destroyDialog), its picture (paint) and whatever other handler it overrides.
#pragma once

#include "Class/window_object.h"

class PaletteDialog : public WindowObject {
  public:
    // Registers the window, then initDialog.
    LONG onInitDialog(WindowMessage& msg) final;
    // destroyDialog, then the window leaves the registry; 1.
    LONG onDestroy(WindowMessage& msg) final;
    // paint() between beginPalPaint and endPalPaint, the paint DC as the drawing DC; 1.
    LONG onPaint(WindowMessage& msg) override;
    // drawOwnerButton of the record; 1.
    LONG onDrawItem(WindowMessage& msg) override;
    // The two palette answers; 0 for every other message.
    LONG onMessage(WindowMessage& msg) override;

  protected:
    // The dialog's own start, with the window registered; its answer is WM_INITDIALOG's (1 here).
    virtual LONG initDialog(WindowMessage& msg);
    // The dialog's own last step, while the window is still registered (nothing here).
    virtual void destroyDialog();
    // Draws the client area on the drawing DC (nothing here).
    virtual void paint();
};
