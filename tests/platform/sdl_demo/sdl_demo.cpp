// A small program on the SDL backend: a main window with a dialog and its button. After a moment
// it saves a PNG of the desktop to the path it was given and ends by itself.
#include <SDL.h>
#include <cstdio>
#include <string>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace {

// The path is taken from the command line before any window exists and is read only by the timer
// in mainProc; gShotTaken stays false unless that timer ran and the capture succeeded, and it
// picks the exit code.
std::string gShotPath;
bool gShotTaken = false;

// Paints a grey face with the window text, and on a left release sends WM_COMMAND to the parent
// with the control ID in the low word, 0 in the high word and its own handle as lParam. That is
// how the dialog's button reaches dialogProc as IDOK. The release counts wherever the press began.
LRESULT buttonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(dc, &r, face);
        DeleteObject(face);
        // Longer captions are cut to 31 bytes plus the terminator.
        char text[32];
        GetWindowTextA(w, text, sizeof text);
        SetBkMode(dc, 1);
        DrawTextA(dc, text, -1, &r, 0x25); // centred on one line
        EndPaint(w, &ps);
        return 0;
    }
    if (m == WM_LBUTTONUP) {
        SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), 0), reinterpret_cast<LPARAM>(w));
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

LRESULT mainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Timer 1 is the one main sets for 700 ms. It is killed first so it fires only once, and
    // messages already waiting are handled before the capture so they can take effect on screen.
    // Posting quit then ends the loop in main.
    if (m == WM_TIMER && wp == 1) {
        KillTimer(w, 1);
        platform::pumpReadyMessages();
        gShotTaken = platform::captureDesktopPng(gShotPath);
        PostQuitMessage(0);
        return 0;
    }
    // Closing the main window before the timer also ends the loop, and gShotTaken stays false, so
    // the exit code is 3.
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(w, m, wp, lp);
}

// The dialog is modeless (made with CreateDialogParamA), so OK destroys it with DestroyWindow
// rather than EndDialog.
INT_PTR dialogProc(HWND dlg, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
        DestroyWindow(dlg);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for bad usage, 1 when the SDL backend fails, 3 when no shot was saved, 0 on
    // success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SHOT.png\n", argv[0]);
        return 2;
    }
    gShotPath = argv[1];
    platform::sdl::SdlBackend sdl("Qorv demo");
    if (!sdl.ok()) {
        std::fprintf(stderr, "SDL: %s\n", sdl.error());
        return 1;
    }
    // The backend is installed before any class or window call and removed only after the loop has
    // ended.
    platform::installBackend(&sdl);
    std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
    std::fflush(stdout);

    // One WNDCLASSA serves both registrations: only the procedure, the brush and the name change,
    // and every other field stays zeroed.
    WNDCLASSA wc{};
    wc.lpfnWndProc = mainProc;
    // A system colour index plus one stands in for a brush, which is the usual Win32
    // class-background form.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "DemoMain";
    RegisterClassA(&wc);
    wc.lpfnWndProc = buttonProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = "DemoButton";
    RegisterClassA(&wc);

    // Template id 1 is the resource that CreateDialogParamA asks for below, so it must be
    // registered first. Its one item uses the DemoButton class with id IDOK.
    DialogTemplate t;
    t.id = 1;
    t.style |= WS_VISIBLE;
    t.caption = sj("デモの対話");
    t.x = 60;
    t.y = 40;
    t.width = 260;
    t.height = 110;
    t.items = {{"DemoButton", IDOK, "OK", WS_VISIBLE | WS_TABSTOP, 0, 90, 70, 80, 24}};
    registerDialogTemplate(t);

    HWND main = CreateWindowExA(0, "DemoMain", "Qorv", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 800, 600,
                                nullptr, nullptr, nullptr, nullptr);
    // The dialog is owned by main, and its handle is not kept.
    CreateDialogParamA(nullptr, MAKEINTRESOURCEA(1), main, dialogProc, 0);
    SetTimer(main, 1, 700, nullptr);

    MSG msg;
    // GetMessageA returns zero once PostQuitMessage has run, which ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    platform::installBackend(nullptr);
    return gShotTaken ? 0 : 3;
}
