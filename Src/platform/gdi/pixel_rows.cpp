#include "platform/gdi/pixel_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/gdi/blit.h"
#include "platform/gdi/rect.h"

namespace platform::gdi {
namespace {

// Solid fills up to this wide store their pixels one by one: shorter than fillRow's setting up.
constexpr std::size_t kNarrowFill = 8;

static_assert(std::endian::native == std::endian::little, "rows are packed into words little-endian");

using Word = std::uint64_t;

bool gReferenceOnly = false;

// The eight pixels of a 1-bit byte (leftmost in the high bit) as eight bytes of 0x00 or 0xFF.
constexpr std::array<Word, 256> kBitBytes = [] {
    std::array<Word, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned k = 0; k < 8; ++k)
            if ((b >> (7 - k)) & 1) t[b] |= Word{0xFF} << (8 * k);
    return t;
}();

// The eight 1-bit pixels from column c on, as one byte.
unsigned monoByte(const std::uint8_t* row, int rowBytes, int c) {
    int k = c >> 3;
    int shift = c & 7;
    unsigned b = static_cast<unsigned>(row[k]) << shift;
    if (shift && k + 1 < rowBytes) b |= static_cast<unsigned>(row[k + 1]) >> (8 - shift);
    return b & 0xFF;
}

int bytesPerPixel(PixelFormat f) {
    return f == PixelFormat::Rgb32 ? 4 : 1;
}

// A value repeated across a word, and the bits of the word a pixel keeps (a 32-bit pixel's
// fourth byte is 0).
Word spread(PixelFormat f, std::uint32_t v) {
    if (f == PixelFormat::Rgb32) {
        Word w = v & 0xFFFFFF;
        return w | (w << 32);
    }
    return Word{v & 0xFF} * 0x0101010101010101ull;
}
Word keepBits(PixelFormat f) {
    return f == PixelFormat::Rgb32 ? 0x00FFFFFF00FFFFFFull : ~Word{0};
}

Word load(const std::uint8_t* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
void store(std::uint8_t* p, Word w) {
    std::memcpy(p, &w, sizeof w);
}

// 32-bit colours of count 8-bit indices, one table look-up each. With AVX2 the look-ups go eight at
// a time as one gather: a repaint converts the whole back buffer.
void coloursOfIndicesPlain(const std::uint32_t* table, const std::uint8_t* from, std::size_t count,
                           std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(out + 4 * i, &table[from[i]], 4);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void coloursOfIndicesAvx2(const std::uint32_t* table,
                                                          const std::uint8_t* from, std::size_t count,
                                                          std::uint8_t* out) {
    const auto* base = reinterpret_cast<const int*>(table);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m256i low = _mm256_i32gather_epi32(base, _mm256_cvtepu8_epi32(sixteen), 4);
        const __m256i high =
            _mm256_i32gather_epi32(base, _mm256_cvtepu8_epi32(_mm_srli_si128(sixteen, 8)), 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i + 32), high);
    }
    coloursOfIndicesPlain(table, from + i, count - i, out + 4 * i);
}
#endif

void coloursOfIndices(const std::uint32_t* table, const std::uint8_t* from, std::size_t count,
                      std::uint8_t* out) {
#if defined(__x86_64__)
    static const bool gather = __builtin_cpu_supports("avx2");
    if (gather) {
        coloursOfIndicesAvx2(table, from, count, out);
        return;
    }
#endif
    coloursOfIndicesPlain(table, from, count, out);
}

// count bits, bit(i) the i-th, packed leftmost first from bit `shift` of out[0] on: eight a byte
// once the first byte is full.
template <typename Bit> void gatherBits(std::size_t count, int shift, std::uint8_t* out, Bit bit) {
    std::size_t i = 0;
    unsigned gathered = 0;
    for (int filled = shift; filled > 0 && filled < 8; ++filled, ++i) {
        if (i == count) {
            *out = static_cast<std::uint8_t>(gathered << (8 - filled));
            return;
        }
        gathered = (gathered << 1) | bit(i);
    }
    if (shift > 0) *out++ = static_cast<std::uint8_t>(gathered);
    for (; i + 8 <= count; i += 8)
        *out++ = static_cast<std::uint8_t>((bit(i) << 7) | (bit(i + 1) << 6) | (bit(i + 2) << 5) |
                                           (bit(i + 3) << 4) | (bit(i + 4) << 3) | (bit(i + 5) << 2) |
                                           (bit(i + 6) << 1) | bit(i + 7));
    if (i == count) return;
    const int left = static_cast<int>(count - i);
    gathered = 0;
    for (; i < count; ++i)
        gathered = (gathered << 1) | bit(i);
    *out = static_cast<std::uint8_t>(gathered << (8 - left));
}

// Two words side by side: the compilers turn bitwise operations on it into one vector instruction.
using Pair = Word __attribute__((vector_size(16)));

template <bool HasSource, typename Op>
void combine(std::uint8_t* d, const std::uint8_t* s, Word p, Word keep, std::size_t bytes, Op op) {
    const Pair pp = {p, p}, kp = {keep, keep};
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        Pair sv{}, dv;
        if constexpr (HasSource) std::memcpy(&sv, s + i, sizeof sv);
        std::memcpy(&dv, d + i, sizeof dv);
        dv = op(pp, sv, dv) & kp;
        std::memcpy(d + i, &dv, sizeof dv);
    }
    for (; i + 8 <= bytes; i += 8) {
        Word sv = 0;
        if constexpr (HasSource) sv = load(s + i);
        store(d + i, op(p, sv, load(d + i)) & keep);
    }
    if (i == bytes) return;
    // The last pixels, fewer than a word: each pixel lies in its own lanes, so a part word works.
    std::size_t n = bytes - i;
    Word sv = 0, dv = 0;
    if constexpr (HasSource) std::memcpy(&sv, s + i, n);
    std::memcpy(&dv, d + i, n);
    dv = op(p, sv, dv) & keep;
    std::memcpy(d + i, &dv, n);
}

// Sets count pixels to one value: the first pixels by hand, then ever longer copies of what is
// already set, so that a long row goes at memcpy speed.
void fillRow(PixelFormat f, std::uint8_t* d, std::uint32_t v, std::size_t count) {
    if (f == PixelFormat::Indexed8) {
        std::memset(d, static_cast<int>(v & 0xFF), count);
        return;
    }
    const std::size_t bytes = 4 * count;
    const std::uint32_t pixel = v & 0xFFFFFF;
    const Word two = spread(f, v);
    const Pair four = {two, two};
    // Short rows (a scroll bar's, a cell's) are plain stores of four pixels.
    std::size_t done = std::min<std::size_t>(bytes, 256);
    std::size_t i = 0;
    for (; i + 16 <= done; i += 16)
        std::memcpy(d + i, &four, 16);
    for (; i < done; i += 4)
        std::memcpy(d + i, &pixel, 4);
    while (done < bytes) {
        std::size_t n = std::min(done, bytes - done);
        std::memcpy(d + done, d, n);
        done += n;
    }
}

template <bool HasSource>
void ropWords(std::uint8_t rop3, std::uint8_t* d, const std::uint8_t* s, Word p, Word keep,
              std::size_t bytes) {
    auto run = [&](auto op) { combine<HasSource>(d, s, p, keep, bytes, op); };
    switch (rop3) {
    case 0xCC: // SRCCOPY
        return run([](auto, auto sv, auto) { return sv; });
    case 0x88: // SRCAND
        return run([](auto, auto sv, auto dv) { return sv & dv; });
    case 0xEE: // SRCPAINT
        return run([](auto, auto sv, auto dv) { return sv | dv; });
    case 0x66: // SRCINVERT
        return run([](auto, auto sv, auto dv) { return sv ^ dv; });
    case 0x33: // NOTSRCCOPY
        return run([](auto, auto sv, auto) { return ~sv; });
    case 0xC0: // MERGECOPY
        return run([](auto pv, auto sv, auto) { return pv & sv; });
    case 0x22: // the transparent sprite's mask step: what the source leaves clear
        return run([](auto, auto sv, auto dv) { return ~sv & dv; });
    case 0xBB: // MERGEPAINT
        return run([](auto, auto sv, auto dv) { return ~sv | dv; });
    case 0x44: // SRCERASE
        return run([](auto, auto sv, auto dv) { return sv & ~dv; });
    case 0x5A: // PATINVERT
        return run([](auto pv, auto, auto dv) { return pv ^ dv; });
    case 0x55: // DSTINVERT
        return run([](auto, auto, auto dv) { return ~dv; });
    default:
        return run([rop3](auto pv, auto sv, auto dv) { return rop3Bits(rop3, pv, sv, dv); });
    }
}

// The per-pixel reference of a span operation.
void rop2SpanReference(Surface& s, int y, int left, int right, int rop2, std::uint32_t pen) {
    for (int x = left; x < right; ++x)
        s.setValue(x, y, applyRop2(rop2, pen, s.value(x, y)) & s.valueMask());
}

} // namespace

void setReferencePathOnly(bool on) {
    gReferenceOnly = on;
}

bool referencePathOnly() {
    return gReferenceOnly;
}

void convertRow(const RowConversion& c, const std::uint8_t* row, int rowBytes, int first, const int* columns,
                std::size_t count, std::uint8_t* out) {
    const bool wide = c.to == PixelFormat::Rgb32;
    auto column = [&](std::size_t i) { return columns ? columns[i] : first + static_cast<int>(i); };
    switch (c.kind) {
    case RowConversion::Kind::Same:
        if (wide) {
            if (!columns) {
                std::memcpy(out, row + 4 * static_cast<std::size_t>(first), 4 * count);
                return;
            }
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(out + 4 * i, row + 4 * static_cast<std::size_t>(columns[i]), 4);
        } else {
            if (!columns) {
                std::memcpy(out, row + first, count);
                return;
            }
            for (std::size_t i = 0; i < count; ++i)
                out[i] = row[columns[i]];
        }
        return;
    case RowConversion::Kind::Table: {
        const std::uint32_t* table = c.table;
        if (wide && !columns) {
            coloursOfIndices(table, row + first, count, out);
        } else if (wide) {
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(out + 4 * i, &table[row[columns[i]]], 4);
        } else {
            for (std::size_t i = 0; i < count; ++i)
                out[i] = static_cast<std::uint8_t>(table[row[column(i)]]);
        }
        return;
    }
    case RowConversion::Kind::Mono: {
        const std::uint32_t v0 = c.table[0], v1 = c.table[1];
        if (columns) {
            for (std::size_t i = 0; i < count; ++i) {
                int x = columns[i];
                std::uint32_t v = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? v1 : v0;
                if (wide)
                    std::memcpy(out + 4 * i, &v, 4);
                else
                    out[i] = static_cast<std::uint8_t>(v);
            }
            return;
        }
        // Eight pixels a source byte through the expansion table.
        const Word w0 = spread(PixelFormat::Indexed8, v0), w1 = spread(PixelFormat::Indexed8, v1);
        for (std::size_t i = 0; i < count; i += 8) {
            Word bits = kBitBytes[monoByte(row, rowBytes, first + static_cast<int>(i))];
            std::size_t n = std::min<std::size_t>(8, count - i);
            if (wide) {
                for (std::size_t k = 0; k < n; ++k) {
                    std::uint32_t v = ((bits >> (8 * k)) & 1) ? v1 : v0;
                    std::memcpy(out + 4 * (i + k), &v, 4);
                }
            } else {
                Word v = (w0 & ~bits) | (w1 & bits);
                // A whole word copies without a call; only a row's last few pixels need the count.
                if (n == sizeof v)
                    std::memcpy(out + i, &v, sizeof v);
                else
                    std::memcpy(out + i, &v, n);
            }
        }
        return;
    }
    case RowConversion::Kind::Bits: // packBitsRow's
        return;
    }
}

void packBitsRow(const RowConversion& c, const std::uint8_t* row, int rowBytes, int first, const int* columns,
                 std::size_t count, int shift, std::uint8_t* out) {
    if (c.from == PixelFormat::Mono1 && !columns) {
        // Whole bytes of the source, shifted into place.
        const std::size_t bytes = (static_cast<std::size_t>(shift) + count + 7) / 8;
        for (std::size_t j = 0; j < bytes; ++j) {
            const int column = first - shift + 8 * static_cast<int>(j);
            out[j] = static_cast<std::uint8_t>(column < 0 ? monoByte(row, rowBytes, 0) >> -column
                                                          : monoByte(row, rowBytes, column));
        }
        return;
    }
    auto column = [&](std::size_t i) { return columns ? columns[i] : first + static_cast<int>(i); };
    switch (c.from) {
    case PixelFormat::Mono1:
        return gatherBits(count, shift, out, [&](std::size_t i) -> unsigned {
            const int x = column(i);
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        });
    case PixelFormat::Indexed8: {
        // Copied out of the conversion: the stores to out could otherwise alias it.
        const std::uint32_t* colours = c.table;
        const Pixel32 match = c.match;
        if (!columns)
            return gatherBits(count, shift, out,
                              [colours, match, from = row + first](std::size_t i) -> unsigned {
                                  return colours[from[i]] == match ? 1 : 0;
                              });
        return gatherBits(count, shift, out, [colours, match, row, columns](std::size_t i) -> unsigned {
            return colours[row[columns[i]]] == match ? 1 : 0;
        });
    }
    case PixelFormat::Rgb32:
        return gatherBits(count, shift, out, [&](std::size_t i) -> unsigned {
            Pixel32 v;
            std::memcpy(&v, row + 4 * static_cast<std::size_t>(column(i)), 4);
            return (v & 0xFFFFFF) == c.match ? 1 : 0;
        });
    }
}

void ropBitsRow(std::uint8_t rop3, std::uint8_t* destRow, int x, const std::uint8_t* source, bool pattern,
                std::size_t count) {
    if (count == 0) return;
    std::uint8_t* d = destRow + (x >> 3);
    const int shift = x & 7;
    const std::size_t bytes = (static_cast<std::size_t>(shift) + count + 7) / 8;
    const int end = static_cast<int>((static_cast<std::size_t>(shift) + count) % 8);
    // The bits of the first and last bytes outside the span go back as they were.
    const auto keepFirst = static_cast<std::uint8_t>(0xFF00 >> shift);
    const auto keepLast = static_cast<std::uint8_t>(end == 0 ? 0 : 0xFF >> end);
    const std::uint8_t first = d[0], last = d[bytes - 1];
    ropRow(PixelFormat::Indexed8, rop3, d, source, pattern ? 0xFF : 0, bytes);
    d[0] = static_cast<std::uint8_t>((d[0] & ~keepFirst) | (first & keepFirst));
    d[bytes - 1] = static_cast<std::uint8_t>((d[bytes - 1] & ~keepLast) | (last & keepLast));
}

void ropRow(PixelFormat format, std::uint8_t rop3, std::uint8_t* dest, const std::uint8_t* source,
            std::uint32_t pattern, std::size_t count) {
    const std::size_t bytes = count * static_cast<std::size_t>(bytesPerPixel(format));
    if (rop3 == 0xCC && source && format == PixelFormat::Indexed8) {
        std::memcpy(dest, source, bytes);
        return;
    }
    if (!source && (rop3 == 0xF0 || rop3 == 0x00 || rop3 == 0xFF)) {
        // PATCOPY, BLACKNESS and WHITENESS set every pixel alike.
        fillRow(format, dest, rop3 == 0xF0 ? pattern : rop3 == 0x00 ? 0 : 0xFFFFFFFF, count);
        return;
    }
    const Word p = spread(format, pattern);
    const Word keep = keepBits(format);
    if (source)
        ropWords<true>(rop3, dest, source, p, keep, bytes);
    else
        ropWords<false>(rop3, dest, nullptr, p, keep, bytes);
}

namespace {

// A pen's operation over count packed pixels of an 8-bit or 32-bit surface.
void rop2Pixels(PixelFormat f, std::uint8_t* d, std::size_t count, int rop2, std::uint32_t pen) {
    switch (rop2) {
    case R2_COPYPEN:
        return fillRow(f, d, pen, count);
    case R2_NOT:
        return ropRow(f, 0x55, d, nullptr, pen, count);
    case R2_XORPEN:
        return ropRow(f, 0x5A, d, nullptr, pen, count);
    default:
        combine<false>(d, nullptr, spread(f, pen), keepBits(f),
                       count * static_cast<std::size_t>(bytesPerPixel(f)),
                       [rop2](auto pv, auto, auto dv) { return rop2Bits(rop2, pv, dv); });
        return;
    }
}

} // namespace

void rop2Span(Surface& s, int y, int left, int right, int rop2, std::uint32_t pen) {
    if (left >= right) return;
    if (gReferenceOnly || s.format() == PixelFormat::Mono1) {
        rop2SpanReference(s, y, left, right, rop2, pen);
        return;
    }
    const auto bpp = static_cast<std::size_t>(bytesPerPixel(s.format()));
    rop2Pixels(s.format(), s.row(y) + static_cast<std::size_t>(left) * bpp,
               static_cast<std::size_t>(right - left), rop2, pen & s.valueMask());
}

void rop2Area(Surface& s, const RECT& r, int rop2, std::uint32_t pen) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    const auto bpp = static_cast<std::size_t>(bytesPerPixel(s.format()));
    // Whole rows without padding lie end to end in memory (upside down when bottom-up): one span.
    if (!gReferenceOnly && s.format() != PixelFormat::Mono1 && r.left == 0 && r.right == s.width() &&
        static_cast<std::size_t>(s.stride()) == static_cast<std::size_t>(s.width()) * bpp) {
        std::uint8_t* first = std::min(s.row(r.top), s.row(r.bottom - 1));
        rop2Pixels(s.format(), first,
                   static_cast<std::size_t>(s.width()) * static_cast<std::size_t>(r.bottom - r.top), rop2,
                   pen & s.valueMask());
        return;
    }
    if (!gReferenceOnly && s.format() != PixelFormat::Mono1 && rop2 == R2_COPYPEN) {
        // A solid fill a row at a time without the span's checks (a scroll bar is 17 pixels wide).
        const std::uint32_t v = pen & s.valueMask();
        const auto width = static_cast<std::size_t>(r.right - r.left);
        if (width <= kNarrowFill) {
            // A narrow fill (a button's edge, a progress bar's step): plain stores, a pixel at a time.
            for (int y = r.top; y < r.bottom; ++y) {
                std::uint8_t* d = s.row(y) + static_cast<std::size_t>(r.left) * bpp;
                if (bpp == 1)
                    std::memset(d, static_cast<int>(v & 0xFF), width);
                else
                    for (std::size_t i = 0; i < width; ++i)
                        std::memcpy(d + 4 * i, &v, 4);
            }
            return;
        }
        // The first row filled, the others copies of it (a progress bar's step is 16 rows of a few
        // dozen pixels).
        const std::uint8_t* first = s.row(r.top) + static_cast<std::size_t>(r.left) * bpp;
        fillRow(s.format(), s.row(r.top) + static_cast<std::size_t>(r.left) * bpp, v, width);
        for (int y = r.top + 1; y < r.bottom; ++y)
            std::memcpy(s.row(y) + static_cast<std::size_t>(r.left) * bpp, first, width * bpp);
        return;
    }
    for (int y = r.top; y < r.bottom; ++y)
        rop2Span(s, y, r.left, r.right, rop2, pen);
}

namespace {

// How a layer's rows become 32-bit colours: through the colours its surface keeps with its table.
RowConversion layerConversion(const Surface& from) {
    RowConversion c{RowConversion::Kind::Same, from.format(), PixelFormat::Rgb32, from.colours().data()};
    if (from.format() == PixelFormat::Mono1) c.kind = RowConversion::Kind::Mono;
    if (from.format() == PixelFormat::Indexed8) c.kind = RowConversion::Kind::Table;
    return c;
}

// Columns left <= x < right of the source row as colours at d.
void colourSpan(const RowConversion& conversion, const Surface& from, int y, int left, int right,
                std::uint8_t* d) {
    const auto count = static_cast<std::size_t>(right - left);
    if (conversion.kind == RowConversion::Kind::Same)
        ropRow(PixelFormat::Rgb32, 0xCC, d, from.row(y) + 4 * static_cast<std::size_t>(left), 0, count);
    else
        convertRow(conversion, from.row(y), from.stride(), left, nullptr, count, d);
}

} // namespace

void composeLayers(Surface& to, std::uint32_t background, std::span<const Layer> layers) {
    composeLayers(to, background, layers, RECT{0, 0, to.width(), to.height()});
}

void composeLayers(Surface& to, std::uint32_t background, std::span<const Layer> layers, const RECT& area) {
    if (gReferenceOnly || to.format() != PixelFormat::Rgb32) {
        to.fill(background);
        for (const Layer& layer : layers)
            copyColours(to, layer.x, layer.y, *layer.surface);
        return;
    }
    std::vector<RowConversion> rows(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
        rows[i] = layerConversion(*layers[i].surface);
    // The parts of the current row no layer above has covered yet, left to right.
    std::vector<std::pair<int, int>> open, next;
    const RECT clip = rectIntersection(area, RECT{0, 0, to.width(), to.height()});
    if (rectEmpty(clip)) return;
    for (int y = clip.top; y < clip.bottom; ++y) {
        std::uint8_t* d = to.row(y);
        open.assign(1, {clip.left, clip.right});
        for (std::size_t i = layers.size(); i-- > 0 && !open.empty();) {
            const Layer& layer = layers[i];
            const Surface& from = *layer.surface;
            if (y < layer.y || y >= layer.y + from.height()) continue;
            const int left = layer.x, right = layer.x + from.width();
            next.clear();
            for (auto [a, b] : open) {
                const int from0 = std::max(a, left), to0 = std::min(b, right);
                if (from0 >= to0) {
                    next.emplace_back(a, b);
                    continue;
                }
                colourSpan(rows[i], from, y - layer.y, from0 - layer.x, to0 - layer.x,
                           d + 4 * static_cast<std::size_t>(from0));
                if (a < from0) next.emplace_back(a, from0);
                if (to0 < b) next.emplace_back(to0, b);
            }
            open.swap(next);
        }
        for (auto [a, b] : open)
            fillRow(PixelFormat::Rgb32, d + 4 * static_cast<std::size_t>(a), background,
                    static_cast<std::size_t>(b - a));
    }
}

void copyColours(Surface& to, int atX, int atY, const Surface& from) {
    const int x0 = std::max(0, -atX), y0 = std::max(0, -atY);
    const int x1 = std::min(from.width(), to.width() - atX), y1 = std::min(from.height(), to.height() - atY);
    if (x0 >= x1 || y0 >= y1) return;
    if (gReferenceOnly || to.format() != PixelFormat::Rgb32) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                to.setValue(atX + x, atY + y, from.colourAt(x, y));
        return;
    }
    const RowConversion conversion = layerConversion(from);
    for (int y = y0; y < y1; ++y)
        colourSpan(conversion, from, y, x0, x1, to.row(atY + y) + 4 * static_cast<std::size_t>(atX + x0));
}

} // namespace platform::gdi
