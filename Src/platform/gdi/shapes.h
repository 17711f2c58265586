// Rectangles, lines, pixels and ellipses. Rectangles exclude their right and bottom edges; a line
// leaves out its last point, as the platform always has, so that joined segments do not draw their
// shared points twice. Everything clips to what the DC may draw on.
#pragma once

#include "platform/gdi/gdi_types.h"

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);

namespace platform::gdi {
// Every other pixel of the rectangle, as a checkerboard whose top-left pixel is set, in the colour:
// the pixels SetPixel would set one by one, with the DC looked up once.
void setCheckerPixels(HDC dc, const RECT& area, COLORREF colour);
// What FillRect does with a solid brush of the colour, without making and deleting the brush: the
// controls and the game's panels fill thousands of small rectangles in their colours.
int fillSolidRect(HDC dc, const RECT& rect, COLORREF colour);
} // namespace platform::gdi

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);

// Outline with the pen, inside filled with the brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
