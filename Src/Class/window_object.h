// The window and dialog framework: every dialog and popup of the game is an object derived from
// WindowObject. One dialog procedure binds the window to its object (through the property "w+")
// and turns each message into a call of one of seventeen virtual operations.
#pragma once

#include "platform/win/messages.h"

// One message as the handlers see it: number, wParam, lParam and a word that is always 0.
// wParam and lParam keep the platform's width, since they carry pointers (WM_INITDIALOG's object,
// WM_DRAWITEM's record, WM_NOTIFY's header).
struct WindowMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD reserved;
};

// The parts of a message that the handlers read: the signed x and y of a mouse position (lParam's
// low and high words), and a command's control id and notification code (wParam's low and high).
inline int getMsgX(const WindowMessage& msg) {
    return static_cast<short>(msg.lParam & 0xFFFF);
}
inline int getMsgY(const WindowMessage& msg) {
    return static_cast<short>((msg.lParam >> 16) & 0xFFFF);
}
inline int getCmdId(const WindowMessage& msg) {
    return static_cast<int>(msg.wParam & 0xFFFF);
}
inline int getCmdNotify(const WindowMessage& msg) {
    return static_cast<int>((msg.wParam >> 16) & 0xFFFF);
}

// The seventeen handlers, in slot order. onInitDialog and onDestroy answer 1 by default, the
// others 0.
class MessageTarget {
  public:
    MessageTarget() = default;
    // Virtual, so that a dialog deleted through a base pointer frees what its class holds.
    virtual ~MessageTarget() = default;
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    virtual LONG onInitDialog(WindowMessage& msg);  // WM_INITDIALOG
    virtual LONG onPaint(WindowMessage& msg);       // WM_PAINT
    virtual LONG onClose(WindowMessage& msg);       // WM_CLOSE; 0 closes the dialog with result 0
    virtual LONG onDestroy(WindowMessage& msg);     // WM_DESTROY
    virtual LONG onLButtonDown(WindowMessage& msg); // WM_LBUTTONDOWN
    virtual LONG onRButtonDown(WindowMessage& msg); // WM_RBUTTONDOWN
    virtual LONG onLButtonUp(WindowMessage& msg);   // WM_LBUTTONUP
    virtual LONG onRButtonUp(WindowMessage& msg);   // WM_RBUTTONUP
    virtual LONG onTimer(WindowMessage& msg);       // WM_TIMER
    virtual LONG onDrawItem(WindowMessage& msg);    // WM_DRAWITEM
    virtual LONG onCommand(WindowMessage& msg);     // WM_COMMAND
    virtual LONG onKey(WindowMessage& msg);         // WM_KEYDOWN, WM_KEYUP
    virtual LONG onMouse(WindowMessage& msg);       // 0x200 to 0x209
    virtual LONG onScroll(WindowMessage& msg);      // WM_HSCROLL, WM_VSCROLL
    virtual LONG onNotify(WindowMessage& msg);      // WM_NOTIFY
    virtual LONG onMessage(WindowMessage& msg);     // everything else, and what slots 11–14 left
    virtual LONG onUserMessage(WindowMessage& msg); // 0x400 to 0x7FFF
};

// A parent window and an own window, with the thin operations on the own window that the game's
// code calls by these names.
struct WindowHandlePair {
    HWND parent = nullptr;
    HWND own = nullptr;

    void enableWindow(BOOL flag);
    void disableWindow();
    void setWindowVisible(BOOL flag);
    void setWindowText(const char* text);
    void setWindowFont(HGDIOBJ font, BOOL redraw);
    void moveWindowRect(int x, int y, int width, int height, BOOL repaint);
    void repaintWindow();
    void repaintWindowRect(const RECT* rect, BOOL erase);
    void getWindowRect(RECT* rect);
    LONG readWindowLong(int index);
    LRESULT sendControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
};

// The base of every game dialog. Construction clears the handles, the result and the modal flag;
// destruction leaves the window alone.
class WindowObject : public MessageTarget, public WindowHandlePair {
  public:
    WindowObject() = default;

    LONG result = 0; // the value given to closeWindow; for a modal dialog its return value
    DWORD modal = 0; // 1 while run by runDialog, 0 when made by createDialog
};

// Runs the object as a modal dialog of the template; returns the value given to closeWindow, or
// -1 when the dialog could not be made.
LONG runDialog(WindowObject& object, HWND parent, int templateId);
// Makes the object a modeless dialog of the template; always 1 (test `own` to know it exists).
LONG createDialog(WindowObject& object, HWND parent, int templateId);
// Stores the result and ends the dialog (EndDialog when modal, DestroyWindow otherwise).
void closeWindow(WindowObject& object, LONG result);
// The dialog procedure shared by every WindowObject.
INT_PTR dispatchDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Grows a client size by the decorations of the style that the flags ask for: 0x1 the frame's
// width, 0x2 its height, 0x4 a vertical scroll bar, 0x8 a horizontal one, 0x10 the caption, 0x20
// the menu (each only when the style has it).
void addWindowDecorations(DWORD style, DWORD flags, int& width, int& height);

// Moves and sizes the pair's window so that its client area is width × height; the flags choose
// which decorations are added (0x1 frame width, 0x2 frame height, 0x4 vertical scroll bar, 0x8
// horizontal scroll bar, 0x10 caption, 0x20 menu), 0x80 suppresses the repaint, and 0x1000–
// 0x8000000 place the window (centring, keeping the place, keeping it on the screen).
void fitWindowToClient(WindowHandlePair& pair, int x, int y, int width, int height, DWORD flags);

// Combines two pixel bytes as the button group draws: 0x8 inverts the source, then 0x4 XOR, else
// 0x1 OR, else 0x2 AND, else the destination stays; flags 0 gives the source.
BYTE combinePixelByte(BYTE destination, BYTE source, DWORD flags);
