// Owner-drawn push buttons in the game's style: a grey face in a one-pixel bevel with a shadowed
// label, sunk while pressed and greyed while disabled; or a picture cut from a bitmap.
#pragma once

#include "platform/win/owner_draw.h"

// The game palette in an owner-drawn item's DC, which is the drawing DC for the length of a scope
// (the painter of a custom item draws through it). The previous drawing DC comes back afterwards:
// the record's DC dies with the message.
class ButtonDC {
  public:
    explicit ButtonDC(HDC dc);
    ~ButtonDC();
    ButtonDC(const ButtonDC&) = delete;
    ButtonDC& operator=(const ButtonDC&) = delete;

  private:
    HDC previous_;
};

// drawOwnerButton, then 1.
LONG ownerDrawButtonProc(const DRAWITEMSTRUCT* item);
// With the normal font (16-pixel text, 8 pixels a half-width byte).
void drawOwnerButton(const DRAWITEMSTRUCT* item);
// With the small font (12-pixel text, 6 pixels a half-width byte); 1.
LONG drawOwnerDrawButton(const DRAWITEMSTRUCT* item);
// Copies the down or up region (width × height) of the bitmap to the button's (0, 0).
void drawBitmapButton(const DRAWITEMSTRUCT* item, HBITMAP bitmap, int upX, int upY, int downX, int downY,
                      int width, int height);
