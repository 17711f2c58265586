// Hot-spot tables (mouse regions of the drawn screens, highlighted by inversion) and the list
// scroll state with its drawn scroll bar and the buttons of the icon sheet.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct HotSpot {
    std::uint16_t left;
    std::uint16_t top;
    std::uint16_t right; // inclusive
    std::uint16_t bottom;
    std::uint16_t state; // 0, 1 never highlight; 2 only through drawHotSpotState; others invert
    std::uint16_t id;    // kOutsideHotSpot: hit when the point lies outside the region
    std::uint16_t data1;
    std::uint16_t data2;
    std::uint32_t value;
};

inline constexpr std::uint16_t kOutsideHotSpot = 0xFFFE;
// A state that inverts the region under the pointer.
inline constexpr int kInvertedSpot = 3;

void setHotSpot(HotSpot* spot, int left, int top, int width, int height, int state, int id, int data1,
                int data2, std::uint32_t value);
// The index of the first record hit by the point (taken relative to the offset), or -1. When it
// differs from previous, the previous record's inversion is undone and the new one inverted on
// the drawing DC.
int trackHotSpot(int count, HotSpot* table, POINT point, int offsetX, int offsetY, int previous);
// Inverts the record's region (pressed or released look) unless index is -1 or its state 0 or 1.
void drawHotSpotState(const HotSpot* table, int index, int offsetX, int offsetY);

struct ListScrollState {
    std::uint16_t x;
    std::uint16_t y;      // top of the track
    std::uint16_t height; // of the track
    std::uint16_t count;
    std::uint16_t visible;
    std::uint16_t top; // first row shown
};

// Keeps the top row in range, then draws the track and its thumb.
void fitListScroll(ListScrollState* state);
// Actions: 0 a row up, 1 to the pointer's place on the track, 2 a row down. 1 when the top changed.
int scrollListStep(ListScrollState* state, int action, POINT point);
// The up button above the track and the down button below it, 24 × 16 each.
void drawListScrollButtons(const ListScrollState* state);

// The icon sheet that holds the scroll buttons. load gives 1, or 0 when the picture could not be
// made (a damaged file, reported by the loader); free gives 0 when nothing was loaded.
[[nodiscard]] int loadIconBitmap();
int freeIconBitmap();
// Scroll button n (0 up, 1 down) at (x, y) of the drawing DC.
void drowScrollButton(int x, int y, WORD n);

using ListScrollPainter = void (*)(const ListScrollState* state, int thumbPosition, int thumbLength);
// Replaces the track drawing; null restores the plain one.
void setListScrollPainter(ListScrollPainter painter);
