/*
 * Reads BMP images, from a data file or from memory, into packed DIBs, checking every header field
 * before allocating anything. createDDBfromDIB turns a packed DIB into a device bitmap under the
 * game palette. The two window backgrounds are loaded with their file images, and those images
 * later yield tiled sheets on first use. The blit helpers draw onto gDrawDC through memory DCs
 * reused from a spare pool, with an optional clip that affects only blitMasked. beginTextDraw
 * saves the drawing DC's font, colour and background mode, and endTextDraw restores them, so the
 * two must be called in pairs.
 */
#include "shell/bitmap_files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "platform/sys/little_endian.h"
#include "platform/win/window.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/state_resets.h"

namespace {

// The 12-byte core header; the only other size accepted is the 40-byte info header.
constexpr std::uint32_t kCoreHeaderSize = 12;

constexpr auto le16 = platform::le::get16;
constexpr auto le32 = platform::le::get32;
using platform::le::put16;
using platform::le::put32;

// Where the image's bytes come from: a data file or memory. Reads are all-or-nothing.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::int64_t position() = 0;
    virtual std::int64_t size() = 0;
    virtual void seek(std::int64_t position) = 0;
    virtual bool read(void* buffer, std::uint32_t count) = 0;
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::int64_t position() override { return static_cast<std::int64_t>(at_); }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
    // Nothing clamps the position; a position past the end makes the next non-empty read fail
    // through the check in read.
    void seek(std::int64_t position) override { at_ = static_cast<std::size_t>(position); }
    bool read(void* buffer, std::uint32_t count) override {
        if (count == 0) return true;
        // at_ is compared first so that the subtraction cannot wrap; with size 10, at_ 8 and count
        // 4, two bytes remain, the read fails and at_ stays put.
        if (at_ > bytes_.size() || bytes_.size() - at_ < count) return false;
        std::memcpy(buffer, bytes_.data() + at_, count);
        at_ += count;
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

class FileSource final : public ByteSource {
  public:
    explicit FileSource(HANDLE file) : file_(file) {
        // Records the current position and takes the size by seeking to the end, then returns, so
        // reading begins where the caller left the file.
        start_ = seekDataFile(file_, 0, 1);
        size_ = seekDataFile(file_, 0, 2);
        seekDataFile(file_, static_cast<LONG>(start_), 0);
    }
    std::int64_t position() override { return seekDataFile(file_, 0, 1); }
    std::int64_t size() override { return size_; }
    void seek(std::int64_t position) override { seekDataFile(file_, static_cast<LONG>(position), 0); }
    bool read(void* buffer, std::uint32_t count) override {
        if (count == 0) return true;
        // A short read counts as a failure.
        return readDataFile(file_, buffer, count) == count;
    }

  private:
    HANDLE file_;
    std::int64_t start_ = 0;
    std::int64_t size_ = 0;
};

// The image at the source's position, checked field by field before anything is allocated.
DIBError readImage(ByteSource& in, PackedDIBPtr& out) {
    // Cleared first, so every error return leaves out null.
    out.reset();
    const std::int64_t start = in.position();
    const std::int64_t fileSize = in.size();
    auto available = [&] { return fileSize - in.position(); };

    std::uint8_t fileHeader[kBmpFileHeaderSize];
    std::uint32_t bitsOffset = 0;
    // The 14-byte "BM" file header is optional: when it is absent or short, the source rewinds and
    // the data is read as a packed DIB, with bitsOffset 0 meaning the bits follow the colour
    // table.
    if (available() >= static_cast<std::int64_t>(kBmpFileHeaderSize) &&
        in.read(fileHeader, kBmpFileHeaderSize) && fileHeader[0] == 'B' && fileHeader[1] == 'M') {
        // The offset counts from the start of the file header, that is from start.
        bitsOffset = le32(fileHeader + 10);
    } else {
        in.seek(start);
    }

    std::uint8_t raw[kBmpInfoHeaderSize] = {};
    // The first four bytes give the header's size, which decides how much more to read; raw has
    // room for the 40-byte header.
    if (!in.read(raw, 4)) return DIBError::Truncated;
    const std::uint32_t headerSize = le32(raw);
    if (headerSize != kCoreHeaderSize && headerSize != kBmpInfoHeaderSize) return DIBError::BadHeaderSize;
    if (!in.read(raw + 4, headerSize - 4)) return DIBError::Truncated;

    BITMAPINFOHEADER h{};
    h.biSize = kBmpInfoHeaderSize;
    // The core header's 16-bit fields are widened into an info header, so everything after this
    // handles one layout; compression stays 0, which is BI_RGB.
    if (headerSize == kCoreHeaderSize) {
        h.biWidth = le16(raw + 4);
        h.biHeight = le16(raw + 6);
        h.biPlanes = le16(raw + 8);
        h.biBitCount = le16(raw + 10);
    } else {
        h.biWidth = static_cast<LONG>(le32(raw + 4));
        h.biHeight = static_cast<LONG>(le32(raw + 8));
        h.biPlanes = le16(raw + 12);
        h.biBitCount = le16(raw + 14);
        h.biCompression = le32(raw + 16);
        h.biSizeImage = le32(raw + 20);
        h.biXPelsPerMeter = static_cast<LONG>(le32(raw + 24));
        h.biYPelsPerMeter = static_cast<LONG>(le32(raw + 28));
        h.biClrUsed = le32(raw + 32);
        h.biClrImportant = le32(raw + 36);
    }
    if (h.biPlanes != 1) return DIBError::BadPlanes;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24)
        return DIBError::BadBitCount;
    if (h.biCompression != BI_RGB) return DIBError::Compressed;
    // Negative heights, meaning top-down images, are rejected here; the side limits apply before
    // the product, which is computed in 64 bits.
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > platform::kMaxBitmapSide ||
        h.biHeight > platform::kMaxBitmapSide ||
        static_cast<long long>(h.biWidth) * h.biHeight > platform::kMaxBitmapPixels)
        return DIBError::BadSize;
    // 24-bit images may still carry a colour table of up to 256 entries.
    const std::uint32_t maxColours = h.biBitCount <= 8 ? (1u << h.biBitCount) : 256u;
    if (h.biClrUsed > maxColours) return DIBError::BadColourCount;

    const std::uint32_t imageSize = dibImageSize(h.biWidth, h.biHeight, h.biBitCount);
    // A stated image size smaller than the rows need cannot hold the picture.
    if (h.biSizeImage != 0 && h.biSizeImage < imageSize) return DIBError::BitsOutsideFile;
    // Replaced by the computed size, so the output buffer and the final read rely on the rows
    // alone.
    h.biSizeImage = imageSize;
    // A nonzero biClrUsed wins; otherwise an 8-bit image gets 256 entries, which is 1024 bytes
    // here or 768 in a core table, and a 24-bit image gets none.
    const std::uint32_t colourCount = dibColourCount(h);
    h.biClrUsed = colourCount;

    // Core tables hold three-byte triples, info tables four-byte quads.
    const std::uint32_t entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(colourCount) * entrySize);
    if (!in.read(table.data(), static_cast<std::uint32_t>(table.size()))) return DIBError::Truncated;

    if (bitsOffset != 0) {
        // The 14-byte file header is included because bitsOffset counts from the file's start; 40
        // header bytes and 256 quads give 1078, and any smaller offset is rejected.
        const std::int64_t headersEnd =
            static_cast<std::int64_t>(kBmpFileHeaderSize) + headerSize + table.size();
        if (bitsOffset < headersEnd) return DIBError::BadBitsOffset;
        if (start + bitsOffset > fileSize) return DIBError::BitsOutsideFile;
        in.seek(start + bitsOffset);
    }
    // Also covers images without a file header, whose bits must follow the table directly.
    if (available() < static_cast<std::int64_t>(imageSize)) return DIBError::BitsOutsideFile;

    auto dib = std::make_unique<PackedDIB>();
    // The output always has a 40-byte header and four-byte entries, so core triples are widened
    // with a zero fourth byte.
    dib->bytes.resize(kBmpInfoHeaderSize + static_cast<std::size_t>(colourCount) * 4 + imageSize);
    std::memcpy(dib->bytes.data(), &h, sizeof h);
    std::uint8_t* colours = dib->bytes.data() + kBmpInfoHeaderSize;
    for (std::uint32_t i = 0; i < colourCount; ++i) {
        const std::uint8_t* entry = table.data() + static_cast<std::size_t>(i) * entrySize;
        colours[4 * i] = entry[0];
        colours[4 * i + 1] = entry[1];
        colours[4 * i + 2] = entry[2];
        colours[4 * i + 3] = 0;
    }
    if (!in.read(dib->bits(), imageSize)) return DIBError::BitsOutsideFile;
    out = std::move(dib);
    return DIBError::None;
}

// Set only by loadDIBFile; readDIB returns its error without touching this.
DIBError gLastDIBError = DIBError::None;

HBITMAP gWinBack = nullptr;
HBITMAP gWinBack2 = nullptr;

// Each background's file image, kept to make its tiled sheet, and the sheet once made: the
// top-left tile repeated over kTiledWidth x kTiledHeight in the file's own format and colours, so
// that one blit of the sheet draws what a blit of each tile would.
constexpr int kTiledWidth = 1024;
// Four tiles tall and 1024 pixels wide, so one sheet blit covers many tiles.
constexpr int kTiledHeight = 4 * kWindowBackgroundTile;
std::array<PackedDIBPtr, 2> gWinBackImages;
// Built by backgroundSheet; each file image is dropped once its sheet has been tried.
std::array<HBITMAP, 2> gWinBackSheets{};

// What beginTextDraw replaced on gDrawDC.
HGDIOBJ gTextOldFont = nullptr;
COLORREF gTextOldColour = 0;
// Zero means nothing is saved, and endTextDraw then leaves the background mode alone.
int gTextOldBkMode = 0;

// Memory DCs for source bitmaps, kept between blits: making and deleting one for each tile of a map
// repaint cost more than many of the blits. A DC is kept with nothing of the caller's selected.
std::vector<HDC> gSpareSourceDCs;

// Runs at the handles stage: deletes the pooled DCs and the backgrounds and forgets the saved text
// state.
const StateReset kStateReset(ResetStage::Handles, [] {
    for (HDC dc : gSpareSourceDCs)
        DeleteDC(dc);
    gSpareSourceDCs.clear();
    freeWindowBackgrounds();
    gLastDIBError = DIBError::None;
    gTextOldFont = nullptr;
    gTextOldColour = 0;
    gTextOldBkMode = 0;
});

// A memory DC (memory DCs do not depend on the DC they are made for) from the spares or made.
HDC takeSourceDC() {
    // The pool only grows with DCs made while every spare is in use, so nested SourceDCs each get
    // their own.
    if (gSpareSourceDCs.empty()) return CreateCompatibleDC(gDrawDC);
    HDC dc = gSpareSourceDCs.back();
    gSpareSourceDCs.pop_back();
    return dc;
}

// A memory DC for a source bitmap; puts back what it replaced and returns to the spares.
class SourceDC {
  public:
    // old_ is null when the bitmap could not be selected, and operator bool then reports false.
    explicit SourceDC(HBITMAP bitmap) : dc_(takeSourceDC()), old_(SelectObject(dc_, bitmap)) {}
    ~SourceDC() {
        if (old_) SelectObject(dc_, old_);
        // The DC returns to the spares even after a failed selection, since nothing of the
        // caller's is left in it.
        if (dc_ != nullptr) gSpareSourceDCs.push_back(dc_);
    }
    SourceDC(const SourceDC&) = delete;
    SourceDC& operator=(const SourceDC&) = delete;
    HDC dc() const { return dc_; }
    explicit operator bool() const { return old_ != nullptr; }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// A monochrome bitmap of the size in a memory DC.
class MaskDC {
  public:
    MaskDC(int width, int height)
        : bitmap_(CreateBitmap(std::max(width, 1), std::max(height, 1), 1, 1, nullptr)), source_(bitmap_) {}
    ~MaskDC() = default;
    HDC dc() const { return source_.dc(); }
    // The bitmap goes once the DC has let go of it.
    struct Deleter {
        HBITMAP bitmap;
        ~Deleter() { DeleteObject(bitmap); }
    };

  private:
    HBITMAP bitmap_;
    // Declared between bitmap_ and source_ so it is destroyed after source_ has put the bitmap out
    // of the DC and returned the DC to the pool.
    Deleter deleter_{bitmap_};
    SourceDC source_;
};

// Sets gDrawDC's text and background colours for one blit and puts them back.
class DrawColours {
  public:
    DrawColours(COLORREF text, COLORREF background)
        : text_(SetTextColor(gDrawDC, text)), background_(SetBkColor(gDrawDC, background)) {}
    ~DrawColours() {
        SetTextColor(gDrawDC, text_);
        SetBkColor(gDrawDC, background_);
    }
    DrawColours(const DrawColours&) = delete;
    DrawColours& operator=(const DrawColours&) = delete;

  private:
    COLORREF text_;
    COLORREF background_;
};

} // namespace

std::span<const RGBQUAD> PackedDIB::colours() const {
    return std::span<const RGBQUAD>(reinterpret_cast<const RGBQUAD*>(bytes.data() + header().biSize),
                                    dibColourCount(header()));
}

std::uint32_t PackedDIB::bitsOffset() const {
    // For an 8-bit image with 256 colours this is 40 + 1024 = 1064.
    return header().biSize + dibColourCount(header()) * 4;
}

std::uint32_t dibColourCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0) return header.biClrUsed;
    switch (header.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::uint32_t dibImageSize(std::int32_t width, std::int32_t height, int bitCount) {
    // The absolute height is used, so a top-down image needs the same bytes as a bottom-up one.
    return platform::dibStride(width, bitCount) * static_cast<std::uint32_t>(height < 0 ? -height : height);
}

const char* dibErrorText(DIBError error) {
    switch (error) {
    case DIBError::None:
        return "no error";
    case DIBError::Truncated:
        return "the file ends inside the bitmap headers or colour table";
    case DIBError::BadHeaderSize:
        return "the bitmap header is neither 12 nor 40 bytes";
    case DIBError::BadPlanes:
        return "the bitmap has more than one plane";
    case DIBError::BadBitCount:
        return "the bitmap is not 1, 4, 8 or 24 bits a pixel";
    case DIBError::Compressed:
        return "the bitmap is compressed";
    case DIBError::BadSize:
        return "the bitmap's width or height is out of range";
    case DIBError::BadColourCount:
        return "the bitmap has more colours than its bit count allows";
    case DIBError::BadBitsOffset:
        return "the bitmap's bits offset points into its headers";
    case DIBError::BitsOutsideFile:
        return "the bitmap's pixel data reaches past the end of the file";
    }
    return "unknown error";
}

DIBError readDIB(std::span<const std::uint8_t> bytes, PackedDIBPtr& out) {
    MemorySource source(bytes);
    return readImage(source, out);
}

PackedDIBPtr loadDIBFile(HANDLE file) {
    FileSource source(file);
    PackedDIBPtr dib;
    gLastDIBError = readImage(source, dib);
    return dib;
}

DIBError lastDIBError() {
    return gLastDIBError;
}

PackedDIBPtr makePackedDIB(std::int32_t width, std::int32_t height, int bitCount,
                           std::span<const RGBQUAD> colours, std::span<const std::uint8_t> bits) {
    BITMAPINFOHEADER h{};
    h.biSize = kBmpInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biSizeImage = dibImageSize(width, height, bitCount);
    h.biClrUsed = static_cast<DWORD>(colours.size());
    auto dib = std::make_unique<PackedDIB>();
    // resize zero-fills, so bits shorter than the image leave the rest black, and longer bits are
    // cut at biSizeImage.
    dib->bytes.resize(kBmpInfoHeaderSize + colours.size() * 4 + h.biSizeImage);
    std::memcpy(dib->bytes.data(), &h, sizeof h);
    if (!colours.empty())
        std::memcpy(dib->bytes.data() + kBmpInfoHeaderSize, colours.data(), colours.size() * 4);
    if (!bits.empty())
        std::memcpy(dib->bits(), bits.data(), std::min<std::size_t>(bits.size(), h.biSizeImage));
    return dib;
}

HBITMAP createDDBfromDIB(const PackedDIB* dib, UINT usage) {
    if (!dib) return nullptr;
    HDC screen = GetDC(nullptr);
    HPALETTE old = nullptr;
    if (gPalette) {
        // The game palette is realised on the screen DC so that the DIB's colours map through it;
        // the old palette goes back before the DC is released.
        old = SelectPalette(screen, gPalette, FALSE);
        RealizePalette(screen);
    }
    HBITMAP bitmap = CreateDIBitmap(screen, &dib->header(), CBM_INIT, dib->bits(), dib->info(), usage);
    if (old) SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    // Failure ends the game, so a non-null dib always yields a bitmap.
    if (!bitmap) abortGameOnError();
    return bitmap;
}

namespace {

// The data file's image; null, with the error shown, when it is no bitmap.
PackedDIBPtr loadImageFile(const char* name) {
    HANDLE file = INVALID_HANDLE_VALUE;
    // Only a quiet open comes back without a file (the disk box otherwise retries or ends the game).
    if (openDataFile(&file, name, 0) != 1) {
        reportUnopenedDataFile(name);
        return nullptr;
    }
    // A file that differs from its manifest line was named as it opened: it is not named again.
    if (dataFileDamaged(name)) {
        (void)closeDataFile(file); // opened for reading: its close cannot fail
        return nullptr;
    }
    PackedDIBPtr dib = loadDIBFile(file);
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    if (!dib) {
        // lastDIBError holds the error that loadDIBFile has just stored.
        reportDataFileError(name, std::string(sj("ビットマップが壊れています (")) +
                                      dibErrorText(lastDIBError()) + ")");
    }
    return dib;
}

} // namespace

HBITMAP loadBitmapFile(const char* name) {
    PackedDIBPtr dib = loadImageFile(name);
    return dib ? createDDBfromDIB(dib.get(), DIB_RGB_COLORS) : nullptr;
}

HBITMAP createPalBitmap(HDC dc, int width, int height, const BITMAPINFOHEADER* header, const RGBQUAD* colours,
                        const void* bits) {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info{};
    if (header) {
        info.h = *header;
    } else {
        info.h.biSize = kBmpInfoHeaderSize;
        info.h.biWidth = width;
        info.h.biHeight = height;
        info.h.biPlanes = 1;
        info.h.biBitCount = 8;
    }
    if (colours) {
        // Exactly 256 entries are read from colours.
        std::copy_n(colours, 256, info.colours);
    } else {
        PALETTEENTRY system[256] = {};
        GetSystemPaletteEntries(dc, 0, 256, system);
        for (int i = 0; i < 256; ++i)
            info.colours[i] = {system[i].peBlue, system[i].peGreen, system[i].peRed, 0};
    }
    // Without bits the bitmap starts all zero, as a new bitmap does.
    return CreateDIBitmap(dc, &info.h, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(&info),
                          DIB_RGB_COLORS);
}

HBITMAP createClientBitmap(HWND window, const RGBQUAD* colours) {
    RECT client{};
    if (!GetClientRect(window, &client)) return nullptr;
    return createWindowBitmap(window, client.right - client.left, client.bottom - client.top, colours);
}

HBITMAP createWindowBitmap(HWND window, int width, int height, const RGBQUAD* colours) {
    HDC dc = GetDC(window);
    if (!dc) return nullptr;
    HBITMAP bitmap = createPalBitmap(dc, width, height, nullptr, colours, nullptr);
    ReleaseDC(window, dc);
    return bitmap;
}

namespace {

// The background's bitmap, its file image kept in image.
HBITMAP loadBackground(const char* name, PackedDIBPtr& image) {
    image = loadImageFile(name);
    return image ? createDDBfromDIB(image.get(), DIB_RGB_COLORS) : nullptr;
}

// The image's top-left tile repeated over the sheet; null when the image is smaller than a tile.
PackedDIBPtr tiledImage(const PackedDIB& image) {
    constexpr int kTile = kWindowBackgroundTile;
    const BITMAPINFOHEADER& h = image.header();
    const int bits = h.biBitCount;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // A tile must be a whole number of bytes wide, because rows are copied tile by tile with
    // memcpy.
    if (h.biWidth < kTile || height < kTile || (kTile * bits) % 8 != 0) return nullptr;
    PackedDIBPtr sheet = makePackedDIB(kTiledWidth, kTiledHeight, bits, image.colours(), {});
    // from and to are the source's and the sheet's row strides.
    const std::size_t from = dibImageSize(h.biWidth, 1, bits);
    const std::size_t to = dibImageSize(kTiledWidth, 1, bits);
    const auto tileBytes = static_cast<std::size_t>(kTile * bits / 8);
    const auto rowBytes = static_cast<std::size_t>(kTiledWidth * bits / 8);
    // Rows counted from the top; a DIB of positive height keeps its rows bottom up.
    for (int y = 0; y < kTiledHeight; ++y) {
        const int sy = y % kTile;
        const std::uint8_t* in =
            image.bits() + from * static_cast<std::size_t>(h.biHeight > 0 ? height - 1 - sy : sy);
        std::uint8_t* out = sheet->bits() + to * static_cast<std::size_t>(kTiledHeight - 1 - y);
        for (std::size_t x = 0; x < rowBytes; x += tileBytes)
            std::memcpy(out + x, in, tileBytes);
    }
    return sheet;
}

// The background's sheet, made on first use; null when there is none.
HBITMAP backgroundSheet(int which) {
    const auto n = static_cast<std::size_t>(which ? 1 : 0);
    // A tiling that fails still drops the image, so later calls do not retry it and fillRectTiled
    // falls back to tile-by-tile blits.
    if (gWinBackSheets[n] == nullptr && gWinBackImages[n] != nullptr) {
        if (PackedDIBPtr sheet = tiledImage(*gWinBackImages[n]))
            gWinBackSheets[n] = createDDBfromDIB(sheet.get(), DIB_RGB_COLORS);
        gWinBackImages[n].reset();
    }
    return gWinBackSheets[n];
}

} // namespace

int loadWindowBackgrounds() {
    // Freed first, so a reload replaces the old bitmaps; the result is 1 only when both files
    // loaded.
    freeWindowBackgrounds();
    gWinBack = loadBackground("WINBACK.KTQ", gWinBackImages[0]);
    gWinBack2 = loadBackground("winback2.ktq", gWinBackImages[1]);
    return gWinBack && gWinBack2 ? 1 : 0;
}

int freeWindowBackgrounds() {
    // Clears the bitmaps and the sheets together, so a sheet never outlives its background.
    for (HBITMAP* pattern : {&gWinBack, &gWinBack2, &gWinBackSheets[0], &gWinBackSheets[1]}) {
        if (*pattern) DeleteObject(*pattern);
        *pattern = nullptr;
    }
    for (PackedDIBPtr& image : gWinBackImages)
        image.reset();
    return 1;
}

HBITMAP getWindowBackground(int which) {
    return which ? gWinBack2 : gWinBack;
}

PackedDIBPtr bitmapToPackedDIB(HBITMAP bitmap, int bitCount, HPALETTE palette) {
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HPALETTE old =
        SelectPalette(dc, palette ? palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(dc);

    // A bitCount of 0 keeps the bitmap's own depth; depths of 8 or fewer get a full table of
    // 2^bits entries, and higher depths get none.
    int bits = bitCount ? bitCount : bm.bmBitsPixel;
    std::uint32_t colourCount = bits <= 8 ? (1u << bits) : 0;
    std::uint32_t imageSize = dibImageSize(bm.bmWidth, bm.bmHeight, bits);
    auto dib = std::make_unique<PackedDIB>();
    dib->bytes.assign(kBmpInfoHeaderSize + colourCount * 4 + imageSize, 0);
    BITMAPINFOHEADER& h = dib->header();
    h.biSize = kBmpInfoHeaderSize;
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight),
                         dib->bytes.data() + kBmpInfoHeaderSize + colourCount * 4,
                         reinterpret_cast<BITMAPINFO*>(dib->bytes.data()), DIB_RGB_COLORS);
    // Set after the call so the header states the table size this buffer was laid out with.
    h.biClrUsed = colourCount;

    SelectPalette(dc, old, FALSE);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // The DCs are released before this check, so a partial copy leaks nothing and returns null.
    if (rows != bm.bmHeight) return nullptr;
    return dib;
}

std::vector<std::uint8_t> dibFileBytes(const PackedDIB& dib) {
    std::vector<std::uint8_t> out;
    out.reserve(kBmpFileHeaderSize + dib.bytes.size());
    out.push_back('B');
    out.push_back('M');
    // The file size adds 14 to the packed bytes, and the bits offset adds 14 to the packed one; 8
    // bits with 256 colours gives 1078.
    put32(out, static_cast<std::uint32_t>(dib.bytes.size() + kBmpFileHeaderSize));
    put16(out, 0);
    put16(out, 0);
    put32(out, kBmpFileHeaderSize + dib.bitsOffset());
    // The header is written field by field so the file stays little-endian whatever the host.
    const BITMAPINFOHEADER& h = dib.header();
    put32(out, h.biSize);
    put32(out, static_cast<std::uint32_t>(h.biWidth));
    put32(out, static_cast<std::uint32_t>(h.biHeight));
    put16(out, h.biPlanes);
    put16(out, h.biBitCount);
    put32(out, h.biCompression);
    put32(out, h.biSizeImage);
    put32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    put32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    put32(out, h.biClrUsed);
    put32(out, h.biClrImportant);
    // The colour table and bits follow, copied as they are after the 40 header bytes.
    out.insert(out.end(), dib.bytes.begin() + kBmpInfoHeaderSize, dib.bytes.end());
    return out;
}

int writeDIBFile(HANDLE file, const PackedDIB* dib) {
    // Null writes nothing and returns 0; otherwise the result is writeDataFile's.
    if (!dib) return 0;
    auto bytes = dibFileBytes(*dib);
    return writeDataFile(file, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void blitBitmap(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height) {
    SourceDC source(bitmap);
    // A bitmap that cannot be selected draws nothing.
    if (source) BitBlt(gDrawDC, x, y, width, height, source.dc(), sourceX, sourceY, SRCCOPY);
}

void drawBitmapAt(HBITMAP bitmap, int x, int y, int width, int height) {
    blitBitmap(x, y, bitmap, 0, 0, width, height);
}

namespace {
// The rectangle of the innermost MaskedBlitClip alive, if any.
RECT gMaskedClip{};
bool gMaskedClipOn = false;
} // namespace

// A nested clip is intersected with the enclosing one: {0, 0, 100, 100} inside {50, 50, 200, 200}
// gives {50, 50, 100, 100}. Clips must end in reverse order, as scopes do.
MaskedBlitClip::MaskedBlitClip(const RECT& area) : outer_(gMaskedClip), hadOuter_(gMaskedClipOn) {
    gMaskedClip = area;
    if (hadOuter_)
        gMaskedClip = RECT{std::max(area.left, outer_.left), std::max(area.top, outer_.top),
                           std::min(area.right, outer_.right), std::min(area.bottom, outer_.bottom)};
    gMaskedClipOn = true;
}

MaskedBlitClip::~MaskedBlitClip() {
    gMaskedClip = outer_;
    gMaskedClipOn = hadOuter_;
}

void blitMasked(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height) {
    if (!bitmap) return;
    if (gMaskedClipOn) {
        // The mask is made pixel for pixel from the source, so a part of the picture draws exactly
        // what the whole would there.
        const int left = std::max<int>(x, gMaskedClip.left);
        const int top = std::max<int>(y, gMaskedClip.top);
        const int right = std::min<int>(x + width, gMaskedClip.right);
        const int bottom = std::min<int>(y + height, gMaskedClip.bottom);
        if (left >= right || top >= bottom) return;
        // The source moves with the clipped edge; x 10 with clip left 30 gives left 30, sourceX +
        // 20 and 20 pixels less width.
        sourceX += left - x;
        sourceY += top - y;
        x = left;
        y = top;
        width = right - left;
        height = bottom - top;
    }
    SourceDC source(bitmap);
    if (!source) return;
    // Source pixels equal to palette black become 1 in the mask, so black is the transparent
    // colour, and ORing black in afterwards changes nothing.
    SetBkColor(source.dc(), PALETTERGB(0, 0, 0));
    // The mask's 1 bits must keep the destination and its 0 bits clear it, whatever colours the
    // last painter left on the drawing DC.
    DrawColours colours(RGB(0, 0, 0), RGB(255, 255, 255));
    // The same pixels in one pass where the surfaces allow it; the mask made and applied otherwise.
    if (platform::gdi::maskAndPaintBlit(gDrawDC, x, y, width, height, source.dc(), sourceX, sourceY)) return;
    MaskDC mask(width, height);
    // The fallback: make the mask, clear the visible pixels with AND, then OR the picture into
    // them.
    BitBlt(mask.dc(), 0, 0, width, height, source.dc(), sourceX, sourceY, SRCCOPY);
    BitBlt(gDrawDC, x, y, width, height, mask.dc(), 0, 0, SRCAND);
    BitBlt(gDrawDC, x, y, width, height, source.dc(), sourceX, sourceY, SRCPAINT);
}

void blitMonoBitmap(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height,
                    COLORREF background, COLORREF text) {
    SourceDC source(bitmap);
    if (!source) return;
    // For a monochrome source, 0 bits take the text colour and 1 bits the background colour.
    DrawColours colours(text, background);
    BitBlt(gDrawDC, x, y, width, height, source.dc(), sourceX, sourceY, SRCCOPY);
}

void blitMonoTransparent(int x, int y, HBITMAP bitmap, int sourceX, int sourceY, int width, int height,
                         COLORREF colour) {
    SourceDC source(bitmap);
    if (!source) return;
    MaskDC mask(width, height);
    // The mask is inverted, so the source's 1 bits clear the destination and its 0 bits keep it.
    BitBlt(mask.dc(), 0, 0, width, height, source.dc(), sourceX, sourceY, NOTSRCCOPY);
    {
        DrawColours colours(RGB(0, 0, 0), RGB(255, 255, 255));
        BitBlt(gDrawDC, x, y, width, height, mask.dc(), 0, 0, SRCAND);
    }
    // With text black, 0 bits OR in nothing and 1 bits OR colour into the cleared pixels.
    DrawColours colours(RGB(0, 0, 0), colour);
    BitBlt(gDrawDC, x, y, width, height, source.dc(), sourceX, sourceY, SRCPAINT);
}

void blitBitmapViaDC(HBITMAP bitmap, int x, int y, int width, int height, int sourceX, int sourceY) {
    SourceDC target(bitmap);
    // The reverse direction: copies from gDrawDC into the bitmap.
    if (target) BitBlt(target.dc(), x, y, width, height, gDrawDC, sourceX, sourceY, SRCCOPY);
}

void blitBitmapToBitmap(HBITMAP target, int x, int y, int width, int height, HBITMAP source, int sourceX,
                        int sourceY) {
    HDC screen = GetDC(nullptr);
    // Uses its own pair of DCs rather than the spares; it blits only when both selections
    // succeeded and puts back only what was replaced.
    HDC to = CreateCompatibleDC(screen);
    HDC from = CreateCompatibleDC(screen);
    HGDIOBJ oldTo = SelectObject(to, target);
    HGDIOBJ oldFrom = SelectObject(from, source);
    if (oldTo && oldFrom) BitBlt(to, x, y, width, height, from, sourceX, sourceY, SRCCOPY);
    if (oldFrom) SelectObject(from, oldFrom);
    if (oldTo) SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
}

void fillRectColor(int x, int y, int width, int height, COLORREF colour) {
    platform::gdi::fillSolidRect(gDrawDC, RECT{x, y, x + width, y + height}, colour);
}

void fillRectTiled(int x, int y, int width, int height, int which) {
    constexpr int kTile = kWindowBackgroundTile;
    HBITMAP pattern = getWindowBackground(which);
    if (!pattern || width <= 0 || height <= 0) return;
    if (HBITMAP sheet = backgroundSheet(which)) {
        SourceDC source(sheet);
        if (!source) return;
        // Each blit starts at the sheet's origin; a width of 2500 blits at x, x + 1024 and x +
        // 2048, with widths 1024, 1024 and 452.
        for (int top = y; top < y + height; top += kTiledHeight)
            for (int left = x; left < x + width; left += kTiledWidth)
                BitBlt(gDrawDC, left, top, std::min(kTiledWidth, x + width - left),
                       std::min(kTiledHeight, y + height - top), source.dc(), 0, 0, SRCCOPY);
        return;
    }
    SourceDC source(pattern);
    if (!source) return;
    auto row = [&](int top, int rowHeight) {
        int left = x;
        for (int i = 0; i < width / kTile; ++i, left += kTile)
            BitBlt(gDrawDC, left, top, kTile, rowHeight, source.dc(), 0, 0, SRCCOPY);
        // A remainder narrower than a tile takes the tile's left part; for example, 3 × kTile + 5
        // draws three tiles and then 5 columns.
        if (width % kTile) BitBlt(gDrawDC, left, top, width % kTile, rowHeight, source.dc(), 0, 0, SRCCOPY);
    };
    int top = y;
    for (int j = 0; j < height / kTile; ++j, top += kTile)
        row(top, kTile);
    if (height % kTile) row(top, height % kTile);
}

HFONT createTextFont(int height, const char* faceName) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    // At most LF_FACESIZE - 1 bytes, as cp932CutLength measures them, are copied, so the zeroed
    // last byte stays the terminator.
    if (faceName) std::memcpy(lf.lfFaceName, faceName, cp932CutLength(faceName, LF_FACESIZE - 1));
    return CreateFontIndirectA(&lf);
}

HFONT createFixedFont(int height) {
    // The empty face lets the font mapper choose by character set and pitch.
    return createTextFont(height, "");
}

void beginTextDraw(COLORREF colour, HFONT font) {
    // Nothing nests: a second call before endTextDraw overwrites the saved values.
    gTextOldFont = SelectObject(gDrawDC, font);
    gTextOldColour = SetTextColor(gDrawDC, colour);
    gTextOldBkMode = SetBkMode(gDrawDC, TRANSPARENT);
}

void outTextAt(int x, int y, const char* text) {
    if (text) TextOutA(gDrawDC, x, y, text, static_cast<int>(std::strlen(text)));
}

void endTextDraw() {
    if (gTextOldBkMode) SetBkMode(gDrawDC, gTextOldBkMode);
    SetTextColor(gDrawDC, gTextOldColour);
    if (gTextOldFont) SelectObject(gDrawDC, gTextOldFont);
    // Cleared so that a repeated endTextDraw does not reselect an old font or mode.
    gTextOldFont = nullptr;
    gTextOldBkMode = 0;
}
