/*
 * Encodes pictures as PNG through libpng. savePng writes a surface's colours as 8-bit RGB rows
 * into a ".part" file next to the target, flushes and closes it, then renames it onto the path,
 * and removes the temporary on any failure; saveBitmapPng and saveDCPng first look up the surface
 * behind a handle. encodeArgbPng checks that the pixel count matches the size, then writes RGBA
 * rows into a byte vector through a write callback. Both go through writePng, which asks a
 * callback for each row in turn and refills one reused row buffer.
 */
#include "platform/gdi/png_export.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include <png.h>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// When writing to bytes, libpng calls this for each piece of encoded output; the io pointer is the
// vector given to png_set_write_fn, so the pieces are appended in the order they come.
void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes go straight into the vector, so a flush has nothing to do.
void noFlush(png_structp) {}

// Writes a picture of 8-bit channels, one row at a time from fillRow(y, row), to the file or, when
// that is null, to the bytes. No time or text chunk is written, so equal pictures give equal bytes.
bool writePng(int width, int height, int colourType, int channels,
              const std::function<void(int, png_bytep)>& fillRow, std::FILE* file,
              std::vector<std::uint8_t>* bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // One row of width × channels bytes, reused for every row; it is made before setjmp, so after
    // a longjmp it is still destroyed on the ordinary return.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels));
    // libpng reports errors by longjmp; nothing with a destructor is made between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        // Both structs are freed here; the file stays open for its caller, and bytes already
        // appended stay in the vector, which encodeArgbPng then discards.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (file)
        png_init_io(png, file);
    else
        png_set_write_fn(png, bytes, appendToBytes, noFlush);
    // Eight bits a channel and no interlacing, so each row is passed to png_write_row once, top to
    // bottom.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fillRow(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writeSurfacePng(const Surface& surface, std::FILE* file) {
    auto fillRow = [&surface](int y, png_bytep row) {
        for (int x = 0; x < surface.width(); ++x) {
            Pixel32 c = surface.colourAt(x, y);
            // Red from bits 16 to 23, then green and blue: 0x00336699 gives 0x33, 0x66, 0x99.
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
        }
    };
    return writePng(surface.width(), surface.height(), PNG_COLOR_TYPE_RGB, 3, fillRow, file, nullptr);
}

} // namespace

bool savePng(const Surface& surface, const std::filesystem::path& path) {
    std::error_code ec;
    // A directory that cannot be made is not reported here; the fopen below then fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temporary = path;
    // For example "shot.png" is written as "shot.png.part" first.
    temporary += ".part";
    bool ok;
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
        if (!file) return false;
        ok = writeSurfacePng(surface, file.get());
        // A failed flush also counts as failure; the file is closed at the end of this block,
        // before any rename.
        ok = std::fflush(file.get()) == 0 && ok;
    }
    if (ok) std::filesystem::rename(temporary, path, ec);
    // The same error code reports a failed rename; the result of removing the temporary is not
    // checked.
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool saveBitmapPng(HBITMAP bitmap, const std::filesystem::path& path) {
    auto surface = bitmapSurface(bitmap);
    return surface && savePng(*surface, path);
}

std::vector<std::uint8_t> encodeArgbPng(int width, int height, std::span<const std::uint32_t> argb) {
    // For example width 2 and height 3 need exactly 6 pixels; a zero or negative size gives empty
    // bytes.
    if (width < 1 || height < 1 ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    auto fillRow = [&](int y, png_bytep row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)];
            png_bytep out = row + static_cast<std::size_t>(x) * 4;
            out[0] = static_cast<png_byte>(c >> 16);
            out[1] = static_cast<png_byte>(c >> 8);
            out[2] = static_cast<png_byte>(c);
            // Alpha from the top byte goes last, as RGBA order needs: 0x80FF0000 gives FF, 00, 00,
            // 80.
            out[3] = static_cast<png_byte>(c >> 24);
        }
    };
    std::vector<std::uint8_t> bytes;
    if (!writePng(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 4, fillRow, nullptr, &bytes)) return {};
    return bytes;
}

bool saveDCPng(HDC dc, const std::filesystem::path& path) {
    auto surface = dcSurface(dc);
    return surface && savePng(*surface, path);
}

} // namespace platform
