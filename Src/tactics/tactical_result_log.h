// The tactical battle log: a ring of 1,000 records of 17 bytes, one for every resolved attack of
// the current battle, with its write index, the record on the result window's first line and a
// kept copy of the last record of a ship test battle. A new record moves the result window's view
// to the newest three unless the player has scrolled the newest out of view.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

inline constexpr WORD kTacResultCount = 1000;
inline constexpr std::uint32_t kTacResultRecordSize = 17;
inline constexpr std::uint32_t kTacResultRingSize = kTacResultCount * kTacResultRecordSize;
inline constexpr std::uint32_t kTacResultSaveSize = 4 + kTacResultRingSize;

// The ring, cleared; 0 when memory is short (start-up then stops).
int initTacResultLog();
// 0 when the ring was never allocated.
int exitTacResultLog();
// Both indices, the ring and the kept record to zero (start of every battle).
void clearTacResultLog();
// Top index, write index (u16 each), then the ring; 1 when written, 0 when a write failed.
[[nodiscard]] int saveTacResultLog(HANDLE file);
// Reads the same; the log changes only when the whole block read, both indices are below 1,000
// and every record is empty or an attack. 0 otherwise.
[[nodiscard]] int loadTacResultLog(HANDLE file);
// 17,004.
std::uint32_t getTacResultLogSize();

// One resolved attack. date is the 6-byte game date (bytes 3 and 4: hour and minute). For a
// building target or building losses (attacker country 11) before and after are the caller's;
// for a ship the low byte of before is the part hit and the damage state is taken from the
// target; for aircraft and ground troops after is what the target has left.
void addTacResultAttack(const BYTE* date, WORD attackerCountry, WORD attackerTroop, WORD armament, WORD shots,
                        WORD targetCountry, WORD targetTroop, WORD hits, WORD before, WORD after);
// The kept record into out (17 bytes); 1 when there is one.
std::uint32_t getTacResultLast(BYTE* out);
// 1 when the slot after the write index is in use: the ring has gone round.
std::uint32_t isTacResultLogWrapped();

WORD getTacResultWriteIndex();
WORD getTacResultTopIndex();
// The scroll range's end and the position of the top record: unwrapped, position p is record p and
// the range ends at the newest; wrapped, the range is 0-999 and position p is record
// (p + write index) mod 1000, so 0 is the oldest. Setting a position (held to the range) moves the
// top record.
int getTacResultScrollMax();
int getTacResultScrollPos();
void setTacResultScrollPos(int position);
// The ring's bytes (record n at n x 17), empty before allocation.
std::span<const BYTE> viewTacResultLog();

// The result window lies above the log: its scroll bar (null while the window is not open) and
// whether a record is on its page are handed over as the program starts.
struct TacResultView {
    HWND (*scrollBar)();
    bool (*isRecordShown)(WORD record);
};
void setTacResultView(const TacResultView& view);
