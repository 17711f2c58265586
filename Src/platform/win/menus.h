// Menus: menu bars (from our own menu templates, registered by id or name like dialog templates)
// drawn in the window's frame, popup menus, their items by command or by position, and the modal
// tracking of the menu bar (mouse, arrows, & mnemonics with Alt) and of TrackPopupMenu.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/win/messages.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

inline constexpr const char* kPopupMenuClassName = "#32768";

// A menu template: the items of a bar (or of a popup), each a command or a popup of its own.
struct MenuTemplateItem {
    std::string text; // cp932, "&" before the mnemonic, "\t" before a shortcut's name
    UINT id = 0;
    UINT flags = 0; // MF_GRAYED, MF_CHECKED, MF_SEPARATOR; MF_POPUP is implied by items
    std::vector<MenuTemplateItem> items;
};

struct MenuTemplate {
    int id = 0;       // found by MAKEINTRESOURCEA(id) …
    std::string name; // … or by name
    std::vector<MenuTemplateItem> items;
};

void registerMenuTemplate(MenuTemplate menuTemplate);

struct MenuTemplateRegistration {
    explicit MenuTemplateRegistration(MenuTemplate menuTemplate) {
        registerMenuTemplate(std::move(menuTemplate));
    }
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its popups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenuA(HINSTANCE instance, const char* name);
// With MF_POPUP the id is the popup's HMENU.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text);
// The previous state (MF_GRAYED, MF_DISABLED / MF_CHECKED), or -1 when there is no such item. By
// command, the popups are searched too.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags);
BOOL DrawMenuBar(HWND window);
// Runs the popup at (x, y) on the desktop until an item is chosen or the menu is dismissed. With
// TPM_RETURNCMD the chosen id (0 for none) is returned; else WM_COMMAND goes to the owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

namespace platform {
LRESULT popupMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Draws the items of the window's menu bar in the strip r.
void paintMenuBar(HDC dc, RECT r, HWND window);
// Opens the menu bar: at a desktop point on it, or by the mnemonic of a key (Alt held). False when
// nothing opened.
bool trackMenuBarAt(HWND window, POINT desktopPoint);
bool trackMenuBarKey(HWND window, int vk);
} // namespace platform
