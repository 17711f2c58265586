// The strategic war record: a ring of the last 1,000 battles and convoy attacks of the campaign,
// with the index of the next entry to write and of the first entry the result window shows
// (command/strategic_result_window.h). Each add keeps the window on the newest entries while the newest one
// is in view, and leaves it where it is while the player looks at older ones.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

inline constexpr WORD kStrResultCount = 1000;
inline constexpr std::uint32_t kStrResultEntrySize = 14;
inline constexpr std::uint32_t kStrResultRingSize = kStrResultCount * kStrResultEntrySize;
inline constexpr std::uint32_t kStrResultSaveSize = 4 + kStrResultRingSize;

// The ring, zeroed; 0 when memory is short (start-up then stops).
[[nodiscard]] int allocStrResultLog();
// 0 when the ring was never allocated.
int freeStrResultLog();
// First-shown index, next index (u16 each), then the ring unpacked; 1 when written, 0 when a
// write failed.
[[nodiscard]] int saveStrResultLog(HANDLE file);
// Reads the same; the record changes only when the whole block read, both indices are below
// 1,000 and every entry in use has a known kind and takes 2 to 4 lines. 0 otherwise.
[[nodiscard]] int loadStrResultLog(HANDLE file);
// 14,004.
std::uint32_t sizeStrResultLog();
// A new game: the ring and both indices zeroed.
void resetStrResultLog();

// date: year, month, day. A battle at a base, with its owner before and after and the countries
// in it (bit c for country c).
void addStrResultBase(WORD base, BYTE ownerBefore, BYTE ownerAfter, WORD countries, const BYTE* date);
// A battle at a map point ({u16 x low, u16 y high}).
void addStrResultPoint(WORD countries, DWORD position, const BYTE* date);
// A convoy of the country attacked; shipsSunk is the number of transports when the whole convoy was
// sunk, else 0.
void addStrResultEvent(BYTE country, WORD shipsSunk, DWORD position, const BYTE* date);

WORD getStrResultNext();
WORD getStrResultFirstShown();

// The result window's scroll bar over the ring: the ring counts as full once the entry after the
// next one to write is in use; then the range is 0-999 and a position counts from the oldest entry,
// else it is 0 to the newest entry and a position is the entry's index.
bool isStrResultFull();
int getStrResultScrollMax();
int getStrResultScrollPos();
// The first shown entry for a scroll position (held to the range).
void setStrResultScrollPos(int position);
// The ring's bytes (entry n at n x 14), empty before allocation.
std::span<const BYTE> viewStrResultLog();

// The result window lies above the record: its scroll bar (null while the window is not open),
// whether an entry is on its page, and its repaint are handed over as the program starts.
struct StrResultView {
    HWND (*scrollBar)();
    bool (*isEntryShown)(WORD entry);
    void (*repaint)();
};
void setStrResultView(const StrResultView& view);
