#include "platform/gdi/blit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/device_context.h"

namespace platform::gdi {
namespace {

bool usesSource(std::uint8_t rop3) {
    return ((rop3 >> 2) ^ rop3) & 0x33;
}

// Turns a source surface's stored values into the destination surface's.
class SourceConverter {
  public:
    SourceConverter(const DeviceContext& destDC, const Surface& dest, const DeviceContext& srcDC,
                    const Surface& src)
        : dest_(dest), src_(src) {
        if (src.format() == PixelFormat::Mono1) {
            if (dest.format() == PixelFormat::Mono1) {
                mode_ = Mode::Identity;
            } else {
                mode_ = Mode::MonoToColour;
                monoValues_[0] = colourValue(destDC, dest, destDC.textColour);
                monoValues_[1] = colourValue(destDC, dest, destDC.bkColour);
            }
        } else if (dest.format() == PixelFormat::Mono1) {
            mode_ = Mode::ColourToMono;
            Pixel32 bk = resolveColour(srcDC, srcDC.bkColour);
            // On an indexed source the background colour first becomes its nearest table entry.
            if (src.format() == PixelFormat::Indexed8)
                bk = pixelFromQuad(src.colourTable()[static_cast<std::size_t>(src.valueForColour(bk))]);
            bkColour_ = bk;
        } else if (src.format() == PixelFormat::Indexed8) {
            if (dest.format() == PixelFormat::Indexed8) {
                auto a = src.colourTable();
                auto b = dest.colourTable();
                if (std::equal(a.begin(), a.end(), b.begin(), [](RGBQUAD x, RGBQUAD y) {
                        return x.rgbRed == y.rgbRed && x.rgbGreen == y.rgbGreen && x.rgbBlue == y.rgbBlue;
                    })) {
                    mode_ = Mode::Identity;
                } else {
                    mode_ = Mode::Table;
                    for (std::size_t i = 0; i < 256; ++i)
                        table_[i] = dest.valueForColour(pixelFromQuad(a[i]));
                }
            } else {
                mode_ = Mode::Table;
                for (std::size_t i = 0; i < 256; ++i)
                    table_[i] = pixelFromQuad(src.colourTable()[i]);
            }
        } else {
            mode_ = dest.format() == PixelFormat::Rgb32 ? Mode::Identity : Mode::Nearest;
        }
    }

    bool identity() const { return mode_ == Mode::Identity; }
    // The value of each index of an 8-bit source, when the conversion is a table.
    const std::array<std::uint32_t, 256>* table() const { return mode_ == Mode::Table ? &table_ : nullptr; }

    std::uint32_t operator()(int x, int y) {
        std::uint32_t v = src_.value(x, y);
        switch (mode_) {
        case Mode::Identity:
            return v;
        case Mode::MonoToColour:
            return monoValues_[v & 1];
        case Mode::ColourToMono:
            return src_.colourAt(x, y) == bkColour_ ? 1 : 0;
        case Mode::Table:
            return table_[v & 0xFF];
        case Mode::Nearest: {
            auto it = cache_.find(v);
            if (it != cache_.end()) return it->second;
            std::uint32_t index = dest_.valueForColour(v);
            cache_.emplace(v, index);
            return index;
        }
        }
        return v;
    }

  private:
    enum class Mode { Identity, MonoToColour, ColourToMono, Table, Nearest };
    const Surface& dest_;
    const Surface& src_;
    Mode mode_ = Mode::Identity;
    std::array<std::uint32_t, 2> monoValues_{};
    std::array<std::uint32_t, 256> table_{};
    Pixel32 bkColour_ = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> cache_;
};

std::uint32_t patternValue(const DeviceContext& dc, const Surface& dest) {
    if (!dc.brushObject || dc.brushObject->style == BS_NULL) return 0;
    return colourValue(dc, dest, dc.brushObject->colour);
}

// Where each destination column (row) takes its source column (row) from; -1 where the source
// has no pixel.
struct Mapping {
    int destLeft = 0;
    int destTop = 0;
    std::vector<int> columns;
    std::vector<int> rows;
};

std::vector<int> axisMap(int destStart, int destLength, int clipLow, int clipHigh, int srcStart,
                         int srcLength, bool mirror, int srcLimitLow, int srcLimitHigh, int& firstDest) {
    int lo = std::max(destStart, clipLow);
    int hi = std::min(destStart + destLength, clipHigh);
    firstDest = lo;
    std::vector<int> map;
    if (hi <= lo) return map;
    map.reserve(static_cast<std::size_t>(hi - lo));
    for (int d = lo; d < hi; ++d) {
        long long i = d - destStart;
        long long offset = (i * srcLength) / destLength;
        if (mirror) offset = srcLength - 1 - offset;
        long long s = srcStart + offset;
        map.push_back(s >= srcLimitLow && s < srcLimitHigh ? static_cast<int>(s) : -1);
    }
    return map;
}

BOOL transfer(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
              int sourceWidth, int sourceHeight, DWORD rop) {
    DeviceContext* destDC = findDC(dest);
    if (!destDC) return FALSE;
    DrawTarget dt = drawTarget(*destDC);
    if (!dt) return FALSE;
    auto rop3 = static_cast<std::uint8_t>((rop >> 16) & 0xFF);

    DeviceContext* srcDC = nullptr;
    DrawTarget st;
    if (usesSource(rop3)) {
        srcDC = findDC(source);
        if (!srcDC) return FALSE;
        st = drawTarget(*srcDC);
        if (!st) return FALSE;
    }

    bool mirrorX = (width < 0) != (sourceWidth < 0);
    bool mirrorY = (height < 0) != (sourceHeight < 0);
    int dx = (width < 0 ? x + width + 1 : x) + dt.originX;
    int dy = (height < 0 ? y + height + 1 : y) + dt.originY;
    int dw = std::abs(width);
    int dh = std::abs(height);
    int sx = (sourceWidth < 0 ? sourceX + sourceWidth + 1 : sourceX) + st.originX;
    int sy = (sourceHeight < 0 ? sourceY + sourceHeight + 1 : sourceY) + st.originY;
    int sw = std::abs(sourceWidth);
    int sh = std::abs(sourceHeight);
    if (dw == 0 || dh == 0 || (srcDC && (sw == 0 || sh == 0))) return TRUE;

    Mapping m;
    if (srcDC) {
        m.columns = axisMap(dx, dw, dt.clip.left, dt.clip.right, sx, sw, mirrorX, st.clip.left, st.clip.right,
                            m.destLeft);
        m.rows = axisMap(dy, dh, dt.clip.top, dt.clip.bottom, sy, sh, mirrorY, st.clip.top, st.clip.bottom,
                         m.destTop);
    } else {
        m.columns = axisMap(dx, dw, dt.clip.left, dt.clip.right, 0, dw, false, 0, dw, m.destLeft);
        m.rows = axisMap(dy, dh, dt.clip.top, dt.clip.bottom, 0, dh, false, 0, dh, m.destTop);
    }
    if (m.columns.empty() || m.rows.empty()) return TRUE;

    Surface& d = *dt.surface;
    std::uint32_t mask = d.valueMask();
    std::uint32_t p = patternValue(*destDC, d);

    if (!srcDC) {
        for (std::size_t r = 0; r < m.rows.size(); ++r) {
            int yy = m.destTop + static_cast<int>(r);
            for (std::size_t c = 0; c < m.columns.size(); ++c) {
                int xx = m.destLeft + static_cast<int>(c);
                d.setValue(xx, yy, applyRop3(rop3, p, 0, d.value(xx, yy)) & mask);
            }
        }
        return TRUE;
    }

    // Reading from a copy keeps overlapping blits within one surface correct.
    std::unique_ptr<Surface> copy;
    const Surface* s = st.surface;
    if (s == dt.surface) {
        copy = std::make_unique<Surface>(*s);
        s = copy.get();
    }
    SourceConverter convert(*destDC, d, *srcDC, *s);

    // A plain copy between surfaces of one format copies whole rows.
    const std::size_t count = m.columns.size();
    const int firstColumn = m.columns.front();
    if (rop3 == 0xCC && convert.identity() && s->format() == d.format() && d.format() != PixelFormat::Mono1 &&
        firstColumn >= 0 && m.columns.back() == firstColumn + static_cast<int>(count) - 1) {
        const std::size_t bytes = static_cast<std::size_t>(d.bitsPerPixel() / 8);
        for (std::size_t r = 0; r < m.rows.size(); ++r) {
            if (m.rows[r] < 0) continue;
            std::memcpy(d.row(m.destTop + static_cast<int>(r)) + static_cast<std::size_t>(m.destLeft) * bytes,
                        s->row(m.rows[r]) + static_cast<std::size_t>(firstColumn) * bytes, count * bytes);
        }
        return TRUE;
    }
    // Painting the 8-bit back buffer onto a 32-bit window goes through the colour table row by row.
    if (rop3 == 0xCC && convert.table() && d.format() == PixelFormat::Rgb32 && firstColumn >= 0 &&
        m.columns.back() == firstColumn + static_cast<int>(count) - 1) {
        const auto& table = *convert.table();
        for (std::size_t r = 0; r < m.rows.size(); ++r) {
            if (m.rows[r] < 0) continue;
            const std::uint8_t* from = s->row(m.rows[r]) + firstColumn;
            std::uint8_t* to =
                d.row(m.destTop + static_cast<int>(r)) + static_cast<std::size_t>(m.destLeft) * 4;
            for (std::size_t i = 0; i < count; ++i, to += 4) {
                std::uint32_t v = table[from[i]];
                to[0] = static_cast<std::uint8_t>(v);
                to[1] = static_cast<std::uint8_t>(v >> 8);
                to[2] = static_cast<std::uint8_t>(v >> 16);
                to[3] = 0;
            }
        }
        return TRUE;
    }

    for (std::size_t r = 0; r < m.rows.size(); ++r) {
        int srow = m.rows[r];
        if (srow < 0) continue;
        int yy = m.destTop + static_cast<int>(r);
        for (std::size_t c = 0; c < m.columns.size(); ++c) {
            int scol = m.columns[c];
            if (scol < 0) continue;
            int xx = m.destLeft + static_cast<int>(c);
            std::uint32_t sv = convert(scol, srow);
            d.setValue(xx, yy, applyRop3(rop3, p, sv, d.value(xx, yy)) & mask);
        }
    }
    return TRUE;
}

} // namespace
} // namespace platform::gdi

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    if (width <= 0 || height <= 0) return platform::gdi::findDC(dest) ? TRUE : FALSE;
    return platform::gdi::transfer(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return platform::gdi::transfer(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                                   sourceHeight, rop);
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
    if ((((rop >> 16) & 0xFF) >> 2 ^ ((rop >> 16) & 0xFF)) & 0x33) return FALSE; // needs a source
    return platform::gdi::transfer(dest, x, y, width, height, nullptr, 0, 0, width, height, rop);
}
