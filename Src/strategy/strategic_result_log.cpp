#include "strategy/strategic_result_log.h"

#include <algorithm>

#include "data/base_table.h"
#include "data/data_module.h"
#include "platform/win/controls_scrollbar.h"
#include "shell/start_up_hooks.h"
#include "shell/state_resets.h"

namespace {

HWND noScrollBar() {
    return nullptr;
}
bool noEntryShown(WORD) {
    return false;
}
void noRepaint() {}

// Handed over as the program starts (setStrResultView): configuration, which no reset clears.
constinit StrResultView gStrResultViewHook{
    .scrollBar = noScrollBar, .isEntryShown = noEntryShown, .repaint = noRepaint};
const HookPoint kHookPoint(gStrResultViewHook, "setStrResultView");

ModuleTable gStrResult;
WORD gNext = 0;
WORD gFirstShown = 0;
const StateReset kStateReset(ResetStage::Values, [] {
    freeStrResultLog();
    resetStrResultLog();
});

// Lines an entry takes in the result window.
constexpr BYTE kMinLines = 2;
constexpr BYTE kMaxLines = 4;
constexpr BYTE kLastKind = 3;
constexpr int kWindowLines = 8;

BYTE* entry(WORD n) {
    return gStrResult.data() + static_cast<std::size_t>(n) * kStrResultEntrySize;
}

BYTE kindAfterNext() {
    return entry(static_cast<WORD>((gNext + 1) % kStrResultCount))[0];
}

// From the newest entry back, the first that still leaves the window's eight lines for the ones
// after it; with the scroll position that goes with it (position s for entry i, walking back from
// the range's end). Past entry 0 the walk goes on at 999 only when the ring has come round. Every
// entry takes at least two lines, but a loaded ring may hold empty ones: the walk is bounded.
void followNewest(bool full, int scrollMax, HWND bar) {
    int remaining = kWindowLines;
    int i = gNext;
    int s = scrollMax;
    for (int steps = 0; steps < kStrResultCount; ++steps) {
        remaining -= entry(static_cast<WORD>(i))[13];
        if (remaining < 1) break;
        if (i == 0) {
            if (!full) {
                gFirstShown = 0;
                if (bar != nullptr) SetScrollPos(bar, SB_CTL, 0, TRUE);
                return;
            }
            i = kStrResultCount;
        }
        --i;
        --s;
    }
    gFirstShown = static_cast<WORD>((i + 1) % kStrResultCount);
    if (bar != nullptr) SetScrollPos(bar, SB_CTL, s + 1, TRUE);
}

// Writes entry n, brings the window's range up to date and moves the first shown entry as above.
// While the window is closed the ring counts as not full, so that the newest entries show when it
// opens.
void addEntry(BYTE kind, BYTE byte1, WORD field2, DWORD position, WORD field8, const BYTE* date, BYTE lines) {
    if (!gStrResult.allocated()) return;
    BYTE* e = entry(gNext);
    e[0] = kind;
    e[1] = byte1;
    storeLe16(e + 2, field2);
    storeLe32(e + 4, position);
    storeLe16(e + 8, field8);
    e[10] = date ? date[0] : 0;
    e[11] = date ? date[1] : 0;
    e[12] = date ? date[2] : 0;
    e[13] = lines;

    HWND bar = gStrResultViewHook.scrollBar();
    const bool full = bar != nullptr && kindAfterNext() != 0;
    const int scrollMax = bar == nullptr ? 0 : full ? kStrResultCount - 1 : gNext;
    if (bar != nullptr) SetScrollRange(bar, SB_CTL, 0, scrollMax, TRUE);
    const WORD previous = static_cast<WORD>(gNext == 0 ? kStrResultCount - 1 : gNext - 1);
    if (bar == nullptr || gStrResultViewHook.isEntryShown(previous)) followNewest(full, scrollMax, bar);
    gNext = static_cast<WORD>((gNext + 1) % kStrResultCount);
    gStrResultViewHook.repaint();
}

// An empty entry, or one of a known kind with a line count the window can show.
bool validEntry(const BYTE* e) {
    return e[0] == 0 || (e[0] <= kLastKind && e[13] >= kMinLines && e[13] <= kMaxLines);
}

} // namespace

int allocStrResultLog() {
    gNext = 0;
    gFirstShown = 0;
    return gStrResult.allocate(kStrResultRingSize) ? 1 : 0;
}

int freeStrResultLog() {
    return gStrResult.release() ? 1 : 0;
}

int saveStrResultLog(HANDLE file) {
    if (!gStrResult.allocated()) return 0;
    return saveIndexedRing(file, gStrResult.bytes(), gFirstShown, gNext);
}

int loadStrResultLog(HANDLE file) {
    if (!gStrResult.allocated()) return 0;
    // The indices address the ring and the line counts fill the window's eight line slots: a
    // damaged record must not reach either.
    return loadIndexedRing(file, gStrResult.bytes(), kStrResultCount, kStrResultEntrySize, validEntry,
                           gFirstShown, gNext);
}

std::uint32_t sizeStrResultLog() {
    return kStrResultSaveSize;
}

void resetStrResultLog() {
    if (gStrResult.allocated()) std::fill(gStrResult.bytes().begin(), gStrResult.bytes().end(), 0);
    gNext = 0;
    gFirstShown = 0;
}

void addStrResultBase(WORD base, BYTE ownerBefore, BYTE ownerAfter, WORD countries, const BYTE* date) {
    WORD pos[2] = {0, 0};
    getBDposition(base, pos);
    const DWORD position = static_cast<DWORD>(pos[0]) | (static_cast<DWORD>(pos[1]) << 16);
    const WORD owners = static_cast<WORD>((ownerBefore << 8) | ownerAfter);
    addEntry(1, static_cast<BYTE>(base), countries, position, owners, date,
             ownerBefore != ownerAfter ? 4 : 3);
}

void addStrResultPoint(WORD countries, DWORD position, const BYTE* date) {
    addEntry(2, 0, countries, position, 0, date, 3);
}

void addStrResultEvent(BYTE country, WORD shipsSunk, DWORD position, const BYTE* date) {
    addEntry(3, country, 0, position, shipsSunk, date, 2);
}

WORD getStrResultNext() {
    return gNext;
}

WORD getStrResultFirstShown() {
    return gFirstShown;
}

std::span<const BYTE> viewStrResultLog() {
    return gStrResult.bytes();
}

bool isStrResultFull() {
    return gStrResult.allocated() && kindAfterNext() != 0;
}

int getStrResultScrollMax() {
    if (isStrResultFull()) return kStrResultCount - 1;
    return gNext == 0 ? 0 : gNext - 1;
}

int getStrResultScrollPos() {
    if (!isStrResultFull()) return gFirstShown;
    const int position = gFirstShown - gNext;
    return position < 0 ? position + kStrResultCount : position;
}

void setStrResultScrollPos(int position) {
    position = std::clamp(position, 0, getStrResultScrollMax());
    if (!isStrResultFull()) {
        gFirstShown = static_cast<WORD>(position);
        return;
    }
    const int first = position + gNext;
    gFirstShown = static_cast<WORD>(first >= kStrResultCount ? first - kStrResultCount : first);
}

void setStrResultView(const StrResultView& view) {
    gStrResultViewHook = view;
}
