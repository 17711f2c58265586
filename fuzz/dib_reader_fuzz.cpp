// The BMP reader on arbitrary bytes: an image it accepts is consistent (header, colour table and
// bits all inside the packed block) and makes a device bitmap that can be drawn and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/gdi/gdi.h"
#include "shell/bitmap_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PackedDIBPtr dib;
    if (readDIB(std::span(data, size), dib) != DIBError::None) {
        if (dib) std::abort();
        return 0;
    }
    const BITMAPINFOHEADER& h = dib->header();
    if (h.biSize != 40 || h.biWidth <= 0 || h.biHeight <= 0) std::abort();
    if (dib->bitsOffset() + static_cast<std::size_t>(dibImageSize(h.biWidth, h.biHeight, h.biBitCount)) !=
        dib->bytes.size())
        std::abort();
    // Keep the pixel work small: the reader's limits allow pictures far larger than a fuzz run wants.
    if (static_cast<long long>(h.biWidth) * h.biHeight > 1 << 16) return 0;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &h, CBM_INIT, dib->bits(), dib->info(), DIB_RGB_COLORS);
    if (!bitmap) std::abort();
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    GetPixel(dc, h.biWidth - 1, h.biHeight - 1);
    SelectObject(dc, old);
    DeleteDC(dc);
    auto back = bitmapToPackedDIB(bitmap, 24, nullptr);
    if (!back) std::abort();
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return 0;
}
