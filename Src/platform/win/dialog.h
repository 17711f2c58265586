// Dialogs from our own template records: modal (DialogBoxParamA, with its own loop and the owner
// disabled) and modeless (CreateDialogParamA), their items, and the keyboard handling of a dialog.
//
// A template is registered by id beside the code of the dialog that uses it. Sizes and places are
// pixels: the dialog's x, y lie in its owner's client area and width, height are its client size;
// an item's rectangle lies in the dialog's client area.
#pragma once

#include <string>
#include <vector>

#include "platform/win/messages.h"
#include "platform/win/window.h"

inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;

// Window extra indices of a dialog.
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = 8;
inline constexpr int DWLP_USER = 16;
inline constexpr int DWL_MSGRESULT = DWLP_MSGRESULT;

// Notification codes and command ids shared by dialogs and buttons.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr UINT DLGC_WANTARROWS = 0x0001;
inline constexpr UINT DLGC_WANTTAB = 0x0002;
inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004;
inline constexpr UINT DLGC_WANTCHARS = 0x0080;
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr UINT DLGC_RADIOBUTTON = 0x0040;
inline constexpr UINT DLGC_STATIC = 0x0100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

inline constexpr const char* kDialogClassName = "#32770";

struct DialogItemTemplate {
    std::string className; // "BUTTON", "STATIC", … or a class of the program
    int id = 0;
    std::string text; // cp932
    DWORD style = 0;  // WS_CHILD is added
    DWORD exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DialogTemplate {
    int id = 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = 0;
    std::string caption;  // cp932
    std::string fontFace; // cp932; empty for the system font
    int fontHeight = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<DialogItemTemplate> items;
};

// Registers a template under its id (a later one replaces an earlier of the same id).
void registerDialogTemplate(DialogTemplate dialogTemplate);
const DialogTemplate* findDialogTemplate(int id);
// The ids of every template registered, in order.
std::vector<int> dialogTemplateIds();
// The id of the template a dialog was made from; 0 for a window that is no dialog.
int dialogTemplateId(HWND dialog);

// Registers a template while the program starts: a static object beside the dialog's code.
struct DialogTemplateRegistration {
    explicit DialogTemplateRegistration(DialogTemplate dialogTemplate) {
        registerDialogTemplate(std::move(dialogTemplate));
    }
};

// The template is named by number (MAKEINTRESOURCEA). The modal form returns the value given to
// EndDialog, or -1 when the template is unknown or the dialog could not be made.
INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform {

// Return and Escape in every dialog, one rule for all. Return presses the focused push button,
// else the default push button, else the OK item, else the button labelled "OK", "決定", "確認",
// "実行" or "了解"; with none of them it sends IDOK. Escape presses the cancel item, else the button
// labelled "取消", "キャンセル" or "閉じる", else, in a dialog without a close box, its only button
// when that is labelled "OK", "確認" or "了解" (a notice's); else it closes the dialog as its close box does;
// with neither it sends IDCANCEL. The buttons of the child dialogs shown in it (a tab dialog's page) count as
// its own, and a command goes to the button's own dialog. Space in a modal dialog with no control focused is
// Return. Hidden buttons do not count; a disabled one takes the key and does nothing, as a click
// on it would.
struct DialogKeyAction {
    enum class Kind { None, Command, Close };
    Kind kind = Kind::None;
    int id = 0;            // the command, for Kind::Command
    HWND button = nullptr; // the button pressed, if the command is one
};
DialogKeyAction dialogKeyAction(HWND dialog, HWND focus, int vk);
// Carries the action out; true when the key was Return or Escape and so is spent.
bool pressDialogKey(HWND dialog, HWND focus, int vk);
// For the keys of modeless windows, which reach no dialog loop: Return or Escape in an owned
// top-level dialog gets the rule, Escape in another owned window with a close box closes it, unless
// the focused control wants the key. True when the key was used so.
bool routeDialogKey(const MSG& msg);

} // namespace platform

HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled item of the control's WS_GROUP group, wrapping round.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace platform {
// The dialog window class; the window system registers it whenever it starts afresh.
void registerDialogClass();
} // namespace platform
