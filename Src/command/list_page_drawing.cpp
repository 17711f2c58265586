/*
 * Records a list page as plain boxes, flags, texts and unit marks, then paints them in layers. Two
 * helpers build the strings those texts hold.
 */
#include "command/list_page_drawing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/drawing.h"
#include "shell/text_cutting.h"
#include "strategy/map_marks.h"

// Scans the texts in the order they were added and returns the first one whose position matches
// exactly.
const PageText* PageDrawing::textAt(int x, int y) const {
    for (const PageText& t : texts)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

// Each kind is drawn in its own pass, so later kinds paint over earlier ones at the same spot.
void drawPageDrawing(const PageDrawing& drawing) {
    for (const PageBox& b : drawing.boxes)
        fillBox(b.x, b.y, b.width, b.height, b.colour);
    for (const PageFlag& f : drawing.flags)
        drowFlag(f.x, f.y, f.country);
    for (const PageText& t : drawing.texts)
        drawText(t.x, t.y, t.text.c_str(), t.colour);
    for (const PageMark& m : drawing.marks) {
        switch (m.kind) {
        case PageMarkKind::Ships:
            drowStrMark(m.x, m.y, m.country, 0, 0, 0);
            break;
        case PageMarkKind::Air:
            drowStrMarkAir(m.x, m.y, m.country, 0);
            break;
        case PageMarkKind::Army:
            drowStrMarkArmy(m.x, m.y, m.country);
            break;
        }
    }
}

// The result is cut to fit the 128-byte buffer, so a formatted text longer than 127 bytes loses
// its tail.
std::string formatPageText(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// A null name or a count of zero or less gives an empty string.
std::string pageName(const BYTE* name, int n) {
    if (name == nullptr || n <= 0) return {};
    // The extra zero byte keeps the copy terminated even when the name fills all n bytes.
    std::vector<char> text(static_cast<std::size_t>(n) + 1, 0);
    std::memcpy(text.data(), name, strnlen(reinterpret_cast<const char*>(name), static_cast<std::size_t>(n)));
    const int kept = cutTextToLimit(text.data(), n);
    // The length comes from cutTextToLimit, so the returned string ends where that cut left off.
    return std::string(text.data(), static_cast<std::size_t>(kept));
}
