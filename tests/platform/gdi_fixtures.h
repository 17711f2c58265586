// Small drawing fixtures shared by the drawing tests: memory DCs on fresh bitmaps that clean up
// after themselves, and a small colour table.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace qorv::test {

// A table whose index i has a distinct colour; 0 black and 255 white as the game's palette has.
inline std::array<RGBQUAD, 256> rampTable() {
    std::array<RGBQUAD, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                          static_cast<BYTE>((i * 7) & 0xFF), 0};
    t[0] = {0, 0, 0, 0};
    t[255] = {255, 255, 255, 0};
    return t;
}

inline HBITMAP makeIndexedBitmap(int width, int height, const std::array<RGBQUAD, 256>& table) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    std::memcpy(info.data(), &h, sizeof h);
    std::memcpy(info.data() + sizeof h, table.data(), 256 * sizeof(RGBQUAD));
    return CreateDIBitmap(nullptr, &h, 0, nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                          DIB_RGB_COLORS);
}

// A memory DC with its own bitmap selected; both go when it does.
class MemoryDC {
  public:
    explicit MemoryDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)), bitmap_(bitmap) {
        old_ = SelectObject(dc_, bitmap_);
    }
    static MemoryDC indexed(int width, int height, const std::array<RGBQUAD, 256>& table = rampTable()) {
        return MemoryDC(makeIndexedBitmap(width, height, table));
    }
    static MemoryDC rgb(int width, int height) {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        return MemoryDC(bitmap);
    }
    static MemoryDC mono(int width, int height) {
        return MemoryDC(CreateBitmap(width, height, 1, 1, nullptr));
    }

    MemoryDC(MemoryDC&& other) noexcept : dc_(other.dc_), bitmap_(other.bitmap_), old_(other.old_) {
        other.dc_ = nullptr;
        other.bitmap_ = nullptr;
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    platform::Surface& surface() const { return *platform::bitmapSurface(bitmap_); }
    std::uint32_t at(int x, int y) const { return surface().value(x, y); }
    void fill(std::uint32_t v) const { surface().fill(v); }

    // The rows of the picture as text, one character a pixel: '#' where the value is ink, '.' else.
    std::vector<std::string> picture(std::uint32_t ink) const {
        std::vector<std::string> rows;
        for (int y = 0; y < surface().height(); ++y) {
            std::string row;
            for (int x = 0; x < surface().width(); ++x)
                row += at(x, y) == ink ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

} // namespace qorv::test
