// The common controls the game uses: the tab control (TCN_SELCHANGE through WM_NOTIFY), the
// up-down control with a buddy window (notifying with WM_VSCROLL or WM_HSCROLL), and the toolbar
// of bitmap buttons whose tool tips ask the parent for their text (TTN_NEEDTEXTA).
#pragma once

#include "platform/win/messages.h"

// The window class names registerStandardControls registers with tabControlProc, upDownProc,
// toolbarProc and toolTipProc; CreateWindow calls name these to get those procedures.
inline constexpr const char* kTabControlClassName = "SysTabControl32";
inline constexpr const char* kUpDownClassName = "msctls_updown32";
inline constexpr const char* kToolbarClassName = "ToolbarWindow32";
inline constexpr const char* kToolTipClassName = "tooltips_class32";

// The header of every WM_NOTIFY record.
struct NMHDR {
    // The control sending the notification; idFrom is its control id, and code says which
    // notification it is, such as TCN_SELCHANGE or TTN_NEEDTEXTA.
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Tab control.
inline constexpr UINT TCM_FIRST = 0x1300;
// Tab control messages are offsets from TCM_FIRST, so TCM_GETCURSEL is 0x1300 + 11 = 0x130B.
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEMA = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
// Bits of TCITEMA::mask that name which of pszText, iImage and lParam a get or set message reads
// or fills.
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
// Notification codes are negative numbers carried in the unsigned NMHDR::code, so they are written
// as casts rather than as hex.
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

struct TCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// Up-down control. The range's lower end travels in the high half of UDM_SETRANGE's lParam.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
// Style bits for the up-down window, combined with OR in the style given at creation.
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

// The record UDN_DELTAPOS carries; it starts with the NMHDR header, so a WM_NOTIFY handler can
// read code first and then cast.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};

// Toolbar.
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_ADDBITMAP = WM_USER + 19;
inline constexpr UINT TB_ADDBUTTONSA = WM_USER + 20;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;

// Button state bits held in TBBUTTON::fsState; they combine, so an enabled, checked button has
// 0x05.
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
// Unlike the BYTE button styles above, these are DWORD window styles for the toolbar window
// itself.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD CCS_TOP = 0x0001;
inline constexpr DWORD CCS_NORESIZE = 0x0004;
inline constexpr DWORD CCS_NODIVIDER = 0x0040;

struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    // Pads fsState and fsStyle out to a pointer's width so that dwData is pointer-aligned: with
    // 8-byte pointers the 6 reserved bytes put dwData at offset 16, and with 4-byte pointers 2
    // bytes put it at 12.
    BYTE bReserved[sizeof(void*) - 2];
    UINT_PTR dwData;
    INT_PTR iString;
};

// hInst null: nID is the bitmap handle holding the images side by side.
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;
};

// Tool tips.
inline constexpr UINT TTN_NEEDTEXTA = static_cast<UINT>(-520);
inline constexpr UINT TTN_NEEDTEXTW = static_cast<UINT>(-530);
// The unsuffixed names resolve to the ANSI notification, so a handler matching TTN_NEEDTEXT or
// TTN_GETDISPINFOA answers the same code as TTN_NEEDTEXTA.
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
inline constexpr UINT TTN_GETDISPINFOA = TTN_NEEDTEXTA;

struct NMTTDISPINFOA {
    NMHDR hdr;
    // The text answer: lpszText may point at text of the handler's own or at szText, which holds
    // 79 characters plus the terminator.
    char* lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using TOOLTIPTEXTA = NMTTDISPINFOA;

namespace platform {
// The window procedures behind the four class names above; registerStandardControls pairs each one
// with its class.
LRESULT tabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT upDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT toolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT toolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// How long the mouse rests on a toolbar button before its tip shows.
inline constexpr UINT kToolTipDelayMs = 500;
} // namespace platform
