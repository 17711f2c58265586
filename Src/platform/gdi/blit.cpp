#include "platform/gdi/blit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_rows.h"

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
                bk = src.colours()[static_cast<std::size_t>(src.valueForColour(bk))];
            bkColour_ = bk;
        } else if (src.format() == PixelFormat::Indexed8) {
            mode_ = Mode::Table;
            if (dest.format() == PixelFormat::Indexed8) {
                const Surface::IndexMap& map = dest.indexMapFrom(src);
                if (map.identical) mode_ = Mode::Identity;
                table_ = map.values.data();
            } else {
                table_ = src.colours().data();
            }
        } else {
            mode_ = dest.format() == PixelFormat::Rgb32 ? Mode::Identity : Mode::Nearest;
        }
    }

    // The same conversion a row at a time, where there is one: not from 32 bits to a colour table,
    // which searches colour by colour.
    std::optional<RowConversion> rows() const {
        switch (mode_) {
        case Mode::Identity:
            return RowConversion{dest_.format() == PixelFormat::Mono1 ? RowConversion::Kind::Bits
                                                                      : RowConversion::Kind::Same,
                                 src_.format(), dest_.format(), nullptr};
        case Mode::Table:
            return RowConversion{RowConversion::Kind::Table, src_.format(), dest_.format(), table_};
        case Mode::MonoToColour:
            return RowConversion{RowConversion::Kind::Mono, src_.format(), dest_.format(),
                                 monoValues_.data()};
        case Mode::ColourToMono:
            return RowConversion{RowConversion::Kind::Bits, src_.format(), dest_.format(),
                                 src_.colours().data(), bkColour_};
        case Mode::Nearest:
            break;
        }
        return std::nullopt;
    }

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
    // The source's own colours, or the destination's cached index map: neither changes during a blit.
    const std::uint32_t* table_ = nullptr;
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

// start, start + 1, ... into the n ints at out, four at a time (every blit maps its columns and rows
// so).
void countFrom(int* out, std::size_t n, int start) {
    using Four = int __attribute__((vector_size(16)));
    Four next{start, start + 1, start + 2, start + 3};
    const Four step{4, 4, 4, 4};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4, next += step)
        std::memcpy(out + i, &next, sizeof next);
    for (; i < n; ++i)
        out[i] = start + static_cast<int>(i);
}

// Fills map (its storage kept from the blit before, so that a blit allocates nothing once the
// buffers have grown to its size).
void axisMap(std::vector<int>& map, int destStart, int destLength, int clipLow, int clipHigh, int srcStart,
             int srcLength, bool mirror, int srcLimitLow, int srcLimitHigh, int& firstDest) {
    int lo = std::max(destStart, clipLow);
    int hi = std::min(destStart + destLength, clipHigh);
    firstDest = lo;
    if (hi <= lo) {
        map.clear();
        return;
    }
    // Every entry is written below: only entries beyond the kept size are made (and zeroed).
    map.resize(static_cast<std::size_t>(hi - lo));
    auto sourced = [&](long long s) {
        return s >= srcLimitLow && s < srcLimitHigh ? static_cast<int>(s) : -1;
    };
    if (srcLength == destLength && !mirror) {
        // One to one, as every BitBlt is: a run of consecutive source positions, -1 before and after
        // it (where the source runs out).
        const long long first = static_cast<long long>(srcStart) + (lo - destStart);
        const auto size = static_cast<long long>(map.size());
        const long long from = std::clamp(srcLimitLow - first, 0LL, size);
        const long long to = std::clamp(srcLimitHigh - first, from, size);
        std::fill(map.begin(), map.begin() + from, -1);
        countFrom(map.data() + from, static_cast<std::size_t>(to - from), static_cast<int>(first + from));
        std::fill(map.begin() + to, map.end(), -1);
        return;
    }
    for (int d = lo; d < hi; ++d) {
        long long i = d - destStart;
        long long offset = (i * srcLength) / destLength;
        if (mirror) offset = srcLength - 1 - offset;
        map[static_cast<std::size_t>(d - lo)] = sourced(srcStart + offset);
    }
}

// Scratch storage of a blit's rows, reused from blit to blit (a blit never starts another).
struct RowBuffers {
    std::vector<std::uint8_t> bits;
    std::vector<std::uint8_t> scratch;
};
RowBuffers& rowBuffers() {
    thread_local RowBuffers buffers;
    return buffers;
}
// Bytes that every use writes before it reads them; only grown.
std::uint8_t* sized(std::vector<std::uint8_t>& buffer, std::size_t bytes) {
    if (buffer.size() < bytes) buffer.resize(bytes);
    return buffer.data();
}

// The part of a column or row map that has source pixels; the maps are monotonic, so it is one run.
// False when no entry has one.
bool sourcedRun(const std::vector<int>& map, std::size_t& first, std::size_t& last) {
    auto begin = std::find_if(map.begin(), map.end(), [](int v) { return v >= 0; });
    if (begin == map.end()) return false;
    auto end = std::find_if(map.rbegin(), map.rend(), [](int v) { return v >= 0; });
    first = static_cast<std::size_t>(begin - map.begin());
    last = map.size() - 1 - static_cast<std::size_t>(end - map.rbegin());
    return true;
}

// The transfer a row at a time: each source row converted (or read in place), then combined with the
// destination row in words. False when it must go pixel by pixel instead: a stretch within one
// surface, which reads from a copy.
bool transferRows(const Mapping& m, Surface& d, const Surface& s, const RowConversion& conversion,
                  std::uint8_t rop3, std::uint32_t p) {
    std::size_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!sourcedRun(m.columns, c0, c1) || !sourcedRun(m.rows, r0, r1)) return true;
    const std::size_t count = c1 - c0 + 1;
    const bool straightColumns = m.columns[c1] - m.columns[c0] == static_cast<int>(c1 - c0);
    const bool straightRows = m.rows[r1] - m.rows[r0] == static_cast<int>(r1 - r0);
    const bool sameSurface = &s == &d;
    if (sameSurface && !(straightColumns && straightRows)) return false;
    // Within one surface, a block moving down is drawn from its bottom row up, so that no source row
    // is overwritten before it is read.
    const bool upward = sameSurface && m.destTop + static_cast<int>(r0) > m.rows[r0];
    const int destX = m.destLeft + static_cast<int>(c0);
    const int* columns = straightColumns ? nullptr : m.columns.data() + c0;

    if (d.format() == PixelFormat::Mono1) {
        // Each source row packed into bits lined up with the destination's, then combined bytewise.
        std::uint8_t* bits = sized(rowBuffers().bits, count / 8 + 2);
        for (std::size_t k = 0; k <= r1 - r0; ++k) {
            const std::size_t r = upward ? r1 - k : r0 + k;
            if (m.rows[r] < 0) continue;
            packBitsRow(conversion, s.row(m.rows[r]), s.stride(), m.columns[c0], columns, count, destX & 7,
                        bits);
            ropBitsRow(rop3, d.row(m.destTop + static_cast<int>(r)), destX, bits, (p & 1) != 0, count);
        }
        return true;
    }

    const auto bytes = static_cast<std::size_t>(d.bitsPerPixel() / 8);
    const bool inPlace = conversion.kind == RowConversion::Kind::Same && straightColumns;
    if (inPlace && rop3 == 0xCC && straightRows && !sameSurface && d.format() == PixelFormat::Indexed8) {
        // A plain copy between two 8-bit surfaces, as every tile and picture is: each row's bytes as
        // they stand (what ropRow does with them), the row pointers stepped rather than worked out
        // again.
        const std::size_t n = count * bytes;
        const std::ptrdiff_t fromStep = s.topDown() ? s.stride() : -static_cast<std::ptrdiff_t>(s.stride());
        const std::ptrdiff_t toStep = d.topDown() ? d.stride() : -static_cast<std::ptrdiff_t>(d.stride());
        const std::uint8_t* from = s.row(m.rows[r0]) + static_cast<std::size_t>(m.columns[c0]) * bytes;
        std::uint8_t* to = d.row(m.destTop + static_cast<int>(r0)) + static_cast<std::size_t>(destX) * bytes;
        for (std::size_t k = r0; k <= r1; ++k, from += fromStep, to += toStep)
            std::memcpy(to, from, n);
        return true;
    }
    // Every byte of it is written before it is read.
    std::uint8_t* scratch = sized(rowBuffers().scratch, count * bytes);
    const std::uint8_t* previous = nullptr;
    int previousRow = -1;
    for (std::size_t k = 0; k <= r1 - r0; ++k) {
        const std::size_t r = upward ? r1 - k : r0 + k;
        const int srow = m.rows[r];
        if (srow < 0) continue;
        const int drow = m.destTop + static_cast<int>(r);
        std::uint8_t* to = d.row(drow) + static_cast<std::size_t>(destX) * bytes;
        if (rop3 == 0xCC && srow == previousRow && previous) {
            // A magnified row repeats the one above it.
            std::memcpy(to, previous, count * bytes);
        } else if (inPlace) {
            const std::uint8_t* from = s.row(srow) + static_cast<std::size_t>(m.columns[c0]) * bytes;
            if (sameSurface && srow == drow) {
                std::memcpy(scratch, from, count * bytes);
                from = scratch;
            }
            ropRow(d.format(), rop3, to, from, p, count);
        } else {
            const bool direct = rop3 == 0xCC && conversion.kind != RowConversion::Kind::Same;
            convertRow(conversion, s.row(srow), s.stride(), m.columns[c0], columns, count,
                       direct ? to : scratch);
            if (!direct) ropRow(d.format(), rop3, to, scratch, p, count);
        }
        if (!sameSurface) {
            previous = to;
            previousRow = srow;
        }
    }
    return true;
}

// One blit's geometry, in surface coordinates.
struct Blit {
    DeviceContext* destDC = nullptr;
    Surface* dest = nullptr;
    DeviceContext* srcDC = nullptr; // null for a blit without a source
    const Surface* source = nullptr;
    RECT sourceClip{};
    std::uint8_t rop3 = 0;
    int dx = 0, dy = 0, dw = 0, dh = 0, sx = 0, sy = 0, sw = 0, sh = 0;
    bool mirrorX = false, mirrorY = false;
};

// The blit within one rectangle of the destination; the rectangle it changes is marked drawn.
void transferWithin(const Blit& b, const DrawTarget& dt, const RECT& clip) {
    // Its maps keep their storage from the blit before.
    thread_local Mapping m;
    if (b.srcDC) {
        axisMap(m.columns, b.dx, b.dw, clip.left, clip.right, b.sx, b.sw, b.mirrorX, b.sourceClip.left,
                b.sourceClip.right, m.destLeft);
        axisMap(m.rows, b.dy, b.dh, clip.top, clip.bottom, b.sy, b.sh, b.mirrorY, b.sourceClip.top,
                b.sourceClip.bottom, m.destTop);
    } else {
        axisMap(m.columns, b.dx, b.dw, clip.left, clip.right, 0, b.dw, false, 0, b.dw, m.destLeft);
        axisMap(m.rows, b.dy, b.dh, clip.top, clip.bottom, 0, b.dh, false, 0, b.dh, m.destTop);
    }
    if (m.columns.empty() || m.rows.empty()) return;
    markDrawn(*b.destDC, dt,
              RECT{m.destLeft, m.destTop, m.destLeft + static_cast<int>(m.columns.size()),
                   m.destTop + static_cast<int>(m.rows.size())});

    Surface& d = *b.dest;
    const std::uint8_t rop3 = b.rop3;
    std::uint32_t mask = d.valueMask();
    std::uint32_t p = patternValue(*b.destDC, d);

    if (!b.srcDC && !referencePathOnly()) {
        const std::size_t bytes = static_cast<std::size_t>(d.bitsPerPixel() / 8);
        for (std::size_t r = 0; r < m.rows.size(); ++r) {
            std::uint8_t* row = d.row(m.destTop + static_cast<int>(r));
            if (d.format() == PixelFormat::Mono1)
                ropBitsRow(rop3, row, m.destLeft, nullptr, (p & 1) != 0, m.columns.size());
            else
                ropRow(d.format(), rop3, row + static_cast<std::size_t>(m.destLeft) * bytes, nullptr, p,
                       m.columns.size());
        }
        return;
    }
    if (!b.srcDC) {
        for (std::size_t r = 0; r < m.rows.size(); ++r) {
            int yy = m.destTop + static_cast<int>(r);
            for (std::size_t c = 0; c < m.columns.size(); ++c) {
                int xx = m.destLeft + static_cast<int>(c);
                d.setValue(xx, yy, applyRop3(rop3, p, 0, d.value(xx, yy)) & mask);
            }
        }
        return;
    }

    if (!referencePathOnly()) {
        SourceConverter convert(*b.destDC, d, *b.srcDC, *b.source);
        if (auto rows = convert.rows(); rows && transferRows(m, d, *b.source, *rows, rop3, p)) return;
    }

    // Reading from a copy keeps overlapping blits within one surface correct.
    std::unique_ptr<Surface> copy;
    const Surface* s = b.source;
    if (s == b.dest) {
        copy = std::make_unique<Surface>(*s);
        s = copy.get();
    }
    SourceConverter convert(*b.destDC, d, *b.srcDC, *s);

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
}

BOOL transfer(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
              int sourceWidth, int sourceHeight, DWORD rop) {
    Blit b;
    b.destDC = findDC(dest);
    if (!b.destDC) return FALSE;
    DrawTarget dt = drawTarget(*b.destDC, false);
    if (!dt) return FALSE;
    b.dest = dt.surface;
    b.rop3 = static_cast<std::uint8_t>((rop >> 16) & 0xFF);

    DrawTarget st;
    if (usesSource(b.rop3)) {
        b.srcDC = findDC(source);
        if (!b.srcDC) return FALSE;
        st = sourceTarget(*b.srcDC);
        if (!st) return FALSE;
        b.source = st.surface;
        b.sourceClip = st.clip;
    }

    b.mirrorX = (width < 0) != (sourceWidth < 0);
    b.mirrorY = (height < 0) != (sourceHeight < 0);
    b.dx = (width < 0 ? x + width + 1 : x) + dt.originX;
    b.dy = (height < 0 ? y + height + 1 : y) + dt.originY;
    b.dw = std::abs(width);
    b.dh = std::abs(height);
    b.sx = (sourceWidth < 0 ? sourceX + sourceWidth + 1 : sourceX) + st.originX;
    b.sy = (sourceHeight < 0 ? sourceY + sourceHeight + 1 : sourceY) + st.originY;
    b.sw = std::abs(sourceWidth);
    b.sh = std::abs(sourceHeight);
    if (b.dw == 0 || b.dh == 0 || (b.srcDC && (b.sw == 0 || b.sh == 0))) return TRUE;

    // A blit within one surface over several parts reads what it was before any part is drawn.
    std::unique_ptr<Surface> before;
    if (dt.region.size() > 1 && b.source == b.dest) {
        before = std::make_unique<Surface>(*b.source);
        b.source = before.get();
    }
    for (const RECT& part : dt.parts())
        transferWithin(b, dt, part);
    return TRUE;
}

// A sprite's pixels folded through a masked blit's tables: what each pixel ANDs and ORs into the
// destination, with the source bytes they were made from.
struct SpritePlanes {
    int width = 0, height = 0;
    std::vector<std::uint8_t> source, andWith, orWith;

    void make(const Surface& s, int sx, int sy, const std::uint8_t* andTable, const std::uint8_t* orTable) {
        const auto w = static_cast<std::size_t>(width);
        const std::size_t size = w * static_cast<std::size_t>(height);
        source.resize(size);
        andWith.resize(size);
        orWith.resize(size);
        for (int r = 0; r < height; ++r) {
            const std::uint8_t* from = s.row(sy + r) + sx;
            const std::size_t at = static_cast<std::size_t>(r) * w;
            std::memcpy(source.data() + at, from, w);
            for (std::size_t i = 0; i < w; ++i) {
                andWith[at + i] = andTable[from[i]];
                orWith[at + i] = orTable[from[i]];
            }
        }
    }
};

// The planes of the sprites drawn lately, by folding, sheet and place. A hit is only a guess: every
// row is compared with the sheet's before it is used, so a sheet drawn into since (or a new sheet
// where an old one was) makes its planes again.
SpritePlanes& spritePlanes(std::uint64_t folding, const Surface& s, int sx, int sy, int width, int height,
                           const std::uint8_t* andTable, const std::uint8_t* orTable) {
    struct Key {
        std::uint64_t folding;
        const Surface* sheet;
        int sx, sy, width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<std::uint64_t>()(k.folding) ^ std::hash<const void*>()(k.sheet);
            for (int v : {k.sx, k.sy, k.width, k.height})
                h = h * 0x9E3779B97F4A7C15ull + static_cast<std::size_t>(static_cast<unsigned>(v));
            return h;
        }
    };
    // Enough for the marks and flags of a battle; past it they are all made again.
    constexpr std::size_t kKeptSprites = 1024;
    thread_local std::unordered_map<Key, SpritePlanes, KeyHash> kept;
    const Key key{folding, &s, sx, sy, width, height};
    auto found = kept.find(key);
    if (found != kept.end()) return found->second;
    if (kept.size() >= kKeptSprites) kept.clear();
    SpritePlanes& planes = kept[key];
    planes.width = width;
    planes.height = height;
    planes.make(s, sx, sy, andTable, orTable);
    return planes;
}

// One row of a masked sprite: each pixel ANDed and ORed with its planes' bytes, sixteen at a time.
void maskRow(std::uint8_t* to, const std::uint8_t* andWith, const std::uint8_t* orWith, std::size_t count) {
    using Sixteen = std::uint8_t __attribute__((vector_size(16)));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Sixteen d, a, o;
        std::memcpy(&d, to + i, 16);
        std::memcpy(&a, andWith + i, 16);
        std::memcpy(&o, orWith + i, 16);
        d = (d & a) | o;
        std::memcpy(to + i, &d, 16);
    }
    for (; i + 8 <= count; i += 8) {
        std::uint64_t d = 0, a = 0, o = 0;
        std::memcpy(&d, to + i, 8);
        std::memcpy(&a, andWith + i, 8);
        std::memcpy(&o, orWith + i, 8);
        d = (d & a) | o;
        std::memcpy(to + i, &d, 8);
    }
    for (; i < count; ++i)
        to[i] = static_cast<std::uint8_t>((to[i] & andWith[i]) | orWith[i]);
}

} // namespace

bool maskAndPaintBlit(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
    if (width <= 0 || height <= 0 || referencePathOnly()) return false;
    DeviceContext* destDC = findDC(dest);
    DeviceContext* srcDC = findDC(source);
    if (!destDC || !srcDC) return false;
    const DrawTarget dt = drawTarget(*destDC, false);
    const DrawTarget st = sourceTarget(*srcDC);
    if (!dt || !st || dt.surface == st.surface) return false;
    Surface& d = *dt.surface;
    const Surface& s = *st.surface;
    if (d.format() != PixelFormat::Indexed8 || s.format() != PixelFormat::Indexed8) return false;
    const int sx = sourceX + st.originX;
    const int sy = sourceY + st.originY;
    if (sx < st.clip.left || sy < st.clip.top || sx + width > st.clip.right || sy + height > st.clip.bottom)
        return false;

    // The values the separate blits would use: the mask's colour as the source's nearest table
    // entry, the mask's two values on the destination, the source's indices on the destination;
    // folded into what each source index ANDs and ORs, kept while the tables and colours stay.
    Pixel32 background = resolveColour(*srcDC, srcDC->bkColour);
    background = s.colours()[static_cast<std::size_t>(s.valueForColour(background))];
    const auto keep = static_cast<std::uint8_t>(colourValue(*destDC, d, destDC->bkColour));
    const auto clear = static_cast<std::uint8_t>(colourValue(*destDC, d, destDC->textColour));
    struct Folded {
        std::uint64_t generation = 0; // new with every folding worked out
        std::uint64_t sourceStamp = 0, destStamp = 0;
        Pixel32 background = 0;
        std::uint8_t keep = 0, clear = 0;
        bool known = false;
        std::array<std::uint8_t, 256> andWith{}, orWith{};
    };
    // A few foldings are kept: a painter takes its sprites from more than one sheet in turn.
    constexpr std::size_t kKeptFoldings = 4;
    thread_local std::array<Folded, kKeptFoldings> kept;
    thread_local std::size_t nextToReplace = 0;
    thread_local std::uint64_t generations = 0;
    auto same = [&](const Folded& f) {
        return f.known && f.sourceStamp == s.colourStamp() && f.destStamp == d.colourStamp() &&
               f.background == background && f.keep == keep && f.clear == clear;
    };
    auto found = std::find_if(kept.begin(), kept.end(), same);
    if (found == kept.end()) {
        found = kept.begin() + static_cast<std::ptrdiff_t>(nextToReplace);
        nextToReplace = (nextToReplace + 1) % kKeptFoldings;
        Folded& folded = *found;
        const Surface::IndexMap& map = d.indexMapFrom(s);
        const auto colours = s.colours();
        for (std::size_t i = 0; i < folded.andWith.size(); ++i) {
            folded.andWith[i] = colours[i] == background ? keep : clear;
            folded.orWith[i] = static_cast<std::uint8_t>(map.values[i]);
        }
        folded.sourceStamp = s.colourStamp();
        folded.destStamp = d.colourStamp();
        folded.background = background;
        folded.keep = keep;
        folded.clear = clear;
        folded.known = true;
        folded.generation = ++generations;
    }
    const Folded& folded = *found;
    SpritePlanes& planes = spritePlanes(folded.generation, s, sx, sy, width, height, folded.andWith.data(),
                                        folded.orWith.data());
    auto keepUp = [&](int r) {
        // The sprite's row as the planes were made from it; they are made again when it changed.
        const std::uint8_t* from = s.row(sy + r) + sx;
        const auto w = static_cast<std::size_t>(width);
        if (std::memcmp(from, planes.source.data() + static_cast<std::size_t>(r) * w, w) != 0)
            planes.make(s, sx, sy, folded.andWith.data(), folded.orWith.data());
    };

    const RECT area{x + dt.originX, y + dt.originY, x + dt.originX + width, y + dt.originY + height};
    for (const RECT& part : dt.parts()) {
        const RECT on{std::max(area.left, part.left), std::max(area.top, part.top),
                      std::min(area.right, part.right), std::min(area.bottom, part.bottom)};
        if (on.left >= on.right || on.top >= on.bottom) continue;
        markDrawn(*destDC, dt, on);
        const auto count = static_cast<std::size_t>(on.right - on.left);
        for (int row = on.top; row < on.bottom; ++row) {
            const int r = row - area.top;
            keepUp(r);
            const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(on.left - area.left);
            maskRow(d.row(row) + on.left, planes.andWith.data() + at, planes.orWith.data() + at, count);
        }
    }
    return true;
}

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
