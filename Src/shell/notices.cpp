/*
 * Builds the game's notice panels and yes/no question from caller descriptors, all painted by
 * paintNotice from a NoticeView that viewOf extracts from each descriptor type. showAnyNotice
 * sizes the panel from its text, clamps the descriptor's place with placePanel and writes the
 * width back, then either runs a modal NoticeDialog or creates a modeless popup. A modeless popup
 * keeps only a pointer to the caller's descriptor, recorded in WM_CREATE through gPendingDesc and
 * gPendingReader and dropped in WM_DESTROY, so every repaint reads the descriptor's current text.
 * Every notice and question is traced to the debugger output before it is shown.
 */
#include "shell/notices.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/floating_windows.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_marks.h"

namespace {

// What the painter needs of any of the four descriptors.
struct NoticeView {
    // Entries beyond lineCount stay null; a null entry within the count is skipped when painting
    // and when tracing.
    const char* lines[3] = {};
    int lineCount = 0;
    COLORREF textColour = 0;
    COLORREF panelColour = 0;
    int flag = -1; // a national flag to draw, -1 none
};

NoticeView viewOf(const NoticeDesc& d) {
    return {{d.text, nullptr, nullptr}, 1, d.textColour, d.panelColour, -1};
}
NoticeView viewOf(const Notice2Desc& d) {
    return {{d.text1, d.text2, nullptr}, 2, d.textColour, d.panelColour, -1};
}
NoticeView viewOf(const Notice3Desc& d) {
    // Only the three-line notice carries a flag; the other views keep -1, so no flag is drawn for
    // them.
    return {{d.text1, d.text2, d.text3}, 3, d.textColour, d.panelColour, d.flag};
}

int frameX() {
    return GetSystemMetrics(SM_CXDLGFRAME);
}
int frameY() {
    return GetSystemMetrics(SM_CYDLGFRAME);
}

int textLength(const char* text) {
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

// Eight pixels per byte of the longest line plus 32 of margin: a 20-byte line gives 20 * 8 + 32 =
// 192, the notice template's width.
int noticeWidth(const NoticeView& v) {
    int longest = 0;
    for (int i = 0; i < v.lineCount; ++i)
        longest = std::max(longest, textLength(v.lines[i]));
    return longest * 8 + 32;
}

// A base of 40 plus 18 per extra line gives 40, 58 and 76 for one to three lines; the modal form
// adds 22 for the OK row, so a one-line modal notice is 62 high like its template.
int modelessHeight(int lines) {
    return 40 + 18 * (lines - 1);
}
int modalHeight(int lines) {
    return modelessHeight(lines) + 22;
}

RECT mainClient() {
    RECT r{0, 0, 0, 0};
    HWND mainWindow = ::mainWindow();
    // Before the main window exists, the desktop's client rectangle is used instead.
    GetClientRect(mainWindow != nullptr ? mainWindow : GetDesktopWindow(), &r);
    return r;
}

// Centres on -1, holds a non-negative place inside the main client area (x against the width
// less xSlack), and makes negative places 0.
void placePanel(std::int16_t& x, std::int16_t& y, int width, int height, int xSlack) {
    const RECT client = mainClient();
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    int px = x;
    int py = y;
    // Example: in a 640 by 400 client with dialog frames of 3, a 192 by 40 panel at -1, -1 goes to
    // x = 320 - (96 + 6) = 218 and y = 200 - (6 + 40) = 154.
    if (px == -1) px = cw / 2 - (width / 2 + 2 * frameX());
    if (py == -1) py = ch / 2 - (2 * frameY() + height);
    // A given place is pulled left or up so the panel ends inside the client; when the panel is
    // larger than the client, this gives a negative place, which the next lines set to 0.
    if (px >= 0) px = std::min(px, cw - (width + xSlack));
    if (py >= 0) py = std::min(py, ch - (2 * frameY() + height));
    x = static_cast<std::int16_t>(std::max(px, 0));
    y = static_cast<std::int16_t>(std::max(py, 0));
}

void paintNotice(HWND window, const NoticeView& v) {
    PAINTSTRUCT ps{};
    // The panel is drawn through the shared draw DC, so the DC in use before is saved and restored
    // before the paint ends.
    HDC dc = beginPalPaint(window, &ps);
    HDC before = getDrawDC();
    setDrawDC(dc);
    RECT r{};
    GetClientRect(window, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    fillRectTiled(0, 0, w, h, 0);
    // A tiled background, a sunken frame inset by 7 and the panel colour inside it; the lines
    // start at 16, 12 and step by 18, the same step as modelessHeight.
    drawBevelFrame(7, 7, w - 8, h - 8, kPanelDark, kPanelLight); // sunken
    fillBox(8, 8, w - 16, h - 16, v.panelColour);
    for (int i = 0; i < v.lineCount; ++i) {
        if (v.lines[i] != nullptr) drawText(16, 12 + 18 * i, v.lines[i], v.textColour);
    }
    if (v.flag >= 0) drowFlag(48, 32, static_cast<WORD>(v.flag));
    setDrawDC(before);
    endPalPaint(window, &ps);
}

// The modal notice and the question: each dialog holds its own view, so a notice opened from
// inside another (through a message its loop dispatches) leaves the outer one's text alone.
class NoticePanelDialog : public PaletteDialog {
  public:
    NoticePanelDialog(const NoticeView& view, int width, int x, int y)
        : view_(view), width_(width), x_(x), y_(y) {}

    LONG onPaint(WindowMessage&) override {
        // Painted from this dialog's own copy of the view, not from any shared global.
        paintNotice(own, view_);
        return 1;
    }

  protected:
    NoticeView view_;
    int width_;
    int x_;
    int y_;
};

class NoticeDialog : public NoticePanelDialog {
  public:
    using NoticePanelDialog::NoticePanelDialog;

    LONG onCommand(WindowMessage& msg) override {
        // Of all command ids, only OK closes the dialog; a click anywhere on the panel also closes
        // it, both with result 1.
        if (LOWORD(msg.wParam) == kNoticeOkId) closeWindow(*this, 1);
        return 1;
    }
    LONG onLButtonDown(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        const int height = modalHeight(view_.lineCount);
        // A one-line notice is placed through placeDialog; a longer one goes to its descriptor's
        // client place, turned into screen coordinates and kept on the desktop.
        if (view_.lineCount == 1) {
            placeDialog(own, 0, 0, width_ + 2 * frameX(), height + 2 * frameY(), 0x8300);
        } else {
            POINT origin{0, 0};
            if (HWND mainWindow = ::mainWindow()) ClientToScreen(mainWindow, &origin);
            fitWindowToDesktop(own, origin.x + x_, origin.y + y_, width_ + 2 * frameX(),
                               height + 2 * frameY(), TRUE, 1);
        }
        // OK sits 48 from the right and 30 from the bottom: for a 192 by 62 notice that is 144,
        // 32, its place in the template.
        const DlgItemRow ok{kNoticeOkId, width_ - 48, height - 30, 36, 18};
        layoutDlgItems(own, &ok, 1);
        return 1;
    }
};

class YesNoDialog : public NoticePanelDialog {
  public:
    using NoticePanelDialog::NoticePanelDialog;

    LONG onCommand(WindowMessage& msg) override {
        if (LOWORD(msg.wParam) == kYesId) closeWindow(*this, 1);
        if (LOWORD(msg.wParam) == kNoId) closeWindow(*this, 0);
        return 1;
    }
    // WM_CLOSE is swallowed, and onCommand ignores every other id, so only the two buttons end the
    // dialog.
    LONG onClose(WindowMessage&) override { return 1; } // only the two buttons answer

  protected:
    LONG initDialog(WindowMessage&) override {
        POINT origin{0, 0};
        if (HWND mainWindow = ::mainWindow()) ClientToScreen(mainWindow, &origin);
        // The question is always 62 high with its buttons at 31, whatever its text.
        fitWindowToDesktop(own, origin.x + x_, origin.y + y_, width_ + 2 * frameX(), 62 + 2 * frameY(), TRUE,
                           1);
        // The buttons are centred on the width: for 136 they land at 12 and 76, as in the
        // template.
        const DlgItemRow rows[] = {{kYesId, width_ / 2 - 56, 31, 52, 18},
                                   {kNoId, width_ / 2 + 8, 31, 52, 18}};
        layoutDlgItems(own, rows, 2);
        return 1;
    }
};

// Modeless notices: the caller's descriptor, read again at every paint.
std::map<HWND, NoticeView (*)(const void*)> gModelessReaders;
// Keyed by popup window; the reader stored for the same window restores the descriptor's type.
std::map<HWND, const void*> gModelessDescs;

// Turns the type-erased descriptor back into its own type; showAnyNotice instantiates one for each
// descriptor type.
template <typename Desc> NoticeView readView(const void* desc) {
    return viewOf(*static_cast<const Desc*>(desc));
}

// Set while the window is being made, so its first messages find the descriptor.
const void* gPendingDesc = nullptr;
NoticeView (*gPendingReader)(const void*) = nullptr;

const StateReset kStateReset(ResetStage::Values, [] {
    gModelessReaders.clear();
    gModelessDescs.clear();
    gPendingDesc = nullptr;
    gPendingReader = nullptr;
});

LRESULT modelessNoticeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        registerPalWindow(window);
        // WM_CREATE arrives inside createGlobalWindow, before the handle is returned, so the
        // pending pair is the only way to reach the descriptor here.
        gModelessDescs[window] = gPendingDesc;
        gModelessReaders[window] = gPendingReader;
        return 0;
    case WM_PAINT: {
        auto it = gModelessDescs.find(window);
        // With no descriptor recorded, the paint falls through to DefWindowProcA.
        if (it == gModelessDescs.end() || it->second == nullptr) break;
        paintNotice(window, gModelessReaders[window](it->second));
        return 0;
    }
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    case WM_DESTROY:
        // Erasing the entries here ends the popup's use of the caller's descriptor.
        unregisterPalWindow(window);
        gModelessDescs.erase(window);
        gModelessReaders.erase(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Every notice and question is traced as one line, its text lines joined by " / ", so that a
// scripted run's log shows what the player was told.
void traceNotice(const char* kind, const NoticeView& view) {
    std::string line = kind;
    for (int i = 0; i < view.lineCount; ++i) {
        if (view.lines[i] == nullptr) continue;
        // Two lines A and B traced as a notice give the line "notice: A / B".
        line += i == 0 ? ": " : " / ";
        line += view.lines[i];
    }
    OutputDebugStringA(line.c_str());
}

template <typename Desc> HWND showAnyNotice(HWND parent, Desc* desc, int xSlack) {
    const NoticeView view = viewOf(*desc);
    traceNotice("notice", view);
    const int width = noticeWidth(view);
    const int height = modelessHeight(view.lineCount);
    // The clamped place and the computed width are written back into the caller's descriptor.
    placePanel(desc->x, desc->y, width, height, xSlack);
    desc->width = static_cast<std::int16_t>(width);
    // Any modal value other than 1 makes a modeless popup.
    if (desc->modal != 1) {
        gPendingDesc = desc;
        gPendingReader = &readView<Desc>;
        HWND window = createGlobalWindow(desc->x, desc->y, width + 2 * frameX(), height + 2 * frameY(),
                                         mainWindow(), WS_POPUP | WS_DLGFRAME, modelessNoticeProc);
        // Cleared straight after creation so that a later WM_CREATE cannot pick up this
        // descriptor.
        gPendingDesc = nullptr;
        gPendingReader = nullptr;
        if (window == nullptr) return nullptr;
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        return window;
    }
    NoticeDialog dialog(view, width, desc->x, desc->y);
    // A dialog that fails to run ends the game.
    if (runDialog(dialog, parent, kNoticeTemplate) == -1) abortGameOnError();
    return nullptr;
}

DialogTemplate noticeTemplate() {
    DialogTemplate t;
    t.id = kNoticeTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = 192;
    t.height = 62;
    t.items.push_back({"BUTTON", kNoticeOkId, sj("確認"), BS_OWNERDRAW | WS_VISIBLE, 0, 144, 32, 36, 18});
    return t;
}

DialogTemplate yesNoTemplate() {
    DialogTemplate t;
    t.id = kYesNoTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = 136;
    t.height = 62;
    t.items.push_back({"BUTTON", kYesId, sj("はい"), BS_OWNERDRAW | WS_VISIBLE, 0, 12, 31, 52, 18});
    t.items.push_back({"BUTTON", kNoId, sj("いいえ"), BS_OWNERDRAW | WS_VISIBLE, 0, 76, 31, 52, 18});
    return t;
}

const DialogTemplateRegistration gNoticeTemplate{noticeTemplate()};
const DialogTemplateRegistration gYesNoTemplate{yesNoTemplate()};

} // namespace

HWND showNotice(HWND parent, NoticeDesc* desc) {
    // Only the one-line notice keeps a margin of two frame widths on the right when it is clamped.
    return showAnyNotice(parent, desc, 2 * frameX());
}

HWND showNotice2(HWND parent, Notice2Desc* desc) {
    return showAnyNotice(parent, desc, 0);
}

HWND showNotice3(HWND parent, Notice3Desc* desc) {
    return showAnyNotice(parent, desc, 0);
}

int confirmYesNo(HWND parent, YesNoDesc* desc) {
    NoticeView view{{desc->text, nullptr, nullptr}, 1, desc->textColour, desc->panelColour, -1};
    traceNotice("question", view);
    // At least 104 text pixels so both buttons fit: a 10-byte text gives 104 + 32 = 136, the
    // template width, and a 20-byte text gives 192.
    const int width = std::max(textLength(desc->text) * 8, 104) + 32;
    placePanel(desc->x, desc->y, width, 31, 2 * frameX());
    desc->width = static_cast<std::int16_t>(width);
    YesNoDialog dialog(view, width, desc->x, desc->y);
    const LONG result = runDialog(dialog, parent, kYesNoTemplate);
    if (result == -1) abortGameOnError();
    // Any result other than 1 reads as no.
    return result == 1 ? 1 : 0;
}
