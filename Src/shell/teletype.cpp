/*
 * Prints a cp932 text into a window one character at a time. Each byte sequence is sorted into a
 * double-byte character, a printable single byte, a line-break marker or a skipped control byte,
 * and placed on a grid of lines and cells. Every character, new line, full page and click is
 * reported to the window through SendMessage. Between characters the printer waits timer ticks
 * from a pause table in a local message loop. That loop dispatches other messages, so
 * setTeletypeState can hold, finish or abort a printing, and gBusy turns away a nested call.
 */
#include "shell/teletype.h"

#include <array>
#include <cstring>

#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "shell/state_resets.h"

namespace {

// Read by the print loop and waitTicks, and written by setTeletypeState, possibly from a procedure
// dispatched during a pause.
DWORD gRunState = kTeletypeFinished;
bool gBusy = false;
// Set by waitTicks on a click during a pause; the print loop turns it into a kTeletypeClicked
// notice before the next character.
bool gClicked = false;
bool gPauseOn = true;
DWORD gTicks = 0;
const StateReset kStateReset(ResetStage::Values, [] {
    gRunState = kTeletypeFinished;
    gBusy = false;
    gClicked = false;
    gPauseOn = true;
    gTicks = 0;
});

constexpr char kDefaultMarker[] = "\r\r";

// Built on first use so sj runs once. Entry 0 is the fallback for unlisted characters. At 16 ms a
// tick, "。" (60 ticks) pauses about 960 ms.
const std::array<TeletypePause, 11>& defaultPauses() {
    static const std::array<TeletypePause, 11> table{{
        {nullptr, 2, 0},
        {sj("、"), 20, 0},
        {sj("。"), 60, 0},
        {sj("　"), 10, 0},
        {sj("・"), 10, 0},
        {sj("「"), 1, 0},
        {sj("」"), 5, 0},
        {sj("！"), 20, 0},
        {sj("？"), 20, 0},
        {sj("）"), 1, 0},
        {sj("（"), 5, 0},
    }};
    return table;
}

void countTick(HWND, UINT, UINT_PTR, DWORD) {
    ++gTicks;
}

// Waits n ticks of the timer, dispatching what comes meanwhile. A WM_QUIT aborts the printing and
// is posted again, so the program's own loop still sees it and quits with its code.
void waitTicks(HWND window, DWORD n) {
    if (n == 0) return;
    gTicks = 0;
    // If no timer can be set, the printing goes on without pausing.
    if (SetTimer(window, kTeletypeTimer, kTeletypeTickMs, countTick) == 0) return;
    // Runs until the count exceeds n, so n = 2 returns after the third tick; holding waits one
    // tick, roughly 32 ms, per pass.
    while (gTicks <= n && gRunState != kTeletypeAbort) {
        MSG msg{};
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            gRunState = kTeletypeAbort;
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Only clicks on the printing window while it runs count; the click is still dispatched.
        if (msg.message == WM_LBUTTONDOWN && msg.hwnd == window && gRunState == kTeletypeRunning)
            gClicked = true;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    KillTimer(window, kTeletypeTimer);
}

// Printable ASCII plus the single-byte katakana range of cp932.
bool printable(unsigned char c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xDF);
}

const TeletypePause* findPause(const TeletypePause* table, int count, const char* character, int bytes) {
    // Starts at 1 because entry 0 has no text; a character must match both length and bytes.
    for (int i = 1; i < count; ++i) {
        const char* t = table[i].text;
        if (t != nullptr && static_cast<int>(std::strlen(t)) == bytes &&
            std::memcmp(t, character, bytes) == 0)
            return &table[i];
    }
    return &table[0];
}

} // namespace

const TeletypePause* defaultTeletypePauses(int* count) {
    if (count != nullptr) *count = static_cast<int>(defaultPauses().size());
    return defaultPauses().data();
}

void setTeletypeState(DWORD state) {
    gRunState = state;
}

DWORD getTeletypeState() {
    return gRunState;
}

DWORD defaultTeletypeNotice(HWND, UINT message, WPARAM) {
    return message == kTeletypeNotice ? 0 : static_cast<DWORD>(-1);
}

DWORD printTeletype(HWND window, const TeletypeRequest* request) {
    // A printing already under way, for example one started from a message dispatched during a
    // pause, makes this call return 0 at once.
    if (gBusy) return 0;
    gBusy = true;
    gRunState = kTeletypeRunning;
    gClicked = false;
    gPauseOn = (request->flags & kTeletypeNoPause) == 0;

    // With kTeletypeOneCell the sizes swap: lines = 10 and cells = 3 give 3 lines of 10 cells. The
    // notice swaps line and cell back.
    const bool oneCell = (request->flags & kTeletypeOneCell) != 0;
    const int cellsPerLine = oneCell ? request->lines : request->cells;
    const int lineCount = oneCell ? request->cells : request->lines;
    const char* marker =
        request->marker != nullptr && request->marker[0] != 0 ? request->marker : kDefaultMarker;
    const std::size_t markerLength = std::strlen(marker);
    const TeletypePause* pauses = request->pauses;
    int pauseCount = request->pauseCount;
    if (pauses == nullptr || pauseCount == 0) pauses = defaultTeletypePauses(&pauseCount);

    int line = 0;
    int cell = 0;
    const char* p = request->text != nullptr ? request->text : "";
    const char* resume = nullptr; // where the text goes on after a substitute
    bool substituting = false;

    while (gRunState != kTeletypeAbort) {
        // While held, no character advances, but the queue keeps moving until the state changes.
        if (gRunState == kTeletypeHold) {
            waitTicks(window, 1);
            continue;
        }
        if (gRunState == kTeletypeFinished) break;
        if (gClicked) {
            gClicked = false;
            SendMessageA(window, kTeletypeNotice, kTeletypeClicked, 0);
        }
        const auto c = static_cast<unsigned char>(*p);
        if (c == 0) {
            // The end of a substitute text returns to the character after the one it replaced.
            if (substituting) {
                substituting = false;
                p = resume;
                continue;
            }
            break;
        }
        int bytes = 0;
        int width = 0;
        bool isMarker = false;
        if (isCp932LeadByte(c) && p[1] != 0) {
            bytes = 2;
            width = oneCell ? 1 : 2;
        } else if (printable(c)) {
            bytes = 1;
            width = 1;
        } else if (std::strncmp(p, marker, markerLength) == 0) {
            isMarker = true;
            // A marker takes a whole line's width, so it breaks the line only when cell > 0. A
            // marker at cell 0 is consumed without adding a line.
            width = cellsPerLine;
        } else {
            ++p; // another control byte: nothing to show
            continue;
        }
        if (cell + width > cellsPerLine) {
            cell = 0;
            ++line;
            SendMessageA(window, kTeletypeNotice, kTeletypeNewLine, line);
        }
        if (line >= lineCount) {
            // Only a 0 answer starts a new page; anything else ends the printing rather than
            // asking again for ever.
            if (SendMessageA(window, kTeletypeNotice, kTeletypePageFull, 0) != 0) break;
            line = 0;
            continue;
        }
        if (isMarker) {
            p += markerLength;
            continue;
        }
        char character[3] = {p[0], bytes == 2 ? p[1] : '\0', '\0'};
        TeletypeCharNotice notice{};
        notice.character = character;
        notice.pause = findPause(pauses, pauseCount, character, bytes);
        notice.bytes = static_cast<std::uint8_t>(bytes);
        notice.line = static_cast<std::uint8_t>(oneCell ? cell : line);
        notice.cell = static_cast<std::uint8_t>(oneCell ? line : cell);
        notice.callerValue = request->callerValue;
        // Advanced before the notice, so resume points past the replaced character.
        p += bytes;
        SendMessageA(window, kTeletypeNotice, kTeletypeChar, reinterpret_cast<LPARAM>(&notice));
        // A substituted character takes no cell and no pause; its substitute's characters are laid
        // out instead.
        if (notice.substitute == 0) {
            if (gPauseOn) waitTicks(window, notice.pause->ticks);
            cell += width;
        } else {
            resume = p;
            p = notice.substituteText != nullptr ? notice.substituteText : "";
            substituting = true;
        }
    }
    // Any ending, including an abort, a refused page or a finish set from outside, leaves the
    // state finished and the printer free.
    gRunState = kTeletypeFinished;
    gBusy = false;
    return 1;
}
