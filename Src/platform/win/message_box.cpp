/*
 * Shows modal message boxes. MessageBoxA first offers the request to the backend and, when the
 * backend gives no answer, builds a dialog template of its own in runBoxDialog. The template's
 * buttons come from buttonsOf and buttonLabel and use a private window class whose procedure draws
 * a raised face and posts BN_CLICKED to the dialog. boxProc paints the icon and text from a
 * BoxState that runBoxDialog keeps on its stack and hands over through WM_INITDIALOG, and it ends
 * the dialog with the chosen button's id, which becomes the box's answer.
 */
#include "platform/win/message_box.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"

namespace {

// Class name of the box's push buttons; runBoxDialog registers it the first time it finds no class
// by this name.
constexpr const char* kBoxButtonClass = "QorvBoxButton";
// Layout sizes shared by the sizing in runBoxDialog and the painting in boxProc, so both agree on
// where the icon, text and buttons go.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;

// The font is created on the first call and reused by every box and button afterwards; it is never
// deleted.
HFONT boxFont() {
    static HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, sj("ＭＳ Ｐゴシック"));
    return font;
}

void fillRect(HDC dc, RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The box's own push button: a raised grey face that sinks while pressed and reports a click.
LRESULT boxButtonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        // The "down" property exists only between a press on the button and its release, and it
        // selects the sunken look.
        bool down = GetPropA(w, "down") != nullptr;
        fillRect(dc, r, GetSysColor(COLOR_BTNFACE));
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
        // Swapping the edge colours turns the raised bevel into a sunken one.
        if (down) std::swap(light, dark);
        fillRect(dc, RECT{0, 0, r.right, 1}, light);
        fillRect(dc, RECT{0, 0, 1, r.bottom}, light);
        fillRect(dc, RECT{0, r.bottom - 1, r.right, r.bottom}, down ? light : 0);
        fillRect(dc, RECT{r.right - 1, 0, r.right, r.bottom}, down ? light : 0);
        fillRect(dc, RECT{1, r.bottom - 2, r.right - 1, r.bottom - 1}, dark);
        fillRect(dc, RECT{r.right - 2, 1, r.right - 1, r.bottom - 1}, dark);
        // A frame inset 3 pixels marks the button with keyboard focus; WM_SETFOCUS and
        // WM_KILLFOCUS invalidate the button so the frame is redrawn.
        if (GetFocus() == w) {
            HBRUSH black = CreateSolidBrush(0);
            RECT focus{3, 3, r.right - 3, r.bottom - 3};
            FrameRect(dc, &focus, black);
            DeleteObject(black);
        }
        char text[64];
        GetWindowTextA(w, text, sizeof text);
        SetBkMode(dc, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ old = SelectObject(dc, boxFont());
        // While pressed, the label moves one pixel right and down along with the sunken face.
        RECT t{down ? 1 : 0, down ? 1 : 0, r.right + (down ? 1 : 0), r.bottom + (down ? 1 : 0)};
        DrawTextA(dc, text, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Capturing the mouse makes the release arrive here even after the pointer has left the
        // button.
        SetPropA(w, "down", reinterpret_cast<HANDLE>(1));
        SetCapture(w);
        SetFocus(w);
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        bool wasDown = RemovePropA(w, "down") != nullptr;
        ReleaseCapture();
        InvalidateRect(w, nullptr, FALSE);
        RECT r;
        GetClientRect(w, &r);
        int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        // A click counts only when the press began on this button and the release is inside its
        // client area, so dragging off before releasing cancels it. The notice is posted, so the
        // dialog handles it after this procedure returns.
        if (wasDown && x >= 0 && y >= 0 && x < r.right && y < r.bottom)
            PostMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED),
                         reinterpret_cast<LPARAM>(w));
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_UNDEFPUSHBUTTON;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

// Holds what boxProc needs for painting and answering; it lives on runBoxDialog's stack for the
// whole modal loop.
struct BoxState {
    std::string text;
    UINT type;
    std::vector<int> buttons;
};

// Maps the low type bits to answer ids in left-to-right button order. Any other type, MB_OK
// included, gives a single OK button, so the list is never empty.
std::vector<int> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

const char* buttonLabel(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return sj("キャンセル");
    case IDABORT:
        return sj("中止");
    case IDRETRY:
        return sj("再試行");
    case IDIGNORE:
        return sj("無視");
    case IDYES:
        return sj("はい");
    case IDNO:
        return sj("いいえ");
    default:
        return "";
    }
}

// Draws a 32-pixel sign whose colour and mark follow the icon bits. Zero draws nothing, and any
// value other than hand or exclamation gets the blue round sign.
void drawIcon(HDC dc, int x, int y, UINT icon) {
    if (icon == 0) return;
    HPEN none = CreatePen(0, 1, 0);
    HGDIOBJ oldPen = SelectObject(dc, none);
    COLORREF colour = icon == MB_ICONHAND          ? RGB(208, 0, 0)
                      : icon == MB_ICONEXCLAMATION ? RGB(240, 200, 0)
                                                   : RGB(0, 64, 192);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    if (icon == MB_ICONEXCLAMATION) {
        // A triangle built from rows.
        for (int row = 0; row < kIconSize - 2; ++row) {
            // Row r spans 2 * (r / 2 + 1) pixels, so the 30 rows grow from 2 pixels wide at the
            // top to 30 at the bottom.
            int half = row / 2 + 1;
            RECT r{x + kIconSize / 2 - half, y + 1 + row, x + kIconSize / 2 + half, y + 2 + row};
            FillRect(dc, &r, brush);
        }
    } else {
        Ellipse(dc, x, y, x + kIconSize, y + kIconSize);
        // Ellipse draws the outline; fill the inside row by row.
        for (int row = 1; row < kIconSize - 1; ++row) {
            // Each row's half width comes from the circle through the row's middle: for row 1, dy
            // is -14.5 and sqrt(256 - 210.25) truncates to 6.
            double dy = row + 0.5 - kIconSize / 2.0;
            int half =
                static_cast<int>(std::sqrt(std::max(0.0, (kIconSize / 2.0) * (kIconSize / 2.0) - dy * dy)));
            RECT r{x + kIconSize / 2 - half, y + row, x + kIconSize / 2 + half, y + row + 1};
            FillRect(dc, &r, brush);
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(none);
    SetBkMode(dc, 1);
    SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    HGDIOBJ oldFont = SelectObject(dc, boxFont());
    const char* mark = icon == MB_ICONHAND          ? "X"
                       : icon == MB_ICONEXCLAMATION ? "!"
                       : icon == MB_ICONQUESTION    ? "?"
                                                    : "i";
    // The exclamation mark moves 6 pixels down, into the wider lower part of the triangle.
    RECT t{x, y + (icon == MB_ICONEXCLAMATION ? 6 : 0), x + kIconSize, y + kIconSize};
    DrawTextA(dc, mark, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

INT_PTR boxProc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    // Messages that arrive before WM_INITDIALOG find no property, so state is null and painting
    // and commands return FALSE.
    auto* state = reinterpret_cast<BoxState*>(GetPropA(dlg, "box"));
    switch (m) {
    case WM_INITDIALOG:
        SetPropA(dlg, "box", reinterpret_cast<HANDLE>(lp));
        return TRUE;
    case WM_PAINT: {
        if (state == nullptr) return FALSE;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dlg, &ps);
        RECT r;
        GetClientRect(dlg, &r);
        fillRect(dc, r, GetSysColor(COLOR_BTNFACE));
        UINT icon = state->type & MB_ICONMASK;
        drawIcon(dc, kMargin, kMargin, icon);
        SetBkMode(dc, 1);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(dc, boxFont());
        int left = kMargin + (icon ? kIconSize + kMargin : 0);
        // Text beside an icon starts 8 pixels lower, and the text area stops above the button row.
        RECT t{left, kMargin + (icon ? 8 : 0), r.right - kMargin, r.bottom - kButtonHeight - kMargin};
        DrawTextA(dc, state->text.c_str(), -1, &t, DT_LEFT | DT_NOPREFIX);
        SelectObject(dc, old);
        EndPaint(dlg, &ps);
        return TRUE;
    }
    case WM_COMMAND: {
        if (state == nullptr) return FALSE;
        int id = LOWORD(wp);
        const auto& b = state->buttons;
        bool has = std::find(b.begin(), b.end(), id) != b.end();
        // An IDOK that is not one of the box's buttons, as from Enter, takes the focused child's
        // id when focus is in this dialog, else the first button.
        if (!has && id == IDOK) {
            // Enter presses the focused button, else the first.
            HWND focus = GetFocus();
            id = (focus != nullptr && GetParent(focus) == dlg) ? GetDlgCtrlID(focus) : b.front();
            has = true;
        }
        // Escape ends a one-button box with that button, e.g. IDOK for MB_OK; with several buttons
        // and no Cancel, as in MB_YESNO, it is ignored.
        if (!has && id == IDCANCEL && b.size() == 1) {
            id = b.front();
            has = true;
        }
        // The id given to EndDialog is what DialogBoxIndirectParamA returns to runBoxDialog.
        if (has) EndDialog(dlg, id);
        return TRUE;
    }
    case WM_DESTROY:
        RemovePropA(dlg, "box");
        return FALSE;
    default:
        return FALSE;
    }
}

int runBoxDialog(const platform::MessageBoxRequest& request) {
    if (!platform::windowSystem().findClass(kBoxButtonClass)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = boxButtonProc;
        wc.lpszClassName = kBoxButtonClass;
        RegisterClassA(&wc);
    }
    BoxState state{request.text, request.type, buttonsOf(request.type)};
    UINT icon = request.type & MB_ICONMASK;

    // Measure the text on the screen's DC with the box's font.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, boxFont());
    RECT measure{0, 0, 600, 0};
    DrawTextA(dc, request.text.c_str(), -1, &measure, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    int n = static_cast<int>(state.buttons.size());
    // Buttons are 8 pixels apart, so three of them take 3 * 75 + 2 * 8 = 241 pixels.
    int buttonsWidth = n * kButtonWidth + (n - 1) * 8;
    int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    // The width fits both the text beside the icon and the button row with its margins, and it is
    // at least 160; two buttons alone need 158 + 24 = 182.
    int width = std::max(textLeft + static_cast<int>(measure.right) + kMargin, buttonsWidth + 2 * kMargin);
    width = std::max(width, 160);
    // With an icon, the text area is at least the icon's height: 15-pixel text gives max(15 + 8,
    // 32) = 32 and a box height of 12 + 32 + 12 + 23 + 12 = 91.
    int textHeight = std::max(static_cast<int>(measure.bottom) + (icon ? 8 : 0), icon ? kIconSize : 0);
    int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;

    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.caption = request.caption;
    t.width = width;
    t.height = height;
    // Centres the button row by starting at half the width left over beside it.
    int x = (width - buttonsWidth) / 2;
    for (int id : state.buttons) {
        t.items.push_back({kBoxButtonClass, id, buttonLabel(id), WS_VISIBLE | WS_TABSTOP, 0, x,
                           height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight});
        x += kButtonWidth + 8;
    }
    // The desktop as owner means the dialog gets no owner; &state stays valid because this call
    // returns only after the dialog has ended.
    INT_PTR r =
        DialogBoxIndirectParamA(nullptr, &t, request.owner == GetDesktopWindow() ? nullptr : request.owner,
                                boxProc, reinterpret_cast<LPARAM>(&state));
    // A box that could not be shown, or was closed without an answer, takes its first button.
    if (r <= 0) return state.buttons.front();
    return static_cast<int>(r);
}

} // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    // A null text or caption becomes an empty string before the request is made.
    platform::MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", type};
    int answer = platform::currentBackend().showMessageBox(request);
    // A negative answer means the backend showed no box, so the built-in dialog is used instead.
    if (answer >= 0) return answer;
    return runBoxDialog(request);
}

// runBoxDialog compares the owner with this value and opens such boxes with no owner.
HWND GetDesktopWindow() {
    // The virtual desktop has no window object of its own; a fixed non-null value stands for it.
    return reinterpret_cast<HWND>(std::uintptr_t{1});
}
