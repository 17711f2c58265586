/*
 * Converts between an IconPicture and the bytes of a single-image .ico or .cur file. writeIconFile
 * lays out the six-byte directory, one sixteen-byte entry and a 32-bit bitmap followed by its
 * one-bit mask, with rows stored bottom-up. readIconFile walks the same layout in reverse, reading
 * only the first entry. It checks each offset and size against the span before reading those
 * bytes, and it accepts 1, 4, 8, 24 and 32-bit images. Both read and write multi-byte fields with
 * the little-endian helpers.
 */
#include "platform/gdi/icon_file.h"

#include "platform/sys/little_endian.h"

namespace platform {

namespace {

// Sizes in bytes of the directory header (reserved word, kind, image count), of one directory
// entry and of the bitmap information header.
constexpr std::size_t kDirSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoSize = 40;
constexpr int kMaxSide = 256;

using le::put16;
using le::put32;
std::uint32_t get16(std::span<const std::uint8_t> b, std::size_t at) {
    return le::get16(b.data() + at);
}
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    return le::get32(b.data() + at);
}

// Bytes in one row, padded to a multiple of four: width 10 at 1 bit gives (10 + 31) / 32 * 4 = 4,
// and at 32 bits gives 40.
std::size_t rowBytes(int width, int bits) {
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

} // namespace

std::vector<std::uint8_t> writeIconFile(IconFileKind kind, const IconPicture& p) {
    if (p.width < 1 || p.width > kMaxSide || p.height < 1 || p.height > kMaxSide ||
        p.argb.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        return {};
    const std::size_t colourBytes = rowBytes(p.width, 32) * static_cast<std::size_t>(p.height);
    const std::size_t maskStride = rowBytes(p.width, 1);
    const std::size_t maskBytes = maskStride * static_cast<std::size_t>(p.height);
    // The entry's size field covers the information header, the colour rows and the mask; no
    // colour table is written.
    const auto imageSize = static_cast<std::uint32_t>(kInfoSize + colourBytes + maskBytes);

    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(kind));
    put16(out, 1);
    out.push_back(static_cast<std::uint8_t>(p.width & 0xFF)); // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(p.height & 0xFF));
    out.push_back(0); // no colour table
    out.push_back(0);
    if (kind == IconFileKind::Cursor) {
        put16(out, static_cast<std::uint32_t>(p.hotX));
        put16(out, static_cast<std::uint32_t>(p.hotY));
    } else {
        put16(out, 1);  // planes
        put16(out, 32); // bits a pixel
    }
    put32(out, imageSize);
    // The image starts straight after the directory and its single entry, at byte 22.
    put32(out, static_cast<std::uint32_t>(kDirSize + kEntrySize));

    // The image's own header counts the colour picture and the mask as one bitmap twice as high.
    put32(out, kInfoSize);
    put32(out, static_cast<std::uint32_t>(p.width));
    put32(out, static_cast<std::uint32_t>(2 * p.height));
    put16(out, 1);
    put16(out, 32);
    // Compression 0 (uncompressed), then the image size; the four zeros fill the resolution pair
    // and the used and important colour counts.
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(colourBytes + maskBytes));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // Rows go bottom-up, and each 0xAARRGGBB pixel is written low byte first, giving blue, green,
    // red, alpha.
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.at(x, y);
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
            out.push_back(static_cast<std::uint8_t>(c >> 24));
        }
    }
    // A mask bit of 1 marks a pixel with alpha 0, most significant bit first: x = 9 sets 0x40 in
    // the row's second byte.
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < p.width; ++x) {
            if ((p.at(x, y) >> 24) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::optional<IconPicture> readIconFile(std::span<const std::uint8_t> bytes, IconFileKind kind) {
    // Only the first directory entry is read, however many the count says.
    if (bytes.size() < kDirSize + kEntrySize) return std::nullopt;
    if (get16(bytes, 0) != 0 || get16(bytes, 2) != static_cast<std::uint32_t>(kind) || get16(bytes, 4) == 0)
        return std::nullopt;
    const std::size_t entry = kDirSize;
    const std::uint32_t size = get32(bytes, entry + 8);
    const std::uint32_t offset = get32(bytes, entry + 12);
    // Offset is checked against the total and then size against what remains, so the two are never
    // added and cannot overflow; the image must at least hold an information header.
    if (offset > bytes.size() || size > bytes.size() - offset || size < kInfoSize) return std::nullopt;
    const auto image = bytes.subspan(offset, size);

    const std::uint32_t headerSize = get32(image, 0);
    const auto width = static_cast<std::int32_t>(get32(image, 4));
    const auto doubleHeight = static_cast<std::int32_t>(get32(image, 8));
    const std::uint32_t planes = get16(image, 12);
    const auto bits = static_cast<int>(get16(image, 14));
    const std::uint32_t compression = get32(image, 16);
    // The used-colours field, where 0 means a full table for indexed images.
    std::uint32_t colours = get32(image, 32);
    if (headerSize < kInfoSize || headerSize > size || planes != 1 || compression != 0) return std::nullopt;
    if (width < 1 || width > kMaxSide || doubleHeight < 2 || doubleHeight > 2 * kMaxSide ||
        doubleHeight % 2 != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const int height = doubleHeight / 2;
    // Images of 24 or 32 bits have no table, so any nonzero colour count rejects them; 8 bits
    // allows up to 256 entries.
    const std::uint32_t tableMax = bits <= 8 ? (1u << bits) : 0;
    if (colours == 0) colours = tableMax;
    if (colours > tableMax) return std::nullopt;

    const std::size_t tableAt = headerSize;
    const std::size_t colourAt = tableAt + 4 * static_cast<std::size_t>(colours);
    const std::size_t colourStride = rowBytes(width, bits);
    const std::size_t maskStride = rowBytes(width, 1);
    const std::size_t maskAt = colourAt + colourStride * static_cast<std::size_t>(height);
    // One check covers the table, the colour rows and the mask; with both sides at most 256 and at
    // most 256 table entries, the sum cannot overflow.
    if (maskAt + maskStride * static_cast<std::size_t>(height) > image.size()) return std::nullopt;

    IconPicture p;
    p.width = width;
    p.height = height;
    if (kind == IconFileKind::Cursor) {
        p.hotX = static_cast<int>(get16(bytes, entry + 4));
        p.hotY = static_cast<int>(get16(bytes, entry + 6));
        // The hot spot fields are unsigned 16-bit values, so only the upper bound needs checking.
        if (p.hotX >= width || p.hotY >= height) return std::nullopt;
    } else {
        p.hotX = width / 2;
        p.hotY = height / 2;
    }
    p.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // File rows are bottom-up, so picture row y comes from file row height - 1 - y.
        const std::size_t row = colourAt + colourStride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = 0;
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x * bits);
                // Pixels are packed from the high bits. At 4 bits, x = 3 is bit 12, which is in
                // byte 1 with shift 8 - 4 - 4 = 0, so the pixel is the low nibble.
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                const std::uint32_t index = (image[row + bit / 8] >> shift) & ((1u << bits) - 1);
                // An index past the table leaves the pixel 0. Table entries lose their reserved
                // byte, leaving 0x00RRGGBB.
                if (index < colours) c = get32(image, tableAt + 4 * index) & 0xFFFFFF;
            } else {
                const std::size_t at = row + static_cast<std::size_t>(x * bits / 8);
                c = static_cast<std::uint32_t>(image[at] | (image[at + 1] << 8) | (image[at + 2] << 16));
                if (bits == 32) {
                    c |= static_cast<std::uint32_t>(image[at + 3]) << 24;
                    // One nonzero alpha byte anywhere makes the whole picture's alpha count as
                    // real.
                    anyAlpha = anyAlpha || image[at + 3] != 0;
                }
            }
            p.argb[static_cast<std::size_t>(y * width + x)] = c;
        }
    }
    // Pictures without alpha take their transparency from the mask.
    for (int y = 0; y < height; ++y) {
        const std::size_t row = maskAt + maskStride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            auto& c = p.argb[static_cast<std::size_t>(y * width + x)];
            // A set mask bit always clears alpha. A clear bit sets full opacity only when the
            // colour data carried no alpha; otherwise the stored alpha stays.
            const bool clear = (image[row + static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
            if (clear)
                c &= 0xFFFFFF;
            else if (!anyAlpha)
                c |= 0xFF000000;
        }
    }
    return p;
}

} // namespace platform
