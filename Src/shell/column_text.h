// Texts in the columns of a list row. A column starts where its text is drawn and ends where the
// next column (or the row) begins; its text must end one blank character cell before that edge,
// or it runs into the next column's text and reads as one word with it. A text that fits so in
// the normal font is drawn as it is. One that does not is drawn in the second font, the blanks
// that pad a figure on the left dropped and the figure set against the blank cell; one too wide
// even there is cut after its last whole character that fits. So the columns keep their places.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi/gdi_types.h"

struct ColumnText {
    std::string text;   // cp932, without the blanks that pad it on the right
    bool small = false; // drawn in the second font (12 pixels, 6 a half-width character)
    int offsetX = 0;    // from the column's start
    int offsetY = 0;    // from the row's text line: the second font stands on the same middle
};

// How a cp932 text is drawn in a column `width` pixels wide.
ColumnText fitColumnText(std::string_view text, int width);
// Draws it at (x, y) on the drawing DC in the colour, as fitColumnText says.
void drawColumnText(int x, int y, std::string_view text, COLORREF colour, int width);
