/*
 * Keeps the battle's attack records in a fixed ring with a write index (the next slot to fill) and
 * a top index (the record on the result window's first line), and keeps the window's scroll bar in
 * step with them. addTacResultAttack fills the slot at the write index, decides whether the window
 * follows the newest record, then advances the write index modulo 1000. The scroll functions
 * translate between scroll positions and record numbers, which differ once the ring has gone
 * round. The scroll bar and the page test come through the start-up hook; until it is set, there
 * is no bar and no record counts as shown.
 */
#include "tactics/tactical_result_log.h"

#include <algorithm>
#include <array>

#include "Class/window_handles.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/start_up_hooks.h"
#include "shell/state_resets.h"

namespace {

HWND noScrollBar() {
    return nullptr;
}
bool noRecordShown(WORD) {
    return false;
}

// Handed over as the program starts (setTacResultView): configuration, which no reset clears.
constinit TacResultView gTacResultViewHook{.scrollBar = noScrollBar, .isRecordShown = noRecordShown};
const HookPoint kHookPoint(gTacResultViewHook, "setTacResultView");

ModuleTable gTacResult;
WORD gWrite = 0;
WORD gTop = 0;
std::array<BYTE, kTacResultRecordSize> gKept{};
// A values reset releases the ring, then zeroes both indices and the kept record.
const StateReset kStateReset(ResetStage::Values, [] {
    exitTacResultLog();
    clearTacResultLog();
});

constexpr BYTE kAttack = 1;
constexpr BYTE kSunk = 4;
// A following view shows the newest three records.
constexpr int kFollowBack = 2;

// No bound check: n must be below kTacResultCount, which every caller keeps by taking indices
// modulo 1000.
BYTE* record(WORD n) {
    return gTacResult.data() + static_cast<std::size_t>(n) * kTacResultRecordSize;
}

} // namespace

int initTacResultLog() {
    if (!gTacResult.allocate(kTacResultRingSize)) return 0;
    clearTacResultLog();
    return 1;
}

int exitTacResultLog() {
    return gTacResult.release() ? 1 : 0;
}

void clearTacResultLog() {
    if (gTacResult.allocated()) std::fill(gTacResult.bytes().begin(), gTacResult.bytes().end(), 0);
    gWrite = 0;
    gTop = 0;
    gKept.fill(0);
}

int saveTacResultLog(HANDLE file) {
    if (!gTacResult.allocated()) return 0;
    return saveIndexedRing(file, gTacResult.bytes(), gTop, gWrite);
}

int loadTacResultLog(HANDLE file) {
    if (!gTacResult.allocated()) return 0;
    // Both indices address the ring; a damaged one must not send the window past its end.
    return loadIndexedRing(
        file, gTacResult.bytes(), kTacResultCount, kTacResultRecordSize,
        [](const BYTE* r) { return r[0] <= kAttack; }, gTop, gWrite);
}

std::uint32_t getTacResultLogSize() {
    return kTacResultSaveSize;
}

void addTacResultAttack(const BYTE* date, WORD attackerCountry, WORD attackerTroop, WORD armament, WORD shots,
                        WORD targetCountry, WORD targetTroop, WORD hits, WORD before, WORD after) {
    if (!gTacResult.allocated()) return;
    // The slot is overwritten whole, so once the ring has gone round the oldest record is lost.
    BYTE* r = record(gWrite);
    std::fill(r, r + kTacResultRecordSize, 0);
    r[0] = kAttack;
    r[1] = date ? date[3] : 0;
    r[2] = date ? date[4] : 0;
    storeLe16(r + 3, armament);
    // Both sides are stored as unit keys; a troop number is first reduced with unitKeyIndex.
    storeLe16(r + 5, makeUnitKey(attackerCountry, unitKeyIndex(attackerTroop)));
    storeLe16(r + 7, shots);
    storeLe16(r + 9, makeUnitKey(targetCountry, unitKeyIndex(targetTroop)));
    storeLe16(r + 11, hits);
    // A building on either side keeps the caller's before and after unchanged.
    if (attackerCountry == kBuildingLosses || targetCountry == kBuildingCountry) {
        storeLe16(r + 13, before);
        storeLe16(r + 15, after);
    } else {
        const BYTE kind = getUDtype(getTDnoUnit(targetCountry, targetTroop));
        const bool exists = checkTDexistence(targetCountry, targetTroop) == 1;
        if (isShipKind(kind)) {
            // A ship stores the low byte of before (the part hit) and the damage state now, or
            // kSunk when the target no longer exists; bytes 15-16 stay zero.
            r[14] = exists ? static_cast<BYTE>(compTDendurance(targetCountry, targetTroop, before & 0xFF))
                           : kSunk;
            r[13] = static_cast<BYTE>(before);
            storeLe16(r + 15, 0);
        } else if (isAircraftKind(kind)) {
            storeLe16(r + 13, before);
            storeLe16(r + 15, exists ? getTDnum(targetCountry, targetTroop) : 0);
        } else {
            storeLe16(r + 13, before);
            storeLe16(r + 15, exists ? getTDendurance(targetCountry, targetTroop, 0) : 0);
        }
    }
    // The one-on-one ship test battle keeps its last record for the sinking report.
    if (checkUDfGlobal(ProgressFlag::ShipTest)) std::copy(r, r + kTacResultRecordSize, gKept.begin());

    // Follow test: a closed window always follows; an open one follows when its range was empty
    // or the previous newest record is in view, and otherwise only its range grows.
    const bool wrapped = isTacResultLogWrapped() != 0;
    HWND bar = gTacResultViewHook.scrollBar();
    // gWrite has not advanced yet, so it is the new record's own index: after writing record 5 of
    // a fresh ring the range is 0-5.
    const int maximum = wrapped ? kTacResultCount - 1 : gWrite;
    bool follow = true;
    // A range of 0 (the first record) or a closed window leaves follow true.
    if (bar != nullptr && maximum != 0) {
        SetScrollRange(bar, SB_CTL, 0, maximum, TRUE);
        // The previous newest record sits just before the new one, wrapping to 999 when the new
        // one is at slot 0.
        follow = gTacResultViewHook.isRecordShown(
            static_cast<WORD>(gWrite == 0 ? kTacResultCount - 1 : gWrite - 1));
    }
    if (follow) {
        // The top steps back from the new record, stopping at 0 unless the ring has gone round.
        int top = gWrite;
        int steps = 0;
        for (; steps < kFollowBack; ++steps) {
            if (top == 0) {
                if (!wrapped) break;
                top = kTacResultCount;
            }
            --top;
        }
        gTop = static_cast<WORD>(top);
        if (bar != nullptr) SetScrollPos(bar, SB_CTL, maximum - steps, TRUE);
    }
    // Advancing only now keeps gWrite pointing at the new record during the follow test.
    gWrite = static_cast<WORD>((gWrite + 1) % kTacResultCount);
    if (follow && bar != nullptr)
        if (HWND window = getWindowHandle(kTacResultSlot)) {
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        }
}

std::uint32_t getTacResultLast(BYTE* out) {
    if (out) std::copy(gKept.begin(), gKept.end(), out);
    return gKept[0] != 0 ? 1 : 0;
}

std::uint32_t isTacResultLogWrapped() {
    if (!gTacResult.allocated()) return 0;
    // The slot after the write index is still zeroed from the last clear until the ring has gone
    // round; a nonzero first byte means it has.
    return record(static_cast<WORD>((gWrite + 1) % kTacResultCount))[0] != 0 ? 1 : 0;
}

WORD getTacResultWriteIndex() {
    return gWrite;
}

WORD getTacResultTopIndex() {
    return gTop;
}

int getTacResultScrollMax() {
    if (isTacResultLogWrapped() != 0) return kTacResultCount - 1;
    // Unwrapped, the range ends at the newest record, just before the write index; an empty ring
    // gives 0.
    return gWrite == 0 ? 0 : gWrite - 1;
}

int getTacResultScrollPos() {
    // Wrapped, position 0 is the oldest record, the one at the write index: with write index 300
    // and top 300 the position is 0.
    if (isTacResultLogWrapped() != 0) return (gTop + kTacResultCount - gWrite) % kTacResultCount;
    return gTop;
}

void setTacResultScrollPos(int position) {
    // The clamp stops an out-of-range position from moving the top past the newest record; the
    // mapping is the inverse of getTacResultScrollPos.
    const int p = std::clamp(position, 0, getTacResultScrollMax());
    gTop = static_cast<WORD>(isTacResultLogWrapped() != 0 ? (p + gWrite) % kTacResultCount : p);
}

std::span<const BYTE> viewTacResultLog() {
    return gTacResult.bytes();
}

void setTacResultView(const TacResultView& view) {
    gTacResultViewHook = view;
}
