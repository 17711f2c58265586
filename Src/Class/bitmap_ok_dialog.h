// The game's small report dialogs that close on their OK button, drawn from the shared small
// buttons bitmap, or on a left click anywhere on them.
#pragma once

#include "Class/palette_dialog.h"

class BitmapOkDialog : public PaletteDialog {
  public:
    explicit BitmapOkDialog(int okId) : okId_(okId) {}

    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    // The OK button from the bitmap (up at (0, 36), pressed at (0, 54)); other items as usual.
    LONG onDrawItem(WindowMessage& msg) override;

  protected:
    // Takes the button bitmap for the dialog's life; called from initDialog.
    void takeButtonBitmap();
    // Gives the bitmap back; a dialog with a last step of its own calls this from it.
    void destroyDialog() override;

  private:
    int okId_;
    HBITMAP buttons_ = nullptr;
};
