/*
 * Tests mouse points against tables of rectangles and marks the hovered or pressed region by
 * inverting its pixels on the drawing DC, so a second inversion restores it. trackHotSpot takes
 * the caller's previous index, undoing that inversion before it makes the next. The list scroll
 * code clamps a ListScrollState, works out the thumb from the row counts and draws it through a
 * replaceable painter or the plain scroll bar. The buttons come from an icon sheet loaded from a
 * bitmap file named in the string table. The sheet and the painter are dropped at the Handles
 * reset stage.
 */
#include "shell/hot_spots.h"

#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/error_report.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"

namespace {

ListScrollPainter gScrollPainter = nullptr;

constexpr UINT kIconFile = 1309;
HBITMAP gIconSheet = nullptr;

void freeIconSheet() {
    if (gIconSheet != nullptr) DeleteObject(gIconSheet);
    gIconSheet = nullptr;
}

const StateReset kStateReset(ResetStage::Handles, [] {
    freeIconSheet();
    gScrollPainter = nullptr;
});

bool hits(const HotSpot& s, int x, int y) {
    // An outside spot counts as hit for any point beyond its left, right, top or bottom bound.
    if (s.id == kOutsideHotSpot) return x < s.left || x >= s.right || y < s.top || y >= s.bottom;
    return x >= s.left && x <= s.right && y >= s.top && y <= s.bottom;
}

bool highlights(const HotSpot& s) {
    return s.state > 2;
}

void invertSpot(const HotSpot& s, int offsetX, int offsetY) {
    // Width and height add one because right and bottom are inclusive: left 8 and right 31 invert
    // 24 pixels.
    invertRectangle(s.left + offsetX, s.top + offsetY, s.right - s.left + 1, s.bottom - s.top + 1);
}

} // namespace

void setHotSpot(HotSpot* spot, int left, int top, int width, int height, int state, int id, int data1,
                int data2, std::uint32_t value) {
    spot->left = static_cast<std::uint16_t>(left);
    spot->top = static_cast<std::uint16_t>(top);
    // Right is left + width − 1, so left 8, top 32, 24 × 24 stores right 31 and bottom 55; every
    // value is truncated to 16 bits.
    spot->right = static_cast<std::uint16_t>(left + width - 1);
    spot->bottom = static_cast<std::uint16_t>(top + height - 1);
    spot->state = static_cast<std::uint16_t>(state);
    spot->id = static_cast<std::uint16_t>(id);
    spot->data1 = static_cast<std::uint16_t>(data1);
    spot->data2 = static_cast<std::uint16_t>(data2);
    spot->value = value;
}

int trackHotSpot(int count, HotSpot* table, POINT point, int offsetX, int offsetY, int previous) {
    const int x = point.x - offsetX;
    const int y = point.y - offsetY;
    int hit = -1;
    for (int i = 0; i < count; ++i) {
        if (hits(table[i], x, y)) {
            hit = i;
            break;
        }
    }
    // When the hit is unchanged nothing is redrawn, so an inversion is not toggled off again on
    // every mouse move.
    if (hit == previous) return hit;
    if (previous >= 0 && previous < count && highlights(table[previous]))
        invertSpot(table[previous], offsetX, offsetY);
    if (hit >= 0 && highlights(table[hit])) invertSpot(table[hit], offsetX, offsetY);
    return hit;
}

void drawHotSpotState(const HotSpot* table, int index, int offsetX, int offsetY) {
    if (index == -1 || index < 0) return;
    if (table[index].state == 0 || table[index].state == 1) return;
    invertSpot(table[index], offsetX, offsetY);
}

void fitListScroll(ListScrollState* s) {
    // With no visible rows, or fewer rows than fit, the list is pinned to the top. Otherwise top
    // is pulled back so the last page stays full: count 10, visible 4 and top 8 become top 6.
    if (s->visible == 0 || s->count <= s->visible) {
        s->top = 0;
    } else if (s->top + s->visible > s->count) {
        s->top = static_cast<std::uint16_t>(s->count - s->visible);
    }
    int position = s->y;
    int length = s->height;
    if (s->count > s->visible) {
        // Thumb length and position scale the track by visible/count and top/count: height 100,
        // count 10, visible 4 and top 6 give length 40 at y + 60.
        length = s->height * s->visible / s->count;
        position = s->y + s->height * s->top / s->count;
    }
    if (gScrollPainter != nullptr) {
        gScrollPainter(s, position, length);
        return;
    }
    if (gDrawDC == nullptr) return;
    drawScrollBar(ScrollBarPlace{s->x, s->y, s->height}, position, length);
}

int scrollListStep(ListScrollState* s, int action, POINT point) {
    if (s->count <= s->visible) return 0;
    const int before = s->top;
    int top = before;
    switch (action) {
    case 0:
        if (top > 0) --top;
        break;
    case 2:
        if (top + s->visible < s->count) ++top;
        break;
    case 1: {
        if (s->height == 0) return 0;
        // The pointer's place maps to a row, then half a page is subtracted to centre it: height
        // 100, count 20, visible 4 and the pointer 50 below y give 10 − 2 = 8, clamped to 0..16.
        top = (point.y - s->y) * s->count / s->height - s->visible / 2;
        const int last = s->count - s->visible;
        if (top < 0) top = 0;
        if (top > last) top = last;
        break;
    }
    default:
        return 0;
    }
    s->top = static_cast<std::uint16_t>(top);
    return top != before ? 1 : 0;
}

int loadIconBitmap() {
    freeIconSheet();
    gIconSheet = loadBitmapFile(loadResString(kIconFile));
    return gIconSheet != nullptr ? 1 : 0;
}
int freeIconBitmap() {
    if (gIconSheet == nullptr) return 0;
    freeIconSheet();
    return 1;
}

void drowScrollButton(int x, int y, WORD n) {
    if (n > 1) {
        showErrorMessage(sj("アイコン番号が範囲外です(drowScrollButton)\n"));
        return;
    }
    // Each button is a 24 × 16 cell of the sheet, and button n sits at x = 24 × n.
    if (gIconSheet != nullptr) blitBitmap(x, y, gIconSheet, 24 * n, 0, 24, 16);
}

void drawListScrollButtons(const ListScrollState* s) {
    drowScrollButton(s->x, s->y - 16, 0);
    drowScrollButton(s->x, s->y + s->height, 1);
}

void setListScrollPainter(ListScrollPainter painter) {
    gScrollPainter = painter;
}
