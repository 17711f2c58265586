/*
 * Runs a single-line edit control whose text is kept as cp932 bytes in a per-window EditState.
 * editProc sorts each message into a family handler. Keys and typed bytes either move the caret or
 * reach typeCharacter, which filters by style and calls replaceSelection, where the byte limit is
 * enforced. Every edit then goes through changed, which marks the text modified, scrolls the caret
 * into view, repaints and may send EN_UPDATE then EN_CHANGE. Caret and anchor are byte offsets and
 * scroll is in pixels; painting, hit testing and the selection messages all share them. Stepping
 * between characters walks from the start of the string, because in cp932 a trail byte can look
 * like a single-byte character.
 */
#include "platform/win/controls_edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/control_classes.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace platform {

namespace {

// The byte limit a new control starts with, until EM_LIMITTEXT replaces it.
constexpr std::size_t kDefaultLimit = 0x7FFE;
// Pixels left blank before the text; painting and hit testing offset by it, and keepCaretVisible
// subtracts it from both sides.
constexpr int kMargin = 2;

// Caret and anchor are byte offsets into text, and the selection lies between them in either
// order. pendingLead is -1 unless a lead byte is waiting for its trail byte. tracking is true
// while a left-button drag is under way.
struct EditState {
    std::string text; // cp932
    std::size_t caret = 0;
    std::size_t anchor = 0; // the other end of the selection
    std::size_t limit = kDefaultLimit;
    int pendingLead = -1; // the first byte of a double-byte character still to come
    int scroll = 0;       // pixels of text hidden on the left
    bool modified = false;
    bool tracking = false;
};

EditState* state(HWND w) {
    return controlState<EditState>(w);
}
DWORD styleOf(HWND w) {
    return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
}

// Start of the character before the byte offset (walking from the start, as cp932 requires).
std::size_t previousBoundary(const std::string& s, std::size_t at) {
    // Example: for bytes A, lead, trail, B and at = 3, i goes 0, 1, 3 and last ends as 1, the
    // start of the double-byte character. A lead byte at the very end of the string counts as one
    // byte; at = 0 gives 0.
    std::size_t i = 0, last = 0;
    while (i < at) {
        last = i;
        i += (isCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    }
    return last;
}
std::size_t nextBoundary(const std::string& s, std::size_t at) {
    // The caller must pass a character start, because the byte at that offset is tested as a
    // possible lead byte. From the end of the text it stays at the end.
    if (at >= s.size()) return s.size();
    return std::min(s.size(),
                    at + ((isCp932LeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size()) ? 2 : 1));
}

std::string shown(HWND w, const std::string& text) {
    // In a password edit each whole character becomes one '*', so a double-byte character shows as
    // a single star.
    if (!(styleOf(w) & ES_PASSWORD)) return text;
    std::string stars;
    for (std::size_t i = 0; i < text.size(); i = nextBoundary(text, i))
        stars += '*';
    return stars;
}

// The width of the first n bytes as drawn.
int widthOf(HWND w, HDC dc, const std::string& text, std::size_t n) {
    // The measurement uses the shown form of the prefix, so in a password edit widths match the
    // stars that paint draws.
    std::string part = shown(w, text.substr(0, n));
    SIZE extent{};
    GetTextExtentPoint32A(dc, part.c_str(), static_cast<int>(part.size()), &extent);
    return extent.cx;
}

// Selects the control's font so that measurements match what paint draws. If GetDC fails, f is
// never called, and callers keep their starting values.
void withDC(HWND w, auto&& f) {
    HDC dc = GetDC(w);
    if (dc == nullptr) return;
    HGDIOBJ old = SelectObject(dc, controlFont(w));
    f(dc);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
}

void keepCaretVisible(HWND w) {
    EditState* s = state(w);
    withDC(w, [&](HDC dc) {
        RECT r;
        GetClientRect(w, &r);
        // Example: with a 100-pixel client area, room is 96. A caret at x 130 with scroll 0 gives
        // 130 > 96, so scroll becomes 34.
        int room = std::max(1, static_cast<int>(r.right) - 2 * kMargin);
        int x = widthOf(w, dc, s->text, s->caret);
        if (x - s->scroll > room) s->scroll = x - room;
        if (x < s->scroll) s->scroll = x;
        if (s->scroll < 0) s->scroll = 0;
    });
}

std::size_t offsetAt(HWND w, int x) {
    EditState* s = state(w);
    std::size_t best = 0;
    withDC(w, [&](HDC dc) {
        int target = x - kMargin + s->scroll;
        int bestDistance = 1 << 30;
        // Tries every character boundary, including the end of the text, and keeps the one whose x
        // is nearest the click. On a tie the earlier offset wins, because the test is strict.
        for (std::size_t i = 0;; i = nextBoundary(s->text, i)) {
            int d = std::abs(widthOf(w, dc, s->text, i) - target);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
            if (i >= s->text.size()) break;
        }
    });
    return best;
}

// Redraws without erasing, because paint fills the whole client area itself. EN_UPDATE always goes
// before EN_CHANGE.
void changed(HWND w, bool notify) {
    EditState* s = state(w);
    s->modified = true;
    keepCaretVisible(w);
    InvalidateRect(w, nullptr, FALSE);
    if (notify) {
        notifyParent(w, EN_UPDATE);
        notifyParent(w, EN_CHANGE);
    }
}

// Replaces the selection; false (nothing changed) when the result would pass the byte limit.
bool replaceSelection(HWND w, const std::string& with, bool notify) {
    EditState* s = state(w);
    std::size_t from = std::min(s->caret, s->anchor), to = std::max(s->caret, s->anchor);
    // The subtraction cannot wrap, because the selection never exceeds the text. Example: with
    // limit 10, 9 bytes of text and no selection, a double-byte character would make 11, so it is
    // refused whole rather than split.
    if (s->text.size() - (to - from) + with.size() > s->limit) {
        if (notify) notifyParent(w, EN_MAXTEXT);
        return false;
    }
    s->text.replace(from, to - from, with);
    // The selection collapses to a caret just after the inserted bytes.
    s->caret = s->anchor = from + with.size();
    changed(w, notify);
    return true;
}

// bytes holds either one byte or a lead and trail pair from typedByte. ES_NUMBER rejects every
// double-byte character. When both case styles are set, lowercase is applied last and wins.
void typeCharacter(HWND w, std::string bytes) {
    DWORD style = styleOf(w);
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    if (bytes.size() == 1) {
        char& c = bytes[0];
        if ((style & ES_NUMBER) && (c < '0' || c > '9')) {
            MessageBeep(0);
            return;
        }
        if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (style & ES_NUMBER) {
        MessageBeep(0);
        return;
    }
    if (!replaceSelection(w, bytes, true)) MessageBeep(0);
}

// A read-only or disabled edit asks the parent for its WM_CTLCOLORSTATIC brush and falls back to
// the button-face colour. Otherwise it uses WM_CTLCOLOREDIT and the window colour. The selected
// part is drawn again over the plain text, in highlight colours.
void paint(HWND w, HDC dc) {
    EditState* s = state(w);
    RECT r;
    GetClientRect(w, &r);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(w));
    bool enabled = IsWindowEnabled(w) != FALSE;
    HBRUSH brush =
        parentBrush(w, dc, (styleOf(w) & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    if (brush != nullptr)
        FillRect(dc, &r, brush);
    else
        fillSolid(dc, r,
                  (styleOf(w) & ES_READONLY) || !enabled ? GetSysColor(COLOR_BTNFACE)
                                                         : GetSysColor(COLOR_WINDOW));
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::string text = shown(w, s->text);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The line of text is centred vertically, but never placed above the top of the client area.
    int y = std::max(0, (static_cast<int>(r.bottom) - static_cast<int>(tm.tmHeight)) / 2);
    int x = kMargin - s->scroll;
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    bool focus = GetFocus() == w;
    std::size_t from = std::min(s->caret, s->anchor), to = std::max(s->caret, s->anchor);
    // The selection is drawn only while the edit has the focus, or always with ES_NOHIDESEL.
    if (from != to && (focus || (styleOf(w) & ES_NOHIDESEL))) {
        int a = x + widthOf(w, dc, s->text, from), b = x + widthOf(w, dc, s->text, to);
        std::string part = shown(w, s->text.substr(from, to - from));
        fillSolid(dc, RECT{a, y, b, y + static_cast<int>(tm.tmHeight)}, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(dc, a, y, part.c_str(), static_cast<int>(part.size()));
    }
    // The caret is a one-pixel black bar, shown only with the focus and no selection.
    if (focus && from == to) {
        int cx = x + widthOf(w, dc, s->text, s->caret);
        fillSolid(dc, RECT{cx, y, cx + 1, y + static_cast<int>(tm.tmHeight)}, 0x00000000);
    }
    SelectObject(dc, oldFont);
}

void moveCaret(HWND w, std::size_t to, bool extend) {
    EditState* s = state(w);
    // Without extend the anchor follows the caret, so the selection collapses; with extend it
    // grows from the old anchor.
    s->caret = std::min(to, s->text.size());
    if (!extend) s->anchor = s->caret;
    keepCaretVisible(w);
    InvalidateRect(w, nullptr, FALSE);
}

// Delete (forward) and Backspace: the selection, else the character after (before) the caret;
// nothing in a read-only edit.
void eraseCharacter(HWND w, bool forward) {
    // With no selection, the anchor is moved to the neighbouring boundary so that exactly one
    // character is selected. At the start (Backspace) or the end (Delete) it stays on the caret,
    // and nothing is erased.
    if (styleOf(w) & ES_READONLY) return;
    EditState* s = state(w);
    if (s->caret == s->anchor)
        s->anchor = forward ? nextBoundary(s->text, s->caret) : previousBoundary(s->text, s->caret);
    if (s->caret != s->anchor) replaceSelection(w, "", true);
}

// ---- one family of messages each ----

// The text as a whole: made with the window, set, read and measured.
LRESULT textMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    EditState* s = state(w);
    switch (m) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        // A name given as a resource id is skipped. The byte limit is not applied to the initial
        // text.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
        return 0;
    }
    case WM_SETTEXT:
        // The limit holds for typing only; the program may set any text.
        s->text = lp ? reinterpret_cast<const char*>(lp) : "";
        s->caret = s->anchor = 0;
        s->scroll = 0;
        s->pendingLead = -1;
        // changed sets the modified flag and notifies; clearing the flag afterwards keeps a
        // program-set text from counting as modified.
        changed(w, true);
        s->modified = false;
        // The stored copy is passed on, so DefWindowProcA gets a string even when lp was null.
        DefWindowProcA(w, m, wp, reinterpret_cast<LPARAM>(s->text.c_str()));
        return TRUE;
    case WM_GETTEXT: {
        // wp is the buffer size in bytes, including the terminator. The copy is cut to at most wp
        // - 1 bytes by cp932CutLength, and the number of bytes copied is returned.
        if (wp == 0 || lp == 0) return 0;
        auto* out = reinterpret_cast<char*>(lp);
        std::size_t n = cp932CutLength(s->text, static_cast<std::size_t>(wp) - 1);
        std::memcpy(out, s->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    default: // WM_GETTEXTLENGTH
        // The length is counted in bytes, not characters.
        return static_cast<LRESULT>(s->text.size());
    }
}

// Painting, focus and enabling.
LRESULT windowMessage(HWND w, UINT m) {
    switch (m) {
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) { paint(w, dc); });
    case WM_ERASEBKGND:
        // Nonzero here means the background counts as erased, because paint covers the whole
        // client area.
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // A lead byte waiting across a focus change is dropped, so it cannot pair with a byte
        // typed later.
        state(w)->pendingLead = -1;
        InvalidateRect(w, nullptr, FALSE);
        notifyParent(w, m == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    default: // WM_ENABLE
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    }
}

// A press places the caret (Shift extends the selection), a double click selects everything, and
// dragging with the button held selects.
LRESULT mouseMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    EditState* s = state(w);
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(w);
        SetCapture(w);
        s->tracking = true;
        // A double click sets the anchor at 0 and the caret at the end, selecting everything.
        // Tracking stays on, so a following drag moves the caret from that anchor.
        if (m == WM_LBUTTONDBLCLK) {
            s->anchor = 0;
            moveCaret(w, s->text.size(), true);
        } else {
            moveCaret(w, offsetAt(w, GET_X_LPARAM(lp)), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        }
        return 0;
    case WM_MOUSEMOVE:
        // Dragging extends the selection only while this edit holds the capture and the button is
        // still down.
        if (s->tracking && (wp & MK_LBUTTON)) moveCaret(w, offsetAt(w, GET_X_LPARAM(lp)), true);
        return 0;
    default: // WM_LBUTTONUP
        endMouseTracking(s->tracking);
        return 0;
    }
}

// The caret keys (Shift extends the selection) and Delete.
LRESULT keyDown(HWND w, int key) {
    EditState* s = state(w);
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (key) {
    case VK_LEFT:
        moveCaret(w, previousBoundary(s->text, s->caret), shift);
        break;
    case VK_RIGHT:
        moveCaret(w, nextBoundary(s->text, s->caret), shift);
        break;
    case VK_HOME:
        moveCaret(w, 0, shift);
        break;
    case VK_END:
        moveCaret(w, s->text.size(), shift);
        break;
    case VK_DELETE:
        eraseCharacter(w, true);
        break;
    default:
        break;
    }
    return 0;
}

// A typed byte: the lead byte of a double-byte character waits for the second; Backspace erases;
// other control bytes do nothing.
LRESULT typedByte(HWND w, unsigned char c) {
    EditState* s = state(w);
    // Whatever byte follows a waiting lead byte is taken as its trail, and the pair is typed as
    // one character.
    if (s->pendingLead >= 0) {
        std::string pair{static_cast<char>(s->pendingLead), static_cast<char>(c)};
        s->pendingLead = -1;
        typeCharacter(w, pair);
        return 0;
    }
    if (isCp932LeadByte(c)) {
        s->pendingLead = c;
        return 0;
    }
    if (c == 0x08) {
        eraseCharacter(w, false);
        return 0;
    }
    // Other control bytes and DEL insert nothing.
    if (c < 0x20 || c == 0x7F) return 0;
    typeCharacter(w, std::string(1, static_cast<char>(c)));
    return 0;
}

// The selection: read, set and replaced.
LRESULT selectionMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    EditState* s = state(w);
    switch (m) {
    case EM_GETSEL: {
        DWORD from = static_cast<DWORD>(std::min(s->caret, s->anchor)),
              to = static_cast<DWORD>(std::max(s->caret, s->anchor));
        // Either out pointer may be null. The return value packs both offsets into 16 bits each,
        // while the out pointers get them in full.
        if (wp) *reinterpret_cast<DWORD*>(wp) = from;
        if (lp) *reinterpret_cast<DWORD*>(lp) = to;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to)));
    }
    case EM_SETSEL: {
        // A negative position means the end of the text; larger ones are clamped to it. Both are
        // then passed through cp932CutLength.
        auto at = [&](LONG_PTR v) {
            std::size_t n =
                v < 0 ? s->text.size() : std::min<std::size_t>(static_cast<std::size_t>(v), s->text.size());
            return cp932CutLength(s->text, n);
        };
        // wp is converted through INT_PTR so that -1 stays negative. Example: wp 0 with lp -1 puts
        // the anchor at 0 and the caret at the end.
        auto start = static_cast<LONG_PTR>(static_cast<INT_PTR>(wp));
        auto end = static_cast<LONG_PTR>(lp);
        if (start == -1) {
            s->anchor = s->caret; // no selection
        } else {
            s->anchor = at(start);
            s->caret = at(end);
        }
        keepCaretVisible(w);
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    }
    default: // EM_REPLACESEL
        // A null string deletes the selection. The byte limit applies here as it does for typing.
        replaceSelection(w, lp ? reinterpret_cast<const char*>(lp) : "", true);
        return 0;
    }
}

// The byte limit, the read-only style, the modified flag and the line count.
LRESULT settingMessage(HWND w, UINT m, WPARAM wp) {
    EditState* s = state(w);
    switch (m) {
    case EM_LIMITTEXT:
        // Zero asks for the largest limit this control allows.
        s->limit = wp == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wp);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s->limit);
    case EM_SETREADONLY: {
        DWORD style = styleOf(w);
        // typeCharacter and eraseCharacter read this style bit on every key, so the change takes
        // effect at once.
        SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(wp ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        InvalidateRect(w, nullptr, FALSE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s->modified = wp != 0;
        return 0;
    default: // EM_GETLINECOUNT
        // The edit is single-line, so the answer is always one.
        return 1;
    }
}

} // namespace

LRESULT editProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The shared window and left-button messages are tested before the switch, so the cases below
    // never see them.
    if (isControlWindowMessage(m)) return windowMessage(w, m);
    if (isLeftButtonMessage(m)) return mouseMessage(w, m, wp, lp);
    switch (m) {
    case WM_CREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return textMessage(w, m, wp, lp);
    case WM_KEYDOWN:
        return keyDown(w, static_cast<int>(wp));
    case WM_CHAR:
        return typedByte(w, static_cast<unsigned char>(wp & 0xFF));
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_REPLACESEL:
        return selectionMessage(w, m, wp, lp);
    case EM_LIMITTEXT:
    case EM_GETLIMITTEXT:
    case EM_SETREADONLY:
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_GETLINECOUNT:
        return settingMessage(w, m, wp);
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

} // namespace platform
