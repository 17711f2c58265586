// The program's resources by number: bitmaps, cursors and icons are files of the data tree,
// "res/<number>.bmp", ".cur" and ".ico" under the srcpath install path, which the content build
// writes. A missing or damaged file gives null, as a missing resource does.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/icon_file.h"
#include "platform/win/types.h"

// A device bitmap of the file's depth (an 8-bit picture keeps its colour table); the caller deletes
// it. A null instance names the system's bitmaps, of which there are none.
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
// The same icon each time for a number; icons are never freed. A null instance names the
// system's icons, of which there are none.
HICON LoadIconA(HINSTANCE instance, const char* name);

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
// The hot spot and two new bitmaps (the caller deletes them): the mask, 1 bit with 1 where the
// picture is transparent, and the 32-bit colours.
BOOL GetIconInfo(HICON icon, ICONINFO* info);

namespace platform {

// The game's own cursor of a number, as LoadCursorA with the module instance gives it.
HCURSOR loadResourceCursor(int id);
// The picture behind an icon or a cursor of the program; null for a system cursor or a bad handle.
const IconPicture* iconPicture(HICON icon);
const IconPicture* cursorPicture(HCURSOR cursor);

} // namespace platform
