/*
 * Free functions paint on the shared gDrawDC, writing text in gFont16 or gFont12 and filling boxes
 * through fillRectColor. The Selection helper selects a pen, brush or font for the length of one
 * primitive and then puts the old one back. The text functions that take a byte count cut the text
 * back to whole cp932 characters. DCHolder works on a DC of its own (a memory DC over a bitmap, a
 * paint DC or a client DC) through paired open/close and begin/end calls, each of which restores
 * what its partner changed. The state reset only forgets the global handles.
 */
#include "shell/drawing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/number_text.h"
#include "shell/state_resets.h"

HDC gDrawDC = nullptr;
HPALETTE gPalette = nullptr;
HFONT gFont16 = nullptr;
HFONT gFont12 = nullptr;
// Only the handles: the palette's reset deletes the palette, the platform's own reset the rest.
const StateReset kStateReset(ResetStage::Values, [] {
    // Only the handles are forgotten here; deleting them is left to other resets.
    gDrawDC = nullptr;
    gPalette = nullptr;
    gFont16 = gFont12 = nullptr;
});

void setDrawDC(HDC dc) {
    gDrawDC = dc;
}
HDC getDrawDC() {
    return gDrawDC;
}

namespace {

// Selects an object for the length of one primitive, then puts the old one back and deletes what
// it made (made = true) or leaves it (a shared font or a stock object).
class Selection {
  public:
    // A null object selects nothing, so old_ stays null and the destructor restores nothing.
    Selection(HDC dc, HGDIOBJ object, bool made) : dc_(dc), object_(object), made_(made) {
        old_ = object ? SelectObject(dc, object) : nullptr;
    }
    // The old object goes back before the made one is deleted, so the object is no longer selected
    // into the DC when it is deleted.
    ~Selection() {
        if (old_) SelectObject(dc_, old_);
        if (made_ && object_) DeleteObject(object_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_ = nullptr;
    bool made_;
};

// The font is passed as not made, so the shared global font is never deleted. A SetBkMode result
// of 0 means it failed, and then there is no old mode to restore.
void textWith(HDC dc, HFONT font, int x, int y, std::string_view text, COLORREF colour) {
    Selection selected(dc, font, false);
    COLORREF oldColour = SetTextColor(dc, colour);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // TextOutA takes a byte count, so the view needs no NUL at its end.
    TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
    if (oldMode) SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
}

// The first n bytes of a NUL-terminated text, never ending inside a double-byte character.
std::string_view firstBytes(const char* text, int n) {
    if (!text || n <= 0) return {};
    std::string_view whole(text, strnlen(text, static_cast<std::size_t>(n)));
    std::size_t cut = cp932CutLength(whole, static_cast<std::size_t>(n));
    // A lead byte whose trail byte lies beyond n is left out too.
    if (cut > 0 && cut == whole.size() && whole.size() == static_cast<std::size_t>(n)) {
        std::size_t i = 0;
        while (i < cut) {
            std::size_t w = isCp932LeadByte(static_cast<unsigned char>(whole[i])) ? 2 : 1;
            if (i + w > cut) {
                cut = i;
                break;
            }
            i += w;
        }
    }
    return whole.substr(0, cut);
}

// Polyline leaves out the final point, and drawLine adds it back with SetPixel.
void line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    Selection pen(dc, CreatePen(PS_SOLID, 1, colour), true);
    POINT points[2] = {{x1, y1}, {x2, y2}};
    Polyline(dc, points, 2);
}

// FrameRect draws a one-pixel border inside the rectangle, so right and bottom are exclusive.
void frame(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{left, top, right, bottom};
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

} // namespace

void drawText(int x, int y, const char* text, COLORREF colour) {
    if (text) textWith(gDrawDC, gFont16, x, y, text, colour);
}

void drawTextAlt(int x, int y, const char* text, COLORREF colour) {
    if (text) textWith(gDrawDC, gFont12, x, y, text, colour);
}

void drawTextN(int x, int y, const char* text, COLORREF colour, int n) {
    // The copy gives drawText a NUL-terminated text. A null text or n <= 0 gives an empty one.
    std::string copy(firstBytes(text, n));
    drawText(x, y, copy.c_str(), colour);
}

void drawShadowTextN(int x, int y, const char* text, int n) {
    std::string copy(firstBytes(text, n));
    // The grey pass goes down first, so the black text lands on top, one pixel left of it.
    drawText(x + 1, y, copy.c_str(), kShadowGrey);
    drawText(x, y, copy.c_str(), kPanelBlack);
}

void drawShadowText(int x, int y, const char* text) {
    drawText(x + 1, y, text, RGB(0, 0, 0));
    drawText(x, y, text, RGB(255, 255, 255));
}

void drawNumber(int x, int y, std::uint32_t value, COLORREF colour, int digits, std::uint32_t flags) {
    // The field is filled with spaces and capped at 64 characters, so asking for 100 digits gives
    // 64.
    if (digits <= 0) return;
    std::string field(static_cast<std::size_t>(std::min(digits, 64)), ' ');
    formatNumDigits(value, static_cast<int>(field.size()), field.data(), flags);
    drawText(x, y, field.c_str(), colour);
}

void drawLine(int x1, int y1, int x2, int y2, COLORREF colour) {
    line(gDrawDC, x1, y1, x2, y2, colour);
    SetPixel(gDrawDC, x2, y2, colour);
}

void drawFrame(int left, int top, int right, int bottom, COLORREF colour) {
    frame(gDrawDC, left, top, right, bottom, colour);
}

void fillBox(int x, int y, int width, int height, COLORREF colour) {
    fillRectColor(x, y, width, height, colour);
}

void fillBoxCorners(int left, int top, int right, int bottom, COLORREF colour) {
    // Both corners are inclusive: (10, 10) to (19, 14) fills 10 × 5.
    fillRectColor(left, top, right - left + 1, bottom - top + 1, colour);
}

void drawPixel(int x, int y, COLORREF colour) {
    SetPixel(gDrawDC, x, y, colour);
}

void drawCircle(int x, int y, int radius, COLORREF colour) {
    // The pen is made and deleted. The hollow brush is a stock object and is only selected. The
    // locals are destroyed in reverse order, so the brush's old object goes back before the pen's.
    Selection pen(gDrawDC, CreatePen(PS_SOLID, 1, colour), true);
    Selection brush(gDrawDC, GetStockObject(HOLLOW_BRUSH), false);
    Ellipse(gDrawDC, x - radius, y - radius, x + radius, y + radius);
}

void invertRectangle(int x, int y, int width, int height) {
    // Of these primitives, only this one checks for a missing drawing DC.
    if (gDrawDC == nullptr) return;
    const RECT r{x, y, x + width, y + height};
    InvertRect(gDrawDC, &r);
}

void clearClientArea(HWND window) {
    RECT client{};
    if (GetClientRect(window, &client))
        fillRectColor(client.left, client.top, client.right - client.left, client.bottom - client.top, 0);
}

void fillWinBack(int x, int y, int width, int height) {
    fillRectTiled(x, y, width, height, 0);
}

void drawBevelFrame(int left, int top, int right, int bottom, COLORREF light, COLORREF dark) {
    // The light edges are drawn first, so the corners they share with the dark edges, bottom-left
    // and top-right, end up dark.
    drawLine(left, top, left, bottom, light);
    drawLine(left, top, right, top, light);
    drawLine(left, bottom, right, bottom, dark);
    drawLine(right, top, right, bottom, dark);
}

void drawCaptionBox(int x, int y, int width, int height, const char* caption) {
    drawBevelFrame(x - 1, y - 1, x + width, y + height, kPanelLight, kPanelDark);
    drawBevelFrame(x - 2, y - 2, x + width + 1, y + height + 1, kPanelLight, kPanelDark);
    fillBox(x, y, width, height, kPanelFill);
    // The caption is centred for the 16-pixel font and cut at 8 pixels a byte. With height 24 it
    // is drawn at y + 4, and with width 160 it keeps at most 20 bytes.
    if (caption) drawShadowTextN(x, y + (height - 16) / 2, caption, width / 8);
}

void drawFrameColumn(int x, int y, int width, int height, int step, int n) {
    for (int i = 0; i < n; ++i) {
        // Every frame has the same size; only its top moves down by step for each row.
        int top = y + i * step;
        drawBevelFrame(x - 1, top - 1, x + width, top + height, kPanelLight, kPanelDark);
    }
}

void drawScrollBar(const ScrollBarPlace& bar, int thumbPosition, int thumbLength) {
    fillBox(bar.x, bar.y, 24, bar.height, kPanelBlack);
    // With thumb length 10 at position 50, the fill covers rows 52 to 57, the outer bevel 50 to 59
    // and the inner bevel 51 to 58. A length of 2 or 3 gets only the outer bevel, and a shorter
    // one a single line in the fill colour.
    if (thumbLength >= 4) {
        if (thumbLength > 4) fillBox(bar.x, thumbPosition + 2, 24, thumbLength - 4, kPanelFill);
        drawBevelFrame(bar.x, thumbPosition, bar.x + 23, thumbPosition + thumbLength - 1, kPanelLight,
                       kPanelDark);
        drawBevelFrame(bar.x + 1, thumbPosition + 1, bar.x + 22, thumbPosition + thumbLength - 2, kPanelLight,
                       kPanelDark);
    } else if (thumbLength >= 2) {
        drawBevelFrame(bar.x, thumbPosition, bar.x + 23, thumbPosition + thumbLength - 1, kPanelLight,
                       kPanelDark);
    } else {
        drawLine(bar.x, thumbPosition, bar.x + 23, thumbPosition, kPanelFill);
    }
}

struct DCHolder::PaintState {
    PAINTSTRUCT paint{};
    HWND window = nullptr;
};

DCHolder::DCHolder() = default;

// Only a memory DC is undone here; a paint DC or client DC still held is left as it is.
DCHolder::~DCHolder() {
    if (memDC_) closeMemDC(memWindow_);
}

void DCHolder::openMemDC(HWND window, HBITMAP bitmap) {
    windowDC_ = GetDC(window);
    memDC_ = CreateCompatibleDC(windowDC_);
    // The old bitmap is kept so closeMemDC can select it back before deleting the DC; the caller's
    // bitmap outlives the DC.
    oldBitmap_ = SelectObject(memDC_, bitmap);
    memWindow_ = window;
    dc_ = memDC_;
}

void DCHolder::closeMemDC(HWND window) {
    if (!memDC_) return;
    if (oldBitmap_) SelectObject(memDC_, oldBitmap_);
    DeleteDC(memDC_);
    if (windowDC_) ReleaseDC(window, windowDC_);
    // dc_ is cleared only while it still points at the memory DC, so a DC set since then is kept.
    if (dc_ == memDC_) dc_ = nullptr;
    memDC_ = nullptr;
    windowDC_ = nullptr;
    oldBitmap_ = nullptr;
    memWindow_ = nullptr;
}

void DCHolder::blitBitmapDC(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height) {
    // A scratch DC is made per call. If the bitmap cannot be selected into it, nothing is blitted.
    HDC source = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(source, bitmap);
    if (old) {
        BitBlt(dc_, x, y, width, height, source, sourceX, sourceY, SRCCOPY);
        SelectObject(source, old);
    }
    DeleteDC(source);
}

void DCHolder::drawBitmapDC(HBITMAP bitmap, int x, int y, int width, int height) {
    blitBitmapDC(x, y, bitmap, 0, 0, width, height);
}

void DCHolder::blitTransparentDC(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width,
                                 int height) {
    if (!bitmap || width <= 0 || height <= 0) return;
    HDC source = CreateCompatibleDC(dc_);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    if (!oldSource) {
        DeleteDC(source);
        return;
    }
    HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HDC mask = CreateCompatibleDC(dc_);
    // Copying colour to the one-bit mask makes each pixel that matches the source's background
    // colour (black) a 1, and every other pixel a 0.
    HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
    SetBkColor(source, RGB(0, 0, 0));
    BitBlt(mask, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    // The mask keeps the destination where its bits are 1, whatever colours the painter set.
    COLORREF oldText = SetTextColor(dc_, RGB(0, 0, 0));
    COLORREF oldBk = SetBkColor(dc_, RGB(255, 255, 255));
    // The three blits combine as follows: XOR with the source, AND with the mask, XOR with the
    // source again. Where the mask is 1 the result is dest ^ src ^ src = dest; where it is 0 it is
    // 0 ^ src = src.
    BitBlt(dc_, x, y, width, height, source, sourceX, sourceY, SRCINVERT);
    BitBlt(dc_, x, y, width, height, mask, 0, 0, SRCAND);
    BitBlt(dc_, x, y, width, height, source, sourceX, sourceY, SRCINVERT);
    SetTextColor(dc_, oldText);
    SetBkColor(dc_, oldBk);
    // Every object is deselected before its DC or bitmap is deleted.
    SelectObject(mask, oldMask);
    DeleteDC(mask);
    DeleteObject(maskBitmap);
    SelectObject(source, oldSource);
    DeleteDC(source);
}

void DCHolder::drawLineDC(int x1, int y1, int x2, int y2, COLORREF colour) {
    line(dc_, x1, y1, x2, y2, colour);
}

void DCHolder::frameRectDC(int left, int top, int right, int bottom, COLORREF colour) {
    frame(dc_, left, top, right, bottom, colour);
}

void DCHolder::fillRectDC(int x, int y, int width, int height, COLORREF colour) {
    platform::gdi::fillSolidRect(dc_, RECT{x, y, x + width, y + height}, colour);
}

void DCHolder::beginTextDC(COLORREF colour, HFONT font) {
    // The old font, text colour and background mode are saved for endTextDC, which must follow
    // before the next beginTextDC.
    oldFont_ = SelectObject(dc_, font);
    oldTextColour_ = SetTextColor(dc_, colour);
    oldBkMode_ = SetBkMode(dc_, TRANSPARENT);
}

void DCHolder::endTextDC() {
    if (oldFont_) SelectObject(dc_, oldFont_);
    SetTextColor(dc_, oldTextColour_);
    if (oldBkMode_) SetBkMode(dc_, oldBkMode_);
    oldFont_ = nullptr;
    oldBkMode_ = 0;
}

void DCHolder::textOutDC(int x, int y, const char* text) {
    // The length comes from strlen, so the text must end in a NUL; a null text draws nothing.
    if (text) TextOutA(dc_, x, y, text, static_cast<int>(std::strlen(text)));
}

void DCHolder::textOutColorDC(int x, int y, const char* text, COLORREF colour) {
    COLORREF old = SetTextColor(dc_, colour);
    textOutDC(x, y, text);
    SetTextColor(dc_, old);
}

void DCHolder::beginPaintDC(HWND window) {
    // The paint structure is kept until endPaintDC hands it to EndPaint. endPaintDC does nothing
    // when no paint was begun.
    paint_ = std::make_unique<PaintState>();
    paint_->window = window;
    dc_ = BeginPaint(window, &paint_->paint);
}

void DCHolder::endPaintDC(HWND window) {
    if (!paint_) return;
    EndPaint(window, &paint_->paint);
    paint_.reset();
    dc_ = nullptr;
}

void DCHolder::getClientDC(HWND window) {
    // The DC must be handed back with releaseClientDC, which does nothing when no DC is held.
    dc_ = GetDC(window);
}

void DCHolder::releaseClientDC(HWND window) {
    if (dc_) ReleaseDC(window, dc_);
    dc_ = nullptr;
}
