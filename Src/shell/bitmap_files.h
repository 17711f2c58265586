// Bitmap files, device bitmaps and blits: BMP images read into packed DIBs and made into device
// bitmaps with the game palette, written back out, and copied onto the drawing DC (gDrawDC) plain,
// with black transparent, in two colours, or tiled with the window background pattern. Also the
// game's fonts and the text calls on the drawing DC.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"

// A packed DIB: a 40-byte information header, the colour table (4 bytes an entry) and the pixel
// bits, in one block.
struct PackedDIB {
    std::vector<std::uint8_t> bytes;

    const BITMAPINFOHEADER& header() const {
        return *reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
    }
    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    std::span<const RGBQUAD> colours() const;
    // Where the bits start: header size + colour-table size.
    std::uint32_t bitsOffset() const;
    const std::uint8_t* bits() const { return bytes.data() + bitsOffset(); }
    std::uint8_t* bits() { return bytes.data() + bitsOffset(); }
};
using PackedDIBPtr = std::unique_ptr<PackedDIB>;

// Colour count of a header: colours-used when not 0, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
std::uint32_t dibColourCount(const BITMAPINFOHEADER& header);
// Bytes of the pixel bits: rows padded to 4 bytes.
std::uint32_t dibImageSize(std::int32_t width, std::int32_t height, int bitCount);

// Why a BMP image was refused.
enum class DIBError {
    None,
    Truncated,       // the file ends inside the headers or the colour table
    BadHeaderSize,   // neither a 12-byte core header nor a 40-byte information header
    BadPlanes,       // plane count other than 1
    BadBitCount,     // not 1, 4, 8 or 24 bits a pixel
    Compressed,      // compressed pixel data
    BadSize,         // width or height not positive, or too large
    BadColourCount,  // more colours than the bit count can address
    BadBitsOffset,   // the file header points the bits into the headers
    BitsOutsideFile, // the pixel data reaches past the end of the file
};
// A short English description, for logs and error boxes.
const char* dibErrorText(DIBError error);

// Reads one BMP image from the bytes: an optional 14-byte file header ("BM", with the offset of
// the bits), a 12- or 40-byte header, the colour table and the bits. Every field is checked
// against the bytes there are; a core header becomes a 40-byte one with 4-byte colour entries.
DIBError readDIB(std::span<const std::uint8_t> bytes, PackedDIBPtr& out);

// Reads one BMP image from an open data file at its current position, with the same checks; null
// for a damaged image (lastDIBError() says why). The caller opens and closes the file.
PackedDIBPtr loadDIBFile(HANDLE file);
DIBError lastDIBError();

// A packed DIB of the given size and depth (1, 4, 8 or 24 bits) from its colours and bits.
PackedDIBPtr makePackedDIB(std::int32_t width, std::int32_t height, int bitCount,
                           std::span<const RGBQUAD> colours, std::span<const std::uint8_t> bits);

// A device bitmap realised with the game palette (when it exists); null for a null DIB. A DIB that
// the platform refuses ends the game.
HBITMAP createDDBfromDIB(const PackedDIB* dib, UINT usage);
// Opens the data file, reads its image, closes it and makes the device bitmap. A damaged image is
// reported with the file's name and gives null.
HBITMAP loadBitmapFile(const char* name);
// An 8-bit bitmap from a 40-byte header (built when null: width, height, 1 plane, 8 bits), a
// 256-entry colour table (the DC's system palette when null) and bits (zero when null).
HBITMAP createPalBitmap(HDC dc, int width, int height, const BITMAPINFOHEADER* header, const RGBQUAD* colours,
                        const void* bits);
// createPalBitmap on the window's DC with no header and no bits: of the window's client size, or
// of the given size.
HBITMAP createClientBitmap(HWND window, const RGBQUAD* colours);
HBITMAP createWindowBitmap(HWND window, int width, int height, const RGBQUAD* colours);

// The window background patterns, "WINBACK.KTQ" and "winback2.ktq". Loading returns 1 when both
// loaded (a damaged pattern is reported and gives 0); freeing deletes those that exist. Only
// their top-left kWindowBackgroundTile pixels square are drawn, as tiles.
inline constexpr int kWindowBackgroundTile = 32;
[[nodiscard]] int loadWindowBackgrounds();
int freeWindowBackgrounds();
HBITMAP getWindowBackground(int which);

// Writing.
// A bitmap read back as a packed DIB of that bit count (0: the bitmap's own) with the palette
// (the stock default when null) selected for the colour table.
PackedDIBPtr bitmapToPackedDIB(HBITMAP bitmap, int bitCount, HPALETTE palette);
// The BMP file form of a packed DIB: a 14-byte file header ("BM", the file size, two reserved
// words 0, the bits offset 14 + header + colour table), then the DIB.
std::vector<std::uint8_t> dibFileBytes(const PackedDIB& dib);
// Writes that form to an open data file. 1.
int writeDIBFile(HANDLE file, const PackedDIB* dib);

// Blits onto gDrawDC. Each makes its memory DCs, blits, and restores and deletes what it made.
void blitBitmap(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height);
void drawBitmapAt(HBITMAP bitmap, int x, int y, int width, int height);
// Black (PALETTERGB black) in the source is transparent: the destination under it is kept.
void blitMasked(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height);
// While one lives, blitMasked draws only the part of its picture inside the rectangle (drawing DC
// pixels), so that a painter redrawing a few cells leaves the pixels round them as they are. They
// nest: an inner one cuts within the outer.
class MaskedBlitClip {
  public:
    explicit MaskedBlitClip(const RECT& area);
    MaskedBlitClip(const MaskedBlitClip&) = delete;
    MaskedBlitClip& operator=(const MaskedBlitClip&) = delete;
    ~MaskedBlitClip();

  private:
    RECT outer_;
    bool hadOuter_;
};
// A monochrome source drawn in two colours: 0 bits in the text colour, 1 bits in the background.
void blitMonoBitmap(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height,
                    COLORREF background, COLORREF text);
// The 1 bits of a monochrome source in the colour; the rest of the destination is kept.
void blitMonoTransparent(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height,
                         COLORREF colour);
// From gDrawDC into the bitmap (the reverse direction).
void blitBitmapViaDC(HBITMAP bitmap, int x, int y, int width, int height, int sourceX, int sourceY);
void blitBitmapToBitmap(HBITMAP target, int x, int y, int width, int height, HBITMAP source, int sourceX,
                        int sourceY);
void fillRectColor(int x, int y, int width, int height, COLORREF colour);
// Tiles the rectangle with the kWindowBackgroundTile square top-left corner of "winback2.ktq" when which is
// not 0, else of "WINBACK.KTQ"; the last column and row of tiles are cut to what is left.
void fillRectTiled(int x, int y, int width, int height, int which);

// Fonts: a LOGFONT of the height, SHIFTJIS_CHARSET, OUT_TT_PRECIS, FIXED_PITCH | FF_MODERN and the
// face (empty for the fixed font, so the fixed-pitch Gothic is chosen).
HFONT createTextFont(int height, const char* faceName);
HFONT createFixedFont(int height);

// Text on gDrawDC: begin selects the font and sets the colour and a transparent background,
// keeping what was there; end puts it back.
void beginTextDraw(COLORREF colour, HFONT font);
void outTextAt(int x, int y, const char* text);
void endTextDraw();
