// The drawing primitives every screen is painted with: text, shadowed captions, numbers, lines,
// frames, boxes, bevelled panels, the list scroll bar, circles and pixels, on the current drawing
// DC (gDrawDC); and the older DCHolder family that a dialog's paint handler owns.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/gdi_types.h"

// The current drawing DC: normally the memory DC holding the back buffer.
extern HDC gDrawDC;
// The game palette (colours 10 to 255 of "PAL.KTQ"), made by the palette loader that comes with
// the window system; null until then.
extern HPALETTE gPalette;
// The normal font (height 16) and the second font (height 12), made by the main window.
extern HFONT gFont16;
extern HFONT gFont12;

void setDrawDC(HDC dc);
HDC getDrawDC();

// The panel colours.
inline constexpr COLORREF kPanelLight = 0x02FFFFFF;
inline constexpr COLORREF kPanelDark = 0x02404040;
inline constexpr COLORREF kPanelFill = 0x02808080;
inline constexpr COLORREF kShadowGrey = 0x02555555;
inline constexpr COLORREF kPanelBlack = 0x02000000;
inline constexpr COLORREF kPaletteWhite = 0x02FFFFFF;

// The navy (0, 0, 128) and the red (200, 20, 20) of the game's panels, bands and gauges.
inline constexpr COLORREF kNavy = 0x02800000;
inline constexpr COLORREF kRed = 0x021414C8;

// The game's own dialogs and popup menus: a navy panel, red titles and white text.
inline constexpr COLORREF kDialogPanel = kNavy;
inline constexpr COLORREF kDialogTitle = kRed;
inline constexpr COLORREF kDialogText = 0x02FFFFFF;

// Text in a colour with a transparent background: gFont16, or gFont12 for the Alt form.
void drawText(int x, int y, const char* text, COLORREF colour);
void drawTextAlt(int x, int y, const char* text, COLORREF colour);
// The first n bytes of the text, cut back to a whole character where byte n would split one.
void drawTextN(int x, int y, const char* text, COLORREF colour, int n);
// The first n bytes (whole characters), at (x + 1, y) in shadow grey and then at (x, y) in black.
void drawShadowTextN(int x, int y, const char* text, int n);
// At (x + 1, y) in black, then at (x, y) in white (plain RGB).
void drawShadowText(int x, int y, const char* text);
// The value right-aligned in a field of digits characters (formatNumDigits and its flags).
void drawNumber(int x, int y, std::uint32_t value, COLORREF colour, int digits, std::uint32_t flags);

// A line with both end points drawn.
void drawLine(int x1, int y1, int x2, int y2, COLORREF colour);
// The outline of [left, right) × [top, bottom).
void drawFrame(int left, int top, int right, int bottom, COLORREF colour);
void fillBox(int x, int y, int width, int height, COLORREF colour);
// A box with both corners inside: (right − left + 1) × (bottom − top + 1).
void fillBoxCorners(int left, int top, int right, int bottom, COLORREF colour);
void drawPixel(int x, int y, COLORREF colour);
// A hollow circle in the box (x − r, y − r)–(x + r, y + r).
void drawCircle(int x, int y, int radius, COLORREF colour);
// InvertRect on the drawing DC.
void invertRectangle(int x, int y, int width, int height);
// The window's client area in colour 0.
void clearClientArea(HWND window);
// The rectangle tiled with the "WINBACK.KTQ" pattern.
void fillWinBack(int x, int y, int width, int height);

// Left and top edges light, bottom and right edges dark.
void drawBevelFrame(int left, int top, int right, int bottom, COLORREF light, COLORREF dark);
// A grey box inside two bevel frames, with an optional shadowed caption cut to width / 8 bytes.
void drawCaptionBox(int x, int y, int width, int height, const char* caption);
// n bevel frames, step pixels apart, around list rows.
void drawFrameColumn(int x, int y, int width, int height, int step, int n);

// The place of a list's scroll bar: a track 24 pixels wide.
struct ScrollBarPlace {
    int x;
    int y;
    int height;
};
void drawScrollBar(const ScrollBarPlace& bar, int thumbPosition, int thumbLength);

// A DC and what a dialog's painter selected into it.
class DCHolder {
  public:
    DCHolder();
    DCHolder(const DCHolder&) = delete;
    DCHolder& operator=(const DCHolder&) = delete;
    ~DCHolder();

    void setDCHandle(HDC dc) { dc_ = dc; }
    HDC getDCHandle() const { return dc_; }

    // A memory DC with the bitmap selected, made on the window's DC; closeMemDC undoes it.
    void openMemDC(HWND window, HBITMAP bitmap);
    void closeMemDC(HWND window);

    void blitBitmapDC(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height);
    void drawBitmapDC(HBITMAP bitmap, int x, int y, int width, int height);
    // Black (RGB 0) in the source is transparent.
    void blitTransparentDC(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height);
    // A line without its end point.
    void drawLineDC(int x1, int y1, int x2, int y2, COLORREF colour);
    void frameRectDC(int left, int top, int right, int bottom, COLORREF colour);
    void fillRectDC(int x, int y, int width, int height, COLORREF colour);

    void beginTextDC(COLORREF colour, HFONT font);
    void endTextDC();
    void textOutDC(int x, int y, const char* text);
    void textOutColorDC(int x, int y, const char* text, COLORREF colour);

    // The window's paint DC or client DC in the holder.
    void beginPaintDC(HWND window);
    void endPaintDC(HWND window);
    void getClientDC(HWND window);
    void releaseClientDC(HWND window);

  private:
    HDC dc_ = nullptr;
    HDC windowDC_ = nullptr;
    HDC memDC_ = nullptr;
    HWND memWindow_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    COLORREF oldTextColour_ = 0;
    int oldBkMode_ = 0;
    // The paint structure of beginPaintDC, kept opaque here.
    struct PaintState;
    std::unique_ptr<PaintState> paint_;
};
