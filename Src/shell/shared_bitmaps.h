// Resource bitmaps that several windows draw from at the same time (the arrow and OK buttons of
// bitmap 213): loaded once by the first window that needs one, counted per user, and deleted when
// the last user lets it go.
#pragma once

#include "platform/gdi/gdi_types.h"

// The arrow and OK button pictures that the dialogs with small buttons share.
inline constexpr int kSmallButtonsBitmap = 213;

// The bitmap of the resource number, loaded when this is its first user; null when it cannot be
// loaded (no user is counted then).
HBITMAP acquireSharedBitmap(int id);
// Ends one use; the last one deletes the bitmap. A release without a use is ignored.
void releaseSharedBitmap(int id);
// The users of the bitmap now.
int sharedBitmapUsers(int id);
// Deletes every shared bitmap whatever its users (the program is ending or starting afresh).
void freeSharedBitmaps();
