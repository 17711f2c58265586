/*
 * Shows paged text in one modal dialog, in three looks, and keeps a floating event picture window
 * above it. Each opener fills the shared gMessage through setLook or portraitMessage. Then
 * runMessage lays out the first page with layPage and runs MessageDialog. The dialog paints the
 * current page through drawWrappedText, and turnPage moves pageText on to restText until nothing
 * is left, then closes. Layout and drawing both go through wrapText, so the page break that
 * layPage finds is the one that gets drawn. The continuation indent lives in gIndent and is saved
 * in pageIndent and restIndent, so repaints and page turns start from the same indent.
 */
#include "strategy/event_messages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/commander_table.h"
#include "data/runtime_state.h"
#include "data/text_table.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/floating_windows.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/reder_archive.h"
#include "shell/settings.h"
#include "shell/shared_bitmaps.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/main_menu.h"
#include "strategy/map_geometry.h"

namespace {

// ---- the line breaker ----

// The characters that never start a line: a full line still takes one of them.
constexpr std::array<const char*, 5> kLineEndMarks = {"。", "」", "、", "？", "！"};
// "@3" appends exactly this many bytes of the era name and skips up to this many bytes of the
// source, so a line grows by four bytes either way.
constexpr int kEraBytes = 4;

// Only the two bytes at p are compared with each converted mark, so each mark is treated as one
// double-byte character. The p[0] != 0 test keeps the text's terminating NUL from ever matching.
bool isLineEndMark(const char* p) {
    return std::ranges::any_of(kLineEndMarks, [p](const char* utf8) {
        const char* mark = sj(utf8);
        return p[0] == mark[0] && p[0] != 0 && p[1] == mark[1];
    });
}

// The continuation indent of the line breaker, in bytes; every opener starts it at 0.
int gIndent = 0;

// Breaks the text into lines as drawWrappedText describes, handing each line (its bytes and its
// left edge in bytes of indent) to `line`; returns the first byte not taken.
template <typename LineSink>
const char* wrapText(const char* text, int columns, int maxLines, LineSink line) {
    std::string collected;
    // The line keeps the indent it started with, even when "@1" changes gIndent partway through
    // it.
    int lineIndent = gIndent;
    int lines = 0;
    const char* p = text;
    // Ends the line; true when the page is full.
    const auto endLine = [&] {
        // `lines` is the zero-based number of the line being handed over. An empty line is still
        // handed over and still counts toward maxLines.
        line(collected, lineIndent, lines);
        collected.clear();
        lineIndent = gIndent;
        // For example, with maxLines 4 the fourth call raises lines to 4 and reports the page
        // full.
        return ++lines >= maxLines;
    };
    // The indent counts against the width. With 30 columns and an indent of 6, a line ends after
    // 24 collected bytes.
    const auto full = [&] { return gIndent + static_cast<int>(collected.size()) >= columns; };
    while (*p != 0) {
        // An "@" just before the NUL is no control pair: it falls through and is taken as an
        // ordinary byte.
        if (p[0] == '@' && p[1] != 0) {
            const char code = p[1];
            p += 2;
            // The indent is cleared before endLine, so the line that follows starts at the left
            // edge.
            if (code == '0') {
                gIndent = 0;
                if (endLine()) return p;
            } else if (code == '1') {
                // The indent is the byte count collected on this line so far; the line's own
                // starting indent is not added to it.
                gIndent = static_cast<int>(collected.size());
            } else if (code == '2') {
                gIndent = 0;
                // The page ends whatever its line count, and the returned pointer sits just past
                // the pair, so the next page starts after "@2".
                endLine();
                return p;
            } else if (code == '3') {
                // The era name stands for the four bytes that follow, in what is drawn only: the
                // caller's text may be shorter, or shared.
                collected.append(getEraName(), kEraBytes);
                // The skip stops at a NUL, so a text shorter than four bytes after "@3" is not
                // read past its end.
                for (int i = 0; i < kEraBytes && *p != 0; ++i)
                    ++p;
                if (full() && endLine()) return p;
            }
            // Any other digit after "@" is dropped together with the "@".
            continue;
        }
        // A double-byte character is taken whole, so no line splits one. A lead byte directly
        // before the NUL falls through and is taken as a single byte.
        if (isCp932LeadByte(static_cast<unsigned char>(*p)) && p[1] != 0) {
            collected.append(p, 2);
            p += 2;
            if (!full()) continue;
            // A closing mark right behind a full line joins that line, two bytes past the columns.
            // An "@0" right after the mark is swallowed, so it does not also end an empty line.
            if (isLineEndMark(p)) {
                collected.append(p, 2);
                p += 2;
                if (p[0] == '@' && p[1] == '0') {
                    p += 2;
                    gIndent = 0;
                }
            }
            if (endLine()) return p;
            continue;
        }
        collected.push_back(*p++);
        if (full() && endLine()) return p;
    }
    // A partial last line is handed over without counting toward maxLines. The returned pointer
    // then sits at the NUL.
    if (!collected.empty()) line(collected, lineIndent, lines);
    return p;
}

// ---- the shared message state ----

enum class Look : std::uint8_t { Plain, Portrait, Titled };
enum class Placement : std::uint8_t { BelowCentre, Centred, OnPicture };

// A single shared state is filled by each opener before the dialog runs, which is why only one
// message dialog can be up at a time.
struct MessageState {
    Look look = Look::Plain;
    Placement placement = Placement::Centred;
    // The box position on the picture window, used only with Placement::OnPicture;
    // showPortraitMessageAt sets it and nothing resets it afterwards.
    int pictureX = -1, pictureY = -1;
    // The dialog's client size in pixels; place() adds the frames to it.
    int width = 376, height = 128;
    // Only the portrait look reads these; the plain and titled looks take fixed values from
    // layoutOf.
    int columns = 30, lines = 4;
    WORD speaker = 0;
    const char* headingText = nullptr;
    const char* pageText = nullptr;
    // The first byte after the current page. Null or an empty string means this is the last page,
    // and then no arrow is drawn.
    const char* restText = nullptr;
    // The indent the page starts with (so that a repaint draws it the same) and the one the rest
    // starts with.
    int pageIndent = 0;
    int restIndent = 0;
    // Only the value 1 starts the page timer. portraitMessage sets it for a single run and sets it
    // back to 0 afterwards.
    BYTE autoClose = 0;
};

MessageState gMessage;

// The window is null while none is open. The bitmap belongs to this state and is deleted only by
// freePictureBitmap.
struct PictureState {
    HWND window = nullptr;
    HBITMAP bitmap = nullptr;
};

PictureState gPicture;
// The picture window and the shown message go with the windows, while the picture's bitmap exists.
const StateReset kStateReset(ResetStage::Windows, [] { resetEventMessageState(); });

// These match the template's 36 × 18 button and the face cells in the parts bitmap.
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 18;
constexpr int kArrowSize = 16;
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 160;
// The byte offset of the window word that holds the shown picture's number.
constexpr int kPictureNumberWord = 2;
constexpr int kPictureListString = 1314;

// The frame is added on each side, so the client area matches the message size.
int frameX() {
    return GetSystemMetrics(SM_CXDLGFRAME);
}
int frameY() {
    return GetSystemMetrics(SM_CYDLGFRAME);
}

// The rectangle stays empty when there is no main window, so the centring code falls back to x 0.
RECT mainClient() {
    RECT r{0, 0, 0, 0};
    if (HWND main = mainWindow()) GetClientRect(main, &r);
    return r;
}

// Where each look puts its text and button, and what a page turn repaints.
struct LookLayout {
    POINT text;
    int columns;
    int lines;
    POINT button;
    RECT textArea;
};

// With the portrait look at 30 columns, the width is 8 × 30 + 136 = 376. The button then lands at
// (328, 98) and the text area's right edge at 8 × 30 + 120 = 360, to the right of the portrait
// drawn at x 16.
LookLayout layoutOf(const MessageState& m) {
    switch (m.look) {
    case Look::Plain:
        return {{16, 14}, 42, 6, {328, 120}, {16, 8, 368, m.height}};
    case Look::Titled:
        return {{24, 30}, 40, 4, {328, 98}, {24, 30, 360, 102}};
    case Look::Portrait:
    default:
        return {{104, 30},
                m.columns,
                m.lines,
                {m.width - 48, m.height - 30},
                {104, 30, kMessageByteWidth * m.columns + 120, 16 * m.lines + 62}};
    }
}

// The arrow is centred 24 pixels above the bottom edge. For a 376 × 128 box it sits at (180, 104).
POINT arrowPlace(const MessageState& m) {
    return {(m.width - kArrowSize) / 2, m.height - 24};
}

// Finds, without drawing, where the page ends: the rest of the text and the indent it starts with.
void layPage(MessageState& m) {
    const LookLayout l = layoutOf(m);
    const int before = gIndent;
    gIndent = m.pageIndent;
    m.restText = wrapText(m.pageText, l.columns, l.lines, [](const std::string&, int, int) {});
    m.restIndent = gIndent;
    gIndent = before;
}

// Writes the heading, if there is one, and the whole text to the debugger output.
void traceMessage(const MessageState& m, const char* text) {
    std::string line = "message";
    if (m.headingText != nullptr && *m.headingText != 0) {
        line += " ";
        line += m.headingText;
    }
    line += ": ";
    line += text;
    OutputDebugStringA(line.c_str());
}

class MessageDialog : public PaletteDialog {
  public:
    // Both the owner-drawn button and the Enter key turn the page; every other command is ignored.
    LONG onCommand(WindowMessage& msg) override {
        const int id = LOWORD(msg.wParam);
        if (id == kMessageButtonId || id == IDOK) turnPage();
        return 1;
    }
    LONG onLButtonDown(WindowMessage&) override {
        turnPage();
        return 1;
    }
    LONG onTimer(WindowMessage& msg) override {
        // The timer posts a click to the dialog's own button instead of calling turnPage, so
        // automatic turns go through onCommand just as a user's click does.
        if (msg.wParam == kMessageTimer) PostMessageA(GetDlgItem(own, kMessageButtonId), BM_CLICK, 0, 0);
        return 1;
    }
    LONG onDrawItem(WindowMessage& msg) override {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
        if (item == nullptr || static_cast<int>(item->CtlID) != kMessageButtonId || parts_ == nullptr)
            return PaletteDialog::onDrawItem(msg);
        // The face is drawn from y 36 of the parts bitmap and the pressed face from y 54. Without
        // the parts bitmap, the base class draws the button.
        drawBitmapButton(item, parts_, 0, 36, 0, 54, kButtonWidth, kButtonHeight);
        return 1;
    }

  protected:
    // The window is placed first, then the button is moved to the look's position, because the
    // template puts it at one fixed place.
    LONG initDialog(WindowMessage&) override {
        MessageState& m = gMessage;
        place(m);
        const LookLayout l = layoutOf(m);
        const DlgItemRow button{kMessageButtonId, l.button.x, l.button.y, kButtonWidth, kButtonHeight};
        layoutDlgItems(own, &button, 1);
        parts_ = acquireSharedBitmap(kMessagePartsBitmap);
        if (m.autoClose == 1) {
            // pauseSetting_ stays 1 unless autoClose is 1, so destroyDialog kills a timer only
            // under the same conditions that set one.
            pauseSetting_ = getStrMessPause();
            if (pauseSetting_ != 1) SetTimer(own, kMessageTimer, getMessageWait(getStrMessSpeed()), nullptr);
        }
        return 1;
    }
    void destroyDialog() override {
        if (gMessage.autoClose == 1 && pauseSetting_ != 1) KillTimer(own, kMessageTimer);
        if (parts_ != nullptr) releaseSharedBitmap(kMessagePartsBitmap);
        parts_ = nullptr;
    }
    // Draws the outer tile, the inner tile and a bevel. The portrait look then adds the speaker's
    // name and picture, and the titled look adds its heading.
    void paint() override {
        const MessageState& m = gMessage;
        fillRectTiled(0, 0, m.width, m.height, 0);
        fillRectTiled(8, 8, m.width - 16, m.height - 16, 1);
        drawBevelFrame(7, 7, m.width - 8, m.height - 8, kPanelDark, kPanelLight);
        if (m.look == Look::Portrait) {
            if (const char* name = getSpeakerName(m.speaker)) drawText(8, 8, name, kDialogText);
            drowADgraph(16, 32, m.speaker, 1);
        } else if (m.look == Look::Titled && m.headingText != nullptr) {
            drawText(8, 8, m.headingText, kDialogText);
        }
        const LookLayout l = layoutOf(m);
        // Every paint restarts the page at its saved indent, so repeated repaints of one page look
        // the same.
        gIndent = m.pageIndent;
        drawWrappedText(m.pageText, l.text.x, l.text.y, l.columns, l.lines);
        if (m.restText != nullptr && *m.restText != 0 && parts_ != nullptr) {
            const POINT a = arrowPlace(m);
            blitMasked(a.x, a.y, parts_, 0, 0, kArrowSize, kArrowSize);
        }
    }

  private:
    // Below the centre, for example with a 640 × 480 client area: x centres the window on 640, or
    // is 0 when the window is wider. y is max(240 + 16, 224) = 256, converted to screen
    // coordinates.
    void place(const MessageState& m) {
        const int w = m.width + 2 * frameX();
        const int h = m.height + 2 * frameY();
        POINT at{0, 0};
        HWND main = mainWindow();
        if (m.placement == Placement::BelowCentre) {
            const RECT c = mainClient();
            const int cw = c.right - c.left;
            const int ch = c.bottom - c.top;
            at = {w <= cw ? (cw - w) / 2 : 0, std::max(ch / 2 + 16, 224)};
            if (main != nullptr) ClientToScreen(main, &at);
        } else if (m.placement == Placement::OnPicture && gPicture.window != nullptr) {
            RECT r{};
            placeBoxOnWindow(gPicture.window, m.pictureX, m.pictureY, w, h, &r);
            at = {r.left, r.top};
        } else {
            centerInMainWindow(&at, w, h);
        }
        fitWindowToDesktop(own, at.x, at.y, w, h, TRUE, 1);
    }

    // Closes the dialog when no text is left. Otherwise the rest becomes the page, the page after
    // it is laid out, and only the text area and the arrow cell are repainted.
    void turnPage() {
        MessageState& m = gMessage;
        if (m.restText == nullptr || *m.restText == 0) {
            closeWindow(*this, 0);
            return;
        }
        m.pageText = m.restText;
        m.pageIndent = m.restIndent;
        layPage(m);
        // The arrow lies outside the titled look's text area: its cell is repainted too.
        const LookLayout l = layoutOf(m);
        repaintWindowArea(own, l.textArea.left, l.textArea.top, l.textArea.right - l.textArea.left,
                          l.textArea.bottom - l.textArea.top, FALSE);
        const POINT a = arrowPlace(m);
        repaintWindowArea(own, a.x, a.y, kArrowSize, kArrowSize, FALSE);
    }

    // Taken with acquireSharedBitmap in initDialog and given back once in destroyDialog.
    HBITMAP parts_ = nullptr;
    int pauseSetting_ = 1;
};

// Runs the dialog over the state the opener set.
void runMessage(HWND parent, const char* text) {
    MessageState& m = gMessage;
    gIndent = 0;
    m.pageText = text;
    m.pageIndent = 0;
    layPage(m);
    traceMessage(m, text);
    MessageDialog dialog;
    // A dialog that cannot be made ends the game through abortGameOnError.
    if (runDialog(dialog, parent != nullptr ? parent : mainWindow(), kMessageTemplate) == -1)
        abortGameOnError();
}

void setLook(Look look, Placement placement, int width, int height, int columns, int lines) {
    MessageState& m = gMessage;
    m.look = look;
    m.placement = placement;
    m.width = width;
    m.height = height;
    m.columns = columns;
    m.lines = lines;
    // The heading is cleared so one message's heading does not carry over to the next; callers
    // that want one set it afterwards.
    m.headingText = nullptr;
}

void portraitMessage(HWND parent, Placement placement, int columns, int speaker, const char* text,
                     int autoClose) {
    // The portrait box is 8 bytes of width per column plus 136 pixels, 128 pixels high, with 4
    // lines.
    setLook(Look::Portrait, placement, kMessageByteWidth * columns + 136, 128, columns, 4);
    gMessage.speaker = static_cast<WORD>(speaker);
    // The heading holds the speaker's name, which traceMessage prints.
    gMessage.headingText = getSpeakerName(static_cast<WORD>(speaker));
    gMessage.autoClose = static_cast<BYTE>(autoClose);
    runMessage(parent, text);
    gMessage.autoClose = 0;
}

constexpr int kDefaultColumns = 30;

DialogTemplate messageTemplate() {
    DialogTemplate t;
    t.id = kMessageTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.fontFace = sj("ＭＳ 明朝");
    t.fontHeight = 12;
    t.width = 376;
    t.height = 128;
    // The button's template position is overwritten by initDialog for each look.
    t.items.push_back({"BUTTON", kMessageButtonId, "", BS_OWNERDRAW | WS_VISIBLE, 0, 328, 98, 36, 18});
    return t;
}

const DialogTemplateRegistration gMessageTemplate{messageTemplate()};

// ---- the picture window ----

void freePictureBitmap() {
    if (gPicture.bitmap != nullptr) DeleteObject(gPicture.bitmap);
    gPicture.bitmap = nullptr;
}

void paintPicture(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = beginPalPaint(window, &ps);
    // The previous drawing DC is restored afterwards, so other drawing is not sent to this window.
    HDC before = getDrawDC();
    setDrawDC(dc);
    // The box is filled first, so it is still painted when there is no bitmap.
    fillBox(0, 0, kPictureWidth, kPictureHeight, 0x02000000);
    if (gPicture.bitmap != nullptr) blitBitmap(0, 0, gPicture.bitmap, 0, 0, kPictureWidth, kPictureHeight);
    setDrawDC(before);
    endPalPaint(window, &ps);
}

LRESULT pictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The window joins the palette handling on creation and leaves it on WM_DESTROY.
        registerPalWindow(window);
        return 0;
    case WM_PAINT:
        paintPicture(window);
        return 0;
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    case WM_DESTROY:
        freePictureBitmap();
        unregisterPalWindow(window);
        // gPicture.window is cleared only when the window being destroyed is the one recorded.
        if (gPicture.window == window) gPicture.window = nullptr;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

const char* drawWrappedText(const char* text, int x, int y, int columns, int maxLines) {
    if (text == nullptr) return nullptr;
    return wrapText(text, columns, maxLines, [x, y](const std::string& line, int indent, int n) {
        if (!line.empty())
            drawText(x + kMessageByteWidth * indent, y + kMessageLineStep * n, line.c_str(), kDialogText);
    });
}

void showEventMessage(int msg) {
    // The plain look is 376 × 150 with 42 columns and 6 lines. The menu bar is disabled for as
    // long as the dialog runs.
    setLook(Look::Plain, Placement::BelowCentre, 376, 150, 42, 6);
    enableMenuBar(0);
    runMessage(mainWindow(), getTextEntry(msg));
    enableMenuBar(1);
}

void showEventPortrait(int speaker, int msg) {
    portraitMessage(mainWindow(), Placement::BelowCentre, kDefaultColumns, speaker, getTextEntry(msg),
                    gMessage.autoClose);
}

void showEventTitled(int heading, int msg) {
    setLook(Look::Titled, Placement::BelowCentre, 376, 128, 40, 4);
    gMessage.headingText = getTextEntry(heading);
    runMessage(mainWindow(), getTextEntry(msg));
}

void showMessageDialog(HWND parent, const char* heading, const char* text) {
    if (text == nullptr) return;
    setLook(Look::Titled, Placement::Centred, 376, 128, 40, 4);
    gMessage.headingText = heading;
    runMessage(parent, text);
}

void showPortraitMessage(HWND parent, int speaker, const char* text) {
    if (text == nullptr) return;
    portraitMessage(parent, Placement::Centred, kDefaultColumns, speaker, text, gMessage.autoClose);
}

void showPortraitMessageEx(HWND parent, int, int, int speaker, const char* text, int autoClose) {
    if (text == nullptr) return;
    portraitMessage(parent, Placement::Centred, kDefaultColumns, speaker, text, autoClose);
}

void showPortraitMessageWide(HWND parent, int, int, int columns, int, int speaker, const char* text) {
    if (text == nullptr) return;
    // This variant always closes by itself (autoClose 1); a column count of -1 selects 30.
    portraitMessage(parent, Placement::Centred, columns == -1 ? kDefaultColumns : columns, speaker, text, 1);
}

void showPortraitMessageAt(HWND parent, int x, int y, int speaker, const char* text, int autoClose) {
    if (text == nullptr) return;
    gMessage.pictureX = x;
    gMessage.pictureY = y;
    portraitMessage(parent, Placement::OnPicture, kDefaultColumns, speaker, text, autoClose);
}

void openEventPicture(int n) {
    RederEntry entry;
    initRederEntry(&entry);
    // The new picture is loaded before the old bitmap is freed, and whatever the load returns
    // becomes the shown bitmap.
    HBITMAP picture = loadRederBitmap(&entry, loadResString(kPictureListString), n, 1);
    freePictureBitmap();
    gPicture.bitmap = picture;
    if (gPicture.window != nullptr) {
        // An open window is reused: only its number word and its contents change.
        SetWindowWord(gPicture.window, kPictureNumberWord, static_cast<WORD>(n));
        InvalidateRect(gPicture.window, nullptr, FALSE);
        UpdateWindow(gPicture.window);
        return;
    }
    const int w = kPictureWidth + 2 * frameX();
    const int h = kPictureHeight + 2 * frameY();
    const RECT c = mainClient();
    const int cw = c.right - c.left;
    const int half = (c.bottom - c.top) / 2;
    int y = 48;
    // The picture ends 16 pixels above the client area's middle, where below-centre messages
    // begin. With half 240 and h 166, y = 58. It falls back to 48 when that lands above 48 or the
    // area is too short.
    if (half + 16 >= 224) {
        y = half - h - 16;
        if (y < 48 || y + h + 16 < 224) y = 48;
    }
    const int x = w <= cw ? (cw - w) / 2 : 0;
    HWND window = createGlobalWindow(x, y, w, h, mainWindow(), WS_POPUP | WS_DLGFRAME, pictureProc);
    if (window == nullptr) return;
    gPicture.window = window;
    SetWindowWord(window, kPictureNumberWord, static_cast<WORD>(n));
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

void closeEventPicture() {
    // Destroying the window also frees the bitmap through WM_DESTROY; both are cleared here again
    // in any case.
    if (gPicture.window != nullptr) destroyGlobalWindow(gPicture.window);
    gPicture.window = nullptr;
    freePictureBitmap();
}

HWND getEventPictureWindow() {
    return gPicture.window;
}

int getEventPictureNumber() {
    // The word is read as a WORD, so the number is never negative while a window is open.
    return gPicture.window != nullptr ? GetWindowWord(gPicture.window, kPictureNumberWord) : -1;
}

void resetEventMessageState() {
    closeEventPicture();
    gMessage = MessageState{};
    gIndent = 0;
}
